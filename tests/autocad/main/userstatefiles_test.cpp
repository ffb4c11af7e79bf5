// Per-user state files: the folder per caller, list files, and tree expansion saved and restored.
#include "autocad/main/userstatefiles.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ui/afxcmn.h"
#include "platform/ui/afxwin.h"
#include "tests/support/testenv.h"

namespace {

using namespace nw::plugin;

constexpr nw::ui::ControlTemplate kControls[] = {{100, L"SysTreeView32", L"", WS_BORDER, 0, 0, 100, 100}};
constexpr nw::ui::DialogTemplate kTemplate{900, L"Tree", WS_POPUP | WS_CAPTION, 0, 0, 120, 120, kControls};

struct TreeWindow {
  CDialog dialog{kTemplate};
  TreeWindow() { EXPECT_TRUE(dialog.Create(kTemplate)); }
  ~TreeWindow() { dialog.DestroyWindow(); }
  CTreeCtrl& tree() { return *dynamic_cast<CTreeCtrl*>(dialog.GetDlgItem(100)); }
};

bool Visible(CTreeCtrl& tree, HTREEITEM item) {
  for (HTREEITEM parent = tree.GetParentItem(item); parent != nullptr; parent = tree.GetParentItem(parent))
    if (!(tree.GetItemState(parent, TVIS_EXPANDED) & TVIS_EXPANDED)) return false;
  return true;
}

TEST(UserStateFiles, OneFolderPerCallerTitle) {
  std::wstring folder;
  ASSERT_TRUE(GetUserSettingsFolder(folder, L"C:\\Data\\Main.dsn"));
  EXPECT_TRUE(folder.ends_with(L"/Kelnor Software/Normwright Client/AutoCAD/Settings/Main/")) << folder;
  ASSERT_TRUE(GetUserSettingsFolder(folder, L"Main.dsn"));
  EXPECT_TRUE(folder.ends_with(L"/Settings/Main.dsn/")) << folder;
  EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST(UserStateFiles, ListFilesKeepTheirEntriesWhole) {
  std::vector<std::wstring> entries{L"T1", L"T2", std::wstring(600, L'x'), L"Stra\u00dfe"};
  EXPECT_EQ(SaveSettingsListFile(L"AcadFTMtablesSelected", L"/dsn/Lists.dsn", entries), 1);
  std::vector<std::wstring> read{L"old"};
  EXPECT_EQ(ReadSettingsListFile(L"AcadFTMtablesSelected", L"/dsn/Lists.dsn", read), 1);
  EXPECT_EQ(read, entries);
  std::vector<std::wstring> untouched{L"kept"};
  EXPECT_EQ(ReadSettingsListFile(L"Missing", L"/dsn/Lists.dsn", untouched), 2);
  EXPECT_EQ(untouched, std::vector<std::wstring>{L"kept"});
}

TEST(UserStateFiles, TreeExpansionComesBackByItemText) {
  TreeWindow window;
  CTreeCtrl& tree = window.tree();
  const HTREEITEM civil = tree.InsertItem(L"Civil");
  const HTREEITEM roads = tree.InsertItem(L"Roads", civil);
  const HTREEITEM lanes = tree.InsertItem(L"Lanes", roads);
  const HTREEITEM water = tree.InsertItem(L"Water");
  const HTREEITEM pipes = tree.InsertItem(L"Pipes", water);
  const HTREEITEM otherRoads = tree.InsertItem(L"Roads", water);
  tree.Expand(civil, TVE_EXPAND);
  tree.SelectItem(roads);
  ASSERT_EQ(SaveTreeExpansion(L"Main", L"/dsn/Trees.dsn", tree), 1);
  std::wstring folder;
  GetUserSettingsFolder(folder, L"/dsn/Trees.dsn");
  EXPECT_EQ(nwtest::readText(std::filesystem::path(folder) / "AcadFTtreeExpansion_Main.set"), "Roads\nRoads\nWater\n");

  tree.Expand(civil, TVE_COLLAPSE);
  tree.SelectItem(pipes);
  ASSERT_EQ(RestoreTreeExpansion(L"Main", L"/dsn/Trees.dsn", tree), 1);
  EXPECT_EQ(tree.GetSelectedItem(), roads) << "the first item with the selected text";
  EXPECT_TRUE(tree.GetItemState(roads, TVIS_EXPANDED) & TVIS_EXPANDED);
  EXPECT_TRUE(Visible(tree, lanes));
  EXPECT_TRUE(Visible(tree, otherRoads)) << "every item of a listed text is made visible";
}

TEST(UserStateFiles, RestoringStopsBelowTheTenthLevel) {
  TreeWindow window;
  CTreeCtrl& tree = window.tree();
  std::vector<HTREEITEM> chain{tree.InsertItem(L"L1")};
  for (int level = 2; level <= 12; ++level)
    chain.push_back(tree.InsertItem((L"L" + std::to_wstring(level)).c_str(), chain.back()));
  ASSERT_EQ(SaveSettingsListFile(L"AcadFTtreeExpansion_Deep", L"Deep", {L"L1", L"L10", L"L12"}), 1);
  ASSERT_EQ(RestoreTreeExpansion(L"Deep", L"Deep", tree), 1);
  EXPECT_TRUE(Visible(tree, chain[9])) << "level 10 is reached";
  EXPECT_FALSE(Visible(tree, chain[11])) << "level 12 lies beyond the walk";
}

}  // namespace
