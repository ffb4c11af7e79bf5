/*
 * Finds files for the editor and reads and writes the text settings of the current profile in the
 * registry. The two meet in the setting "ACAD", which holds the support path: it is read afresh
 * for a search, so a changed path counts from the next search on. The functions in the namespace
 * work with C++ strings and paths, and the aced functions wrap them for callers with fixed
 * buffers, answering RTNORM or RTERROR.
 */
#include "platform/cad/edfindfile.h"

#include <cwchar>
#include <string>

#include "platform/cad/acdocman.h"
#include "platform/cad/acedads.h"
#include "platform/cad/edsysvar.h"
#include "platform/win/pathresolve.h"
#include "platform/win/registry.h"
#include "platform/win/shellfolders.h"

namespace nw::ed {
namespace {

// Profile settings (acedGetEnv) live beside the profile's variables.
std::wstring settingsKey() {
  // The last part of the profile's key is exchanged for "General", so a key ending in "\A\B" gives
  // one ending in "\A\General".
  std::wstring key = profileKey();
  return key.substr(0, key.rfind(L'\\')) + L"\\General";
}

std::optional<std::wstring> readSetting(const std::wstring& name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, settingsKey().c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
  DWORD type = 0, bytes = 0;
  std::optional<std::wstring> value;
  // The first query asks for type and size alone. Another type than REG_SZ reads as a setting that
  // is not there.
  if (RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &bytes) == ERROR_SUCCESS && type == REG_SZ) {
    // The extra character keeps the text zero-terminated even when the stored value has no
    // terminator; the copy made from c_str() then drops what follows the first zero.
    std::wstring text(bytes / sizeof(WCHAR) + 1, L'\0');
    if (RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &bytes) == ERROR_SUCCESS)
      value = std::wstring(text.c_str());
  }
  RegCloseKey(key);
  return value;
}

bool writeSetting(const std::wstring& name, const std::wstring& value) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, settingsKey().c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                      &key, nullptr) != ERROR_SUCCESS)
    return false;
  // The registry counts bytes and wants the terminator included: "AB" is written as three wide
  // characters.
  const LSTATUS status = RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                        static_cast<DWORD>((value.size() + 1) * sizeof(WCHAR)));
  RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

// A folder of the wanted name does not count as found. The path returned is the resolver's, which
// can differ in case from the one asked for.
std::optional<std::filesystem::path> existingFile(const std::filesystem::path& path) {
  const ResolvedPath resolved = resolveExisting(path);
  if (!resolved || !std::filesystem::is_regular_file(resolved.path)) return std::nullopt;
  return resolved.path;
}

}  // namespace

std::filesystem::path installFolder() { return nw::specialFolder(nw::SpecialFolder::Program); }

std::vector<std::filesystem::path> supportFolders() {
  std::vector<std::filesystem::path> folders;
  const std::wstring path = readSetting(L"ACAD").value_or(L"");
  std::size_t start = 0;
  // The bound includes the end of the text, so a path ending in ';' gives one last empty part.
  // Empty parts are dropped: "A;;B;" yields A and B.
  while (start <= path.size()) {
    const auto end = path.find(L';', start);
    const std::wstring folder = path.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
    if (!folder.empty()) folders.push_back(fromWindowsPath(folder));
    if (end == std::wstring::npos) break;
    start = end + 1;
  }
  folders.push_back(installFolder());
  folders.push_back(installFolder() / "Support");
  return folders;
}

std::optional<std::filesystem::path> findSupportFile(std::wstring_view name, FindHint hint) {
  if (name.empty()) return std::nullopt;
  const std::filesystem::path given = fromWindowsPath(name);
  if (auto found = existingFile(given)) return std::filesystem::absolute(*found);
  // The search runs again with the bare file name. That name is relative, so the second run cannot
  // come back here; a path without a file name ends at the empty check.
  if (given.is_absolute()) {
    // A full path that is not there: its file name may still be on the support path, as the
    // host looks for a moved xref or font.
    return findSupportFile(wideFromPath(given.filename()), hint);
  }
  std::vector<std::filesystem::path> folders = supportFolders();
  if (AcApDocument* document = acDocManager->curDocument())
    folders.push_back(pathFromWide(document->fileName()).parent_path());
  if (hint == FindHint::FontFile || hint == FindHint::CompiledShapeFile || hint == FindHint::TrueTypeFontFile)
    for (const auto& fonts : nw::fontFolders()) folders.push_back(fonts);
  // The name is joined as given, so a relative name with a subfolder is looked for in that
  // subfolder of each folder. The first hit wins, which makes the order of the list the priority.
  for (const auto& folder : folders)
    if (auto found = existingFile(folder / given)) return found;
  return std::nullopt;
}

}  // namespace nw::ed

int acedFindFile(const ACHAR* fileName, ACHAR* result, std::size_t length) {
  if (!fileName || !result || length == 0) return RTERROR;
  const auto found = nw::ed::findSupportFile(fileName);
  if (!found) return RTERROR;
  const std::wstring text = nw::wideFromPath(*found);
  // The terminator needs room as well: a path of 10 characters fits a length of 11. When it does
  // not fit, the buffer stays untouched.
  if (text.size() + 1 > length) return RTERROR;
  std::wmemcpy(result, text.c_str(), text.size() + 1);
  return RTNORM;
}

int acedGetEnv(const ACHAR* name, ACHAR* value, std::size_t length) {
  if (!name || !value || length == 0) return RTERROR;
  auto setting = nw::ed::readSetting(name);
  // With no stored support path the caller gets the folders that would be searched, joined by ';'.
  // A stored but empty setting is returned as empty.
  if (!setting && std::wstring_view(name) == L"ACAD") {
    setting.emplace();
    for (const auto& folder : nw::ed::supportFolders())
      *setting += (setting->empty() ? L"" : L";") + nw::wideFromPath(folder);
  }
  if (!setting || setting->size() + 1 > length) return RTERROR;
  std::wmemcpy(value, setting->c_str(), setting->size() + 1);
  return RTNORM;
}

int acedSetEnv(const ACHAR* name, const ACHAR* value) {
  if (!name || !*name || !value) return RTERROR;
  return nw::ed::writeSetting(name, value) ? RTNORM : RTERROR;
}
