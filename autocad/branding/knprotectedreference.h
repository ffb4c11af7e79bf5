// KnProtectedReference: the common part of the certification entities (the marker cell and the
// watermark): a block reference with a protected flag. While protected it refuses erasing and
// un-erasing (status 26) and keeps its block, position, scale, rotation, normal, transform,
// layer, colour, linetype and lineweight: those setters, transformBy and stretching report
// success without changing anything, so commands working on many entities run on. While
// protected it also refuses exploding (eNotApplicable, also into its owner space), shows no
// grips through the grip-data form and is not highlighted. Unprotected it behaves as a block
// reference. EXPLODE never treats it as a plain block reference; LIST shows "WATERMARK". New
// entities are protected. Not a registered class of its own.
#pragma once

#include "platform/cad/dbents.h"

class KnProtectedReference : public AcDbBlockReference {
 public:
  // The status with which a protected entity refuses to be erased.
  static constexpr Acad::ErrorStatus kRefused = Acad::eAlreadyInDb;

  // REQUIRES (setProtected): open for write, or not yet in a database.
  virtual void setProtected(bool isProtected);
  virtual bool isProtected() const;

  Acad::ErrorStatus setBlockTableRecord(AcDbObjectId record) override;
  Acad::ErrorStatus setPosition(const AcGePoint3d& p) override;
  Acad::ErrorStatus setScaleFactors(const AcGeScale3d& s) override;
  Acad::ErrorStatus setRotation(double r) override;
  Acad::ErrorStatus setNormal(const AcGeVector3d& n) override;
  Acad::ErrorStatus setBlockTransform(const AcGeMatrix3d& m) override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
  Acad::ErrorStatus setColor(const AcCmColor& color, bool doSubents = true) override;
  Acad::ErrorStatus setColorIndex(Adesk::UInt16 index, bool doSubents = true) override;
  Acad::ErrorStatus setLayer(const ACHAR* layerName, bool doSubents = true) override;
  Acad::ErrorStatus setLayer(AcDbObjectId layerId, bool doSubents = true) override;
  Acad::ErrorStatus setLinetype(const ACHAR* name, bool doSubents = true) override;
  Acad::ErrorStatus setLinetype(AcDbObjectId linetypeId, bool doSubents = true) override;
  Acad::ErrorStatus setLineWeight(AcDb::LineWeight weight, bool doSubents = true) override;
  bool treatAsAcDbBlockRefForExplode() const override { return false; }
  Acad::ErrorStatus explodeToOwnerSpace() const override;

 protected:
  Acad::ErrorStatus subErase(bool erasing) override;
  void subList() const override;
  Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entitySet) const override;
  Acad::ErrorStatus subGetGripPoints(AcDbGripDataPtrArray& grips, double viewUnitSize, int gripSize,
                                     const AcGeVector3d& viewDirection, int flags) const override;
  using AcDbBlockReference::subGetGripPoints;
  Acad::ErrorStatus subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
  Acad::ErrorStatus subHighlight() const override;
  // Sets the flag as read from a filer (no write check: the filer's caller holds the object).
  void loadProtected(bool isProtected) { protected_ = isProtected; }

 private:
  bool protected_ = true;
};
