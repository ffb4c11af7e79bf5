/*
 * Finds what a block definition costs in file bytes by saving drawings to disk and subtracting
 * their sizes. Both entry points clone the block into a fresh default drawing, save it under a
 * scratch path and read the file's length back. The statistics function saves one drawing twice,
 * before and after the clone. The single-block function saves two drawings that received the same
 * clone, one of them after its copy of the block was erased. Exceptions do not leave either
 * function; they end in fewer records or an unset size.
 */
#include "autocad/common/acadgfxblocksizes.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "autocad/common/acadgfxsupport.h"
#include "platform/cad/dbclone.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"
#include "platform/win/fileops.h"
#include "platform/win/process.h"
#include "platform/win/shellfolders.h"
#include "platform/win/pathresolve.h"

using acadgfx::Opened;

namespace {

// A drawing file in the user's temporary folder, named for this process and call, removed
// when the holder goes.
class ScratchDrawing {
 public:
  // The counter is shared by all holders of the process and atomic, so two holders alive together
  // get different names. When the folder cannot be had, path_ stays empty, which SavedSize reports
  // as a failure and the destructor takes as nothing to delete.
  ScratchDrawing() {
    static std::atomic<unsigned> calls{0};
    WCHAR folder[1024] = {};
    const DWORD length = GetTempPathW(1023, folder);
    if (length == 0 || length >= 1023) return;
    path_.Format(L"%sNwBlockSize_%u_%u.dxf", folder, static_cast<unsigned>(GetCurrentProcessId()), ++calls);
  }
  ~ScratchDrawing() {
    if (!path_.IsEmpty()) DeleteFileW(path_);
  }
  ScratchDrawing(const ScratchDrawing&) = delete;
  ScratchDrawing& operator=(const ScratchDrawing&) = delete;

  // The drawing's size once saved here; nothing when the save fails.
  std::optional<std::int32_t> SavedSize(AcDbDatabase& database) const {
    // The path is the same on each call, so a later save takes the place of the earlier one; the
    // statistics loop relies on this to serve every block with one holder.
    if (path_.IsEmpty() || database.saveAs(path_, false) != Acad::eOk) return std::nullopt;
    std::error_code error;
    // The overload with an error code reports a missing or unreadable file through `error` instead
    // of throwing.
    const std::uintmax_t size = std::filesystem::file_size(nw::pathFromWide(path_.GetString()), error);
    if (error) return std::nullopt;
    return static_cast<std::int32_t>(size);
  }

 private:
  CString path_;
};

std::unique_ptr<AcDbDatabase> NewDefaultDrawing() { return std::make_unique<AcDbDatabase>(true, true); }

// Copies the block record of `source` into the target's block table (a record of that name is
// replaced); the copy's id, or null when the copy failed.
AcDbObjectId CopyBlock(AcDbDatabase* source, AcDbObjectId blockId, AcDbDatabase& target) {
  AcDbObjectIdArray ids;
  ids.append(blockId);
  AcDbIdMapping map;
  if (source->wblockCloneObjects(ids, target.blockTableId(), map, AcDb::kDrcReplace, false) != Acad::eOk)
    return AcDbObjectId::kNull;
  // The pair goes in with just the source id as its key; compute fills in the id of the copy, or
  // returns false when the map has no entry for the block.
  AcDbIdPair pair(blockId, AcDbObjectId::kNull, false);
  return map.compute(pair) ? pair.value() : AcDbObjectId::kNull;
}

// A reference to the block at the origin in the database's model space; null on failure.
AcDbObjectId InsertAtOrigin(AcDbDatabase& database, AcDbObjectId blockId) {
  Opened<AcDbBlockTableRecord> space;
  if (space.open(database.modelSpaceId(), AcDb::kForWrite) != Acad::eOk) return AcDbObjectId::kNull;
  auto reference = std::make_unique<AcDbBlockReference>(AcGePoint3d(0, 0, 0), blockId);
  AcDbObjectId id;
  if (space->appendAcDbEntity(id, reference.get()) != Acad::eOk) return AcDbObjectId::kNull;
  // After a successful append the database owns the reference, so the pointer must be released,
  // and closed rather than deleted. On the early return above it is still owned here and is
  // deleted.
  reference.release()->close();
  return id;
}

bool Erase(AcDbObjectId id) {
  Opened<AcDbObject> object;
  return object.open(id, AcDb::kForWrite) == Acad::eOk && object->erase() == Acad::eOk;
}

bool IsMeasuredBlock(const AcDbBlockTableRecord& block) {
  CString name = block.name();
  name.MakeUpper();
  // The upper-cased copy is for comparing; the record keeps the name as written. "*Model_Space"
  // and "*U12" are both left out, the second by the asterisk alone.
  return name.Find(L"MODEL_SPACE") < 0 && name.Find(L"PAPER_SPACE") < 0 && name.Find(L"*") < 0;
}

}  // namespace

std::vector<BlockStatRecord> AcadGfxGetBlockStatistics(AcDbDatabase* database) {
  std::vector<BlockStatRecord> records;
  try {
    if (!database) return records;
    const ScratchDrawing scratch;
    Opened<AcDbBlockTable> table;
    if (database->getBlockTable(table.out(), AcDb::kForRead) != Acad::eOk) return records;
    const std::vector<AcDbObjectId> blockIds = table->nwRecordIds();
    table.reset();
    for (const AcDbObjectId& blockId : blockIds) {
      Opened<AcDbBlockTableRecord> block;
      if (block.open(blockId, AcDb::kForRead) != Acad::eOk || !IsMeasuredBlock(*block.get())) continue;
      BlockStatRecord record;
      record.name = block->name();
      block.reset();
      const std::unique_ptr<AcDbDatabase> drawing = NewDefaultDrawing();
      // The baseline comes from the very drawing that then receives the clone: 40000 bytes before
      // and 41500 after give a blockSize of 1500.
      const std::optional<std::int32_t> emptySize = scratch.SavedSize(*drawing);
      if (!emptySize || CopyBlock(database, blockId, *drawing).isNull()) continue;
      const std::optional<std::int32_t> withBlock = scratch.SavedSize(*drawing);
      if (!withBlock) continue;
      record.blockSize = *withBlock - *emptySize;
      records.push_back(record);
    }
  } catch (...) {
  }
  return records;
}

BlockStatRecord AcadGfxMeasureBlockFileSize(AcDbDatabase* database, AcDbObjectId blockId) {
  BlockStatRecord record;
  try {
    if (!database) return record;
    {
      Opened<AcDbBlockTableRecord> block;
      if (block.open(blockId, AcDb::kForRead) != Acad::eOk) return record;
      // Once read, the name stays in the record even if a later step fails and blockSize keeps its
      // initial value.
      record.name = block->name();
    }
    const std::unique_ptr<AcDbDatabase> withBlock = NewDefaultDrawing();
    const std::unique_ptr<AcDbDatabase> withoutBlock = NewDefaultDrawing();
    const AcDbObjectId kept = CopyBlock(database, blockId, *withBlock);
    const AcDbObjectId dropped = CopyBlock(database, blockId, *withoutBlock);
    if (kept.isNull() || dropped.isNull() || InsertAtOrigin(*withBlock, kept).isNull()) return record;
    const AcDbObjectId droppedReference = InsertAtOrigin(*withoutBlock, dropped);
    // The reference goes before the definition it points to. Layers and styles that came with the
    // clone remain, so they cancel out in the subtraction: 52000 minus 50700 leaves 1300 for the
    // block and its reference.
    if (!Erase(droppedReference) || !Erase(dropped)) return record;
    const ScratchDrawing first, second;
    const std::optional<std::int32_t> fullSize = first.SavedSize(*withBlock);
    const std::optional<std::int32_t> bareSize = second.SavedSize(*withoutBlock);
    if (fullSize && bareSize) record.blockSize = *fullSize - *bareSize;
  } catch (...) {
  }
  return record;
}
