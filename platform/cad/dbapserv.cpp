#include "platform/cad/dbapserv.h"

namespace {
AcDbHostApplicationServices*& current() {
  static AcDbHostApplicationServices platform;
  static AcDbHostApplicationServices* installed = &platform;
  return installed;
}
}  // namespace

AcDbHostApplicationServices* acdbHostApplicationServices() { return current(); }

Acad::ErrorStatus acdbSetHostApplicationServices(AcDbHostApplicationServices* services) {
  if (!services) return Acad::eNullObjectPointer;
  services->setWorkingDatabase(current()->workingDatabase());
  current() = services;
  return Acad::eOk;
}
