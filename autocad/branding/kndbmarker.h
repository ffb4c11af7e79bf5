// KnDbMarker: the marker cell, a protected block reference marking a place where a
// certification watermark may be placed (typically a cell of a title block).
//
// Filed form, after the block reference's part: four points (Point3d), no operation sets them.
// The protected flag is not filed: a loaded marker is protected. Protected or not, it offers
// no grips through the point form and moves nothing by grip index. Registered as class
// "KnDbMarker", DXF name "ZOVOZEDEDADA", parent AcDbBlockReference (see pluginclass.h), so
// markers survive a DXF save and load. Main thread only.
#pragma once

#include <array>

#include "autocad/branding/knprotectedreference.h"

class KnDbMarker : public KnProtectedReference {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  static KnDbMarker* cast(const AcRxObject* object) {
    return AcRxObject::castTo<KnDbMarker>(const_cast<AcRxObject*>(object));
  }
  // The pseudo-constructor the registry makes markers with when it reads drawings.
  static AcRxObject* create();
  static void rxInit();
  static void rxUninit();

  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;

 protected:
  using KnProtectedReference::subGetGripPoints;
  Acad::ErrorStatus subGetGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                     AcDbIntArray& geomIds) const override;
  Acad::ErrorStatus subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;

 private:
  std::array<AcGePoint3d, 4> points_{};
};
