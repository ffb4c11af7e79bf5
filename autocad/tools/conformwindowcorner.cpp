/*
 * Keeps the top-left corner of a tool window as two stored numbers, and answers the keep-focus
 * question by testing the cursor against the window's screen rectangle.
 */
#include "autocad/tools/conformwindowcorner.h"

#include "platform/ui/dialogdata.h"

void MoveToStoredCorner(CWnd& window) {
  int x = 0;
  int y = 0;
  if (!nw::ui::LoadDialogNumber(kConformDialogSection, L"TopLeftX", x) ||
      !nw::ui::LoadDialogNumber(kConformDialogSection, L"TopLeftY", y))
    return;
  RECT rect;
  window.GetWindowRect(&rect);
  // Width and height come from the current rectangle: a 200 by 150 window with stored corner 40,
  // 60 gets 40, 60, 240, 210.
  RECT moved{x, y, x + (rect.right - rect.left), y + (rect.bottom - rect.top)};
  window.MoveWindow(&moved);
}

void StoreCorner(const CWnd& window) {
  RECT rect;
  window.GetWindowRect(&rect);
  nw::ui::StoreDialogNumber(kConformDialogSection, L"TopLeftX", rect.left);
  nw::ui::StoreDialogNumber(kConformDialogSection, L"TopLeftY", rect.top);
}

LRESULT KeepFocusWhileCursorInside(const CWnd& window) {
  POINT cursor{};
  if (!GetCursorPos(&cursor)) return FALSE;
  RECT rect;
  window.GetWindowRect(&rect);
  const bool inside = cursor.x >= rect.left && cursor.x < rect.right && cursor.y >= rect.top && cursor.y < rect.bottom;
  return inside ? TRUE : FALSE;
}
