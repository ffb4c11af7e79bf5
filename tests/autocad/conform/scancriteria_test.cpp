// The scan criteria: the list operations, and the two option windows of the Conform dialog
// ("Scan Criteria" rows, checks and ranges; "Display Options" zoom settings kept between windows).
#include <gtest/gtest.h>

#include "autocad/common/commands.h"
#include "autocad/common/scancriteria.h"
#include "autocad/conform/conformoptsdialog.h"
#include "autocad/conform/conformscandialog.h"
#include "platform/ui/dialogdata.h"
#include "platform/ui/listctrl.h"
#include "platform/ui/messageloop.h"

namespace {

class ScanCriteria : public ::testing::Test {
 protected:
  void SetUp() override {
    EnabledScanTypes().clear();
    CheckedScanTypes().clear();
  }
  void TearDown() override {
    EnabledScanTypes().clear();
    CheckedScanTypes().clear();
    GlobalCommands.state.allowRanges = 0;
    GlobalCommands.state.zoomPercent = 0;
    GlobalCommands.state.forceZoom = 0;
  }
  static void EnableAllBut(int skipped) {
    for (int code : kScanTypeCodes)
      if (code != skipped) EnableScanType(&GlobalCommands, code);
  }
};

TEST_F(ScanCriteria, ListOperations) {
  EXPECT_TRUE(AreAllScanTypesChecked(&GlobalCommands)) << "nothing enabled: nothing missing";
  for (int code : {8, 1, 8, 3}) EnableScanType(&GlobalCommands, code);
  EXPECT_EQ(EnabledScanTypes(), (std::vector<int>{8, 1, 3})) << "enabling order, no duplicate";
  DisableScanType(&GlobalCommands, 6);
  DisableScanType(&GlobalCommands, 1);
  EXPECT_EQ(EnabledScanTypes(), (std::vector<int>{8, 3}));
  EXPECT_FALSE(IsScanTypeEnabled(&GlobalCommands, 1));

  ResetCheckedScanTypes(&GlobalCommands);
  EXPECT_EQ(GetCheckedScanTypes(&GlobalCommands), (std::vector<int>{3, 8})) << "class order after a reset";
  EXPECT_TRUE(AreAllScanTypesChecked(&GlobalCommands));

  SetCheckedScanTypes(&GlobalCommands, {9, 3, 3});
  EXPECT_EQ(GetCheckedScanTypes(&GlobalCommands), (std::vector<int>{9, 3, 3})) << "kept as given";
  EXPECT_TRUE(IsScanTypeChecked(&GlobalCommands, 3));
  EXPECT_TRUE(IsScanTypeChecked(&GlobalCommands, 9)) << "checked though not enabled";
  EXPECT_FALSE(AreAllScanTypesChecked(&GlobalCommands)) << "8 is enabled but not checked; 9 does not count";
}

CListCtrl& RowsOf(AcadConformScanDialog& dialog) {
  return *dynamic_cast<CListCtrl*>(dialog.GetDlgItem(AcadConformScanDialog::kTypeList));
}

std::wstring TextOf(const CWnd& dialog, int id) {
  std::wstring text;
  dialog.GetDlgItemText(id, text);
  return text;
}

TEST_F(ScanCriteria, ScanWindowListsEnabledTypesAndAppliesTheChecks) {
  EnableAllBut(8);  // hatches switched off by the configuration
  ResetCheckedScanTypes(&GlobalCommands);
  SetCheckedScanTypes(&GlobalCommands, {0, 3, 8});
  AcadConformScanDialog dialog;
  dialog.m_commands = &GlobalCommands;
  ASSERT_TRUE(dialog.CreateModeless());
  std::wstring title;
  dialog.GetWindowText(title);
  EXPECT_EQ(title, L"Scan Criteria");
  CListCtrl& rows = RowsOf(dialog);
  ASSERT_EQ(rows.GetItemCount(), 6);
  EXPECT_EQ(dialog.m_rowCodes, (std::vector<int>{0, 1, 3, 6, 7, 9}));
  EXPECT_EQ(rows.GetItemText(5, 0), L"Solid");
  for (int row = 0; row < 6; ++row) EXPECT_EQ(rows.GetCheck(row) != FALSE, row == 0 || row == 2) << row;
  nw::ui::runIdleUntilQuiet();
  EXPECT_EQ(GetCheckedScanTypes(&GlobalCommands), (std::vector<int>{0, 3, 8})) << "filling the rows asks no read";

  rows.userCheck(true, {nw::ui::ItemRef::byIndex(1)});
  EXPECT_EQ(GetCheckedScanTypes(&GlobalCommands), (std::vector<int>{0, 3, 8})) << "read when the message arrives";
  nw::ui::runIdleUntilQuiet();
  EXPECT_EQ(GetCheckedScanTypes(&GlobalCommands), (std::vector<int>{0, 1, 3}));
  EXPECT_EQ(TextOf(dialog, AcadConformScanDialog::kDescription), L"If ON, Conform will check selected element type.");

  // A certification checks every enabled type again; showing the window shows that.
  ResetCheckedScanTypes(&GlobalCommands);
  dialog.ShowWindow(SW_HIDE);
  dialog.ShowWindow(SW_SHOW);
  for (int row = 0; row < 6; ++row) EXPECT_TRUE(rows.GetCheck(row)) << row;
  nw::ui::runIdleUntilQuiet();
  EXPECT_EQ(GetCheckedScanTypes(&GlobalCommands), (std::vector<int>{0, 1, 3, 6, 7, 9}));
  dialog.DestroyWindow();
}

TEST_F(ScanCriteria, AllowRangesWritesTheStateAndTheDialogData) {
  EnableAllBut(-1);
  GlobalCommands.state.allowRanges = 1;
  AcadConformScanDialog dialog;
  dialog.m_commands = &GlobalCommands;
  ASSERT_TRUE(dialog.CreateModeless());
  dialog.ShowWindow(SW_SHOW);
  CWnd* ranges = dialog.GetDlgItem(AcadConformScanDialog::kAllowRanges);
  EXPECT_TRUE(dialog.IsDlgButtonChecked(AcadConformScanDialog::kAllowRanges));
  ranges->SetFocus();
  EXPECT_EQ(TextOf(dialog, AcadConformScanDialog::kDescription).rfind(L"If ON, then Conform will allow features", 0), 0u);
  ranges->userClick({}, {}, false);
  EXPECT_EQ(GlobalCommands.state.allowRanges, 0);
  int stored = -1;
  ASSERT_TRUE(nw::ui::LoadDialogNumber(AcadConformScanDialog::kSection, L"AllowRanges", stored));
  EXPECT_EQ(stored, 0);
  dialog.SetDescription(L"");
  EXPECT_FALSE(TextOf(dialog, AcadConformScanDialog::kDescription).empty()) << "an empty text changes nothing";
  dialog.DestroyWindow();
}

TEST_F(ScanCriteria, DisplayOptionsKeepTheZoomSettingsBetweenWindows) {
  {
    AcadConformOptsDialog first;
    first.m_commands = &GlobalCommands;
    ASSERT_TRUE(first.CreateModeless());
    EXPECT_DOUBLE_EQ(GlobalCommands.state.zoomPercent, 50.0) << "nothing stored: position 5";
    EXPECT_EQ(GlobalCommands.state.forceZoom, 1);
    EXPECT_EQ(TextOf(first, AcadConformOptsDialog::kZoomPercent), L"50%");
    EXPECT_FALSE(first.GetDlgItem(AcadConformOptsDialog::kZoomPercent)->IsWindowEnabled());
    first.GetDlgItem(AcadConformOptsDialog::kZoomSlider)->userSetText(L"8");
    EXPECT_DOUBLE_EQ(GlobalCommands.state.zoomPercent, 80.0);
    EXPECT_EQ(TextOf(first, AcadConformOptsDialog::kZoomPercent), L"80%");
    first.GetDlgItem(AcadConformOptsDialog::kForceZoom)->userClick({}, {}, false);
    EXPECT_EQ(GlobalCommands.state.forceZoom, 0);
    first.DestroyWindow();
  }
  GlobalCommands.state.zoomPercent = 0;
  GlobalCommands.state.forceZoom = 1;
  AcadConformOptsDialog second;
  second.m_commands = &GlobalCommands;
  ASSERT_TRUE(second.CreateModeless());
  EXPECT_DOUBLE_EQ(GlobalCommands.state.zoomPercent, 80.0);
  EXPECT_EQ(GlobalCommands.state.forceZoom, 0);
  EXPECT_FALSE(second.IsDlgButtonChecked(AcadConformOptsDialog::kForceZoom));
  second.DestroyWindow();
}

}  // namespace
