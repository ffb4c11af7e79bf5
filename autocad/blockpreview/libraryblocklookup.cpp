#include "autocad/blockpreview/libraryblocklookup.h"

#include <map>
#include <memory>

#include "autocad/blockpreview/acadselectblockdlg.h"
#include "autocad/common/acadgfxsupport.h"
#include "autocad/common/blocklibrarypath.h"
#include "autocad/scan/blocklibrarycache.h"
#include "autocad/scan/blocklists.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"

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

bool RunPicker(AcadSelectBlockDlg& dialog, const CString& libraryName, CString& blockName) {
  CString path;
  if (!ResolveBlockLibraryPath(libraryName, path)) return false;
  dialog.SetLibrary(path, 0);
  if (dialog.DoModal() != IDOK || dialog.selectedBlock.IsEmpty()) return false;
  blockName = dialog.selectedBlock;
  return true;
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

bool PickLibraryBlock(const CString& libraryName, CString& blockName) {
  AcadSelectBlockDlg dialog(nullptr);
  return RunPicker(dialog, libraryName, blockName);
}

bool PickLibraryBlockWithScale(const CString& libraryName, CString& blockName, int& applyScale, double& scaleX,
                               double& scaleY, double& scaleZ) {
  AcadSelectBlockDlg dialog(nullptr);
  dialog.showScale = 1;
  dialog.applyScale = applyScale;
  dialog.scaleX = scaleX;
  dialog.scaleY = scaleY;
  dialog.scaleZ = scaleZ;
  if (!RunPicker(dialog, libraryName, blockName)) return false;
  applyScale = dialog.applyScale ? 1 : 0;
  scaleX = dialog.scaleX;
  scaleY = dialog.scaleY;
  scaleZ = dialog.scaleZ;
  return true;
}

int SetBlockReferenceBlock(AcDbBlockReference* reference, const CString& blockName) {
  if (!reference || blockName.IsEmpty()) return 0;
  AcDbDatabase* database = reference->database();
  if (!database) database = acdbHostApplicationServices()->workingDatabase();
  if (!database) return 0;
  AcDbObjectId blockId;
  {
    acadgfx::Opened<AcDbBlockTable> table;
    if (database->getBlockTable(table.out(), AcDb::kForRead) != Acad::eOk) return 0;
    if (table->getAt(blockName, blockId) != Acad::eOk) return 0;
  }
  return reference->setBlockTableRecord(blockId) == Acad::eOk ? 1 : 0;
}
