// The report settings palette and its files page: the palette's title and layout, a new
// palette's empty report list, drawings added and removed with their external references, and
// the plain file list of the stand-alone files dialog.
#include "autocad/reports/reportsettingspalette.h"

#include <gtest/gtest.h>

#include "autocad/reports/reportfilesdlg.h"
#include "autocad/reports/reportsettingsdlg.h"
#include "platform/ui/combobox.h"
#include "platform/ui/commctrl.h"
#include "platform/win/shellfolders.h"
#include "tests/autocad/reports/reportsettingsfixture.h"

namespace {

using reportsettingstest::Quoted;

class ReportPaletteTest : public reportsettingstest::ReportSettingsTest {
 protected:
  void SetUp() override {
    ReportSettingsTest::SetUp();
    nw::plugin::Plugin().settings.reportSettingsNewVersion = false;
  }
  CReportSettingsPaletteSet& OpenPalette() {
    CmdSimpleReportEdit();
    CReportSettingsPaletteSet* set = CurrentReportSettingsPaletteSet();
    EXPECT_NE(set, nullptr);
    return *set;
  }
  static std::vector<std::wstring> Rows(CListCtrl& list) {
    std::vector<std::wstring> rows;
    for (int row = 0; row < list.GetItemCount(); ++row)
      rows.push_back(list.GetItemText(row, 0) + L"|" + std::to_wstring(list.GetItemData(row)));
    return rows;
  }
};

TEST_F(ReportPaletteTest, TitleAndPagesAndAClampedRestoredSize) {
  CReportSettingsPaletteSet& set = OpenPalette();
  EXPECT_EQ(set.GetName(), L"Normwright Reports");
  ASSERT_EQ(set.GetPaletteCount(), 2);
  EXPECT_EQ(set.GetPalette(0)->GetName(), L"Report Details");
  EXPECT_EQ(set.GetPalette(1)->GetName(), L"Files");
  // A stored layout with another title and a narrow size.
  set.SetName(L"Stored title");
  set.floatAt(RECT{10, 10, 70, 410});
  set.RollUp();
  CloseReportSettingsPalette();
  EXPECT_TRUE(std::filesystem::exists(nw::roamableRootFolder() + CReportSettingsPaletteSet::kLayoutFile));

  CReportSettingsPaletteSet& again = OpenPalette();
  EXPECT_EQ(again.GetName(), L"Normwright Reports");
  ASSERT_TRUE(again.IsFloating());
  EXPECT_EQ(again.floatRect().right - again.floatRect().left, 90);
  EXPECT_EQ(again.floatRect().bottom - again.floatRect().top, 400);
  EXPECT_FALSE(again.IsRolledUp());
}

TEST_F(ReportPaletteTest, ClampTable) {
  struct Case {
    int width, height, expectedWidth, expectedHeight;
    bool changed;
  };
  for (const Case& c : {Case{60, 400, 90, 400, true}, Case{300, 10, 300, 90, true}, Case{90, 90, 90, 90, false}}) {
    int width = c.width, height = c.height;
    EXPECT_EQ(ClampRestoredPaletteSize(width, height), c.changed);
    EXPECT_EQ(width, c.expectedWidth);
    EXPECT_EQ(height, c.expectedHeight);
  }
}

TEST_F(ReportPaletteTest, ReopeningStartsWithAnEmptyReportListAndTypedKeysSkipTheSet) {
  CReportSettingsPaletteSet& set = OpenPalette();
  Drive({"window \"Normwright Reports\"", "select 4162 \"New...\"", "file " + Quoted(dir_ / "a.rpt")});
  EXPECT_EQ(GetOpenReportRegistry().entries().size(), 1u);
  MSG typed{};
  typed.message = WM_CHAR;
  typed.wParam = 'x';
  EXPECT_FALSE(set.PreTranslateMessage(&typed));
  CReportSettingsPaletteSet& again = OpenPalette();
  EXPECT_TRUE(GetOpenReportRegistry().entries().empty());
  EXPECT_EQ(dynamic_cast<CComboBox*>(again.settingsPage()->GetDlgItem(ReportSettingsBase::kReportCombo))->GetCount(), 2);
}

TEST_F(ReportPaletteTest, FilesPageAddsAtTheTopOnceAndListsXrefsInRed) {
  const CString child = SaveDrawing("child.dxf");
  const CString host = SaveDrawing("host.dxf", {child.GetString()});
  const CString plain = SaveDrawing("plain.dxf");
  CReportSettingsPaletteSet& set = OpenPalette();
  ReportFilesDlg& files = *set.filesPage();
  EXPECT_FALSE(files.list().IsWindowEnabled());
  Drive({"window \"Normwright Reports\"", "select 4162 \"New...\"", "file " + Quoted(dir_ / "x.rpt")});
  EXPECT_TRUE(files.list().IsWindowEnabled());
  Drive({"window \"Normwright Reports\"", "select 59632 \"Files\"", "click 4208",
         "file " + Quoted(dir_ / "plain.dxf") + " " + Quoted(dir_ / "host.dxf")});
  EXPECT_EQ(Rows(files.list()), (std::vector<std::wstring>{L"plain.dxf|0", L"host.dxf|0"}));
  EXPECT_TRUE(GetOpenReportRegistry().Current()->modified);
  // The same drawing again, in another case, adds nothing and marks nothing.
  GetOpenReportRegistry().Current()->modified = false;
  Drive({"window \"Normwright Reports\"", "click 4208", "file " + Quoted(dir_ / "PLAIN.dxf")});
  EXPECT_EQ(files.list().GetItemCount(), 2);
  EXPECT_FALSE(GetOpenReportRegistry().Current()->modified);

  // External references on: rows in map order, each drawing's xrefs below it, drawn in red.
  Drive({"window \"Normwright Reports\"", "check 4206"});
  EXPECT_TRUE(CurrentSpec()->scanXrefs);
  EXPECT_EQ(Rows(files.list()), (std::vector<std::wstring>{L"host.dxf|0", L"   child.dxf|1", L"plain.dxf|0"}));
  NMLVCUSTOMDRAW draw{};
  draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
  LRESULT result = 0;
  for (int row : {0, 1}) {
    draw.nmcd.dwItemSpec = static_cast<DWORD_PTR>(row);
    draw.clrText = 0;
    files.list().OnCustomDraw(&draw.nmcd.hdr, &result);
    EXPECT_EQ(draw.clrText, row == 1 ? CCustomListCtrl::kXrefColour : 0u);
  }

  // An xref row cannot be removed on its own; removing its drawing removes both.
  Drive({"window \"Normwright Reports\"", "select 4176 1", "click 4154",
         "msgbox ok \"Following files are xref files : \\r\\nchild.dxf\\r\\nand can be removed only by removing "
         "their container.\"",
         "select 4176 0", "key 4176 DELETE"});
  EXPECT_EQ(Rows(files.list()), (std::vector<std::wstring>{L"plain.dxf|0"}));
  EXPECT_EQ(CurrentSpec()->files.size(), 1u);
  Drive({"window \"Normwright Reports\"", "uncheck 4206"});
  EXPECT_FALSE(CurrentSpec()->scanXrefs);
}

TEST_F(ReportPaletteTest, PlainFileListAddsAPathOnceWhateverItsCase) {
  ReportFilesPlusDlg files;
  files.modeText = ReportFilesPlusDlg::kPlainListMode;
  files.paths = {CString((dir_ / "kept.dxf").wstring().c_str())};
  nw::ui::ScriptedDriver driver{"window 5481", "click 4208",
                                "file " + Quoted(dir_ / "new.dxf") + " " + Quoted(dir_ / "NEW.dxf") + " " +
                                    Quoted(dir_ / "kept.dxf"),
                                "select 4176 1", "click 4154", "close"};
  nw::ui::ScopedUiDriver installed(driver);
  files.DoModal();
  driver.finish();
  EXPECT_EQ(files.paths, (std::vector<CString>{CString((dir_ / "new.dxf").wstring().c_str())}));
  EXPECT_EQ(ReportFilesPlusDlg::LastPlainListFolder(), CString((dir_.path().wstring() + L"/").c_str()));
  EXPECT_FALSE(files.GetDlgItem(ReportFilesBase::kXrefCheck) != nullptr &&
               files.GetDlgItem(ReportFilesBase::kXrefCheck)->IsWindowVisible());
}

}  // namespace
