#include "autocad/common/acadgfxsupport.h"

#include "platform/cad/acdocman.h"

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

CString HandleText(const AcDbHandle& handle) {
  if (handle.isNull()) return CString();
  ACHAR buffer[100] = {};
  if (!handle.getIntoAsciiBuffer(buffer, 100)) return CString();
  return buffer;
}

}  // namespace acadgfx
