#include "platform/ui/dialogdata.h"

#include <cwctype>
#include <stdexcept>
#include <vector>

#include "platform/win/registry.h"

namespace nw::ui {
namespace {

std::wstring KeyOf(const std::wstring& section) { return L"Software\\Normwright\\Host\\Dialogs\\" + section; }

}  // namespace

bool LoadDialogData(const std::wstring& section, const std::wstring& name, std::wstring& value) {
  if (section.empty() || name.empty()) return false;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, KeyOf(section).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  DWORD type = 0;
  DWORD size = 0;
  LSTATUS status = RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size);
  std::vector<wchar_t> text(size / sizeof(wchar_t) + 1, L'\0');
  if (status == ERROR_SUCCESS && type == REG_SZ)
    status = RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS || type != REG_SZ) return false;
  value.assign(text.data());
  return true;
}

bool StoreDialogData(const std::wstring& section, const std::wstring& name, const std::wstring& value) {
  if (section.empty() || name.empty()) return false;
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, KeyOf(section).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return false;
  const LSTATUS status = RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                        static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

bool LoadDialogNumber(const std::wstring& section, const std::wstring& name, int& value) {
  std::wstring text;
  if (!LoadDialogData(section, name, text)) return false;
  try {
    std::size_t used = 0;
    const int number = std::stoi(text, &used);
    while (used < text.size() && std::iswspace(text[used])) ++used;
    if (used != text.size()) return false;
    value = number;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool StoreDialogNumber(const std::wstring& section, const std::wstring& name, int value) {
  return StoreDialogData(section, name, std::to_wstring(value));
}

}  // namespace nw::ui
