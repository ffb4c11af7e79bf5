#include "platform/ui/dialogplacement.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "platform/win/registry.h"

namespace nw::ui {
namespace {

std::wstring KeyOf(const std::wstring& dialogName) { return L"Software\\Normwright\\Host\\Dialogs\\" + dialogName; }

constexpr const wchar_t* kValueName = L"Placement";

}  // namespace

bool LoadDialogPlacement(const std::wstring& dialogName, RECT& rect) {
  if (dialogName.empty()) return false;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, KeyOf(dialogName).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  std::array<std::int32_t, 4> sides{};
  DWORD type = 0;
  DWORD size = sizeof(sides);
  const LSTATUS status =
      RegQueryValueExW(key, kValueName, nullptr, &type, reinterpret_cast<BYTE*>(sides.data()), &size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS || type != REG_BINARY || size != sizeof(sides)) return false;
  if (sides[2] <= sides[0] || sides[3] <= sides[1]) return false;
  rect = RECT{sides[0], sides[1], sides[2], sides[3]};
  return true;
}

bool StoreDialogPlacement(const std::wstring& dialogName, const RECT& rect) {
  if (dialogName.empty()) return false;
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, KeyOf(dialogName).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    return false;
  const std::array<std::int32_t, 4> sides{static_cast<std::int32_t>(rect.left), static_cast<std::int32_t>(rect.top),
                                          static_cast<std::int32_t>(rect.right),
                                          static_cast<std::int32_t>(rect.bottom)};
  const LSTATUS status = RegSetValueExW(key, kValueName, 0, REG_BINARY,
                                        reinterpret_cast<const BYTE*>(sides.data()), sizeof(sides));
  RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

}  // namespace nw::ui
