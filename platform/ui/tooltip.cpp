/*
 * Simulates tooltips without a mouse: hoverAt finds the tool under a point, fetches its text and
 * records what the tip shows. The record and the shared control are both thread-local, so each UI
 * thread has its own pair. The control contributes only its active flag and its maximum width,
 * which the TTM messages can also set.
 */
#include "platform/ui/tooltip.h"

#include <memory>

namespace {

constexpr const wchar_t* kToolTipClass = L"tooltips_class32";

nw::ui::ShownToolTip& shown() {
  thread_local nw::ui::ShownToolTip tip;
  return tip;
}

// "a\r\nb" gives "a" and "b". The part after the last break is always added, so empty text gives
// one empty line.
std::vector<std::wstring> linesOf(const std::wstring& text, bool multiLine) {
  if (!multiLine) return {text};
  std::vector<std::wstring> lines;
  std::size_t begin = 0;
  for (std::size_t end; (end = text.find(L"\r\n", begin)) != std::wstring::npos; begin = end + 2)
    lines.push_back(text.substr(begin, end - begin));
  lines.push_back(text.substr(begin));
  return lines;
}

std::wstring askText(const TOOLINFOW& tool) {
  // The callback marker is the pointer value -1, not a string, so it has to be ruled out before
  // the text is read.
  if (tool.lpszText != LPSTR_TEXTCALLBACKW) return tool.lpszText != nullptr ? tool.lpszText : L"";
  NMTTDISPINFOW request;
  request.hdr.hwndFrom = nw::ui::threadToolTip().GetSafeHwnd();
  request.hdr.idFrom = tool.uId;
  request.hdr.code = TTN_NEEDTEXTW;
  request.lParam = tool.lParam;
  ::SendMessageW(tool.hwnd, WM_NOTIFY, tool.uId, reinterpret_cast<LPARAM>(&request));
  // The text is copied into the result here, while request and its szText still exist.
  return request.lpszText != nullptr ? request.lpszText : request.szText;
}

}  // namespace

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style) {
  return CWnd::Create(kToolTipClass, L"", style, RECT{}, parent, 0);
}

int CToolTipCtrl::SetMaxTipWidth(int width) {
  const int old = maxTipWidth_;
  maxTipWidth_ = width;
  return old;
}

LRESULT CToolTipCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case TTM_ACTIVATE:
      Activate(static_cast<BOOL>(wParam));
      return 0;
    case TTM_SETMAXTIPWIDTH:
      return SetMaxTipWidth(static_cast<int>(lParam));
    case TTM_GETMAXTIPWIDTH:
      return GetMaxTipWidth();
    default:
      return CWnd::DefWindowProc(message, wParam, lParam);
  }
}

namespace nw::ui {

CToolTipCtrl& threadToolTip() {
  thread_local std::unique_ptr<CToolTipCtrl> tip;
  if (!tip) {
    tip = std::make_unique<CToolTipCtrl>();
    tip->Create(nullptr);
  }
  return *tip;
}

ShownToolTip shownToolTip() { return shown(); }

ShownToolTip hoverAt(CWnd& window, POINT point) {
  POINT screen = point;
  window.ClientToScreen(&screen);
  SetCursorPos(screen.x, screen.y);
  // The handle is taken before WM_MOUSEMOVE, whose handler may destroy the window; IsWindow then
  // decides whether to hit-test at all.
  const HWND self = window.GetSafeHwnd();
  window.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
  ShownToolTip& tip = shown();
  TOOLINFOW tool;
  const INT_PTR id = ::IsWindow(self) && window.toolTipsEnabled() ? window.OnToolHitTest(CPoint(point), &tool) : -1;
  if (id == -1 || !threadToolTip().isActive()) {
    tip = ShownToolTip{};
    return tip;
  }
  // Only a visible tip is kept. A tool whose text came back empty is asked again on the next
  // hover.
  if (tip.visible && tip.window == tool.hwnd && tip.id == tool.uId) return tip;
  tip = ShownToolTip{};
  tip.window = tool.hwnd;
  tip.id = tool.uId;
  tip.text = askText(tool);
  tip.visible = !tip.text.empty();
  if (tip.visible) tip.lines = linesOf(tip.text, threadToolTip().GetMaxTipWidth() >= 0);
  return tip;
}

}  // namespace nw::ui
