// The custom report settings dialog, scripted: a report set up, saved and run; settings and
// stored results opened again; the refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "autocad/reports/customreportsettingsdlg.h"
#include "autocad/scan/customreportfiles.h"
#include "platform/ui/scripteddriver.h"
#include "tests/support/testenv.h"

namespace {

namespace fs = std::filesystem;

std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

std::wstring TextOf(CWnd& dialog, int id) {
  std::wstring text;
  dialog.GetDlgItemText(id, text);
  return text;
}

// Runs the dialog modally through the steps; its result.
INT_PTR RunDialog(CCustomReportSettingsDlg& dialog, std::initializer_list<std::string> steps) {
  nw::ui::ScriptedDriver driver(steps);
  INT_PTR result = -1;
  {
    nw::ui::ScopedUiDriver installed(driver);
    result = dialog.DoModal();
  }
  driver.finish();
  return result;
}

// Records what the dialog shows whenever a command reaches it, so the texts shown before the
// last command stay readable after the window is gone.
class Observed : public CCustomReportSettingsDlg {
 public:
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    if (message == WM_COMMAND) {
      fileCount = TextOf(*this, kFileCount);
      checkCount = TextOf(*this, kCheckCount);
      title = TextOf(*this, kTitle);
    }
    return CCustomReportSettingsDlg::OnWndMsg(message, wParam, lParam, result);
  }
  std::wstring fileCount, checkCount, title;
};

}  // namespace

TEST(CustomReportSettings, SetUpSavedAndRun) {
  nwtest::TempDir dir;
  nwtest::writeText(dir / "checks.ini", "[customcheckdef]\nWalls;SECTION_HEADER\nLayers;/m/c.lsp;chk;\n");
  nwtest::writeText(dir / "a.dxf", "");
  CCustomReportSettingsDlg dialog;
  const INT_PTR result =
      RunDialog(dialog, {"window 5735", "click 5736", "msgbox ok \"You must save report settings file before you run check.\"",
                   "msgbox ok \"You must select dwg files.\"", "click 5742", "file " + Quoted(dir / "checks.ini"),
                   "click 5739", "window 5481", "click 4208", "file " + Quoted(dir / "a.dxf"), "close", "window 5735",
                   "click 5748", "menu 5753", "file " + Quoted(dir / "r.crs"), "click 5736"});
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog.settingsPath, CString((dir / "r.crs").wstring()));
  EXPECT_TRUE(dialog.resultsText.IsEmpty());

  std::wstring text;
  ASSERT_TRUE(ReadCustomReportFile(dialog.settingsPath, text));
  std::vector<CString> drawings;
  CString checks;
  ReadCustomReportSettingsText(text, drawings, checks);
  EXPECT_EQ(drawings, std::vector<CString>{CString((dir / "a.dxf").wstring())});
  EXPECT_EQ(checks, CString((dir / "checks.ini").wstring()));
}

TEST(CustomReportSettings, OpenedSettingsAndStoredResults) {
  nwtest::TempDir dir;
  nwtest::writeText(dir / "empty.ini", "[general]\nReportName=x\n");
  CString error;
  ASSERT_TRUE(WriteCustomReportFile(CString((dir / "s.crs").wstring()),
                                    BuildCustomReportSettingsText({L"/d/a.dxf", L"/d/b.dxf"},
                                                                  CString((dir / "empty.ini").wstring())),
                                    error));
  ASSERT_TRUE(WriteCustomReportFile(CString((dir / "r.crr").wstring()), L"<reportname>R</reportname>\r\n", error));

  // A check-definition file without checks is refused by its own button, but settings naming it
  // still load, with a warning.
  Observed dialog;
  const INT_PTR result =
      RunDialog(dialog, {"window 5735", "click 5742", "file " + Quoted(dir / "empty.ini"),
                   "msgbox ok \"Invalid file. No checks definition.\"", "click 5748", "menu 5751",
                   "file " + Quoted(dir / "s.crs"), "msgbox ok \"Invalid file. No checks definition.\"",
                   "click 5748", "menu 5758", "file " + Quoted(dir / "r.crr")});
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog.drawings.size(), 2u);
  EXPECT_EQ(dialog.fileCount, L"2 file(s) selected.");
  EXPECT_EQ(dialog.checkCount, L"0 check definitions in ini file");
  EXPECT_EQ(dialog.title, L"Current Report : s.crs\r\nin " + dir.path().wstring());
  EXPECT_EQ(dialog.resultsText, CString(L"<reportname>R</reportname>\r\n"));
}
