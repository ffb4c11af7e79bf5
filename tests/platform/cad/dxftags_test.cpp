#include "platform/cad/dxf/dxftags.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/cad/dxf/dxftext.h"

namespace {

TEST(DxfTags, SplitsCodesAndValuesWithLfOrCrLf) {
  std::string text = "  0\r\nSECTION\r\n  2\nHEADER\n 10\n1.5\n999\n a comment \n";
  nw::dxf::TagList list = nw::dxf::readTags(text, "a.dxf");
  ASSERT_TRUE(list) << list.error;
  ASSERT_EQ(list.tags.size(), 4u);
  auto value = [&](std::size_t i) { return text.substr(list.tags[i].offset, list.tags[i].length); };
  EXPECT_EQ(list.tags[0].code, 0);
  EXPECT_EQ(value(0), "SECTION");
  EXPECT_EQ(value(1), "HEADER");
  EXPECT_EQ(list.tags[2].code, 10);
  EXPECT_EQ(value(3), " a comment ");
}

TEST(DxfTags, BadInputNamesFileAndLine) {
  struct Case {
    std::string text, error;
  } cases[] = {
      {"  0\nSECTION\nxyz\nHEADER\n", "a.dxf line 3: expected a group code"},
      {"  0\nSECTION\n  2\n", "a.dxf line 3: the file ends after group code 2"},
      {"  0\nSECTION\n 10\nabc\n", "a.dxf line 4: group code 10 needs a number"},
      {"  0\nSECTION\n 70\n1.5\n", "a.dxf line 4: group code 70 needs an integer"},
      {"  0\nSECTION\n2000\nx\n", "a.dxf line 3: unknown group code 2000"},
  };
  for (const Case& c : cases) {
    nw::dxf::TagList list = nw::dxf::readTags(c.text, "a.dxf");
    EXPECT_FALSE(list) << c.text;
    EXPECT_EQ(list.error.substr(0, c.error.size()), c.error) << list.error;
  }
}

// A file of several megabytes, read in pieces side by side: tags of every shape (CR LF and LF,
// right-aligned integers, long reals, texts) and what is expected of each.
struct LargeFile {
  struct Expected {
    int code;
    std::string value;
  };
  std::string text;
  std::vector<Expected> tags;

  explicit LargeFile(std::size_t records) {
    for (std::size_t i = 0; i < records; ++i) {
      add(0, i % 2 ? "LINE" : "TEXT", i % 3 == 0);
      add(5, std::to_string(0x100 + i));
      add(8, "Layer " + std::to_string(i % 17));
      add(70, "     " + std::to_string(i % 7));
      add(10, std::to_string(i) + ".12345678901234567");
      add(20, "-1.5E-12");
      add(1, std::string(i % 50, 'x'));
    }
  }
  void add(int code, const std::string& value, bool crlf = false) {
    std::string codeText = std::to_string(code);
    text += std::string(codeText.size() < 3 ? 3 - codeText.size() : 0, ' ') + codeText + (crlf ? "\r\n" : "\n");
    text += value + (crlf ? "\r\n" : "\n");
    tags.push_back({code, value});
  }
  // The 1-based line of the value of tag `index`.
  static std::size_t valueLine(std::size_t index) { return index * 2 + 2; }
};

TEST(DxfTags, LargeFilesSplitAsSmallOnesDo) {
  LargeFile file(60000);
  ASSERT_GT(file.text.size(), std::size_t{4} << 20);
  nw::dxf::TagList list = nw::dxf::readTags(file.text, "big.dxf");
  ASSERT_TRUE(list) << list.error;
  ASSERT_EQ(list.tags.size(), file.tags.size());
  for (std::size_t i = 0; i < file.tags.size(); ++i) {
    const nw::dxf::RawTag& tag = list.tags[i];
    ASSERT_EQ(tag.code, file.tags[i].code) << i;
    ASSERT_EQ(file.text.substr(tag.offset, tag.length), file.tags[i].value) << i;
  }
  // Counted piece by piece, the records are those of the whole file.
  EXPECT_EQ(list.recordCount, static_cast<std::size_t>(std::count_if(file.tags.begin(), file.tags.end(), [](const auto& tag) { return tag.code == 0; })));

  // Blank lines after the last tag, and a last value without its line end.
  file.text += "\n  \n\r\n";
  EXPECT_EQ(nw::dxf::readTags(file.text, "big.dxf").tags.size(), file.tags.size());
  file.text.resize(file.text.size() - 6);
  file.text += "999\nlast";
  nw::dxf::TagList unended = nw::dxf::readTags(file.text, "big.dxf");
  ASSERT_TRUE(unended) << unended.error;
  ASSERT_EQ(unended.tags.size(), file.tags.size() + 1);
  EXPECT_EQ(file.text.substr(unended.tags.back().offset), "last");
}

TEST(DxfTags, LargeFilesNameTheFirstBadLine) {
  LargeFile file(60000);
  const std::size_t late = file.tags.size() - 3, middle = file.tags.size() / 2 + 1;
  auto breakValue = [&](std::size_t index, const std::string& bad) {
    std::size_t at = 0;
    for (std::size_t line = 1; line < LargeFile::valueLine(index); ++line) at = file.text.find('\n', at) + 1;
    file.text.replace(at, file.tags[index].value.size(), bad);
  };
  ASSERT_EQ(file.tags[late].code, 10);
  breakValue(late, "1.5.x");
  nw::dxf::TagList list = nw::dxf::readTags(file.text, "big.dxf");
  EXPECT_FALSE(list);
  EXPECT_EQ(list.error.substr(0, list.error.find(':', 9)),
            "big.dxf line " + std::to_string(LargeFile::valueLine(late))) << list.error;
  // A line too many in the middle: from there on codes and values change places.
  ASSERT_EQ(file.tags[middle].code, 5);
  breakValue(middle, "1FF\nstray");
  list = nw::dxf::readTags(file.text, "big.dxf");
  EXPECT_FALSE(list);
  EXPECT_EQ(list.error, "big.dxf line " + std::to_string(LargeFile::valueLine(middle) + 1) +
                            ": expected a group code, found \"stray\"");
}

// A line longer than the pieces a large file is read in: the pieces start after it, and the
// error names it.
TEST(DxfTags, LargeFilesWithALineLongerThanAPiece) {
  LargeFile file(60000);
  std::size_t index = file.tags.size() / 3;
  while (file.tags[index].code != 10) ++index;
  std::size_t at = 0;
  for (std::size_t line = 1; line < LargeFile::valueLine(index); ++line) at = file.text.find('\n', at) + 1;
  file.text.replace(at, file.tags[index].value.size(), std::string(3 << 20, '7'));
  nw::dxf::TagList list = nw::dxf::readTags(file.text, "big.dxf");
  EXPECT_FALSE(list);
  EXPECT_EQ(list.error, "big.dxf line " + std::to_string(LargeFile::valueLine(index)) + ": a value of " +
                            std::to_string(3 << 20) + " bytes is too long for DXF");
}

// The heads the split's threads find are those the reader finds itself, record by record,
// whatever the record's shape: owners inside and outside 102 groups, handles after the subclass
// marker or not hex, space and entities-follow flags set and reset, types of every size (long
// ones alike in their first and last bytes) and more types than kinds. Only a record that runs
// on into the next piece is left to the reader.
TEST(DxfTags, RecordHeadsFoundAsTheFileIsSplitAreTheReadersOwn) {
  LargeFile file(0);
  constexpr std::size_t kRecords = 60000;
  const std::string types[] = {"LINE", "A", "AB", "ABC", "ABD", "TEXT", "MTEXT", "SPLINES", "ABCDEFGH", "ABCDEFGHIJKLMNOP",
                               "ABCDEFGH1234STUVWXYZ", "ABCDEFGH5678STUVWXYZ", "ABCDEFGH12345STUVWXYZ"};
  for (std::size_t i = 0; i < kRecords; ++i) {
    // Past the first half, many types more than a split has kinds for.
    file.add(0, i % 3 == 0 && i > kRecords / 2 ? "Z" + std::to_string(i % 400) : types[i % std::size(types)]);
    if (i % 11 == 0) file.add(100, "AcDbEntity");
    file.add(5, i % 13 == 0 ? "ZZ" : nw::dxf::handleText(0x100 + i));
    if (i % 13 == 0) file.add(105, nw::dxf::handleText(0x200 + i));
    if (i % 5 == 0) {
      file.add(102, "{ACAD_REACTORS");
      file.add(330, "1F");
      file.add(102, "}");
    }
    if (i % 3 != 0) file.add(330, nw::dxf::handleText(0x10 + i % 4));
    file.add(100, "AcDbEntity");
    file.add(330, "AB");
    if (i % 7 == 0) file.add(67, "     1");
    if (i % 17 == 0) file.add(67, "0");
    if (i % 19 == 0) file.add(66, "     1");
    if (i % 23 == 0) file.add(66, "0");
    file.add(8, "0");
    file.add(10, std::to_string(i) + ".5");
  }
  nw::dxf::TagVector tags;
  nw::dxf::TagSplit split(file.text, "heads.dxf", tags);
  std::size_t records = 0, found = 0, paper = 0, follow = 0, unkinded = 0;
  for (std::size_t i = 0; split.has(i); ++i) {
    if (split[i].code != 0) continue;
    ++records;
    std::size_t end = i + 1;
    while (split.has(end) && split[end].code != 0) ++end;
    const nw::dxf::RecordHead* head = split.recordAt(i);
    if (!head) continue;
    ++found;
    const nw::dxf::RecordHead own = nw::dxf::recordHead(tags.data() + i + 1, end - i - 1, file.text.data());
    ASSERT_EQ(head->begin, i);
    ASSERT_EQ(head->end, end) << i;
    ASSERT_EQ(head->paperSpace, own.paperSpace) << i;
    ASSERT_EQ(head->handles.handle, own.handles.handle) << i;
    ASSERT_EQ(head->handles.owner, own.handles.owner) << i;
    ASSERT_EQ(head->entitiesFollow, own.entitiesFollow) << i;
    if (head->kind == nw::dxf::kNoKind) {
      ++unkinded;
    } else {
      ASSERT_EQ(split.kindName(head->kind), std::string_view(file.text).substr(split[i].offset, split[i].length)) << i;
    }
    paper += head->paperSpace ? 1 : 0;
    follow += head->entitiesFollow ? 1 : 0;
  }
  ASSERT_TRUE(split.finish()) << split.error();
  EXPECT_EQ(records, kRecords);
  EXPECT_GT(found, kRecords * 99 / 100);
  EXPECT_GT(paper, 0u);
  EXPECT_GT(follow, 0u);
  EXPECT_GT(unkinded, 0u);
  // What the shapes give, read as the reader reads them.
  const auto headOf = [&](std::size_t record) {
    std::size_t i = 0;
    for (std::size_t seen = 0;; ++i)
      if (tags[i].code == 0 && seen++ == record) break;
    std::size_t end = i + 1;
    while (end < tags.size() && tags[end].code != 0) ++end;
    return nw::dxf::recordHead(tags.data() + i + 1, end - i - 1, file.text.data());
  };
  struct Case {
    std::size_t record;
    std::uint64_t handle, owner;
    bool paperSpace, entitiesFollow;
  } cases[] = {
      {1, 0x101, 0x11, false, false},    // plain
      {3, 0x103, 0, false, false},       // no owner before the subclass marker: the 330 after it is none
      {5, 0x105, 0x11, false, false},    // the reactor group's 330 is no owner
      {7, 0x107, 0x13, true, false},     // 67 of 1
      {13, 0x20D, 0x11, false, false},   // a handle that is not hex: the 105 after it
      {22, 0, 0, false, false},          // handle and owner after the subclass marker are not the record's
      {34, 0x122, 0x12, false, false},   // 67 of 0 after no 67 of 1
      {119, 0x177, 0x13, false, false},  // 67 of 1, then of 0: the last counts
      {38, 0x126, 0x12, false, true},    // 66 of 1
      {46, 0x12E, 0x12, false, false},   // 66 of 0
      {437, 0x2B5, 0x11, false, true},   // 66 of 1, then of 0: one of 1 is enough
  };
  for (const Case& c : cases) {
    const nw::dxf::RecordHead head = headOf(c.record);
    EXPECT_EQ(head.handles.handle, c.handle) << c.record;
    EXPECT_EQ(head.handles.owner, c.owner) << c.record;
    EXPECT_EQ(head.paperSpace, c.paperSpace) << c.record;
    EXPECT_EQ(head.entitiesFollow, c.entitiesFollow) << c.record;
  }
}

// The shapes of numbers the splitter takes without parsing them, near the end of the file too.
TEST(DxfTags, NumbersAreCheckedByTheirShape) {
  struct Case {
    const char* value;
    bool integerOk, realOk;
  } cases[] = {
      {"12", true, true},          {"     1", true, true},          {" 7 ", true, true},
      {"+5", true, true},          {"-0.5", false, true},           {"1.0E-12", false, true},
      {"5+", false, true},         {"1 2", false, false},           {"-", false, false},
      {".", false, false},         {"e", false, false},             {"1,5", false, false},
      {"", false, false},          {"12345678901234567890123456789012345", true, true},
      {"123456789.12345678901x", false, false},
  };
  for (const Case& c : cases) {
    for (bool atEnd : {false, true}) {
      const std::string tail = atEnd ? "" : "\n  0\nEOF\n" + std::string(40, ' ');
      EXPECT_EQ(static_cast<bool>(nw::dxf::readTags(std::string(" 70\n") + c.value + tail, "a.dxf")), c.integerOk)
          << '"' << c.value << "\" as an integer" << (atEnd ? " at the end" : "");
      EXPECT_EQ(static_cast<bool>(nw::dxf::readTags(std::string(" 10\n") + c.value + tail, "a.dxf")), c.realOk)
          << '"' << c.value << "\" as a real" << (atEnd ? " at the end" : "");
    }
  }
}

TEST(DxfTags, RecognisesBinaryFiles) {
  EXPECT_EQ(nw::dxf::detectFileKind(std::string("AC1032\0\0\0\0", 10)), nw::dxf::FileKind::BinaryDwg);
  EXPECT_EQ(nw::dxf::detectFileKind(std::string("AutoCAD Binary DXF\r\n\x1a\0rest", 26)), nw::dxf::FileKind::BinaryDxf);
  EXPECT_EQ(nw::dxf::detectFileKind("  0\nSECTION\n"), nw::dxf::FileKind::AsciiDxf);
}

TEST(DxfText, EscapesAndCodePages) {
  EXPECT_EQ(nw::dxf::decodeValue("Gr\\U+00F6\\U+00DFe ^J^ x"), L"Größe \n^x");
  EXPECT_EQ(nw::dxf::decodeValue(nw::dxf::encodeValue(L"a\r\nb^c")), L"a\r\nb^c");
  const std::pair<const wchar_t*, std::string_view> encoded[] = {
      {L"BLK12", "BLK12"}, {L"", ""}, {L"a^b", "a^ b"}, {L"\tx", "^Ix"}, {L"~\x7F", "~\x7F"}, {L"caf\u00E9", "caf\xC3\xA9"}};
  for (const auto& [text, bytes] : encoded) EXPECT_EQ(nw::dxf::encodeValue(text), bytes) << bytes;
  EXPECT_EQ(nw::dxf::toCodePageOutput("\xC3\xA9\xE2\x88\x85"), "\xE9\\U+2205");
  const std::string_view latin1 = "caf\xE9", utf8 = "caf\xC3\xA9";
  EXPECT_EQ(nw::dxf::toUtf8Buffer(nw::dxf::FileBytes(latin1.begin(), latin1.end()), false), nw::dxf::FileBytes(utf8.begin(), utf8.end()));
  EXPECT_TRUE(nw::dxf::versionIsUtf8("AC1021"));
  EXPECT_FALSE(nw::dxf::versionIsUtf8("AC1018"));
}

// The code page a $DWGCODEPAGE names, and texts read and written in it: a character the page
// lacks is escaped; bytes the page does not hold, or a whole file that is UTF-8, read as before.
TEST(DxfText, DrawingCodePages) {
  const std::pair<std::string_view, int> pages[] = {{"ANSI_1251", 1251}, {"ansi_932", 932},   {"dos866", 866},
                                                    {"ANSI_1252", 1252}, {"", 1252},          {"ANSI_1200", 1252},
                                                    {"ANSI_", 1252},     {"ANSI_99999", 1252}, {"big5", 1252}};
  for (const auto& [name, page] : pages) EXPECT_EQ(nw::dxf::codePageOf(name), page) << name;
  const auto bytes = [](std::string_view text) { return nw::dxf::FileBytes(text.begin(), text.end()); };
  // "Стена" in Windows-1251, and in UTF-8.
  const std::string_view cyrillic = "\xD1\xF2\xE5\xED\xE0", cyrillicUtf8 = "\xD0\xA1\xD1\x82\xD0\xB5\xD0\xBD\xD0\xB0";
  EXPECT_EQ(nw::dxf::toUtf8Buffer(bytes(cyrillic), false, 1251), bytes(cyrillicUtf8));
  EXPECT_EQ(nw::dxf::toUtf8Buffer(bytes(cyrillicUtf8), false, 1251), bytes(cyrillicUtf8));
  EXPECT_EQ(nw::dxf::toCodePageOutput(cyrillicUtf8, 1251), cyrillic);
  EXPECT_EQ(nw::dxf::toCodePageOutput("\xD0\xA1\xE2\x88\x85", 1251), "\xD1\\U+2205");
  // 0x98 is no character of Windows-1251: the bytes read as the ANSI code page.
  EXPECT_EQ(nw::dxf::toUtf8Buffer(bytes("\xE0\x98"), false, 1251), bytes("\xC3\xA0\xCB\x9C"));
}

}  // namespace
