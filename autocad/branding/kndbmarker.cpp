#include "autocad/branding/kndbmarker.h"

#include <new>

#include "autocad/scan/pluginclass.h"

namespace {
AcRxClass* markerClass = nullptr;
constexpr wchar_t kClassName[] = L"KnDbMarker";
}  // namespace

AcRxClass* KnDbMarker::desc() { return CachedPlugInClass(markerClass, kClassName); }
AcRxClass* KnDbMarker::isA() const { return desc(); }
AcRxObject* KnDbMarker::create() { return new (std::nothrow) KnDbMarker; }

void KnDbMarker::rxInit() {
  RegisterPlugInClass(markerClass, kClassName, L"ZOVOZEDEDADA", &KnDbMarker::create, L"AcDbBlockReference");
}

void KnDbMarker::rxUninit() { UnregisterPlugInClass(markerClass); }

Acad::ErrorStatus KnDbMarker::dwgOutFields(AcDbDwgFiler* filer) const {
  if (Acad::ErrorStatus s = AcDbBlockReference::dwgOutFields(filer); s != Acad::eOk) return s;
  for (const AcGePoint3d& point : points_) filer->writePoint3d(point);
  return filer->filerStatus();
}

Acad::ErrorStatus KnDbMarker::dwgInFields(AcDbDwgFiler* filer) {
  // A marker reads whatever its points say; a short part leaves the others at the origin.
  AcDbBlockReference::dwgInFields(filer);
  for (AcGePoint3d& point : points_) filer->readPoint3d(&point);
  loadProtected(true);
  return Acad::eOk;
}

Acad::ErrorStatus KnDbMarker::subGetGripPoints(AcGePoint3dArray&, AcDbIntArray&, AcDbIntArray&) const { return Acad::eOk; }

Acad::ErrorStatus KnDbMarker::subMoveGripPointsAt(const AcDbIntArray&, const AcGeVector3d&) { return Acad::eOk; }
