// Totals, conformance and certification levels.
#include <gtest/gtest.h>

#include "autocad/scan/resultlevels.h"

namespace {

// Sets the entity counts alone; the other counts keep their defaults until a case fills them in.
LayoutResult Layout(const wchar_t* name, int entities, int conforming) {
  LayoutResult layout;
  layout.name = name;
  layout.entityCount = entities;
  layout.conformingCount = conforming;
  return layout;
}

// Restores the process-wide thresholds after each test.
class Levels : public ::testing::Test {
 protected:
  void TearDown() override { GetCertificationThresholds() = CertificationThresholds(); }
};

// Each row gives a file's layouts, commands and thresholds, and expects both the totals over the
// file and the level of one layout.
TEST_F(Levels, TheLevelsOfTheResults) {
  // No entities and one faulty layer of four: the level is 3 / 4, while the entity percentage
  // stays at 100.
  LayoutResult settingsOnly = Layout(L"Model", 0, 0);
  settingsOnly.layerCount = 4, settingsOnly.faultyLayerCount = 1;
  // Ten entities and two styles make 12 checks, of which 11 pass. The fault lowers the level but
  // adds nothing to the settings errors, so the file still conforms.
  LayoutResult mleaderFault = Layout(L"Model", 10, 10);
  mleaderFault.mleaderStyleCount = 2, mleaderFault.faultyMleaderStyleCount = 1;
  // The unreadable mark is no count of faults: the three linetypes drop out, leaving 10 entities
  // and 2 layers as 12 checks at level 1.0. The file still neither conforms nor certifies.
  LayoutResult unreadable = Layout(L"Model", 10, 10);
  unreadable.linetypeCount = 3, unreadable.faultyLinetypeCount = kUnreadableTable;
  unreadable.layerCount = 2;

  // A threshold of 0 takes its items out of the checks, so three zeros leave 0 checks and level
  // 1.0. The last threshold is for custom commands: one of two passing is 50 percent, which meets
  // 50 but not 51. A command fails when its text starts with failed in any case, so "Not failed"
  // passes. For LAYOUT1 the checks are Model's 4 and its own 2, while the percentage covers all 14
  // entities.
  struct Case {
    const char* what;
    std::vector<LayoutResult> layouts;
    std::vector<CustomCommandResult> commands;
    CString fileNameViolation;
    CertificationThresholds thresholds;
    CString layoutName;
    double percent;
    bool conforming;
    int globalSettingsErrors;
    int checks;
    double level;
    bool certifies;
  } cases[] = {
      {"no layouts", {}, {}, L"", {}, L"", 100.0, true, 0, 0, 1.0, true},
      {"no layouts, bad file name", {}, {}, L"x.dwg", {}, L"", 100.0, false, 0, 0, 1.0, true},
      {"no entities: settings items alone", {settingsOnly}, {}, L"", {}, L"", 100.0, false, 1, 4, 0.75, false},
      {"no entities, no items", {Layout(L"Model", 0, 0)}, {}, L"", {}, L"", 100.0, true, 0, 0, 1.0, true},
      {"all thresholds 0", {Layout(L"Model", 10, 1)}, {{L"c", L"fail"}}, L"", {0, 0, 0}, L"", 10.0, false, 0, 0, 1.0,
       true},
      {"999 of 1000", {Layout(L"Model", 1000, 999)}, {}, L"", {}, L"", 99.9, false, 0, 1000, 0.999, false},
      {"1000 of 1000", {Layout(L"Model", 1000, 1000)}, {}, L"", {}, L"", 100.0, true, 0, 1000, 1.0, true},
      {"FAILED in capitals", {Layout(L"Model", 1, 1)}, {{L"a", L"FAILED x"}, {L"b", L"Not failed"}}, L"",
       {100, 100, 50}, L"", 100.0, false, 0, 3, 2.0 / 3, true},
      {"custom threshold above", {Layout(L"Model", 1, 1)}, {{L"a", L"failed"}, {L"b", L"ok"}}, L"", {100, 100, 51},
       L"", 100.0, false, 0, 3, 2.0 / 3, false},
      {"paper layout counts Model too", {Layout(L"Model", 4, 4), Layout(L"Layout1", 2, 1), Layout(L"Layout2", 8, 0)},
       {}, L"", {}, L"LAYOUT1", 5 * 100.0 / 14, false, 0, 6, 5.0 / 6, false},
      {"every layout for no name", {Layout(L"Model", 4, 4), Layout(L"Layout1", 2, 2)}, {}, L"", {}, L"", 100.0, true,
       0, 6, 1.0, true},
      {"multileader fault lowers the level only", {mleaderFault}, {}, L"", {}, L"", 100.0, true, 0, 12, 11.0 / 12,
       false},
      {"unreadable table", {unreadable}, {}, L"", {}, L"", 100.0, false, 0, 12, 1.0, false},
  };
  for (const Case& c : cases) {
    // The result reads the shared thresholds when it is asked, so they must be set before the
    // calls below.
    GetCertificationThresholds() = c.thresholds;
    FileReportResult result;
    result.layouts = c.layouts;
    result.customCommands = c.commands;
    result.fileNameViolation = c.fileNameViolation;
    // Fills the percentage, the conforming flag and the settings errors, so it has to run before
    // they are read.
    result.ComputeTotals();
    EXPECT_DOUBLE_EQ(result.conformancePercent, c.percent) << c.what;
    EXPECT_EQ(result.conforming, c.conforming) << c.what;
    EXPECT_EQ(result.globalSettingsErrors, c.globalSettingsErrors) << c.what;
    EXPECT_EQ(result.CountChecks(c.layoutName), c.checks) << c.what;
    EXPECT_DOUBLE_EQ(result.GetConformanceLevel(c.layoutName), c.level) << c.what;
    EXPECT_EQ(result.MeetsCertificationThresholds(c.layoutName), c.certifies) << c.what;
  }
}

// File a has two layouts, one of them certified; b is certified in another case; c has neither a
// path nor a certification.
TEST_F(Levels, TotalsOverAResultSet) {
  FileReportResult a, b, c;
  a.filePath = L"/d/A.dwg";
  a.layouts = {Layout(L"Model", 3, 2), Layout(L"Layout1", 5, 5)};
  a.batchCertifyInfos[L"Model"].status = L"certified";
  a.batchCertifyInfos[L"Layout1"].status = L"Failed";
  b.filePath = L"/d/b.dwg";
  b.layouts = {Layout(L"Model", 1, 1)};
  b.batchCertifyInfos[L"Model"].status = L"CERTIFIED";
  c.layouts = {Layout(L"Model", 7, 0)};
  // The totals are computed before the results are copied into the list, since a later change
  // would not reach the copies.
  for (FileReportResult* r : {&a, &b, &c}) r->ComputeTotals();
  const std::vector<FileReportResult> results = {a, b, c};

  const ReportTotals totals = ComputeReportTotals(results);
  EXPECT_EQ(totals.files, 3);
  EXPECT_EQ(totals.layouts, 4);
  // 3 + 5 + 1 + 7 entities, of which 2 + 5 + 1 + 0 conform.
  EXPECT_EQ(totals.entities, 16);
  EXPECT_EQ(totals.conformed, 8);
  EXPECT_EQ(totals.certifiedLayouts, 2);
  // One certified layout is enough for a file to count, as a shows with its other layout failed.
  EXPECT_EQ(totals.certifiedFiles, 2);

  const std::vector<BatchCertifyFileResults> certified = CollectBatchCertifyResults(results);
  // File c has no certification entries and is left out; the others keep their order.
  ASSERT_EQ(certified.size(), 2u);
  EXPECT_EQ(certified[1].fileName, CString(L"/d/b.dwg"));

  // Paths and layout names match without case. An empty layout name adds up the whole file, 3 + 5,
  // and an unknown one gives 0.
  EXPECT_EQ(CountFileEntities(results, L"/D/a.DWG", L""), 8);
  EXPECT_EQ(CountFileEntities(results, L"/d/a.dwg", L"layout1"), 5);
  EXPECT_EQ(CountFileEntities(results, L"/d/a.dwg", L"Layout9"), 0);
}

}  // namespace
