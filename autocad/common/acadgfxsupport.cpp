#include "autocad/common/acadgfxsupport.h"

#include "platform/cad/acdocman.h"
#include "platform/cad/acedads.h"

namespace acadgfx {

WorkingDatabaseSwitch::WorkingDatabaseSwitch(AcDbDatabase* database)
    : previous_(acdbHostApplicationServices()->workingDatabase()), switched_(database != nullptr) {
  if (switched_) acdbHostApplicationServices()->setWorkingDatabase(database);
}

WorkingDatabaseSwitch::~WorkingDatabaseSwitch() {
  if (switched_) acdbHostApplicationServices()->setWorkingDatabase(previous_);
}

AcDbDatabase* DatabaseOrWorking(AcDbDatabase* database) {
  return database ? database : acdbHostApplicationServices()->workingDatabase();
}

std::unique_ptr<AcDbDatabase> ReadSideDatabase(const CString& path, AcDbDatabase::OpenMode shareMode,
                                               Acad::ErrorStatus& status) {
  auto database = std::make_unique<AcDbDatabase>(false, true);
  status = database->readDwgFile(path, shareMode, false, nullptr);
  if (status != Acad::eOk) return nullptr;
  return database;
}

DocumentLock::DocumentLock(AcDbDatabase* database) {
  if (!database) return;
  document_ = acDocManager->document(database);
  if (!document_) return;
  granted_ = acDocManager->lockDocument(document_, AcAp::kWrite, nullptr, nullptr, false) == Acad::eOk;
  if (!granted_) document_ = nullptr;
}

DocumentLock::~DocumentLock() {
  if (document_) acDocManager->unlockDocument(document_);
}

int TransformPoint(const AcGePoint3d& point, CoordinateSystem from, CoordinateSystem to, AcGePoint3d& result) {
  resbuf fromSystem{};
  fromSystem.restype = RTSHORT;
  fromSystem.resval.rint = static_cast<short>(from);
  resbuf toSystem{};
  toSystem.restype = RTSHORT;
  toSystem.resval.rint = static_cast<short>(to);
  const ads_point in = {point.x, point.y, point.z};
  ads_point out = {point.x, point.y, point.z};
  const int status = acedTrans(in, &fromSystem, &toSystem, 0, out);
  if (status == RTNORM) result = AcGePoint3d(out[0], out[1], out[2]);
  return status;
}

CString HandleText(const AcDbHandle& handle) { return handle.isNull() ? CString() : CString(handle.text()); }

}  // namespace acadgfx
