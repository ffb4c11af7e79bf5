// The tools dialog: identify (with and without drafting, and an element that matches nothing),
// add (elements that already conform are passed over; a folder row is the new features' group),
// find with First, Next and the blink, the controls of each mode, the close request of the
// window the tools registered with, and the tool commands that run it.
#include <gtest/gtest.h>

#include <algorithm>

#include "autocad/common/commands.h"
#include "autocad/main/commandtable.h"
#include "autocad/main/toolcommands.h"
#include "autocad/tools/acadtoolsdialog.h"
#include "platform/cad/acdocman.h"
#include "platform/ui/messageloop.h"
#include "platform/ui/scripteddriver.h"
#include "platform/win/clock.h"
#include "tests/autocad/tools/toolsdialogfixture.h"

namespace {

using nw::ui::ItemRef;

class ToolsDialogTest : public toolstest::ToolsMenuTest {
 protected:
  void Run(int mode, std::vector<std::string> steps) {
    std::vector<nw::ui::Step> parsed;
    for (std::size_t i = 0; i < steps.size(); ++i)
      parsed.push_back(nw::ui::parseStep(steps[i], "step " + std::to_string(i + 1)));
    nw::ui::ScriptedDriver driver(std::move(parsed));
    nw::ui::ScopedUiDriver installed(driver);
    nw::plugin::RunToolsDialog(mode, {L"Site"});
    driver.finish();
  }
  // The rows below the folder "Walls" of the menu's tree.
  static std::vector<std::wstring> WallsRows() {
    DraftingTree& tree = Menu().Tree();
    std::vector<std::wstring> rows;
    HTREEITEM walls = tree.FindItemByText(tree.GetRootItem(), L"Walls");
    for (HTREEITEM row = walls != nullptr ? tree.GetChildItem(walls) : nullptr; row != nullptr;
         row = tree.GetNextSiblingItem(row))
      rows.push_back(tree.GetItemText(row));
    return rows;
  }
};

TEST_F(ToolsDialogTest, IdentifySelectsTheMatchingFeatureAndDraftsOnlyWhenAsked) {
  const AcDbObjectId stray = AddLine(L"Unlisted", 20);
  struct Case {
    const char* name;
    AcDbObjectId picked;
    bool draft;
    const wchar_t* caret;
  } cases[] = {// First: a closed dialog keeps its selection, which the next one opens with.
               {"no match", stray, false, L""},
               {"found, no drafting", wall_, false, L"Wall"},
               // Last: its drafting leaves key-ins queued on the drawing.
               {"found, drafting closes the dialog", wall_, true, L"Wall"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Menu().Tree().SelectItem(nullptr);
    std::vector<std::string> steps{"window 4017"};
    if (c.draft) steps.push_back("check 4052");
    steps.push_back("click 4147");
    steps.push_back("pick " + Handle(c.picked));
    if (c.picked == stray)
      steps.push_back("msgbox ok \"This element does not match any of the features in the current Feature Table.\"");
    if (!c.draft) {
      steps.push_back("window 4017");
      steps.push_back("close");
    }
    Run(AcadToolsDialog::kIdentify, steps);
    EXPECT_EQ(CaretText(), c.caret);
    EXPECT_EQ(acDocManager->inputPending(document_) < 0, c.draft) << "drafting queues the feature's key-ins";
    EXPECT_EQ(RunningToolsDialog(), nullptr);
    EXPECT_EQ(CurrentToolsEventSource(), static_cast<ToolsEventSource*>(&Menu()));
    EXPECT_TRUE(Menu().handlers.IsEmpty()) << "the dialog left the menu's list";
  }
}

TEST_F(ToolsDialogTest, AddMakesFeaturesOfTheElementsThatMatchNone) {
  const AcDbObjectId fence = AddLine(L"Fences", 10);
  const AcDbObjectId gate = AddLine(L"Gates", 12);
  Run(AcadToolsDialog::kAdd, {"window 4017", "select 4146 \"Site\" \"Walls\" \"Wall\"", "click 4147",
                              "pick " + Handle(fence) + " " + Handle(wall_) + " " + Handle(gate), "window 4017",
                              "close"});
  FeatureTable& site = Site();
  ASSERT_NE(site.FindById(4), nullptr);
  ASSERT_NE(site.FindById(5), nullptr);
  EXPECT_EQ(site.FindById(6), nullptr) << "the conforming wall added nothing";
  for (int id : {4, 5}) {
    const Feature& added = *site.FindById(id);
    EXPECT_EQ(added.ParentId, 1) << "the group of the selected feature row";
    EXPECT_FALSE(added.Name.IsEmpty());
  }
  const std::vector<std::wstring> rows = WallsRows();
  EXPECT_EQ(rows.size(), 3u);
  EXPECT_NE(std::find(rows.begin(), rows.end(), std::wstring(site.FindById(4)->Name.GetString())), rows.end());

  // Each new feature now conforms: adding the fence again only tells so.
  Run(AcadToolsDialog::kAdd,
      {"window 4017", "select 4146 \"Site\" \"Walls\"", "click 4147", "pick " + Handle(fence),
       "msgbox ok \"This element already matches feature:\r\n'Site.Walls." + Narrow(site.FindById(4)->Name.GetString()) +
           "'\"",
       "window 4017", "close"});
  EXPECT_EQ(site.FindById(6), nullptr);
}

TEST_F(ToolsDialogTest, AddIntoAFolderRowAndWithoutASelection) {
  const AcDbObjectId fence = AddLine(L"Fences", 10);
  Run(AcadToolsDialog::kAdd, {"window 4017", "click 4147", "msgbox ok \"No feature / feature group selected.\"",
                              "select 4146 \"Site\" \"Walls\"", "click 4147", "pick " + Handle(fence), "window 4017",
                              "close"});
  const Feature* added = Site().FindById(4);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->ParentId, 1) << "a selected folder is the group itself";
  EXPECT_EQ(WallsRows().front(), std::wstring(added->Name.GetString())) << "first under the folder";
}

// The find mode and the mode arrangement are driven on a modeless dialog, so that the test can
// look at it between the clicks.
class ModelessToolsDialog : public toolstest::ToolsMenuTest {
 protected:
  void Open(int mode) {
    dialog_->SetDraftingMenu(&Menu());
    dialog_->SetMode(mode);
    dialog_->commands = &GlobalCommands;
    ASSERT_TRUE(dialog_->CreateModeless(nullptr));
    dialog_->ShowWindow(SW_SHOW);
    nw::ui::runIdleUntilQuiet();
  }
  void TearDown() override {
    if (dialog_->GetSafeHwnd() != nullptr) dialog_->DestroyWindow();
    dialog_.reset();  // before the tools drafting menu it is registered with goes
    nw::Clock::useReal();
    ToolsMenuTest::TearDown();
  }
  CWnd& Item(int id) { return *dialog_->GetDlgItem(id); }
  void Click(int id) { Item(id).userClick({}, {}, false); }

  std::unique_ptr<AcadToolsDialog> dialog_ = std::make_unique<AcadToolsDialog>();
};

TEST_F(ModelessToolsDialog, EachModeShowsAndEnablesItsOwnControls) {
  Open(AcadToolsDialog::kIdentify);
  struct Case {
    int mode;
    std::vector<int> shown;
  } cases[] = {{0, {AcadToolsDialog::kAllowRanges, AcadToolsDialog::kStartDrafting, AcadToolsDialog::kSelectObject}},
               {1, {AcadToolsDialog::kSelectObject}},
               {2, {AcadToolsDialog::kNext, AcadToolsDialog::kFirst, AcadToolsDialog::kDisplay}}};
  const int controls[] = {AcadToolsDialog::kAllowRanges, AcadToolsDialog::kStartDrafting, AcadToolsDialog::kSelectObject,
                          AcadToolsDialog::kNext,        AcadToolsDialog::kFirst,         AcadToolsDialog::kDisplay};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Item(AcadToolsDialog::kModeList).userSelect({ItemRef::byIndex(c.mode)});
    EXPECT_EQ(dialog_->GetMode(), c.mode);
    for (int id : controls) {
      const bool shown = std::find(c.shown.begin(), c.shown.end(), id) != c.shown.end();
      EXPECT_EQ(Item(id).IsWindowVisible() != FALSE, shown) << id;
      EXPECT_EQ(Item(id).IsWindowEnabled() != FALSE, shown) << id;
    }
    RECT window{};
    dialog_->GetWindowRect(&window);
    RECT tree{};
    Item(AcadToolsDialog::kTree).GetWindowRect(&tree);
    EXPECT_GT(window.bottom - window.top, tree.bottom) << "the dialog ends below its controls";
  }
}

TEST_F(ModelessToolsDialog, FirstAndNextStepThroughConformingElementsAndBlink) {
  const AcDbObjectId secondWall = AddLine(L"Walls", 30);
  Open(AcadToolsDialog::kFind);
  {
    nw::ui::ScriptedDriver driver{"msgbox ok \"No feature / feature group selected.\""};
    nw::ui::ScopedUiDriver installed(driver);
    Click(AcadToolsDialog::kFirst);
    driver.finish();
  }
  Item(AcadToolsDialog::kTree).userSelect({ItemRef::byText(L"Site"), ItemRef::byText(L"Walls"), ItemRef::byText(L"Wall")});
  EXPECT_EQ(CaretText(), L"Wall") << "the menu follows the tool tree";

  nw::Clock::useManual();
  Click(AcadToolsDialog::kFirst);
  EXPECT_EQ(dialog_->BlinkingElement(), wall_);
  nw::Clock::advance(std::chrono::milliseconds(500));
  nw::ui::runIdle();
  EXPECT_TRUE(Highlighted(wall_));
  nw::Clock::advance(std::chrono::milliseconds(500));
  nw::ui::runIdle();
  EXPECT_FALSE(Highlighted(wall_));
  nw::Clock::advance(std::chrono::milliseconds(500));
  nw::ui::runIdle();
  EXPECT_TRUE(Highlighted(wall_));

  Click(AcadToolsDialog::kNext);
  EXPECT_EQ(dialog_->BlinkingElement(), secondWall);
  EXPECT_FALSE(Highlighted(wall_)) << "a new blink takes the highlight off the old element";
  {
    nw::ui::ScriptedDriver driver{"msgbox ok \"End of Drawing File.\"", "msgbox ok \"End of Drawing File.\""};
    nw::ui::ScopedUiDriver installed(driver);
    Click(AcadToolsDialog::kNext);
    EXPECT_TRUE(dialog_->BlinkingElement().isNull()) << "after the last one nothing blinks";
    Click(AcadToolsDialog::kNext);
    driver.finish();
  }
  Click(AcadToolsDialog::kFirst);
  EXPECT_EQ(dialog_->BlinkingElement(), wall_) << "First starts over";
}

TEST_F(ModelessToolsDialog, TheWindowItRegisteredWithCanCloseIt) {
  Open(AcadToolsDialog::kIdentify);
  ASSERT_EQ(Menu().handlers.GetCount(), 1);
  EXPECT_EQ(ToolsEventHandler::CloseAllHandlers(Menu().handlers, 0), 1);
  nw::ui::runIdleUntilQuiet();
  EXPECT_FALSE(dialog_->IsWindowVisible());
  EXPECT_TRUE(Menu().handlers.IsEmpty()) << "closing leaves the menu's list";
}

TEST_F(ToolsDialogTest, ToolCommandsRunTheDialogInTheirModes) {
  struct Case {
    const wchar_t* command;
    int control;  // shown only in the command's mode
  } cases[] = {{L"QVSTOOLSFEATUREIDENTIFY", AcadToolsDialog::kStartDrafting},
               {L"QVSTOOLSLOCATE", AcadToolsDialog::kStartDrafting},
               {L"QVSTOOLSFEATUREADD", AcadToolsDialog::kSelectObject},
               {L"QVSTOOLSFEATUREFIND", AcadToolsDialog::kFirst}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.command));
    const auto table = nw::plugin::CommandTable();
    const auto row = std::find_if(table.begin(), table.end(), [&](const auto& r) { return std::wstring(r.name) == c.command; });
    ASSERT_NE(row, table.end());
    ASSERT_NE(row->handler, nullptr);
    // Each case uses a control of its mode. Without a selected row, Select Object in add mode
    // only tells so: closing the dialog afterwards starts no pick.
    std::vector<std::string> steps{"window 4017"};
    if (c.control == AcadToolsDialog::kSelectObject) {
      steps.push_back("click 4147");
      steps.push_back("msgbox ok \"No feature / feature group selected.\"");
    } else if (c.control == AcadToolsDialog::kFirst) {
      steps.push_back("click 4049");
      steps.push_back("msgbox ok \"No feature / feature group selected.\"");
    } else {
      steps.push_back("check 4052");
    }
    steps.push_back("close");
    std::vector<nw::ui::Step> parsed;
    for (const std::string& s : steps) parsed.push_back(nw::ui::parseStep(s, "step"));
    nw::ui::ScriptedDriver driver(std::move(parsed));
    nw::ui::ScopedUiDriver installed(driver);
    row->handler();
    driver.finish();
  }
}

}  // namespace
