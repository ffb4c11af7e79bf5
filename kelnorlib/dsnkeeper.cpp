// The ODBC data source administrator, opened with a chosen file-DSN folder.
#include <exception>
#include <string>

#include "kelnorlib/libtext.h"
#include "kelnorlib/odbcinstaller.h"
#include "kelnorlib/qzdbwin.h"
#include "platform/win/fileops.h"
#include "platform/win/registry.h"
#include "platform/ui/msgbox.h"

namespace {

constexpr const wchar_t* kFileDsnKey = L"Software\\ODBC\\ODBC.INI\\ODBC File DSN";

LSTATUS writeFolder(HKEY key, const std::wstring& folder) {
  return RegSetValueExW(key, L"DefaultDSNDir", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                        static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t)));
}

}  // namespace

extern "C" {

int qzDBWin_openDsnkeeperW(const wchar_t* dsnFolder, const wchar_t* workingFolder, void* parentWindow) {
  LSTATUS status = ERROR_SUCCESS;
  bool restore = false;
  BYTE saved[512];
  DWORD savedType = REG_SZ, savedBytes = sizeof saved;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kFileDsnKey, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
    status = RegQueryValueExW(key, L"DefaultDSNDir", nullptr, &savedType, saved, &savedBytes);
    if (status == ERROR_SUCCESS && dsnFolder) {
      restore = true;
      status = writeFolder(key, dsnFolder);
    }
    RegCloseKey(key);
  } else if (dsnFolder) {
    status = RegCreateKeyExW(HKEY_CURRENT_USER, kFileDsnKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (status == ERROR_SUCCESS) {
      status = writeFolder(key, dsnFolder);
      RegCloseKey(key);
    }
  }
  if (workingFolder) SetCurrentDirectoryW(workingFolder);
  std::string error;
  if (!kn::openDataSourceAdministrator(error)) {
    try {
      MessageBoxW(static_cast<HWND>(parentWindow), kn::widen(error.c_str()).c_str(), L"Normwright", MB_OK);
    } catch (const std::exception&) {
      // Nobody can answer the box (no UI driver): the failure stays a message not shown.
    }
  }
  if (restore && status == ERROR_SUCCESS) {
    status = RegOpenKeyExW(HKEY_CURRENT_USER, kFileDsnKey, 0, KEY_ALL_ACCESS, &key);
    if (status == ERROR_SUCCESS) {
      status = RegSetValueExW(key, L"DefaultDSNDir", 0, savedType, saved, savedBytes);
      RegCloseKey(key);
    }
  }
  return static_cast<int>(status);
}

int qzDBWin_openDsnkeeperA(const char* dsnFolder, const char* workingFolder, void* parentWindow) {
  std::wstring folder = kn::widen(dsnFolder), working = kn::widen(workingFolder);
  return qzDBWin_openDsnkeeperW(dsnFolder ? folder.c_str() : nullptr, workingFolder ? working.c_str() : nullptr,
                                parentWindow);
}

}  // extern "C"
