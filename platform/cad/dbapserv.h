// Host application services: the process-wide working database.
//
// acdbHostApplicationServices() always returns a services object: the platform's own unless
// the host installs a derived one (acdbSetHostApplicationServices, which does not take
// ownership). The working database is the one that calls without a database argument use;
// it is null until set, and is reset to null when that database is destroyed.
#pragma once

#include "platform/cad/acadstrc.h"
#include "platform/cad/adesk.h"

class AcDbDatabase;

class AcDbHostApplicationServices {
 public:
  virtual ~AcDbHostApplicationServices() = default;
  AcDbDatabase* workingDatabase() const { return workingDatabase_; }
  void setWorkingDatabase(AcDbDatabase* database) { workingDatabase_ = database; }

 private:
  AcDbDatabase* workingDatabase_ = nullptr;
};

AcDbHostApplicationServices* acdbHostApplicationServices();
Acad::ErrorStatus acdbSetHostApplicationServices(AcDbHostApplicationServices* services);
