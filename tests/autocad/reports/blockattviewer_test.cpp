// The block attribute report viewer page: block counts, the two lists, the file filter, loading
// an output file, and the Excel export read back with openpyxl.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "autocad/main/subsystemwiring.h"
#include "autocad/reports/blockattrun.h"
#include "autocad/reports/blockattviewer.h"
#include "autocad/reports/reportviewerframe.h"
#include "autocad/scan/reportchecksettings.h"
#include "autocad/tools/dispacadobjdialog.h"
#include "platform/cad/acdocman.h"
#include "platform/ui/messageloop.h"
#include "platform/ui/scripteddriver.h"
#include "platform/win/shellfolders.h"
#include "tests/support/checkscripts.h"
#include "tests/support/testenv.h"

namespace {

namespace fs = std::filesystem;

// The arguments go straight into the record's fields in this order. A row counts as missing only
// when the last argument says so, so an empty value alone does not make one.
BlockRefAttData Row(const wchar_t* file, const wchar_t* layout, const wchar_t* handle, const wchar_t* block,
                    const wchar_t* attribute, const wchar_t* value, bool missing = false) {
  return BlockRefAttData{file, layout, handle, block, attribute, value, missing};
}

// a.dxf: reference 2A (three rows) and 2B of DOOR in the model, 3C of DOOR in A-101, 4D of
// WINDOW in A-101, then the model again; b.dxf: read, nothing found; c.dxf: listed, not read.
BlockAttReportData Sample() {
  BlockAttReportData data;
  data.settings.settingsFileName = L"/r/doors.attrpt";
  data.settings.outputFileName = L"/r/doors.attout";
  // This order is deliberately not alphabetical: the Files sheet of the export must keep it, while
  // both lists show a.dxf before b.dxf. c.dxf has no entry in rowsPerFile, which makes it a
  // drawing without results.
  data.settings.filesToProcess = {L"/d/c.dxf", L"/d/a.dxf", L"/d/b.dxf"};
  // Reference 2A spans three rows, one of them with its layout in capitals, so counting rows or
  // comparing layout names exactly would give wrong numbers. The last row returns to Model after
  // A-101 to start a second run of that layout.
  data.rowsPerFile[L"/d/a.dxf"] = {
      Row(L"/d/a.dxf", L"Model", L"2A", L"DOOR", L"NUMBER", L"D1"),
      Row(L"/d/a.dxf", L"MODEL", L"2A", L"DOOR", L"WIDTH", L"900"),
      Row(L"/d/a.dxf", L"Model", L"2A", L"DOOR", L"HEIGHT", L"", true),
      Row(L"/d/a.dxf", L"Model", L"2B", L"DOOR", L"NUMBER", L"D2"),
      Row(L"/d/a.dxf", L"A-101", L"3C", L"DOOR", L"NUMBER", L"D3"),
      Row(L"/d/a.dxf", L"A-101", L"4D", L"WINDOW", L"TYPE", L"=1+1"),
      Row(L"/d/a.dxf", L"Model", L"2E", L"DOOR", L"NUMBER", L"D4"),
  };
  // An empty entry differs from no entry: b.dxf still gets a heading row in both lists, c.dxf gets
  // none.
  data.rowsPerFile[L"/d/b.dxf"] = {};
  data.dateTime = L"Sun Dec 27 12:00:00 2026\n";
  return data;
}

std::vector<std::wstring> RowTexts(const CListCtrl& list, int row) {
  std::vector<std::wstring> texts;
  for (int column = 0; column < list.columnCount(); ++column) texts.push_back(list.GetItemText(row, column));
  return texts;
}

// The viewer frame, the window services and the check settings outlive a single test, so the
// fixture connects the services first and TearDown puts everything back.
class BlockAttViewer : public ::testing::Test {
 protected:
  void SetUp() override { nw::plugin::ConnectWindowServices(); }
  void TearDown() override {
    nw::plugin::DisconnectWindowServices();
    DestroyReportViewerFrame();
    // The export test changes clientFolder in these shared settings, and without this reset the
    // later tests would look in its temporary folder.
    GetReportCheckSettings() = ReportCheckSettings{};
  }
  // The driver is installed only while the message loop runs, so the inner block must end before
  // finish is called and before another driver takes its place.
  static void Drive(std::initializer_list<std::string> steps) {
    nw::ui::ScriptedDriver driver(steps);
    {
      nw::ui::ScopedUiDriver installed(driver);
      nw::ui::runIdleUntilQuiet();
    }
    driver.finish();
  }
  nwtest::TempDir dir_;
};

using Texts = std::vector<std::wstring>;

}  // namespace

// The sample's seven rows describe five references. Rows are grouped by file, then block, then
// handle, and each handle is counted as model or paper space by its layout.
TEST(BlockAttCounts, EachReferenceCountsOnceByItsSpace) {
  const BlockCounts counts = CountBlockReferences(Sample());
  // Two files, a.dxf and b.dxf: c.dxf was listed for processing but has no results, so it gets no
  // entry.
  ASSERT_EQ(counts.size(), 2u);
  EXPECT_TRUE(counts.at(L"/d/b.dxf").empty());
  const auto& blocks = counts.at(L"/d/a.dxf");
  ASSERT_EQ(blocks.size(), 2u);
  const BlockCountRecord& door = blocks.at(L"DOOR");
  EXPECT_EQ(door.fileName, CString(L"/d/a.dxf"));
  EXPECT_EQ(door.modelSpaceCount, 3);  // 2A (three rows, "MODEL" in any case), 2B, 2E
  EXPECT_EQ(door.paperSpaceCount, 1);
  // 2A is kept once, under Model, although one of its rows spells the layout MODEL. The map is
  // keyed by handle, so three rows collapse into one entry.
  EXPECT_EQ(door.handles, (std::map<CString, CString>{{L"2A", L"Model"}, {L"2B", L"Model"}, {L"2E", L"Model"},
                                                       {L"3C", L"A-101"}}));
  EXPECT_EQ(blocks.at(L"WINDOW").paperSpaceCount, 1);
  EXPECT_EQ(blocks.at(L"WINDOW").modelSpaceCount, 0);
}

// Each drawing gives a heading row with its path, followed by its result rows. The expected row
// numbers below all depend on that layout and on the order of the rows in Sample.
TEST_F(BlockAttViewer, ListsShowTheResultsDrawingByDrawing) {
  BlockAttReportViewerDlg* viewer = OpenBlockAttReportViewer(Sample());
  ASSERT_NE(viewer, nullptr);
  ASSERT_NE(CurrentReportViewerFrame(), nullptr);

  CColoredListCtrl& attributes = viewer->attributeList();
  // Nine rows: the a.dxf heading, its seven results and the b.dxf heading.
  ASSERT_EQ(attributes.GetItemCount(), 9);
  EXPECT_EQ(RowTexts(attributes, 0), (Texts{L"/d/a.dxf", L"", L"", L"", L"", L""}));
  // Heading rows carry zero as item data, while result rows carry a pointer to their record, as
  // the check on row 4 shows. Code that uses the item data must test for zero first.
  EXPECT_EQ(attributes.GetItemData(0), 0u);
  // The layout shows on the first row of each run of one layout, again when it comes back.
  EXPECT_EQ(RowTexts(attributes, 1), (Texts{L"", L"Model", L"DOOR", L"NUMBER", L"D1", L"2A"}));
  // The layout cell stays empty although this row says MODEL, because a change of case does not
  // begin a new run.
  EXPECT_EQ(RowTexts(attributes, 2), (Texts{L"", L"", L"DOOR", L"WIDTH", L"900", L"2A"}));
  // A missing attribute shows the marker in place of its empty value, so it can be told from an
  // attribute that is present but blank.
  EXPECT_EQ(RowTexts(attributes, 3), (Texts{L"", L"", L"DOOR", L"HEIGHT", L"***MISSING***", L"2A"}));
  EXPECT_EQ(RowTexts(attributes, 5), (Texts{L"", L"A-101", L"DOOR", L"NUMBER", L"D3", L"3C"}));
  EXPECT_EQ(RowTexts(attributes, 7), (Texts{L"", L"Model", L"DOOR", L"NUMBER", L"D4", L"2E"}));
  EXPECT_EQ(RowTexts(attributes, 8), (Texts{L"/d/b.dxf", L"", L"", L"", L"", L""}));
  EXPECT_EQ(attributes.boldRows, (std::map<int, int>{{0, 1}, {8, 1}}));
  EXPECT_EQ(attributes.columnTextColors.at(2), 192u);
  // Row 4 is the fourth result after the heading, the NUMBER row of 2B.
  EXPECT_EQ(reinterpret_cast<const BlockRefAttData*>(attributes.GetItemData(4))->handle, CString(L"2B"));

  CColoredListCtrl& counts = viewer->blockCountList();
  ASSERT_EQ(counts.GetItemCount(), 4);
  // The columns after the block name are total, model space and paper space: 3 + 1 = 4 for DOOR.
  EXPECT_EQ(RowTexts(counts, 1), (Texts{L"", L"DOOR", L"4", L"3", L"1"}));
  // WINDOW has no reference in model space, and a zero count is shown as an empty cell.
  EXPECT_EQ(RowTexts(counts, 2), (Texts{L"", L"WINDOW", L"1", L"", L"1"}));
  EXPECT_EQ(RowTexts(counts, 3), (Texts{L"/d/b.dxf", L"", L"", L"", L""}));
  EXPECT_TRUE(attributes.IsWindowVisible());
  EXPECT_FALSE(counts.IsWindowVisible());

  // A drawing listed but without results empties both lists.
  viewer->FillAttributeList(L"/D/C.DXF");
  viewer->FillBlockCountList(L"/D/C.DXF");
  EXPECT_EQ(attributes.GetItemCount(), 0);
  EXPECT_EQ(counts.GetItemCount(), 0);
  // The path matches in other letters, and b.dxf gives just its heading. The empty lists above
  // therefore come from the absent results of c.dxf, not from the capitals.
  viewer->FillAttributeList(L"/D/B.DXF");
  EXPECT_EQ(attributes.GetItemCount(), 1);
}

// Filtering, switching tabs, a failed load and a good load run in one sequence on the same viewer,
// so each check also depends on the state the earlier steps left behind.
TEST_F(BlockAttViewer, FilterTabsAndLoadingAnotherOutputFile) {
  BlockAttReportViewerDlg* viewer = OpenBlockAttReportViewer(Sample());
  ASSERT_NE(viewer, nullptr);
  BlockAttReportData other;
  other.settings.settingsFileName = L"/r/other.attrpt";
  other.settings.filesToProcess = {L"/d/z.dxf"};
  other.rowsPerFile[L"/d/z.dxf"] = {Row(L"/d/z.dxf", L"Model", L"9", L"TAG", L"T", L"x")};
  CString error;
  const CString otherPath((dir_ / "other.attout").wstring());
  ASSERT_TRUE(WriteBlockAttTextFile(otherPath, other.ToTaggedText(), error));
  // A date alone is not enough for a report, so loading this file has to end in the error message.
  nwtest::writeText(dir_ / "broken.attout", "<DateTime>x</DateTime>\n");

  // The combo box sorts: "*" first, then the paths; choosing one filters both lists.
  nw::ui::ScriptedDriver filter({"window 5492", "select 5494 2", "select 5509 1"});
  {
    nw::ui::ScopedUiDriver installed(filter);
    nw::ui::runIdleUntilQuiet();
  }
  filter.finish();
  EXPECT_EQ(viewer->FileFilterText(), CString(L"/d/b.dxf"));
  // Only the b.dxf heading remains in each list, since that drawing has no results.
  EXPECT_EQ(viewer->attributeList().GetItemCount(), 1);
  EXPECT_EQ(viewer->blockCountList().GetItemCount(), 1);

  // The unreadable file comes first, to show that a failed load leaves the viewer able to load the
  // next file.
  nw::ui::ScriptedDriver driver({"window 5492", "click 5500", "menu 5506", "file \"" + (dir_ / "broken.attout").string() + "\"",
                                 "msgbox ok \"Error reading file\"", "click 5500", "menu 5506",
                                 "file \"" + (dir_ / "other.attout").string() + "\""});
  nw::ui::ScopedUiDriver installed(driver);
  nw::ui::runIdleUntilQuiet();
  driver.finish();

  EXPECT_EQ(viewer->data.settings.settingsFileName, CString(L"/r/other.attrpt"));
  EXPECT_EQ(viewer->attributeList().GetItemCount(), 2);
  // Loading sets the filter back to all files. Had it stayed on /d/b.dxf, nothing of the new
  // report, which holds z.dxf only, could be shown.
  EXPECT_EQ(viewer->FileFilterText(), CString(L"All files in project"));
  // The block count tab stays selected and its list is the one shown.
  EXPECT_TRUE(viewer->blockCountList().IsWindowVisible());
  EXPECT_FALSE(viewer->attributeList().IsWindowVisible());
}

// The export is tried first without a template, then with one. The workbook is read back as JSON
// and cut into three parts at the sheet names, so a cell is looked for only in its own sheet.
TEST_F(BlockAttViewer, ExcelExportWritesTheShownRowsAndTheReportCells) {
  // The export looks for its template under this folder, and samples does not exist there yet, so
  // the first attempt must stop at the message.
  GetReportCheckSettings().clientFolder = CString((dir_ / "Client").wstring());
  BlockAttReportViewerDlg* viewer = OpenBlockAttReportViewer(Sample());
  ASSERT_NE(viewer, nullptr);

  nw::ui::ScriptedDriver missing({"msgbox ok \"Missing template file.\""});
  {
    nw::ui::ScopedUiDriver installed(missing);
    viewer->OnExportToExcel();
  }
  missing.finish();

  fs::create_directories(dir_ / "Client" / "samples");
  // The installed template: the export fills a copy of it.
  const nwtest::RunResult templates =
      nwtest::runPython(nwtest::sourceDir() / "data/demo/make_templates.py", {(dir_ / "Client" / "samples").string()});
  ASSERT_EQ(templates.exitCode, 0) << templates.err;
  // This narrows the attribute list alone. The block count list still holds both drawings and the
  // filter text still reads all files, which is why b.dxf is absent from the first sheet but
  // present in the second, and why B6 is unchanged.
  viewer->FillAttributeList(L"/d/a.dxf");
  viewer->OnExportToExcel();

  const fs::path workbook = fs::path(nw::roamableRootFolder()) / "temp.xlsx";
  const nwtest::RunResult dump = nwtest::xlsxDump(workbook);
  ASSERT_EQ(dump.exitCode, 0) << dump.err;
  const std::string& json = dump.out;
  // The dump lists the sheets in workbook order, so everything before this name belongs to the
  // attribute sheet.
  const std::size_t second = json.find("\"name\": \"Block Count\"");
  const std::size_t third = json.find("\"name\": \"Files\"");
  ASSERT_NE(second, std::string::npos) << json;
  ASSERT_NE(third, std::string::npos) << json;
  const std::string sheet1 = json.substr(0, second), sheet2 = json.substr(second, third - second),
                    sheet3 = json.substr(third);
  // Column titles are in row 8 and list row n lands in sheet row 9 + n. The HEIGHT row is list row
  // 3, hence E12, and the WINDOW row is list row 6, hence E15.
  for (const char* cell : {"\"A8\": \"File name\"", "\"F8\": \"Handle\"", "\"A9\": \"/d/a.dxf\"", "\"B10\": \"Model\"",
                           "\"E12\": \"***MISSING***\"", "\"E15\": \"=1+1\"", "\"B2\": \"/r/doors.attrpt\"",
                           "\"B3\": \"/r/doors.attout\"", "\"B6\": \"All files in project\""})
    EXPECT_NE(sheet1.find(cell), std::string::npos) << cell << "\n" << sheet1;
  // Only the rows shown (no b.dxf heading).
  EXPECT_EQ(sheet1.find("/d/b.dxf"), std::string::npos) << sheet1;
  // The heading and seven results fill rows 9 to 16, so row 17 is the first that must be empty.
  EXPECT_EQ(sheet1.find("\"A17\""), std::string::npos) << sheet1;
  // Texts from drawings are stored as texts: no sheet holds a formula.
  const nwtest::RunResult formulas = nwtest::runProgram(
      "/usr/bin/python3", {"-c",
                           "import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); "
                           "print(any(b'<f>' in z.read(n) for n in z.namelist() if n.startswith('xl/worksheets/')))",
                           workbook.string()});
  // The sheet XML itself is searched for formula elements, because the cell text =1+1 looks the
  // same in the dump whether it was stored as text or as a formula.
  EXPECT_EQ(formulas.out, "False\n") << formulas.err;
  for (const char* cell : {"\"A8\": \"File name\"", "\"C8\": \"Total Count\"", "\"B10\": \"DOOR\"", "\"C10\": \"4\"",
                           "\"A12\": \"/d/b.dxf\"", "\"B2\": \"/r/doors.attrpt\"", "\"B4\": \"Sun Dec 27"})
    EXPECT_NE(sheet2.find(cell), std::string::npos) << cell << "\n" << sheet2;
  // D11 is the model space count of WINDOW, which is zero.
  EXPECT_EQ(sheet2.find("\"D11\""), std::string::npos) << "a zero count stays empty\n" << sheet2;
  // The Files sheet follows filesToProcess, so c.dxf comes first and is listed even though it has
  // no results.
  for (const char* cell : {"\"A1\": \"/d/c.dxf\"", "\"A2\": \"/d/a.dxf\"", "\"A3\": \"/d/b.dxf\""})
    EXPECT_NE(sheet3.find(cell), std::string::npos) << cell << "\n" << sheet3;
}

// This test runs a real report over generated drawings, because the object dialog needs references
// that exist in a drawing which can be opened.
TEST_F(BlockAttViewer, DoubleClickListsTheReferencesInTheObjectDialog) {
  const nwtest::RunResult made =
      nwtest::runPython(nwtest::sourceDir() / "tests/autocad/reports/blockattdrawings.py", {dir_.path().string()});
  ASSERT_EQ(made.exitCode, 0) << made.err;
  const CString a((dir_ / "a.dxf").wstring());
  BlockAttReportSetting settings;
  settings.filesToProcess = {a};
  BlockAttDef door;
  door.blockName = L"DOOR";
  door.attributeName = L"NUMBER";
  door.doProcess = true;
  settings.definitions = {door};
  BlockAttReportRun run;
  RunBlockAttributeReport(run, settings);
  BlockAttReportViewerDlg* viewer = OpenBlockAttReportViewer(run.data);
  ASSERT_NE(viewer, nullptr);
  const std::vector<BlockRefAttData>& rows = run.data.rowsPerFile.at(a);
  // Only the NUMBER attribute of DOOR is ticked, so there is one row for each of the three
  // references.
  ASSERT_EQ(rows.size(), 3u);

  // A heading row does nothing; a result row lists its reference, opening its drawing.
  Drive({"window 5492", "dblclick 5493 0"});
  EXPECT_EQ(AcadDispAcadObjDialog::Instance(), nullptr);
  // List row 3 is rows[2], since the heading takes row 0.
  Drive({"window 5492", "dblclick 5493 3"});
  ASSERT_NE(AcadDispAcadObjDialog::Instance(), nullptr);
  const std::vector<LayoutObjectList>& shown = AcadDispAcadObjDialog::Instance()->tabs();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].layoutName, CString(L"b-201"));
  EXPECT_EQ(shown[0].handles, std::vector<CString>{rows[2].handle});

  // A block's count row lists all its references by layout.
  Drive({"window 5492", "select 5509 1", "dblclick 5508 1"});
  // Count row 1 is DOOR. Its three references are grouped into two tabs, two in Model and one in
  // b-201.
  const std::vector<LayoutObjectList>& all = AcadDispAcadObjDialog::Instance()->tabs();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].layoutName, CString(L"Model"));
  EXPECT_EQ(all[0].handles.size(), 2u);
  EXPECT_EQ(all[1].handles, std::vector<CString>{rows[2].handle});
  // The fixture's TearDown neither releases this dialog nor closes drawings, so the test does both
  // itself, the dialog first.
  AcadDispAcadObjDialog::ReleaseInstance();
  acDocManager->closeAll();
}
