// The in-place editing list: which clicks open which control, what an ended edit writes and
// reports, and what never opens anything.
#include "autocad/fte/combolistctrl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/ddx.h"
#include "platform/ui/dialog.h"
#include "platform/ui/messageloop.h"

namespace {

constexpr int kListId = 100;
// This is the index after columns 0 to 2. No row sets a text there, so the narrow cells stay
// empty.
constexpr int kNarrowColumn = 3;

// One CLM_CELLEDITED report kept by value. The defaulted comparison lets a test compare the whole
// vector, so a missing, repeated or misplaced report fails as surely as a wrong text.
struct Edited {
  int row;
  int column;
  std::wstring text;
  bool operator==(const Edited&) const = default;
};

constexpr nw::ui::ControlTemplate kControls[] = {
    {kListId, WC_LISTVIEWW, L"", LVS_REPORT | LVS_SINGLESEL | LVS_EDITLABELS | WS_BORDER, 0, 0, 300, 200},
};
constexpr nw::ui::DialogTemplate kTemplate{900, L"Cells", WS_POPUP | WS_CAPTION, 0, 0, 320, 220, kControls};

// Columns Name (read-only), Action (combo), Value (typed), and a narrow combo column; three rows.
class Owner : public CDialog {
 public:
  Owner() : CDialog(kTemplate) {}
  void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, kListId, list); }
  BOOL OnInitDialog() override {
    // The base call runs the data exchange that binds list to the control, so it has to come
    // before the first use of list.
    CDialog::OnInitDialog();
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    list.InsertColumn(0, L"Name", LVCFMT_LEFT, 80);
    list.InsertColumn(1, L"Action", LVCFMT_LEFT, 80);
    list.InsertColumn(2, L"Value", LVCFMT_LEFT, 80);
    // The width is taken from the control's own limit, less one, so the column stays just too
    // narrow even if that limit changes.
    list.InsertColumn(kNarrowColumn, L"Narrow", LVCFMT_LEFT, CComboListCtrl::kMinimumColumnWidth - 1);
    for (int row = 0; row < 3; ++row) {
      list.InsertItem(row, (L"row " + std::to_wstring(row)).c_str());
      list.SetItemText(row, 1, L"A");
      list.SetItemText(row, 2, L"old");
    }
    list.SetReadOnlyColumn(0);
    list.SetComboColumn(1);
    // The repeated call is deliberate: registering a combo column twice must leave it an ordinary
    // combo column.
    list.SetComboColumn(1);
    list.SetComboColumn(kNarrowColumn);
    return TRUE;
  }

  CComboListCtrl list;
  std::vector<int> asked;
  std::vector<Edited> edited;

 protected:
  afx_msg LRESULT OnGetItems(WPARAM column, LPARAM choices) {
    // Recording the column shows both that the owner was asked and how often. LPARAM carries the
    // list to fill, and its order becomes the order of the combo's entries, so "A" gets index 0.
    asked.push_back(static_cast<int>(column));
    auto* list = reinterpret_cast<CStringList*>(choices);
    for (const wchar_t* text : {L"A", L"B", L"C"}) list->AddTail(text);
    return 0;
  }
  afx_msg LRESULT OnEdited(WPARAM id, LPARAM info) {
    EXPECT_EQ(static_cast<int>(id), kListId);
    const auto* cell = reinterpret_cast<const NMLVDISPINFO*>(info);
    // The text is copied into a std::wstring here, so the record does not depend on the
    // notification's buffer after the handler returns.
    edited.push_back({cell->item.iItem, cell->item.iSubItem, cell->item.pszText});
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Owner, CDialog)
  ON_MESSAGE(CLM_GETCOMBOITEMS, &Owner::OnGetItems)
  ON_MESSAGE(CLM_CELLEDITED, &Owner::OnEdited)
END_MESSAGE_MAP()

class ComboList : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(owner_.CreateModeless());
    owner_.ShowWindow(SW_SHOW);
  }
  void TearDown() override {
    owner_.DestroyWindow();
    // The open control is reached through static functions, so a close message left waiting could
    // reach into the next test. Running the queue empty prevents that.
    nw::ui::runIdleUntilQuiet();
  }
  void Click(int row, int column, nw::ui::Modifiers modifiers = {}) {
    List().SetFocus();
    List().userClick({nw::ui::ItemRef::byIndex(row), nw::ui::ItemRef::byIndex(column)}, modifiers, false);
  }
  // Ends the open control's edit with a key and lets its close message run.
  static void Press(CWnd& control, UINT key) {
    // The key ends the edit, and the control closes during the idle run after it. A caller must
    // not use its pointer after Press; the tests ask OpenCombo or OpenEdit again.
    control.userKey(key, {});
    nw::ui::runIdleUntilQuiet();
  }
  std::wstring Cell(int row, int column) { return List().GetItemText(row, column); }
  CComboListCtrl& List() { return owner_.list; }

  Owner owner_;
};

TEST_F(ComboList, APlainClickOnAComboCellOpensItAtOnceAndEnterWritesAndReportsTheChoice) {
  Click(1, 1);
  CInPlaceCombo* combo = CComboListCtrl::OpenCombo();
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(owner_.asked, std::vector<int>{1}) << "the choices come from the owner as the cell opens";
  EXPECT_EQ(combo->GetCount(), 3);
  EXPECT_EQ(combo->GetCurSel(), 0) << "the entry equal to the cell text is selected";
  EXPECT_NE(List().GetItemState(1, LVIS_SELECTED), 0u);
  combo->userSelect({nw::ui::ItemRef::byText(L"C")});
  Press(*combo, VK_RETURN);
  EXPECT_EQ(Cell(1, 1), L"C");
  EXPECT_EQ(owner_.edited, (std::vector<Edited>{{1, 1, L"C"}}));
  EXPECT_EQ(CComboListCtrl::OpenCombo(), nullptr) << "the combo closes itself after the edit";
  EXPECT_TRUE(owner_.IsWindowVisible()) << "Enter did not reach the dialog";
}

TEST_F(ComboList, EscapePutsTheOldTextBackAndStillReportsTheEdit) {
  Click(2, 1);
  CInPlaceCombo* combo = CComboListCtrl::OpenCombo();
  ASSERT_NE(combo, nullptr);
  combo->userSelect({nw::ui::ItemRef::byText(L"B")});
  Press(*combo, VK_ESCAPE);
  // "B" was chosen but not accepted, so "A" returns. The report carries the restored text, which
  // means that a report alone does not prove a change.
  EXPECT_EQ(Cell(2, 1), L"A");
  EXPECT_EQ(owner_.edited, (std::vector<Edited>{{2, 1, L"A"}}));
}

TEST_F(ComboList, ScrollingWhileTheComboIsOpenEndsTheEditWithItsCurrentText) {
  Click(0, 1);
  CInPlaceCombo* combo = CComboListCtrl::OpenCombo();
  ASSERT_NE(combo, nullptr);
  combo->userSelect({nw::ui::ItemRef::byText(L"B")});
  // SB_THUMBPOSITION with position 0 need not move the list at all; the scroll message itself ends
  // the edit. Unlike Escape, it keeps the chosen "B".
  List().SendMessage(WM_VSCROLL, SB_THUMBPOSITION, 0);
  nw::ui::runIdleUntilQuiet();
  EXPECT_EQ(Cell(0, 1), L"B");
  EXPECT_EQ(owner_.edited, (std::vector<Edited>{{0, 1, L"B"}}));
}

TEST_F(ComboList, ReadOnlyCellsAreOnlyReportedAndOtherCellsAreTypedInto) {
  // Column 0 is read-only, so the report comes from the click itself, with the unchanged text and
  // no key pressed.
  Click(1, 0);
  EXPECT_EQ(CComboListCtrl::OpenCombo(), nullptr);
  EXPECT_EQ(CComboListCtrl::OpenEdit(), nullptr);
  EXPECT_EQ(owner_.edited, (std::vector<Edited>{{1, 0, L"row 1"}}));

  Click(1, 2);
  CInPlaceEdit* edit = CComboListCtrl::OpenEdit();
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->windowText(), L"old");
  edit->userSetText(L"new");
  Press(*edit, VK_RETURN);
  EXPECT_EQ(Cell(1, 2), L"new");
  // The vector still holds the report of the read-only click, so only the last entry is compared.
  EXPECT_EQ(owner_.edited.back(), (Edited{1, 2, L"new"}));

  Click(0, 2);
  edit = CComboListCtrl::OpenEdit();
  ASSERT_NE(edit, nullptr);
  edit->userSetText(L"typed");
  Press(*edit, VK_ESCAPE);
  EXPECT_EQ(Cell(0, 2), L"old");
  EXPECT_EQ(owner_.edited.back(), (Edited{0, 2, L"old"}));
}

TEST_F(ComboList, ModifierClicksOffCellClicksAndNarrowColumnsOpenNothing) {
  Click(2, 1, {true, false, false});
  EXPECT_EQ(CComboListCtrl::OpenCombo(), nullptr) << "Shift only selects";
  EXPECT_NE(List().GetItemState(2, LVIS_SELECTED), 0u);
  Click(1, 1, {false, true, false});
  EXPECT_EQ(CComboListCtrl::OpenCombo(), nullptr) << "Ctrl only selects";

  // Row 0 is selected by hand so that the click below the rows has a selection it could wrongly
  // change.
  List().SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  RECT last;
  ASSERT_TRUE(List().GetItemRect(2, &last, LVIR_BOUNDS));
  // The x of 20 lies within the 80 pixel Name column, so only the y, 5 pixels below the last row,
  // makes this a miss. A hit on the read-only column would add a report and fail the last check.
  List().SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(20, static_cast<WORD>(last.bottom + 5)));
  EXPECT_NE(List().GetItemState(0, LVIS_SELECTED), 0u) << "a click below the last row does not even select";

  // Column 3 is registered as a combo column, so its width is the one thing that keeps the combo
  // shut.
  Click(0, kNarrowColumn);
  EXPECT_EQ(CComboListCtrl::OpenCombo(), nullptr) << "a column under 10 pixels never opens a combo";
  EXPECT_TRUE(owner_.edited.empty());
}

TEST(ComboListColumns, SetsHoldEachColumnOnce) {
  // The column sets work on a list that has no window yet. If the second add were stored
  // separately, one removal would leave column 1 a combo column.
  CComboListCtrl list;
  list.SetComboColumn(1);
  list.SetComboColumn(1);
  list.SetComboColumn(1, false);
  EXPECT_FALSE(list.IsComboColumn(1)) << "a column added twice is held once";
  list.SetReadOnlyColumn(2);
  EXPECT_TRUE(list.IsReadOnlyColumn(2));
  // The two sets are separate: making column 2 read-only does not make it a combo column.
  EXPECT_FALSE(list.IsComboColumn(2));
}

}  // namespace
