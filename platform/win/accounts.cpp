/*
 * Each call fetches the name afresh through a helper, converts it to wide text and copies it out
 * under the Windows size protocol. A null buffer is treated like one that is too small, so a
 * caller can ask for the size first. No state is kept between calls.
 */
#include "platform/win/accounts.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "platform/win/codepage.h"

namespace {

std::wstring hostName() {
  char name[256] = {};
  // The last byte is never offered to gethostname, so the zero-filled array stays terminated even
  // if a long name is cut.
  if (::gethostname(name, sizeof name - 1) != 0) return {};
  return nw::fromAnsi(name);
}

std::wstring userName() {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // A return of 0 with found null means no such user. The entry's strings point into buffer, so
  // the name is converted before buffer goes.
  if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
    return nw::fromAnsi(found->pw_name);
  const char* user = std::getenv("USER");
  return user ? nw::fromAnsi(user) : std::wstring();
}

}  // namespace

BOOL GetComputerNameW(LPWSTR buffer, LPDWORD size) {
  if (!size) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::wstring name = hostName();
  if (name.empty()) {
    SetLastError(ERROR_INVALID_FUNCTION);
    return FALSE;
  }
  if (!buffer || *size < name.size() + 1) {
    *size = static_cast<DWORD>(name.size() + 1);
    SetLastError(ERROR_BUFFER_OVERFLOW);
    return FALSE;
  }
  std::wmemcpy(buffer, name.c_str(), name.size() + 1);
  *size = static_cast<DWORD>(name.size());
  return TRUE;
}

BOOL GetUserNameW(LPWSTR buffer, LPDWORD size) {
  if (!size) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::wstring name = userName();
  if (!buffer || *size < name.size() + 1) {
    *size = static_cast<DWORD>(name.size() + 1);
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::wmemcpy(buffer, name.c_str(), name.size() + 1);
  *size = static_cast<DWORD>(name.size() + 1);
  return TRUE;
}
