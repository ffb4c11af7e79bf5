// The custom report command end to end: settings opened and run over two drawings with AutoLISP
// checks, the results window, its results saved and opened again through the command; and the
// progress window's Cancel stopping a run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "autocad/reports/customreportcommand.h"
#include "autocad/reports/customreportresultsdlg.h"
#include "autocad/scan/customreportfiles.h"
#include "autocad/scan/reportchecksettings.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/dbmain.h"
#include "tests/autocad/reports/customreportfixture.h"
#include "tests/support/testenv.h"

namespace {

namespace fs = std::filesystem;
using customreportfixture::TextOf;
using Dlg = CCustomReportResultsDlg;

// Runs the custom report command through scripted dialogs and examines the results windows it
// leaves open. SetUp fills a temporary folder with two empty drawings, an AutoLISP module, a check
// file and a settings file, and RunCommand then plays a list of steps while the command runs. The
// open windows and the check settings are reached through global functions, so TearDown has to
// clear them or they would carry over into the next test.
std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

// USERS3 carries a check's result and USERS4 its tagged details. With the arguments 1 and "x",
// CHKA sets USERS3 to "pass 1x"; CHKB takes no arguments and sets no details.
constexpr const char* kModule =
    "(defun C:CHKA (n s) (setvar \"USERS3\" (strcat \"pass \" (itoa n) s))"
    " (setvar \"USERS4\" \"<comment>ok</comment>\"))\n"
    "(defun C:CHKB () (setvar \"USERS3\" \"fail\"))\n";

class CustomReportCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"a.dxf", "b.dxf"}) {
      AcDbDatabase database(true);
      // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on half a
      // folder.
      ASSERT_EQ(database.saveAs((dir_ / name).wstring().c_str()), Acad::eOk);
    }
    nwtest::writeText(dir_ / "checks.lsp", kModule);
    const std::string module = (dir_ / "checks.lsp").string();
    nwtest::writeText(dir_ / "checks.ini", "[general]\nReportName=Nightly\n[customcheckdef]\nDrawing;SECTION_HEADER\n"
                                           "Count;" + module + ";CHKA;1 \"x\"\nLayers;" + module + ";CHKB;\n");
    GetReportCheckSettings().clientFolder = CString((dir_ / "client").wstring());
    CString error;
    ASSERT_TRUE(WriteCustomReportFile(Path("s.crs"),
                                      BuildCustomReportSettingsText({Path("a.dxf"), Path("b.dxf")}, Path("checks.ini")),
                                      error));
  }
  void TearDown() override {
    // The results windows outlive the command that opened them and must be released here.
    ReleaseCustomReportWindows();
    acDocManager->closeAll();
    GetReportCheckSettings() = ReportCheckSettings{};
  }
  CString Path(const char* name) const { return CString((dir_ / name).wstring()); }

  static void RunCommand(std::initializer_list<std::string> steps) {
    nw::ui::ScriptedDriver driver(steps);
    {
      // The inner block ends the installation before the driver, declared outside it, is finished.
      nw::ui::ScopedUiDriver installed(driver);
      CmdCustomReport();
    }
    driver.finish();
  }

  nwtest::TempDir dir_;
};

}  // namespace

TEST_F(CustomReportCommand, RunsTheSettingsAndShowsTheResultsThenReopensThem) {
  RunCommand({"window 5735", "click 5748", "menu 5751", "file " + Quoted(dir_ / "s.crs"), "click 5736"});
  ASSERT_EQ(OpenCustomReportResultsWindows().size(), 1u);
  Dlg& window = *OpenCustomReportResultsWindows().front();
  EXPECT_EQ(window.results.inputsettings, Path("s.crs"));
  EXPECT_EQ(TextOf(window, Dlg::kReportName), L"Nightly");
  const auto& grid = *dynamic_cast<const CListCtrl*>(window.GetDlgItem(Dlg::kGrid));
  ASSERT_EQ(grid.GetItemCount(), 2);
  for (int row = 0; row < 2; ++row) {
    EXPECT_EQ(grid.GetItemText(row, 0), row == 0 ? L"a.dxf" : L"b.dxf");
    // Column 0 holds the file name and column 1 the "Drawing" header, so the two checks land in
    // columns 2 and 3.
    EXPECT_EQ(grid.GetItemText(row, 2), L"pass 1x");
    EXPECT_EQ(grid.GetItemText(row, 3), L"fail");
  }

  customreportfixture::Drive({"window 5700", "click 5757", "file " + Quoted(dir_ / "r.crr")});
  // Opening saved results needs no click on 5736, which started the run above.
  RunCommand({"window 5735", "click 5748", "menu 5758", "file " + Quoted(dir_ / "r.crr")});
  ASSERT_EQ(OpenCustomReportResultsWindows().size(), 2u);
  // The first window is still open and the new one is added behind it, hence back().
  Dlg& reopened = *OpenCustomReportResultsWindows().back();
  EXPECT_EQ(reopened.results.outputresults, Path("r.crr"));
  EXPECT_FALSE(reopened.GetDlgItem(Dlg::kSave)->IsWindowEnabled());
  // Results are keyed by full path, and index 0 belongs to the section header, so "Count" is at 1.
  EXPECT_EQ(reopened.results.mapresult.at(Path("b.dxf")).at(1).comment, CString(L"ok"));
}

TEST_F(CustomReportCommand, CancelStopsTheRunBeforeTheNextDrawing) {
  RunCommand({"window 5735", "click 5748", "menu 5751", "file " + Quoted(dir_ / "s.crs"), "click 5736", "cancel 2"});
  // A cancelled run still opens its results window.
  ASSERT_EQ(OpenCustomReportResultsWindows().size(), 1u);
  const CustomReportResults& report = OpenCustomReportResultsWindows().front()->results;
  EXPECT_EQ(report.mapresult.count(Path("a.dxf")), 1u);
  // The skipped drawing has no entry at all, which differs from an entry with an empty list.
  EXPECT_EQ(report.mapresult.count(Path("b.dxf")), 0u);
}
