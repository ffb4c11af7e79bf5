// The report viewer page over a result file written to disk: the drawings with their icons and
// tooltips, the summaries, the layout overview, the detail tabs and their lists, loading
// errors, the viewer frame and its layout, and the overall statistics with their workbook
// (read back with openpyxl).
#include <gtest/gtest.h>

#include <filesystem>

#include "autocad/main/pluginstate.h"
#include "autocad/reports/reportstatsumdlg.h"
#include "autocad/reports/reportviewer.h"
#include "autocad/reports/reportviewerframe.h"
#include "autocad/scan/resultfile.h"
#include "platform/ui/scripteddriver.h"
#include "platform/win/filewrite.h"
#include "platform/win/shellfolders.h"
#include "tests/support/testenv.h"

namespace {

// Scan results are built in memory, written to an archive with WriteReportResultFile and loaded
// again by a viewer page, so the values checked have passed through the file format. Drawing
// supplies one drawing with data for the layouts and for several of the fixed tabs, and the tests
// read the page's controls through Tabs, Row and Image. Open hands the page to the viewer frame,
// which owns it from then on. Plugin settings are shared by the process: the fixture resets them
// before and after a test, and a test that needs others sets them before it opens a page. The
// statistics dialog takes the same results directly, without an archive.
ElementError Error(const wchar_t* handle, const wchar_t* x, const wchar_t* y) {
  ElementError error;
  error.SetHandle(handle);
  error.elementClass = L"1";
  error.description = L"Acad Type:AcDbLine;";
  error.SetPoint(x, y);
  return error;
}

FileReportResult Drawing(const wchar_t* path) {
  FileReportResult result;
  result.filePath = path;
  result.dataSource = L"Demo";
  result.featureTablesUsed = {L"Walls"};
  LayoutResult model;
  model.name = L"Model";
  model.isModelSpace = true;
  // Two conforming out of four give the 50.00 percent expected in the file summary, the overview
  // and the workbook. The two element errors below are the other half.
  model.entityCount = 4;
  model.conformingCount = 2;
  model.faultyLayerCount = 1;
  model.faultyLayers = {L"BAD"};
  // The second error has no coordinates, which the element list shows as "not available".
  model.elementErrors = {Error(L"2A", L"1.000", L"2.000"), Error(L"2B", L"", L"")};
  LayoutResult sheet;
  sheet.name = L"Blocks";  // named like a fixed tab
  // A layout without entities covers the division by zero: the overview shows it as 100.00 percent
  // conformed.
  sheet.entityCount = 0;
  // One record is enough to turn the last overview column to "Yes". The model layout has none and
  // shows "No".
  sheet.watermarks = {WatermarkRecord{}};
  result.layouts = {model, sheet};
  // Class code 1 is displayed as "Linear", while the AutoCAD classes are stored by their names.
  result.ncadClassCounts = {{1, 3}};
  result.acadClassCounts = {{L"AcDbLine", 3}};
  // No feature name and no match flag, which the list shows as ***UNKNOWN***. It is stored ahead
  // of the matched entry so that the sorting of the feature tab can be seen, and the line break in
  // its description comes out as a semicolon.
  FeatureSummaryEntry unknown;
  unknown.fileName = path;
  unknown.description = L"Layer:BAD\r\nColor:1";
  unknown.elementCount = 2;
  FeatureSummaryEntry wall;
  wall.fileName = path;
  wall.matched = 1;
  wall.featureName = L"Wall";
  wall.elementCount = 1;
  result.featureSummaries = {unknown, wall};
  BlockStatRecord deep;
  deep.name = L"DEEP";
  // The block tab shows this size as 3, not as the stored number.
  deep.blockSize = 3000;
  deep.nestingDepth = 2;
  deep.nestingPath = L"DEEP>INNER>CORE";
  BlockStatRecord flat;
  flat.name = L"FLAT";
  flat.blockSize = 100;
  // Depth 1 here and 2 above lie on either side of the limit that the detail test sets to 1.
  flat.nestingDepth = 1;
  flat.nestingPath = L"FLAT>ONE";
  result.blockInfo = {{L"DEEP", deep}, {L"FLAT", flat}};
  // Keys 10 and 20 are stored in ascending order, and the tab lists 20 first.
  result.openPolylines = {{L"10", {L"A", L"Model"}}, {L"20", {L"B", L"Model"}}};
  return result;
}

class ReportViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings() = nw::plugin::PluginSettings{};
    // With the branding message switched off, Open raises no message box, so tests can load a page
    // without a driver to answer one.
    settings().brandingMissingErrorMessage = 0;
  }
  void TearDown() override {
    // The frame goes first and takes its pages along, while the settings of the test still apply
    // and the archives in dir_ still exist.
    DestroyReportViewerFrame();
    settings() = nw::plugin::PluginSettings{};
  }
  static nw::plugin::PluginSettings& settings() { return nw::plugin::Plugin().settings; }

  // The default name is reused, so a test that needs two archives at once has to pass a second
  // name. The report name is a Windows path, from which the summary takes the title "Weekly".
  CString WriteResults(const std::vector<FileReportResult>& results, const char* name = "report.ccr") {
    CReportSpec spec;
    spec.reportName = L"C:\\reports\\Weekly.rpt";
    spec.summaryFile = L"/out/weekly.csv";
    spec.database = L"Demo";
    spec.scanTypes = {0};
    const CString path = (dir_ / name).wstring().c_str();
    CString error;
    EXPECT_TRUE(WriteReportResultFile(path, spec, results, error)) << error.GetString();
    return path;
  }

  // A page for the file in the viewer frame, its window made.
  CReportViewer* Open(const CString& path) {
    auto viewer = std::make_unique<CReportViewer>(path);
    // The raw pointer is taken before the move, because the frame owns the page afterwards. It is
    // valid until the frame closes or is destroyed.
    CReportViewer* page = viewer.get();
    // The constructor loads the file, so success is known before the page has a window. The window
    // appears when the page is added to the frame.
    EXPECT_TRUE(page->loadSucceeded());
    EXPECT_TRUE(AddReportViewerPage(std::move(viewer), L"report.ccr"));
    EXPECT_NE(page->GetSafeHwnd(), nullptr);
    return page;
  }

  static std::vector<std::wstring> Tabs(CReportViewer& page) {
    std::vector<std::wstring> texts;
    for (int i = 0; i < page.detailTabs().GetItemCount(); ++i) texts.push_back(page.detailTabs().itemText(i));
    return texts;
  }
  static void ShowTab(CReportViewer& page, int index) {
    page.detailTabs().SetCurSel(index);
    // Selecting a tab from code sends no change notification, so the handler that refills the
    // detail list has to be called here.
    page.OnDetailTabChanged(nullptr, nullptr);
  }
  // Reads as many cells as the list has columns at the moment, so comparing a whole row checks the
  // number of columns too.
  static std::vector<std::wstring> Row(CListCtrl& list, int row) {
    std::vector<std::wstring> cells;
    for (int column = 0; column < list.columnCount(); ++column) cells.push_back(list.GetItemText(row, column));
    return cells;
  }
  static int Image(CListCtrl& list, int row) {
    LVITEM item;
    // GetItem fills just the fields named in the mask. A row without an image gives -1.
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    list.GetItem(&item);
    return item.iImage;
  }

  nwtest::TempDir dir_;
};

TEST_F(ReportViewerTest, ShowsDrawingsSummariesOverviewAndTabs) {
  FileReportResult missing;
  missing.filePath = L"/drawings/Gone.dxf";
  // Status 1 alone gives the drawing the missing icon. It has no layouts or counts.
  missing.status = 1;
  CReportViewer& page = *Open(WriteResults({Drawing(L"/drawings/Plan.dxf"), missing}));

  ASSERT_EQ(page.fileList().GetItemCount(), 2);
  EXPECT_EQ(page.fileList().GetItemText(0, 0), L"Plan");
  EXPECT_EQ(page.fileList().GetItemToolTipText(1, 0), L"Gone");
  EXPECT_EQ(Image(page.fileList(), 0), CReportViewer::kImageErrors);
  EXPECT_EQ(Image(page.fileList(), 1), CReportViewer::kImageMissing);
  EXPECT_EQ(page.GetSelectedFileIndex(), 0) << "the first drawing is selected";
  EXPECT_EQ(page.currentFilePath(), L"/drawings/Plan.dxf");

  std::wstring summary;
  page.GetDlgItemText(CReportViewer::kReportSummary, summary);
  // Searching backwards from position 0 can match at the start and nowhere else, so this tests the
  // beginning of the text.
  EXPECT_EQ(summary.rfind(L"Weekly\r\n(C:\\reports\\Weekly.rpt)", 0), 0u) << summary;
  page.GetDlgItemText(CReportViewer::kFileSummary, summary);
  EXPECT_EQ(summary.rfind(L"/drawings/Plan.dxf\r\n", 0), 0u) << summary;
  EXPECT_NE(summary.find(L"Conformed\t\t2(50.00%)"), std::wstring::npos) << summary;

  ASSERT_EQ(page.overviewList().GetItemCount(), 2);
  EXPECT_EQ(Row(page.overviewList(), 0), (std::vector<std::wstring>{L"Model", L"4", L"2", L"50.00", L"2", L"No"}));
  EXPECT_EQ(Row(page.overviewList(), 1), (std::vector<std::wstring>{L"Blocks", L"0", L"0", L"100.00", L"0", L"Yes"}));
  // The global tab comes first, then one tab per layout, then the fixed tabs. Two tabs read
  // "Blocks": index 2 is the layout and index 9 the block statistics, so a tab must be told apart
  // by position and not by its text.
  EXPECT_EQ(Tabs(page), (std::vector<std::wstring>{L"Global Settings Errors", L"Model", L"Blocks",
                                                   L"Naming Conventions", L"Normwright Statistics",
                                                   L"AutoCAD Statistics", L"Feature Summary", L"Custom Commands",
                                                   L"Open Pline", L"Blocks"}));
  EXPECT_EQ(page.statusBar().GetPaneText(0), L"Report");
  EXPECT_EQ(page.statusBar().GetPaneText(2), L"****");
}

TEST_F(ReportViewerTest, DetailListsFollowTheTab) {
  // Depth 2 of "DEEP" exceeds this limit, while depth 1 of "FLAT" just meets it and brings no
  // warning.
  settings().blockNestMaxDepth = 1;
  CReportViewer& page = *Open(WriteResults({Drawing(L"/drawings/Plan.dxf")}));
  CListCtrl& list = page.detailList();
  ASSERT_EQ(page.detailTabs().GetCurSel(), 0) << "the first tab is the tab control's first selection";
  // The five kinds of global settings are listed even when they have no faults. The image tells
  // them apart: 1 for the faulty layers, 0 for a row without faults.
  ASSERT_EQ(list.GetItemCount(), 5);
  EXPECT_EQ(Row(list, 0), (std::vector<std::wstring>{L"Faulty Layers", L"1"}));
  EXPECT_EQ(Image(list, 0), 1);
  EXPECT_EQ(Image(list, 1), 0);
  {
    // The double click opens a window that the script has to close, so the driver is installed
    // beforehand. The inner scope removes it before the test goes on.
    nw::ui::ScriptedDriver driver{"window \"Global settings errors details\"", "close"};
    nw::ui::ScopedUiDriver installed(driver);
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    page.OnDetailDoubleClick(nullptr, nullptr);
    driver.finish();
  }

  ShowTab(page, 1);
  ASSERT_EQ(list.GetItemCount(), 2);
  EXPECT_EQ(Row(list, 0), (std::vector<std::wstring>{L"1", L"2A", L"(1.000, 2.000)", L"Acad Type:AcDbLine;"}));
  EXPECT_EQ(Row(list, 1)[2], L"not available");
  EXPECT_EQ(page.currentLayoutName(), L"Model");
  // The test selects no row here, and the handle is that of the first one.
  EXPECT_EQ(page.currentElementHandle(), L"2A");

  ShowTab(page, 2);  // the layout named "Blocks" is a layout: it lists its faulty elements (none)
  EXPECT_EQ(list.columnCount(), 4);
  EXPECT_EQ(list.GetItemCount(), 0);

  ShowTab(page, 9);  // the block statistics
  ASSERT_EQ(list.columnCount(), 7);
  ASSERT_EQ(list.GetItemCount(), 2);
  EXPECT_EQ(Row(list, 0), (std::vector<std::wstring>{L"DEEP", L"3", L"0", L"0", L"0", L"2", L"DEEP>INNER>CORE"}));
  EXPECT_EQ(Image(list, 0), 10) << "nested deeper than the maximum: the warning image";
  EXPECT_EQ(Row(list, 1)[6], L"") << "at the maximum: no path";
  EXPECT_EQ(Image(list, 1), -1);

  ShowTab(page, 6);
  ASSERT_EQ(list.GetItemCount(), 2);
  // Matched features come before unknown ones although the archive holds them the other way round.
  // The display sorts without touching the loaded results.
  EXPECT_EQ(Row(list, 0), (std::vector<std::wstring>{L"Plan.dxf(/drawings/Plan.dxf)", L"Wall", L"", L"1"}));
  EXPECT_EQ(Row(list, 1), (std::vector<std::wstring>{L"Plan.dxf(/drawings/Plan.dxf)", L"***UNKNOWN***",
                                                     L"Layer:BAD;Color:1", L"2"}));
  EXPECT_EQ(page.results()[0].featureSummaries[0].featureName, L"Wall") << "the loaded results keep the order";

  ShowTab(page, 8);
  ASSERT_EQ(list.GetItemCount(), 2);
  EXPECT_EQ(Row(list, 0), (std::vector<std::wstring>{L"20", L"Model", L"B"})) << "stored order reversed";

  ShowTab(page, 4);
  EXPECT_EQ(Row(list, 0), (std::vector<std::wstring>{L"Linear", L"3"}));
}

TEST_F(ReportViewerTest, SelectionKeepsTheTabIndexWhereTheNewDrawingHasIt) {
  FileReportResult bare;
  bare.filePath = L"/drawings/Bare.dxf";
  CReportViewer& page = *Open(WriteResults({Drawing(L"/drawings/Plan.dxf"), bare}));
  ShowTab(page, 3);
  // The list allows several selected rows, so the old one is cleared before the new one is set.
  page.fileList().SetItemState(0, 0, LVIS_SELECTED);
  page.fileList().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(page.currentFilePath(), L"/drawings/Bare.dxf");
  EXPECT_EQ(Tabs(page), (std::vector<std::wstring>{L"Naming Conventions", L"Normwright Statistics",
                                                   L"AutoCAD Statistics", L"Feature Summary", L"Custom Commands",
                                                   L"Open Pline"}))
      << "no layouts: no global-settings tab, the fixed tabs start at 0";
  // What is kept is the number, not the kind of tab: index 3 was "Naming Conventions" for Plan and
  // is "Feature Summary" for Bare, hence the "Design File" heading.
  EXPECT_EQ(page.detailTabs().GetCurSel(), 3);
  EXPECT_EQ(page.detailList().columnHeading(0), L"Design File");

  ShowTab(page, 5);
  // Row 1 is still selected here, so adding row 0 does not change the drawing. It changes once row
  // 1 is cleared.
  page.fileList().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(page.GetSelectedFileIndex(), 1) << "with several rows selected the highest counts";
  page.fileList().SetItemState(1, 0, LVIS_SELECTED);
  EXPECT_EQ(page.currentFilePath(), L"/drawings/Plan.dxf");
  EXPECT_EQ(page.detailTabs().GetCurSel(), 5);
  // Index 8 exists among the ten tabs of Plan, but Bare has six, 0 to 5.
  ShowTab(page, 8);
  page.fileList().SetItemState(0, 0, LVIS_SELECTED);
  page.fileList().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(page.detailTabs().GetCurSel(), 0) << "Bare has no tab at 8: its first tab stays selected";
  EXPECT_EQ(page.detailList().columnHeading(0), L"") << "the naming conventions' one column";
}

TEST_F(ReportViewerTest, EmptyArchiveAndFailedLoads) {
  // An archive without drawings is a valid file: it loads, and the page just has nothing to
  // select.
  CReportViewer& page = *Open(WriteResults({}, "empty.ccr"));
  EXPECT_EQ(page.fileList().GetItemCount(), 0);
  EXPECT_EQ(page.detailTabs().GetItemCount(), 0);
  EXPECT_EQ(page.GetSelectedFileIndex(), -1);
  std::wstring summary;
  page.GetDlgItemText(CReportViewer::kReportSummary, summary);
  EXPECT_FALSE(summary.empty()) << "the report summary is still shown";

  const CString full = WriteResults({Drawing(L"/drawings/Plan.dxf")}, "full.ccr");
  ASSERT_TRUE(page.LoadResults(full, true));
  EXPECT_EQ(page.fileList().GetItemCount(), 1);

  nwtest::writeText(dir_ / "broken.ccr", "not an archive");
  // The message has to contain the name of the file that failed.
  nw::ui::ScriptedDriver driver{"msgbox ok \"broken.ccr\""};
  nw::ui::ScopedUiDriver installed(driver);
  EXPECT_FALSE(page.LoadResults((dir_ / "broken.ccr").wstring().c_str(), true));
  driver.finish();
  // The path, the results and the list must all still be those of full.ccr, so a load may not
  // clear the page before it has succeeded.
  EXPECT_EQ(page.resultFilePath(), full) << "a failed load leaves the page as it was";
  EXPECT_EQ(page.results().size(), 1u);
  EXPECT_EQ(page.fileList().GetItemCount(), 1);
}

TEST_F(ReportViewerTest, BrandingMessageByMode) {
  FileReportResult branded = Drawing(L"/drawings/Plan.dxf");
  branded.branded = true;
  branded.status = 4;
  const CString path = WriteResults({branded});
  settings().brandingMissingErrorMessage = 2;
  {
    // The message appears while the page is being opened, so the driver has to be in place before
    // Open.
    nw::ui::ScriptedDriver driver{"msgbox ok \"Branding is a JWM requirement.\""};
    nw::ui::ScopedUiDriver installed(driver);
    CReportViewer& page = *Open(path);
    // Status 4 takes the error icon, unlike status 1, which takes the missing one.
    EXPECT_EQ(Image(page.fileList(), 0), CReportViewer::kImageErrors);
    driver.finish();
  }
  settings().brandingMissingErrorMessage = 3;  // with an empty custom text: no message
  // The script is empty, so it has no answer ready for a message box.
  nw::ui::ScriptedDriver none{};
  nw::ui::ScopedUiDriver installed(none);
  Open(path);
  none.finish();
}

TEST_F(ReportViewerTest, FrameIsOneSetThatKeepsItsLayout) {
  CReportViewerFrame* frame = ShowReportViewerFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetName(), L"Normwright Reports");
  EXPECT_EQ(ShowReportViewerFrame(), frame);
  Open(WriteResults({Drawing(L"/drawings/Plan.dxf")}));
  Open(WriteResults({}, "empty.ccr"));
  EXPECT_EQ(frame->GetPaletteCount(), 2);
  EXPECT_EQ(frame->GetActivePaletteTabIndex(), 1) << "a new page becomes the active one";
  // Closing writes the layout file, deletes the pages and clears the current frame, so the next
  // call to show it builds a new one. The layout does not bring pages back: the new frame starts
  // with none.
  frame->OnClosing();
  EXPECT_EQ(CurrentReportViewerFrame(), nullptr);
  EXPECT_EQ(frame->GetPaletteCount(), 0) << "closing deletes the pages";
  EXPECT_TRUE(std::filesystem::exists(nw::roamableRootFolder() + CReportViewerFrame::kLayoutFile));
  CReportViewerFrame* next = ShowReportViewerFrame();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->GetPaletteCount(), 0);

  // Width and height are corrected separately when below 90: a width becomes 90, a height 1290. So
  // 60 by 50 gives 90 by 1290, 95 by 89 changes in height alone, and 89 by 90 in width alone. The
  // result tells whether either was changed.
  struct Case {
    int width, height, expectedWidth, expectedHeight;
    bool changed;
  } cases[] = {{60, 50, 90, 1290, true}, {100, 100, 100, 100, false}, {95, 89, 95, 1290, true}, {89, 90, 90, 90, true}};
  for (const Case& c : cases) {
    // Copies, because the function corrects its arguments in place.
    int width = c.width, height = c.height;
    EXPECT_EQ(CorrectRestoredFrameSize(width, height), c.changed);
    EXPECT_EQ(width, c.expectedWidth);
    EXPECT_EQ(height, c.expectedHeight);
  }
}

TEST_F(ReportViewerTest, OverallStatisticsTextTabsAndWorkbook) {
  FileReportResult failed;
  // Status 5 is counted in the "File is no branded errors" line.
  failed.status = 5;
  CReportStatSumDlg nothingOk(nullptr);
  nothingOk.ComputeStatistics({failed});
  // Without any elements the total reads 0.00 percent, whereas an empty layout in the viewer's
  // overview reads 100.00.
  EXPECT_EQ(nothingOk.SummaryText(),
            L"Total files\t\t\t\t1\r\nTotal global settings errors\t\t0\r\nTotal elements\t\t\t0\r\n"
            L"Total conformed\t\t\t0\r\nTotal conformed\t\t\t 0.00%\r\n\r\nStandard missing errors\t\t0\r\n"
            L"File is no branded errors\t\t1\r\nFile unknown errors\t\t\t0\r\n");

  CReportStatSumDlg dialog(nullptr);
  // The failed file raises the file count to 2 and the branding count to 1 but adds no elements,
  // so the totals stay at 4 elements and 50.00 percent.
  dialog.ComputeStatistics({Drawing(L"/drawings/Plan.dxf"), failed});
  nw::ui::ScriptedDriver driver{"window 4340", "select 4520 2", "close"};
  nw::ui::ScopedUiDriver installed(driver);
  dialog.DoModal();
  driver.finish();

  const std::filesystem::path book = dir_ / "stats.xlsx";
  CString error;
  // The export runs after the dialog has closed, so the statistics must be held by the object and
  // not by its controls.
  ASSERT_TRUE(dialog.ExportToWorkbook(book.wstring().c_str(), error)) << error.GetString();
  const nwtest::RunResult read = nwtest::runPython(nwtest::sourceDir() / "tests/autocad/reports/statistics_workbook.py",
                                                   {book.string()});
  ASSERT_EQ(read.exitCode, 0) << read.err;
  // The line break appended to the searched text makes the end of the value count: "cell C3 2"
  // does not match a cell that holds 20.
  for (const char* line :
       {"sheet Report Details", "cell B1 Overall Statistics", "cell B3 Total files", "cell C3 2",
        "cell C5 4", "cell C7 50.00", "cell B10 File is no branded errors", "cell C10 1",
        "cell B13 Global Settings Statistics", "cell B15 Faulty Layers", "cell C15 1", "cell B18 Faulty Dim. Styles",
        "cell B20 Norm Wright Statistics", "cell B22 Linear", "cell C22 3", "cell B24 AutoCAD Statistics",
        "cell B26 AcDbLine", "merged B13:C14", "merged B24:C25", "bold B3", "bold B300",
        "title B20 FF00FF00 15.0 True", "title B13 FF0000FF 15.0 True"})
    EXPECT_NE(read.out.find(std::string(line) + "\n"), std::string::npos) << line << "\n" << read.out;
  EXPECT_EQ(read.out.find("bold B301"), std::string::npos) << "bold down to row 300 only";

  // A workbook that cannot be written names the file and the cause, and leaves the one there.
  nw::WriteFaults::diskFree(0);
  // The result is kept and the simulated full disk switched off before anything is checked, so the
  // fault cannot reach later writes.
  const bool written = dialog.ExportToWorkbook(book.wstring().c_str(), error);
  nw::WriteFaults::reset();
  EXPECT_FALSE(written);
  EXPECT_NE(error.str().find(L"stats.xlsx"), std::wstring::npos) << error.GetString();
  EXPECT_NE(error.str().find(L"No space left on device"), std::wstring::npos) << error.GetString();
  // Reading the book again must give the same output as before, so the failed export has not
  // touched the earlier file.
  EXPECT_EQ(nwtest::runPython(nwtest::sourceDir() / "tests/autocad/reports/statistics_workbook.py", {book.string()}).out,
            read.out);
  const std::filesystem::path none = dir_ / "none.xlsx";
  nw::WriteFaults::diskFree(0);
  // The same failure on a path where nothing existed before.
  EXPECT_FALSE(dialog.ExportToWorkbook(none.wstring().c_str(), error));
  nw::WriteFaults::reset();
  EXPECT_FALSE(std::filesystem::exists(none)) << "no empty workbook is left";
}

}  // namespace
