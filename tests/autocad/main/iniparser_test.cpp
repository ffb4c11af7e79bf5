// The configuration viewer's INI reader: sections, key order, comments, continuations.
#include "autocad/main/iniparser.h"

#include <gtest/gtest.h>

#include "tests/support/testenv.h"

namespace {

using Values = std::map<std::wstring, std::wstring>;

struct Parsed {
  int result;
  std::vector<CIniParser::Record> records;
};

// Returns a copy of the records, so the result outlives both the parser and the temporary file.
Parsed Parse(const std::string& text) {
  nwtest::TempDir work;
  nwtest::writeText(work / "a.cfg", text);
  CIniParser parser;
  const int result = parser.Load((work / "a.cfg").wstring());
  return {result, parser.records()};
}

// A missing file and a file without a section header give different results, and keys without a
// header yield no record.
TEST(IniParser, MissingFilesAndFilesWithoutHeaders) {
  CIniParser parser;
  EXPECT_EQ(parser.Load(L"/no/such/file.cfg"), CIniParser::kMissing);
  const auto headless = Parse("A=1\r\nB=2\r\n");
  EXPECT_EQ(headless.result, CIniParser::kNoSection);
  EXPECT_TRUE(headless.records.empty());
}

TEST(IniParser, SectionsInFileOrderKeysSortedEarlyKeysJoinTheFirstSection) {
  const auto parsed = Parse("Early=0\r\n[Normwright]\r\nb=2\r\nB=1\r\nb=3\r\n[Other]\r\nX=\"quoted\\\"\r\n");
  ASSERT_EQ(parsed.result, CIniParser::kLoaded);
  ASSERT_EQ(parsed.records.size(), 2u);
  EXPECT_EQ(parsed.records[0].section, L"Normwright");
  // Keys differ by case and sort by character code, capitals first. The second "b" replaces the
  // first.
  EXPECT_EQ(parsed.records[0].values, (Values{{L"B", L"1"}, {L"Early", L"0"}, {L"b", L"3"}}));
  EXPECT_EQ(parsed.records[1].section, L"Other");
  // The quotes around the value are dropped, and so is the backslash before the closing one.
  EXPECT_EQ(parsed.records[1].values, (Values{{L"X", L"quoted"}}));
}

TEST(IniParser, CommentsContinuationsAndAppendedValues) {
  const auto parsed = Parse(
      "[S]\n"
      "; first part\n"
      "\n"
      "# second part\n"
      "Key=a\n"
      "Plain=x\n"
      "Long=one \\\n"
      "two\n"
      "Next=n\n"
      "Next>more\n"
      "New>only\n"
      "; dropped before a header\n"
      "[T]\n"
      "Z=1\n");
  ASSERT_EQ(parsed.result, CIniParser::kLoaded);
  const auto& s = parsed.records[0];
  // Comment lines collect across blank lines, are joined by a space and go to the next key only,
  // so "Plain" has none.
  EXPECT_EQ(s.comments.at(L"Key"), L"first part second part");
  EXPECT_EQ(s.comments.at(L"Plain"), L"");
  EXPECT_EQ(s.values.at(L"Long"), L"one two") << "the plain line is appended directly";
  // A ">" line appends after a semicolon and a space; without an earlier value, as for "New", it
  // simply sets one.
  EXPECT_EQ(s.values.at(L"Next"), L"n; more");
  EXPECT_EQ(s.values.at(L"New"), L"only");
  EXPECT_EQ(parsed.records[1].comments.at(L"Z"), L"");
}

}  // namespace
