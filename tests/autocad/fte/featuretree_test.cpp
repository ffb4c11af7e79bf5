// The feature tree model: building from tables, inserting, moving, copying, renumbering,
// sorting, status flags and the borrowed-table variant.
#include "autocad/tools/featuretree.h"

#include <gtest/gtest.h>

#include <set>

#include "qvslib/src/ftm/featuretable.h"
#include "tests/qvslib/featuretablefixture.h"

namespace {

using tabletest::MakeRow;

// Tests the feature tree against a small fixed table of eight rows, of which seven become tree
// nodes. Each fixture test starts from a fresh table and tree, changes the tree through its own
// methods, then checks two views: the tree order, read as a compact string or name list, and the
// rows in the table. The two can differ, because nodes point at features the table owns, so a row
// can outlive its node or never get one. Rows are found by Id, and node lookups also take the
// index of the table.
constexpr int kGroup = FEATUREFLAG_TYPE_FOLDER;

// Root 0; group "Walls" (1) holding B (2), A (3, hidden in all draft menus) and A2 (4); a row
// whose parent comes later (5 under 7); a row without parent (6); the group "Late" (7).
std::unique_ptr<FeatureTable> Sample() {
  auto table = std::make_unique<FeatureTable>(CString(L"Roads"));
  table->AddFeature(MakeRow(0, 0, 0x18, 0, L"Roads", L""));
  table->AddFeature(MakeRow(1, 0, kGroup, 0, L"Walls", L""));
  table->AddFeature(MakeRow(2, 1, 2, 3, L"B", L""));
  table->AddFeature(MakeRow(3, 1, 2 | FEATUREFLAG_IN_ALL_DRAFT_MENUS, 3, L"A", L"a line"));
  table->AddFeature(MakeRow(4, 1, 2, 3, L"A2", L""));
  table->AddFeature(MakeRow(5, 7, 2, 3, L"Late child", L""));
  table->AddFeature(MakeRow(6, 42, 2, 3, L"Orphan", L""));
  table->AddFeature(MakeRow(7, 0, kGroup, 0, L"Late", L""));
  return table;
}

// "name(children…)" of a subtree, children in list order.
std::wstring Shape(const CFeatureTreeNode* node) {
  // A missing node yields a word rather than a crash, so a failed lookup shows up as a plain text
  // mismatch.
  if (node == nullptr) return L"null";
  std::wstring text = node->GetFeatureName().str();
  if (node->Children().empty()) return text;
  text += L"(";
  for (std::size_t i = 0; i < node->Children().size(); ++i)
    text += (i != 0 ? L" " : L"") + Shape(node->Children()[i].get());
  return text + L")";
}

std::vector<std::wstring> ChildNames(const CFeatureTreeNode& node) {
  std::vector<std::wstring> names;
  for (const auto& child : node.Children()) names.push_back(child->GetFeatureName().str());
  return names;
}

class FeatureTreeTest : public ::testing::Test {
 protected:
  // The framework runs this before each test, and table-driven tests call it again to undo the
  // previous case. The tree is cleared first because its nodes refer to features of the table that
  // the next line replaces. References to nodes taken earlier must not be used afterwards.
  void SetUp() override {
    tree_.Clear();
    table_ = Sample();
    empty_ = std::make_unique<FeatureTable>(CString(L"Empty"));
    // The empty table takes index 0, so a call that mixes up table indexes finds no root instead
    // of passing by luck.
    tree_.AttachTables({{L"Empty", empty_.get()}, {L"Roads", table_.get()}});
  }
  // Looks the group up again on each call, so it stays correct after SetUp rebuilds the tree. It
  // needs a node with Id 1 to be in the tree.
  CFeatureTreeNode& Walls() { return *tree_.FindNode(1, kRoads); }

  static constexpr int kRoads = 1;  // the map orders "Empty" first
  // Declared before the tree so that they are destroyed after it: members die in reverse order,
  // and the nodes point into these tables.
  std::unique_ptr<FeatureTable> table_, empty_;
  CFeatureTree tree_;
};

TEST_F(FeatureTreeTest, BuildsOneTreePerTableInIdOrderWithLateParentsPlaced) {
  ASSERT_EQ(tree_.Roots().size(), 2u);
  EXPECT_EQ(tree_.GetRootNode(0), nullptr) << "a table without rows has no root";
  EXPECT_EQ(tree_.FindNode(0, 0), nullptr);
  // Late child (5) is read before its parent (7) and still ends up below it.
  EXPECT_EQ(Shape(tree_.GetRootNode(kRoads)), L"Roads(Walls(B A A2) Late(Late child))");
  EXPECT_EQ(tree_.FindNode(6, kRoads), nullptr) << "a row without parent stays out of the tree";
  EXPECT_NE(table_->FindById(6), nullptr) << "but stays in the table";

  EXPECT_EQ(tree_.GetRootNode(-1), nullptr);
  EXPECT_EQ(tree_.GetRootNode(2), nullptr);
  EXPECT_EQ(tree_.GetTableAt(kRoads), table_.get()) << "tables follow the name list";
  EXPECT_EQ(tree_.GetTableAt(2), nullptr);
  EXPECT_EQ(tree_.FindTableByName(L"Roads"), table_.get());
  EXPECT_EQ(tree_.FindTableByName(L"roads"), nullptr) << "names compare with case";
  EXPECT_EQ(tree_.FindTableByName(L"Rails"), nullptr);
  EXPECT_EQ(tree_.FindNodeForFeature(*table_->FindById(4), kRoads)->GetFeatureName(), L"A2");
  EXPECT_EQ(Walls().FindById(0, false), nullptr) << "without descent only direct children";
  EXPECT_EQ(tree_.GetRootNode(kRoads)->FindById(3, false), nullptr);
  // A node without a feature reports -1, which cannot be confused with the root's Id 0.
  EXPECT_EQ(CFeatureTreeNode().GetFeatureId(), -1);
}

TEST_F(FeatureTreeTest, InsertPlacesFirstLastOrAfterAndRefusesASiblingOfTheRoot) {
  struct Case {
    unsigned mode;
    int reference;
    std::wstring shape;
  };
  // The reference is the parent for the two child modes and a sibling for kNextSibling. Mode 7
  // with reference 4 also places New beside A2, not below it.
  const Case cases[] = {
      {CFeatureTree::kFirstChild, 1, L"Walls(New B A A2)"},
      {CFeatureTree::kLastChild, 1, L"Walls(B A A2 New)"},
      {CFeatureTree::kNextSibling, 2, L"Walls(B New A A2)"},
      {7, 4, L"Walls(B A A2 New)"},
  };
  for (const Case& c : cases) {
    SetUp();
    auto feature = MakeRow(20, 1, 2, 3, L"New", L"");
    ASSERT_TRUE(tree_.InsertFeature(feature, c.reference, c.mode, kRoads)) << c.mode;
    EXPECT_EQ(feature, nullptr) << "the table took the feature";
    EXPECT_NE(table_->FindById(20), nullptr);
    EXPECT_EQ(Shape(&Walls()), c.shape) << c.mode;
  }

  SetUp();
  const std::wstring before = Shape(tree_.GetRootNode(kRoads));
  // One feature serves all three refused calls, which works because a refusal leaves the pointer
  // filled.
  auto feature = MakeRow(20, 0, 2, 3, L"New", L"");
  EXPECT_FALSE(tree_.InsertFeature(feature, 0, CFeatureTree::kNextSibling, kRoads));
  EXPECT_FALSE(tree_.InsertFeature(feature, 99, CFeatureTree::kFirstChild, kRoads)) << "unknown reference";
  EXPECT_FALSE(tree_.InsertFeature(feature, 0, CFeatureTree::kFirstChild, 0)) << "table without root";
  ASSERT_NE(feature, nullptr) << "a refused feature stays with the caller";
  EXPECT_EQ(table_->FindById(20), nullptr);
  EXPECT_EQ(Shape(tree_.GetRootNode(kRoads)), before);
}

TEST_F(FeatureTreeTest, MoveChildKeepsTheEndsInPlace) {
  struct Case {
    int id;
    int mode;
    std::vector<std::wstring> order;
  };
  // Modes 1 and 3 move a child one place up or down, 2 and 4 move it to the front or the end. From
  // B A A2, moving 3 with mode 3 gives B A2 A. Moving the first child up or the last one down
  // changes nothing but still returns true.
  const Case cases[] = {
      {2, 1, {L"B", L"A", L"A2"}}, {3, 1, {L"A", L"B", L"A2"}}, {4, 2, {L"A2", L"B", L"A"}},
      {4, 3, {L"B", L"A", L"A2"}}, {3, 3, {L"B", L"A2", L"A"}}, {2, 4, {L"A", L"A2", L"B"}},
  };
  for (const Case& c : cases) {
    SetUp();
    EXPECT_TRUE(Walls().MoveChild(*tree_.FindNode(c.id, kRoads), c.mode));
    EXPECT_EQ(ChildNames(Walls()), c.order) << c.id << " mode " << c.mode;
  }
  EXPECT_FALSE(Walls().MoveChild(*tree_.FindNode(7, kRoads), 1)) << "not a child";
}

TEST_F(FeatureTreeTest, RemoveHandsTheSubtreeOverAndDetachDropsIt) {
  CFeatureTreeNode& root = *tree_.GetRootNode(kRoads);
  std::unique_ptr<CFeatureTreeNode> walls = root.RemoveChild(Walls());
  ASSERT_NE(walls, nullptr);
  EXPECT_EQ(Shape(walls.get()), L"Walls(B A A2)");
  // The 5 is the Id of the sibling to insert after, so Walls lands behind Late child.
  tree_.FindNode(7, kRoads)->InsertChildAfter(std::move(walls), 5);
  EXPECT_EQ(Shape(&root), L"Roads(Late(Late child Walls(B A A2)))");
  // B's grandparent is now Late, which shows that the moved group got its new parent link.
  EXPECT_EQ(tree_.FindNode(2, kRoads)->GetParent()->GetParent()->GetFeatureName(), L"Late");

  CFeatureTreeNode& late = *tree_.FindNode(7, kRoads);
  EXPECT_TRUE(late.DetachChild(*tree_.FindNode(1, kRoads)));
  EXPECT_EQ(Shape(&root), L"Roads(Late(Late child))");
  EXPECT_NE(table_->FindById(2), nullptr) << "features are never deleted by the tree";
  EXPECT_EQ(root.RemoveChild(late.Children().front().operator*()), nullptr) << "not a direct child";
}

TEST_F(FeatureTreeTest, PastingAGroupCopiesItsSubtreeWithFreshIdsInPreOrder) {
  CFeatureTreeNode& late = *tree_.FindNode(7, kRoads);
  std::unique_ptr<CFeatureTreeNode> copy = Walls().CloneInto(&late, *table_);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetParent(), &late);
  EXPECT_TRUE(late.Children().size() == 1) << "the caller inserts the copy";
  EXPECT_EQ(Shape(copy.get()), L"Walls(B A A2)");
  const std::vector<Feature*> copies = copy->CollectFeatures();
  ASSERT_EQ(copies.size(), 4u);
  for (std::size_t i = 0; i < copies.size(); ++i) {
    // The highest Id in the table is 7, so Walls, B, A and A2 become 8, 9, 10 and 11.
    EXPECT_EQ(copies[i]->Id, 8 + static_cast<int>(i)) << "above the highest Id, in pre-order";
    EXPECT_EQ(table_->FindById(copies[i]->Id), copies[i]);
  }
  EXPECT_EQ(copies[0]->ParentId, 7);
  // Children point to the copied group (8), not to the original Walls (1).
  EXPECT_EQ(copies[1]->ParentId, 8);
  EXPECT_TRUE(copies[0]->Flags & kGroup);
  EXPECT_EQ(copies[0]->Symbology.iElementClass, 99);
  const Feature& a = *copies[2];
  EXPECT_EQ(a.Name, L"A");
  EXPECT_EQ(a.Description, L"a line");
  EXPECT_EQ(a.Flags & FEATUREFLAG_IN_ALL_DRAFT_MENUS, 0) << "status bits are not copied";
  EXPECT_EQ(a.Symbology.iElementClass, table_->FindById(3)->Symbology.iElementClass);
}

TEST_F(FeatureTreeTest, RenumberGivesPreOrderIdsAndMarksOnlyMovedNodes) {
  tree_.RenumberAll();
  const CFeatureTreeNode& root = *tree_.GetRootNode(kRoads);
  const std::vector<Feature*> order = root.CollectFeatures();
  ASSERT_EQ(order.size(), 7u);
  // Pre-order gives Roads 0, Walls 1, B 2, A 3, A2 4, Late 5 and Late child 6.
  for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i]->Id, static_cast<int>(i));
  for (const auto& child : root.Children())
    for (const auto& grandchild : child->Children())
      EXPECT_EQ(grandchild->GetFeature()->ParentId, child->GetFeature()->Id);
  EXPECT_FALSE(root.IsChanged());
  EXPECT_FALSE(tree_.FindNode(4, kRoads)->IsChanged()) << "Walls(B A A2) kept 1 to 4";
  EXPECT_TRUE(tree_.FindNode(5, kRoads)->IsChanged()) << "Late was 7";
  EXPECT_EQ(tree_.FindNode(5, kRoads)->GetFeatureName(), L"Late");

  // The row outside the tree no longer shares an Id, and the table is in Id order again.
  std::set<int> ids;
  // The set drops duplicates, so equal sizes prove the Ids unique. Orphan had 6, which Late child
  // now takes, so it moves on to 7.
  for (const auto& feature : table_->Features()) ids.insert(feature->Id);
  EXPECT_EQ(ids.size(), table_->Features().size());
  EXPECT_EQ(table_->Features().back()->Name, L"Orphan");
  EXPECT_EQ(table_->Features().back()->Id, 7);
}

TEST_F(FeatureTreeTest, SortIsAnExchangeSortThatMovesOnlySelectedNodes) {
  tree_.SortFeatures(0, false, nullptr);
  EXPECT_EQ(ChildNames(Walls()), (std::vector<std::wstring>{L"A", L"A2", L"B"}));
  EXPECT_EQ(ChildNames(*tree_.GetRootNode(kRoads)), (std::vector<std::wstring>{L"Late", L"Walls"}));

  SetUp();
  const std::vector<int> selected{2, 3};
  tree_.SortFeatures(0, false, &selected);
  // B (2) and A (3) are both selected and swap. B would also sort behind A2, but A2 (4) is not
  // selected, so that pair stays.
  EXPECT_EQ(ChildNames(Walls()), (std::vector<std::wstring>{L"A", L"B", L"A2"}));

  SetUp();
  tree_.SortFeatures(0, true, nullptr);
  EXPECT_EQ(ChildNames(Walls()), (std::vector<std::wstring>{L"B", L"A2", L"A"}));
}

TEST_F(FeatureTreeTest, FlagsGoToTheWholeSubtreeAndMarkItChanged) {
  Walls().SetFeatureFlags(0x2000, true);
  for (int id : {1, 2, 3, 4}) {
    EXPECT_TRUE(table_->FindById(id)->Flags & 0x2000) << id;
    EXPECT_TRUE(tree_.FindNode(id, kRoads)->IsChanged()) << id;
  }
  EXPECT_FALSE(table_->FindById(7)->Flags & 0x2000);
  // Row 3 carried the menu flag from the start, so this also clears a bit that SetFeatureFlags did
  // not set.
  Walls().ClearFeatureFlags(0x2000 | FEATUREFLAG_IN_ALL_DRAFT_MENUS, true);
  EXPECT_EQ(table_->FindById(3)->Flags & (0x2000 | FEATUREFLAG_IN_ALL_DRAFT_MENUS), 0);
  tree_.FindNode(7, kRoads)->SetFeatureFlags(0x8000, false);
  EXPECT_TRUE(table_->FindById(7)->Flags & 0x8000);
  EXPECT_FALSE(table_->FindById(5)->Flags & 0x8000) << "without descent";
}

TEST(FeatureTreeBorrowed, LeavesItsTablesAliveAndIsRefilledAfterClear) {
  std::unique_ptr<FeatureTable> roads = Sample();
  auto rails = std::make_unique<FeatureTable>(CString(L"Rails"));
  rails->AddFeature(MakeRow(0, 0, 0x18, 0, L"Rails", L""));
  {
    // The inner scope destroys the tree before the row counts below are checked, so they also
    // cover its destructor.
    CFeatureTreeBC tree;
    tree.AttachTables({{L"Roads", roads.get()}});
    tree.Clear();
    tree.AttachTables({{L"Rails", rails.get()}});
    EXPECT_EQ(tree.TableNames(), std::vector<CString>{L"Rails"});
    EXPECT_EQ(Shape(tree.GetRootNode(0)), L"Rails");
    // The name list holds just Rails after the refill, yet Roads is still found by name, so the
    // list and the map are separate.
    EXPECT_EQ(tree.FindTableByName(L"Roads"), roads.get()) << "the borrowed map keeps its entries";
  }
  EXPECT_EQ(roads->Features().size(), 8u);
  EXPECT_EQ(rails->Features().size(), 1u);
}

}  // namespace
