// The feature table editor over a SQLite standard: QVSFTETABLEEDIT opening one table for an
// editing user and all of them for a read-only one, the symbology panel, and what the save
// questions of the exits do with an edit (Yes saves under the next version, No discards,
// Cancel keeps).
#include "autocad/fte/acadftedialog.h"
#include "autocad/fte/dictversiondlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <filesystem>

#include "autocad/common/commands.h"
#include "autocad/fte/fteoptionsdialog.h"
#include "autocad/fte/fteoptionstabspec.h"
#include "autocad/main/commandtable.h"
#include "autocad/main/pluginstate.h"
#include "autocad/main/privileges.h"
#include "autocad/main/reactors.h"
#include "kelnorlib/qzdbwin.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/dbapserv.h"
#include "platform/ui/combobox.h"
#include "platform/ui/messageloop.h"
#include "platform/ui/scripteddriver.h"
#include "platform/win/codepage.h"
#include "platform/win/shellfolders.h"
#include "qvslib/src/ftm/dictionarycache.h"
#include "qvslib/src/ftm/elementclass.h"
#include "qvslib/src/ftm/featuretable.h"
#include "qvslib/src/ftm/featuretabledb.h"
#include "qvslib/src/ftm/xmlobjectcache.h"
#include "tests/autocad/fte/editorsession.h"
#include "tests/qvslib/featuretablefixture.h"
#include "tests/support/testenv.h"

namespace {

using tabletest::MakeRow;
using Dialog = AcadFTEDialog;

// Fixture for the dialog tests. On top of the base session it stores a second table, grants
// rights, plays user input and reads results back from the database. The tests rely on the row ids
// of Streets: 0 is the root row, 1 the group Lanes, 2 Bus lane and 3 Cycle lane inside it, and 4
// Kerb beside the group.
class FeatureTableEditor : public EditorSession {
 protected:
  void SetUp() override {
    EditorSession::SetUp();
    // A second stored table is needed for the choice between one table and several; with Streets
    // alone the editing user would have nothing to be warned about.
    StoreTable(L"Canals");
    nw::plugin::Plugin().profile.lockedFeatureTables = L"Streets,Canals";
  }

  // A user held to the two tables, with or without the right to edit them.
  static void Grant(bool edit) {
    // Viewing and locking are granted in both cases, so the edit right is the one difference
    // between the two kinds of user.
    const std::uint32_t rights =
        nw::plugin::kPrivLockFeatureTables | nw::plugin::kPrivViewFeatureTables | (edit ? nw::plugin::kPrivEditFeatureTable : 0);
    GrantRights(rights);
  }
  // Runs the command with the given answers ready for whatever it asks. An empty list means that
  // no question is expected.
  static void RunEditorCommand(std::initializer_list<std::string> steps) {
    nw::ui::ScriptedDriver driver(steps);
    // Declared after the driver and therefore destroyed before it, so the installation never
    // outlives the driver it refers to.
    nw::ui::ScopedUiDriver installed(driver);
    // The command is looked up by name in the command table instead of being called directly, so
    // its registration is exercised too. If no row has the name, nothing runs, and the callers
    // notice it by the editor that is not there.
    for (const auto& row : nw::plugin::CommandTable())
      if (std::wstring(row.name) == L"QVSFTETABLEEDIT") nw::plugin::RunCommandRow(row);
    driver.finish();
  }
  // Walks the top level only. Each opened table has one root row there, so the result is the list
  // of open tables in display order.
  static std::vector<std::wstring> RootTexts(const DraftingTree& tree) {
    std::vector<std::wstring> texts;
    for (HTREEITEM item = tree.GetRootItem(); item != nullptr; item = tree.GetNextSiblingItem(item))
      texts.push_back(tree.GetItemText(item));
    return texts;
  }
  // Dereferences without a check: a test must have opened an editor first, and asserts on
  // CurrentFeatureTableEditor() itself where its absence is a possible outcome.
  static AcadFTEDialog& Editor() { return *CurrentFeatureTableEditor(); }
  // Selects the row of the feature Id as the user would.
  static void SelectRow(int id) {
    // Rows are found by their item data, which holds the feature Id; id 0 finds the root row. A
    // failed assertion leaves only this helper, so the calling test goes on with the earlier
    // selection.
    DraftingTree& tree = Editor().Tree();
    const HTREEITEM item = tree.FindItemByData(tree.GetRootItem(), id);
    ASSERT_NE(item, nullptr);
    tree.EnsureVisible(item);
    tree.SelectItem(item);
  }
  // Renames the selected feature by typing into the name edit.
  static void Rename(const std::wstring& name) { Editor().GetDlgItem(Dialog::kNameEdit)->userSetText(name); }
  // Asks the database through a fresh object, so the answer does not depend on what the open
  // editor holds in memory.
  static CString StoredVersion(const CString& table) {
    FeatureTableDB history;
    history.SetTableName(table);
    return history.GetTableVersion();
  }
  // Loads the table anew for each call, which separates what was saved from what is merely edited.
  // An unknown id gives an empty name, so a comparison with an expected name fails instead of
  // crashing.
  static CString StoredName(const CString& table, int id) {
    FeatureTable stored(1);
    stored.Load(table);
    const Feature* feature = stored.FindById(id);
    return feature != nullptr ? feature->Name : CString();
  }
  static bool Visible(int id) { return Editor().GetDlgItem(id)->IsWindowVisible() != FALSE; }
};

TEST_F(FeatureTableEditor, AnEditingUserGetsTheFirstTableAfterTheMultipleTablesMessage) {
  Grant(true);
  // The backslashes are doubled, so the script receives the characters \r\n as escapes and not as
  // real line breaks.
  RunEditorCommand({"msgbox ok \"Multiple tables are supported only in read only mode.\\r\\nOnly first table "
                    "'Streets' will be opened for editing.\""});
  ASSERT_NE(CurrentFeatureTableEditor(), nullptr);
  EXPECT_EQ(RootTexts(Editor().Tree()), std::vector<std::wstring>{L"Streets"});
  // The maintenance state is 1 while the table is open for editing; the read-only case below
  // expects 0.
  EXPECT_EQ(GlobalCommands.state.tableMaintenance, 1);
  CFTEDlgFrame* frame = GetFeatureTableEditorFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetName(), L"Feature Table: Streets");
  EXPECT_EQ(frame->GetPaletteCount(), 1);
  EXPECT_FALSE(Editor().IsReadOnly());
  EXPECT_FALSE(Editor().IsModified());
  // The root row is selected and open, its children in table order.
  const DraftingTree& tree = Editor().Tree();
  EXPECT_EQ(tree.GetSelectedItem(), tree.GetRootItem());
  const HTREEITEM lanes = tree.GetChildItem(tree.GetRootItem());
  EXPECT_EQ(tree.GetItemText(lanes), L"Lanes");
  EXPECT_EQ(tree.GetItemText(tree.GetChildItem(lanes)), L"Bus lane");
  EXPECT_EQ(tree.GetItemText(tree.GetNextSiblingItem(lanes)), L"Kerb");
  // Rows show the picture of their feature's element class (a line: picture 2).
  int image = -1, selected = -1;
  tree.GetItemImage(tree.GetNextSiblingItem(lanes), image, selected);
  EXPECT_EQ(image, 2);
}

TEST_F(FeatureTableEditor, AReadOnlyUserGetsEveryTableWithoutAMessage) {
  Grant(false);
  // The empty script is part of the check: two tables are opened, yet the message about multiple
  // tables belongs to editing users only.
  RunEditorCommand({});
  ASSERT_NE(CurrentFeatureTableEditor(), nullptr);
  EXPECT_EQ(RootTexts(Editor().Tree()), (std::vector<std::wstring>{L"Streets", L"Canals"}));
  EXPECT_TRUE(Editor().IsReadOnly());
  EXPECT_EQ(GlobalCommands.state.tableMaintenance, 0);

  // Every panel control is shown disabled, and typing changes nothing.
  SelectRow(4);
  ASSERT_TRUE(Visible(Dialog::kNameEdit));
  EXPECT_FALSE(Editor().GetDlgItem(Dialog::kNameEdit)->IsWindowEnabled());
  // The text is forced into the disabled edit on purpose. The model must stay unchanged even if a
  // change reaches the control, so the name is compared in the model and not in the edit.
  Rename(L"Edge");
  EXPECT_FALSE(Editor().IsModified());
  EXPECT_EQ(Editor().Model().FindNode(4, 0)->GetFeatureName(), L"Kerb");
  // Nothing is asked at the exits.
  EXPECT_TRUE(Editor().CanClose());
}

TEST_F(FeatureTableEditor, ThePanelShowsWhatTheSelectedRowIs) {
  Grant(true);
  const std::vector<CString> tables{L"Streets"};
  OpenFeatureTableEditor(tables, false);
  // The root row carries the data 0, so the same search by id finds it.
  SelectRow(0);
  EXPECT_FALSE(Visible(Dialog::kNameEdit)) << "the table's root row has no name";
  EXPECT_FALSE(Visible(Dialog::kNameLabel));
  SelectRow(1);
  EXPECT_TRUE(Visible(Dialog::kNameEdit));
  EXPECT_FALSE(Visible(Dialog::kElementTypeList)) << "a group has no type";
  EXPECT_FALSE(Visible(Dialog::kLayerCheck));
  SelectRow(2);
  EXPECT_EQ(Editor().GetCurrentFeature()->Name, L"Bus lane");
  EXPECT_TRUE(Visible(Dialog::kElementTypeList));
  EXPECT_TRUE(Visible(Dialog::kLayerCheck));
  // Compared with the feature's own level check instead of a fixed value: the list is shown
  // exactly when the check is set, whatever the stored row says.
  EXPECT_EQ(Visible(Dialog::kLayerList), Editor().GetCurrentFeature()->Symbology.Check(bCheckLevel) != 0);

  // Typing renames the feature and its row at once; the name is no longer generated.
  Rename(L"Bus way");
  EXPECT_EQ(Editor().GetCurrentFeature()->Name, L"Bus way");
  EXPECT_EQ(Editor().Tree().GetItemText(Editor().Tree().GetSelectedItem()), L"Bus way");
  // The flag has to go when a name is typed, as it marks the name as derived from the symbology.
  EXPECT_EQ(Editor().GetCurrentFeature()->Flags & Dialog::kNameFromSymbology, 0);
  EXPECT_TRUE(Editor().IsModified());
  EXPECT_EQ(ChangedFeatureIds(), std::vector<int>{2});

  // Hidden on a group marks the whole group; unchecking clears every status bit below it.
  SelectRow(1);
  Editor().GetDlgItem(Dialog::kHiddenCheck)->userCheck(true, {});
  // The group 1 and both its children 2 and 3 must carry the bit, which shows that the check box
  // acts on the branch and not just on the selected row.
  for (int id : {1, 2, 3}) EXPECT_TRUE(Editor().Model().FindNode(id, 0)->GetFeature()->Flags & 0x200) << id;
  EXPECT_TRUE(Editor().IsItemGrayed(Editor().Tree().FindItemByData(Editor().Tree().GetRootItem(), 3)));
  Editor().GetDlgItem(Dialog::kHiddenCheck)->userCheck(false, {});
  // The mask 0xE200 is the hidden bit 0x200 plus the three bits of 0xE000, so this is wider than
  // undoing the check above: none of the four may remain on the child.
  EXPECT_EQ(Editor().Model().FindNode(3, 0)->GetFeature()->Flags & 0xE200, 0);
}

TEST_F(FeatureTableEditor, ChangingTheElementTypeReloadsTheOptionTabs) {
  Grant(true);
  const std::vector<CString> tables{L"Streets"};
  OpenFeatureTableEditor(tables, false);
  SelectRow(2);
  // The feature must not be a text already, otherwise the font check could be visible from the
  // start and the change below would prove nothing.
  ASSERT_NE(Editor().GetCurrentFeature()->Symbology.iElementClass, FEATURETYPE_TEXT);
  CWnd* fontCheck = Editor().OptionsDialog()->GetSpecTab()->GetDlgItem(FTEOptionsTabSpec::kFontCheck);
  ASSERT_NE(fontCheck, nullptr);
  EXPECT_FALSE(fontCheck->IsWindowVisible());
  auto* types = dynamic_cast<CComboBox*>(Editor().GetDlgItem(Dialog::kElementTypeList));
  ASSERT_NE(types, nullptr);
  int text = -1;
  // The position is searched by item data because the order of the list need not follow the class
  // numbers. Without a match the index stays -1 and the assertion below stops the test.
  for (int i = 0; i < types->GetCount(); ++i)
    if (static_cast<int>(types->GetItemData(i)) == FEATURETYPE_TEXT) text = i;
  ASSERT_GE(text, 0);
  // Selects as a user does, so that the dialog is notified; a plain SetCurSel on a combo box sends
  // no selection change to its parent.
  types->userSelect({nw::ui::ItemRef::byIndex(text)});
  EXPECT_EQ(Editor().GetCurrentFeature()->Symbology.iElementClass, FEATURETYPE_TEXT);
  // The type's own options are shown at once, without selecting the row again.
  EXPECT_TRUE(fontCheck->IsWindowVisible());
}

// One editor goes through all three answers, and each step starts from the state the one before
// left: Cancel must keep the edit alive so that Yes has something to save, and No is then tried on
// a second edit.
TEST_F(FeatureTableEditor, SaveQuestionYesSavesNoDiscardsCancelKeeps) {
  Grant(true);
  const std::vector<CString> tables{L"Streets"};
  OpenFeatureTableEditor(tables, false);
  SelectRow(3);
  Rename(L"Bike lane");
  ASSERT_TRUE(Editor().IsModified());

  {
    // Each script lives in its own block, so one driver is removed before the next is installed.
    // The quoted text may be just a part of the message, as the shorter scripts below show.
    nw::ui::ScriptedDriver driver({"msgbox cancel \"Save changes to Feature Table:\\n'Streets'\""});
    nw::ui::ScopedUiDriver installed(driver);
    EXPECT_FALSE(Editor().CanClose());
    driver.finish();
  }
  EXPECT_TRUE(Editor().IsModified()) << "Cancel keeps the changes";
  EXPECT_EQ(StoredVersion(L"Streets"), L"1.0");

  {
    // Yes leads on to the version dialog, window 4090. Its proposal is accepted as it stands: 1.0
    // becomes 1.1.
    nw::ui::ScriptedDriver driver({"msgbox yes \"'Streets'\"", "window 4090", "click IDOK"});
    nw::ui::ScopedUiDriver installed(driver);
    EXPECT_TRUE(Editor().CanClose());
    driver.finish();
  }
  EXPECT_FALSE(Editor().IsModified()) << "a successful save marks the editor unchanged";
  EXPECT_EQ(StoredVersion(L"Streets"), L"1.1") << "the next version was proposed";
  EXPECT_EQ(StoredName(L"Streets", 3), L"Bike lane");

  // No discards: nothing reaches the database.
  SelectRow(4);
  Rename(L"Edge");
  {
    nw::ui::ScriptedDriver driver({"msgbox no"});
    nw::ui::ScopedUiDriver installed(driver);
    EXPECT_TRUE(Editor().CanClose());
    driver.finish();
  }
  // Discarding also clears the modified state, so the next exit would not ask about the same edit
  // again.
  EXPECT_FALSE(Editor().IsModified());
  EXPECT_EQ(StoredName(L"Streets", 4), L"Kerb");
  EXPECT_EQ(StoredVersion(L"Streets"), L"1.1");
}

// An edit whose feature is no longer the current one is still offered for saving.
TEST_F(FeatureTableEditor, ChangesAreAskedForWithoutACurrentFeature) {
  Grant(true);
  const std::vector<CString> tables{L"Streets"};
  OpenFeatureTableEditor(tables, false);
  SelectRow(4);
  Rename(L"Edge");
  // Hiding and showing drops the current feature but not the edit. The question at the exit must
  // therefore depend on the modified state and not on a feature being selected.
  Editor().ShowWindow(SW_HIDE);
  Editor().ShowWindow(SW_SHOW);
  ASSERT_EQ(Editor().GetCurrentFeature(), nullptr) << "showing the window clears the current feature";
  nw::ui::ScriptedDriver driver({"msgbox cancel \"'Streets'\""});
  nw::ui::ScopedUiDriver installed(driver);
  EXPECT_FALSE(Editor().CanClose());
  driver.finish();
}

// QUIT gives the open editor its chance to save before the host goes away.
TEST_F(FeatureTableEditor, QuitAsksToSaveTheEditorsChanges) {
  Grant(true);
  const std::vector<CString> tables{L"Streets"};
  OpenFeatureTableEditor(tables, false);
  SelectRow(4);
  Rename(L"Edge");
  wcscpy(GlobalCommands.state.currentFeatureTableName, L"Streets");  // the session's active table
  // The reactor has to exist before the command notification below, which is sent to it directly
  // in place of the host.
  nw::plugin::RegisterEditorReactor();
  {
    nw::ui::ScriptedDriver driver({"msgbox no \"'Streets'\""});
    nw::ui::ScopedUiDriver installed(driver);
    nw::plugin::EditorReactor()->commandWillStart(L"QUIT");
    driver.finish();
  }
  // Ends the simulated QUIT as a cancelled command while the reactor is still registered; it is
  // removed only afterwards.
  nw::plugin::EditorReactor()->commandCancelled(L"QUIT");
  nw::plugin::RemoveReactors();
  EXPECT_EQ(StoredName(L"Streets", 4), CString(L"Kerb")) << "No keeps the stored table";
}

TEST_F(FeatureTableEditor, CancelledQuestionKeepsTheOldEditorAtTheNextOpen) {
  Grant(true);
  const std::vector<CString> tables{L"Streets"};
  OpenFeatureTableEditor(tables, false);
  // Kept for comparing identity: after the refused open the same object must still be the current
  // editor, not a new one showing the same table.
  AcadFTEDialog* first = CurrentFeatureTableEditor();
  SelectRow(4);
  Rename(L"Edge");
  {
    nw::ui::ScriptedDriver driver({"msgbox cancel"});
    nw::ui::ScopedUiDriver installed(driver);
    // Opening another table first has to get rid of the old editor, which asks about its changes.
    // Cancel there stops the whole open, so Canals is never shown.
    OpenFeatureTableEditor({L"Canals"}, false);
    driver.finish();
  }
  EXPECT_EQ(CurrentFeatureTableEditor(), first);
  EXPECT_EQ(RootTexts(Editor().Tree()), std::vector<std::wstring>{L"Streets"});

  // The teardown of the plug-in asks Yes or No only; No leaves the database as it was.
  nw::ui::ScriptedDriver driver({"msgbox no \"'Streets'\""});
  // Stays installed to the end of the test, since the question comes from inside
  // CloseFeatureTableEditor().
  nw::ui::ScopedUiDriver installed(driver);
  wcscpy(GlobalCommands.state.currentFeatureTableName, L"Streets");
  EXPECT_TRUE(CloseFeatureTableEditor());
  driver.finish();
  EXPECT_EQ(CurrentFeatureTableEditor(), nullptr);
  EXPECT_EQ(StoredName(L"Streets", 4), L"Kerb");
}

TEST_F(FeatureTableEditor, TheConformDialogMakesTheEditorReadOnlyWhileItLives) {
  Grant(true);
  const std::vector<CString> tables{L"Streets"};
  // The user has the edit right, so the read-only state can come only from the second argument.
  OpenFeatureTableEditor(tables, true);
  EXPECT_TRUE(Editor().IsReadOnly());
  CloseFeatureTableEditor();
  EXPECT_FALSE(IsFeatureTableReadOnly(GlobalCommands.state)) << "released with the editor";
}

TEST_F(FeatureTableEditor, ClosingThePaletteSetAsksAndCancelKeepsItOpen) {
  Grant(true);
  const std::vector<CString> tables{L"Streets"};
  OpenFeatureTableEditor(tables, false);
  SelectRow(4);
  Rename(L"Edge");
  CFTEDlgFrame* frame = GetFeatureTableEditorFrame();
  {
    nw::ui::ScriptedDriver driver({"msgbox cancel \"'Streets'\""});
    nw::ui::ScopedUiDriver installed(driver);
    // WM_CLOSE goes to the frame, not to the editor, so the palette set must pass the question on
    // and respect a refusal.
    frame->SendMessage(WM_CLOSE);
    driver.finish();
  }
  EXPECT_TRUE(frame->IsWindowVisible());
  EXPECT_EQ(frame->GetPaletteCount(), 1);
  EXPECT_NE(Editor().GetSafeHwnd(), nullptr);

  {
    nw::ui::ScriptedDriver driver({"msgbox no \"'Streets'\""});
    nw::ui::ScopedUiDriver installed(driver);
    frame->SendMessage(WM_CLOSE);
    driver.finish();
  }
  EXPECT_FALSE(frame->IsWindowVisible());
  EXPECT_EQ(frame->GetPaletteCount(), 0);
  ASSERT_EQ(CurrentFeatureTableEditor() != nullptr, true) << "the editor object stays for the next open";
  // The object survives while its window is gone, so code that holds the editor has to check the
  // window handle as well as the pointer. GetSafeHwnd() gives null here.
  EXPECT_EQ(Editor().GetSafeHwnd(), nullptr);
  EXPECT_EQ(StoredName(L"Streets", 4), L"Kerb");
}

TEST_F(FeatureTableEditor, EscapeIsIgnoredAndEnterDoesNotClose) {
  Grant(true);
  const std::vector<CString> tables{L"Streets"};
  OpenFeatureTableEditor(tables, false);
  SelectRow(4);
  CWnd* name = Editor().GetDlgItem(Dialog::kNameEdit);
  // The focus is set first because the keys are meant for the edit, from where a dialog normally
  // turns Escape into IDCANCEL and Enter into IDOK.
  name->SetFocus();
  name->userKey(VK_ESCAPE, {});
  name->userKey(VK_RETURN, {});
  // Both are checked because the default handlers end a dialog through EndDialog, which for a
  // modeless one hides the window without destroying it; the handle alone would not show that.
  EXPECT_NE(Editor().GetSafeHwnd(), nullptr);
  EXPECT_TRUE(Editor().IsWindowVisible());
}

TEST_F(FeatureTableEditor, DictionaryExportsWriteTheTableOrTheSelectedBranches) {
  Grant(true);
  const std::vector<CString> tables{L"Streets"};
  OpenFeatureTableEditor(tables, false);
  // The name has two dots on purpose. Cutting it at the first one would give Roads.DICT, whose
  // absence is checked after the export.
  const std::wstring chosen = (dir_.path() / "Roads.new.dict").wstring();
  {
    nw::ui::ScriptedDriver driver({"file \"" + nw::toUtf8(chosen) + "\"", "msgbox ok \"Feature table exported successfully.\""});
    nw::ui::ScopedUiDriver installed(driver);
    Editor().SendMessage(WM_COMMAND, Dialog::kExportToDictionaryCommand, 0);
    driver.finish();
  }
  // The cache folder is switched only for the load and reset before the assertion, as a failing
  // ASSERT returns at once and would leave the folder set for later tests.
  DictionaryCache().SetFolder(CString(dir_.path().wstring().c_str()), L"");
  FeatureTable whole(1);
  const bool loaded = whole.LoadFromDictionaryFile(CString(chosen.c_str()), true);
  DictionaryCache().SetFolder(L"", L"");
  ASSERT_TRUE(loaded) << "written under the name chosen";
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "Roads.DICT"));
  EXPECT_EQ(whole.Features().size(), 5u);

  // One feature inside a group goes under the root row; the editor keeps its state.
  SelectRow(3);
  const std::wstring part = (dir_.path() / "Part.dict").wstring();
  {
    nw::ui::ScriptedDriver driver({"file \"" + nw::toUtf8(part) + "\"", "msgbox ok \"Selected items exported successfully.\""});
    nw::ui::ScopedUiDriver installed(driver);
    Editor().SendMessage(WM_COMMAND, Dialog::kExportSelectionCommand, 0);
    driver.finish();
  }
  DictionaryCache().SetFolder(CString(dir_.path().wstring().c_str()), L"");
  FeatureTable selection(1);
  const bool read = selection.LoadFromDictionaryFile(CString(part.c_str()), true);
  DictionaryCache().SetFolder(L"", L"");
  ASSERT_TRUE(read);
  ASSERT_EQ(selection.Features().size(), 1u);
  EXPECT_EQ(selection.Features().front()->Name, L"Cycle lane");
  // Cycle lane has the parent 1 in Streets. Its group is not exported with it, so in the new file
  // it must hang under the root, 0, and not refer to a missing parent.
  EXPECT_EQ(selection.Features().front()->ParentId, 0);
  EXPECT_FALSE(Editor().IsModified());

  // An existing file of the written name is asked about before it is replaced.
  {
    // The file exists from the export just above, which is what brings up the question.
    nw::ui::ScriptedDriver driver({"file \"" + nw::toUtf8(part) + "\"", "msgbox no \"Part.dict' already exists\""});
    nw::ui::ScopedUiDriver installed(driver);
    Editor().SendMessage(WM_COMMAND, Dialog::kExportSelectionCommand, 0);
    driver.finish();
  }
}

TEST_F(FeatureTableEditor, LayoutFollowsTheWindowAndTheSplitter) {
  Grant(true);
  const std::vector<CString> tables{L"Streets"};
  OpenFeatureTableEditor(tables, false);
  const auto rectOf = [](int id) {
    RECT rect;
    Editor().GetDlgItem(id)->GetWindowRect(&rect);
    return rect;
  };
  // The positions are measured before the resize, and the expected sizes are worked out from them,
  // so the test does not depend on the size the controls get from the dialog font.
  const RECT name = rectOf(Dialog::kNameEdit);
  const RECT hidden = rectOf(Dialog::kHiddenCheck);
  const int panelHeight = hidden.bottom - name.top + Dialog::kPanelMargin;
  // The pane never gets less room than its tab control needs to hold the largest page.
  const CSize paneRoom = Editor().OptionsDialog()->PaneSize();
  // The default width is scaled by the measured height over 180, multiplying first to keep the
  // precision of the integers: a height of 360 would double it. The room the tab control needs is
  // the lower limit.
  const int pane = std::max<int>((hidden.bottom - name.top) * Dialog::kDefaultPaneWidth / 180, paneRoom.cx);
  const RECT panelBefore = rectOf(Dialog::kPanelFrame);
  Editor().MoveWindow(0, 0, 900, 700, TRUE);
  const RECT tree = rectOf(Dialog::kTree);
  RECT bar;
  Editor().GetToolBar()->GetWindowRect(&bar);
  const int barHeight = bar.bottom - bar.top;
  EXPECT_EQ(tree.top, barHeight + 1) << "the tree starts under the tool bar";
  // With the tree's left edge at 0, its right edge is at 892 - pane, while the pane frame begins
  // at 897 - pane; the 5 pixels between them are left for the splitter.
  EXPECT_EQ(tree.right - tree.left, 900 - pane - 8);
  // Added to the tree's top this gives 675 - panelHeight, which is the panel's top checked next:
  // the tree ends exactly where the panel begins.
  EXPECT_EQ(tree.bottom - tree.top, 700 - 25 - (barHeight + 1) - panelHeight);
  const RECT panel = rectOf(Dialog::kPanelFrame);
  EXPECT_EQ(panel.top, 700 - 25 - panelHeight);
  EXPECT_EQ(rectOf(Dialog::kNameEdit).top - panel.top, name.top - panelBefore.top) << "the name edit moves with the panel";
  const RECT paneFrame = rectOf(Dialog::kPaneFrame);
  EXPECT_EQ(paneFrame.left, 900 - pane - 3);
  EXPECT_EQ(rectOf(Dialog::kHiddenCheck).bottom - rectOf(Dialog::kNameEdit).top, hidden.bottom - name.top)
      << "the panel's controls move together";

  // A positive distance moves the splitter to the right: the tree grows by 30 and the pane loses
  // the same 30 on its left, while its right edge stays.
  Editor().OnSplitterMoved(30);
  EXPECT_EQ(rectOf(Dialog::kTree).right, tree.right + 30);
  EXPECT_EQ(rectOf(Dialog::kPaneFrame).left, paneFrame.left + 30);
  EXPECT_EQ(rectOf(Dialog::kPaneFrame).right, paneFrame.right);

  // In a window as low as the editor's palette gives it, the pane still holds its tab control.
  Editor().MoveWindow(0, 0, 550, 180, TRUE);
  const RECT lowPane = rectOf(Dialog::kPaneFrame);
  EXPECT_EQ(lowPane.right - lowPane.left, paneRoom.cx);
  EXPECT_EQ(lowPane.bottom - lowPane.top, paneRoom.cy);
}

TEST(DictionaryVersion, TheNextVersionFollowsTheNewestOne) {
  struct Case {
    const wchar_t* current;
    int major, minor;
  };
  // 1.999 rolls over to 2.0, since 999 is the highest minor number. The minor part is a whole
  // number and no decimal fraction, so 2.10 gives 2.11, and surrounding blanks are ignored. An
  // empty text and one without a dot, such as 3, count as no version and start at 0.1.
  const Case cases[] = {{L"1.999", 2, 0}, {L"1.5", 1, 6}, {L"", 0, 1}, {L"3", 0, 1}, {L" 2.10 ", 2, 11}};
  for (const Case& c : cases) {
    // Begin at -1, which no case expects, so an output left unset is noticed.
    int major = -1, minor = -1;
    ProposeNextVersion(c.current, major, minor);
    EXPECT_EQ(major, c.major) << c.current;
    EXPECT_EQ(minor, c.minor) << c.current;
  }
}

// After the insert the tree reads Lanes 1, Tram lane 20, Bus lane 2, Cycle lane 3, Kerb 4. Saving
// numbers the rows from the top as 1 to 5, so Bus lane moves from 2 to 3 and the renamed Kerb from
// 4 to 5.
TEST_F(FeatureTableEditor, SavingRenumbersInTreeOrderAndSelectsTheFeatureAgain) {
  Grant(true);
  const std::vector<CString> tables{L"Streets"};
  OpenFeatureTableEditor(tables, false);
  // A new feature with a high Id as the group's first child.
  auto added = MakeRow(20, 1, 2, 3, L"Tram lane", L"");
  ASSERT_TRUE(Editor().Model().InsertFeature(added, 1, CFeatureTree::kFirstChild, 0));
  // The feature was put straight into the model, so the tree control has to be rebuilt to show it.
  // The row is selected only after that, as the rebuild replaces the items.
  Editor().ReloadTree();
  SelectRow(4);
  Rename(L"Edge");

  // A cancelled version dialog saves nothing and keeps the changes.
  {
    nw::ui::ScriptedDriver driver({"window 4090", "click IDCANCEL"});
    nw::ui::ScopedUiDriver installed(driver);
    Editor().SendMessage(WM_COMMAND, Dialog::kExportToDatabase, 0);
    driver.finish();
  }
  EXPECT_TRUE(Editor().IsModified());
  EXPECT_EQ(StoredVersion(L"Streets"), L"1.0");

  {
    // Controls 4167 and 4169 take the major and minor number. Typing 2 and 0 replaces the proposed
    // version, and 2.0 is what must be stored.
    nw::ui::ScriptedDriver driver({"window 4090", "set 4167 \"2\"", "set 4169 \"0\"", "click IDOK"});
    nw::ui::ScopedUiDriver installed(driver);
    Editor().SendMessage(WM_COMMAND, Dialog::kExportToDatabase, 0);
    driver.finish();
  }
  EXPECT_FALSE(Editor().IsModified());
  EXPECT_EQ(StoredVersion(L"Streets"), L"2.0");
  EXPECT_EQ(StoredName(L"Streets", 2), L"Tram lane") << "Ids follow the tree";
  EXPECT_EQ(StoredName(L"Streets", 3), L"Bus lane");
  EXPECT_EQ(StoredName(L"Streets", 5), L"Edge");
  const DraftingTree& tree = Editor().Tree();
  EXPECT_EQ(tree.GetItemText(tree.GetSelectedItem()), L"Edge") << "the feature is selected again";
  // The selection has to be restored through the new Id: looking for the old 4 would now find
  // Cycle lane.
  EXPECT_EQ(tree.GetItemData(tree.GetSelectedItem()), 5u);
}

TEST_F(FeatureTableEditor, ValueListsSelectTheStoredNameAndAddMissingColours) {
  Grant(true);
  const std::vector<CString> tables{L"Streets"};
  OpenFeatureTableEditor(tables, false);
  // Both references point into the editor's model, so later edits are seen through them; they hold
  // only as long as these features are not replaced.
  Feature& bus = *Editor().Model().FindNode(2, 0)->GetFeature();
  // DASHED is there as a trap: a combo box search by beginning, which ignores case, would stop at
  // it when looking for dash.
  SetText(bus.Symbology.rec.cLineStyleNameA, L"DASHED");
  Feature& kerb = *Editor().Model().FindNode(4, 0)->GetFeature();
  kerb.Symbology.Check(bCheckStyle) = 1;
  kerb.Symbology.Check(bCheckColour) = 1;
  SetText(kerb.Symbology.rec.cLineStyleNameA, L"dash");
  kerb.Symbology.rec.iColour = 42;
  // Filled again after both names are set, so the list contains them before it is counted.
  // Selecting the row must then find dash without adding an entry.
  Editor().FillLinetypeList();
  auto& linetypes = dynamic_cast<CComboBox&>(*Editor().GetDlgItem(Dialog::kLinetypeList));
  const int before = linetypes.GetCount();
  SelectRow(4);
  std::wstring text;
  linetypes.GetLBText(linetypes.GetCurSel(), text);
  EXPECT_EQ(text, L"dash") << "the stored name, not the longer one before it that begins with it";
  EXPECT_EQ(linetypes.GetCount(), before) << "nothing is added";
  auto& colours = dynamic_cast<CAcUiColorComboBoxPlus&>(*Editor().GetDlgItem(Dialog::kColourList));
  EXPECT_EQ(colours.GetSelectedColour(), 42) << "a missing colour is added and selected";

  // Choosing a colour writes it into the feature and marks the editor modified.
  colours.userSelect({nw::ui::ItemRef::byText(L"1")});
  EXPECT_EQ(kerb.Symbology.rec.iColour, 1);
  EXPECT_TRUE(Editor().IsModified());
}

TEST_F(FeatureTableEditor, ThePaletteSetKeepsItsLayoutInItsOwnFile) {
  Grant(true);
  const std::filesystem::path root(nw::roamableRootFolder());
  // Removes any earlier file of the report viewer, so that its absence after the close shows that
  // this editor did not write it.
  std::filesystem::remove(root / CReportViewerFrame::kLayoutFile);
  OpenFeatureTableEditor({L"Streets"}, false);
  const RECT floating{40, 50, 640, 450};
  GetFeatureTableEditorFrame()->floatAt(floating);
  // Closing is what writes the layout. Nothing was edited, so no question comes up and no driver
  // is needed.
  ASSERT_TRUE(CloseFeatureTableEditor());
  EXPECT_TRUE(std::filesystem::exists(root / CFTEDlgFrame::kLayoutFile));
  EXPECT_FALSE(std::filesystem::exists(root / CReportViewerFrame::kLayoutFile)) << "the report viewer's is not touched";

  OpenFeatureTableEditor({L"Streets"}, false);
  // The frame is fetched again after the second open, as the earlier one was closed with its
  // editor. Its position must come from the file: 40 on the left and 450 at the bottom.
  const CFTEDlgFrame* frame = GetFeatureTableEditorFrame();
  ASSERT_TRUE(frame->IsFloating());
  EXPECT_EQ(frame->floatRect().left, floating.left);
  EXPECT_EQ(frame->floatRect().bottom, floating.bottom);
}

}  // namespace
