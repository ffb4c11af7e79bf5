#include "autocad/common/windowplacement.h"

#include <cstdint>
#include <cstring>

#include "platform/ui/msgbox.h"
#include "platform/win/handles.h"
#include "platform/win/process.h"
#include "platform/win/registry.h"

namespace {

constexpr const wchar_t* kSettingsKey = L"Software\\Kelnor Software\\Normwright\\Settings";
constexpr DWORD kRectBytes = 16;

void writeLittleEndian(std::uint8_t* out, LONG value) {
  const auto v = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

LONG readLittleEndian(const std::uint8_t* in) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(in[i]) << (8 * i);
  return static_cast<LONG>(static_cast<std::int32_t>(v));
}

}  // namespace

int SaveWindowPlacement(CString name, CWnd* window) {
  if (window == nullptr) return 0;
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                      &key, nullptr) != ERROR_SUCCESS)
    return 0;
  if (name.IsEmpty()) name = CString(window->windowText());
  RECT rect;
  window->GetWindowRect(&rect);
  std::uint8_t bytes[kRectBytes];
  writeLittleEndian(bytes, rect.left);
  writeLittleEndian(bytes + 4, rect.top);
  writeLittleEndian(bytes + 8, rect.right);
  writeLittleEndian(bytes + 12, rect.bottom);
  RegSetValueExW(key, name, 0, REG_BINARY, bytes, kRectBytes);
  RegCloseKey(key);
  return 1;
}

int RestoreWindowPlacement(CWnd* window, RECT* rect) {
  if (window == nullptr) return 0;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return 0;
  std::uint8_t bytes[kRectBytes] = {};
  DWORD size = kRectBytes;
  const LSTATUS status = RegQueryValueExW(key, window->windowText().c_str(), nullptr, nullptr, bytes, &size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS) return 0;
  if (rect != nullptr) {
    LONG* fields[] = {&rect->left, &rect->top, &rect->right, &rect->bottom};
    for (DWORD i = 0; i + 4 <= size; i += 4) *fields[i / 4] = readLittleEndian(bytes + i);
  }
  return 1;
}

int RunProgramAndWait(const CString& file, const wchar_t* parameters, int show) {
  SHELLEXECUTEINFOW info{};
  info.cbSize = 112;
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.lpFile = file;
  info.lpParameters = parameters;
  info.nShow = show;
  const BOOL started = ShellExecuteExW(&info);
  if (reinterpret_cast<INT_PTR>(info.hInstApp) < 32) return 2;
  if (!started) return 0;
  if (info.hProcess == nullptr) return 1;
  // Waiting on the process (not polling for STILL_ACTIVE) also ends for a program whose exit
  // code is 259.
  WaitForSingleObject(info.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(info.hProcess, &code);
  CloseHandle(info.hProcess);
  return static_cast<int>(code);
}

CString ProgramResultReason(int resultCode) {
  switch (resultCode) {
    case 1: return L"Cancelled";
    case 2: return L"Cannot run the exe";
    case 3: return L"Can't open input file";
    case 4: return L"Can't open output file";
    case 14: return L"Excel Not Installed";
    case 15: return L"Wrong Excel Version";
    default: break;
  }
  if (resultCode <= 400) return L"Error";
  CString reason;
  reason.Format(L"Error at Line %d", resultCode);
  return reason;
}

int ShowProgramResultMessage(int resultCode, const CString& prefix) {
  CString message;
  message.Format(L"%s %s   ", prefix, ProgramResultReason(resultCode));
  return MessageBoxW(nullptr, message, L"Normwright", MB_OK | MB_ICONWARNING);
}
