#include "autocad/fte/scrollhelper.h"

#include <algorithm>
#include <cstdlib>

#include "platform/ui/windowscroll.h"

namespace {

int BarPosition(HWND window, int bar) {
  SCROLLINFO info;
  info.fMask = SIF_POS;
  return ::GetScrollInfo(window, bar, &info) ? info.nPos : 0;
}

}  // namespace

void ScrollHelper::SetDisplaySize(int width, int height) {
  displaySize_ = SIZE{width, height};
  if (window_ != nullptr && window_->GetSafeHwnd() != nullptr) UpdateScrollInfo();
}

void ScrollHelper::OnHScroll(UINT code, UINT, CWnd* scrollBar) { Scroll(Horizontal(), code, scrollBar); }

void ScrollHelper::OnVScroll(UINT code, UINT, CWnd* scrollBar) { Scroll(Vertical(), code, scrollBar); }

void ScrollHelper::Scroll(Axis axis, UINT code, CWnd* scrollBar) {
  if (window_ == nullptr || code > SB_THUMBTRACK) return;
  int step = 0;
  switch (code) {
    case SB_LINEUP:
      step = -kLineStep;
      break;
    case SB_LINEDOWN:
      step = kLineStep;
      break;
    case SB_PAGEUP:
      step = -axis.page;
      break;
    case SB_PAGEDOWN:
      step = axis.page;
      break;
    default: {  // thumb position or track: to where the thumb is
      SCROLLINFO info;
      info.fMask = SIF_TRACKPOS;
      const BOOL read = scrollBar != nullptr ? scrollBar->GetScrollInfo(SB_CTL, &info, SIF_TRACKPOS)
                                             : ::GetScrollInfo(window_->GetSafeHwnd(), axis.bar, &info);
      if (!read) return;
      step = info.nTrackPos - axis.position;
      break;
    }
  }
  const int limit = axis.display - axis.page;
  if (axis.position + step > limit) step = limit - axis.position;
  if (axis.position + step < 0) step = -axis.position;
  if (step == 0) return;
  axis.position += step;
  ::SetScrollPos(window_->GetSafeHwnd(), axis.bar, axis.position, TRUE);
  if (axis.bar == SB_HORZ)
    ::ScrollWindow(window_->GetSafeHwnd(), -step, 0, nullptr, nullptr);
  else
    ::ScrollWindow(window_->GetSafeHwnd(), 0, -step, nullptr, nullptr);
}

BOOL ScrollHelper::OnMouseWheel(UINT, short delta) {
  if (window_ == nullptr) return FALSE;
  SCROLLINFO range;
  range.fMask = SIF_RANGE;
  if (!::GetScrollInfo(window_->GetSafeHwnd(), SB_VERT, &range) || range.nMin == range.nMax) return FALSE;
  const UINT code = delta <= 0 ? SB_LINEDOWN : SB_LINEUP;
  UINT lines = 0;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  if (lines == WHEEL_PAGESCROLL) {
    OnVScroll(delta <= 0 ? SB_PAGEDOWN : SB_PAGEUP, 0, nullptr);
    return TRUE;
  }
  const int notches = std::abs(delta) / WHEEL_DELTA;
  const int wheelLines = static_cast<int>(lines) * notches;
  const int steps = wheelLines < 6 ? 1 : wheelLines / 3;
  for (int i = 0; i < steps; ++i) OnVScroll(code, 0, nullptr);
  return TRUE;
}

void ScrollHelper::OnSize(UINT, int, int) { UpdateScrollInfo(); }

void ScrollHelper::UpdateScrollInfo() {
  if (window_ == nullptr) return;
  const HWND handle = window_->GetSafeHwnd();
  RECT client;
  RECT frame;
  window_->GetClientRect(&client);
  window_->GetWindowRect(&frame);
  // Count the area as if no bar were shown, so that showing one does not shrink the page.
  const int barWidth = GetSystemMetrics(SM_CXVSCROLL);
  const int barHeight = GetSystemMetrics(SM_CYHSCROLL);
  if (frame.right - frame.left >= client.right + barWidth) client.right += barWidth;
  if (frame.bottom - frame.top >= client.bottom + barHeight) client.bottom += barHeight;

  const int shiftX = UpdateBar(SB_HORZ, client.right - client.left, displaySize_.cx, pageSize_.cx, scrollPosition_.x);
  const int shiftY = UpdateBar(SB_VERT, client.bottom - client.top, displaySize_.cy, pageSize_.cy, scrollPosition_.y);
  if (shiftX != 0 || shiftY != 0) ::ScrollWindow(handle, shiftX, shiftY, nullptr, nullptr);
}

int ScrollHelper::UpdateBar(int bar, int area, LONG display, LONG& page, LONG& position) {
  const HWND handle = window_->GetSafeHwnd();
  SCROLLINFO info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  int shift = 0;
  if (area < display) {
    if (page > 0 && position > 0)
      position = static_cast<LONG>(static_cast<double>(position) * area / static_cast<double>(page));
    page = area;
    // One short of the largest position that scrolling reaches, as the bars have always done.
    position = std::min<LONG>(position, display - area - 1);
    shift = BarPosition(handle, bar) - position;
    info.nMax = display - 1;
  } else {
    page = 0;
    position = 0;
    shift = BarPosition(handle, bar);
  }
  info.nMin = 0;
  info.nPage = static_cast<UINT>(page);
  info.nPos = position;
  ::SetScrollInfo(handle, bar, &info, TRUE);
  return shift;
}
