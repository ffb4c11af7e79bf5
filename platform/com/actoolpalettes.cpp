#include "platform/com/actoolpalettes.h"

#include <algorithm>
#include <optional>

#include "platform/cad/acedads.h"
#include "platform/win/casefold.h"
#include "platform/win/registry.h"

namespace {

constexpr const wchar_t* kProfilesKey = L"Software\\Normwright\\Host\\Profiles\\";
constexpr const wchar_t* kCatalogsKey = L"Software\\Normwright\\Host\\ToolCatalogs";

std::wstring palettesKey() {
  std::wstring profile = L"<<Unnamed Profile>>";
  resbuf value{};
  if (acedGetVar(L"CPROFILE", &value) == RTNORM && value.restype == RTSTR) {
    profile = value.resval.rstring;
    acutDelBuffer(value.resval.rstring);
  }
  return kProfilesKey + profile + L"\\ToolPalettes";
}

// A value's raw text: REG_SZ as it is, REG_MULTI_SZ with its items separated by NULs.
std::optional<std::wstring> readValue(const std::wstring& keyPath, const wchar_t* name, DWORD wantedType) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, keyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
  DWORD type = 0, bytes = 0;
  std::optional<std::wstring> text;
  if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &bytes) == ERROR_SUCCESS && type == wantedType) {
    std::wstring buffer(bytes / sizeof(wchar_t) + 1, L'\0');
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &bytes) == ERROR_SUCCESS)
      text = buffer.substr(0, bytes / sizeof(wchar_t));
  }
  RegCloseKey(key);
  return text;
}

std::vector<std::wstring> readList(const std::wstring& keyPath, const wchar_t* name) {
  std::vector<std::wstring> items;
  const std::optional<std::wstring> raw = readValue(keyPath, name, REG_MULTI_SZ);
  if (!raw) return items;
  std::size_t at = 0;
  while (at < raw->size()) {
    const std::size_t end = std::min(raw->find(L'\0', at), raw->size());
    if (end > at) items.push_back(raw->substr(at, end - at));
    at = end + 1;
  }
  return items;
}

std::wstring readText(const std::wstring& keyPath, const wchar_t* name) {
  std::wstring text = readValue(keyPath, name, REG_SZ).value_or(L"");
  if (const std::size_t end = text.find(L'\0'); end != std::wstring::npos) text.resize(end);
  return text;
}

bool writeValue(const std::wstring& keyPath, const wchar_t* name, DWORD type, const std::wstring& data) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, keyPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return false;
  const bool written = RegSetValueExW(key, name, 0, type, reinterpret_cast<const BYTE*>(data.c_str()),
                                      static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
  RegCloseKey(key);
  return written;
}

bool writeList(const std::wstring& keyPath, const wchar_t* name, const std::vector<std::wstring>& items) {
  std::wstring data;
  for (const std::wstring& item : items) data += item + L'\0';
  return writeValue(keyPath, name, REG_MULTI_SZ, data);
}

std::vector<std::wstring> subkeys(const std::wstring& keyPath) {
  std::vector<std::wstring> names;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, keyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return names;
  for (DWORD index = 0;; ++index) {
    wchar_t name[256];
    DWORD chars = 256;
    if (RegEnumKeyExW(key, index, name, &chars, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.emplace_back(name, chars);
  }
  RegCloseKey(key);
  return names;
}

// The name as the list spells it, or nothing.
std::optional<std::wstring> findName(const std::vector<std::wstring>& names, const wchar_t* wanted) {
  if (!wanted) return std::nullopt;
  for (const std::wstring& name : names)
    if (nw::equalsNoCase(name, wanted)) return name;
  return std::nullopt;
}

}  // namespace

CAcTcUiToolPaletteGroup::CAcTcUiToolPaletteGroup(std::wstring name, const std::vector<std::wstring>& palettes)
    : name_(std::move(name)) {
  for (const std::wstring& palette : palettes) items_.push_back(std::make_unique<CAcTcUiToolPalette>(palette));
}

CAcTcUiToolPalette* CAcTcUiToolPaletteGroup::GetItem(int index) const {
  return index >= 0 && index < GetItemCount() ? items_[static_cast<std::size_t>(index)].get() : nullptr;
}

CAcTcUiToolPalette* CAcTcUiToolPaletteSet::GetActivePalette() {
  const std::wstring key = palettesKey();
  const auto name = findName(readList(key, L"Palettes"), readText(key, L"ActivePalette").c_str());
  active_ = name ? std::make_unique<CAcTcUiToolPalette>(*name) : nullptr;
  return active_.get();
}

int CAcTcUiToolPaletteSet::SetActivePalette(const wchar_t* name, int) {
  const std::wstring key = palettesKey();
  const auto found = findName(readList(key, L"Palettes"), name);
  return found && writeValue(key, L"ActivePalette", REG_SZ, *found) ? 1 : 0;
}

int CAcTcUiToolPaletteSet::SetActivePaletteGroup(const wchar_t* name) {
  const std::wstring key = palettesKey();
  const auto found = findName(subkeys(key + L"\\Groups"), name);
  return found && writeValue(key, L"ActiveGroup", REG_SZ, *found) ? 1 : 0;
}

CAcTcUiToolPaletteGroup* CAcTcUiToolPaletteSet::GetToolPaletteGroup(bool create) {
  const std::wstring key = palettesKey();
  auto name = findName(subkeys(key + L"\\Groups"), readText(key, L"ActiveGroup").c_str());
  if (!name && create && nwAddGroup(L"Palettes", readList(key, L"Palettes")) && SetActivePaletteGroup(L"Palettes"))
    name = L"Palettes";
  group_ = name ? std::make_unique<CAcTcUiToolPaletteGroup>(*name, readList(key + L"\\Groups\\" + *name, L"Palettes")) : nullptr;
  return group_.get();
}

bool CAcTcUiToolPaletteSet::nwAddPalette(const std::wstring& name) {
  const std::wstring key = palettesKey();
  std::vector<std::wstring> palettes = readList(key, L"Palettes");
  if (name.empty() || findName(palettes, name.c_str())) return !name.empty();
  palettes.push_back(name);
  return writeList(key, L"Palettes", palettes);
}

bool CAcTcUiToolPaletteSet::nwAddGroup(const std::wstring& name, const std::vector<std::wstring>& palettes) {
  if (name.empty()) return false;
  for (const std::wstring& palette : palettes)
    if (!nwAddPalette(palette)) return false;
  return writeList(palettesKey() + L"\\Groups\\" + name, L"Palettes", palettes);
}

CAcTcUiToolPaletteSet* AcTcUiGetToolPaletteWindow() {
  static CAcTcUiToolPaletteSet window;
  return &window;
}

AcTcCatalogItem::AcTcCatalogItem(std::wstring name, const std::vector<std::wstring>& children) : name_(std::move(name)) {
  for (const std::wstring& child : children) children_.push_back(std::make_unique<AcTcCatalogItem>(child, std::vector<std::wstring>{}));
}

int AcTcCatalogItem::GetName(wchar_t* buffer, int size) const {
  if (!buffer || size <= 0 || name_.size() + 1 > static_cast<std::size_t>(size)) return 0;
  std::copy(name_.begin(), name_.end(), buffer);
  buffer[name_.size()] = L'\0';
  return 1;
}

AcTcCatalogItem* AcTcCatalogItem::GetChild(int index) const {
  return index >= 0 && index < GetChildCount() ? children_[static_cast<std::size_t>(index)].get() : nullptr;
}

int AcTcManager::GetCatalogCount() {
  catalogs_.clear();
  for (const std::wstring& name : subkeys(kCatalogsKey))
    catalogs_.push_back(std::make_unique<AcTcCatalogItem>(name, readList(std::wstring(kCatalogsKey) + L"\\" + name, L"Items")));
  return static_cast<int>(catalogs_.size());
}

AcTcCatalogItem* AcTcManager::GetCatalog(int index) const {
  return index >= 0 && index < static_cast<int>(catalogs_.size()) ? catalogs_[static_cast<std::size_t>(index)].get() : nullptr;
}

bool AcTcManager::nwAddCatalog(const std::wstring& name, const std::vector<std::wstring>& items) {
  return !name.empty() && writeList(std::wstring(kCatalogsKey) + L"\\" + name, L"Items", items);
}

int AcTcInitialize() {
  AcTcGetManager()->GetCatalogCount();
  return 1;
}

AcTcManager* AcTcGetManager() {
  static AcTcManager manager;
  return &manager;
}
