#include "autocad/common/blocklibrarypath.h"

#include <map>
#include <optional>
#include <vector>

#include "platform/cad/acedads.h"
#include "platform/cad/adsdef.h"
#include "qvslib/src/base/filepaths.h"
#include "qvslib/src/base/textlists.h"

namespace {

std::optional<CString> FindFile(const CString& name) {
  wchar_t found[512] = {};
  if (acedFindFile(name, found, 512) != RTNORM) return std::nullopt;
  return CString(found);
}

// The file as named, and a ".dwg" name also as ".dxf": drawings are stored as DXF here.
std::optional<CString> FindDrawing(const CString& name) {
  if (auto found = FindFile(name)) return found;
  if (GetPathExtension(name).CompareNoCase(L"dwg") != 0) return std::nullopt;
  return FindFile(name.Left(name.GetLength() - 3) + L"dxf");
}

std::optional<CString> Search(const CString& libraryName) {
  const CString folder = GetPathFolderOrEmpty(libraryName);
  CString fileName = GetPathFileName(libraryName);
  if (GetPathExtension(fileName).IsEmpty()) {
    fileName.TrimRight(L'.');
    fileName += L".dwg";
  }
  if (!folder.IsEmpty())
    if (auto found = FindDrawing(folder + L"/" + fileName)) return found;
  if (auto found = FindDrawing(fileName)) return found;
  if (BlockLibraryFolders().IsEmpty()) return std::nullopt;
  std::vector<CString> folders;
  SplitString(BlockLibraryFolders(), L",", folders);
  const bool rooted = !libraryName.IsEmpty() && (libraryName[0] == L'\\' || libraryName[0] == L'/');
  // A name without extension is also tried with ".dwg" there, as along the search path.
  const bool bare = GetPathExtension(GetPathFileName(libraryName)).IsEmpty();
  for (CString each : folders) {
    each.TrimRight(L'\\');
    each.TrimRight(L'/');
    const CString candidate = rooted ? each + libraryName : each + L"/" + libraryName;
    if (auto found = FindDrawing(candidate)) return found;
    if (bare)
      if (auto found = FindDrawing(candidate + L".dwg")) return found;
  }
  return std::nullopt;
}

}  // namespace

std::map<CString, CString>& GetBlockLibraryPathCache() {
  static std::map<CString, CString> cache;
  return cache;
}

CString& BlockLibraryFolders() {
  static CString folders;
  return folders;
}

bool ResolveBlockLibraryPath(const CString& libraryName, CString& path) {
  std::map<CString, CString>& cache = GetBlockLibraryPathCache();
  if (const auto cached = cache.find(libraryName); cached != cache.end()) {
    path = cached->second;
    return true;
  }
  const std::optional<CString> found = Search(libraryName);
  if (!found) return false;
  cache[libraryName] = *found;
  path = *found;
  return true;
}

void ResetBlockLibraryPathCache() { GetBlockLibraryPathCache().clear(); }
