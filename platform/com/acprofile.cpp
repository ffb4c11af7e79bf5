#include "platform/com/acprofile.h"

#include <algorithm>

#include "platform/cad/acedads.h"
#include "platform/win/registry.h"

namespace {

constexpr const wchar_t* kHostKey = L"Software\\Normwright\\Host";
constexpr const wchar_t* kProfilesKey = L"Software\\Normwright\\Host\\Profiles";

std::wstring CurrentProfile() {
  resbuf value{};
  if (acedGetVar(L"CPROFILE", &value) != RTNORM || value.restype != RTSTR) return {};
  std::wstring name = value.resval.rstring;
  acutDelBuffer(value.resval.rstring);
  return name;
}

bool MakeKey(const std::wstring& path) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return false;
  RegCloseKey(key);
  return true;
}

}  // namespace

void AcApProfileManager::addReactor(AcApProfileManagerReactor* reactor) {
  if (reactor != nullptr && std::find(reactors_.begin(), reactors_.end(), reactor) == reactors_.end())
    reactors_.push_back(reactor);
}

void AcApProfileManager::removeReactor(AcApProfileManagerReactor* reactor) { std::erase(reactors_, reactor); }

int AcApProfileManager::ProfileListNames(std::vector<AcString>& names) const {
  names.clear();
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kProfilesKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
    for (DWORD index = 0;; ++index) {
      wchar_t name[256];
      DWORD chars = 256;
      if (RegEnumKeyExW(key, index, name, &chars, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
      names.emplace_back(std::wstring(name, chars));
    }
    RegCloseKey(key);
  }
  const std::wstring current = CurrentProfile();
  if (!current.empty() && std::find(names.begin(), names.end(), AcString(current)) == names.end())
    names.emplace_back(current);
  return static_cast<int>(names.size());
}

bool AcApProfileManager::nwCreateProfile(const std::wstring& name) {
  return !name.empty() && MakeKey(std::wstring(kProfilesKey) + L"\\" + name);
}

bool AcApProfileManager::nwSetCurrentProfile(const std::wstring& name) {
  if (!nwCreateProfile(name)) return false;
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kHostKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return false;
  const auto bytes = static_cast<DWORD>((name.size() + 1) * sizeof(wchar_t));
  const bool written = RegSetValueExW(key, L"CurrentProfile", 0, REG_SZ, reinterpret_cast<const BYTE*>(name.c_str()),
                                      bytes) == ERROR_SUCCESS;
  RegCloseKey(key);
  if (!written) return false;
  const std::vector<AcApProfileManagerReactor*> told = reactors_;
  for (AcApProfileManagerReactor* reactor : told)
    if (std::find(reactors_.begin(), reactors_.end(), reactor) != reactors_.end())
      reactor->currentProfileChanged(name.c_str());
  return true;
}

AcApProfileManager* acProfileManagerPtr() {
  static AcApProfileManager manager;
  return &manager;
}
