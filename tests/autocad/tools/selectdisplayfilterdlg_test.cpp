// The select/display filter: each mode over the features chosen in the tools drafting menu's
// tree, Select All and None, closing makes everything visible again, the close request of the
// window it registered with, and QVSTOOLSDISPLAYON / QVSTOOLSDISPLAYOFF.
#include <gtest/gtest.h>

#include <algorithm>

#include "autocad/common/acadgfxselection.h"
#include "autocad/main/toolcommands.h"
#include "autocad/tools/selectdisplayfilterdlg.h"
#include "autocad/tools/toolhandlers.h"
#include "autocad/tools/toolsdisplay.h"
#include "platform/ui/messageloop.h"
#include "tests/autocad/tools/toolsdialogfixture.h"

namespace {

using nw::ui::ItemRef;

class FilterTest : public toolstest::ToolsMenuTest {
 protected:
  void SetUp() override {
    ToolsMenuTest::SetUp();
    DraftingTree& tree = Menu().Tree();
    tree.SelectItem(tree.FindItemByText(tree.GetRootItem(), L"Wall"));
    nw::plugin::CmdToolsDisplayOn();
    nw::ui::runIdleUntilQuiet();
    ASSERT_NE(Filter(), nullptr);
  }
  static AcadSelectDisplayFilterDialog* Filter() { return DisplayFilterDialog().get(); }
  static CWnd& Item(int id) { return *Filter()->GetDlgItem(id); }
  static void Click(int id) { Item(id).userClick({}, {}, false); }
  static bool Picked(AcDbObjectId id) {
    const std::vector<AcDbObjectId> picked = AcadGfxGetCurrentSelectionSet();
    return std::find(picked.begin(), picked.end(), id) != picked.end();
  }
};

TEST_F(FilterTest, ModesActOnTheChosenFeaturesOnly) {
  EXPECT_TRUE(Filter()->IsWindowVisible());
  EXPECT_EQ(Filter()->GetDraftingMenu(), &Menu());
  EXPECT_EQ(Filter()->GetEventSource(), static_cast<ToolsEventSource*>(&Menu()));
  EXPECT_EQ(static_cast<CComboBox&>(Item(AcadSelectDisplayFilterDialog::kModeList)).GetCurSel(), 0)
      << "shown with Display Chosen Features";

  struct Case {
    const char* name;
    int mode;
    bool selectAllFirst;
    bool wallVisible, roadVisible, wallPicked, roadPicked;
  } cases[] = {{"display chosen hides the others", 0, false, true, false, false, false},
               {"hide chosen", 1, false, false, true, false, false},
               {"select chosen", 2, false, true, true, true, false},
               {"deselect chosen leaves the others", 3, true, true, true, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Click(AcadSelectDisplayFilterDialog::kSelectNone);
    ToolsDisplay::Instance()->SelectByFeatures(ToolsDisplay::kShowAll, nullptr);
    if (c.selectAllFirst) Click(AcadSelectDisplayFilterDialog::kSelectAll);
    Item(AcadSelectDisplayFilterDialog::kModeList).userSelect({ItemRef::byIndex(c.mode)});
    Click(AcadSelectDisplayFilterDialog::kApply);
    EXPECT_EQ(Visible(wall_), c.wallVisible);
    EXPECT_EQ(Visible(road_), c.roadVisible);
    EXPECT_EQ(Picked(wall_), c.wallPicked);
    EXPECT_EQ(Picked(road_), c.roadPicked);
    EXPECT_EQ(Filter()->keepFocus, 0) << "gives the focus up after acting";
  }
  Click(AcadSelectDisplayFilterDialog::kSelectNone);
  EXPECT_FALSE(Picked(road_));
}

TEST_F(FilterTest, ClosingShowsEverythingAndTheNextCommandShowsItAgain) {
  Item(AcadSelectDisplayFilterDialog::kModeList).userSelect({ItemRef::byIndex(1)});
  Click(AcadSelectDisplayFilterDialog::kApply);
  ASSERT_FALSE(Visible(wall_));

  nw::plugin::CmdToolsDisplayOff();
  nw::ui::runIdleUntilQuiet();
  EXPECT_TRUE(Visible(wall_)) << "every element visible again";
  EXPECT_TRUE(Visible(road_));
  AcadSelectDisplayFilterDialog* hidden = Filter();
  ASSERT_NE(hidden, nullptr);
  EXPECT_NE(hidden->GetSafeHwnd(), nullptr) << "only hidden";
  EXPECT_FALSE(hidden->IsWindowVisible());

  nw::plugin::CmdToolsDisplayOn();
  EXPECT_EQ(Filter(), hidden) << "the same window shown again";
  EXPECT_TRUE(Filter()->IsWindowVisible());
  EXPECT_EQ(Menu().handlers.GetCount(), 1) << "registered once with its event source";

  // The event source asks it to close.
  Item(AcadSelectDisplayFilterDialog::kModeList).userSelect({ItemRef::byIndex(0)});
  Click(AcadSelectDisplayFilterDialog::kApply);
  ASSERT_FALSE(Visible(road_));
  EXPECT_EQ(ToolsEventHandler::CloseAllHandlers(Menu().handlers, 0), 1);
  nw::ui::runIdleUntilQuiet();
  EXPECT_FALSE(Filter()->IsWindowVisible());
  EXPECT_TRUE(Visible(road_));
}

TEST_F(FilterTest, NothingHappensWithoutADraftingMenu) {
  Filter()->ReleaseDraftingMenu();
  Click(AcadSelectDisplayFilterDialog::kApply);
  EXPECT_TRUE(Visible(road_));
  Filter()->SendMessage(WM_CLOSE);
  EXPECT_FALSE(Filter()->IsWindowVisible());
}

}  // namespace
