#include "autocad/common/windowlookup.h"

#include <string>

#include "platform/ui/windowtable.h"

CWnd* FindTopLevelWindowByTitle(const wchar_t* title) {
  for (CWnd* window : nw::ui::detail::threadWindows()) {
    if ((window->GetStyle() & WS_CHILD) != 0) continue;
    std::wstring text;
    window->GetWindowText(text);
    if (text == title) return window;
  }
  return nullptr;
}
