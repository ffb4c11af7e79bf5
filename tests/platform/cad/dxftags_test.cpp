#include "platform/cad/dxf/dxftags.h"

#include <gtest/gtest.h>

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

TEST(DxfTags, RecognisesBinaryFiles) {
  EXPECT_EQ(nw::dxf::detectFileKind(std::string("AC1032\0\0\0\0", 10)), nw::dxf::FileKind::BinaryDwg);
  EXPECT_EQ(nw::dxf::detectFileKind(std::string("AutoCAD Binary DXF\r\n\x1a\0rest", 26)), nw::dxf::FileKind::BinaryDxf);
  EXPECT_EQ(nw::dxf::detectFileKind("  0\nSECTION\n"), nw::dxf::FileKind::AsciiDxf);
}

TEST(DxfText, EscapesAndCodePages) {
  EXPECT_EQ(nw::dxf::decodeValue("Gr\\U+00F6\\U+00DFe ^J^ x"), L"Größe \n^x");
  EXPECT_EQ(nw::dxf::decodeValue(nw::dxf::encodeValue(L"a\r\nb^c")), L"a\r\nb^c");
  EXPECT_EQ(nw::dxf::toCodePageOutput("\xC3\xA9\xE2\x88\x85"), "\xE9\\U+2205");
  EXPECT_EQ(nw::dxf::toUtf8Buffer("caf\xE9", false), "caf\xC3\xA9");
  EXPECT_TRUE(nw::dxf::versionIsUtf8("AC1021"));
  EXPECT_FALSE(nw::dxf::versionIsUtf8("AC1018"));
}

}  // namespace
