#include "autocad/branding/knprotectedreference.h"

#include "platform/cad/edprint.h"

void KnProtectedReference::setProtected(bool isProtected) {
  if (assertWriteEnabled() == Acad::eOk) protected_ = isProtected;
}

bool KnProtectedReference::isProtected() const { return protected_; }

Acad::ErrorStatus KnProtectedReference::subErase(bool erasing) { return protected_ ? kRefused : Acad::eOk; }

Acad::ErrorStatus KnProtectedReference::setBlockTableRecord(AcDbObjectId record) {
  return protected_ ? Acad::eOk : AcDbBlockReference::setBlockTableRecord(record);
}

Acad::ErrorStatus KnProtectedReference::setPosition(const AcGePoint3d& p) {
  return protected_ ? Acad::eOk : AcDbBlockReference::setPosition(p);
}

Acad::ErrorStatus KnProtectedReference::setScaleFactors(const AcGeScale3d& s) {
  return protected_ ? Acad::eOk : AcDbBlockReference::setScaleFactors(s);
}

Acad::ErrorStatus KnProtectedReference::setRotation(double r) {
  return protected_ ? Acad::eOk : AcDbBlockReference::setRotation(r);
}

Acad::ErrorStatus KnProtectedReference::setNormal(const AcGeVector3d& n) {
  return protected_ ? Acad::eOk : AcDbBlockReference::setNormal(n);
}

Acad::ErrorStatus KnProtectedReference::setBlockTransform(const AcGeMatrix3d& m) {
  return protected_ ? Acad::eOk : AcDbBlockReference::setBlockTransform(m);
}

Acad::ErrorStatus KnProtectedReference::transformBy(const AcGeMatrix3d& m) {
  return protected_ ? Acad::eOk : AcDbBlockReference::transformBy(m);
}

Acad::ErrorStatus KnProtectedReference::setColor(const AcCmColor& color, bool doSubents) {
  return protected_ ? Acad::eOk : AcDbBlockReference::setColor(color, doSubents);
}

Acad::ErrorStatus KnProtectedReference::setColorIndex(Adesk::UInt16 index, bool doSubents) {
  return protected_ ? Acad::eOk : AcDbBlockReference::setColorIndex(index, doSubents);
}

Acad::ErrorStatus KnProtectedReference::setLayer(const ACHAR* layerName, bool doSubents) {
  return protected_ ? Acad::eOk : AcDbBlockReference::setLayer(layerName, false);
}

Acad::ErrorStatus KnProtectedReference::setLayer(AcDbObjectId layerId, bool doSubents) {
  return protected_ ? Acad::eOk : AcDbBlockReference::setLayer(layerId, false);
}

Acad::ErrorStatus KnProtectedReference::setLinetype(const ACHAR* name, bool doSubents) {
  return protected_ ? Acad::eOk : AcDbBlockReference::setLinetype(name, doSubents);
}

Acad::ErrorStatus KnProtectedReference::setLinetype(AcDbObjectId linetypeId, bool doSubents) {
  return protected_ ? Acad::eOk : AcDbBlockReference::setLinetype(linetypeId, doSubents);
}

Acad::ErrorStatus KnProtectedReference::setLineWeight(AcDb::LineWeight weight, bool doSubents) {
  return protected_ ? Acad::eOk : AcDbBlockReference::setLineWeight(weight, doSubents);
}

Acad::ErrorStatus KnProtectedReference::explodeToOwnerSpace() const {
  return protected_ ? Acad::eNotApplicable : AcDbBlockReference::explodeToOwnerSpace();
}

void KnProtectedReference::subList() const { acutPrintf(L"WATERMARK\n"); }

Acad::ErrorStatus KnProtectedReference::subExplode(AcDbVoidPtrArray& entitySet) const {
  return protected_ ? Acad::eNotApplicable : AcDbBlockReference::subExplode(entitySet);
}

Acad::ErrorStatus KnProtectedReference::subGetGripPoints(AcDbGripDataPtrArray& grips, double viewUnitSize, int gripSize,
                                                         const AcGeVector3d& viewDirection, int flags) const {
  if (protected_) return Acad::eOk;
  return AcDbBlockReference::subGetGripPoints(grips, viewUnitSize, gripSize, viewDirection, flags);
}

Acad::ErrorStatus KnProtectedReference::subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
  return protected_ ? Acad::eOk : AcDbBlockReference::subMoveStretchPointsAt(indices, offset);
}

Acad::ErrorStatus KnProtectedReference::subHighlight() const {
  return protected_ ? Acad::eOk : AcDbBlockReference::subHighlight();
}
