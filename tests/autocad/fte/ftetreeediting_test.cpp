// The feature table editor's tree editing, sorting and renumbering over a SQLite standard: each
// command must keep the table, the model and the tree's rows in step, refuse what would break
// the tree without changing anything, and mark the editor modified only when it changed the table.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "autocad/common/commands.h"
#include "autocad/conform/featurepreviewfolders.h"
#include "autocad/fte/acadftedialog.h"
#include "autocad/fte/ftefindfeature.h"
#include "autocad/fte/sortsettingsdlg.h"
#include "autocad/main/pluginstate.h"
#include "autocad/main/privileges.h"
#include "kelnorlib/qzdbwin.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/dbapserv.h"
#include "platform/ui/messageloop.h"
#include "platform/ui/scripteddriver.h"
#include "qvslib/src/ftm/dictionarycache.h"
#include "qvslib/src/ftm/featuretable.h"
#include "qvslib/src/ftm/xmlobjectcache.h"
#include "tests/autocad/fte/editorsession.h"
#include "tests/qvslib/featuretablefixture.h"
#include "tests/support/testenv.h"

namespace {

using tabletest::MakeRow;
using Dialog = AcadFTEDialog;

// The fixture table's rows keep fixed Ids that the tests use as numbers: Streets is 0, Lanes 1,
// Bus lane 2, Cycle lane 3 and Kerb 4. Each test starts with the editor freshly opened on that
// table.
class TreeEditing : public EditorSession {
 protected:
  void SetUp() override {
    EditorSession::SetUp();
    GrantRights(kEditingRights);
    // The sort dialog's choices outlive a sort and are shared, so without this reset a test would
    // begin with whatever an earlier one had chosen.
    CurrentSortSettings() = SortSettings{};
    Open();
  }
  static void Open() { OpenFeatureTableEditor({L"Streets"}, false); }
  static void Close() {
    // Clearing the modified flag first drops the edits instead of leaving them pending for the
    // close. The idle run afterwards lets the window finish its remaining work before a test opens
    // the editor again.
    if (CurrentFeatureTableEditor() != nullptr) Editor().SetModified(false);
    CloseFeatureTableEditor();
    nw::ui::runIdleUntilQuiet();
  }

  // Dereferences the current editor, so this and the helpers built on it work only between Open
  // and Close. References taken from them must not be kept across a reopen.
  static AcadFTEDialog& Editor() { return *CurrentFeatureTableEditor(); }
  static DraftingTree& Tree() { return Editor().Tree(); }
  static FeatureTable& Table() { return *Editor().Model().GetTableAt(0); }
  // Searches the whole tree by Id and gives null when no row carries it.
  static HTREEITEM Row(int id) { return Tree().FindItemByData(Tree().GetRootItem(), id); }
  // The item data is cut to 32 bits before it becomes an int, so that the result can be compared
  // directly with a feature's Id.
  static int RowId(HTREEITEM item) { return static_cast<int>(static_cast<std::uint32_t>(Tree().GetItemData(item))); }
  // Features and folders are looked up separately, features first, and -1 means neither has the
  // name. After a paste two entries may share a name, so callers take the Id before the command
  // runs.
  static int IdOf(const wchar_t* name) {
    const Feature* feature = Table().FindFeatureByName(name);
    if (feature == nullptr) feature = Table().FindFolderByName(name);
    return feature != nullptr ? feature->Id : -1;
  }
  // Makes the rows of the Ids the selection, the first one the caret.
  static void Select(std::initializer_list<int> ids) {
    // The old selection has to go first, because the rows after the first only add their own
    // selected state to what is there.
    Tree().SelectAllVisible(false);
    bool first = true;
    for (int id : ids) {
      const HTREEITEM item = Row(id);
      // A failed assertion here leaves Select only; the calling test goes on with the selection
      // made so far.
      ASSERT_NE(item, nullptr) << id;
      Tree().EnsureVisible(item);
      // SelectItem moves the caret, so it is used for one row. The others get just the selected
      // bit, which leaves the caret and the rows already selected alone.
      if (first)
        Tree().SelectItem(item);
      else
        Tree().SetItemState(item, TVIS_SELECTED, TVIS_SELECTED);
      first = false;
    }
  }
  // Runs a command of the editor with the answers its boxes and dialogs need.
  static void Command(UINT id, const std::vector<std::string>& answers = {}) {
    nw::ui::ScriptedDriver driver({});
    for (const std::string& answer : answers) driver.add(answer);
    nw::ui::ScopedUiDriver installed(driver);
    // SendMessage returns only after the handler has run, dialogs included, so a test can check
    // the outcome on its next line. The answers must therefore be queued before the send.
    Editor().SendMessage(WM_COMMAND, id, 0);
    driver.finish();
  }
  // Source and target are Ids. Mode 1 moves the source and mode 2 copies it; expected is whether
  // the drop is carried out.
  static void Drop(int source, int target, int mode, std::initializer_list<std::string> answers, bool expected) {
    nw::ui::ScriptedDriver driver(answers);
    nw::ui::ScopedUiDriver installed(driver);
    EXPECT_EQ(Editor().DropTreeItem(Row(source), Row(target), mode), expected);
    driver.finish();
  }

  // The rows as "name[children]", siblings joined by ",".
  static std::wstring Shape(HTREEITEM first) {
    std::wstring text;
    // Goes through one level and calls itself for the children, so the untouched fixture reads
    // "Streets[Lanes[Bus lane,Cycle lane],Kerb]". An empty group has no brackets and looks the
    // same as a feature.
    for (HTREEITEM item = first; item != nullptr; item = Tree().GetNextSiblingItem(item)) {
      if (!text.empty()) text += L",";
      text += Tree().GetItemText(item);
      if (HTREEITEM child = Tree().GetChildItem(item)) text += L"[" + Shape(child) + L"]";
    }
    return text;
  }
  static std::wstring Shape() { return Shape(Tree().GetRootItem()); }

  // Rows and model nodes match one for one (text, Id, order), every feature names its node's
  // parent, and the table holds exactly the model's features with distinct Ids.
  static void ExpectInStep() {
    std::size_t nodes = 0;
    std::set<int> ids;
    // A std::function is used because the walk has to call itself by name.
    std::function<void(HTREEITEM, const CFeatureTreeNode&)> walk = [&](HTREEITEM item, const CFeatureTreeNode& node) {
      ++nodes;
      ids.insert(node.GetFeatureId());
      EXPECT_EQ(Tree().GetItemText(item), std::wstring(node.GetFeatureName().GetString()));
      EXPECT_EQ(RowId(item), node.GetFeatureId());
      // The root has no parent, so there is no ParentId to compare for it.
      if (node.GetParent() != nullptr) {
        EXPECT_EQ(node.GetFeature()->ParentId, node.GetParent()->GetFeatureId());
      }
      // Rows and nodes advance side by side. A node too many stops this level at the assertion,
      // and a row too many is still in child after the loop, where the final check finds it.
      HTREEITEM child = Tree().GetChildItem(item);
      for (const auto& childNode : node.Children()) {
        ASSERT_NE(child, nullptr) << "a node without a row under " << RowId(item);
        walk(child, *childNode);
        child = Tree().GetNextSiblingItem(child);
      }
      EXPECT_EQ(child, nullptr) << "a row without a node under " << RowId(item);
    };
    walk(Tree().GetRootItem(), *Editor().Model().GetRootNode(0));
    // The walk sees only what the model and the tree hold. Comparing its count with the table also
    // catches a feature that lost its node but stayed in the table.
    EXPECT_EQ(nodes, Table().Features().size());
    EXPECT_EQ(ids.size(), nodes) << "Ids are not distinct";
  }
};

// The shape every test starts from, used again wherever a refused or cancelled command must leave
// the tree as it was.
constexpr const wchar_t* kFixture = L"Streets[Lanes[Bus lane,Cycle lane],Kerb]";

TEST_F(TreeEditing, NewFeatureDuplicatesOrAddsALinearFeatureAndNewGroupNamesAreFree) {
  Select({4});
  Command(Dialog::kNewFeatureCommand);
  EXPECT_EQ(Shape(), L"Streets[Lanes[Bus lane,Cycle lane],Kerb,Kerb]");
  // The duplicate has the same text as Kerb, so it is reached from Kerb's own row, right after
  // which it was inserted.
  const HTREEITEM duplicate = Tree().GetNextSiblingItem(Row(4));
  EXPECT_EQ(Tree().GetSelectedItem(), duplicate) << "the new row, not the first of its name";
  // Ids 0 to 4 are taken, so the duplicate gets 5 and the feature added next gets 6.
  EXPECT_EQ(RowId(duplicate), 5);
  EXPECT_EQ(Table().FindById(5)->Symbology.rec.elm.iType, 3);
  EXPECT_TRUE(Editor().IsModified());
  ExpectInStep();

  // A group selected: a Linear feature as its first child, the name edit ready for typing.
  Select({1});
  Command(Dialog::kNewFeatureCommand);
  const HTREEITEM added = Tree().GetChildItem(Row(1));
  EXPECT_EQ(RowId(added), 6);
  EXPECT_EQ(Tree().GetSelectedItem(), added);
  EXPECT_EQ(Table().FindById(6)->Symbology.rec.elm.iType, 3);
  EXPECT_EQ(Table().FindById(6)->ParentId, 1);
  EXPECT_EQ(Editor().GetFocus(), Editor().GetDlgItem(Dialog::kNameEdit));
  ExpectInStep();

  // New groups take the first free number, names compared without case.
  Editor().Tree().SetItemText(Row(4), L"untitled group 1");
  // Row text and feature name are both set by hand, since ExpectInStep compares them. The
  // lower-case name occupies number 1, which leaves 2 and 3 for the groups made below.
  Table().FindById(4)->Name = L"untitled group 1";
  Select({0});
  Command(Dialog::kNewGroupCommand);
  // The root is selected again so that the second group also becomes its child.
  Select({0});
  Command(Dialog::kNewGroupCommand);
  // Each new group goes in as the first child, so the later one, number 3, stands before number 2.
  const HTREEITEM second = Tree().GetChildItem(Tree().GetRootItem());
  EXPECT_EQ(Tree().GetItemText(second), L"Untitled Group 3");
  EXPECT_EQ(Tree().GetItemText(Tree().GetNextSiblingItem(second)), L"Untitled Group 2");
  EXPECT_NE(Table().FindById(RowId(second))->Flags & FEATUREFLAG_TYPE_FOLDER, 0);
  ExpectInStep();
}

TEST_F(TreeEditing, PasteCopiesOrMovesTheMarkedRowsAndRefusesWhatWouldBreakTheTree) {
  struct Case {
    const char* what;
    // The order counts: copies are pasted in the order in which the rows were marked, not in the
    // order of the tree.
    std::vector<const wchar_t*> marked;
    bool cut;
    // A group takes the pasted rows as its first children; a feature gets them right after itself.
    const wchar_t* target;
    std::vector<std::string> answers;
    const wchar_t* shape;
    bool modified;
  };
  // In the first case Lanes receives a copy of itself holding Bus lane and Cycle lane, but not the
  // copy being made, so the paste ends. In the second, Bus lane arrives inside the copied Lanes
  // and is not pasted a second time beside it.
  const Case cases[] = {
      {"group copied into itself, the copy not copied again", {L"Lanes"}, false, L"Lanes", {},
       L"Streets[Lanes[Lanes[Bus lane,Cycle lane],Bus lane,Cycle lane],Kerb]", true},
      {"a group with a marked child pastes the child once", {L"Lanes", L"Bus lane"}, false, L"Kerb", {},
       L"Streets[Lanes[Bus lane,Cycle lane],Kerb,Lanes[Bus lane,Cycle lane]]", true},
      {"features in marking order after a feature", {L"Cycle lane", L"Bus lane"}, false, L"Kerb", {},
       L"Streets[Lanes[Bus lane,Cycle lane],Kerb,Cycle lane,Bus lane]", true},
      {"cut feature onto itself stays in place", {L"Kerb"}, true, L"Kerb", {}, kFixture, true},
      {"cut feature into a group", {L"Kerb"}, true, L"Lanes", {}, L"Streets[Lanes[Kerb,Bus lane,Cycle lane]]", true},
      {"cut group into its own subtree", {L"Lanes"}, true, L"Bus lane",
       {"msgbox ok \"You can not cut feature group to itself !!!\""}, kFixture, false},
      {"cut root", {L"Streets"}, true, L"Kerb", {"msgbox ok \"You can not cut root node !!!\""}, kFixture, false},
      {"nothing marked", {}, false, L"Kerb", {}, kFixture, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int> marked;
    for (const wchar_t* name : c.marked) marked.push_back(IdOf(name));
    // Read before the paste, because a cut feature comes back under a new Id and its name would
    // then lead to the new row.
    const int kerbId = IdOf(L"Kerb");
    Tree().MarkItems(marked, !c.cut);
    Select({IdOf(c.target)});
    Command(Dialog::kPasteCommand, c.answers);
    EXPECT_EQ(Shape(), c.shape);
    EXPECT_EQ(Editor().IsModified(), c.modified);
    // The marks are used up by every paste, also by one that is refused.
    EXPECT_TRUE(Tree().MarkedItems().empty());
    ExpectInStep();
    if (c.cut && c.modified) {
      // Holds even when Kerb is cut onto itself: the shape is unchanged, but the row is a new one
      // and the old Id is gone, which is why that case counts as modified. The successful cuts in
      // the list all take Kerb, so its Id is enough.
      EXPECT_EQ(Table().FindById(kerbId), nullptr) << "the cut source is gone";
    }
    // Dropping the edits and reopening gives the next case the untouched fixture again.
    Close();
    Open();
  }
}

TEST_F(TreeEditing, DeleteAsksForGroupsNeverTakesTheRootAndSelectsThePreviousSibling) {
  Select({1});
  Command(Dialog::kDeleteCommand, {"msgbox no \"Are you sure\""});
  // A group that has children needs a second yes. Refusing either question must leave everything
  // in place.
  Command(Dialog::kDeleteCommand, {"msgbox yes \"Are you sure\"", "msgbox no \"Group:\\n'Lanes'\\nis not empty.\""});
  EXPECT_EQ(Shape(), kFixture);
  EXPECT_FALSE(Editor().IsModified());

  Select({0});
  // The general question comes first even for the root; the refusal follows only after a yes.
  Command(Dialog::kDeleteCommand, {"msgbox yes", "msgbox ok \"You can not delete root node !!!\""});
  EXPECT_EQ(Shape(), kFixture);

  // The last child of a group: its previous sibling is selected and shown in the panel.
  Select({3});
  Command(Dialog::kDeleteCommand, {"msgbox yes"});
  EXPECT_EQ(Shape(), L"Streets[Lanes[Bus lane],Kerb]");
  EXPECT_EQ(Tree().GetSelectedItem(), Row(2));
  EXPECT_TRUE(Editor().IsModified());
  ExpectInStep();

  // A group with what is below it, the current feature among them.
  Select({2});
  Select({1, 4});
  // Only Lanes gets the second question, as it still holds Bus lane. Kerb is a feature and goes
  // with the first answer.
  Command(Dialog::kDeleteCommand, {"msgbox yes", "msgbox yes \"'Lanes'\""});
  EXPECT_EQ(Shape(), L"Streets");
  EXPECT_EQ(Table().Features().size(), 1u);
  const Feature* current = Editor().GetCurrentFeature();
  EXPECT_TRUE(current == nullptr || current == Table().FindById(current->Id)) << "the current feature outlived its row";
  ExpectInStep();
}

TEST_F(TreeEditing, MoveButtonsKeepTheSelectionsOrderAndStopAtTheFirstRowThatCannotMove) {
  // Kerb alone could move above Lanes, but Lanes comes first in the selection and cannot move, so
  // the command stops before reaching Kerb.
  Select({1, 4});
  Command(Dialog::kMoveUpCommand);
  EXPECT_EQ(Shape(), kFixture) << "Lanes is first: nothing moves";
  EXPECT_FALSE(Editor().IsModified());

  // The two rows have different parents, and each moves within its own: Cycle lane passes Bus lane
  // while Kerb passes Lanes.
  Select({3, 4});
  Command(Dialog::kMoveUpCommand);
  EXPECT_EQ(Shape(), L"Streets[Kerb,Lanes[Cycle lane,Bus lane]]");
  EXPECT_EQ(Tree().GetSelectedItem(), Row(3));
  EXPECT_EQ(Tree().GetSelectedCount(), 2);
  ExpectInStep();

  // The next two commands undo that order step by step, Bus lane to the top of Lanes and then Kerb
  // to the end of Streets, which brings the fixture back.
  Select({2});
  Command(Dialog::kMoveTopCommand);
  EXPECT_EQ(Shape(), L"Streets[Kerb,Lanes[Bus lane,Cycle lane]]");
  Select({4});
  Command(Dialog::kMoveBottomCommand);
  EXPECT_EQ(Shape(), L"Streets[Lanes[Bus lane,Cycle lane],Kerb]");
  // Bus lane could change places with Cycle lane, but that would reverse the two selected rows, so
  // the blocked Cycle lane holds it back as well.
  Select({2, 3});
  Command(Dialog::kMoveDownCommand);
  EXPECT_EQ(Shape(), kFixture) << "Cycle lane is last: nothing moves";
  ExpectInStep();
}

TEST_F(TreeEditing, DropMovesOrCopiesButNeverIntoTheSourcesOwnSubtree) {
  Drop(1, 1, 1, {"msgbox ok \"Can not move node to itself !!!\""}, false);
  Drop(1, 2, 1, {"msgbox ok \"Can not move node to destination which is in subtree of source node!!!\""}, false);
  // Moving the root is refused without any message box, unlike the two drops before.
  Drop(0, 4, 1, {}, false);
  EXPECT_EQ(Shape(), kFixture);
  EXPECT_FALSE(Editor().IsModified());

  Drop(4, 1, 1, {}, true);
  EXPECT_EQ(Shape(), L"Streets[Lanes[Kerb,Bus lane,Cycle lane]]");
  // A dropped row keeps its Id 4 and only changes its parent, whereas a cut and paste gives the
  // feature a new Id.
  EXPECT_EQ(Table().FindById(4)->ParentId, 1);
  ExpectInStep();

  // Copying a group onto itself is allowed where moving it is not. The copy holds the three
  // features, not a further copy of itself.
  Drop(1, 1, 2, {}, true);
  EXPECT_EQ(Shape(), L"Streets[Lanes[Lanes[Kerb,Bus lane,Cycle lane],Kerb,Bus lane,Cycle lane]]");
  EXPECT_TRUE(Editor().IsModified());
  ExpectInStep();
}

TEST_F(TreeEditing, SortOrdersCaseSensitivelyKeepsTheSelectionAndIsAnEdit) {
  // The names tell the two ways of comparing apart: by character code "B" (66) comes before "a"
  // (97), while ignoring case would put "a" first.
  Table().FindById(2)->Name = L"a";
  Table().FindById(3)->Name = L"B";
  // The names were changed in the table only, so the rows have to be rebuilt from it before
  // anything is compared.
  Editor().ReloadTree();
  Select({2});
  Command(Dialog::kSortCommand, {"window 5270", "click IDCANCEL"});
  EXPECT_EQ(Shape(), L"Streets[Lanes[a,B],Kerb]");

  // Box 5274 limits the sort to the selected rows; the full sort below has to clear it.
  Command(Dialog::kSortCommand, {"window 5270", "check 5274", "click IDOK"});
  EXPECT_EQ(Shape(), L"Streets[Lanes[a,B],Kerb]") << "one selected row has nothing to change places with";

  Command(Dialog::kSortCommand, {"window 5270", "select 5271 0", "uncheck 5274", "check 5272", "click IDOK"});
  EXPECT_EQ(Shape(), L"Streets[Kerb,Lanes[B,a]]");
  // The rows keep their Ids (and pictures) until a save numbers them in the new order.
  EXPECT_TRUE(RenumberedIds().empty());
  EXPECT_EQ(Table().FindById(2)->Name, L"a");
  EXPECT_EQ(Table().FindById(4)->Name, L"Kerb");
  // The selection belongs to the feature and not to its position: "a" is now the second child of
  // Lanes and still the selected row.
  EXPECT_EQ(Tree().GetItemText(Tree().GetFirstSelectedItem()), L"a");
  EXPECT_EQ(Tree().GetSelectedCount(), 1);
  EXPECT_NE(Tree().GetItemState(Row(1), TVIS_EXPANDED) & TVIS_EXPANDED, 0u) << "the whole tree is open";
  EXPECT_TRUE(Editor().IsModified());
  ExpectInStep();

  // Only the direction is changed here. The scope comes from the previous sort, so both levels are
  // reversed.
  Command(Dialog::kSortCommand, {"window 5270", "check 5273", "click IDOK"});
  EXPECT_EQ(Shape(), L"Streets[Lanes[a,B],Kerb]");
  EXPECT_FALSE(CurrentSortSettings().ascending) << "the settings stay for the next sort";
}

TEST_F(TreeEditing, RenumberingMovesTheFeaturePicturesWithTheirFeatures) {
  FeatureTable& table = Table();
  const CString folder = FeaturePreviewTableFolder(table.GetDataSourceName(), table.GetName(), true);
  ASSERT_FALSE(folder.IsEmpty());
  const auto picture = [&](int id) { return std::filesystem::path(GetFeaturePreviewPath(id, table.GetDataSourceName(), table.GetName()).GetString()); };
  // Gives the first line of a picture file, or an empty text when the file is missing, so a lost
  // picture shows up as a mismatch.
  const auto read = [&](int id) {
    std::ifstream in(picture(id));
    std::string text;
    std::getline(in, text);
    return text;
  };
  // Plain text is enough to tell the files apart. Each stream is a temporary that closes at the
  // end of its statement, so the contents are written out before the renumbering moves the files.
  std::ofstream(picture(2)) << "bus";
  std::ofstream(picture(3)) << "cycle";
  ChangedFeatureIds().clear();

  Editor().RenumberFeatures(table);
  EXPECT_TRUE(RenumberedIds().empty()) << "the order already matches the Ids";
  EXPECT_EQ(read(2), "bus");

  Select({3});
  // The Ids now read 0, 1, 3, 2, 4 from top to bottom, so 3 has to become 2 and 2 become 3.
  Command(Dialog::kMoveUpCommand);
  ChangedFeatureIds().clear();
  Editor().RenumberFeatures(table);
  // A swap is the hard case for the pictures: moving one file straight onto the other's name would
  // lose one of them.
  const std::vector<std::pair<int, int>> swapped{{2, 3}, {3, 2}};
  EXPECT_EQ(RenumberedIds(), swapped);
  EXPECT_EQ(read(2), "cycle");
  EXPECT_EQ(read(3), "bus");
  EXPECT_EQ(table.FindById(2)->Name, L"Cycle lane");
}

TEST_F(TreeEditing, FindListFiltersTheTreesRowsAndStandsInForTheTree) {
  Table().FindById(1)->Name = L"Lining";
  Table().FindById(2)->Name = L"Linework";
  Table().FindById(4)->Name = L"OUTLINE";
  Editor().ReloadTree();
  Select({2});
  Command(Dialog::kFindFeatureCommand);
  // The find list is dereferenced below, so the test cannot go on unless the list view is open.
  ASSERT_TRUE(Editor().InListView());
  EXPECT_FALSE(Tree().IsWindowVisible());
  AcadFTEFindFeature& find = *Editor().FindList();
  EXPECT_TRUE(find.IsWindowVisible());
  // Reads the list anew at each call, so the same lambda serves after every filter change.
  const auto rows = [&find] {
    std::vector<std::wstring> texts;
    for (int row = 0; row < find.List().GetItemCount(); ++row) texts.push_back(find.List().GetItemText(row, 0));
    return texts;
  };
  // The rows follow the order of the tree, groups included, but the root is not listed.
  EXPECT_EQ(rows(), (std::vector<std::wstring>{L"Lining", L"Linework", L"Cycle lane", L"OUTLINE"}));
  EXPECT_EQ(find.GetSelectedFeatureId(), 2) << "the tree's selection carries over";

  // The filter matches anywhere in the name and ignores case, so "lin" finds OUTLINE but not Cycle
  // lane. The list changes with the text, without a further command.
  find.GetDlgItem(AcadFTEFindFeature::kFilterEdit)->userSetText(L"lin");
  EXPECT_EQ(rows(), (std::vector<std::wstring>{L"Lining", L"Linework", L"OUTLINE"}));
  // Entry 0 of the type filter stands for groups. It works together with the text filter, so
  // Lining goes although its name still matches.
  find.GetDlgItem(AcadFTEFindFeature::kTypeFilter)->userCheck(false, {nw::ui::ItemRef::byIndex(0)});
  EXPECT_EQ(rows(), (std::vector<std::wstring>{L"Linework", L"OUTLINE"})) << "groups unticked";

  // Row 1 of the filtered list is OUTLINE, Id 4; list positions are not Ids.
  find.List().userSelect({nw::ui::ItemRef::byIndex(1)});
  ASSERT_NE(Editor().GetCurrentFeature(), nullptr);
  EXPECT_EQ(Editor().GetCurrentFeature()->Id, 4);
  Command(Dialog::kNewFeatureCommand, {"msgbox ok \"Please, switch to tree view to perform this operation.\""});
  Command(Dialog::kSortCommand, {"msgbox ok \"switch to tree view\""});
  EXPECT_FALSE(Editor().IsModified());

  // Deleting needs no place in the tree, so it is allowed here, and the feature leaves the list,
  // the hidden tree and the table together.
  Command(Dialog::kDeleteCommand, {"msgbox yes \"Are you sure\""});
  EXPECT_EQ(rows(), (std::vector<std::wstring>{L"Linework"}));
  EXPECT_EQ(Shape(), L"Streets[Lining[Linework,Cycle lane]]");
  EXPECT_TRUE(Editor().IsModified());

  // Linework, the row picked here, must be the tree's selection after switching back.
  find.List().userSelect({nw::ui::ItemRef::byIndex(0)});
  Command(Dialog::kFindFeatureCommand);
  EXPECT_FALSE(Editor().InListView());
  EXPECT_TRUE(Tree().IsWindowVisible());
  EXPECT_EQ(Tree().GetSelectedItem(), Row(2));
  ExpectInStep();
}

}  // namespace
