// CSplitterControl: a thin bar the user drags between two panes of a dialog. While the left
// button is held a double-line outline follows the pointer (drawn with an inverting pen, so a
// second drawing at the same place removes it and no trace is left); on release the bar moves its
// centre to the new place and tells its parent, in one WM_NOTIFY (code WM_USER+1, the bar's
// control id), the signed distance it moved along its axis. The parent then lays out its panes.
//
// A bar narrower than tall is vertical (dragged left and right), else horizontal; it is always
// 5 pixels thick. Moves that bring the pointer within 200 pixels of the reference window's left
// edge or 100 pixels of its right edge are ignored; the drag limits apply only while
// `limitsEnabled` is set. Main thread only.
#pragma once

#include <optional>

#include "platform/ui/paintdc.h"
#include "platform/ui/static.h"

// The drop notification: the header, then the distance moved in pixels.
struct SPC_NMHDR {
  NMHDR hdr;
  int delta = 0;
};

class CSplitterControl : public CStatic {
 public:
  static constexpr UINT kNotifyMoved = WM_USER + 1;
  static constexpr int kVertical = 1;
  static constexpr int kHorizontal = 2;
  static constexpr int kThickness = 5;
  static constexpr COLORREF kOutlineColour = RGB(200, 200, 200);
  static constexpr COLORREF kFillColour = RGB(200, 220, 220);

  CSplitterControl() = default;

  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  void SetRange(int minimum, int maximum);
  // minimum = centre - below, maximum = centre + above; a negative centre is the bar's own middle
  // along its axis, in screen coordinates.
  void SetRangeAroundCentre(int below, int above, int centre);

  int Orientation() const { return orientation_; }
  int Minimum() const { return minimum_; }
  int Maximum() const { return maximum_; }
  bool IsDragging() const { return dragging_ != 0; }
  // Where the drag outline stands on the screen now; none when nothing is drawn.
  std::optional<POINT> OutlinePosition() const { return outline_; }

  // Draws (or, drawn again at the same place, erases) the outline: two lines 1 pixel either side
  // of x (vertical bar) or y (horizontal bar), as long as the bar.
  virtual void DrawLine(CDC& dc, int x, int y);
  // The bar's face: a 3-D frame around a filled, outlined inner rectangle.
  void Paint(CDC& dc);

  int limitsEnabled = 0;

 protected:
  afx_msg LRESULT OnLButtonDown(WPARAM, LPARAM);
  afx_msg LRESULT OnMouseMove(WPARAM, LPARAM);
  afx_msg LRESULT OnLButtonUp(WPARAM, LPARAM);
  afx_msg LRESULT OnSetCursor(WPARAM, LPARAM);
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 private:
  // The bar's rectangle in screen coordinates.
  RECT ScreenRect() const;
  CWnd* ReferenceWindow() const;
  void ToggleOutline(int x, int y);

  int dragging_ = 0;
  int orientation_ = kVertical;
  int dragX_ = 0;
  int dragY_ = 0;
  int minimum_ = -1;
  int maximum_ = -1;
  int start_ = 0;
  // The screen the outline is drawn on, and what it shows of it.
  CDC screen_;
  std::optional<POINT> outline_;
};
