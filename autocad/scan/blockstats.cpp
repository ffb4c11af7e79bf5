/*
 * Measures each counted block of a drawing in two independent ways. Its size comes from cloning it
 * into a scratch database and comparing DXF text lengths; its entity, reference and nesting
 * figures come from a recursive walk that adds to one BlockWalkCounters. CollectBlockStatistics
 * drives both and joins the results into records.
 */
#include "autocad/scan/blockstats.h"

#include <algorithm>
#include <map>
#include <memory>

#include "autocad/scan/readopened.h"
#include "platform/cad/dbclone.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"

namespace {

// The name is upper-cased first because Find is case-sensitive: "*Model_Space" would otherwise
// miss the first test.
bool IsCountedBlock(const AcDbBlockTableRecord& block) {
  if (block.isFromExternalReference()) return false;
  CString name = BlockRecordName(block);
  name.MakeUpper();
  return name.Find(L"MODEL_SPACE") < 0 && name.Find(L"PAPER_SPACE") < 0 && name.Find(L'*') < 0;
}

// The DXF size of a new default drawing holding a copy of the block (or nothing).
int DrawingSize(AcDbDatabase* source, AcDbObjectId block) {
  // A default drawing without a document, discarded on return, so the source drawing gains
  // nothing.
  AcDbDatabase scratch(true, true);
  if (!block.isNull()) {
    AcDbIdMapping map;
    AcDbObjectIdArray ids;
    ids.append(block);
    // The clone brings along what the block refers to, so nested definitions count towards its
    // size too.
    source->wblockCloneObjects(ids, scratch.blockTableId(), map, AcDb::kDrcReplace);
  }
  return static_cast<int>(scratch.nwDxfText().size());
}

// The walk, with the blocks on the way down from the first: a block met again on its own way
// down (a damaged drawing's loop, or a block holding itself) is counted as a reference and not
// walked again, or the walk would never end.
bool WalkNested(const AcDbBlockTableRecord& block, BlockWalkCounters& counters, bool recurse, int depth,
                const CString& path, std::vector<AcDbObjectId>& way) {
  if (block.assertReadEnabled() != Acad::eOk) return false;
  // By handle, so the walk order is the same in every run (ids are addresses here).
  std::map<AcDbHandle, AcDbObjectId> referenced;
  for (AcDbObjectId id : block.nwEntityIds()) {
    ReadOpened<AcDbEntity> entity(id);
    if (!entity.get()) continue;
    ++counters.totalEntities;
    const AcDbBlockReference* reference = AcDbBlockReference::cast(entity.get());
    if (!reference) {
      ++counters.inBlockEntities;
      continue;
    }
    ++counters.blockReferences;
    const AcDbObjectId target = reference->blockTableRecord();
    // emplace fails on a repeated target. With 3 lines and two references to B in block A, and 1
    // line in B, the walk ends with 6 entities, 2 references and 5 in-block entities (3 + the
    // second reference + 1).
    if (!referenced.emplace(target.handle(), target).second) ++counters.inBlockEntities;
  }
  if (!recurse) return true;
  for (const auto& [handle, childId] : referenced) {
    // Only the way down is checked, not all blocks seen: a block reached through two different
    // parents is walked, and counted, under both.
    if (std::find(way.begin(), way.end(), childId) != way.end()) continue;
    ReadOpened<AcDbBlockTableRecord> child(childId);
    if (!child.get()) continue;
    const CString childPath = path + L"," + BlockRecordName(*child.get());
    // Strictly greater, so among equally deep paths the first one met stays.
    if (depth + 1 > counters.deepestLevel) {
      counters.deepestLevel = depth + 1;
      counters.deepestPath = childPath;
    }
    way.push_back(childId);
    WalkNested(*child.get(), counters, recurse, depth + 1, childPath, way);
    // Taken off again so that sibling branches may still enter this block.
    way.pop_back();
  }
  return true;
}

}  // namespace

CString BlockRecordName(const AcDbBlockTableRecord& block) {
  std::wstring name;
  return block.getName(name) == Acad::eOk ? CString(name) : CString();
}

bool WalkBlockForStatistics(const AcDbBlockTableRecord& block, BlockWalkCounters& counters, bool recurse, int depth,
                            const CString& path) {
  // The starting block is on the way from the outset, which stops a direct reference to itself at
  // the first level.
  std::vector<AcDbObjectId> way{block.objectId()};
  return WalkNested(block, counters, recurse, depth, path, way);
}

std::vector<BlockStatRecord> CollectBlockStatistics(AcDbDatabase* database) {
  std::vector<BlockStatRecord> records;
  std::vector<AcDbObjectId> blockIds;
  {
    AcDbBlockTable* table = nullptr;
    if (!database || database->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return records;
    blockIds = table->nwRecordIds();
    table->close();
  }
  // The empty drawing is measured once and taken from every block: 41,200 characters against
  // 40,000 empty gives a blockSize of 1,200.
  const int emptySize = DrawingSize(database, AcDbObjectId());
  for (AcDbObjectId id : blockIds) {
    ReadOpened<AcDbBlockTableRecord> block(id);
    if (!block.get() || !IsCountedBlock(*block.get())) continue;
    BlockStatRecord record;
    record.name = BlockRecordName(*block.get());
    record.blockSize = DrawingSize(database, id) - emptySize;
    BlockWalkCounters counters;
    CString path = record.name;
    path.MakeUpper();
    WalkBlockForStatistics(*block.get(), counters, true, 0, path);
    std::vector<AcDbObjectId> references;
    // Direct references only, so those to blocks that contain this one are not added.
    if (block.get()->getBlockReferenceIds(references, true, false) == Acad::eOk) {
      record.referenceCount = static_cast<int>(references.size());
    } else {
      record.errorMessage = L"Cannot get block record references";
    }
    record.nestedBlockCount = counters.blockReferences;
    record.totalEntityCount = counters.totalEntities;
    record.inBlockEntityCount = counters.inBlockEntities;
    record.nestingDepth = counters.deepestLevel;
    // Stays empty, with depth 0, for a block that nests nothing, because the path is recorded only
    // on entering a child.
    record.nestingPath = counters.deepestPath;
    records.push_back(record);
  }
  return records;
}
