// Gestures on the richer controls reach the parent's handlers, and DDX reads them back; a tab
// row wider than its control scrolls to the selected tab; spin buttons step their buddy's number.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/afxcmn.h"
#include "platform/ui/afxwin.h"
#include "platform/ui/scripteddriver.h"

namespace {

inline constexpr nw::ui::ControlTemplate kControls[] = {
    {2001, L"ComboBox", L"", CBS_DROPDOWNLIST | CBS_SORT, 0, 0, 80, 60},
    {2002, L"Button", L"Metric", BS_AUTORADIOBUTTON | WS_GROUP, 0, 20, 60, 10},
    {2003, L"Button", L"Imperial", BS_AUTORADIOBUTTON, 0, 32, 60, 10},
    {2004, L"SysListView32", L"", LVS_REPORT | LVS_EDITLABELS, 0, 45, 150, 60},
    {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_GROUP, 100, 110, 50, 14},
};
inline constexpr nw::ui::DialogTemplate kTemplate{235, L"Ranges", WS_POPUP | WS_CAPTION, 0, 0, 160, 130, kControls};

int CALLBACK_compareByName(LPARAM a, LPARAM b, LPARAM descending) {
  const auto* x = reinterpret_cast<const std::wstring*>(a);
  const auto* y = reinterpret_cast<const std::wstring*>(b);
  const int order = x->compare(*y);
  return descending ? -order : order;
}

class CRangesDlg : public CDialog {
 public:
  CRangesDlg() : CDialog(kTemplate) {}
  int colour = -1;
  int units = -1;
  int comboChanges = 0;
  int checkChanges = 0;
  int sortedColumn = -1;
  std::wstring clicked;

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Control(dx, 2004, list_);
    DDX_CBIndex(dx, 2001, colour);
    DDX_Radio(dx, 2002, units);
  }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    auto* combo = static_cast<CComboBox*>(GetDlgItem(2001));
    combo->AddString(L"Red");
    combo->AddString(L"Blue");
    combo->AddString(L"green");
    list_.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    list_.InsertColumn(0, L"Name");
    for (const std::wstring& name : names_) {
      const int row = list_.InsertItem(list_.GetItemCount(), name.c_str());
      list_.SetItemData(row, reinterpret_cast<DWORD_PTR>(&name));
    }
    UpdateData(FALSE);
    return TRUE;
  }
  void OnColour() { ++comboChanges; }
  void OnItemChanged(NMHDR* header, LRESULT*) {
    const auto* info = reinterpret_cast<NMLISTVIEW*>(header);
    if (((info->uNewState ^ info->uOldState) & LVIS_STATEIMAGEMASK) != 0) ++checkChanges;
  }
  void OnColumnClick(NMHDR* header, LRESULT*) {
    sortedColumn = reinterpret_cast<NMLISTVIEW*>(header)->iSubItem;
    list_.SortItems(&CALLBACK_compareByName, 0);
  }
  void OnDoubleClick(NMHDR* header, LRESULT*) {
    clicked = list_.GetItemText(reinterpret_cast<NMITEMACTIVATE*>(header)->iItem, 0);
  }
  void OnEndLabelEdit(NMHDR* header, LRESULT* result) {
    const auto* info = reinterpret_cast<NMLVDISPINFO*>(header);
    *result = std::wstring(info->item.pszText).empty() ? FALSE : TRUE;
  }

 public:
  CListCtrl list_;

 private:
  const std::wstring names_[3] = {L"Walls", L"Doors", L"Roofs"};
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRangesDlg, CDialog)
  ON_CBN_SELCHANGE(2001, &CRangesDlg::OnColour)
  ON_NOTIFY(LVN_ITEMCHANGED, 2004, &CRangesDlg::OnItemChanged)
  ON_NOTIFY(LVN_COLUMNCLICK, 2004, &CRangesDlg::OnColumnClick)
  ON_NOTIFY(NM_DBLCLK, 2004, &CRangesDlg::OnDoubleClick)
  ON_NOTIFY(LVN_ENDLABELEDIT, 2004, &CRangesDlg::OnEndLabelEdit)
END_MESSAGE_MAP()

TEST(ControlsTest, ComboRadioAndListViewGestures) {
  CRangesDlg dialog;
  nw::ui::ScriptedDriver driver{R"(
      select 2001 "green"
      check 2003
      check 2004 "Roofs"
      click 2004 header 0
      dblclick 2004 1
      edit 2004 2 to "Walls 2"
      edit 2004 0 to ""
      click IDOK)"};
  nw::ui::ScopedUiDriver installed(driver);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  driver.finish();
  EXPECT_EQ(dialog.comboChanges, 1);
  EXPECT_EQ(dialog.colour, 1);  // sorted: Blue, green, Red
  EXPECT_EQ(dialog.units, 1);
  EXPECT_EQ(dialog.checkChanges, 1);
  EXPECT_EQ(dialog.sortedColumn, 0);
  EXPECT_EQ(dialog.clicked, L"Roofs");  // after sorting: Doors, Roofs, Walls
}

TEST(ControlsTest, ListViewSelectionAndCheckState) {
  CRangesDlg dialog;
  ASSERT_TRUE(dialog.CreateModeless());
  CListCtrl& list = dialog.list_;
  nw::ui::ScriptedDriver driver{"window 235", "click 2004 0", "click 2004 2 +shift", "click 2004 1 +ctrl"};
  nw::ui::ScopedUiDriver installed(driver);
  dialog.ShowWindow(SW_SHOW);
  nw::ui::runIdle();
  driver.finish();
  std::vector<int> selected;
  for (POSITION p = list.GetFirstSelectedItemPosition(); p != nullptr;) selected.push_back(list.GetNextSelectedItem(p));
  EXPECT_EQ(selected, (std::vector<int>{0, 2}));
  EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 1);
  EXPECT_FALSE(list.GetCheck(0));
  list.SetCheck(0);
  EXPECT_TRUE(list.GetCheck(0));
  dialog.DestroyWindow();
}

// Five tabs of 40 pixels in a row of 120, the arrows taking 30: two tabs are shown in full. Each
// selection brings its tab into view moving the first shown tab as little as it takes, as
// clicking the arrows would, and no further right than the last tab needs.
TEST(ControlsTest, AnOverflowingTabRowScrollsToTheSelectedTab) {
  CTabCtrl tabs;
  for (const wchar_t* text : {L"A", L"B", L"C", L"D", L"E"}) tabs.InsertItem(tabs.GetItemCount(), text);
  const std::vector<double> widths(5, 40);
  struct Case {
    int selected, first;
    bool scrollsLeft, scrollsRight;
  };
  const Case cases[] = {
      {0, 0, false, true},  // the row opens at its first tab
      {4, 3, true, false},  // the last tab: the row ends with it
      {3, 3, true, false},  // shown already: the row stays
      {1, 1, true, true},   // before the first shown: it becomes the first
      {2, 1, true, true},   // shown in full after it: the row stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selected);
    tabs.SetCurSel(c.selected);
    const CTabCtrl::TabRow row = tabs.layOutRow(widths, 120, 30);
    EXPECT_TRUE(row.arrows);
    EXPECT_EQ(row.first, c.first);
    EXPECT_EQ(row.scrollsLeft, c.scrollsLeft);
    EXPECT_EQ(row.scrollsRight, c.scrollsRight);
  }
  // A row that fits again shows its tabs from the first, with no arrows.
  const CTabCtrl::TabRow fitting = tabs.layOutRow(widths, 200, 30);
  EXPECT_FALSE(fitting.arrows);
  EXPECT_EQ(fitting.first, 0);
  // A tab wider than the room is shown from its own start.
  tabs.SetCurSel(1);
  EXPECT_EQ(tabs.layOutRow({40, 200, 40, 40, 40}, 120, 30).first, 1);
}

inline constexpr nw::ui::ControlTemplate kSpinControls[] = {
    {2101, L"Edit", L"", ES_NUMBER | WS_BORDER, 0, 0, 30, 12},
    {2102, L"msctls_updown32", L"", UDS_WRAP | UDS_SETBUDDYINT | UDS_ARROWKEYS, 31, 0, 11, 12},
    {2103, L"msctls_updown32", L"", UDS_ARROWKEYS, 45, 0, 11, 12},
};
inline constexpr nw::ui::DialogTemplate kSpinTemplate{236, L"Version", WS_POPUP | WS_CAPTION, 0, 0, 60, 20, kSpinControls};

// A spin button steps its buddy's number, round the range with UDS_WRAP; without a buddy number
// it keeps its own position, held at the range's ends.
TEST(ControlsTest, SpinButtonsStepTheirBuddysNumber) {
  CDialog dialog(kSpinTemplate);
  ASSERT_TRUE(dialog.CreateModeless());
  auto* spin = dynamic_cast<CSpinButtonCtrl*>(dialog.GetDlgItem(2102));
  auto* held = dynamic_cast<CSpinButtonCtrl*>(dialog.GetDlgItem(2103));
  ASSERT_NE(spin, nullptr);
  ASSERT_NE(held, nullptr);
  spin->SetBuddy(dialog.GetDlgItem(2101));
  spin->SetRange32(0, 999);
  spin->SetPos32(5);
  EXPECT_EQ(dialog.GetDlgItemInt(2101), 5u);
  struct Case {
    const wchar_t* typed;  // the buddy's text before the step; null: as the last step left it
    UINT key;
    int position;
  };
  const Case cases[] = {
      {nullptr, VK_UP, 6},
      {L"998", VK_UP, 999},
      {nullptr, VK_UP, 0},      // past the top: round to the bottom
      {nullptr, VK_DOWN, 999},  // and back
      {L"12", VK_DOWN, 11},
      {L"x", VK_UP, 12},        // no number: from the position
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    if (c.typed != nullptr) dialog.SetDlgItemText(2101, c.typed);
    spin->userKey(c.key, {});
    EXPECT_EQ(spin->GetPos32(), c.position);
    EXPECT_EQ(dialog.GetDlgItemInt(2101), static_cast<UINT>(c.position));
  }
  held->SetRange32(0, 2);
  held->SetPos32(1);
  for (int press = 0; press < 3; ++press) held->userKey(VK_UP, {});
  EXPECT_EQ(held->GetPos32(), 2);
  dialog.DestroyWindow();
}

}  // namespace
