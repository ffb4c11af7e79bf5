#include "autocad/common/tabpagecontrols.h"

void TabPageControls::AddControl(const CString& pageName, CWnd* window) {
  pages_[pageName].push_back(window != nullptr ? window->GetSafeHwnd() : nullptr);
}

void TabPageControls::ShowPage(const CString& pageName) const {
  for (const auto& [name, windows] : pages_) {
    const int command = name.CompareNoCase(pageName) == 0 ? SW_SHOW : SW_HIDE;
    for (HWND window : windows)
      if (window != nullptr) ::ShowWindow(window, command);
  }
}
