/*
 * Carries the relative draw order of overlapping elements from one open drawing to the other.
 * DcCopyDrawOrder works in two halves: with the source document current it finds the elements and
 * sorts them by draw order, then with the target current it translates them into their
 * counterparts and writes that order. The translation goes through the engine's gathered layout
 * data, so both drawings must have been gathered before. The target is locked and opened for
 * writing only once at least two counterparts are known.
 */
#include "autocad/compare/dcdraworder.h"

#include <algorithm>
#include <vector>

#include "autocad/common/acadgfxdocs.h"
#include "autocad/common/acadgfxlayouts.h"
#include "autocad/common/acadgfxselection.h"
#include "autocad/common/acadgfxsupport.h"
#include "autocad/compare/dcengine.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/dbdict.h"

namespace {

using acadgfx::Opened;
using acadgfx::WorkingDatabaseSwitch;

// The current document for the scope, set back afterwards.
class CurrentDocumentScope {
 public:
  // Only remembers the document and switches nothing itself. DcCopyDrawOrder can therefore switch
  // twice, and the destructor still goes back to the first document on an early return or an
  // exception.
  CurrentDocumentScope() : previous_(acDocManager->curDocument()) {}
  ~CurrentDocumentScope() {
    if (previous_) acDocManager->setCurDocument(previous_);
  }
  CurrentDocumentScope(const CurrentDocumentScope&) = delete;
  CurrentDocumentScope& operator=(const CurrentDocumentScope&) = delete;

 private:
  AcApDocument* previous_;
};

// A null id stands for a layout that is not found; the callers pass it straight to open and treat
// the failure there.
AcDbObjectId LayoutBlockId(AcDbDatabase* database, const CString& layout) {
  AcDbObjectId layoutId, blockId;
  return AcadGfxFindLayout(database, layout, layoutId, blockId) ? blockId : AcDbObjectId();
}

// The ids in the block's draw order (its draw-order table, else its own order); the block is
// only read, so the source drawing gets no table it did not have.
std::vector<AcDbObjectId> InDrawOrder(AcDbObjectId blockId, std::vector<AcDbObjectId> ids) {
  Opened<AcDbBlockTableRecord> block;
  if (block.open(blockId, AcDb::kForRead) != Acad::eOk) return {};
  AcDbObjectId tableId;
  // False means the table is not created when missing. getRelativeDrawOrder then sorts `ids` in
  // place.
  if (block->getSortentsTable(tableId, false) == Acad::eOk && !tableId.isNull()) {
    Opened<AcDbSortentsTable> table;
    if (table.open(tableId, AcDb::kForRead) != Acad::eOk || table->getRelativeDrawOrder(ids) != Acad::eOk) return {};
    return ids;
  }
  // Without a table, entities draw in the order the block holds them. With a block of A, B, C, D
  // and ids D, B the result is B, D; ids that are not in this block drop out.
  std::vector<AcDbObjectId> ordered;
  for (AcDbObjectId id : block->nwEntityIds())
    if (std::find(ids.begin(), ids.end(), id) != ids.end()) ordered.push_back(id);
  return ordered;
}

const DcLayoutData* LayoutDataOf(DcDrawingData& drawing, const CString& layout) {
  const auto found = drawing.layouts.find(layout);
  return found == drawing.layouts.end() ? nullptr : &found->second;
}

}  // namespace

bool DcCopyDrawOrder(DcEngine* engine, const CString& handleOne, const CString& handleTwo, const CString& layoutName,
                     bool oneToTwo) {
  try {
    if (!engine) return false;
    DcDrawingData& sourceData = oneToTwo ? engine->drawingOne : engine->drawingTwo;
    DcDrawingData& targetData = oneToTwo ? engine->drawingTwo : engine->drawingOne;
    const CString& sourceHandle = oneToTwo ? handleOne : handleTwo;
    AcApDocument* sourceDocument = AcadGfxGetDocument(sourceData.fileName);
    AcApDocument* targetDocument = AcadGfxGetDocument(targetData.fileName);
    // Both drawings must be open as documents here; unlike the gathering, this does not fall back
    // to reading the file.
    if (!sourceDocument || !targetDocument || sourceHandle.IsEmpty()) return false;
    AcDbDatabase* source = sourceDocument->database();
    AcDbDatabase* target = targetDocument->database();
    const CurrentDocumentScope currentDocument;

    acDocManager->setCurDocument(sourceDocument);
    std::vector<EntityHandleEntry> found;
    std::vector<AcDbObjectId> ordered;
    {
      // The search takes only a handle and no drawing, so the source is made current document and
      // working database beforehand. The inner scope ends the switch before the target's turn.
      const WorkingDatabaseSwitch working(source);
      found = AcadGfxGetEntitiesInExtentsOf(sourceHandle);
      if (found.size() <= 1) return true;
      std::vector<AcDbObjectId> ids;
      for (const EntityHandleEntry& entry : found) ids.push_back(entry.id);
      ordered = InDrawOrder(LayoutBlockId(source, layoutName), ids);
    }

    acDocManager->setCurDocument(targetDocument);
    const DcLayoutData* sourceLayout = LayoutDataOf(sourceData, layoutName);
    const DcLayoutData* targetLayout = LayoutDataOf(targetData, layoutName);
    if (!sourceLayout || !targetLayout) return true;
    std::vector<AcDbObjectId> counterparts;
    // Walking `ordered` keeps the source's draw order in `counterparts`. If A, B, C are drawn in
    // that order and B has no match, the target's A and C are ordered and B is left out.
    for (AcDbObjectId id : ordered) {
      const auto entry =
          std::find_if(found.begin(), found.end(), [&](const EntityHandleEntry& e) { return e.id == id; });
      const DcEntData* record = entry == found.end() ? nullptr : sourceLayout->Lookup(entry->handle);
      const CString* match = record ? targetLayout->FindMatch(*record) : nullptr;
      if (!match) continue;
      const WorkingDatabaseSwitch working(target);
      Opened<AcDbEntity> counterpart(AcadGfxOpenEntityByHandle(target, *match, AcDb::kForRead));
      if (counterpart) counterparts.push_back(counterpart->objectId());
    }
    if (counterparts.size() < 2) return true;

    const acadgfx::DocumentLock lock(target);
    if (!lock.granted()) return false;
    const WorkingDatabaseSwitch working(target);
    AcDbObjectId tableId;
    {
      // Creating a missing draw-order table changes the block, hence the open for writing. The
      // scope closes the block before the table itself is opened.
      Opened<AcDbBlockTableRecord> block;
      if (block.open(LayoutBlockId(target, layoutName), AcDb::kForWrite) != Acad::eOk) return false;
      if (block->getSortentsTable(tableId, true) != Acad::eOk) return false;
    }
    Opened<AcDbSortentsTable> table;
    if (table.open(tableId, AcDb::kForWrite) != Acad::eOk) return false;
    return table->setRelativeDrawOrder(counterparts) == Acad::eOk;
  } catch (...) {
    return false;
  }
}
