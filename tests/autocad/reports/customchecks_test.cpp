// The check-definition file and the details a check returns.
#include <gtest/gtest.h>

#include "autocad/scan/customchecks.h"
#include "tests/support/testenv.h"

namespace {

// Tests how a check-definition file is parsed and how the tagged details of a check result are
// split. Load writes the given text to an ini file in a temporary folder, parses it and returns
// the filled results, so a test can keep its input inline; the parser's return value goes out
// through the optional pointer. The details test needs no file and calls ParseDetails directly on
// a CheckResult.
CustomReportResults Load(const std::string& text, bool* finished = nullptr) {
  nwtest::TempDir dir;
  nwtest::writeText(dir / "checks.ini", text);
  CustomReportResults results;
  const bool done = LoadCustomCheckDefinitions(CString((dir / "checks.ini").wstring()), results);
  if (finished) *finished = done;
  return results;
}

// A check needs a fourth field, even an empty one: "Three fields" and "Two" are dropped, while
// "Empty args" ends in a semicolon and stays. "Blank" is dropped because of the space before its
// SECTION_HEADER, and the second [customcheckdef] section adds nothing.
TEST(CheckDefinitionFile, Lines) {
  const CustomReportResults results = Load(
      "[General]\r\n"
      "ReportName = Walls report \r\n"
      "=ignored\r\n"
      "[FolderShortcuts]\r\n"
      "DIR=/srv/checks\r\n"
      "DIR2=/other\r\n"
      "[CUSTOMCHECKDEF] trailing text\r\n"
      "  Walls ; DIR/walls.lsp ; chkwalls ; 3 \"x\"  \r\n"
      "Three fields;DIR/a.lsp;f\r\n"
      "Empty args;DIR/a.LSP;g;\r\n"
      "Five;DIR2/b.Dvb;macro;arg;dropped\r\n"
      "Other;DIR/c.txt;h;\r\n"
      "Net;DIR/d.dll;cmd;x\r\n"
      "Layers;section_header\r\n"
      "Blank; SECTION_HEADER\r\n"
      "\r\n"
      "Two;fields\r\n"
      "[customcheckdef]\r\n"
      "Second section;x.lsp;f;a\r\n");
  EXPECT_EQ(results.reportname, CString(L"Walls report"));
  // The type follows the module's extension in either case. An unknown extension such as .txt
  // gives an empty type, but the check is kept.
  struct Expected {
    const wchar_t *title, *module, *function, *args, *type;
    bool header;
  } expected[] = {
      {L"Walls", L"/srv/checks/walls.lsp", L"chkwalls", L"3 \"x\"", L"LSP", false},
      {L"Empty args", L"/srv/checks/a.LSP", L"g", L"", L"LSP", false},
      // DIR2 is applied before DIR, which starts it, so DIR2 keeps its own folder.
      {L"Five", L"/other/b.Dvb", L"macro", L"arg", L"VBA", false},
      {L"Other", L"/srv/checks/c.txt", L"h", L"", L"", false},
      {L"Net", L"/srv/checks/d.dll", L"cmd", L"x", L"NET", false},
      {L"Layers", L"", L"", L"", L"", true},
  };
  // Fatal on purpose, because the loop indexes the parsed checks by the expected table's length.
  ASSERT_EQ(results.checks.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const CheckDefinition& check = results.checks[i];
    const Expected& e = expected[i];
    EXPECT_EQ(check.title, CString(e.title)) << i;
    EXPECT_EQ(check.modulename, CString(e.module)) << i;
    EXPECT_EQ(check.functionname, CString(e.function)) << i;
    EXPECT_EQ(check.arglist, CString(e.args)) << i;
    EXPECT_EQ(check.type, CString(e.type)) << i;
    EXPECT_EQ(check.sectionheader, e.header) << i;
    // A header has no module to load, so it counts as loaded straight after parsing.
    EXPECT_EQ(check.loaded, e.header) << i;
  }
  // Of the six entries the header "Layers" is not counted, which leaves 5.
  EXPECT_EQ(CountCheckDefinitions(results.checks), 5);
}

TEST(CheckDefinitionFile, FilesWithoutChecks) {
  bool finished = false;
  EXPECT_TRUE(Load("[general]\nReportName=x\n", &finished).checks.empty());
  EXPECT_TRUE(finished);
  EXPECT_TRUE(Load("[customcheckdef]\na;b;c\nd\n", &finished).checks.empty());
  EXPECT_TRUE(finished);
  CustomReportResults results;
  // A missing file also returns true, so the return value does not tell it from a file without
  // checks.
  EXPECT_TRUE(LoadCustomCheckDefinitions(L"/no/such/checks.ini", results));
  EXPECT_TRUE(results.checks.empty());
}

TEST(CheckResultDetails, TaggedValues) {
  CheckResult result;
  result.name = L"kept";
  result.handles = {L"stale"};
  const CString details =
      L"<comment>3 walls open</comment><moreinformation>see layer A-WALL</moreinformation>"
      L"<imagepath>/tmp/w.bmp</imagepath><handle>1A,2B,3C</handle>"
      L"<datatable>Handle,Layer;1A,A-WALL;2B,A-DOOR</datatable><extra>x</extra>";
  result.ParseDetails(details);
  EXPECT_EQ(result.name, CString(L"kept"));
  EXPECT_EQ(result.xmlresult, details);
  EXPECT_EQ(result.comment, CString(L"3 walls open"));
  EXPECT_EQ(result.moreinformation, CString(L"see layer A-WALL"));
  EXPECT_EQ(result.imagepath, CString(L"/tmp/w.bmp"));
  EXPECT_EQ(result.handles, (std::vector<CString>{L"1A", L"2B", L"3C"}));
  // Semicolons part the rows and commas the cells; the heading row counts as row 0.
  ASSERT_EQ(result.datatable.size(), 3u);
  EXPECT_EQ(result.datatable[0], (std::vector<CString>{L"Handle", L"Layer"}));
  EXPECT_EQ(result.datatable[2], (std::vector<CString>{L"2B", L"A-DOOR"}));

  // Parsing again on the same object must clear what the first details left behind, while
  // xmlresult takes the raw text even without tags.
  result.ParseDetails(L"plain text");
  EXPECT_TRUE(result.comment.IsEmpty());
  EXPECT_TRUE(result.imagepath.IsEmpty());
  EXPECT_TRUE(result.handles.empty());
  EXPECT_TRUE(result.datatable.empty());
  EXPECT_EQ(result.xmlresult, CString(L"plain text"));
}

}  // namespace
