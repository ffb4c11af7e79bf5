#include "platform/ui/statusbar.h"

BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id) {
  if (GetSafeHwnd() != nullptr) return FALSE;
  SetBarStyle(style & 0xFFFF);
  const RECT rect{0, 0, 0, 0};
  return CWnd::Create(L"msctls_statusbar32", L"", style & 0xFFFF0000, rect, parent, id);
}

BOOL CStatusBar::SetIndicators(const UINT* ids, int count) {
  if (count < 0 || (ids == nullptr && count > 0)) return FALSE;
  state_.panes.assign(static_cast<std::size_t>(count), Pane{});
  for (int i = 0; i < count; ++i) state_.panes[static_cast<std::size_t>(i)].id = ids[i];
  return TRUE;
}

BOOL CStatusBar::SetPaneInfo(int index, UINT id, UINT style, int width) {
  if (!valid(index)) return FALSE;
  Pane& pane = state_.panes[static_cast<std::size_t>(index)];
  pane.id = id;
  pane.style = style;
  pane.width = width;
  return TRUE;
}

void CStatusBar::GetPaneInfo(int index, UINT& id, UINT& style, int& width) const {
  if (!valid(index)) return;
  const Pane& pane = state_.panes[static_cast<std::size_t>(index)];
  id = pane.id;
  style = pane.style;
  width = pane.width;
}

BOOL CStatusBar::SetPaneText(int index, LPCTSTR text, BOOL) {
  if (!valid(index)) return FALSE;
  state_.panes[static_cast<std::size_t>(index)].text = text != nullptr ? text : L"";
  return TRUE;
}

std::wstring CStatusBar::GetPaneText(int index) const {
  return valid(index) ? state_.panes[static_cast<std::size_t>(index)].text : std::wstring();
}

std::wstring CStatusBar::renderValue() {
  std::wstring value;
  for (const Pane& pane : state_.panes) {
    if (!value.empty()) value += L" | ";
    value += pane.text;
  }
  return value;
}
