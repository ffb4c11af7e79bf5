// A report run from the settings dialogs: its guards, the result file beside the output, the
// viewer page, the overwrite question, and the batch conform run that opens the Batch Conform
// dialog; and the rule of the result file's path.
#include "autocad/reports/reportrunpaths.h"

#include <gtest/gtest.h>

#include "autocad/batch/batchconformcommand.h"
#include "autocad/batch/batchconformdialog.h"
#include "autocad/main/pluginstate.h"
#include "autocad/main/privileges.h"
#include "autocad/reports/reportservices.h"
#include "autocad/reports/reportsettingsdlg.h"
#include "autocad/reports/reportsettingspalette.h"
#include "autocad/reports/reportviewerframe.h"
#include "autocad/scan/resultfile.h"
#include "platform/cad/dbapserv.h"
#include "tests/autocad/reports/reportsettingsfixture.h"

namespace {

using reportsettingstest::Quoted;

TEST(ReportRunPaths, CsvIsReplacedInTheFileNameOnly) {
  struct Case {
    const wchar_t* output;
    const wchar_t* result;
  };
  const Case cases[] = {
      {L"/w/site.ccr", L"/w/site.ccr"},
      {L"/w/site.csv", L"/w/site.ccr"},
      {L"/w/site.csv.csv", L"/w/site.ccr.ccr"},
      {L"/w/site.CSV", L"/w/site.CSV"},
      {L"/w/out.csv/site.csv", L"/w/out.csv/site.ccr"},
      {L"c:\\out.csv\\site.csv", L"c:\\out.csv\\site.ccr"},
      {L"site", L"site"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReportRunResultPath(c.output), CString(c.result)) << CStringA(c.output).GetString();
  // A new report's output: only the file's own extension, never a folder's ".rpt".
  for (const auto& [report, output] : std::vector<std::pair<const wchar_t*, const wchar_t*>>{
           {L"/w/a.rpt/b.rpt", L"/w/a.rpt/b.ccr"}, {L"/w/b.RPT", L"/w/b.ccr"}, {L"/w/b.rpt.old", L"/w/b.rpt.old.ccr"},
           {L"/w/a.rpt/b", L"/w/a.rpt/b.ccr"}, {L"c:\\a.rpt\\b.rpt", L"c:\\a.rpt\\b.ccr"}})
    EXPECT_EQ(NewReportOutputPath(report), CString(output)) << CStringA(report).GetString();
}

TEST(OpenReports, PathsAreKeysWithoutCase) {
  OpenReportRegistry registry;
  EXPECT_TRUE(registry.Register(L"/w/A.rpt", L"/w/A.rpt", std::make_unique<CReportSpec>()));
  EXPECT_FALSE(registry.Register(L"/w/a.RPT", L"other", std::make_unique<CReportSpec>()));
  ASSERT_NE(registry.Find(L"/W/a.rpt"), nullptr);
  EXPECT_EQ(registry.GetName(L"/w/a.rpt"), CString(L"/w/A.rpt"));
  EXPECT_EQ(registry.GetName(L"/w/b.rpt"), CString());
  registry.current = L"/w/a.rpt";
  EXPECT_NE(registry.Current(), nullptr);
  registry.Clear();
  EXPECT_TRUE(registry.entries().empty());
  EXPECT_TRUE(registry.current.IsEmpty());
}

class ReportRunTest : public reportsettingstest::ReportSettingsTest {
 protected:
  // The plug-in core installs this service at start-up.
  void SetUp() override {
    ReportSettingsTest::SetUp();
    GetReportServices().openBatchConform = [](const CReportSpec& spec, const std::vector<FileReportResult>& results,
                                              const BatchConformOpening& opening) {
      OpenBatchConformDialog(spec, results, opening);
    };
  }
  ReportSettingsPlusDlg& Open(const CString& rpt, bool batchMode = false) {
    if (batchMode)
      OpenBatchConformReportSettings(CString());
    else
      CmdSimpleReportEdit();
    ReportSettingsPlusDlg* dialog = CurrentReportSettingsPlusDlg();
    EXPECT_NE(dialog, nullptr);
    if (!rpt.IsEmpty()) {
      EXPECT_TRUE(dialog->OpenReport(rpt));
    }
    return *dialog;
  }
  void TearDown() override {
    GetReportServices() = ReportServices{};
    ReleaseBatchConformCommandDialog();
    if (CReportViewerFrame* frame = CurrentReportViewerFrame()) frame->DestroyWindow();
    ReportSettingsTest::TearDown();
  }
};

TEST_F(ReportRunTest, GuardsStopTheRunBeforeAnythingIsWritten) {
  ReportSettingsPlusDlg& dialog = Open(CString());
  Drive({"window 5464", "click 4181", "msgbox ok \"Run failed. No report file specification is present.\""});
  const CString empty = SaveReport("empty.rpt", {L"Site"}, {});
  ASSERT_TRUE(dialog.OpenReport(empty));
  Drive({"window 5464", "click 4181", "msgbox ok \"Your file list is empty.\""});
  const CString rpt = SaveReport("site.rpt", {L"Site"}, {SaveDrawing("a.dxf")});
  ASSERT_TRUE(dialog.OpenReport(rpt));
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
  Drive({"window 5464", "click 4181", "msgbox ok \"There is no active drawing.\""});
  acdbHostApplicationServices()->setWorkingDatabase(&drawing);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "site.rpt.ccr"));
}

TEST_F(ReportRunTest, ReportRunWritesTheResultFileAndOpensAViewerPage) {
  const CString a = SaveDrawing("a.dxf");
  const CString b = SaveDrawing("b.dxf");
  const CString rpt = SaveReport("site.rpt", {L"Site"}, {a, b});
  Open(rpt);
  Drive({"window 5464", "click 4181"});
  const CString result((dir_ / "site.rpt.ccr").wstring().c_str());
  CReportSpec header;
  std::vector<FileReportResult> results;
  CString error;
  ASSERT_TRUE(ReadReportResultFile(result, header, results, error)) << reportsettingstest::Narrow(error);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].filePath, a);
  std::set<std::int64_t> times;
  for (const FileReportResult& file : results)
    for (const LayoutResult& layout : file.layouts) times.insert(layout.time);
  EXPECT_EQ(times.size(), 1u);
  CReportViewerFrame* frame = CurrentReportViewerFrame();
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(frame->GetPaletteCount(), 1);
  EXPECT_EQ(frame->GetPalette(0)->GetName(), L"site.rpt");

  // An existing output is overwritten only after Yes; No leaves it and adds no page.
  nwtest::writeText(dir_ / "site.rpt.ccr", "kept");
  Drive({"window 5464", "click 4181", "msgbox no \"already exists. Do you want to overwrite it?\""});
  EXPECT_EQ(nwtest::readText(dir_ / "site.rpt.ccr"), "kept");
  EXPECT_EQ(frame->GetPaletteCount(), 1);
  Drive({"window 5464", "click 4181", "msgbox yes \"already exists.\""});
  EXPECT_NE(nwtest::readText(dir_ / "site.rpt.ccr"), "kept");
  EXPECT_EQ(frame->GetPaletteCount(), 2);
}

TEST_F(ReportRunTest, CsvOutputGetsTheSummaryAndTheResultsGoBesideIt) {
  const CString a = SaveDrawing("a.dxf");
  CReportSpec spec;
  spec.database = L"Demo";
  spec.featureTables = {L"Site"};
  spec.files[a] = {};
  spec.summaryFile = CString((dir_ / "out.csv").wstring().c_str());
  const CString rpt((dir_ / "csv.rpt").wstring().c_str());
  ASSERT_TRUE(spec.SaveToXml(rpt));
  Open(rpt);
  Drive({"window 5464", "click 4181"});
  EXPECT_TRUE(std::filesystem::exists(dir_ / "out.ccr"));
  const std::string csv = nwtest::readText(dir_ / "out.csv");
  EXPECT_NE(csv.find("Standard,Demo\r\n"), std::string::npos);
  EXPECT_NE(csv.find(reportsettingstest::Narrow(a) + ", 0, 1,"), std::string::npos) << csv;
}

TEST_F(ReportRunTest, BatchConformRunOpensTheDialogAndNeverAsksAboutTheOutput) {
  const CString a = SaveDrawing("a.dxf");
  const CString rpt = SaveReport("batch.rpt", {L"Site"}, {a});
  nwtest::writeText(dir_ / "batch.rpt.ccr", "kept");
  ReportSettingsPlusDlg& dialog = Open(rpt, true);
  // Run Batch Certify runs a plain batch conform in this mode.
  dialog.RunReport(true);
  EXPECT_EQ(nwtest::readText(dir_ / "batch.rpt.ccr"), "kept");
  CBatchConformDialog* batch = BatchConformCommandDialog();
  ASSERT_NE(batch, nullptr);
  EXPECT_NE(batch->GetSafeHwnd(), nullptr);
  EXPECT_EQ(batch->reportSpec.files.size(), 1u);
  EXPECT_EQ(batch->globalSettingsErrors.size(), 1u);
  EXPECT_FALSE(batch->loadMappingFileAtStart);
}

TEST_F(ReportRunTest, PaletteWithATypedReportRunsItsBatchConformAtStartAndCloses) {
  nw::plugin::Plugin().settings.reportSettingsNewVersion = false;
  const CString rpt = SaveReport("typed.rpt", {L"Site"}, {SaveDrawing("a.dxf")});
  OpenBatchConformReportSettings(rpt);
  EXPECT_EQ(CurrentReportSettingsPaletteSet(), nullptr);
  EXPECT_TRUE(GetOpenReportRegistry().entries().empty());
  CBatchConformDialog* batch = BatchConformCommandDialog();
  ASSERT_NE(batch, nullptr);
  EXPECT_NE(batch->GetSafeHwnd(), nullptr);
  EXPECT_EQ(batch->reportSpec.featureTables, (std::vector<CString>{L"Site"}));
  // The classic page hands over no global-settings list.
  EXPECT_TRUE(batch->globalSettingsErrors.empty());
}

TEST_F(ReportRunTest, BatchCertifyShowsTheTotalsAndTheResultsDialog) {
  const CString rpt = SaveReport("certify.rpt", {L"Site"}, {SaveDrawing("a.dxf")});
  ReportSettingsPlusDlg& dialog = Open(rpt);
  nw::plugin::SetLoggedIn(true);
  nw::plugin::SetPrivileges(nw::plugin::kPrivCertify);
  Drive({"window 5464", "click 5465", "menu 5470", "msgbox ok \"Number of files certified 0 of 1\"", "window 5249",
         "close"});
  nw::plugin::SetLoggedIn(false);
  nw::plugin::SetPrivileges(0);
  EXPECT_TRUE(dialog.batchCertify);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "certify.rpt.ccr"));
}

}  // namespace
