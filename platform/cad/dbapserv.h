// Host application services: the process-wide working database and the host product's
// registry keys.
//
// acdbHostApplicationServices() always returns a services object: the platform's own unless
// the host installs a derived one (acdbSetHostApplicationServices, which does not take
// ownership). The working database is the one that calls without a database argument use;
// it is null until set, and is reset to null when that database is destroyed.
//
// The host stands for AutoCAD 2020 (R23.1, English): its product key is
// "Software\Autodesk\AutoCAD\R23.1\ACAD-3001:409" under HKEY_LOCAL_MACHINE (machine) and
// HKEY_CURRENT_USER (user). The host's installation writes "ProductName" ("AutoCAD 2020 -
// English") and "Location" (its install folder) there, as AutoCAD's installer did
// (nw::cad::registerHostProduct).
#pragma once

#include <string>

#include "platform/cad/acadstrc.h"
#include "platform/cad/adesk.h"

class AcDbDatabase;

class AcDbHostApplicationServices {
 public:
  virtual ~AcDbHostApplicationServices() = default;
  AcDbDatabase* workingDatabase() const { return workingDatabase_; }
  void setWorkingDatabase(AcDbDatabase* database) { workingDatabase_ = database; }
  virtual const ACHAR* getMachineRegistryProductRootKey() const;
  virtual const ACHAR* getUserRegistryProductRootKey() const;

 private:
  AcDbDatabase* workingDatabase_ = nullptr;
};

AcDbHostApplicationServices* acdbHostApplicationServices();
Acad::ErrorStatus acdbSetHostApplicationServices(AcDbHostApplicationServices* services);

namespace nw::cad {
// Writes the product values under the machine product key (creating it): "ProductName" and
// "Location" as REG_SZ. The Windows error code of the registry (ERROR_SUCCESS on success).
long registerHostProduct(const std::wstring& installFolder);
}  // namespace nw::cad
