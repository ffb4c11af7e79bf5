/*
 * Checks the calls that read and write INI files: lookup, list results, edits of one value or a
 * whole section, encodings, failed writes, and when a file already read is looked at again. Each
 * test gets a fresh sample file, and the calls name it in a different case from the one it was
 * written in, so they also rely on a lookup that ignores case. Expected contents are compared with
 * the raw bytes on disk, read without the calls under test. The last two tests set time stamps by
 * hand, so that a change is told by the stamp and not by the moment the test runs.
 */
#include "platform/win/profile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>

#include "platform/win/filewrite.h"
#include "platform/win/pathresolve.h"
#include "tests/support/testenv.h"

namespace {

// The sample holds the awkward cases: blanks around a key and its value, both kinds of quotes, a
// number with a unit, a blank line between sections, and a second section whose name differs from
// the first only in case.
class Profile : public testing::Test {
 protected:
  void SetUp() override {
    nwtest::writeText(dir / "AutoCAD.cfg",
                      "; settings of the data source\r\n"
                      "[General]\r\n"
                      "  Standard =  \"Metric 2024\"  \r\n"
                      "Timeout=250ms\r\n"
                      "Quoted='it'\r\n"
                      "\r\n"
                      "[Layers]\r\n"
                      "1=Walls\r\n"
                      "2=Doors\r\n"
                      "[general]\r\n"
                      "Standard=shadowed\r\n");
    file = nw::wideFromPath(dir / "autocad.CFG");
  }
  // The fallback "none" tells a missing key from one with an empty value. A text over 255
  // characters would come back cut.
  std::wstring get(const wchar_t* section, const wchar_t* key, const wchar_t* fallback = L"none") {
    wchar_t buffer[256];
    GetPrivateProfileStringW(section, key, fallback, buffer, 256, file.c_str());
    return buffer;
  }
  nwtest::TempDir dir;
  std::wstring file;
};

TEST_F(Profile, ReadsWithWindowsSemantics) {
  // The outer blanks go first and then the quotes, which leaves Metric 2024. The later [general]
  // section has the same name without case, but the first one wins, so "shadowed" is not returned.
  EXPECT_EQ(get(L"GENERAL", L"standard"), L"Metric 2024");
  EXPECT_EQ(get(L"General", L"Quoted"), L"it");
  // Trailing blanks are cut from the fallback as well.
  EXPECT_EQ(get(L"General", L"Missing", L"default  "), L"default");
  EXPECT_EQ(get(L"Nowhere", L"x", nullptr), L"");
  // Reading a number stops at the first character that is no digit, so 250ms gives 250. A text
  // without leading digits gives 0, and the fallback 7 is for a missing key.
  EXPECT_EQ(GetPrivateProfileIntW(L"General", L"Timeout", 7, file.c_str()), 250u);
  EXPECT_EQ(GetPrivateProfileIntW(L"General", L"Standard", 7, file.c_str()), 0u);
  EXPECT_EQ(GetPrivateProfileIntW(L"General", L"Missing", 7, file.c_str()), 7u);

  wchar_t cut[5];
  // Five places take four characters and the terminator, and the result counts the four.
  EXPECT_EQ(GetPrivateProfileStringW(L"General", L"Standard", L"", cut, 5, file.c_str()), 4u);
  EXPECT_EQ(std::wstring(cut), L"Metr");

  wchar_t list[64];
  DWORD n = GetPrivateProfileSectionNamesW(list, 64, file.c_str());
  // The length counts the zero after each name but not the extra one that ends the list: 8 + 7 + 8
  // = 23. The repeated section is listed too.
  EXPECT_EQ(std::wstring(list, n), std::wstring(L"General\0Layers\0general\0", 23));
  n = GetPrivateProfileStringW(L"Layers", nullptr, L"", list, 64, file.c_str());
  // The literal is in two pieces because a zero escape followed directly by the digit 2 would be
  // read as one octal escape.
  EXPECT_EQ(std::wstring(list, n), std::wstring(L"1\0" L"2\0", 4));
  n = GetPrivateProfileSectionW(L"layers", list, 64, file.c_str());
  EXPECT_EQ(std::wstring(list, n), std::wstring(L"1=Walls\0" L"2=Doors\0", 16));
  n = GetPrivateProfileSectionW(L"layers", list, 6, file.c_str());
  EXPECT_EQ(n, 4u);  // a list cut to size - 2
  // Two zeros must end even a cut list, or a caller stepping from entry to entry would run past
  // it.
  EXPECT_EQ(list[4], L'\0');
  EXPECT_EQ(list[5], L'\0');

  const std::wstring missing = nw::wideFromPath(dir / "none.ini");
  EXPECT_EQ(GetPrivateProfileIntW(L"a", L"b", 3, missing.c_str()), 3u);
}

TEST_F(Profile, WritesKeepOtherLinesAndTheLineEnds) {
  // The key is matched without case but the line is written anew, so it takes the caller's
  // spelling, while the section heading keeps its own.
  ASSERT_TRUE(WritePrivateProfileStringW(L"general", L"TIMEOUT", L"500", file.c_str()));
  // A new key goes after the section's last entry and before the blank line, not directly above
  // the next heading.
  ASSERT_TRUE(WritePrivateProfileStringW(L"General", L"Added", L"yes", file.c_str()));
  // A null value removes the key's line.
  ASSERT_TRUE(WritePrivateProfileStringW(L"Layers", L"1", nullptr, file.c_str()));
  ASSERT_TRUE(WritePrivateProfileStringW(L"New", L"k", L"v", file.c_str()));
  EXPECT_EQ(nwtest::readText(dir / "AutoCAD.cfg"),
            "; settings of the data source\r\n"
            "[General]\r\n"
            "  Standard =  \"Metric 2024\"  \r\n"
            "TIMEOUT=500\r\n"
            "Quoted='it'\r\n"
            "Added=yes\r\n"
            "\r\n"
            "[Layers]\r\n"
            "2=Doors\r\n"
            "[general]\r\n"
            "Standard=shadowed\r\n"
            "[New]\r\n"
            "k=v\r\n");
  // A null key removes the section with all its entries; the section after it must survive.
  ASSERT_TRUE(WritePrivateProfileStringW(L"LAYERS", nullptr, nullptr, file.c_str()));
  EXPECT_EQ(get(L"Layers", L"2"), L"none");
  EXPECT_EQ(get(L"New", L"k"), L"v");
}

// A whole section put in one write: the section's old lines go (the first "general" only, its
// separating blank line stays), a missing section is added at the end.
TEST_F(Profile, ASectionWriteReplacesTheWholeSection) {
  // Each entry ends with a zero, and the literal's own terminator supplies the second zero that
  // ends the list.
  ASSERT_TRUE(WritePrivateProfileSectionW(L"GENERAL", L"1=Door\0" L"3=Window\0", file.c_str()));
  ASSERT_TRUE(WritePrivateProfileSectionW(L"New", L"k=v\0", file.c_str()));
  EXPECT_EQ(nwtest::readText(dir / "AutoCAD.cfg"),
            "; settings of the data source\r\n"
            "[General]\r\n"
            "1=Door\r\n"
            "3=Window\r\n"
            "\r\n"
            "[Layers]\r\n"
            "1=Walls\r\n"
            "2=Doors\r\n"
            "[general]\r\n"
            "Standard=shadowed\r\n"
            "[New]\r\n"
            "k=v\r\n");
}

TEST_F(Profile, NewFilesAndUnicodeFiles) {
  const std::wstring fresh = nw::wideFromPath(dir / "fresh.ini");
  ASSERT_TRUE(WritePrivateProfileStringW(L"S", L"name", L"\u00e9l\u00e8ve", fresh.c_str()));
  // A new file is written as UTF-8 without a mark, with CR LF line ends.
  EXPECT_EQ(nwtest::readText(dir / "fresh.ini"), "[S]\r\nname=\xc3\xa9l\xc3\xa8ve\r\n");
  // A UTF-16 file stays UTF-16.
  nwtest::writeText(dir / "wide.ini", std::string("\xFF\xFE[\0A\0]\0\r\0\n\0k\0=\0\x01\x4e\r\0\n\0", 22));
  const std::wstring wide = nw::wideFromPath(dir / "wide.ini");
  wchar_t buffer[16];
  GetPrivateProfileStringW(L"a", L"K", L"", buffer, 16, wide.c_str());
  // The value's bytes are 01 4e, low byte first, which is U+4E01.
  EXPECT_EQ(std::wstring(buffer), L"\u4e01");
  ASSERT_TRUE(WritePrivateProfileStringW(L"A", L"j", L"x", wide.c_str()));
  EXPECT_EQ(nwtest::readText(dir / "wide.ini").substr(0, 2), "\xFF\xFE");
  // Reading the new key back shows that its line was added in the file's own encoding and not as
  // single bytes behind the mark.
  GetPrivateProfileStringW(L"a", L"J", L"", buffer, 16, wide.c_str());
  EXPECT_EQ(std::wstring(buffer), L"x");
}

// A write changes its own line only: the other lines keep their bytes (a Windows-1252 "ü", a
// UTF-8 one, a byte-order mark, mixed line ends, a last line without one), and the written line
// takes the file's 8-bit encoding.
TEST_F(Profile, AWriteKeepsTheBytesOfTheLinesItDoesNotChange) {
  struct Case {
    const char* name;
    std::string before;
    const wchar_t* value;
    std::string after;
  };
  // The same value becomes fc in the Windows-1252 file and c3 bc in the UTF-8 one. U+4E01 has no
  // Windows-1252 form, so it goes in as UTF-8 while the fc in the other line stays. A changed line
  // keeps its own line end, and a last line without one gets it before a line is added.
  const Case cases[] = {
      {"Windows-1252", "; B\xfcro\r\n[N]\r\nA=\r\nB=K\xf6ln\r\n", L"M\u00fcnchen",
       "; B\xfcro\r\n[N]\r\nA=M\xfcnchen\r\nB=K\xf6ln\r\n"},
      {"UTF-8 with its mark", "\xEF\xBB\xBF; B\xc3\xbcro\r\n[N]\r\nA=\r\n", L"M\u00fcnchen",
       "\xEF\xBB\xBF; B\xc3\xbcro\r\n[N]\r\nA=M\xc3\xbcnchen\r\n"},
      {"mixed line ends", "[N]\nA=\r\nB=1\nC=2", L"x", "[N]\nA=x\r\nB=1\nC=2"},
      {"a line added after a last line without its end", "[N]\r\nB=1", L"x", "[N]\r\nB=1\r\nA=x\r\n"},
      {"Windows-1252 file, a value outside it", "; B\xfcro\n[N]\nA=\n", L"\u4e01", "; B\xfcro\n[N]\nA=\xe4\xb8\x81\n"},
  };
  for (const Case& c : cases) {
    nwtest::writeText(dir / "case.ini", c.before);
    const std::wstring path = nw::wideFromPath(dir / "case.ini");
    ASSERT_TRUE(WritePrivateProfileStringW(L"N", L"A", c.value, path.c_str())) << c.name;
    EXPECT_EQ(nwtest::readText(dir / "case.ini"), c.after) << c.name;
    wchar_t buffer[32];
    GetPrivateProfileStringW(L"N", L"A", L"", buffer, 32, path.c_str());
    // In the last case the file holds two encodings, and the value must still read back right.
    EXPECT_EQ(std::wstring(buffer), c.value) << c.name;
  }
}

TEST_F(Profile, AFailedWriteLeavesTheFile) {
  const std::string before = nwtest::readText(dir / "AutoCAD.cfg");
  // The write stops before the new contents take the old file's place.
  nw::WriteFaults::crashBeforeRename(true);
  EXPECT_FALSE(WritePrivateProfileStringW(L"General", L"Timeout", L"1", file.c_str()));
  // The switch would make later writes fail too, so it is reset before going on.
  nw::WriteFaults::reset();
  EXPECT_EQ(nwtest::readText(dir / "AutoCAD.cfg"), before);
  // The refused value must not linger in memory either.
  EXPECT_EQ(get(L"General", L"Timeout"), L"250ms");
}

// A value written as it already stands leaves the file untouched; a file read before and
// changed since by someone else (same size, an older time stamp than now) is read again.
TEST_F(Profile, UnchangedWritesKeepTheFileAndChangedFilesAreReadAgain) {
  namespace fs = std::filesystem;
  const fs::path path = dir / "AutoCAD.cfg";
  const auto anHourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
  fs::last_write_time(path, anHourAgo);
  ASSERT_TRUE(WritePrivateProfileStringW(L"General", L"Timeout", L"250ms", file.c_str()));
  // Any write would have moved the stamp to the present, so an equal stamp shows that the file was
  // not replaced.
  EXPECT_EQ(fs::last_write_time(path), anHourAgo);
  EXPECT_EQ(get(L"General", L"Timeout"), L"250ms");

  std::string text = nwtest::readText(path);
  // The new text is as long as the old, so the size does not give the change away.
  text.replace(text.find("250ms"), 5, "999ms");
  nwtest::writeText(path, text);
  // One second later than before but still almost an hour old: a stamp that differs must be
  // enough, even if it is not recent.
  fs::last_write_time(path, anHourAgo + std::chrono::seconds(1));
  EXPECT_EQ(get(L"General", L"Timeout"), L"999ms");

  // Named by its own path, the file is looked at once per read: a change is seen as well.
  const std::wstring own = nw::wideFromPath(path);
  wchar_t value[16];
  GetPrivateProfileStringW(L"General", L"Timeout", L"", value, 16, own.c_str());
  EXPECT_EQ(std::wstring(value), L"999ms");
  text.replace(text.find("999ms"), 5, "111ms");
  nwtest::writeText(path, text);
  fs::last_write_time(path, anHourAgo + std::chrono::seconds(2));
  GetPrivateProfileStringW(L"General", L"Timeout", L"", value, 16, own.c_str());
  EXPECT_EQ(std::wstring(value), L"111ms");
  EXPECT_EQ(get(L"General", L"Timeout"), L"111ms");
}

TEST_F(Profile, AScopeLooksAtAFileOnceAndSeesItsOwnWrites) {
  namespace fs = std::filesystem;
  const fs::path path = dir / "AutoCAD.cfg";
  const auto anHourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
  fs::last_write_time(path, anHourAgo);
  std::string text = nwtest::readText(path);
  // Changes the file behind the calls' back, working on the test's own copy of the text. The 5 is
  // the length of both the old and the new text, so the size stays the same, and each change needs
  // its own number of seconds to give a new stamp.
  const auto changeTimeout = [&](const char* from, const char* to, int seconds) {
    text.replace(text.find(from), 5, to);
    nwtest::writeText(path, text);
    fs::last_write_time(path, anHourAgo + std::chrono::seconds(seconds));
  };
  const fs::path later = dir / "later.cfg";
  const std::wstring laterFile = nw::wideFromPath(later);
  wchar_t value[16];
  {
    // From the first read on, the scope keeps the file as it was seen, so the change below stays
    // hidden.
    const nw::ProfileReadScope outer;
    EXPECT_EQ(get(L"General", L"Timeout"), L"250ms");
    changeTimeout("250ms", "999ms", 1);
    {
      const nw::ProfileReadScope inner;
      EXPECT_EQ(get(L"General", L"Timeout"), L"250ms");
    }
    // The end of the inner scope must not end the outer one.
    EXPECT_EQ(get(L"General", L"Timeout"), L"250ms");
    // A write reads the file as it stands, and the reads after it see both.
    ASSERT_TRUE(WritePrivateProfileStringW(L"Layers", L"3", L"Windows", file.c_str()));
    EXPECT_EQ(get(L"General", L"Timeout"), L"999ms");
    EXPECT_EQ(get(L"Layers", L"3"), L"Windows");
    // A file missing at the first read is looked for again.
    GetPrivateProfileStringW(L"General", L"Timeout", L"none", value, 16, laterFile.c_str());
    EXPECT_EQ(std::wstring(value), L"none");
    nwtest::writeText(later, "[General]\nTimeout=5ms\n");
    GetPrivateProfileStringW(L"General", L"Timeout", L"none", value, 16, laterFile.c_str());
    EXPECT_EQ(std::wstring(value), L"5ms");
  }
  // This writes the test's own copy, which lacks the "3=Windows" line added above; with the scope
  // gone, the next read sees the file as it now stands.
  changeTimeout("999ms", "111ms", 2);
  EXPECT_EQ(get(L"General", L"Timeout"), L"111ms");
}

}  // namespace
