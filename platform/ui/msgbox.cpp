/*
 * Turns a message box call into a request whose possible answers follow from its type bits, and
 * returns the answer the UI driver gives.
 */
#include "platform/ui/msgbox.h"

#include "platform/ui/uidriver.h"

namespace nw::ui {
namespace {

// A function-local static is built on first use, so the title is ready even for calls made during
// static initialization.
std::wstring& title() {
  static std::wstring value = L"AutoCAD";
  return value;
}

std::vector<int> buttonsOf(UINT type) {
  // The mask drops icon and modality bits: MB_YESNO | MB_ICONQUESTION still gives IDYES and IDNO.
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
  }
}

}  // namespace

void setApplicationTitle(std::wstring value) { title() = std::move(value); }
const std::wstring& applicationTitle() { return title(); }

}  // namespace nw::ui

int MessageBoxW(HWND, LPCWSTR text, LPCWSTR caption, UINT type) {
  nw::ui::MessageBoxRequest request{text != nullptr ? text : L"", caption != nullptr ? caption : L"Error",
                                    type, nw::ui::buttonsOf(type)};
  return nw::ui::requireUiDriver(nw::ui::describeMessageBox(request)).answerMessageBox(request);
}

int AfxMessageBox(LPCTSTR text, UINT type, UINT) {
  return MessageBoxW(nullptr, text, nw::ui::applicationTitle().c_str(), type);
}
