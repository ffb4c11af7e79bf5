#include "autocad/scan/libraryblockindex.h"

#include <map>
#include <memory>

#include "autocad/common/blocklibrarypath.h"
#include "autocad/scan/blocklibrarycache.h"
#include "autocad/scan/blocklists.h"

namespace {

std::map<CString, CString>& LibraryPaths() {
  static std::map<CString, CString> paths;
  return paths;
}

std::map<CString, std::unique_ptr<AcadBlockInfoList>>& BlockLists() {
  static std::map<CString, std::unique_ptr<AcadBlockInfoList>> lists;
  return lists;
}

const AcadBlockInfoList* LibraryBlockList(const CString& path) {
  if (const auto known = BlockLists().find(path); known != BlockLists().end()) return known->second.get();
  auto blocks = std::make_unique<AcadBlockInfoList>();
  if (!ListLibraryBlocks(path, *blocks)) return nullptr;
  return (BlockLists()[path] = std::move(blocks)).get();
}

}  // namespace

namespace SymbologyBlocks {

bool ResolveLibraryPath(const CString& libraryName, CString& path) {
  if (const auto known = LibraryPaths().find(libraryName); known != LibraryPaths().end()) {
    path = known->second;
    return true;
  }
  if (!ResolveBlockLibraryPath(libraryName, path)) return false;
  LibraryPaths()[libraryName] = path;
  return true;
}

int FindLibraryBlock(const CString& blockName, const CString& libraryName, int checkDefinition) {
  try {
    CString path;
    if (!ResolveLibraryPath(libraryName, path)) return 0;
    CString title;
    GetFileBaseName(path, title);
    if (title.IsEmpty() || title.CompareNoCase(blockName) != 0) {
      const AcadBlockInfoList* blocks = LibraryBlockList(path);
      if (!blocks) return 0;
      bool held = false;
      for (POSITION at = blocks->GetHeadPosition(); at != nullptr && !held;)
        held = blocks->GetNext(at).name.CompareNoCase(blockName) == 0;
      if (!held) return 0;
      if (checkDefinition != 1) return 1;
      return CompareBlockWithLibrary(blockName, path, 0) == 1 ? 1 : 2;
    }
    if (checkDefinition != 1) return 1;
    return CompareBlockWithLibrary(blockName, path, 1) == 1 ? 1 : 2;
  } catch (...) {
    return 0;
  }
}

void ClearCaches() {
  BlockLists().clear();
  LibraryPaths().clear();
}

}  // namespace SymbologyBlocks
