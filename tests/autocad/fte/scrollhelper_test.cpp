// ScrollHelper on a child dialog with 700 pixels of contents: bar updates, page, line and thumb
// steps with their limits, resizing, and the mouse wheel.
#include "autocad/fte/scrollhelper.h"

#include <gtest/gtest.h>

#include "platform/ui/dialog.h"
#include "platform/ui/windowscroll.h"

namespace {

constexpr int kContentId = 1001;
constexpr nw::ui::ControlTemplate kControls[] = {{kContentId, L"Static", L"contents", SS_LEFT, 10, 10, 60, 8}};
constexpr nw::ui::DialogTemplate kTemplate{4999, L"Tall", WS_CHILD, 0, 0, 150, 200, kControls};

class ScrollHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The helper is attached before the window is created, so the display size can only be
    // remembered; the bars are first set by the OnSize call inside Resize.
    helper.AttachWnd(&dialog);
    helper.SetDisplaySize(220, 700);  // only stored: no window yet
    ASSERT_TRUE(dialog.Create(kTemplate));
    // Measured before any scrolling, as the zero point from which ExpectAt works out how far the
    // contents have moved.
    contentTop = ContentTop();
    Resize(300);
    // The wheel setting is shared beyond this fixture and one test changes it, so it is put to 3
    // both before and after each test.
    SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, 3, nullptr, 0);
  }
  void TearDown() override {
    SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, 3, nullptr, 0);
    helper.DetachWnd();
    dialog.DestroyWindow();
  }

  // Tells the helper the new size by a direct call after moving the window. The height comes
  // first, and the width defaults to the full 220 of the contents, which leaves nothing to scroll
  // sideways.
  void Resize(int height, int width = 220) {
    dialog.MoveWindow(0, 0, width, height);
    helper.OnSize(0, width, height);
  }
  int ContentTop() {
    RECT rect;
    dialog.GetDlgItem(kContentId)->GetWindowRect(&rect);
    return rect.top;
  }
  SCROLLINFO Bar(int bar) {
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    EXPECT_TRUE(::GetScrollInfo(dialog.GetSafeHwnd(), bar, &info));
    return info;
  }
  // The position is the same in the helper, on the bar and in how far the contents moved up.
  void ExpectAt(int y) {
    EXPECT_EQ(helper.scrollPosition().y, y);
    EXPECT_EQ(Bar(SB_VERT).nPos, y);
    EXPECT_EQ(contentTop - ContentTop(), y);
  }

  CDialog dialog;
  ScrollHelper helper;
  int contentTop = 0;
};

TEST_F(ScrollHelperTest, TheFirstSizeSetsTheBars) {
  const SCROLLINFO vertical = Bar(SB_VERT);
  EXPECT_EQ(vertical.nMin, 0);
  // The range is 0 to 699 for 700 pixels. With a page of 300 the last position is 699 - 300 + 1 =
  // 400.
  EXPECT_EQ(vertical.nMax, 699);
  EXPECT_EQ(vertical.nPage, 300u);
  EXPECT_EQ(helper.pageSize().cy, 300);
  const SCROLLINFO horizontal = Bar(SB_HORZ);
  EXPECT_EQ(horizontal.nMax, 0) << "the width fits: nothing to scroll";
  EXPECT_EQ(horizontal.nPage, 0u);
  ExpectAt(0);
}

TEST_F(ScrollHelperTest, StepsStopAtTheLimitsAndOtherCodesDoNothing) {
  // Each y is the position after that step, and the steps build on one another. A line is 60 here:
  // 400 goes to 340, a page up gives 40, and a further line up would give -20 and stops at 0.
  struct Step {
    UINT code;
    int y;
  } steps[] = {
      {SB_PAGEDOWN, 300}, {SB_PAGEDOWN, 400},  // 700 - 300 is the limit
      {SB_PAGEDOWN, 400}, {SB_LINEDOWN, 400}, {SB_LINEUP, 340},
      {SB_PAGEUP, 40},    {SB_LINEUP, 0},     {SB_LINEUP, 0},
      {SB_ENDSCROLL, 0},
  };
  for (const Step& s : steps) {
    helper.OnVScroll(s.code, 0, nullptr);
    SCOPED_TRACE(s.code);
    ExpectAt(s.y);
  }
  // The thumb goes where the bar's track position is.
  SCROLLINFO track;
  track.fMask = SIF_TRACKPOS;
  track.nTrackPos = 250;
  ::SetScrollInfo(dialog.GetSafeHwnd(), SB_VERT, &track, TRUE);
  helper.OnVScroll(SB_THUMBTRACK, 250, nullptr);
  ExpectAt(250);
}

TEST_F(ScrollHelperTest, GrowingRescalesThePositionThenKeepsItOneShortOfTheEnd) {
  helper.OnVScroll(SB_PAGEDOWN, 0, nullptr);
  ExpectAt(300);
  // A resize has a tighter limit than a step. Steps can reach contents minus page, which would be
  // 100 here, while the resize stops one pixel earlier.
  Resize(600);
  // 300 × 600 / 300 = 600, then at most 700 − 600 − 1: the contents move back by 201.
  ExpectAt(99);
  EXPECT_EQ(Bar(SB_VERT).nPage, 600u);
}

TEST_F(ScrollHelperTest, AWindowTallerThanTheContentsCannotScroll) {
  helper.OnVScroll(SB_PAGEDOWN, 0, nullptr);
  // At 800 pixels all 700 fit, so the range and page drop to 0, the contents return to the top and
  // the wheel reports that it did nothing.
  Resize(800);
  const SCROLLINFO vertical = Bar(SB_VERT);
  EXPECT_EQ(vertical.nMax, 0);
  EXPECT_EQ(vertical.nPage, 0u);
  ExpectAt(0);
  EXPECT_FALSE(helper.OnMouseWheel(0, -WHEEL_DELTA));
  ExpectAt(0);
}

TEST_F(ScrollHelperTest, TheWheelStepsLinesOrPages) {
  // The position carries over from case to case, so the order matters. From 300 one line step
  // gives 360, four up give 120, two up give 0, then four and two down give 240 and 360, and a
  // page up ends at 60. Three wheel lines make one step of 60.
  struct Case {
    UINT wheelLines;
    short delta;
    int y;
  } cases[] = {
      {WHEEL_PAGESCROLL, -WHEEL_DELTA, 300},  // the page setting: one page
      {3, -WHEEL_DELTA, 360},                 // 3 lines: one line step
      {3, 4 * WHEEL_DELTA, 120},              // 12 lines: four steps, up for a positive delta
      {3, 2 * WHEEL_DELTA, 0},                // 6 lines: two steps
      {3, -4 * WHEEL_DELTA, 240},
      {3, -2 * WHEEL_DELTA, 360},
      {WHEEL_PAGESCROLL, WHEEL_DELTA, 60},
  };
  for (const Case& c : cases) {
    SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, c.wheelLines, nullptr, 0);
    SCOPED_TRACE(testing::Message() << c.wheelLines << " lines, delta " << c.delta);
    EXPECT_TRUE(helper.OnMouseWheel(0, c.delta));
    ExpectAt(c.y);
  }
}

TEST_F(ScrollHelperTest, HorizontalStepsUseTheWidths) {
  RECT before;
  dialog.GetDlgItem(kContentId)->GetWindowRect(&before);
  // Only 100 of the 220 pixels fit, so the second page step would reach 200 and is held at 120.
  // The vertical position has to stay 0 throughout.
  Resize(300, 100);
  EXPECT_EQ(Bar(SB_HORZ).nMax, 219);
  EXPECT_EQ(Bar(SB_HORZ).nPage, 100u);
  helper.OnHScroll(SB_PAGERIGHT, 0, nullptr);
  helper.OnHScroll(SB_PAGERIGHT, 0, nullptr);
  EXPECT_EQ(helper.scrollPosition().x, 120) << "220 - 100 is the limit";
  EXPECT_EQ(Bar(SB_HORZ).nPos, 120);
  RECT after;
  dialog.GetDlgItem(kContentId)->GetWindowRect(&after);
  EXPECT_EQ(before.left - after.left, 120);
  ExpectAt(0);
}

// No window is attached, so scrolling and bar updates return without effect and the page size
// stays 0, but the display size is still stored for later use.
TEST(ScrollHelper, WithoutAWindowNothingHappens) {
  ScrollHelper helper;
  helper.SetDisplaySize(220, 700);
  helper.OnVScroll(SB_PAGEDOWN, 0, nullptr);
  helper.UpdateScrollInfo();
  EXPECT_FALSE(helper.OnMouseWheel(0, -WHEEL_DELTA));
  EXPECT_EQ(helper.scrollPosition().y, 0);
  EXPECT_EQ(helper.pageSize().cy, 0);
  EXPECT_EQ(helper.displaySize().cy, 700);
}

}  // namespace
