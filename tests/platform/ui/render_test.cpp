// The text rendering shows control states, custom-drawn rows and trees; the terminal driver
// prints it and asks again after a bad line.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/ui/afxcmn.h"
#include "platform/ui/afxwin.h"
#include "platform/ui/render.h"
#include "platform/ui/scripteddriver.h"
#include "platform/ui/terminaldriver.h"
#include "platform/win/codepage.h"

namespace {

inline constexpr nw::ui::ControlTemplate kControls[] = {
    {-1, L"Static", L"Password:", SS_LEFT, 0, 0, 40, 10},
    {1001, L"Edit", L"secret", ES_PASSWORD, 40, 0, 80, 14},
    {1002, L"Button", L"Keep", BS_AUTOCHECKBOX | WS_DISABLED, 0, 20, 60, 10},
    {1003, L"ListBox", L"", LBS_NOTIFY | LBS_SORT, 0, 35, 80, 40},
    {1004, L"SysListView32", L"", LVS_REPORT | LVS_SINGLESEL, 0, 80, 150, 60},
    {1005, L"SysTreeView32", L"", TVS_HASBUTTONS | TVS_CHECKBOXES, 0, 145, 150, 60},
    {1006, L"Edit", L"", 0, 0, 210, 60, 14, true},
    {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON, 100, 210, 50, 14},
};
inline constexpr nw::ui::DialogTemplate kTemplate{4087, L"Options", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 160, 230,
                                                   kControls};

// A list whose rows listed in boldRows are drawn red and bold, through reflected custom draw.
class CColoredList : public CListCtrl {
 public:
  std::vector<int> boldRows;
  // Custom draw comes in stages. The answer to CDDS_PREPAINT asks for a call per row; without it
  // no CDDS_ITEMPREPAINT would follow and no row could be coloured.
  afx_msg void OnCustomDraw(NMHDR* header, LRESULT* result) {
    auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
    if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
      *result = CDRF_NOTIFYITEMDRAW;
    } else if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
      // For a list view dwItemSpec is the row index, the same numbering as boldRows.
      const int row = static_cast<int>(draw->nmcd.dwItemSpec);
      if (std::find(boldRows.begin(), boldRows.end(), row) != boldRows.end()) {
        draw->clrText = RGB(255, 0, 0);
        nw::ui::setPaintBold(draw->nmcd.hdc, true);
      }
      *result = CDRF_NEWFONT;
    }
  }
  DECLARE_MESSAGE_MAP()
};

// Reflection hands the list the notification it sends to its parent, so the dialog's own map needs
// no entry for the drawing.
BEGIN_MESSAGE_MAP(CColoredList, CListCtrl)
  ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, &CColoredList::OnCustomDraw)
END_MESSAGE_MAP()

class COptionsDlg : public CDialog {
 public:
  COptionsDlg() : CDialog(kTemplate) {}
  CColoredList list;
  CTreeCtrl tree;
  int itemChanges = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Control(dx, 1004, list);
    DDX_Control(dx, 1005, tree);
  }
  BOOL OnInitDialog() override {
    // The base call must come first: it runs DoDataExchange, which attaches list and tree to their
    // controls. Until then the calls on these members below would have no window to act on.
    CDialog::OnInitDialog();
    auto* box = static_cast<CListBox*>(GetDlgItem(1003));
    box->AddString(L"Walls");
    box->AddString(L"Doors");
    // LBS_SORT puts "Doors" before "Walls" although it was added second, so index 1 is "Walls".
    // Selecting before both rows are in could mark another row.
    box->SetCurSel(1);
    list.InsertColumn(0, L"Layer");
    list.InsertColumn(1, L"Colour");
    list.InsertItem(0, L"A-WALL");
    list.SetItemText(0, 1, L"1");
    list.InsertItem(1, L"A-DOOR");
    list.SetItemText(1, 1, L"3");
    // Row 1 is "A-DOOR", the one row expected with a colour and bold in the rendering.
    list.boldRows = {1};
    const HTREEITEM layers = tree.InsertItem(L"Layers");
    tree.InsertItem(L"A-WALL", layers);
    tree.InsertItem(L"A-DOOR", layers);
    return TRUE;
  }
  void OnListItemChanged(NMHDR*, LRESULT*) { ++itemChanges; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COptionsDlg, CDialog)
  ON_NOTIFY(LVN_ITEMCHANGED, 1004, &COptionsDlg::OnListItemChanged)
END_MESSAGE_MAP()

TEST(RenderTest, ShowsControlStatesRowsAndTrees) {
  COptionsDlg dialog;
  ASSERT_TRUE(dialog.CreateModeless());
  const std::wstring text = nw::ui::renderWindow(dialog);
  // Each part is searched for on its own, so the order of the controls is not checked, only the
  // lines within a part. The six letters of "secret" must come out as six asterisks.
  const wchar_t* expected[] = {
      L"window 4087 \"Options\"\n",
      L"  - Static \"Password:\"\n",
      L"  1001 Edit \"******\"\n",
      L"  1002 Button [ ] \"Keep\" (disabled)\n",
      L"  1003 ListBox 2 rows, 1 selected\n        0 \"Doors\"\n      * 1 \"Walls\"\n",
      L"        columns: \"Layer\" | \"Colour\"\n",
      L"        0 \"A-WALL\" | \"1\"\n        1 \"A-DOOR\" | \"3\" {colour #FF0000 bold}\n",
      L"  1005 SysTreeView32 3 items\n        + [ ] \"Layers\" (2 children)\n",
      L"  1006 Edit \"\" (hidden)\n",
      L"  IDOK Button \"OK\"\n",
  };
  for (const wchar_t* part : expected)
    EXPECT_NE(text.find(part), std::wstring::npos) << nw::toUtf8(part) << "\nin:\n" << nw::toUtf8(text);
  EXPECT_EQ(text.find(L"secret"), std::wstring::npos);
  dialog.DestroyWindow();
}

TEST(RenderTest, ModelessStepsReachMemberControls) {
  COptionsDlg dialog;
  ASSERT_TRUE(dialog.CreateModeless());
  // A tree item is named by its path from the root, one quoted text for each level, while a list
  // row is named by its text.
  nw::ui::ScriptedDriver driver{"window 4087", "select 1004 \"A-DOOR\"", "select 1005 \"Layers\" \"A-DOOR\"",
                                "check 1005 \"Layers\" \"A-WALL\""};
  nw::ui::ScopedUiDriver installed(driver);
  // A modeless window runs no modal loop, so the test calls runIdle to let the steps play before
  // it looks at the controls.
  nw::ui::runIdle();
  driver.finish();
  EXPECT_EQ(dialog.list.GetNextItem(-1, LVNI_SELECTED), 1);
  // One selection may send several change notifications, hence at least one rather than an exact
  // count.
  EXPECT_GE(dialog.itemChanges, 1);
  const HTREEITEM selected = dialog.tree.GetSelectedItem();
  EXPECT_EQ(dialog.tree.GetItemText(selected), L"A-DOOR");
  // No step expands "Layers"; selecting its child "A-DOOR" has to open it.
  EXPECT_TRUE(dialog.tree.GetItemState(dialog.tree.GetParentItem(selected), TVIS_EXPANDED));
  // The root's first child is "A-WALL", inserted before "A-DOOR", so this is the item the check
  // step named.
  EXPECT_TRUE(dialog.tree.GetCheck(dialog.tree.GetChildItem(dialog.tree.GetRootItem())));
  const std::wstring text = nw::ui::renderWindow(dialog);
  EXPECT_NE(text.find(L"* 1 \"A-DOOR\" | \"3\" {colour #FF0000 bold}"), std::wstring::npos) << nw::toUtf8(text);
  // The selected item's box stays empty, since the check went to its sibling: selecting and
  // checking are separate states.
  EXPECT_NE(text.find(L"      *     [ ] \"A-DOOR\""), std::wstring::npos) << nw::toUtf8(text);
  dialog.DestroyWindow();
}

TEST(RenderTest, TerminalDriverPrintsTheWindowAndAsksAgainAfterABadLine) {
  COptionsDlg dialog;
  // The first line has an unknown verb, the second a known verb with a control the dialog lacks.
  // Both must leave the dialog open so that the third can close it with IDOK.
  std::istringstream in("clik IDOK\nclick 1999\nclick IDOK\n");
  std::ostringstream out;
  nw::ui::TerminalDriver driver(in, out);
  nw::ui::ScopedUiDriver installed(driver);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  const std::string printed = out.str();
  EXPECT_NE(printed.find("window 4087 \"Options\" (modal)"), std::string::npos) << printed;
  EXPECT_NE(printed.find("input:1: unknown step 'clik'"), std::string::npos) << printed;
  EXPECT_NE(printed.find("has no control 1999"), std::string::npos) << printed;
}

}  // namespace
