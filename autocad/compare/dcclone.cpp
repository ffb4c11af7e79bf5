#include "autocad/compare/dcclone.h"

#include "autocad/common/acadgfxdocs.h"
#include "autocad/common/acadgfxlayers.h"
#include "autocad/common/acadgfxlayouts.h"
#include "autocad/common/acadgfxsupport.h"
#include "platform/cad/dbclone.h"
#include "platform/cad/dbcolor.h"
#include "platform/cad/dbdict.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dblayoutmanager.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/dbtrans.h"

namespace {

using acadgfx::DocumentLock;
using acadgfx::Opened;
using acadgfx::WorkingDatabaseSwitch;

AcDbObjectId CloneOf(const AcDbIdMapping& map, AcDbObjectId sourceId) {
  AcDbIdPair pair(sourceId, AcDbObjectId(), false);
  return map.compute(pair) ? pair.value() : AcDbObjectId();
}

// The id of the entity of the handle in the database; null when it does not open.
AcDbObjectId EntityIdOf(AcDbDatabase* database, const CString& handle) {
  const WorkingDatabaseSwitch working(database);
  Opened<AcDbEntity> entity(AcadGfxOpenEntityByHandle(database, handle, AcDb::kForRead));
  return entity ? entity->objectId() : AcDbObjectId();
}

bool EraseEntity(AcDbObjectId id, bool erasing = true) {
  Opened<AcDbEntity> entity;
  if (entity.open(id, AcDb::kForWrite) != Acad::eOk) return false;
  return entity->erase(erasing) == Acad::eOk;
}

// The elements of the layout's block in draw order: the draw-order table's order when the
// block has one, else the block's own order. The source drawing is never given a table.
bool ReadLayoutElements(AcDbObjectId blockId, std::vector<AcDbObjectId>& elements,
                        std::vector<AcDbObjectId>& drawOrder) {
  Opened<AcDbBlockTableRecord> block;
  if (block.open(blockId, AcDb::kForRead) != Acad::eOk) return false;
  elements = block->nwEntityIds();
  drawOrder = elements;
  AcDbObjectId tableId;
  if (block->getSortentsTable(tableId, false) == Acad::eOk && !tableId.isNull()) {
    Opened<AcDbSortentsTable> table;
    if (table.open(tableId, AcDb::kForRead) != Acad::eOk) return false;
    if (table->getFullDrawOrder(drawOrder) != Acad::eOk) return false;
  }
  return true;
}

// The clones of the source draw order given the same relative order in the new block.
bool ApplyDrawOrder(AcDbObjectId blockId, const AcDbIdMapping& map, const std::vector<AcDbObjectId>& drawOrder) {
  std::vector<AcDbObjectId> clones;
  for (AcDbObjectId id : drawOrder)
    if (AcDbObjectId clone = CloneOf(map, id); !clone.isNull()) clones.push_back(clone);
  if (clones.empty()) return true;
  AcDbObjectId tableId;
  {
    Opened<AcDbBlockTableRecord> block;
    if (block.open(blockId, AcDb::kForWrite) != Acad::eOk) return false;
    if (block->getSortentsTable(tableId, true) != Acad::eOk) return false;
  }
  // The table reads its block, so the block is closed first.
  Opened<AcDbSortentsTable> table;
  if (table.open(tableId, AcDb::kForWrite) != Acad::eOk) return false;
  return table->setRelativeDrawOrder(clones) == Acad::eOk;
}

bool CloneLayoutContents(AcDbDatabase* source, AcDbObjectId sourceLayoutId, AcDbObjectId sourceBlockId,
                         AcDbDatabase* target, AcDbObjectId newLayoutId, AcDbObjectId newBlockId) {
  {
    Opened<AcDbLayout> newLayout;
    Opened<AcDbLayout> sourceLayout;
    if (newLayout.open(newLayoutId, AcDb::kForWrite) != Acad::eOk) return false;
    if (sourceLayout.open(sourceLayoutId, AcDb::kForRead) != Acad::eOk) return false;
    const WorkingDatabaseSwitch working(target);
    if (newLayout->copyFrom(sourceLayout.get()) != Acad::eOk) return false;
  }
  std::vector<AcDbObjectId> elements, drawOrder;
  {
    const WorkingDatabaseSwitch working(source);
    if (!ReadLayoutElements(sourceBlockId, elements, drawOrder)) return false;
  }
  if (elements.empty()) return true;
  const WorkingDatabaseSwitch working(target);
  AcDbIdMapping map;
  if (source->wblockCloneObjects(AcDbObjectIdArray(elements.begin(), elements.end()), newBlockId, map,
                                 AcDb::kDrcReplace) != Acad::eOk)
    return false;
  return ApplyDrawOrder(newBlockId, map, drawOrder);
}

}  // namespace

AcDbObjectId DcCloneElement(AcDbDatabase* source, const CString& sourceHandle, AcDbDatabase* target,
                            const CString& targetHandle) {
  try {
    const WorkingDatabaseSwitch restore(acdbHostApplicationServices()->workingDatabase());
    if (!source || !target) return AcDbObjectId();
    const DocumentLock sourceLock(source);
    const DocumentLock targetLock(target);
    if (!sourceLock.granted() || !targetLock.granted()) return AcDbObjectId();

    AcDbObjectId owner;
    AcDbObjectId replaced;
    if (targetHandle.IsEmpty()) {
      const AcDbObjectId sourceId = EntityIdOf(source, sourceHandle);
      if (sourceId.isNull()) return AcDbObjectId();
      CString layoutName;
      {
        const WorkingDatabaseSwitch working(source);
        layoutName = AcadGfxGetEntityOwnerName(sourceId);
      }
      AcDbObjectId targetLayoutId;
      if (layoutName.IsEmpty() || !AcadGfxFindLayout(target, layoutName, targetLayoutId, owner)) return AcDbObjectId();
    } else {
      const WorkingDatabaseSwitch working(target);
      Opened<AcDbEntity> old(AcadGfxOpenEntityByHandle(target, targetHandle, AcDb::kForRead));
      if (!old) return AcDbObjectId();
      owner = old->ownerId();
      replaced = old->objectId();
    }
    const AcDbObjectId sourceId = EntityIdOf(source, sourceHandle);
    if (sourceId.isNull()) return AcDbObjectId();

    // The clone is made before the element it replaces is erased, so a failed clone loses
    // nothing.
    const WorkingDatabaseSwitch working(target);
    AcDbIdMapping map;
    if (source->wblockCloneObjects(AcDbObjectIdArray{sourceId}, owner, map, AcDb::kDrcReplace) != Acad::eOk)
      return AcDbObjectId();
    const AcDbObjectId cloneId = CloneOf(map, sourceId);
    if (cloneId.isNull()) return AcDbObjectId();
    {
      Opened<AcDbEntity> clone;
      if (clone.open(cloneId, AcDb::kForWrite) != Acad::eOk) return AcDbObjectId();
      clone->setVisibility(AcDb::kVisible, true);
    }
    if (!replaced.isNull() && !EraseEntity(replaced)) {
      EraseEntity(cloneId);
      return AcDbObjectId();
    }
    return cloneId;
  } catch (...) {
    return AcDbObjectId();
  }
}

bool DcCloneLayer(AcDbDatabase* source, const CString& layerName, AcDbDatabase* target, AcDbObjectId& cloneId) {
  cloneId = AcDbObjectId();
  try {
    const WorkingDatabaseSwitch restore(acdbHostApplicationServices()->workingDatabase());
    if (!source || !target) return false;
    const DocumentLock sourceLock(source);
    const DocumentLock targetLock(target);
    if (!sourceLock.granted() || !targetLock.granted()) return false;
    AcDbObjectId layerId;
    {
      Opened<AcDbLayerTableRecord> layer(AcadGfxOpenLayer(source, layerName, AcDb::kForRead));
      if (!layer) return false;
      layerId = layer->objectId();
    }
    const AcDbObjectId tableId = target->layerTableId();
    {
      Opened<AcDbLayerTable> table;
      if (table.open(tableId, AcDb::kForWrite) != Acad::eOk) return false;
    }
    const WorkingDatabaseSwitch working(target);
    AcDbIdMapping map;
    if (source->wblockCloneObjects(AcDbObjectIdArray{layerId}, tableId, map, AcDb::kDrcReplace) != Acad::eOk)
      return false;
    cloneId = CloneOf(map, layerId);
    return true;
  } catch (...) {
    return false;
  }
}

bool DcCloneLayout(AcDbDatabase* source, const CString& layoutName, AcDbDatabase* target, AcDbObjectId& layoutId) {
  layoutId = AcDbObjectId();
  bool inTransaction = false;
  try {
    const WorkingDatabaseSwitch restore(acdbHostApplicationServices()->workingDatabase());
    if (!source || !target) return false;
    const DocumentLock sourceLock(source);
    const DocumentLock targetLock(target);
    if (!sourceLock.granted() || !targetLock.granted()) return false;
    AcDbObjectId sourceLayoutId, sourceBlockId;
    if (!AcadGfxFindLayout(source, layoutName, sourceLayoutId, sourceBlockId)) return false;

    const WorkingDatabaseSwitch working(target);
    AcDbLayoutManager* manager = acdbGetLayoutManager();
    if (!manager) return false;
    if (!actrTransactionManager->startTransaction()) return false;
    inTransaction = true;
    AcDbObjectId newLayoutId, newBlockId;
    const bool made = manager->createLayout(layoutName.GetString(), newLayoutId, newBlockId, target) == Acad::eOk &&
                      CloneLayoutContents(source, sourceLayoutId, sourceBlockId, target, newLayoutId, newBlockId);
    inTransaction = false;
    if (!made) {
      actrTransactionManager->abortTransaction();
      return false;
    }
    if (actrTransactionManager->endTransaction() != Acad::eOk) return false;
    manager->setCurrentLayout(layoutName.GetString(), target);
    layoutId = newLayoutId;
    return true;
  } catch (...) {
    if (inTransaction) actrTransactionManager->abortTransaction();
    return false;
  }
}

namespace {

// Runs a one-step change with the database locked and made the working one (the working
// database is restored after); false when it cannot be locked or the change fails or throws.
template <class Change>
bool ChangeLocked(AcDbDatabase* database, Change change) {
  try {
    const WorkingDatabaseSwitch restore(acdbHostApplicationServices()->workingDatabase());
    const DocumentLock lock(database);
    if (!database || !lock.granted()) return false;
    const WorkingDatabaseSwitch working(database);
    return change();
  } catch (...) {
    return false;
  }
}

}  // namespace

bool DcEraseElement(AcDbDatabase* database, const CString& handle) {
  return ChangeLocked(database, [&] {
    Opened<AcDbEntity> entity(AcadGfxOpenEntityByHandle(database, handle, AcDb::kForWrite));
    return entity && entity->erase() == Acad::eOk;
  });
}

bool DcDeleteLayout(AcDbDatabase* database, const CString& layoutName) {
  return ChangeLocked(database, [&] {
    return acdbGetLayoutManager()->deleteLayout(layoutName.GetString(), database) == Acad::eOk;
  });
}

bool DcCloneColoured(AcDbDatabase* source, AcDbDatabase* target, const std::vector<AcDbObjectId>& ids,
                     unsigned long colour) {
  try {
    const WorkingDatabaseSwitch restore(acdbHostApplicationServices()->workingDatabase());
    if (!source || !target) return false;
    const DocumentLock targetLock(target);
    if (!targetLock.granted()) return false;
    const AcDbObjectId owner = AcadGfxGetModelSpaceId(target);
    AcDbIdMapping map;
    {
      const WorkingDatabaseSwitch working(target);
      if (owner.isNull() || source->wblockCloneObjects(AcDbObjectIdArray(ids.begin(), ids.end()), owner, map,
                                                       AcDb::kDrcReplace) != Acad::eOk)
        return false;
    }
    AcCmColor trueColour;
    trueColour.setRGB(static_cast<Adesk::UInt8>(colour & 0xFF), static_cast<Adesk::UInt8>((colour >> 8) & 0xFF),
                      static_cast<Adesk::UInt8>((colour >> 16) & 0xFF));
    const WorkingDatabaseSwitch working(target);
    for (AcDbObjectId id : ids) {
      Opened<AcDbEntity> clone;
      const AcDbObjectId cloneId = CloneOf(map, id);
      if (cloneId.isNull() || clone.open(cloneId, AcDb::kForWrite) != Acad::eOk) continue;
      clone->setColor(trueColour, true);
      // A dimension's text takes the colour too; its lines follow the entity colour.
      if (auto* dimension = AcDbDimension::cast(clone.get())) dimension->setDimclrt(trueColour);
    }
    return true;
  } catch (...) {
    return false;
  }
}
