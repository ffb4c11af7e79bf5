// Message boxes, answered by the installed UI driver.
//
// The box's kind (MB_OK, MB_OKCANCEL, MB_YESNO, MB_YESNOCANCEL, MB_RETRYCANCEL,
// MB_ABORTRETRYIGNORE) fixes its buttons; the driver's `msgbox <button>` step must name one of
// them. The result is the button's id (IDOK, IDYES, ...). Icons and modality flags are kept in
// the request the driver sees. Without a driver, or with no step left, UnexpectedUi is thrown
// with the box's caption and text.
#pragma once

#include <string>

#include "platform/ui/winuser.h"

// A box owned by `owner` (may be null). A null caption is "Error", as on Windows.
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);
inline int MessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  return MessageBoxW(owner, text, caption, type);
}
// A box with the application's title as its caption.
int AfxMessageBox(LPCTSTR text, UINT type = MB_OK, UINT helpId = 0);
inline int AfxMessageBox(const std::wstring& text, UINT type = MB_OK, UINT helpId = 0) {
  return AfxMessageBox(text.c_str(), type, helpId);
}

namespace nw::ui {

// The caption of AfxMessageBox boxes (the application's name; "AutoCAD" unless the host sets
// another).
void setApplicationTitle(std::wstring title);
const std::wstring& applicationTitle();

}  // namespace nw::ui
