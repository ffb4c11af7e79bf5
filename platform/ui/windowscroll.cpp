#include "platform/ui/windowscroll.h"

#include <algorithm>
#include <map>
#include <utility>

#include "platform/ui/wnd.h"

namespace {

// The bars of windows that were given one; handles are never reused, so a stale entry harms
// nothing.
std::map<std::pair<HWND, int>, SCROLLINFO>& Bars() {
  static std::map<std::pair<HWND, int>, SCROLLINFO> bars;
  return bars;
}

UINT& WheelScrollLines() {
  static UINT lines = 3;
  return lines;
}

int Clamped(const SCROLLINFO& info, int position) {
  const int pageSpan = info.nPage > 0 ? static_cast<int>(info.nPage) - 1 : 0;
  const int highest = std::max(info.nMin, info.nMax - pageSpan);
  return std::clamp(position, info.nMin, highest);
}

bool IsWindowBar(HWND hWnd, int bar) { return IsWindow(hWnd) && (bar == SB_HORZ || bar == SB_VERT); }

}  // namespace

int SetScrollInfo(HWND hWnd, int bar, const SCROLLINFO* info, BOOL) {
  if (info == nullptr || !IsWindowBar(hWnd, bar)) return 0;
  SCROLLINFO& state = Bars()[{hWnd, bar}];
  if ((info->fMask & SIF_RANGE) != 0) {
    state.nMin = info->nMin;
    state.nMax = std::max(info->nMin, info->nMax);
  }
  if ((info->fMask & SIF_PAGE) != 0) state.nPage = info->nPage;
  if ((info->fMask & SIF_POS) != 0) state.nPos = info->nPos;
  // Kept in the bar's mask: whether a bar that cannot scroll stays, greyed.
  state.fMask = info->fMask & SIF_DISABLENOSCROLL;
  state.nPos = Clamped(state, state.nPos);
  state.nTrackPos = (info->fMask & SIF_TRACKPOS) != 0 ? Clamped(state, info->nTrackPos) : state.nPos;
  return state.nPos;
}

BOOL GetScrollInfo(HWND hWnd, int bar, SCROLLINFO* info) {
  if (info == nullptr || !IsWindowBar(hWnd, bar)) return FALSE;
  const auto found = Bars().find({hWnd, bar});
  if (found == Bars().end()) return FALSE;
  const SCROLLINFO& state = found->second;
  if ((info->fMask & SIF_RANGE) != 0) {
    info->nMin = state.nMin;
    info->nMax = state.nMax;
  }
  if ((info->fMask & SIF_PAGE) != 0) info->nPage = state.nPage;
  if ((info->fMask & SIF_POS) != 0) info->nPos = state.nPos;
  if ((info->fMask & SIF_TRACKPOS) != 0) info->nTrackPos = state.nTrackPos;
  return TRUE;
}

BOOL ScrollBarShown(HWND hWnd, int bar, double* shown) {
  if (!IsWindowBar(hWnd, bar)) return FALSE;
  const auto found = Bars().find({hWnd, bar});
  if (found == Bars().end()) return FALSE;
  const SCROLLINFO& state = found->second;
  const double range = static_cast<double>(state.nMax) - state.nMin + 1;
  const bool scrolls = state.nPage > 0 && state.nPage < range;
  if (shown != nullptr) *shown = scrolls ? state.nPage / range : 1.0;
  return scrolls || (state.fMask & SIF_DISABLENOSCROLL) != 0;
}

int SetScrollPos(HWND hWnd, int bar, int position, BOOL) {
  if (!IsWindowBar(hWnd, bar)) return 0;
  SCROLLINFO& state = Bars()[{hWnd, bar}];
  const int previous = state.nPos;
  state.nPos = Clamped(state, position);
  state.nTrackPos = state.nPos;
  return previous;
}

BOOL ScrollWindow(HWND hWnd, int dx, int dy, const RECT* scrollRect, const RECT* clipRect) {
  CWnd* window = IsWindow(hWnd) ? CWnd::FromHandle(hWnd) : nullptr;
  if (window == nullptr || scrollRect != nullptr || clipRect != nullptr) return FALSE;
  for (CWnd* child : window->children()) {
    RECT rect;
    child->GetWindowRect(&rect);
    child->MoveWindow(rect.left + dx, rect.top + dy, rect.right - rect.left, rect.bottom - rect.top, FALSE);
  }
  return TRUE;
}

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN: return 1920;
    case SM_CYSCREEN: return 1080;
    case SM_CXVSCROLL: case SM_CYHSCROLL: return 17;
    default: return 0;
  }
}

BOOL SystemParametersInfoW(UINT action, UINT uiParam, void* pvParam, UINT) {
  if (action == SPI_GETWHEELSCROLLLINES && pvParam != nullptr) {
    *static_cast<UINT*>(pvParam) = WheelScrollLines();
    return TRUE;
  }
  if (action == SPI_SETWHEELSCROLLLINES) {
    WheelScrollLines() = uiParam;
    return TRUE;
  }
  return FALSE;
}
