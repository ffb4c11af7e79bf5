// The feature table editor's tool bar and menu, clicked as a user would: each button and menu
// item runs the editor's command, the menus drop down from the bar and from a right click in
// the tree (sub-menus included), and in read-only mode the buttons that change the table are
// greyed and the editor menu stays shut.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "autocad/common/commandline.h"
#include "autocad/common/commands.h"
#include "autocad/fte/acadftedialog.h"
#include "autocad/fte/fteoptionsdialog.h"
#include "autocad/main/pluginstate.h"
#include "autocad/main/privileges.h"
#include "platform/ui/commctrl.h"
#include "platform/ui/messageloop.h"
#include "platform/ui/scripteddriver.h"
#include "qvslib/src/ftm/featuretable.h"
#include "tests/autocad/fte/editorsession.h"

namespace {

using Dialog = AcadFTEDialog;
using nw::ui::ItemRef;

class EditorToolBar : public EditorSession {
 protected:
  void SetUp() override {
    EditorSession::SetUp();
    Grant(true);
  }
  void TearDown() override {
    GlobalCommands.state.sessionReadOnly = 0;
    EditorSession::TearDown();
  }

  static void Grant(bool edit) {
    GrantRights(edit ? kEditingRights : nw::plugin::kPrivViewFeatureTables);
  }
  static void Open() {
    OpenFeatureTableEditor({L"Streets"}, false);
    nw::ui::runIdleUntilQuiet();
  }
  static AcadFTEDialog& Editor() { return *CurrentFeatureTableEditor(); }
  static CFTEToolBar& Bar() { return *static_cast<CFTEToolBar*>(Editor().GetToolBar()); }
  static DraftingTree& Tree() { return Editor().Tree(); }
  static FeatureTable& Table() { return *Editor().Model().GetTableAt(0); }
  static void SelectRow(int id) {
    const HTREEITEM item = Tree().FindItemByData(Tree().GetRootItem(), id);
    ASSERT_NE(item, nullptr);
    Tree().SelectAllVisible(false);
    Tree().SelectItem(item);
  }
  static std::vector<std::wstring> ChildTexts(HTREEITEM parent) {
    std::vector<std::wstring> texts;
    for (HTREEITEM item = Tree().GetChildItem(parent); item != nullptr; item = Tree().GetNextSiblingItem(item))
      texts.push_back(Tree().GetItemText(item));
    return texts;
  }
  // Clicks a button (by tool tip, or by place for those without one) with the answers the
  // command's boxes and menus need, then lets posted commands run.
  static void Click(const ItemRef& button, std::initializer_list<std::string> answers = {}) {
    nw::ui::ScriptedDriver driver(answers);
    nw::ui::ScopedUiDriver installed(driver);
    Bar().userClick({button}, {}, false);
    nw::ui::runIdleUntilQuiet();
    driver.finish();
  }
  static void Click(const wchar_t* toolTip, std::initializer_list<std::string> answers = {}) {
    Click(ItemRef::byText(toolTip), answers);
  }
  // Clicking the button drops a menu in which the step cannot be taken, for the reason given.
  static void ExpectMenuRefuses(const ItemRef& button, const std::string& step, const std::string& reason) {
    nw::ui::ScriptedDriver driver({step});
    nw::ui::ScopedUiDriver installed(driver);
    try {
      Bar().userClick({button}, {}, false);
      ADD_FAILURE() << step << " was taken";
    } catch (const nw::ui::UnexpectedUi& refused) {
      EXPECT_NE(std::string(refused.what()).find(reason), std::string::npos) << refused.what();
    }
  }
  // A right click on the row: the tree selects it and tells the editor, as the host's tree does.
  static void RightClickRow(int id, std::initializer_list<std::string> answers) {
    SelectRow(id);
    nw::ui::ScriptedDriver driver(answers);
    nw::ui::ScopedUiDriver installed(driver);
    NMHDR header;
    header.hwndFrom = Tree().GetSafeHwnd();
    header.idFrom = Dialog::kTree;
    header.code = NM_RCLICK;
    Editor().SendMessage(WM_NOTIFY, Dialog::kTree, reinterpret_cast<LPARAM>(&header));
    nw::ui::runIdleUntilQuiet();
    driver.finish();
  }
};

constexpr int kElementLocatePlace = 6, kOptionsPanePlace = 11;

TEST_F(EditorToolBar, TheBarHoldsTheEditorsButtonsInOrder) {
  Open();
  ASSERT_NE(Editor().GetToolBar(), nullptr);
  const std::vector<std::pair<UINT, std::wstring>> expected{
      {4447, L"Open..."},         {4710, L"Save Database\u2026"}, {4054, L"New Group"},   {4053, L"New Feature"},
      {40025, L"Delete Feature"}, {40026, L"Find Feature"},       {40055, L""},            {4711, L"Move top"},
      {4712, L"Move one up"},     {4713, L"Move one down"},       {4714, L"Move bottom"}, {40056, L""}};
  std::vector<std::pair<UINT, std::wstring>> buttons;
  for (int i = 0; i < Bar().GetCount(); ++i) buttons.emplace_back(Bar().GetItemID(i), Bar().GetButtonText(i));
  EXPECT_EQ(buttons, expected);
  // Only the buttons the editor switches itself answer to it.
  EXPECT_FALSE(Bar().EnableButton(4711, FALSE));
  EXPECT_TRUE(Bar().IsButtonEnabled(4711));
}

TEST_F(EditorToolBar, ButtonsRunTheEditorsCommands) {
  Open();
  const HTREEITEM root = Tree().GetRootItem();
  SelectRow(4);
  Click(L"Move top");
  EXPECT_EQ(ChildTexts(root), (std::vector<std::wstring>{L"Kerb", L"Lanes"}));
  EXPECT_TRUE(Editor().IsModified());

  Click(L"New Group");
  EXPECT_NE(Tree().FindItemByText(Tree().GetRootItem(), L"Untitled Group 1"), nullptr);

  SelectRow(4);
  Click(L"Delete Feature", {"msgbox yes \"Are you sure\""});
  EXPECT_EQ(Table().FindFeatureByName(L"Kerb"), nullptr);

  // Find Feature switches to the list and back, its button pressed while the list shows.
  Click(L"Find Feature");
  EXPECT_TRUE(Editor().InListView());
  EXPECT_TRUE(Bar().IsButtonChecked(Dialog::kFindFeatureCommand));
  Click(L"Find Feature");
  EXPECT_FALSE(Editor().InListView());
  EXPECT_FALSE(Bar().IsButtonChecked(Dialog::kFindFeatureCommand));

  ASSERT_NE(Editor().OptionsDialog(), nullptr);
  EXPECT_TRUE(Editor().OptionsDialog()->IsWindowVisible());
  Click(ItemRef::byIndex(kOptionsPanePlace));
  EXPECT_FALSE(Editor().OptionsDialog()->IsWindowVisible());
}

TEST_F(EditorToolBar, MenuItemsRunTheirCommands) {
  Open();
  // Open... drops the whole menu: a command two sub-menus down (Edit > New) is reachable.
  Click(L"Open...", {"menu 4054"});
  EXPECT_NE(Tree().FindItemByText(Tree().GetRootItem(), L"Untitled Group 1"), nullptr);

  // Tools > Normwright Draft and Drawing Scale run their host commands.
  for (const auto& [item, command] : {std::pair<const char*, const wchar_t*>{"menu 40010", L"QVSDRAFT\n"},
                                      {"menu 40009", L"QVSDRAWINGSCALE\n"}}) {
    std::vector<CString> sent;
    ScopedCommandLineHost host{{[&](AcApDocument*, const CString& text) {
                                  sent.push_back(text);
                                  return Acad::eOk;
                                },
                                [](const CString&) {}}};
    Click(L"Open...", {item});
    EXPECT_EQ(sent, std::vector<CString>{CString(command)}) << item;
  }

  // Element Locate offers its own three commands, not the rest of the menu.
  Click(ItemRef::byIndex(kElementLocatePlace), {"menu 40052", "msgbox ok \"You need to select object(s) first.\""});
  ExpectMenuRefuses(ItemRef::byIndex(kElementLocatePlace), "menu 4054", "no such command");

  // A right click in the tree drops the Edit menu, whose command acts on the clicked row.
  RightClickRow(4, {"menu 40025", "msgbox yes \"Are you sure\""});
  EXPECT_EQ(Table().FindFeatureByName(L"Kerb"), nullptr);
}

TEST_F(EditorToolBar, PasteIsGreyedInListView) {
  Open();
  Click(L"Find Feature");
  ASSERT_TRUE(Editor().InListView());
  ExpectMenuRefuses(ItemRef::byText(L"Open..."), "menu 40029", "greyed");
}

TEST_F(EditorToolBar, ReadOnlyGreysWhatChangesTheTableAndKeepsTheMenusShut) {
  Grant(false);
  Open();
  ASSERT_TRUE(Editor().IsReadOnly());
  const std::size_t features = Table().Features().size();
  SelectRow(4);
  for (const wchar_t* button : {L"Open...", L"Save Database\u2026", L"New Group", L"New Feature", L"Delete Feature",
                                L"Move top", L"Move one up", L"Move one down", L"Move bottom"})
    EXPECT_THROW(Bar().userClick({ItemRef::byText(button)}, {}, false), nw::ui::GestureRefused) << button;
  nw::ui::runIdleUntilQuiet();
  EXPECT_EQ(Table().Features().size(), features);
  EXPECT_EQ(ChildTexts(Tree().GetRootItem()), (std::vector<std::wstring>{L"Lanes", L"Kerb"}));
  EXPECT_FALSE(Editor().IsModified());

  // Looking stays open: finding, the options pane and Element Locate, less its Add Feature(s).
  Click(L"Find Feature");
  EXPECT_TRUE(Editor().InListView());
  Click(L"Find Feature");
  Click(ItemRef::byIndex(kOptionsPanePlace));
  EXPECT_FALSE(Editor().OptionsDialog()->IsWindowVisible());
  ExpectMenuRefuses(ItemRef::byIndex(kElementLocatePlace), "menu 40053", "greyed");
  // No menu drops from a right click (an opened menu would find no answer here).
  RightClickRow(4, {});
}

// Keys typed in the editor reach its commands first: Ctrl+A selects every row, Delete deletes
// the selected row after asking; in read-only mode the keys that change the table do nothing
// (no question is asked), as their greyed buttons do.
TEST_F(EditorToolBar, TheTreesKeysRunTheirCommandsUnlessTheyWouldChangeAReadOnlyTable) {
  Open();
  const auto drive = [](std::initializer_list<std::string> steps) {
    nw::ui::ScriptedDriver driver(steps);
    nw::ui::ScopedUiDriver installed(driver);
    nw::ui::runIdleUntilQuiet();
    driver.finish();
  };
  SelectRow(4);
  drive({"window 4020", "key 4052 \"A\" +ctrl"});
  int visibleRows = 0;
  for (HTREEITEM item = Tree().GetRootItem(); item != nullptr; item = Tree().GetNextVisibleItem(item)) ++visibleRows;
  EXPECT_GT(visibleRows, 1);
  EXPECT_EQ(Tree().GetSelectedCount(), visibleRows);

  SelectRow(4);
  GlobalCommands.state.sessionReadOnly = 1;
  drive({"window 4020", "key 4052 DELETE", "key 4052 \"X\" +ctrl", "key 4052 \"V\" +ctrl"});
  EXPECT_NE(Table().FindFeatureByName(L"Kerb"), nullptr);
  EXPECT_FALSE(Editor().IsModified());

  GlobalCommands.state.sessionReadOnly = 0;
  drive({"window 4020", "key 4052 DELETE", "msgbox yes \"Are you sure\""});
  EXPECT_EQ(Table().FindFeatureByName(L"Kerb"), nullptr);
}

TEST_F(EditorToolBar, TheButtonsFollowReadOnlyModeWhileTheEditorIsOpen) {
  Open();
  SelectRow(4);
  GlobalCommands.state.sessionReadOnly = 1;
  EXPECT_THROW(Bar().userClick({ItemRef::byText(L"New Feature")}, {}, false), nw::ui::GestureRefused);
  GlobalCommands.state.sessionReadOnly = 0;
  Click(L"New Feature");
  EXPECT_TRUE(Editor().IsModified());
}

}  // namespace
