// The viewer's Excel export: workbooks read back with openpyxl (sheets, placed sections, texts
// kept as text), the failure messages, and the command with its options dialog.
#include <gtest/gtest.h>

#include "autocad/reports/excelexport.h"
#include "autocad/reports/reportexports.h"
#include "autocad/reports/reportviewer.h"
#include "autocad/scan/resultfile.h"
#include "platform/com/excelapp.h"
#include "platform/ui/scripteddriver.h"
#include "tests/autocad/reports/exportfixture.h"
#include "tests/support/testenv.h"

namespace {

using exportfixture::Drawing;
using exportfixture::Failed;
using exportfixture::Has;
using exportfixture::Narrow;
using exportfixture::Spec;
using exportfixture::TextCell;
using exportfixture::Wide;
using exportfixture::XlsxDump;

// Clears the flags by index, then sets the one that is wanted; the order matters, as the loop
// clears that flag too. Sections that still appear with these options do not depend on the other
// flags.
XlsExportOptions OnlyAuxCommands() {
  XlsExportOptions options;
  for (int i = 0; i < XlsExportOptions::kFlagCount; ++i) options.Flag(i) = 0;
  options.bExportAuxCommands = 1;
  return options;
}

class ExcelExport : public ::testing::Test {
 protected:
  // Writes the workbook and reads it back as dump lines. Calls within one test reuse the same file
  // name, so a later export replaces the earlier book. The check is an EXPECT because gtest's
  // ASSERT macros cannot be used in a function that returns a value. An unreadable book gives an
  // empty dump, which a test for an absent text would accept, so such tests also look for a text
  // that must be there.
  std::vector<std::string> Export(std::vector<FileReportResult>& results, const CReportSpec& spec = Spec(),
                                  const XlsExportOptions& options = XlsExportOptions{}) {
    const std::filesystem::path book = dir_ / "report.xlsx";
    EXPECT_TRUE(ExportResultsToExcel(spec, results, Wide(book), options));
    return XlsxDump(book);
  }
  // Keeps the dump's order of sheets. The prefix with its tab is six characters long, so substr(6)
  // leaves the bare name.
  std::vector<std::string> Sheets(const std::vector<std::string>& dump) {
    std::vector<std::string> sheets;
    for (const std::string& line : dump)
      if (line.rfind("sheet\t", 0) == 0) sheets.push_back(line.substr(6));
    return sheets;
  }

  nwtest::TempDir dir_;
};

TEST_F(ExcelExport, SummaryListsTablesFilesAndFailures) {
  // The data source name is appended to the failure text without a separator, which gives the "Can
  // not find standardOther" expected in B19.
  FileReportResult standard = Failed(L"/d/std.dwg", 3);
  standard.branded = true;
  standard.brandInfo.dataSourceName = L"Other";
  std::vector<FileReportResult> results = {Failed(L"/d/missing.dwg", 1), Drawing(L"/d/ok.dwg"), standard};
  const std::vector<std::string> dump = Export(results, Spec({L"Walls", L"Doors", L"Text"}));
  const std::vector<std::string> sheets = Sheets(dump);
  // The drawings that could not be checked get no sheet; the failure list names them.
  EXPECT_EQ(sheets, (std::vector<std::string>{"Report Details", "ok"}));
  // The rows follow from the input: three tables fill rows 7 to 9, row 10 stays blank, and three
  // files fill rows 11 to 13, the failed ones included. The failure blocks start at row 15 and
  // come three rows apart. One more table would move everything below it.
  for (const auto& [cell, value] : std::vector<std::pair<std::string, std::string>>{
           {"A1", "Report Details"}, {"A3", "Report"}, {"B3", "Weekly"}, {"B5", "Demo"}, {"A7", "Feature tables"},
           {"B9", "Text"}, {"A11", "Files"}, {"B11", "/d/missing.dwg"}, {"B13", "/d/std.dwg"},
           {"A15", "File name : missing.dwg in folder /d"}, {"A16", "Error info"}, {"B16", "File not found error."},
           {"A18", "File name : std.dwg in folder /d"}, {"B19", "Can not find standardOther"}})
    EXPECT_TRUE(Has(dump, TextCell("Report Details!" + cell, value))) << cell << " " << value;
  EXPECT_TRUE(Has(dump, "merge\tReport Details!A1:B2"));
  EXPECT_TRUE(Has(dump, "merge\tReport Details!A15:C15"));
  EXPECT_TRUE(Has(dump, "font\tReport Details!A1\tbold 16 FFFF0000"));

  // Without feature tables their block disappears together with its blank row, so Files moves up
  // from row 11 to row 7.
  std::vector<FileReportResult> one = {Drawing(L"/d/ok.dwg")};
  EXPECT_TRUE(Has(Export(one, Spec({})), TextCell("Report Details!A7", "Files")));
}

TEST_F(ExcelExport, DrawingSheetPlacesEverySection) {
  FileReportResult result = Drawing(L"/d/plan.dwg");
  // A layout without entities: its rate must come out as 100.00 in D21 instead of dividing by
  // zero. The model space has 8 conforming entities out of 10, hence the 80.00 in B8.
  result.layouts.push_back(exportfixture::Layout(L"Sheet A", 0, 0));
  result.layouts.front().faultyLayerCount = 2;
  std::vector<FileReportResult> results = {result};
  const std::vector<std::string> dump = Export(results);
  // The second error of the fixture drawing has empty coordinates, which is why C26 reads "not
  // available" while C25 shows a point. Sheet A has no errors but still gets its own block at row
  // 28.
  for (const auto& [cell, value] : std::vector<std::pair<std::string, std::string>>{
           {"A1", "plan"}, {"B3", "/d/plan.dwg"}, {"B4", "2"}, {"B5", "2"}, {"B6", "10"}, {"B8", "80.00"},
           {"B9", "()"}, {"A12", "Global Settings Errors"}, {"B13", "2"}, {"A18", "File Overview"},
           {"A21", "Sheet A"}, {"D21", "100.00"}, {"A23", "Model"}, {"B25", "1A"}, {"C25", "(1.000, 2.000)"},
           {"C26", "not available"}, {"A28", "Sheet A"}, {"A29", "N\u00ba"}, {"A32", "Feature Summary"},
           {"A33", "Design File"}})
    EXPECT_TRUE(Has(dump, TextCell("plan!" + cell, value))) << cell << " " << value;
  EXPECT_TRUE(Has(dump, "merge\tplan!A1:F2"));
  EXPECT_TRUE(Has(dump, "merge\tplan!B3:F3"));
  EXPECT_TRUE(Has(dump, "merge\tplan!A12:F12"));
}

TEST_F(ExcelExport, OnlyAuxOptionLeavesTheAlwaysSections) {
  FileReportResult result = Drawing(L"/d/plan.dwg");
  result.xvtChecks = {{L"Border", L"=1+2"}};
  result.customCommands = {{L"Hidden", L"x"}};
  BlockStatRecord block;
  block.name = L"Door";
  // 1536 is one and a half times 1024, and the sheet is expected to show the whole number 2 in
  // B12.
  block.blockSize = 1536;
  result.blockInfo[L"Door"] = block;
  SysVarCheckResult passed, failed;
  passed.variableName = L"LTSCALE";
  passed.checkResult = true;
  failed.variableName = L"ANGBASE";
  // The passed variable goes in first, but the sheet must list the failed one above it, in row 16.
  // The failed record keeps its default checkResult, which has to count as not passed.
  result.sysVarChecks = {passed, failed};
  std::vector<FileReportResult> results = {result};
  const std::vector<std::string> dump = Export(results, Spec(), OnlyAuxCommands());
  for (const auto& [cell, value] : std::vector<std::pair<std::string, std::string>>{
           {"A1", "plan"}, {"A3", "File name"}, {"A6", "XVT Checks"}, {"A7", "Border"}, {"B7", "=1+2"},
           {"A10", "Block Statistics"}, {"A12", "Door"}, {"B12", "2"}, {"A14", "AutoCAD System Variable Checking"},
           {"A16", "ANGBASE"}, {"F16", "Error"}, {"A17", "LTSCALE"}, {"F17", "Ok"}})
    EXPECT_TRUE(Has(dump, TextCell("plan!" + cell, value))) << cell << " " << value;
  EXPECT_TRUE(Has(dump, "merge\tplan!A14:G14"));
  for (const std::string& line : dump) {
    EXPECT_EQ(line.find("Hidden"), std::string::npos) << "custom commands are switched off";
    EXPECT_EQ(line.find("Layouts"), std::string::npos) << "so is the header block";
  }
}

// Names from a drawing that a spreadsheet would take for formulas are the cells' texts as they
// are, with no apostrophe before them, and no cell holds a formula.
TEST_F(ExcelExport, TextsFromTheDrawingAreTextsNeverFormulas) {
  FileReportResult result = Drawing(L"/d/plan.dwg");
  // Between them the texts below start with the four characters =, +, @ and -, and they reach the
  // sheet by different ways: layout name, faulty layer, error handle, error layer and custom
  // command.
  LayoutResult layout = exportfixture::Layout(L"=1+1", 3, 1);
  layout.faultyLayers = {L"+SUM(2)"};
  ElementError error = exportfixture::Error(L"@A1");
  error.layer = L"-2+3";
  layout.elementErrors = {error};
  result.layouts.push_back(layout);
  result.customCommands = {{L"@cmd", L"=HYPERLINK(\"x\")"}};
  std::vector<FileReportResult> results = {result};
  const std::vector<std::string> dump = Export(results);
  // Row 20 belongs to the model space, so the added layout is in row 21. This match also proves
  // that the dump is not empty; the loop below would pass without a single line.
  EXPECT_TRUE(Has(dump, TextCell("plan!A21", "=1+1"))) << "the layout's row";
  for (const std::string& line : dump) {
    if (line.rfind("cell\t", 0) != 0) continue;
    EXPECT_EQ(line.find("\tf\t"), std::string::npos) << line;
    EXPECT_EQ(line.find("\ts\t'"), std::string::npos) << line;
  }
}

TEST_F(ExcelExport, SheetNamesAreCutAndRefusedNamesKeepTheDefault) {
  // Excel allows 31 characters in a sheet name, so 40 are cut to 28 plus three dots. Cell A1 still
  // holds the full name.
  const std::wstring longName(40, L'x');
  std::vector<FileReportResult> results = {Drawing((L"/d/" + longName + L".dwg").c_str()), Drawing(L"/a/same.dwg"),
                                           Drawing(L"/b/same.dwg"), Drawing(L"/c/plan[1].dwg")};
  const std::vector<std::string> dump = Export(results);
  // The summary is sheet 0, so drawing i is on sheet i + 1. The second "same" clashes with the
  // first, and as the name is refused that sheet keeps its default one.
  const std::vector<std::string> sheets = Sheets(dump);
  ASSERT_EQ(sheets.size(), 5u);
  EXPECT_EQ(sheets[4].rfind("Sheet", 0), 0u) << "brackets are not allowed in sheet names";
  EXPECT_EQ(sheets[1], std::string(28, 'x') + "...");
  EXPECT_TRUE(Has(dump, TextCell(sheets[1] + "!A1", std::string(40, 'x'))));
  EXPECT_EQ(sheets[2], "same");
  EXPECT_EQ(sheets[3].rfind("Sheet", 0), 0u);
  EXPECT_TRUE(Has(dump, TextCell(sheets[3] + "!B3", "/b/same.dwg"))) << "the refused sheet is still filled";
}

TEST_F(ExcelExport, FailuresAreReported) {
  std::vector<FileReportResult> results = {Drawing(L"/d/a.dwg")};
  // This switch outlives the test, so it is set back before the second half, which needs Excel to
  // start and then fail on saving.
  nw::com::setExcelAvailable(false);
  {
    // The inner block takes this driver out of use before the next one is installed.
    nw::ui::ScriptedDriver driver{"msgbox ok \"Couldn't start Excel interface\""};
    nw::ui::ScopedUiDriver installed(driver);
    EXPECT_FALSE(ExportResultsToExcel(Spec(), results, Wide(dir_ / "a.xlsx"), XlsExportOptions{}));
    driver.finish();
  }
  nw::com::setExcelAvailable(true);
  // The expected text begins at the folder that does not exist and leaves out the temporary path
  // in front of it.
  nw::ui::ScriptedDriver driver{"msgbox ok \"no such folder/a.xlsx\\\": No such file or directory\""};
  nw::ui::ScopedUiDriver installed(driver);
  EXPECT_FALSE(ExportResultsToExcel(Spec(), results, Wide(dir_ / "no such folder" / "a.xlsx"), XlsExportOptions{}));
  driver.finish();
}

TEST_F(ExcelExport, CommandRunsTheOptionsDialogFirst) {
  const std::filesystem::path archive = dir_ / "run.ccr";
  CString error;
  ASSERT_TRUE(WriteReportResultFile(Wide(archive), Spec(), {Drawing(L"/d/a.dwg")}, error)) << Narrow(error);
  CReportViewer viewer(Wide(archive));
  ASSERT_TRUE(viewer.loadSucceeded());
  InstallReportExportCommands();
  // The options and the last file name are shared by the process; resetting them keeps earlier
  // exports from deciding what the dialog starts with.
  CurrentXlsExportOptions() = XlsExportOptions{};
  LastXlsExportFile().Empty();
  const std::filesystem::path book = dir_ / "out.xlsx";
  {
    // Cancelling the dialog must end the command before anything is written.
    nw::ui::ScriptedDriver driver{"window 238", "click IDCANCEL"};
    nw::ui::ScopedUiDriver installed(driver);
    viewer.OnExportToExcel();
    driver.finish();
  }
  EXPECT_FALSE(std::filesystem::exists(book));
  nw::ui::ScriptedDriver driver{"window 238", "uncheck 5275", "click 5173", "file \"" + book.string() + "\"",
                                "click IDOK"};
  nw::ui::ScopedUiDriver installed(driver);
  viewer.OnExportToExcel();
  driver.finish();
  const std::vector<std::string> dump = XlsxDump(book);
  // A3 is still filled while A4 is not: unchecking the box removes the header block, but the file
  // name above it stays.
  EXPECT_TRUE(Has(dump, TextCell("a!A3", "File name")));
  EXPECT_FALSE(Has(dump, TextCell("a!A4", "Layouts"))) << "the header block was switched off";
  EXPECT_EQ(LastXlsExportFile(), Wide(book));
}

}  // namespace
