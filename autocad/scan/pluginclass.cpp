#include "autocad/scan/pluginclass.h"

namespace {
constexpr int kClassDwgVersion = 33;
constexpr int kClassMaintenanceRelease = 155;
constexpr wchar_t kApplicationName[] = L"Normwright";
}  // namespace

void RegisterPlugInClass(AcRxClass*& cache, const wchar_t* className, const wchar_t* dxfName,
                         AcRxPseudoConstructor constructor, const wchar_t* parentClassName) {
  if (AcRxClass* registered = acrxFindClass(className)) {
    if (registered == cache) return;
    acrx_abort(L"Class mismatch");
  }
  cache = newAcRxClass(className, parentClassName, kClassDwgVersion, kClassMaintenanceRelease, 0, constructor, dxfName,
                       kApplicationName);
}

void UnregisterPlugInClass(AcRxClass*& cache) {
  if (cache && acrxFindClass(cache->name()) == cache) deleteAcRxClass(cache);
  cache = nullptr;
}

AcRxClass* CachedPlugInClass(AcRxClass*& cache, const wchar_t* className) {
  if (!cache) cache = acrxFindClass(className);
  return cache;
}
