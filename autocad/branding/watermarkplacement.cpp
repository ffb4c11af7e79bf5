#include "autocad/branding/watermarkplacement.h"

#include "autocad/branding/certchangescope.h"
#include "autocad/branding/kndbmarker.h"
#include "autocad/common/acadgfxblocks.h"
#include "autocad/common/acadgfxgeometry.h"
#include "autocad/common/acadgfxlayers.h"
#include "autocad/common/acadgfxlayouts.h"
#include "autocad/common/acadgfxsupport.h"
#include "autocad/main/reactors.h"
#include "platform/cad/acedads.h"
#include "platform/cad/dbapserv.h"
#include "platform/ui/msgbox.h"

namespace {

AcDbObjectId& LastPlaced() {
  static AcDbObjectId id;
  return id;
}

AcDbDatabase* Target(AcDbDatabase* database) {
  return database != nullptr ? database : acdbHostApplicationServices()->workingDatabase();
}

void RegenerateAll() { acedCommandS(RTSTR, L"_regenall", RTNONE); }

void RefreshSummaryProperty(AcDbDatabase* database) {
  const auto& hooks = nw::plugin::WatermarkHooks();
  if (hooks.updateSummaryInfo) hooks.updateSummaryInfo(database);
}

// Lifts the off, frozen and locked flags of a layer for the scope and sets back those it lifted.
class LayerFlagsLift {
 public:
  explicit LayerFlagsLift(AcDbObjectId layerId) : layerId_(layerId) {
    AcadGfxGetLayerState(layerId_, &off_, &frozen_, &locked_);
    if (off_) AcadGfxSetLayerOff(layerId_, false);
    if (frozen_) AcadGfxSetLayerFrozen(layerId_, false);
    if (locked_) AcadGfxSetLayerLocked(layerId_, false);
  }
  ~LayerFlagsLift() {
    if (off_) AcadGfxSetLayerOff(layerId_, true);
    if (frozen_) AcadGfxSetLayerFrozen(layerId_, true);
    if (locked_) AcadGfxSetLayerLocked(layerId_, true);
  }
  LayerFlagsLift(const LayerFlagsLift&) = delete;
  LayerFlagsLift& operator=(const LayerFlagsLift&) = delete;

 private:
  AcDbObjectId layerId_;
  bool off_ = false, frozen_ = false, locked_ = false;
};

// Unprotects and erases the open entity; the status of the erase.
Acad::ErrorStatus UnprotectAndErase(KnProtectedReference& entity) {
  entity.setProtected(false);
  return entity.erase();
}

// A new protected reference of the block at the placement; the caller appends or deletes it.
template <class Entity>
Entity* MakeProtected(AcDbObjectId blockId, const AcGeScale3d& scale, const AcGePoint3d& position, double rotation) {
  auto* entity = new Entity;
  entity->setProtected(false);
  entity->setBlockTableRecord(blockId);
  entity->setPosition(position);
  entity->setScaleFactors(scale);
  entity->setRotation(rotation);
  return entity;
}

bool RewriteExisting(AcDbObjectId watermarkId, AcDbObjectId blockId, const watermarkDataContainer& record) {
  acadgfx::Opened<KnDbWatermark> watermark;
  if (watermark.open(watermarkId, AcDb::kForWrite) != Acad::eOk) {
    MessageBoxW(nullptr, L"Can not open watermark for writing !!!", L"Normwright warning", MB_OK | MB_ICONINFORMATION);
    return false;
  }
  watermark->setProtected(false);
  watermark->setBlockTableRecord(blockId);
  watermark->setState(0, false);
  watermark->record() = record;
  watermark->setProtected(true);
  LastPlaced() = watermarkId;
  return true;
}

bool AppendNew(AcDbDatabase* database, AcDbObjectId blockId, const watermarkDataContainer& record,
               const AcGeScale3d& scale, const AcGePoint3d& position, double rotation) {
  AcDbObjectId spaceId;
  for (const auto& [name, id] : AcadGfxGetLayoutBlockIds(database))
    if (name.CompareNoCase(record.layout) == 0) spaceId = id;
  if (spaceId.isNull()) return false;
  acadgfx::Opened<AcDbBlockTableRecord> space;
  if (space.open(spaceId, AcDb::kForWrite) != Acad::eOk) return false;
  auto* watermark = MakeProtected<KnDbWatermark>(blockId, scale, position, rotation);
  watermark->record() = record;
  watermark->setProtected(true);
  AcDbObjectId watermarkId;
  if (space->appendAcDbEntity(watermarkId, watermark) != Acad::eOk) {
    delete watermark;
    MessageBoxW(nullptr, L"Can not append watermark block reference!!!", nullptr, MB_OK);
    return false;
  }
  watermark->close();
  LastPlaced() = watermarkId;
  return true;
}

}  // namespace

AcDbObjectId LastPlacedWatermarkId() { return LastPlaced(); }

bool MoveWatermarkToBlock(AcDbObjectId watermarkId, const CString& blockName, AcDbDatabase* database) {
  try {
    CertEntityChangeScope change(database);
    AcDbBlockTableRecord* block = AcadGfxOpenBlockRecord(database, blockName);
    if (block == nullptr) return false;
    const AcDbObjectId blockId = block->objectId();
    block->close();
    AcDbObjectId previous;
    {
      acadgfx::Opened<KnDbWatermark> watermark;
      if (watermark.open(watermarkId, AcDb::kForWrite) != Acad::eOk) return false;
      previous = watermark->blockTableRecord();
      watermark->setProtected(false);
      watermark->setBlockTableRecord(blockId);
      watermark->setProtected(true);
    }
    if (previous != blockId && !previous.isNull() && AcadGfxGetBlockReferenceIds(previous).empty()) {
      acadgfx::Opened<AcDbBlockTableRecord> unused;
      if (unused.open(previous, AcDb::kForWrite) == Acad::eOk) unused->erase();
    }
    return true;
  } catch (...) {
    return false;
  }
}

bool PlaceWatermark(watermarkDataContainer record, const AcGeScale3d& scale, const AcGePoint3d& position,
                    double rotation, AcDbObjectId existingWatermark, bool regen, AcDbDatabase* database) {
  LastPlaced() = AcDbObjectId();
  database = Target(database);
  if (database == nullptr) return false;
  bool placed = false;
  try {
    acadgfx::DocumentLock lock(database);
    {
      CertEntityChangeScope change(database);
      AcDbBlockTableRecord* block = AcadGfxOpenBlockRecord(database, record.blockname);
      if (block == nullptr) {
        MessageBoxW(nullptr, L"Can not import certification block.", nullptr, MB_OK);
        return false;
      }
      const AcDbObjectId blockId = block->objectId();
      block->close();
      placed = existingWatermark.isNull() ? AppendNew(database, blockId, record, scale, position, rotation)
                                          : RewriteExisting(existingWatermark, blockId, record);
    }
    if (regen) RegenerateAll();
    RefreshSummaryProperty(database);
  } catch (...) {
    return false;
  }
  return placed;
}

bool EraseCertificationEntity(AcDbObjectId id) {
  try {
    AcDbObjectId layerId;
    {
      acadgfx::Opened<AcDbEntity> entity;
      if (entity.open(id, AcDb::kForRead) != Acad::eOk || dynamic_cast<KnProtectedReference*>(entity.get()) == nullptr)
        return false;
      layerId = entity->layerId();
    }
    LayerFlagsLift lift(layerId);
    acadgfx::Opened<AcDbEntity> entity;
    if (entity.open(id, AcDb::kForWrite) != Acad::eOk) return false;
    return UnprotectAndErase(*static_cast<KnProtectedReference*>(entity.get())) == Acad::eOk;
  } catch (...) {
    return false;
  }
}

void RemoveWatermark(KnDbWatermark* watermark, bool eraseBlockWhenUnreferenced) {
  if (watermark == nullptr) return;
  AcDbDatabase* database = watermark->database();
  const AcDbObjectId watermarkId = watermark->objectId();
  const AcDbObjectId blockId = watermark->blockTableRecord();
  watermark->close();
  try {
    {
      CertEntityChangeScope change(database);
      EraseCertificationEntity(watermarkId);
      if (eraseBlockWhenUnreferenced && AcadGfxGetBlockReferenceIds(blockId).empty()) {
        acadgfx::Opened<AcDbBlockTableRecord> block;
        if (block.open(blockId, AcDb::kForWrite) == Acad::eOk) block->erase();
      }
    }
    RegenerateAll();
    RefreshSummaryProperty(database);
  } catch (...) {
  }
}

bool PlaceMarker(const CString& blockName, const AcGeScale3d& scale, const AcGePoint3d& position, double rotation,
                 bool regen) {
  AcDbDatabase* database = Target(nullptr);
  if (database == nullptr) return false;
  bool placed = false;
  try {
    acadgfx::DocumentLock lock(database);
    {
      CertEntityChangeScope change(database);
      AcDbBlockTableRecord* block = AcadGfxOpenBlockRecord(database, blockName);
      if (block == nullptr) {
        MessageBoxW(nullptr, L"Can not open marker block.", nullptr, MB_OK);
        return false;
      }
      const AcDbObjectId blockId = block->objectId();
      block->close();
      acadgfx::Opened<AcDbBlockTableRecord> space;
      if (space.open(database->currentSpaceId(), AcDb::kForWrite) != Acad::eOk) return false;
      auto* marker = MakeProtected<KnDbMarker>(blockId, scale, position, rotation);
      marker->setProtected(true);
      if (space->appendAcDbEntity(marker) != Acad::eOk) {
        delete marker;
        MessageBoxW(nullptr, L"Can not append marker block reference!!!", nullptr, MB_OK);
        return false;
      }
      marker->close();
      placed = true;
    }
    if (regen) RegenerateAll();
  } catch (...) {
    return false;
  }
  return placed;
}
