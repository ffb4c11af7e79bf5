// The drafting tree: filling with an exclusion text, double clicks, multi-selection, marks and
// grey rows, deletion through the handler, and the pictures without an editor.
#include "autocad/tools/draftingtree.h"

#include <gtest/gtest.h>

#include "autocad/tools/featuretree.h"
#include "platform/ui/messageloop.h"
#include "qvslib/src/ftm/featuretable.h"
#include "tests/qvslib/featuretablefixture.h"

namespace {

using tabletest::MakeRow;

constexpr int kTreeId = 4052;

// The tree's parent: records the commands and notifications it receives and can veto a
// selection change.
class Host : public CWnd {
 public:
  BOOL OnCommand(WPARAM wParam, LPARAM) override {
    // The command id is in the low word of WPARAM; returning TRUE marks the command as handled.
    commands.push_back(static_cast<int>(LOWORD(wParam)));
    return TRUE;
  }
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    // The base class goes first, so notifications it handles are not recorded in codes.
    if (CWnd::OnNotify(wParam, lParam, result)) return TRUE;
    codes.push_back(header->code);
    *result = header->code == TVN_SELCHANGING && vetoSelection ? 1 : 0;
    return TRUE;
  }
  std::vector<int> commands;
  std::vector<UINT> codes;
  bool vetoSelection = false;
};

// Scripted answers for the tree. While grey and refused are null they match no real row, so no row
// is grey and every deletion is allowed until a test names one.
class Handler final : public IDraftingTreeHandler {
 public:
  bool OnItemSelected(const TVITEMW* item) override {
    selected.push_back(item->hItem);
    return true;
  }
  bool IsItemGrayed(HTREEITEM item) override { return item == grey; }
  // Zero refuses the deletion of the row and one allows it.
  int OnDeleteItem(HTREEITEM item, bool) override { return item == refused ? 0 : 1; }
  std::vector<HTREEITEM> selected;
  HTREEITEM grey = nullptr;
  HTREEITEM refused = nullptr;
};

class DraftingTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    table_ = std::make_unique<FeatureTable>(CString(L"Roads"));
    // The first two numbers are Id and parent Id, and the root names itself as parent. The result
    // is Roads with Walls (Wall, Fence), Tear off Rails (Sleeper) and Tear Off Kerb. The last two
    // groups of words differ in the case of "off", which the exclusion test relies on.
    table_->AddFeature(MakeRow(0, 0, 0x18, 0, L"Roads", L""));
    table_->AddFeature(MakeRow(1, 0, 8, 0, L"Walls", L""));
    table_->AddFeature(MakeRow(2, 1, 2, 3, L"Wall", L""));
    table_->AddFeature(MakeRow(3, 1, 2, 3, L"Fence", L""));
    table_->AddFeature(MakeRow(4, 0, 8, 0, L"Tear off Rails", L""));
    table_->AddFeature(MakeRow(5, 4, 2, 3, L"Sleeper", L""));
    table_->AddFeature(MakeRow(6, 0, 2, 3, L"Tear Off Kerb", L""));
    model_.AttachTables({{L"Roads", table_.get()}});
    ASSERT_TRUE(host_.Create(L"Window", L"Host", WS_POPUP, RECT{0, 0, 400, 400}, nullptr, 0));
    ASSERT_TRUE(tree_.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, RECT{0, 0, 200, 300}, &host_, kTreeId));
    tree_.SetHandler(&handler_);
    // Commands travel from the tree through the poster to the host as posted messages, so a test
    // has to run the message loop before it reads host_.commands.
    poster_.SetTarget(&host_);
    tree_.SetCommandTarget(&poster_);
  }
  void TearDown() override {
    // The child window goes before its parent, while both C++ objects still exist.
    tree_.DestroyWindow();
    host_.DestroyWindow();
  }
  // Rows are found by their item data, which is the feature's Id. The result is null when the tree
  // has no such row, and several tests use that as proof of absence.
  HTREEITEM Item(int id) { return tree_.FindItemByData(tree_.GetRootItem(), id); }
  void Fill() {
    // Multi-selection is switched on before loading. Expanding the root and Walls then makes rows
    // 0, 1, 2, 3 and 6 visible, which the range and collapse checks count on.
    tree_.multiSelect = 1;
    tree_.LoadFeatureTree(model_, L"Tear off");
    tree_.Expand(tree_.GetRootItem(), TVE_EXPAND);
    tree_.Expand(Item(1), TVE_EXPAND);
  }
  // This reads the state bit of one row directly, while SelectedIds asks the tree for its list,
  // which leaves out rows inside collapsed groups.
  bool Selected(int id) { return (tree_.GetItemState(Item(id), TVIS_SELECTED) & TVIS_SELECTED) != 0; }
  std::vector<int> SelectedIds() {
    std::vector<int> ids;
    for (HTREEITEM item : tree_.GetSelectedItems()) ids.push_back(static_cast<int>(tree_.GetItemData(item)));
    return ids;
  }
  void Click(std::initializer_list<std::wstring> path, nw::ui::Modifiers keys = {}, bool twice = false) {
    nw::ui::ItemPath items;
    for (const std::wstring& text : path) items.push_back(nw::ui::ItemRef::byText(text));
    tree_.userClick(items, keys, twice);
  }

  // Declared before model_, so it is destroyed after it: the model was given a plain pointer to
  // this table.
  std::unique_ptr<FeatureTable> table_;
  CFeatureTree model_;
  Host host_;
  DraftingTree tree_;
  Handler handler_;
  CommandPoster poster_;
};

TEST_F(DraftingTreeTest, ExclusionTextHidesMatchingSubtreesWithCase) {
  // The match is case-sensitive: "Tear off" removes "Tear off Rails" along with Sleeper, but not
  // "Tear Off Kerb".
  tree_.LoadFeatureTree(model_, L"Tear off");
  const HTREEITEM root = tree_.GetRootItem();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(tree_.GetItemData(root), 0u);
  std::vector<std::wstring> top;
  for (HTREEITEM item = tree_.GetChildItem(root); item != nullptr; item = tree_.GetNextSiblingItem(item))
    top.push_back(tree_.GetItemText(item));
  EXPECT_EQ(top, (std::vector<std::wstring>{L"Walls", L"Tear Off Kerb"}));
  EXPECT_EQ(Item(5), nullptr) << "the hidden group's children go with it";
  EXPECT_EQ(tree_.GetItemData(Item(3)), 3u);

  // The tree is emptied first, so a count of 0 can only mean that the second load added nothing.
  tree_.DeleteAllTreeItems();
  tree_.LoadFeatureTree(model_, L"");
  EXPECT_EQ(tree_.GetCount(), 0u) << "an empty exclusion text is in every name";
}

TEST_F(DraftingTreeTest, DoubleClickTogglesFolderRowsAndPostsFeatureRows) {
  tree_.LoadFeatureTree(model_, L"Tear off");
  const HTREEITEM root = tree_.GetRootItem();
  // This test does not call Fill, so the root is still collapsed and the double click has
  // something to open.
  Click({L"Roads"}, {}, true);
  EXPECT_TRUE(tree_.GetItemState(root, TVIS_EXPANDED) & TVIS_EXPANDED) << "data 0 is a folder row";
  ASSERT_FALSE(handler_.selected.empty());
  EXPECT_EQ(handler_.selected.back(), root);

  Click({L"Roads", L"Walls", L"Fence"}, {}, true);
  nw::ui::runIdleUntilQuiet();
  EXPECT_EQ(host_.commands, std::vector<int>{3}) << "the feature's Id as a command";

  // A tree filled from a menu marks its folders with -1.
  const HTREEITEM folder = tree_.InsertItem(TVIF_TEXT | TVIF_PARAM, L"Menu", 0, 0, 0, 0, -1, TVI_ROOT, TVI_LAST);
  // The folder needs a child, because a tree view does not expand a row without children.
  tree_.InsertItem(L"Entry", folder);
  Click({L"Menu"}, {}, true);
  nw::ui::runIdleUntilQuiet();
  EXPECT_TRUE(tree_.GetItemState(folder, TVIS_EXPANDED) & TVIS_EXPANDED);
  // The count is still the one from Fence: double clicks on folder rows, whether marked 0 or -1,
  // post no command.
  EXPECT_EQ(host_.commands.size(), 1u);
}

TEST_F(DraftingTreeTest, CtrlAndShiftClicksBuildTheSelection) {
  Fill();
  Click({L"Roads", L"Walls"});
  EXPECT_EQ(SelectedIds(), std::vector<int>{1});
  Click({L"Roads", L"Walls", L"Fence"}, {.control = true});
  EXPECT_EQ(SelectedIds(), (std::vector<int>{1, 3}));
  Click({L"Roads", L"Walls"}, {.control = true});
  EXPECT_EQ(SelectedIds(), std::vector<int>{3}) << "Ctrl toggles";

  // The plain click clears the earlier selection and makes Walls the start of the Shift range.
  // From there down to Tear Off Kerb the visible rows are 1, 2, 3 and 6.
  Click({L"Roads", L"Walls"});
  handler_.selected.clear();
  Click({L"Roads", L"Tear Off Kerb"}, {.shift = true});
  EXPECT_EQ(SelectedIds(), (std::vector<int>{1, 2, 3, 6})) << "the range in visible order";
  ASSERT_FALSE(handler_.selected.empty());
  // The row passed on is the first row of the tree, even though the root is not in the selected
  // range.
  EXPECT_EQ(handler_.selected.back(), tree_.GetRootItem()) << "several selected: the handler hears of the first row";

  tree_.Expand(Item(1), TVE_COLLAPSE);
  EXPECT_EQ(SelectedIds(), (std::vector<int>{1, 6})) << "rows inside collapsed groups are not reported";
  EXPECT_EQ(tree_.GetSelectedCount(), 2);

  Click({L"Roads", L"Tear Off Kerb"});
  EXPECT_EQ(SelectedIds(), std::vector<int>{6}) << "a plain click selects one row";
}

TEST_F(DraftingTreeTest, AVetoedSelectionChangeLeavesTheRow) {
  Fill();
  host_.vetoSelection = true;
  // The host answers TVN_SELCHANGING with 1, which forbids the change. The call has to return
  // false and leave the state bit alone; the same call succeeds once the veto is lifted.
  EXPECT_FALSE(tree_.SetItemStateEx(Item(3), TVIS_SELECTED, TVIS_SELECTED));
  EXPECT_FALSE(Selected(3));
  host_.vetoSelection = false;
  EXPECT_TRUE(tree_.SetItemStateEx(Item(3), TVIS_SELECTED, TVIS_SELECTED));
  EXPECT_TRUE(Selected(3));
  EXPECT_NE(tree_.GetSelectedItem(), Item(3)) << "selecting without the focus bit leaves the caret";
  // The focus bit stands for the caret and is separate from TVIS_SELECTED, so with multi-selection
  // the caret can rest on a row that is not selected.
  EXPECT_TRUE(tree_.SetItemStateEx(Item(2), DraftingTree::kFocusBit, DraftingTree::kFocusBit));
  EXPECT_EQ(tree_.GetSelectedItem(), Item(2));
  EXPECT_FALSE(Selected(2)) << "moving the caret does not select";
  EXPECT_EQ(tree_.GetItemStateEx(Item(2), DraftingTree::kFocusBit), DraftingTree::kFocusBit);
}

TEST_F(DraftingTreeTest, MarksAndGreyRowsChooseTheTextColour) {
  Fill();
  handler_.grey = Item(6);
  EXPECT_EQ(tree_.PrepareItemDraw(Item(6)), DraftingTree::kGreyText);
  EXPECT_EQ(tree_.PrepareItemDraw(Item(2)), CLR_DEFAULT);

  // No row has Id 99, so unknown Ids must be tolerated. False makes these cut marks, which ghost
  // the row as well as colour it.
  tree_.MarkItems({2, 6, 99}, false);
  EXPECT_EQ(tree_.PrepareItemDraw(Item(2)), DraftingTree::kMarkedText);
  EXPECT_TRUE(tree_.GetItemState(Item(2), TVIS_CUT) & TVIS_CUT) << "cut rows are ghosted";
  EXPECT_EQ(tree_.PrepareItemDraw(Item(6)), DraftingTree::kMarkedText) << "the mark wins over grey";

  Click({L"Roads", L"Walls", L"Fence"});
  // Copying replaces the old marks instead of adding to them: rows 2 and 6 were marked as cut, and
  // afterwards only the selected row 3 is marked, as a copy.
  tree_.CopySelection();
  EXPECT_TRUE(tree_.MarksAreCopy());
  EXPECT_FALSE(tree_.IsMarked(Item(2)));
  EXPECT_EQ(tree_.PrepareItemDraw(Item(3)), DraftingTree::kMarkedText);
  EXPECT_FALSE(tree_.GetItemState(Item(3), TVIS_CUT) & TVIS_CUT) << "copy marks are not ghosted";
  EXPECT_EQ(tree_.PrepareItemDraw(Item(2)), CLR_DEFAULT);
  // Like the other two ghosting checks, this reads the state after PrepareItemDraw has run for the
  // same row; keep that order.
  EXPECT_FALSE(tree_.GetItemState(Item(2), TVIS_CUT) & TVIS_CUT) << "an unmarked row loses the cut look";
}

TEST_F(DraftingTreeTest, DeletionTakesWhatTheHandlerAllows) {
  Fill();
  handler_.refused = Item(6);
  // Row 2 is a child of row 1, so it may be gone when its turn comes, and the deletion has to
  // cope. Row 3 is not listed and goes only because its parent does.
  tree_.DeleteFeatureItems({1, 2, 6});
  EXPECT_EQ(Item(1), nullptr);
  EXPECT_EQ(Item(3), nullptr) << "descendants go with their row";
  EXPECT_NE(Item(6), nullptr) << "refused by the handler";

  tree_.SetHandler(nullptr);
  EXPECT_EQ(tree_.GetHandler(), &handler_) << "a null handler keeps the present one";
}

TEST_F(DraftingTreeTest, WithoutAnEditorEveryRowShowsAFolderPicture) {
  Fill();
  // Both start at -1, which is no picture index, so a value that was not filled in shows up.
  int image = -1, selected = -1;
  ASSERT_NE(tree_.ImageList(), nullptr);
  EXPECT_EQ(tree_.ImageList()->GetImageCount(), 13);
  tree_.UpdateItemImages(tree_.GetRootItem());
  tree_.GetItemImage(Item(1), image, selected);
  EXPECT_EQ(image, DraftingTree::kOpenFolderImage) << "an expanded group";
  // Wall is a feature and not a group, yet it gets the closed folder picture for both the normal
  // and the selected state.
  tree_.GetItemImage(Item(2), image, selected);
  EXPECT_EQ(image, DraftingTree::kClosedFolderImage);
  EXPECT_EQ(selected, image);
  EXPECT_EQ(GetTreeItemRootText(tree_, Item(3)), L"Roads");
  EXPECT_EQ(GetTreeItemRootText(tree_, nullptr), L"") << "no caret row";
}

TEST_F(DraftingTreeTest, ACopiedTreeMirrorsTheSelectionOfItsSource) {
  Fill();
  // Wall is selected before the copy is made, so the copy has an old selection for ShowItem to
  // remove.
  Click({L"Roads", L"Walls", L"Wall"});
  DraftingTree copy;
  ASSERT_TRUE(copy.Create(WS_CHILD, RECT{0, 0, 100, 100}, &host_, 4053));
  copy.CopyItemsFrom(tree_);
  const HTREEITEM copiedWalls = copy.FindItemByData(copy.GetRootItem(), 1);
  ASSERT_NE(copiedWalls, nullptr);
  EXPECT_TRUE(copy.GetItemState(copiedWalls, TVIS_EXPANDED) & TVIS_EXPANDED) << "states are copied";
  EXPECT_EQ(copy.GetCount(), tree_.GetCount());

  Click({L"Roads", L"Walls", L"Fence"});
  TVITEMW source;
  source.hItem = Item(3);
  source.lParam = 3;
  copy.ShowItem(tree_, source);
  // Item handles belong to one tree, so the row in the copy is looked up by its Id and not by the
  // source's handle.
  const HTREEITEM copiedFence = copy.FindItemByData(copy.GetRootItem(), 3);
  EXPECT_TRUE(copy.GetItemState(copiedFence, TVIS_SELECTED) & TVIS_SELECTED);
  EXPECT_FALSE(copy.GetItemState(copy.FindItemByData(copy.GetRootItem(), 2), TVIS_SELECTED) & TVIS_SELECTED)
      << "the row selected before loses its selection";
  // The local tree's window is closed here, while host_, its parent, still exists.
  copy.DestroyWindow();
}

}  // namespace
