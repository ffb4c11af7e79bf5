#include "qvslib/src/base/serverfile.h"

#include <filesystem>
#include <system_error>

#include "platform/win/casefold.h"
#include "platform/win/fileops.h"
#include "platform/win/pathresolve.h"
#include "platform/win/shellfolders.h"

namespace fs = std::filesystem;

namespace {

CString& serverFolderSetting() {
  static CString folder;
  return folder;
}

// Creates `folder` and the folders above it; a plain file in the way is deleted first.
bool makeFolders(const fs::path& folder) {
  // Each server file asks for its folders: when they are there, one look says so for all of them.
  std::error_code there;
  if (fs::is_directory(folder, there)) return true;
  fs::path built;
  for (const auto& part : folder) {
    built /= part;
    std::error_code error;
    if (fs::is_directory(built, error)) continue;
    if (fs::exists(built, error)) fs::remove(built, error);
    if (!fs::create_directory(built, error) && !fs::is_directory(built, error)) return false;
  }
  return true;
}

// The part of `path` below `folder` (both plain platform paths), compared without case; empty
// when `path` is not below it.
fs::path relativeBelow(const fs::path& path, const fs::path& folder) {
  auto p = path.begin();
  for (const auto& part : folder) {
    if (part.empty()) continue;
    if (p == path.end() || !nw::equalsNoCase(nw::wideFromPath(*p), nw::wideFromPath(part))) return {};
    ++p;
  }
  fs::path rest;
  for (; p != path.end(); ++p) rest /= *p;
  return rest;
}

}  // namespace

void SetServerFolder(const CString& folder) { serverFolderSetting() = folder; }
const CString& ServerFolder() { return serverFolderSetting(); }

CString ServerCacheFolder() {
  fs::path root = nw::specialFolder(nw::SpecialFolder::AppData);
  if (root.empty()) root = nw::specialFolder(nw::SpecialFolder::Temporary);
  const fs::path folder = root / "Kelnor Software" / "Normwright Client" / "AutoCAD" / "ServerCache";
  if (!makeFolders(folder)) return CString();
  return CString(nw::wideFromPath(folder));
}

ServerFile::ServerFile(const CString& path, const CString& serverFolder) : foundPath(path) {
  const nw::ResolvedPath resolved = nw::resolveExisting(std::wstring_view(path));
  std::error_code error;
  exists = resolved && fs::is_regular_file(resolved.path, error);
  if (!exists) return;
  foundPath = CString(nw::wideFromPath(resolved.path));
  cachePath = foundPath;
  if (serverFolder.IsEmpty()) return;
  const fs::path below = relativeBelow(resolved.path, nw::fromWindowsPath(std::wstring_view(serverFolder)));
  if (below.empty()) return;
  cachePath.Empty();
  const CString cacheRoot = ServerCacheFolder();
  if (cacheRoot.IsEmpty()) return;
  const fs::path copy = nw::pathFromWide(std::wstring_view(cacheRoot)) / below;
  if (!makeFolders(copy.parent_path())) return;
  if (nw::copyFileIfChanged(resolved.path, copy) != 0) return;
  cached = true;
  cachePath = CString(nw::wideFromPath(copy));
}
