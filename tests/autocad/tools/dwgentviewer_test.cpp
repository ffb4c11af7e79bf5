// The element viewers: step buttons, the shared zoom level and its limits, the blink, the
// display filter and what closing a viewer restores, and the quick check's variant.
#include <gtest/gtest.h>

#include <chrono>

#include "autocad/common/acadgfxselection.h"
#include "platform/ui/messageloop.h"
#include "platform/ui/scripteddriver.h"
#include "platform/win/clock.h"
#include "tests/autocad/tools/toolsfixture.h"

namespace {

using ViewerTest = toolstest::DrawingTest;

bool Enabled(CWnd& dialog, int id) { return dialog.GetDlgItem(id)->IsWindowEnabled() != FALSE; }

std::wstring TextOf(CWnd& dialog, int id) {
  std::wstring text;
  dialog.GetDlgItemText(id, text);
  return text;
}

void Click(CWnd& dialog, int id) {
  dialog.GetDlgItem(id)->userClick({}, {}, false);
  nw::ui::runIdleUntilQuiet();
}

TEST_F(ViewerTest, StepButtonsFollowThePosition) {
  CDwgEntViewer single;
  single.ids = {AddLine(L"Walls")};
  ASSERT_TRUE(single.CreateModeless());
  for (int id : {CDwgEntViewer::kFirst, CDwgEntViewer::kPrevious, CDwgEntViewer::kNext, CDwgEntViewer::kLast})
    EXPECT_FALSE(Enabled(single, id)) << id << ": one element disables every step";
  EXPECT_EQ(TextOf(single, CDwgEntViewer::kTotalText), L"Total elements : 1");
  EXPECT_FALSE(TextOf(single, CDwgEntViewer::kSymbology).empty());
  single.DestroyWindow();

  CDwgEntViewer viewer;
  viewer.ids = {AddLine(L"Walls", 1), AddLine(L"Walls", 2), AddLine(L"Walls", 3)};
  ASSERT_TRUE(viewer.CreateModeless());
  EXPECT_EQ(AcadGfxGetCurrentSelectionSet(), std::vector<AcDbObjectId>{viewer.ids[0]}) << "the shown element";
  struct Step {
    int button;
    int position;
    bool backEnabled, forwardEnabled;
  } steps[] = {{CDwgEntViewer::kNext, 2, true, true},
               {CDwgEntViewer::kLast, 3, true, false},
               {CDwgEntViewer::kPrevious, 2, true, true},
               {CDwgEntViewer::kFirst, 1, false, true}};
  for (const Step& s : steps) {
    Click(viewer, s.button);
    EXPECT_EQ(viewer.current(), s.position);
    EXPECT_EQ(TextOf(viewer, CDwgEntViewer::kPosition), std::to_wstring(s.position));
    EXPECT_EQ(Enabled(viewer, CDwgEntViewer::kPrevious), s.backEnabled) << s.position;
    EXPECT_EQ(Enabled(viewer, CDwgEntViewer::kNext), s.forwardEnabled) << s.position;
  }
  viewer.DestroyWindow();
}

TEST_F(ViewerTest, ZoomLevelStopsAtBothEndsAndCarriesOver) {
  CDwgEntViewer viewer;
  viewer.ids = {AddLine(L"Walls")};
  ASSERT_TRUE(viewer.CreateModeless());
  for (int press = 0; press < 4; ++press) Click(viewer, CDwgEntViewer::kZoomIn);
  EXPECT_EQ(CDwgEntViewer::ZoomLevel(), 0);
  EXPECT_DOUBLE_EQ(CDwgEntViewer::ZoomFactor(), 0.1);
  EXPECT_FALSE(Enabled(viewer, CDwgEntViewer::kZoomIn));
  for (int press = 0; press < 9; ++press) Click(viewer, CDwgEntViewer::kZoomOut);
  EXPECT_EQ(CDwgEntViewer::ZoomLevel(), 9);
  EXPECT_DOUBLE_EQ(CDwgEntViewer::ZoomFactor(), 100.0);
  EXPECT_FALSE(Enabled(viewer, CDwgEntViewer::kZoomOut));
  EXPECT_TRUE(Enabled(viewer, CDwgEntViewer::kZoomIn));
  viewer.DestroyWindow();

  CDwgEntViewer next;
  next.ids = {AddLine(L"Walls", 4)};
  ASSERT_TRUE(next.CreateModeless());
  EXPECT_DOUBLE_EQ(CDwgEntViewer::ZoomFactor(), 100.0) << "the level is shared by every viewer";
  next.DestroyWindow();
}

TEST_F(ViewerTest, BlinkTogglesTheShownElementEveryHalfSecond) {
  nw::Clock::useManual();
  const AcDbObjectId line = AddLine(L"Walls");
  CDwgEntViewer viewer;
  viewer.ids = {line};
  ASSERT_TRUE(viewer.CreateModeless());
  nw::Clock::advance(std::chrono::milliseconds(500));
  nw::ui::runIdle();
  EXPECT_FALSE(Highlighted(line)) << "the first tick takes the highlight away";
  nw::Clock::advance(std::chrono::milliseconds(500));
  nw::ui::runIdle();
  EXPECT_TRUE(Highlighted(line));
  viewer.DestroyWindow();
  nw::Clock::useReal();
}

TEST_F(ViewerTest, DisplayFilterAndWhatClosingRestores) {
  const AcDbObjectId listed = AddLine(L"Walls");
  const AcDbObjectId other = AddLine(L"Roads", 5);
  CDwgEntViewer viewer;
  viewer.ids = {listed};
  ASSERT_TRUE(viewer.CreateModeless());
  struct Case {
    int radio;
    bool listedVisible, otherVisible;
  } cases[] = {{CDwgEntViewer::kOnlyListed, true, false},
               {CDwgEntViewer::kOnlyOthers, false, true},
               {CDwgEntViewer::kAllEntities, true, true}};
  for (const Case& c : cases) {
    viewer.GetDlgItem(c.radio)->userClick({}, {}, false);
    EXPECT_EQ(Visible(listed), c.listedVisible) << c.radio;
    EXPECT_EQ(Visible(other), c.otherVisible) << c.radio;
  }
  viewer.GetDlgItem(CDwgEntViewer::kOnlyListed)->userClick({}, {}, false);
  ASSERT_FALSE(Visible(other));
  viewer.DestroyWindow();
  EXPECT_TRUE(Visible(other)) << "closing shows every element again";
  EXPECT_TRUE(AcadGfxGetCurrentSelectionSet().empty());
  EXPECT_LT(acDocManager->inputPending(document_), 0) << "a regeneration is queued";
}

TEST_F(ViewerTest, QuickCheckVariantTakesItsTitleAndTexts) {
  CDwgEntViewerPlus viewer;
  viewer.ids = {AddLine(L"Walls")};
  viewer.title = L"Inquire Not Supported";
  viewer.SetElements(L"old", L"texts", L"dropped");
  viewer.SetElements(L"Display all entites", L"Display only unsupported", L"Display only supported");
  ASSERT_TRUE(viewer.CreateModeless());
  std::wstring title;
  viewer.GetWindowText(title);
  EXPECT_EQ(title, L"Inquire Not Supported");
  EXPECT_EQ(TextOf(viewer, CDwgEntViewer::kAllEntities), L"Display all entites");
  EXPECT_EQ(TextOf(viewer, CDwgEntViewer::kOnlyListed), L"Display only unsupported");
  EXPECT_EQ(TextOf(viewer, CDwgEntViewer::kOnlyOthers), L"Display only supported");
  viewer.DestroyWindow();

  nw::ui::ScriptedDriver driver{"window \"Inquire Not Matched\"", "click 4629", "close"};
  nw::ui::ScopedUiDriver installed(driver);
  const AcDbObjectId other = AddLine(L"Roads", 5);
  ShowElementViewerModal({AddLine(L"Walls", 2)}, database_->modelSpaceId(), L"Inquire Not Matched",
                         {L"Display all entites", L"Display only non matched", L"Display only matched"});
  driver.finish();
  EXPECT_TRUE(Visible(other)) << "the modal viewer restores the display when it ends";
}

}  // namespace
