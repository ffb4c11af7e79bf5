// The resizable dialog base: where each kind of anchor puts its control when the dialog grows,
// and when no layout runs (minimised, destroyed, a control the template lacks).
#include "autocad/fte/resizabledlg.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>

namespace {

// The ids run from 101 to 107 without a gap because SetUp loops over that range; a new control has
// to extend both.
constexpr nw::ui::ControlTemplate kControls[] = {
    {101, L"ListBox", L"", 0, 10, 10, 100, 60},
    {102, L"Edit", L"", 0, 10, 80, 100, 12},
    {103, L"Button", L"Ok", 0, 150, 80, 40, 14},
    {104, L"Static", L"Label", 0, 120, 10, 40, 8},
    {105, L"Static", L"Scaled", 0, 120, 30, 40, 8},
    {106, L"Static", L"From right", 0, 120, 45, 40, 8},
    {107, L"Static", L"Scaled down", 0, 170, 10, 20, 20},
};
// Template sizes are in dialog units, while the tests compare pixels. That is why the expected
// values come from measured rectangles and not from these numbers.
constexpr nw::ui::DialogTemplate kTemplate{7001, L"Resizable", WS_POPUP | WS_CAPTION, 0, 0, 200, 100, kControls};

constexpr WORD kMissing = 999;

class AnchoredDialog : public CResizableDlg {
 public:
  // The anchors are set up here because a virtual call made in the base constructor would not
  // reach this class's override. No window exists yet, so only ids and flags can be noted at this
  // point.
  AnchoredDialog() : CResizableDlg(kTemplate) { SetupAnchors(); }
  // The order of the calls counts: the tests read anchors[0] as control 101 and anchors[2] as the
  // missing one.
  void SetupAnchors() override {
    AddAnchor(101, kAnchorStretchHorizontal | kAnchorStretchVertical);  // 0x300
    AddAnchor(102, kAnchorStretchHorizontal | kAnchorBottom);           // 0x108
    AddAnchor(kMissing, kAnchorRight | kAnchorBottom);
    AddAnchor(103, kAnchorRight | kAnchorBottom);                       // 0x0C
    AddAnchor(104, kAnchorStretchHorizontal | kAnchorKeepHorizontal | kAnchorKeepTop);  // 0x103
    AddAnchor(105, kAnchorScaleLeft | kAnchorScaleWidth);
    AddAnchor(106, kAnchorScaleWidth | kAnchorScaleWidthFromRight);
    AddAnchor(107, kAnchorScaleTop | kAnchorScaleHeight);
  }
  // Counts finished layouts, which lets a test prove that none ran even when no control would have
  // moved.
  void OnControlsRepositioned() override { ++layouts; }
  int layouts = 0;
};

// A rectangle as a comparable, printable value.
struct Box {
  // RECT has neither a comparison nor a stream output, and the test macros need both to compare
  // and report.
  LONG left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const Box&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << b.left << "," << b.top << "," << b.right << "," << b.bottom;
  }
};
Box BoxOf(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// The result is in screen coordinates. It can serve as an offset within the dialog because the
// dialog stands at 0, 0.
Box RectOf(CWnd& dialog, int id) {
  RECT rect;
  dialog.GetDlgItem(id)->GetWindowRect(&rect);
  return BoxOf(rect);
}

class ResizableDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dialog_.Create(kTemplate));
    RECT window;
    dialog_.GetWindowRect(&window);
    width_ = window.right - window.left;
    height_ = window.bottom - window.top;
    for (int id = 101; id <= 107; ++id) before_[id] = RectOf(dialog_, id);
  }
  void TearDown() override {
    // The destruction test has already destroyed the window by the time this runs.
    if (dialog_.IsWindow()) dialog_.DestroyWindow();
  }
  void Resize(int width, int height) { dialog_.MoveWindow(0, 0, width, height); }

  AnchoredDialog dialog_;
  int width_ = 0, height_ = 0;
  std::map<int, Box> before_;
};

TEST_F(ResizableDialog, RecordsRectanglesAndMarginsOfExistingControlsOnly) {
  EXPECT_EQ(dialog_.creationWidth, width_);
  EXPECT_EQ(dialog_.creationHeight, height_);
  const CDlgControlInfo& list = dialog_.anchors[0];
  EXPECT_EQ(list.recorded, 1);
  EXPECT_EQ(BoxOf(list.rect), before_[101]);
  EXPECT_EQ(list.leftMargin, before_[101].left);
  EXPECT_EQ(list.rightMargin, width_ - before_[101].right);
  EXPECT_EQ(list.topMargin, before_[101].top);
  EXPECT_EQ(list.bottomMargin, height_ - before_[101].bottom);
  // The third anchor names a control the template lacks. It keeps its place in the list but is
  // marked as not recorded.
  EXPECT_EQ(dialog_.anchors[2].recorded, 0);
}

TEST_F(ResizableDialog, GrowingMovesEachControlByItsAnchors) {
  const int dx = 60, dy = 40;
  Resize(width_ + dx, height_ + dy);
  const Box list = before_[101], edit = before_[102], ok = before_[103];
  EXPECT_EQ(RectOf(dialog_, 101), (Box{list.left, list.top, list.right + dx, list.bottom + dy}));
  EXPECT_EQ(RectOf(dialog_, 102), (Box{edit.left, edit.top + dy, edit.right + dx, edit.bottom + dy}));
  EXPECT_EQ(RectOf(dialog_, 103), (Box{ok.left + dx, ok.top + dy, ok.right + dx, ok.bottom + dy}));
  // Control 104 has a stretch flag together with the keep flags, and the keep flags win: it
  // neither moves nor grows.
  EXPECT_EQ(RectOf(dialog_, 104), before_[104]);
  EXPECT_GE(dialog_.layouts, 1);
}

TEST_F(ResizableDialog, ProportionalAnchorsScaleWithTheDialog) {
  Resize(width_ * 2, height_ * 2);
  const Box scaled = before_[105], fromRight = before_[106], down = before_[107];
  const int scaledWidth = scaled.right - scaled.left;
  EXPECT_EQ(RectOf(dialog_, 105), (Box{2 * scaled.left, scaled.top, 2 * scaled.left + 2 * scaledWidth, scaled.bottom}));
  // The right margin is kept, less one pixel, and the doubled width extends to the left from
  // there. With a dialog 400 wide and a right edge at 320 the margin is 80, so the new edge is 800
  // - 80 - 1 = 719.
  const int right = 2 * width_ - (width_ - fromRight.right) - 1;
  EXPECT_EQ(RectOf(dialog_, 106),
            (Box{right - 2 * (fromRight.right - fromRight.left), fromRight.top, right, fromRight.bottom}));
  EXPECT_EQ(RectOf(dialog_, 107), (Box{down.left, 2 * down.top, down.right, 2 * down.bottom}));
}

TEST_F(ResizableDialog, NoLayoutWhileMinimisedOrAfterDestruction) {
  CWnd* list = dialog_.GetDlgItem(101);
  // Puts the list where no layout would leave it, so its rectangle shows whether one ran. The
  // minimise message must leave it there, and the restore message at the unchanged size must bring
  // back the recorded rectangle.
  list->MoveWindow(1, 1, 5, 5);
  const int layouts = dialog_.layouts;
  dialog_.SendMessage(WM_SIZE, SIZE_MINIMIZED, 0);
  EXPECT_EQ(RectOf(dialog_, 101), (Box{1, 1, 6, 6}));
  EXPECT_EQ(dialog_.layouts, layouts);
  dialog_.SendMessage(WM_SIZE, SIZE_RESTORED, 0);
  EXPECT_EQ(RectOf(dialog_, 101), before_[101]);

  dialog_.DestroyWindow();
  EXPECT_EQ(dialog_.creationWidth, 0);
  EXPECT_EQ(dialog_.creationHeight, 0);
  const int afterDestroy = dialog_.layouts;
  // Destroying the dialog has reset the creation size to 0, and a direct call must then return
  // without a layout.
  dialog_.RepositionControls();
  EXPECT_EQ(dialog_.layouts, afterDestroy);
}

}  // namespace
