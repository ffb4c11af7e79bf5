/*
 * Turns Windows path text into entries on this disk, matching names without case where the exact
 * name is missing. Text overloads first go through fromWindowsPath, which is pure string work, and
 * then share resolve with the path overloads. resolve walks the components from the left and asks
 * findInFolder for the real spelling of each, so one wrong-cased folder does not spoil the rest.
 * No state is kept between calls: each answer reflects the disk at that moment.
 */
#include "platform/win/pathresolve.h"

#include <vector>

#include "platform/win/casefold.h"
#include "platform/win/codepage.h"

namespace nw {
namespace fs = std::filesystem;

namespace {

// symlink_status does not follow links, so a dangling link still counts as an entry.
bool entryExists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec)) && !ec;
}

// Resolves the components of `path` from the first; `lastMayBeMissing` keeps an unmatched
// last component as given.
ResolvedPath resolve(const fs::path& path, bool lastMayBeMissing) {
  if (path.empty()) return {{}, static_cast<DWORD>(ERROR_PATH_NOT_FOUND)};
  if (entryExists(path)) return {path, 0};
  // A trailing separator yields an empty last component, which must go or the real last name would
  // not be treated as last.
  std::vector<fs::path> parts(path.begin(), path.end());
  while (parts.size() > 1 && parts.back().empty()) parts.pop_back();
  fs::path current;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const fs::path& part = parts[i];
    const bool last = i + 1 == parts.size();
    if (part == "/" || part == "." || part == ".." || (i == 0 && part.has_root_name())) {
      current /= part;
      continue;
    }
    // An empty `current` means a relative path whose first name is looked up in the current
    // folder.
    ResolvedPath found = findInFolder(current.empty() ? fs::path(".") : current, part);
    if (found) {
      current /= found.path.filename();
      continue;
    }
    if (found.error == static_cast<DWORD>(ERROR_INVALID_NAME)) return found;
    if (last && lastMayBeMissing) return {current / part, 0};
    return {{}, static_cast<DWORD>(last ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND)};
  }
  return {current, 0};
}

}  // namespace

fs::path pathFromWide(std::wstring_view text) { return fs::path(fileNameBytes(text)); }

std::wstring wideFromPath(const fs::path& path) { return fileNameText(path.native()); }

std::wstring shownPath(const fs::path& path) { return shownInput(wideFromPath(path)); }

fs::path fromWindowsPath(std::wstring_view windowsPath) {
  std::wstring text(windowsPath);
  for (auto& c : text)
    if (c == L'\\') c = L'/';
  // "C:\Data\" becomes "/Data/" and then "/Data"; "C:" alone becomes empty, which resolve reports
  // as ERROR_PATH_NOT_FOUND.
  if (text.size() >= 2 && text[1] == L':' &&
      ((text[0] >= L'a' && text[0] <= L'z') || (text[0] >= L'A' && text[0] <= L'Z')))
    text.erase(0, 2);
  while (text.size() > 1 && text.back() == L'/') text.pop_back();
  return pathFromWide(text);
}

ResolvedPath findInFolder(const fs::path& folder, const fs::path& name) {
  const fs::path exact = folder / name;
  if (entryExists(exact)) return {exact, 0};
  const std::wstring wanted = foldCase(wideFromPath(name));
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return {{}, static_cast<DWORD>(ERROR_PATH_NOT_FOUND)};
  ResolvedPath result{{}, static_cast<DWORD>(ERROR_FILE_NOT_FOUND)};
  for (const auto& entry : it) {
    if (foldCase(wideFromPath(entry.path().filename())) != wanted) continue;
    // With "A.DXF" and "a.dxf" both present, asking for "A.dxf" ends here.
    if (result) return {{}, static_cast<DWORD>(ERROR_INVALID_NAME)};
    result = {entry.path(), 0};
  }
  return result;
}

ResolvedPath resolveExisting(const fs::path& path) { return resolve(path, false); }
ResolvedPath resolveExisting(std::wstring_view windowsPath) { return resolve(fromWindowsPath(windowsPath), false); }
ResolvedPath resolveForCreate(const fs::path& path) { return resolve(path, true); }
ResolvedPath resolveForCreate(std::wstring_view windowsPath) { return resolve(fromWindowsPath(windowsPath), true); }

}  // namespace nw
