// Dragging rows of drafting trees: within the feature table editor's tree a drop moves the row
// (copies it with Ctrl), refusals leave the table alone, and drops that do not start and end in
// the editor's own tree do nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "autocad/fte/acadftedialog.h"
#include "autocad/main/pluginstate.h"
#include "autocad/main/privileges.h"
#include "autocad/tools/draftingtree.h"
#include "platform/ui/messageloop.h"
#include "platform/ui/scripteddriver.h"
#include "tests/autocad/fte/editorsession.h"

namespace {

constexpr int kOtherTree = 4990;

// Runs the steps on the open windows.
void Drive(std::initializer_list<std::string> steps) {
  nw::ui::ScriptedDriver driver(steps);
  nw::ui::ScopedUiDriver installed(driver);
  nw::ui::runIdleUntilQuiet();
  driver.finish();
}

class EditorDrag : public EditorSession {
 protected:
  void SetUp() override {
    EditorSession::SetUp();
    GrantRights(kEditingRights);
    OpenFeatureTableEditor({L"Streets"}, false);
    ASSERT_NE(CurrentFeatureTableEditor(), nullptr);
    for (HTREEITEM item = Tree().GetRootItem(); item != nullptr; item = Tree().GetNextVisibleItem(item))
      Tree().Expand(item, TVE_EXPAND);
  }

  static AcadFTEDialog& Editor() { return *CurrentFeatureTableEditor(); }
  static DraftingTree& Tree() { return Editor().Tree(); }

  // The rows as "name[children]", siblings joined by ",".
  static std::wstring Shape(const CTreeCtrl& tree, HTREEITEM first) {
    std::wstring text;
    for (HTREEITEM item = first; item != nullptr; item = tree.GetNextSiblingItem(item)) {
      if (!text.empty()) text += L",";
      text += tree.GetItemText(item);
      if (HTREEITEM child = tree.GetChildItem(item)) text += L"[" + Shape(tree, child) + L"]";
    }
    return text;
  }
  static std::wstring Shape() { return Shape(Tree(), Tree().GetRootItem()); }
};

constexpr const wchar_t* kStreets = L"Streets[Lanes[Bus lane,Cycle lane],Kerb]";

TEST_F(EditorDrag, DroppingOntoAGroupMovesTheRowOrCopiesItWithCtrl) {
  ASSERT_EQ(Shape(), kStreets);
  Drive({"window 4020", "drag 4052 \"Streets\" \"Kerb\" onto 4052 \"Streets\" \"Lanes\" +ctrl"});
  EXPECT_EQ(Shape(), L"Streets[Lanes[Kerb,Bus lane,Cycle lane],Kerb]") << "Ctrl copies";
  EXPECT_TRUE(Editor().IsModified());
  EXPECT_EQ(DraftSourceTreeWindow, Tree().GetSafeHwnd());
  EXPECT_EQ(Tree().GetDropHilightItem(), nullptr) << "the highlight goes with the drag";

  Drive({"window 4020", "drag 4052 \"Streets\" 1 onto 4052 \"Streets\" \"Lanes\" \"Cycle lane\""});
  EXPECT_EQ(Shape(), L"Streets[Lanes[Kerb,Bus lane,Cycle lane,Kerb]]") << "without Ctrl the row moves after the target";
}

TEST_F(EditorDrag, AMoveIntoItselfOrItsOwnSubtreeIsRefused) {
  Drive({"window 4020", "drag 4052 \"Streets\" \"Lanes\" onto 4052 \"Streets\" \"Lanes\" \"Bus lane\"",
       "msgbox ok \"subtree of source node\""});
  Drive({"window 4020", "drag 4052 \"Streets\" \"Kerb\" onto 4052 \"Streets\" \"Kerb\"", "msgbox ok \"to itself\""});
  EXPECT_EQ(Shape(), kStreets);
  EXPECT_FALSE(Editor().IsModified());
}

TEST_F(EditorDrag, DropsOutsideTheEditorsOwnTreeDoNothing) {
  DraftingTree other;
  ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE, RECT{400, 20, 600, 200}, &Editor(), kOtherTree));
  other.CopyItemsFrom(Tree());
  ASSERT_EQ(Shape(other, other.GetRootItem()), kStreets);

  // The other tree's drop target is registered by a drag begun in it; its rows are not the
  // editor's, so the editor does not take the drop.
  Drive({"window 4020", "drag 4990 \"Streets\" \"Kerb\" onto 4990 \"Streets\" \"Lanes\""});
  EXPECT_EQ(other.GetSelectedItem(), other.FindItemByText(other.GetRootItem(), L"Kerb")) << "the dragged row is the caret";
  EXPECT_EQ(other.GetDropHilightItem(), nullptr);
  // The editor's rows dropped on the other tree, and the other tree's on the editor's.
  Drive({"window 4020", "drag 4052 \"Streets\" \"Kerb\" onto 4990 \"Streets\" \"Lanes\"",
       "drag 4990 \"Streets\" \"Lanes\" onto 4052 \"Streets\" \"Kerb\""});
  EXPECT_EQ(Shape(), kStreets);
  EXPECT_EQ(Shape(other, other.GetRootItem()), kStreets);
  EXPECT_FALSE(Editor().IsModified());
  EXPECT_EQ(other.GetImageList(TVSIL_NORMAL), Tree().GetImageList(TVSIL_NORMAL))
      << "a target without pictures takes the source tree's";
  other.DestroyWindow();
}

TEST_F(EditorDrag, ACtrlDragKeepsTheSelectionAndAddsTheDraggedRow) {
  Drive({"window 4020", "click 4052 \"Streets\" \"Lanes\" \"Bus lane\""});
  Tree().ModifyStyle(0, TVS_DISABLEDRAGDROP);
  Drive({"window 4020", "drag 4052 \"Streets\" \"Kerb\" onto 4052 \"Streets\" \"Lanes\" +ctrl"});
  std::vector<std::wstring> selected;
  for (HTREEITEM item : Tree().GetSelectedItems()) selected.push_back(Tree().GetItemText(item));
  EXPECT_EQ(selected, (std::vector<std::wstring>{L"Bus lane", L"Kerb"}));
  EXPECT_EQ(Tree().GetItemText(Tree().GetSelectedItem()), L"Kerb");
  EXPECT_EQ(Shape(), kStreets) << "TVS_DISABLEDRAGDROP: the drag selects but drops nothing";
}

}  // namespace
