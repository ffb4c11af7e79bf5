// ScrollHelper: lets a child dialog taller or wider than its client area scroll its contents
// with its own scroll bars and the mouse wheel.
//
// The owner attaches itself (before its window exists), sets the size of its full contents and
// forwards WM_HSCROLL, WM_VSCROLL, WM_MOUSEWHEEL and WM_SIZE. The helper moves the children with
// ScrollWindow and keeps the bars' range, page and position in step; it owns nothing. A line is
// 60 pixels. Main thread only.
#pragma once

#include "platform/ui/wnd.h"

class ScrollHelper {
 public:
  static constexpr int kLineStep = 60;

  void AttachWnd(CWnd* window) { window_ = window; }
  void DetachWnd() { window_ = nullptr; }
  // Stored; the bars follow at once when the window exists, else at its first WM_SIZE.
  void SetDisplaySize(int width, int height);

  // code: SB_LINEUP … SB_THUMBTRACK; the track position is read from `scrollBar` when given,
  // else from the window's own bar. Other codes do nothing.
  void OnHScroll(UINT code, UINT position, CWnd* scrollBar);
  void OnVScroll(UINT code, UINT position, CWnd* scrollBar);
  // TRUE when handled: FALSE without a window or when the contents cannot scroll vertically.
  BOOL OnMouseWheel(UINT flags, short delta);
  void OnSize(UINT type, int width, int height);
  // Fits page, position and range of both bars to the client area (counted as if no bar were
  // shown) and scrolls the contents back by as much as the positions fell.
  void UpdateScrollInfo();

  SIZE pageSize() const { return pageSize_; }
  SIZE displaySize() const { return displaySize_; }
  POINT scrollPosition() const { return scrollPosition_; }

 private:
  // One axis: the bar, its page and display extents and the position along it.
  struct Axis {
    int bar;
    LONG page, display;
    LONG& position;
  };
  Axis Horizontal() { return {SB_HORZ, pageSize_.cx, displaySize_.cx, scrollPosition_.x}; }
  Axis Vertical() { return {SB_VERT, pageSize_.cy, displaySize_.cy, scrollPosition_.y}; }
  void Scroll(Axis axis, UINT code, CWnd* scrollBar);
  // The shift of the contents after fitting the bar to `area` pixels.
  int UpdateBar(int bar, int area, LONG display, LONG& page, LONG& position);

  CWnd* window_ = nullptr;
  SIZE pageSize_{0, 0};
  SIZE displaySize_{0, 0};
  POINT scrollPosition_{0, 0};
};
