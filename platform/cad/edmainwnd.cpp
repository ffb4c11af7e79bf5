// adsw_acadMainWnd: the host's main window.
#include "platform/cad/acedads.h"
#include "platform/ui/winuser.h"
#include "platform/ui/wnd.h"

HWND adsw_acadMainWnd() {
  // Never destroyed: windows made later name it as their parent until the process ends, and
  // the window table it is registered in has no order of destruction to rely on.
  static CWnd* const mainWindow = [] {
    auto* window = new CWnd();
    window->Create(L"AfxMDIFrame", L"nwhost", WS_OVERLAPPED | WS_CAPTION, RECT{0, 0, 1024, 768}, nullptr, 0);
    return window;
  }();
  return mainWindow->GetSafeHwnd();
}
