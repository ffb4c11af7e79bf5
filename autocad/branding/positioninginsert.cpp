#include "autocad/branding/positioninginsert.h"

#include <optional>

#include "autocad/branding/certbook.h"
#include "autocad/branding/certchangescope.h"
#include "autocad/branding/watermarkplacement.h"
#include "autocad/common/acadgfxblocks.h"
#include "autocad/common/acadgfxgeometry.h"
#include "autocad/common/acadgfxlayouts.h"
#include "autocad/common/acadgfxsupport.h"
#include "platform/cad/acdbads.h"
#include "platform/cad/acedads.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/edinput.h"

namespace {

struct Placement {
  AcGeScale3d scale;
  AcGePoint3d position;
  double rotation = 0;
};

// What the messages of one kind of insert say.
struct InsertTexts {
  const wchar_t* noLastEntity;
  const wchar_t* nameMismatch;
  const wchar_t* eraseFailed;
};

constexpr InsertTexts kMarkerTexts = {
    L"Can not get last inserted element , canceling marker placement.\n",
    L"Last inserted element is block reference, block name mismatch , canceling marker placement.\n",
    L"Can not delete marker positioning block ref, continue with certification.\n"};
constexpr InsertTexts kWatermarkTexts = {
    L"Can not get last inserted element , canceling certification.\n",
    L"Last inserted element is block reference, block name mismatch , canceling certification.\n",
    L"Can not delete watermark positioning block ref, continue with certification.\n"};

// Takes the placement of the last entity when it is a reference of the block, and erases it.
std::optional<Placement> TakePositioningReference(const CString& blockName, const InsertTexts& texts) {
  ads_name last;
  AcDbObjectId id;
  AcDbEntity* entity = nullptr;
  if (acdbEntLast(last) != RTNORM || acdbGetObjectId(id, last) != Acad::eOk ||
      acdbOpenAcDbEntity(entity, id, AcDb::kForWrite) != Acad::eOk) {
    acutPrintf(texts.noLastEntity);
    return std::nullopt;
  }
  acadgfx::Opened<AcDbEntity> held(entity);
  auto* reference = dynamic_cast<AcDbBlockReference*>(entity);
  if (reference == nullptr) {
    acutPrintf(L"Last inserted element is not block reference, canceling certification.\n");
    return std::nullopt;
  }
  if (AcadGfxGetBlockName(reference).CompareNoCase(blockName) != 0) {
    acutPrintf(texts.nameMismatch);
    return std::nullopt;
  }
  const Placement placement{reference->scaleFactors(), reference->position(), reference->rotation()};
  if (reference->erase() != Acad::eOk) acutPrintf(texts.eraseFailed);
  return placement;
}

// Erases the block definition a cancelled insert loaded; one that references use stays.
void EraseUnusedBlock(AcDbDatabase* database, const CString& blockName) {
  AcDbBlockTableRecord* block = AcadGfxOpenBlockRecord(database, blockName);
  if (block == nullptr) return;
  acadgfx::Opened<AcDbBlockTableRecord> held(block);
  if (!AcadGfxGetBlockReferenceIds(block->objectId()).empty()) return;
  if (block->upgradeOpen() == Acad::eOk) block->erase();
}

bool IsStatus(const CString& status, const wchar_t* name) { return status.CompareNoCase(name) == 0; }

// The user's cancel of the insert a command sent at once (inside itself) cancels that command
// too, as a cancel ends every command on the command line, so a script stops there. An insert
// that ran on its own leaves nothing running to cancel.
void CancelCommandOfTheInsert() { nw::ed::commandProcessor().noteCancelled(); }

}  // namespace

void MarkerInsertDone(CString blockName, CString status) {
  try {
    AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    if (database == nullptr) return;
    acadgfx::DocumentLock lock(database);
    if (!lock.granted()) return;
    std::optional<Placement> placement;
    {
      CertEntityChangeScope change(database);
      if (IsStatus(status, L"CANCEL")) {
        EraseUnusedBlock(database, blockName);
        CancelCommandOfTheInsert();
        return;
      }
      if (!IsStatus(status, L"EXECUTED")) return;
      placement = TakePositioningReference(blockName, kMarkerTexts);
    }
    if (placement) PlaceMarker(blockName, placement->scale, placement->position, placement->rotation, true);
  } catch (...) {
  }
}

void WatermarkInsertDone(watermarkDataContainer data, CString status,
                         const std::function<void(watermarkDataContainer&)>& beforePlacing) {
  try {
    AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    if (database == nullptr) return;
    acadgfx::DocumentLock lock(database);
    if (!lock.granted()) return;
    ParseCertificationBook(data);
    std::optional<Placement> placement;
    {
      CertEntityChangeScope change(database);
      if (IsStatus(status, L"CANCEL")) {
        EraseUnusedBlock(database, data.blockname);
        CancelCommandOfTheInsert();
        return;
      }
      if (!IsStatus(status, L"EXECUTED")) return;
      if (AcadGfxGetCurrentLayoutName(database).CompareNoCase(data.layout) != 0) {
        acutPrintf(L"Layout mismatch , canceling certification.\n");
        return;
      }
      placement = TakePositioningReference(data.blockname, kWatermarkTexts);
    }
    if (!placement) return;
    if (beforePlacing) beforePlacing(data);
    PlaceWatermark(data, placement->scale, placement->position, placement->rotation, AcDbObjectId(), true);
  } catch (...) {
  }
}
