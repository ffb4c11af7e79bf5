#include "platform/cad/dbapserv.h"

#include "platform/win/registry.h"

namespace {
constexpr const ACHAR* kProductKey = L"Software\\Autodesk\\AutoCAD\\R23.1\\ACAD-3001:409";
constexpr const ACHAR* kProductName = L"AutoCAD 2020 - English";

// Never destroyed, so databases that outlive it at exit can still ask for the working one.
AcDbHostApplicationServices*& current() {
  static auto* platform = new AcDbHostApplicationServices;
  static AcDbHostApplicationServices* installed = platform;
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

const ACHAR* AcDbHostApplicationServices::getMachineRegistryProductRootKey() const { return kProductKey; }
const ACHAR* AcDbHostApplicationServices::getUserRegistryProductRootKey() const { return kProductKey; }

long nw::cad::registerHostProduct(const std::wstring& installFolder) {
  HKEY key = nullptr;
  LSTATUS status = RegCreateKeyExW(HKEY_LOCAL_MACHINE, kProductKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                                   nullptr, &key, nullptr);
  if (status != ERROR_SUCCESS) return status;
  auto setText = [&](const ACHAR* name, const std::wstring& value) {
    return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>((value.size() + 1) * sizeof(WCHAR)));
  };
  status = setText(L"ProductName", kProductName);
  if (status == ERROR_SUCCESS) status = setText(L"Location", installFolder);
  RegCloseKey(key);
  return status;
}
