/*
 * Implements a draggable bar as a static control with its own mouse handling. A button press
 * records the start and draws an outline, mouse moves redraw it at the new place, and the release
 * moves the bar and sends the notice. dragX_ and dragY_ hold the outline's place in screen
 * coordinates, while MoveWindow takes client coordinates, hence the conversions between them. Each
 * ToggleOutline at a new place must be preceded by one at the old place.
 */
#include "autocad/common/splittercontrol.h"

#include <algorithm>

#include "platform/ui/cursor.h"

namespace {

// WM_SETCURSOR's hit-test code for the client area.
constexpr WORD kHitClient = 1;
// The pointer must stay this far inside the reference window's left and right edges.
constexpr int kLeftMargin = 200;
constexpr int kRightMargin = 100;

// A 16 x 16 double arrow along x (west-east) or y (north-south), hot spot in the middle.
HCURSOR MakeSizingCursor(bool westEast) {
  nw::ui::CursorPicture picture;
  picture.width = picture.height = 16;
  picture.hotSpotX = picture.hotSpotY = 8;
  // Zero is fully transparent, so only the pixels set below show. They stay within 1 to 14 along
  // the axis and 5 to 11 across it, inside the 16 x 16 picture.
  picture.pixels.assign(256, 0);
  for (int i = 1; i < 15; ++i) {
    const int head = i < 4 ? 4 - i : (i > 11 ? i - 11 : 0);
    for (int across = 8 - head; across <= 8 + head; ++across) {
      const int x = westEast ? i : across;
      const int y = westEast ? across : i;
      picture.pixels[static_cast<std::size_t>(y * 16 + x)] = 0xFF000000u;
    }
  }
  return nw::ui::createCursor(std::move(picture));
}

// A window's rectangle on the screen (a child's window rectangle is in its parent's client area).
RECT ScreenRectOf(const CWnd& window) {
  RECT rect;
  window.GetWindowRect(&rect);
  if (const CWnd* parent = window.GetParent()) {
    POINT topLeft{rect.left, rect.top};
    POINT bottomRight{rect.right, rect.bottom};
    parent->ClientToScreen(&topLeft);
    parent->ClientToScreen(&bottomRight);
    rect = RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
  }
  return rect;
}

// Shared by every bar of the process, made by the first Create.
HCURSOR& WestEastCursor() {
  // Returned by reference so that Create can fill the slot; a null value means not made yet.
  static HCURSOR cursor = nullptr;
  return cursor;
}
HCURSOR& NorthSouthCursor() {
  static HCURSOR cursor = nullptr;
  return cursor;
}

}  // namespace

BEGIN_MESSAGE_MAP(CSplitterControl, CStatic)
  ON_MESSAGE(WM_LBUTTONDOWN, &CSplitterControl::OnLButtonDown)
  ON_MESSAGE(WM_MOUSEMOVE, &CSplitterControl::OnMouseMove)
  ON_MESSAGE(WM_LBUTTONUP, &CSplitterControl::OnLButtonUp)
  ON_MESSAGE(WM_SETCURSOR, &CSplitterControl::OnSetCursor)
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL CSplitterControl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  RECT bar = rect;
  // The requested shape decides the orientation and the thin side is then forced to kThickness: 8
  // x 200 becomes a vertical bar of 5 x 200. A square counts as horizontal.
  if (rect.right - rect.left < rect.bottom - rect.top) {
    orientation_ = kVertical;
    bar.right = bar.left + kThickness;
  } else {
    orientation_ = kHorizontal;
    bar.bottom = bar.top + kThickness;
  }
  // Without SS_NOTIFY a static control lets mouse hits fall through to its parent, and no drag
  // could start.
  if (!CStatic::Create(L"", style | SS_NOTIFY, bar, parent, id)) return FALSE;
  if (WestEastCursor() == nullptr) WestEastCursor() = MakeSizingCursor(true);
  if (NorthSouthCursor() == nullptr) NorthSouthCursor() = MakeSizingCursor(false);
  // Needs the window to exist, because a negative centre is read from the bar's rectangle.
  SetRangeAroundCentre(0, 0, -1);
  return TRUE;
}

// The minimum must not exceed the maximum: OnMouseMove passes the pair to std::clamp, which
// requires that order.
void CSplitterControl::SetRange(int minimum, int maximum) {
  minimum_ = minimum;
  maximum_ = maximum;
}

void CSplitterControl::SetRangeAroundCentre(int below, int above, int centre) {
  if (centre < 0) {
    const RECT rect = ScreenRect();
    centre = orientation_ == kVertical ? rect.left + (rect.right - rect.left) / 2
                                       : rect.top + (rect.bottom - rect.top) / 2;
  }
  minimum_ = centre - below;
  maximum_ = centre + above;
}

RECT CSplitterControl::ScreenRect() const { return ScreenRectOf(*this); }

// The margins, the drop position and the WM_NOTIFY all refer to the window chosen here, with the
// owner taking precedence over the parent.
CWnd* CSplitterControl::ReferenceWindow() const {
  if (CWnd* owner = GetOwner()) return owner;
  return GetParent();
}

void CSplitterControl::ToggleOutline(int x, int y) {
  DrawLine(screen_, x, y);
  // A second call at the recorded place counts as erasing and clears the record; a call anywhere
  // else records a new outline.
  if (outline_ && outline_->x == x && outline_->y == y)
    outline_.reset();
  else
    outline_ = POINT{x, y};
}

void CSplitterControl::DrawLine(CDC& dc, int x, int y) {
  CPen pen(PS_SOLID, 1, kOutlineColour);
  CPen* previous = dc.SelectObject(&pen);
  const RECT bar = ScreenRect();
  if (orientation_ == kVertical) {
    for (int lineX : {x - 1, x + 1}) {
      dc.MoveTo(lineX, bar.top);
      dc.LineTo(lineX, bar.bottom);
    }
  } else {
    for (int lineY : {y - 1, y + 1}) {
      dc.MoveTo(bar.left, lineY);
      dc.LineTo(bar.right, lineY);
    }
  }
  // The pen is local, so it must be out of the device context before it is destroyed.
  dc.SelectObject(previous);
}

void CSplitterControl::Paint(CDC& dc) {
  RECT client;
  GetClientRect(&client);
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
  const COLORREF dark = GetSysColor(COLOR_BTNSHADOW);
  // The light strips stop one pixel short, leaving the top-right and bottom-left corners to the
  // dark ones.
  dc.FillSolidRect(client.left, client.top, width - 1, 1, light);
  dc.FillSolidRect(client.left, client.top, 1, height - 1, light);
  dc.FillSolidRect(client.left + width - 1, client.top, 1, height, dark);
  dc.FillSolidRect(client.left, client.top + height - 1, width, 1, dark);
  const RECT inner{client.left + 1, client.top + 1, client.right - 1, client.bottom - 1};
  dc.FillSolidRect(inner, kFillColour);
  CPen pen(PS_SOLID, 1, kOutlineColour);
  CPen* previous = dc.SelectObject(&pen);
  // The right and bottom of a RECT lie outside it, hence the -1. In a client area 5 wide, inner
  // spans 1 to 4, the outline takes columns 1 and 3, and the fill shows in column 2.
  dc.MoveTo(inner.left, inner.top);
  dc.LineTo(inner.right - 1, inner.top);
  dc.LineTo(inner.right - 1, inner.bottom - 1);
  dc.LineTo(inner.left, inner.bottom - 1);
  dc.LineTo(inner.left, inner.top);
  dc.SelectObject(previous);
}

BOOL CSplitterControl::OnEraseBkgnd(CDC* dc) {
  if (dc != nullptr) Paint(*dc);
  // TRUE tells Windows the background is done, so it does not erase over the face just painted.
  return TRUE;
}

LRESULT CSplitterControl::OnLButtonDown(WPARAM, LPARAM) {
  Default();
  dragging_ = 1;
  const RECT bar = ScreenRect();
  // Only the coordinate along the bar's axis is set; DrawLine does not use the other one for this
  // orientation.
  if (orientation_ == kVertical)
    dragX_ = start_ = bar.left + (bar.right - bar.left) / 2;
  else
    dragY_ = start_ = bar.top + (bar.bottom - bar.top) / 2;
  ToggleOutline(dragX_, dragY_);
  return 0;
}

LRESULT CSplitterControl::OnMouseMove(WPARAM, LPARAM) {
  if (dragging_ == 0) return Default();
  if (CWnd* reference = ReferenceWindow()) {
    const RECT area = ScreenRectOf(*reference);
    POINT pointer;
    GetCursorPos(&pointer);
    // Returning before the outline is touched leaves it at its last accepted place. With a
    // reference window from 0 to 1000, pointer positions 200 to 900 are accepted.
    if (pointer.x - kLeftMargin < area.left || pointer.x + kRightMargin > area.right) return 0;
  }
  // Erases at the old place, so it must run before dragX_ and dragY_ change.
  ToggleOutline(dragX_, dragY_);
  POINT pointer;
  GetCursorPos(&pointer);
  if (limitsEnabled != 0) {
    if (CWnd* parent = GetParent()) {
      // The limits are compared in the parent's client coordinates, so the pointer is converted
      // there and back.
      parent->ScreenToClient(&pointer);
      pointer.x = std::clamp(pointer.x, minimum_, maximum_);
      pointer.y = std::clamp(pointer.y, minimum_, maximum_);
      parent->ClientToScreen(&pointer);
    }
  }
  dragX_ = pointer.x;
  dragY_ = pointer.y;
  ToggleOutline(dragX_, dragY_);
  return Default();
}

LRESULT CSplitterControl::OnLButtonUp(WPARAM, LPARAM) {
  if (dragging_ != 0) {
    ToggleOutline(dragX_, dragY_);
    screen_.clearOps();
    // Cleared before the move and the notice, so code they trigger sees the drag as finished.
    // Without a reference window the drag ends here and the bar stays put.
    dragging_ = 0;
    CWnd* reference = ReferenceWindow();
    if (reference != nullptr) {
      POINT drop{dragX_, dragY_};
      reference->ScreenToClient(&drop);
      RECT bar;
      GetWindowRect(&bar);
      const int width = bar.right - bar.left;
      const int height = bar.bottom - bar.top;
      if (orientation_ == kVertical)
        MoveWindow(drop.x - width / 2, bar.top, width, height, TRUE);
      else
        MoveWindow(bar.left, drop.y - height / 2, width, height, TRUE);
      SPC_NMHDR notice;
      notice.hdr.hwndFrom = m_hWnd;
      notice.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
      notice.hdr.code = kNotifyMoved;
      // Both values are screen coordinates: a drag from 302 to 340 reports 38, and one to the left
      // or up is negative.
      notice.delta = orientation_ == kVertical ? dragX_ - start_ : dragY_ - start_;
      // The notice lives on this stack frame. SendMessage returns after the receiver has handled
      // it, so the receiver must copy what it wants to keep.
      reference->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&notice));
    }
  }
  return Default();
}

LRESULT CSplitterControl::OnSetCursor(WPARAM, LPARAM lParam) {
  if (LOWORD(static_cast<DWORD_PTR>(lParam)) == kHitClient) {
    SetCursor(orientation_ == kVertical ? WestEastCursor() : NorthSouthCursor());
    // TRUE stops further processing, which could otherwise replace the cursor.
    return TRUE;
  }
  return Default();
}
