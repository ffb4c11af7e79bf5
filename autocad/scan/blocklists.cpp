/*
 * Collects name and comment texts of blocks from an open database or a library drawing into a
 * caller's list. ListLibraryBlocks picks the database and hands it to ListDatabaseBlocks, which
 * walks the block table and builds one AcadBlockInfo per record it keeps.
 */
#include "autocad/scan/blocklists.h"

#include "autocad/common/acadgfxsupport.h"
#include "autocad/common/blocklibrarypath.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbsymtb.h"
#include "qvslib/src/base/filepaths.h"

AcadBlockInfo::AcadBlockInfo(const AcDbBlockTableRecord& record) {
  const ACHAR* recordName = nullptr;
  // The pointer belongs to the record, so the text is copied while the record is open.
  if (record.getName(recordName) == Acad::eOk && recordName) name = recordName;
  description = record.comments().c_str();
}

bool ListDatabaseBlocks(AcDbDatabase* database, AcadBlockInfoList& blocks) {
  if (!database) return false;
  acadgfx::Opened<AcDbBlockTable> table;
  if (database->getBlockTable(table.out(), AcDb::kForRead) != Acad::eOk) return false;
  AcDbSymbolTableIterator* rawIterator = nullptr;
  // The two flags start at the first record and skip erased ones.
  if (table->newIterator(rawIterator, true, true) != Acad::eOk || !rawIterator) return false;
  const std::unique_ptr<AcDbSymbolTableIterator> iterator(rawIterator);
  for (; !iterator->done(); iterator->step()) {
    acadgfx::Opened<AcDbBlockTableRecord> record;
    // An unreadable record is passed over; the rest are still listed.
    if (iterator->getRecord(record.out(), AcDb::kForRead) != Acad::eOk) continue;
    const ACHAR* recordName = nullptr;
    if (record->getName(recordName) != Acad::eOk || !recordName || CString(recordName).Find(L'*') >= 0) continue;
    blocks.AddTail(AcadBlockInfo(*record.get()));
  }
  return true;
}

bool ListLibraryBlocks(const CString& libraryName, AcadBlockInfoList& blocks) {
  if (libraryName.IsEmpty()) return ListDatabaseBlocks(acdbHostApplicationServices()->workingDatabase(), blocks);
  // A library that cannot be found lists nothing: the drawing's own blocks are no library's.
  CString path;
  if (!ResolveBlockLibraryPath(libraryName, path)) return false;
  Acad::ErrorStatus status = Acad::eOk;
  const auto library = acadgfx::ReadSideDatabase(path, AcDbDatabase::kForReadAndWriteNoShare, status);
  if (!library) return false;
  // The entries hold their own texts, so they outlive the side database, which is destroyed on
  // return.
  return ListDatabaseBlocks(library.get(), blocks);
}

bool GetFileBaseName(const CString& path, CString& baseName) {
  baseName = GetPathTitle(path);
  return true;
}
