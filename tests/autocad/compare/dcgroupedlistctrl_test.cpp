// The grouped merge list: groups by exact column text in order of first appearance, context
// menus by where the click lands, whole-group commands, and row colours that stay with their
// index.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "autocad/compare/dcgroupedlistctrl.h"
#include "platform/ui/scripteddriver.h"

namespace {

// Keeps the text of every popup menu it answers.
class MenuRecorder : public nw::ui::ScriptedDriver {
 public:
  using ScriptedDriver::ScriptedDriver;
  // One entry for each question put to the driver, in order. It stays empty when no menu was
  // opened, which is how the tests see that a click had no effect.
  std::vector<std::wstring> menus;

 protected:
  // Records the text first, then lets the base class answer from the script, so recording does not
  // change which item is chosen.
  std::optional<nw::ui::Step> nextStep(const nw::ui::Situation& situation) override {
    menus.push_back(situation());
    return ScriptedDriver::nextStep(situation);
  }
};

// The dialog is declared before the list because members are destroyed in reverse order: the child
// list goes before its parent window.
struct GroupedList : ::testing::Test {
  CWnd dialog;
  CListCtrl_Category_Groups list;

  void SetUp() override {
    dialog.Create(L"Dialog", L"Merge", WS_POPUP, RECT{0, 0, 400, 400}, nullptr, 0);
    list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, RECT{0, 0, 300, 300}, &dialog, 5217);
    list.setRowLayout(10, 20);
    // With two columns of 100 pixels, x = 50 falls under Kind and x = 150 under Layout. The header
    // menu test relies on these widths.
    list.InsertColumn(0, L"Kind", LVCFMT_LEFT, 100);
    list.InsertColumn(1, L"Layout", LVCFMT_LEFT, 100);
  }
  void AddRows(const std::vector<std::pair<std::wstring, std::wstring>>& rows) {
    for (const auto& [kind, layout] : rows) {
      // Inserting at the current count appends the row. The returned index is then used to fill
      // the second column.
      const int row = list.InsertItem(list.GetItemCount(), kind.c_str());
      list.SetItemText(row, 1, layout.c_str());
    }
  }
  std::vector<int> RowGroups() const {
    std::vector<int> groups;
    for (int row = 0; row < list.GetItemCount(); ++row) groups.push_back(list.GetRowGroup(row));
    return groups;
  }
  // Opens the context menu at a client point and answers it with `answer`.
  std::wstring MenuAt(CPoint point, const std::string& answer) {
    MenuRecorder driver{answer};
    nw::ui::ScopedUiDriver installed(driver);
    // WM_CONTEXTMENU carries screen coordinates, packed as two 16-bit halves, while the tests
    // think in points of the list, so the point is converted before it is sent.
    list.ClientToScreen(&point);
    list.SendMessage(WM_CONTEXTMENU, 0, MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
    driver.finish();
    return driver.menus.empty() ? std::wstring() : driver.menus.front();
  }
  // Gives a point just inside the header's top left corner. The rectangle is asked for each time
  // because headers move when groups change.
  CPoint GroupHeader(int groupId) const {
    RECT header;
    EXPECT_TRUE(list.GetGroupRect(groupId, &header, LVGGR_HEADER));
    return CPoint(header.left + 5, header.top + 2);
  }
};

TEST_F(GroupedList, GroupsFollowFirstAppearanceAndExactText) {
  EXPECT_FALSE(list.GroupRowsByColumn(0)) << "an empty list";
  EXPECT_FALSE(list.IsGroupViewEnabled());

  AddRows({{L"b", L"Model"}, {L"a", L"Model"}, {L"A", L"Sheet"}, {L"b", L"Sheet"}});
  ASSERT_TRUE(list.GroupRowsByColumn(0));
  // Ids are given out as new texts appear: b is 0, a is 1, A is 2 since case counts, and the
  // second b goes back to 0.
  EXPECT_EQ(RowGroups(), (std::vector<int>{0, 1, 2, 0}));
  EXPECT_EQ(list.GetGroupHeaderText(0), CString(L"b"));
  EXPECT_EQ(list.GetGroupHeaderText(1), CString(L"a"));
  EXPECT_EQ(list.GetGroupHeaderText(2), CString(L"A"));
  EXPECT_TRUE(list.GroupHasState(0, LVGS_COLLAPSIBLE));

  // Grouping by another column starts afresh at id 0: Model, Model, Sheet, Sheet gives 0, 0, 1, 1.
  ASSERT_TRUE(list.GroupRowsByColumn(1));
  EXPECT_EQ(list.GetGroupCount(), 2) << "the former groups are gone";
  EXPECT_EQ(RowGroups(), (std::vector<int>{0, 0, 1, 1}));
  EXPECT_EQ(list.GetGroupHeaderText(0), CString(L"Model"));
}

TEST_F(GroupedList, EmptySpaceOffersExpandCollapseAndDisableInThatOrder) {
  AddRows({{L"LAYER", L"Model"}, {L"LAYER", L"Sheet"}, {L"LAYOUT", L"Sheet"}});
  ASSERT_TRUE(list.GroupRowsByColumn(0));
  // Near the bottom of the 300 pixel high list, below the last row and clear of all group headers.
  const CPoint below(10, 290);
  const std::wstring menu = MenuAt(below, "menu \"Collapse all groups\"");
  const auto expand = menu.find(L"Expand all groups");
  const auto collapse = menu.find(L"Collapse all groups");
  const auto disable = menu.find(L"Disable grouping");
  ASSERT_NE(expand, std::wstring::npos) << menu;
  // The positions of the captions within the menu's text stand for the order of its items.
  EXPECT_LT(expand, collapse);
  EXPECT_LT(collapse, disable);
  EXPECT_EQ(menu.find(L"Check group"), std::wstring::npos);
  EXPECT_TRUE(list.GroupHasState(0, LVGS_COLLAPSED));
  EXPECT_TRUE(list.GroupHasState(1, LVGS_COLLAPSED));
  EXPECT_TRUE(list.GroupHasState(1, LVGS_COLLAPSIBLE)) << "collapsing keeps a group collapsible";
  // This checks that rows are really hidden, not just that the collapsed flag is set.
  EXPECT_EQ(list.HitTest(CPoint(10, 35)), -1) << "a collapsed group shows no rows";

  MenuAt(below, "menu \"Expand all groups\"");
  EXPECT_FALSE(list.GroupHasState(0, LVGS_COLLAPSED));
  EXPECT_FALSE(list.GroupHasState(1, LVGS_COLLAPSED));

  MenuAt(below, "menu \"Disable grouping\"");
  EXPECT_FALSE(list.IsGroupViewEnabled());
  EXPECT_EQ(list.GetGroupCount(), 0);
  EXPECT_EQ(MenuAt(below, ""), L"") << "no menu without group view";
}

TEST_F(GroupedList, GroupHeaderCommandsActOnThatGroupOnly) {
  // The LAYER rows are 0 and 2 with another group's row between them, so a command that took a run
  // of neighbouring rows would fail here.
  AddRows({{L"LAYER", L"Model"}, {L"DCENTDATA", L"Model"}, {L"LAYER", L"Sheet"}});
  ASSERT_TRUE(list.GroupRowsByColumn(0));
  const std::wstring menu = MenuAt(GroupHeader(0), "menu \"Check group: LAYER\"");
  EXPECT_LT(menu.find(L"Check group: LAYER"), menu.find(L"Uncheck group: LAYER"));
  EXPECT_LT(menu.find(L"Uncheck group: LAYER"), menu.find(L"Delete group: LAYER"));
  EXPECT_TRUE(list.GetCheck(0));
  EXPECT_FALSE(list.GetCheck(1));
  EXPECT_TRUE(list.GetCheck(2));

  MenuAt(GroupHeader(0), "menu \"Uncheck group: LAYER\"");
  EXPECT_FALSE(list.GetCheck(0));
  EXPECT_FALSE(list.GetCheck(2));

  MenuAt(GroupHeader(0), "menu \"Delete group: LAYER\"");
  ASSERT_EQ(list.GetItemCount(), 1);
  // The DCENTDATA row moves up from index 1 to 0, yet it belonged to group 1. It is group 0, the
  // deleted one, that must no longer exist.
  EXPECT_EQ(list.GetItemText(0, 0), L"DCENTDATA");
  EXPECT_FALSE(list.HasGroup(0));

  RECT row;
  // The row's place is asked for rather than assumed, since the group header above it takes up
  // space.
  ASSERT_TRUE(list.GetItemRect(0, &row, LVIR_BOUNDS));
  EXPECT_EQ(MenuAt(CPoint(10, row.top + 2), ""), L"") << "a right click on a row opens no menu";
}

TEST_F(GroupedList, HeaderMenuGroupsByTheClickedColumn) {
  AddRows({{L"LAYER", L"Model"}, {L"LAYER", L"Sheet"}});
  const std::wstring menu = MenuAt(CPoint(150, 5), "menu \"Group by: Layout\"");
  EXPECT_EQ(menu.find(L"Disable grouping"), std::wstring::npos) << "not grouped yet";
  EXPECT_EQ(RowGroups(), (std::vector<int>{0, 1}));
  // While the list is grouped, the header menu offers Disable grouping along with grouping by the
  // clicked column, here Kind at x = 50.
  EXPECT_NE(MenuAt(CPoint(50, 5), "menu \"Disable grouping\"").find(L"Group by: Kind"), std::wstring::npos);
  EXPECT_FALSE(list.IsGroupViewEnabled());
}

// A merged row keeps its colour when rows before it go, one at a time or as a group; a row
// after a deleted coloured one does not take its colour.
TEST_F(GroupedList, RowColoursFollowTheirRowsWhenRowsAreDeleted) {
  // Finds the rendered line holding the label in quotes, or returns an empty text if no row shows
  // it. Rows are looked up by label because their indexes shift as rows are deleted.
  const auto lineOf = [this](const std::wstring& label) {
    std::vector<std::wstring> lines;
    list.renderDetails(lines);
    for (const std::wstring& line : lines)
      if (line.find(L"\"" + label + L"\"") != std::wstring::npos) return line;
    return std::wstring();
  };
  AddRows({{L"r0", L"A"}, {L"r1", L"B"}, {L"r2", L"A"}, {L"r3", L"B"}, {L"r4", L"A"}});
  // A COLORREF holds blue, green, red from high to low byte, so 0x00FF00 is green and 0x0000FF is
  // red, which is rendered as #FF0000.
  list.SetRowTextColor(1, 0x00FF00);
  list.SetRowTextColor(3, 0x0000FF);
  // Every later row moves up by one. r3 goes from 3 to 2 and must take its red along; r2 arrives
  // at r1's old index and r4 at r3's, and both must stay black.
  list.DeleteItem(1);
  EXPECT_NE(lineOf(L"r3").find(L"colour #FF0000"), std::wstring::npos) << lineOf(L"r3");
  EXPECT_NE(lineOf(L"r2").find(L"colour #000000"), std::wstring::npos) << "r1's colour went with it";
  EXPECT_NE(lineOf(L"r4").find(L"colour #000000"), std::wstring::npos) << lineOf(L"r4");

  ASSERT_TRUE(list.GroupRowsByColumn(1));
  // The rows are now r0, r2, r3, r4, and group A holds indexes 0, 1 and 3. Rows go from both sides
  // of r3, which ends at index 0 and must still be red.
  list.RemoveGroupRows(list.GetRowGroup(0));  // r0, r2 and r4
  ASSERT_EQ(list.GetItemCount(), 1);
  EXPECT_NE(lineOf(L"r3").find(L"colour #FF0000"), std::wstring::npos) << lineOf(L"r3");
}

}  // namespace
