/*
 * Checks the command, then the file name, then the path on disk, and hands the resolved path to
 * nw::openForUser. The first step that fails sets the last error and ends the call with null.
 */
#include "platform/win/htmlhelp.h"

#include "platform/win/pathresolve.h"
#include "platform/win/process.h"

namespace {

// The help window lives in the viewer's process; callers only test it against null.
HWND ExternalHelpWindow() {
  // The address of a static is never null and is the same on each call, which is what the success
  // value needs.
  static int viewer = 0;
  return reinterpret_cast<HWND>(&viewer);
}

}  // namespace

HWND HtmlHelpW(HWND, LPCWSTR file, UINT command, DWORD_PTR) {
  if (command != HH_DISPLAY_TOC && command != HH_DISPLAY_TOPIC) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (file == nullptr || *file == L'\0') {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  const nw::ResolvedPath target = nw::resolveExisting(std::wstring_view(file));
  if (!target) {
    SetLastError(target.error);
    return nullptr;
  }
  DWORD error = 0;
  if (!nw::openForUser(target.path, error)) {
    SetLastError(error);
    return nullptr;
  }
  return ExternalHelpWindow();
}
