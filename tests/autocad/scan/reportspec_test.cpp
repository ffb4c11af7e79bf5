// The report specification and its .rpt file.
#include <gtest/gtest.h>

#include "autocad/scan/reportspec.h"
#include "tests/support/testenv.h"

namespace {

CString PathText(const std::filesystem::path& path) { return CString(path.wstring()); }

// Only what SaveToXml writes can come back, so the test saves one specification and loads it into
// a second object. The values differ from the defaults where a lost field would otherwise go
// unnoticed.
TEST(ReportSpec, FileRoundTripKeepsEveryStoredField) {
  CReportSpec spec;
  spec.reportName = L"not stored";
  // Comma, quotes and a non-ASCII letter in one path check that both the escaping and the encoding
  // survive the file.
  spec.summaryFile = L"/out/sum, \"mary\" Straße.csv";
  spec.watermarkStatus = false;
  spec.conformStatistics = false;
  spec.useForStandard = true;
  spec.scanXrefs = true;
  spec.database = L"Roads <&> DSN";
  spec.featureTables = {L"B", L"A", L"B"};
  // The keys sort without regard to case: A.dwg, b.dwg, CURRENTDWG. By plain character codes
  // CURRENTDWG would come before b.dwg, so the expected key order below tells the two orderings
  // apart.
  spec.files = {{L"b.dwg", {}}, {L"A.dwg", {}}, {L"CURRENTDWG", {}}};
  // The order given is kept and not sorted. It also replaces the default types on loading, and the
  // names further down follow it: 6 reads as Dimension, 0 as Block, -9999 as Unsupported.
  spec.scanTypes = {6, 0, -9999};
  spec.checkSysVars = true;
  spec.sysVarList = L"/lists/vars.xml";
  nwtest::TempDir dir;
  ASSERT_TRUE(spec.SaveToXml(PathText(dir / "a.rpt")));
  EXPECT_EQ(nwtest::readText(dir / "a.rpt").rfind("<?xml version=\"1.0\"?>", 0), 0u);

  CReportSpec loaded;
  // Loading appends to the feature tables already present instead of clearing them, so Kept stays
  // in front, and the repeated B is stored twice.
  loaded.featureTables = {L"Kept"};
  ASSERT_TRUE(loaded.LoadFromXml(PathText(dir / "a.rpt")));
  EXPECT_TRUE(loaded.reportName.IsEmpty());
  EXPECT_EQ(loaded.summaryFile, spec.summaryFile);
  EXPECT_EQ(loaded.watermarkStatus, false);
  EXPECT_EQ(loaded.brandingStatus, true);
  EXPECT_EQ(loaded.conformStatistics, false);
  EXPECT_EQ(loaded.useForStandard, true);
  EXPECT_EQ(loaded.scanXrefs, true);
  EXPECT_EQ(loaded.database, spec.database);
  EXPECT_EQ(loaded.featureTables, (std::vector<CString>{L"Kept", L"B", L"A", L"B"}));
  std::vector<CString> keys;
  for (const auto& [key, unused] : loaded.files) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<CString>{L"A.dwg", L"b.dwg", L"CURRENTDWG"}));
  EXPECT_EQ(loaded.scanTypes, spec.scanTypes);
  EXPECT_EQ(loaded.checkSysVars, true);
  EXPECT_EQ(loaded.sysVarList, spec.sysVarList);
  EXPECT_EQ(loaded.GetScanTypeNames(), CString(L"Dimension, Block, Unsupported"));
  EXPECT_FALSE(loaded.LoadFromXml(PathText(dir / "missing.rpt")));
}

// Drawings whose names differ only in case are entries of their own when each has its file, and
// the list reads without regard to case; a spelling without a file of its own and a repeated
// path add nothing.
TEST(ReportSpec, FilesDifferingOnlyInCaseAreEntriesWhenEachHasItsFile) {
  nwtest::TempDir dir;
  // This needs a file system that tells case apart; otherwise B.dwg and b.dwg would be one file
  // and the expected three entries could not arise.
  for (const char* name : {"a.dwg", "B.dwg", "b.dwg"}) nwtest::writeText(dir / name, "");
  std::string files;
  for (const char* name : {"b.dwg", "B.dwg", "a.dwg", "A.dwg", "b.dwg"})
    files += "<file path=\"" + (dir / name).string() + "\"/>";
  nwtest::writeText(dir / "c.rpt", "<r><standard><database type=\"name\">D</database><branding useForStandard=\"no\"/>"
                                   "</standard><files>" + files + "</files></r>");
  CReportSpec spec;
  ASSERT_TRUE(spec.LoadFromXml(PathText(dir / "c.rpt")));
  std::vector<CString> keys;
  for (const auto& [key, unused] : spec.files) keys.push_back(key);
  // Of the five paths, A.dwg has no file and the second b.dwg is a repeat, which leaves three.
  // Names equal but for case still need a fixed order: B.dwg comes before b.dwg.
  EXPECT_EQ(keys, (std::vector<CString>{PathText(dir / "a.dwg"), PathText(dir / "B.dwg"), PathText(dir / "b.dwg")}));
  // With no entry spelled A.dwg, the lookup falls back to the one that differs only in case.
  EXPECT_EQ(FindReportFile(spec.files, PathText(dir / "A.dwg"))->first, PathText(dir / "a.dwg"));
}

TEST(ReportSpec, LoadingTheFileElements) {
  // The root name is free, TRUE and Name are accepted in any case, the unknown element among the
  // tables is skipped, and x.dwg and X.DWG yield a single entry.
  const std::string head =
      "<?xml version=\"1.0\"?><anyroot><standard><branding useForStandard=\"TRUE\"/>"
      "<database type=\"Name\">D</database><feature-tables><table name=\"T\"/><other/></feature-tables></standard>"
      "<files><file path=\"x.dwg\"/><FILE path=\"X.DWG\"/></files>";
  struct Case {
    std::string tail;
    bool loads;
    // Without a ScanType element the defaults 0, 1, 3, 6 stay. An empty codes attribute instead
    // gives an empty list, and "0, ,1,x,6" drops the blank and the x to give 0, 1, 6.
    std::vector<int> scanTypes;
    // Expected even when loading fails: checksysvar="1" without a sysvarlist has already set the
    // flag by the time the load returns false.
    bool checkSysVars;
  } cases[] = {
      {"</anyroot>", true, {0, 1, 3, 6}, false},
      {"<ScanType codes=\"0, ,1,x,6\"/></anyroot>", true, {0, 1, 6}, false},
      {"<ScanType codes=\"7\"/></anyroot>", true, {7}, false},
      {"<ScanType codes=\"\"/></anyroot>", true, {}, false},
      {"<ScanType/></anyroot>", false, {}, false},
      {"<AcadSysVarChecking checksysvar=\"yes\" sysvarlist=\"l\"/></anyroot>", true, {0, 1, 3, 6}, true},
      {"<AcadSysVarChecking checksysvar=\"true\" sysvarlist=\"l\"/></anyroot>", true, {0, 1, 3, 6}, true},
      {"<AcadSysVarChecking checksysvar=\"2\" sysvarlist=\"l\"/></anyroot>", true, {0, 1, 3, 6}, false},
      {"<AcadSysVarChecking checksysvar=\"1\"/></anyroot>", false, {0, 1, 3, 6}, true},
      {"<AcadSysVarChecking sysvarlist=\"l\"/></anyroot>", false, {0, 1, 3, 6}, false},
  };
  nwtest::TempDir dir;
  for (const Case& c : cases) {
    nwtest::writeText(dir / "c.rpt", head + c.tail);
    CReportSpec spec;
    EXPECT_EQ(spec.LoadFromXml(PathText(dir / "c.rpt")), c.loads) << c.tail;
    // The head is read before the tail, so its values are in place even for the tails that make
    // the load fail.
    EXPECT_TRUE(spec.useForStandard) << c.tail;
    EXPECT_EQ(spec.featureTables, std::vector<CString>{L"T"}) << c.tail;
    EXPECT_EQ(spec.files.size(), 1u) << c.tail;
    if (c.loads) {
      EXPECT_EQ(spec.scanTypes, c.scanTypes) << c.tail;
    }
    EXPECT_EQ(spec.checkSysVars, c.checkSysVars) << c.tail;
  }

  // Each text lacks one thing that loading requires: the database, its type "name", the
  // useForStandard attribute, the files element, a table's name, a file's path, or well-formed
  // XML.
  struct Broken {
    std::string text;
  } broken[] = {
      {"<r><standard><branding useForStandard=\"no\"/></standard><files/></r>"},
      {"<r><standard><database type=\"path\">D</database><branding useForStandard=\"no\"/></standard><files/></r>"},
      {"<r><standard><database type=\"name\">D</database><branding/></standard><files/></r>"},
      {"<r><standard><database type=\"name\">D</database><branding useForStandard=\"1\"/></standard></r>"},
      {"<r><standard><database type=\"name\">D</database><branding useForStandard=\"1\"/>"
       "<feature-tables><table/></feature-tables></standard><files/></r>"},
      {"<r><standard><database type=\"name\">D</database><branding useForStandard=\"1\"/></standard>"
       "<files><file/></files></r>"},
      {"<r><unclosed>"},
  };
  for (const Broken& b : broken) {
    nwtest::writeText(dir / "b.rpt", b.text);
    CReportSpec spec;
    EXPECT_FALSE(spec.LoadFromXml(PathText(dir / "b.rpt"))) << b.text;
    EXPECT_FALSE(spec.useForStandard) << b.text;  // "1" is not "yes"
  }
}

}  // namespace
