// The splitter bar: orientation from the rectangle, the drag band, the limits and the distance
// it reports when dropped.
#include "autocad/common/splittercontrol.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/ui/winuser.h"

namespace {

constexpr UINT kBarId = 1001;

// A top-level window at the screen's corner that keeps the bar's drop notices.
class Parent : public CWnd {
 public:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    const auto* notice = reinterpret_cast<const SPC_NMHDR*>(lParam);
    if (notice->hdr.code == CSplitterControl::kNotifyMoved && notice->hdr.idFrom == kBarId) delta = notice->delta;
    *result = 0;
    return TRUE;
  }
  std::optional<int> delta;
};

class SplitterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(parent_.Create(L"Window", L"Editor", WS_POPUP, RECT{0, 0, 800, 600}, nullptr, 0));
    // A bar one pixel wide whose 5-pixel window has its middle at x = 400.
    ASSERT_TRUE(bar_.Create(WS_CHILD | WS_VISIBLE, RECT{398, 10, 399, 310}, &parent_, kBarId));
  }
  void TearDown() override { parent_.DestroyWindow(); }

  void Drag(std::initializer_list<int> xs) {
    bar_.SendMessage(WM_LBUTTONDOWN, 0, 0);
    for (int x : xs) {
      SetCursorPos(x, 100);
      bar_.SendMessage(WM_MOUSEMOVE, 0, 0);
    }
    bar_.SendMessage(WM_LBUTTONUP, 0, 0);
  }
  int BarMiddle() {
    RECT rect;
    bar_.GetWindowRect(&rect);
    return rect.left + (rect.right - rect.left) / 2;
  }

  Parent parent_;
  CSplitterControl bar_;
};

TEST_F(SplitterTest, PressAndReleaseWithoutMovingReportsZeroAndLeavesNoTrace) {
  EXPECT_EQ(bar_.Orientation(), CSplitterControl::kVertical);
  RECT rect;
  bar_.GetWindowRect(&rect);
  EXPECT_EQ(rect.right - rect.left, CSplitterControl::kThickness);
  bar_.SendMessage(WM_LBUTTONDOWN, 0, 0);
  EXPECT_TRUE(bar_.IsDragging());
  ASSERT_TRUE(bar_.OutlinePosition().has_value());
  EXPECT_EQ(bar_.OutlinePosition()->x, 400);
  bar_.SendMessage(WM_LBUTTONUP, 0, 0);
  EXPECT_EQ(parent_.delta, 0);
  EXPECT_FALSE(bar_.OutlinePosition().has_value());
  EXPECT_EQ(BarMiddle(), 400);
}

TEST_F(SplitterTest, MovesOutsideTheBandLeaveTheOutlineWhereItWas) {
  // The pointer must stay 200 pixels inside the left edge and 100 inside the right one.
  Drag({150, 650, 750});
  EXPECT_EQ(parent_.delta, 250) << "150 and 750 were ignored";
  EXPECT_EQ(BarMiddle(), 650);
  EXPECT_FALSE(bar_.OutlinePosition().has_value());
}

TEST_F(SplitterTest, EnabledLimitsHoldTheDragAroundTheCentre) {
  bar_.SetRangeAroundCentre(50, 50, -1);
  EXPECT_EQ(bar_.Minimum(), 350);
  EXPECT_EQ(bar_.Maximum(), 450);
  Drag({600});
  EXPECT_EQ(parent_.delta, 200) << "limits apply only once enabled";

  bar_.MoveWindow(398, 10, 5, 300);
  bar_.limitsEnabled = 1;
  Drag({600});
  EXPECT_EQ(parent_.delta, 50);
  Drag({250});
  EXPECT_EQ(parent_.delta, -100) << "from 450 back to the lower limit 350";
}

TEST(Splitter, SquareOrWideRectanglesMakeAHorizontalBar) {
  CWnd parent;
  ASSERT_TRUE(parent.Create(L"Window", L"Host", WS_POPUP, RECT{0, 0, 400, 400}, nullptr, 0));
  for (const RECT& rect : {RECT{10, 10, 60, 60}, RECT{10, 100, 300, 101}}) {
    CSplitterControl bar;
    ASSERT_TRUE(bar.Create(WS_CHILD, rect, &parent, kBarId));
    EXPECT_EQ(bar.Orientation(), CSplitterControl::kHorizontal);
    RECT made;
    bar.GetWindowRect(&made);
    EXPECT_EQ(made.bottom - made.top, CSplitterControl::kThickness);
    bar.DestroyWindow();
  }
  parent.DestroyWindow();
}

}  // namespace
