#include "platform/ui/enumwindows.h"

#include "platform/ui/windowtable.h"
#include "platform/ui/wnd.h"

BOOL EnumWindows(WNDENUMPROC callback, LPARAM data) {
  if (callback == nullptr) return FALSE;
  std::vector<HWND> topLevel;
  for (CWnd* window : nw::ui::detail::threadWindows())
    if (window != nullptr && window->GetParent() == nullptr) topLevel.push_back(window->GetSafeHwnd());
  // Handles are taken first: a callback may close windows.
  for (HWND handle : topLevel)
    if (IsWindow(handle) && !callback(handle, data)) return FALSE;
  return TRUE;
}
