// The floating drafting window: popups built from the feature tables, drafting a chosen feature,
// tearing popups off and giving them back, Menus Across, the tree mirroring the popups, the
// family's indicators and the presentation switch, closing, and the window-less holder's lookups.
#include "autocad/paletteset/draftingmenu.h"

#include <algorithm>

#include "autocad/conform/ftmselecttables.h"
#include "autocad/tools/toolhandlers.h"
#include "tests/autocad/paletteset/palettefixture.h"

namespace palettetest {
namespace {

using namespace DraftingWindowCommand;

constexpr UINT kCivil = 0x1000000;
constexpr UINT kWater = 0x1100000;
constexpr UINT kTearOff = 0xF0000000;

std::wstring TextAt(CMenu& menu, int position) {
  std::wstring text;
  menu.GetMenuString(static_cast<UINT>(position), text, MF_BYPOSITION);
  return text;
}

// The entries of a menu: texts, "-" for separators, sub-menus as "Text>".
std::vector<std::wstring> Entries(CMenu& menu) {
  std::vector<std::wstring> entries;
  for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
    if ((menu.GetMenuState(static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR) != 0)
      entries.push_back(L"-");
    else
      entries.push_back(TextAt(menu, i) + (menu.GetSubMenu(i) != nullptr ? L">" : L""));
  }
  return entries;
}

CMenu& SubMenu(CMenu& menu, const std::wstring& text) {
  for (int i = 0; i < menu.GetMenuItemCount(); ++i)
    if (TextAt(menu, i) == text && menu.GetSubMenu(i) != nullptr) return *menu.GetSubMenu(i);
  throw std::runtime_error("no sub-menu");
}

bool IsChecked(CMenu& menu, UINT id) { return (menu.GetMenuState(id, MF_BYCOMMAND) & MF_CHECKED) != 0; }

// The tree's rows, depth first: "Parent/Child data".
void TreeRows(CTreeCtrl& tree, HTREEITEM item, const std::wstring& prefix, std::vector<std::wstring>& rows) {
  for (; item != nullptr; item = tree.GetNextSiblingItem(item)) {
    const std::wstring path = prefix + tree.GetItemText(item);
    rows.push_back(path + L" " + std::to_wstring(static_cast<long long>(static_cast<LPARAM>(tree.GetItemData(item)))));
    TreeRows(tree, tree.GetChildItem(item), path + L"/", rows);
  }
}
std::vector<std::wstring> TreeRows(CTreeCtrl& tree) {
  std::vector<std::wstring> rows;
  TreeRows(tree, tree.GetRootItem(), L"", rows);
  return rows;
}

class ToolWindow : public IEventsHandler {
 public:
  int Close() override {
    ++closeRequests;
    return 1;
  }
  int closeRequests = 0;
};

class DraftingWindow : public PaletteFixture {
 protected:
  void SetUp() override {
    PaletteFixture::SetUp();
    window_ = std::make_unique<DraftingMenu>(L"Drafting", &GlobalCommands);
    window_->SetTableNames({L"Civil", L"Water"});
    ASSERT_TRUE(window_->OpenRootWindow(RECT{100, 100, 400, 500}, nullptr));
    sent_.clear();
  }
  void TearDown() override {
    window_.reset();
    PaletteFixture::TearDown();
  }

  BOOL Command(DraftingMenu& window, UINT id) { return window.OnCommand(id, 0); }
  CMenu& Bar(DraftingMenu& window) { return *window.GetMenu(); }
  bool Sent(const wchar_t* text) const {
    return std::any_of(sent_.begin(), sent_.end(), [&](const CString& line) { return line.Find(text) >= 0; });
  }

  std::unique_ptr<DraftingMenu> window_;
};

TEST_F(DraftingWindow, TheMenuBarHoldsOnePopupPerTableBeforeToolsAndTheTreeMirrorsThem) {
  DraftingMenu& window = *window_;
  EXPECT_EQ(GlobalCommands.draftingWindowFlag, 1);
  EXPECT_EQ(window.NotCreated(), 0);
  EXPECT_EQ(Entries(Bar(window)), (std::vector<std::wstring>{L"Civil>", L"Water>", L"&Tools>"}));
  CMenu& civil = SubMenu(Bar(window), L"Civil");
  EXPECT_EQ(Entries(civil), (std::vector<std::wstring>{L"Kerb", L"Roads>", L"Fish & Chips", L"-", L"Tear Off Civil"}))
      << "the greyed Hidden group is left out";
  EXPECT_EQ(Entries(SubMenu(civil, L"Roads")), (std::vector<std::wstring>{L"Verge", L"Sub>", L"-", L"Tear Off Roads"}));
  EXPECT_EQ(civil.GetMenuItemID(0), kCivil + 1);
  EXPECT_EQ(SubMenu(Bar(window), L"Water").GetMenuItemID(1), 0x1100002u) << "the second table's feature 2";
  EXPECT_EQ(civil.GetMenuItemID(4), kTearOff + kCivil);
  RECT rect{};
  window.GetWindowRect(&rect);
  EXPECT_EQ(rect.right - rect.left, 10 * (5 + 3) + 10 * (5 + 3) + 10 * (6 + 3)) << "fitted to the menu bar";

  EXPECT_EQ(TreeRows(window.Tree()),
            (std::vector<std::wstring>{L"Civil -1", L"Civil/Kerb 16777217", L"Civil/Roads -1", L"Civil/Roads/Verge 16777219",
                                       L"Civil/Roads/Sub -1", L"Civil/Roads/Sub/Edge 16777221", L"Civil/Fish & Chips 16777224",
                                       L"Water -1", L"Water/Pipe 17825793", L"Water/Valve 17825794"}));

  window.DestroyWindow();
  EXPECT_EQ(GlobalCommands.draftingWindowFlag, 0);
  EXPECT_EQ(window.NotCreated(), 1);
  EXPECT_TRUE(window.Tables().empty());
}

TEST_F(DraftingWindow, ShowAllPutsGreyedFeaturesInThePopups) {
  DraftingMenu window(L"All", nullptr);
  window.showAll = 1;
  window.SetTableNames({L"Civil"});
  ASSERT_TRUE(window.OpenRootWindow(RECT{0, 0, 200, 200}, nullptr));
  EXPECT_EQ(Entries(SubMenu(Bar(window), L"Civil")),
            (std::vector<std::wstring>{L"Kerb", L"Roads>", L"Hidden>", L"Fish & Chips", L"-", L"Tear Off Civil"}));
}

TEST_F(DraftingWindow, ChoosingAFeatureNamesItsTableAndDraftsIt) {
  DraftingMenu& window = *window_;
  window.userClick({nw::ui::ItemRef::byText(L"Water"), nw::ui::ItemRef::byText(L"Valve")}, {}, false);
  EXPECT_EQ(GlobalCommands.currentTableName, L"Water");
  EXPECT_EQ(window.windowText(), L"Place:'Valve'");
  EXPECT_FALSE(sent_.empty()) << "the feature's key-ins went to the command line";
  EXPECT_FALSE(window.IsDrafting());

  sent_.clear();
  HTREEITEM kerb = window.Tree().FindItemByData(window.Tree().GetRootItem(), kCivil + 1);
  ASSERT_NE(kerb, nullptr);
  window.Tree().userClick({nw::ui::ItemRef::byText(L"Civil"), nw::ui::ItemRef::byText(L"Kerb")}, {}, true);
  nw::ui::runIdleUntilQuiet();
  EXPECT_EQ(GlobalCommands.currentTableName, L"Civil") << "the tree's double click drafts through a posted command";
  EXPECT_FALSE(sent_.empty());
}

TEST_F(DraftingWindow, AFeatureGoneFromItsTableIsHandledWithoutDraftingAndUnknownTablesAreWindowCommands) {
  DraftingMenu& window = *window_;
  ASSERT_TRUE(window.FindTable(L"Civil")->DeleteFeature(8));
  EXPECT_TRUE(Command(window, kCivil + 8));
  EXPECT_TRUE(sent_.empty());
  EXPECT_EQ(window.windowText(), L"Drafting");

  Command(window, 0x1F00001);
  EXPECT_EQ(sent_, (std::vector<CString>{L"\x1b"})) << "no table of that index: only the escape";
  EXPECT_EQ(DraftingMenu::TableIndexAt(240), 0x10000000) << "a 241st table's ids name no table";
}

TEST_F(DraftingWindow, CloseIsIgnoredWhileAFeatureIsBeingDrafted) {
  DraftingMenu& window = *window_;
  bool stillOpen = false;
  {
    ScopedCommandLineHost closing{{[&](AcApDocument*, const CString&) {
                                     window.SendMessage(WM_CLOSE);
                                     stillOpen = window.IsWindow() && window.IsDrafting();
                                     return Acad::eOk;
                                   },
                                   [](const CString&) {}}};
    Command(window, kCivil + 1);
  }
  EXPECT_TRUE(stillOpen);
  EXPECT_TRUE(window.IsWindow());
  window.SendMessage(WM_CLOSE);
  EXPECT_FALSE(window.IsWindow()) << "closes once the drafting is over";
}

TEST_F(DraftingWindow, AGroupTornOffMovesToItsOwnWindowAndComesBackWhenItsItemIsChosenAgain) {
  DraftingMenu& window = *window_;
  ASSERT_TRUE(Command(window, kTearOff + kCivil + 2));
  ASSERT_EQ(window.TearOffWindows().size(), 1u);
  DraftingMenu& tearOff = *window.TearOffWindows().front();
  EXPECT_EQ(tearOff.windowText(), L"Civil.Roads");
  EXPECT_EQ(tearOff.ParentWindow(), &window);
  EXPECT_TRUE(tearOff.IsWindowVisible());
  EXPECT_EQ(Entries(Bar(tearOff)), (std::vector<std::wstring>{L"Roads>", L"&Tools>"}));
  EXPECT_TRUE(IsChecked(Bar(tearOff), kTearOff + kCivil + 2));
  EXPECT_EQ(Entries(SubMenu(Bar(window), L"Civil")), (std::vector<std::wstring>{L"Kerb", L"Fish & Chips", L"-", L"Tear Off Civil"}));
  EXPECT_EQ(TreeRows(tearOff.Tree()), TreeRows(window.Tree())) << "the tree is copied";
  const RECT expected{100 + 60, 100, 400 + 60, 500};
  const RECT last = window.LastTearOffRect();
  EXPECT_EQ(std::vector<LONG>({last.left, last.top, last.right, last.bottom}),
            std::vector<LONG>({expected.left, expected.top, expected.right, expected.bottom}));

  Command(tearOff, kCivil + 3);
  EXPECT_EQ(GlobalCommands.currentTableName, L"Civil") << "a tear-off drafts from the root's tables";
  EXPECT_EQ(tearOff.windowText(), L"Place:'Verge'");

  Command(tearOff, kTearOff + kCivil + 2);
  nw::ui::runIdleUntilQuiet();
  EXPECT_TRUE(window.TearOffWindows().empty());
  CMenu& civil = SubMenu(Bar(window), L"Civil");
  EXPECT_EQ(Entries(civil), (std::vector<std::wstring>{L"Kerb", L"Fish & Chips", L"Roads>", L"-", L"Tear Off Civil"}));
  EXPECT_FALSE(IsChecked(civil, kTearOff + kCivil + 2));
  EXPECT_TRUE(Command(window, kTearOff + kCivil + 2)) << "and it can be torn off again";
  EXPECT_EQ(window.TearOffWindows().size(), 1u);
}

TEST_F(DraftingWindow, ATablePopupTornOffGoesBackInNameOrderWhenItsWindowIsClosed) {
  DraftingMenu& window = *window_;
  ASSERT_TRUE(Command(window, kTearOff + kCivil));
  DraftingMenu& tearOff = *window.TearOffWindows().front();
  EXPECT_EQ(tearOff.windowText(), L"Civil");
  EXPECT_EQ(Entries(Bar(window)), (std::vector<std::wstring>{L"Water>", L"&Tools>"}));
  ASSERT_TRUE(Command(tearOff, kTearOff + kCivil + 2)) << "a tear-off of a tear-off";
  ASSERT_EQ(tearOff.TearOffWindows().size(), 1u);
  DraftingMenu& roads = *tearOff.TearOffWindows().front();
  EXPECT_EQ(roads.Root(), &window);

  tearOff.SendMessage(WM_CLOSE);
  EXPECT_TRUE(window.TearOffWindows().empty());
  EXPECT_EQ(Entries(Bar(window)), (std::vector<std::wstring>{L"Civil>", L"Water>", L"&Tools>"}));
  EXPECT_EQ(Entries(SubMenu(Bar(window), L"Civil")),
            (std::vector<std::wstring>{L"Kerb", L"Fish & Chips", L"Roads>", L"-", L"Tear Off Civil"}))
      << "the group torn off the closed window came back into its table's popup";
}

TEST_F(DraftingWindow, MenusAcrossLaysTheGroupsOutOnTheBarAndBack) {
  DraftingMenu& window = *window_;
  Command(window, kMenusAcross);
  EXPECT_TRUE(IsChecked(Bar(window), kMenusAcross));
  EXPECT_EQ(Entries(Bar(window)), (std::vector<std::wstring>{L"Civil>", L"Roads>", L"Water>", L"&Tools>"}));
  EXPECT_EQ(Entries(SubMenu(Bar(window), L"Civil")), (std::vector<std::wstring>{L"Kerb", L"Fish & Chips", L"-", L"Tear Off Civil"}));
  EXPECT_TRUE(sent_.empty()) << "a menu setting sends nothing";

  ASSERT_TRUE(Command(window, kTearOff + kCivil + 2)) << "a group on the bar tears off too";
  EXPECT_EQ(Entries(Bar(window)), (std::vector<std::wstring>{L"Civil>", L"Water>", L"&Tools>"}));
  window.TearOffWindows().front()->SendMessage(WM_CLOSE);
  EXPECT_EQ(Entries(Bar(window)), (std::vector<std::wstring>{L"Civil>", L"Roads>", L"Water>", L"&Tools>"}))
      << "given back across";

  Command(window, kMenusAcross);
  EXPECT_EQ(Entries(Bar(window)), (std::vector<std::wstring>{L"Civil>", L"Water>", L"&Tools>"}));
  EXPECT_EQ(Entries(SubMenu(Bar(window), L"Civil")),
            (std::vector<std::wstring>{L"Kerb", L"Fish & Chips", L"Roads>", L"-", L"Tear Off Civil"}));
}

TEST_F(DraftingWindow, FilterOnAndOffRunTheToolsCommandAndMarkEveryWindowOfTheFamily) {
  DraftingMenu& window = *window_;
  ASSERT_TRUE(Command(window, kTearOff + kWater));
  DraftingMenu& tearOff = *window.TearOffWindows().front();
  sent_.clear();
  Command(tearOff, kFilterOn);
  EXPECT_TRUE(Sent(L"\x1b"));
  EXPECT_TRUE(Sent(L"QVSTOOLSDISPLAYON"));
  for (DraftingMenu* member : {&window, &tearOff}) {
    EXPECT_TRUE(IsChecked(Bar(*member), kFilterOn));
    EXPECT_FALSE(IsChecked(Bar(*member), kFilterOff));
    EXPECT_TRUE(member->ToolBar().IsButtonChecked(DraftingToolBar::kFilterButton));
  }
  window.ToolBar().userClick({nw::ui::ItemRef::byText(L"Select/Display Filter")}, {}, false);
  nw::ui::runIdleUntilQuiet();
  EXPECT_TRUE(Sent(L"QVSTOOLSDISPLAYOFF")) << "the pressed button asks for Off";
  EXPECT_TRUE(IsChecked(Bar(tearOff), kFilterOff));
  EXPECT_FALSE(tearOff.ToolBar().IsButtonChecked(DraftingToolBar::kFilterButton));
}

TEST_F(DraftingWindow, TheFeatureButtonAsksForAddOnlyWithTheAddRight) {
  struct Case {
    std::uint32_t privileges;
    const wchar_t* command;
  };
  for (const Case& c : {Case{0, L"QVSTOOLSFEATUREIDENTIFY"}, Case{1, L"QVSTOOLSFEATUREADD"}}) {
    GlobalCommands.state.userProfile.privileges = c.privileges;
    sent_.clear();
    window_->ToolBar().userClick({nw::ui::ItemRef::byIndex(0)}, {}, false);
    nw::ui::runIdleUntilQuiet();
    EXPECT_TRUE(Sent(c.command)) << c.command;
  }
  GlobalCommands.state.userProfile.privileges = 0;
  sent_.clear();
  window_->ToolBar().userClick({nw::ui::ItemRef::byText(L"Drawing Scale")}, {}, false);
  EXPECT_TRUE(Sent(L"QVSDRAWINGSCALE"));
}

TEST_F(DraftingWindow, PalettesOnOpensTheDraftSetOnlyFromTheRootAndOffClosesIt) {
  DraftingMenu& window = *window_;
  nw::conform::SessionTableNames().RemoveAll();
  nw::conform::SessionTableNames().AddTail(L"Civil");
  ASSERT_TRUE(Command(window, kTearOff + kWater));
  DraftingMenu& tearOff = *window.TearOffWindows().front();
  EXPECT_TRUE(IsChecked(Bar(tearOff), kPalettesOff)) << "no Draft set at the start";

  Command(tearOff, kPalettesOn);
  ASSERT_NE(DraftSet(), nullptr) << "through the family's root";
  EXPECT_EQ(Draft().GetPaletteCount(), 1);
  EXPECT_TRUE(IsChecked(Bar(window), kPalettesOn));
  CMyPaletteSet* draft = DraftSet();
  Command(window, kPalettesOn);
  EXPECT_EQ(DraftSet(), draft) << "an open Draft set stays as it is";

  SwitchDraftingPresentation(kPalettesOff, tearOff);
  EXPECT_EQ(DraftSet(), draft) << "a tear-off only moves its own mark";
  EXPECT_TRUE(IsChecked(Bar(tearOff), kPalettesOff));
  EXPECT_TRUE(IsChecked(Bar(window), kPalettesOn));

  sent_.clear();
  Command(window, kPalettesOff);
  EXPECT_EQ(DraftSet(), nullptr);
  EXPECT_TRUE(IsChecked(Bar(tearOff), kPalettesOff));
  EXPECT_TRUE(sent_.empty()) << "the presentation switch sends nothing";
}

TEST_F(DraftingWindow, DestroyingTheWindowAsksItsToolsToCloseAndTakesItsTearOffsAlong) {
  DraftingMenu& window = *window_;
  ToolWindow tools;
  ToolsEventHandler::AddHandler(window.handlers, &tools);
  ASSERT_TRUE(Command(window, kTearOff + kCivil + 2));
  window.SendMessage(WM_CLOSE);
  EXPECT_FALSE(window.IsWindow());
  EXPECT_EQ(tools.closeRequests, 1);
  EXPECT_TRUE(window.TearOffWindows().empty());
  EXPECT_EQ(GlobalCommands.draftingWindowFlag, 0);
}

class DraftingHolder : public PaletteFixture {
 protected:
  void SetUp() override {
    PaletteFixture::SetUp();
    holder_.SetTableNames({L"Civil", L"Water"});
    ASSERT_TRUE(holder_.LoadTables());
    holder_.FillTreeFromTables();
  }
  HTREEITEM Row(UINT data) { return holder_.Tree().FindItemByData(holder_.Tree().GetRootItem(), data); }

  DraftingMenu holder_{L"", nullptr};
};

TEST_F(DraftingHolder, LooksUpFeaturesGroupsAndTablesOfTreeRowsWithoutAWindow) {
  DraftingTree& tree = holder_.Tree();
  EXPECT_EQ(GlobalCommands.draftingWindowFlag, 0);
  EXPECT_EQ(holder_.NotCreated(), 0);
  ASSERT_NE(Row(kCivil + 3), nullptr);
  EXPECT_EQ(holder_.GetFeatureByItem(Row(kCivil + 3))->Name, L"Verge");
  EXPECT_EQ(holder_.GetFeatureByItem(Row(kWater + 2))->Name, L"Valve");
  EXPECT_EQ(holder_.GetFeatureByItem(nullptr), nullptr) << "no caret row";
  EXPECT_EQ(holder_.GetTableOfItem(Row(kWater + 1)), holder_.FindTable(L"Water"));
  EXPECT_EQ(holder_.Tables().size(), 2u);

  EXPECT_EQ(holder_.SelectFeatureItem(*holder_.FindTable(L"Civil")->FindById(5), false), 1);
  EXPECT_EQ(tree.GetSelectedItem(), Row(kCivil + 5));
  EXPECT_EQ(holder_.GetCaretGroupFeature()->Name, L"Sub") << "the group of the caret feature";
  EXPECT_EQ(holder_.GetFeatureByItem(nullptr)->Name, L"Edge");
  tree.SelectItem(tree.FindItemByText(tree.GetRootItem(), L"Roads"));
  EXPECT_EQ(holder_.GetCaretGroupFeature()->Name, L"Roads") << "a group row is its own group";
  EXPECT_EQ(holder_.GetFeatureByItem(nullptr), nullptr) << "a group row has no feature by data";

  auto outOfRange = std::make_unique<Feature>();
  outOfRange->Id = 0x100001;
  outOfRange->Name = L"Too far";
  outOfRange->Flags = 2;
  ASSERT_TRUE(holder_.FindTable(L"Water")->AddFeature(std::move(outOfRange)));
  holder_.FillTreeFromTables();
  EXPECT_EQ(tree.FindItemByText(tree.GetRootItem(), L"Too far"), nullptr)
      << "an Id beyond the feature bits would name the next table's feature 1";

  HTREEITEM water = tree.GetNextSiblingItem(tree.GetRootItem());
  EXPECT_EQ(holder_.GetTableOfItem(water), holder_.FindTable(L"Water"));
  holder_.SetTableNames({L"Civil"});
  EXPECT_EQ(holder_.GetTableOfItem(water), nullptr) << "only tables of the name list";
}

TEST_F(DraftingHolder, InsertsNewFeatureRowsAndCollectsTheSelectedLeaves) {
  DraftingTree& tree = holder_.Tree();
  Feature added;
  added.Id = 9;
  added.Name = L"Gutter";
  added.TableIndex = static_cast<int>(kCivil);
  HTREEITEM roads = tree.FindItemByText(tree.GetRootItem(), L"Roads");
  ASSERT_TRUE(holder_.InsertFeatureItem(added, roads));
  HTREEITEM first = tree.GetChildItem(roads);
  EXPECT_EQ(tree.GetItemText(first), L"Gutter") << "first under a group row";
  EXPECT_EQ(tree.GetItemData(first), kCivil + 9);
  EXPECT_NE(tree.GetItemState(first, TVIS_BOLD) & TVIS_BOLD, 0u);
  Feature group;
  group.Name = L"Drains";
  group.Flags = FEATUREFLAG_TYPE_FOLDER;
  ASSERT_TRUE(holder_.InsertFeatureItem(group, Row(kCivil + 1)));
  HTREEITEM drains = tree.GetNextSiblingItem(Row(kCivil + 1));
  EXPECT_EQ(tree.GetItemText(drains), L"Drains") << "after a feature row";
  EXPECT_EQ(static_cast<LPARAM>(tree.GetItemData(drains)), -1);
  EXPECT_FALSE(holder_.InsertFeatureItem(group, nullptr)) << "no caret row";

  for (UINT data : {kCivil + 3, kCivil + 5, kCivil + 9, kWater + 1}) tree.SetItemState(Row(data), TVIS_SELECTED, TVIS_SELECTED);
  tree.SetItemState(roads, TVIS_SELECTED, TVIS_SELECTED);
  CObList features;
  CollectSelectedLeafFeatures(tree, features, tree.GetRootItem(), holder_);
  std::vector<CObject*> collected;
  for (POSITION at = features.GetHeadPosition(); at != nullptr;) collected.push_back(features.GetNext(at));
  Feature* civil3 = holder_.FindTable(L"Civil")->FindById(3);
  Feature* civil5 = holder_.FindTable(L"Civil")->FindById(5);
  EXPECT_EQ(collected, (std::vector<CObject*>{nullptr, civil3, civil5}))
      << "leaves below Civil in tree order; the new row's feature is not in the table";
}

}  // namespace
}  // namespace palettetest
