#include "autocad/branding/markeredit.h"

#include "autocad/branding/certchangescope.h"
#include "autocad/branding/certify.h"
#include "autocad/branding/certprivileges.h"
#include "autocad/branding/kndbmarker.h"
#include "autocad/branding/positioninginsert.h"
#include "autocad/branding/watermarkplacement.h"
#include "autocad/common/acadgfxblocks.h"
#include "autocad/common/acadgfxgeometry.h"
#include "autocad/common/acadgfxsupport.h"
#include "autocad/common/commandfailure.h"
#include "autocad/main/certificationblocks.h"
#include "autocad/scan/comcommand.h"
#include "platform/cad/acdbads.h"
#include "platform/cad/acedads.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/edinput.h"

namespace {

bool ImportMarkerBlock(AcDbDatabase* database, const CString& library, const CString& blockName) {
  CertEntityChangeScope change(database);
  if (!AcadGfxImportBlockFromFile(library, blockName, database)) return false;
  acadgfx::Opened<AcDbBlockTableRecord> block(AcadGfxOpenBlockRecord(database, blockName));
  if (!block || block->upgradeOpen() != Acad::eOk) return false;
  return block->setBlockScaling(true) == Acad::eOk;
}

bool IsMarker(AcDbObjectId id) {
  acadgfx::Opened<AcDbEntity> entity;
  return entity.open(id, AcDb::kForRead) == Acad::eOk && KnDbMarker::cast(entity.get()) != nullptr;
}

}  // namespace

void AddMarkerCell() {
  try {
    if (!CheckMarkerPrivilege(true)) return;
    AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    if (database == nullptr) return;
    acadgfx::DocumentLock lock(database);
    CString library, watermarkBlock, blockName;
    GetUserCertificationBlocks(library, watermarkBlock, blockName);
    if (!ImportMarkerBlock(database, library, blockName)) {
      // No cell is placed: the command fails, so a script does not go on as if it were.
      acutPrintf(L"Can not import marker block!\n");
      nw::ed::commandProcessor().noteFailed(L"Can not import marker block!");
      return;
    }
    if (const auto& watch = GetCertifyServices().watchInsert) watch(blockName, &MarkerInsertDone);
    const CString line = CString(L"-insert ") + blockName + L" \n";
    const auto& send = GetCertifyServices().sendCommand;
    if (send ? !send(line) : !SendComCommand(line)) acutPrintf(L"\nCan not start the marker insert.\n");
  } catch (...) {
  }
}

void DeleteMarkerCell() {
  try {
    if (!CheckMarkerPrivilege(true)) return;
    ads_name picked;
    ads_point point;
    const int status = acedEntSel(L"Select marker to remove:", picked, point);
    // The user's cancel ends the command as any cancel does.
    if (status == RTCAN) return;
    // A pick that names no marker removes nothing: the command says why and fails, so a script
    // does not go on as if the cell were gone.
    AcDbObjectId id;
    if (status != RTNORM || acdbGetObjectId(id, picked) != Acad::eOk || !IsMarker(id))
      return NoteCommandRefusal(L"Marker not selected.");
    AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    acadgfx::DocumentLock lock(database);
    CertEntityChangeScope change(database);
    EraseCertificationEntity(id);
  } catch (...) {
  }
}
