// Block references and multiple inserts: typed access to their DXF groups.
#include "platform/cad/dbents.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "platform/cad/dbdict.h"
#include "platform/cad/dbdynblk.h"
#include "platform/cad/dbentsimpl.h"
#include "platform/cad/dbimpl.h"
#include "platform/cad/dbstored.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/dbtransform.h"
#include "platform/cad/dxf/dxftext.h"
#include "platform/cad/render/textlayout.h"
#include "platform/cad/rxbuiltins.h"
#include "platform/win/numtext.h"

using nw::cad::Group;
using nw::cad::GroupList;

// Keeps a block reference's state in DXF groups, which the accessors read and write in place. The
// block is held by name in group 2, so each use of its record starts with a lookup in the
// database. Placement is spread over the insertion point, scales, rotation and normal:
// blockTransform() composes them into one matrix and setBlockTransform() splits a matrix back into
// them. transformBy() runs through both, then moves the attributes, which are objects of their
// own.
NW_RX_DEFINE_MEMBERS(AcDbBlockReference)
NW_RX_DEFINE_MEMBERS(AcDbMInsertBlock)

using namespace nw::cad::ents;

// ---- block reference -----------------------------------------------------------------

namespace {
// Subclass marker passed with each group code, since the same code can mean something else under
// another subclass.
constexpr const char* kInsert = "AcDbBlockReference";
}

// Only the name and insertion point are written here; absent scales read as 1, an absent rotation
// as 0 and an absent normal as Z.
AcDbBlockReference::AcDbBlockReference() {
  addSubclass(kInsert);
  setText(kInsert, 2, L"");
  setPoint(kInsert, 10, AcGePoint3d());
}
// A record that cannot be opened leaves the name empty, and the caller gets no status.
AcDbBlockReference::AcDbBlockReference(const AcGePoint3d& position, AcDbObjectId record) : AcDbBlockReference() {
  setPoint(kInsert, 10, position);
  AcDbBlockTableRecord* block = nullptr;
  if (acdbOpenObject(block, record, AcDb::kForRead) == Acad::eOk) {
    setText(kInsert, 2, block->name());
    block->close();
  }
}
// Null while the reference is outside a database, because a name can be resolved only there.
AcDbObjectId AcDbBlockReference::blockTableRecord() const {
  AcDbDatabase* db = database();
  return db ? db->nwImpl().findRecord(nw::cad::TableKind::BlockRecord, textOf(kInsert, 2)) : AcDbObjectId();
}
Acad::ErrorStatus AcDbBlockReference::setBlockTableRecord(AcDbObjectId record) {
  NW_WRITE_GUARD;
  AcDbBlockTableRecord* block = nullptr;
  if (Acad::ErrorStatus s = acdbOpenObject(block, record, AcDb::kForRead); s != Acad::eOk) return s;
  setText(kInsert, 2, block->name());
  block->close();
  return Acad::eOk;
}
AcGePoint3d AcDbBlockReference::position() const { return pointOf(kInsert, 10); }
std::optional<AcDbObject::PointTexts> nw::cad::referencePositionTexts(const GroupsView& groups) {
  return pointTextsIn(groups, kInsert, 10);
}
Acad::ErrorStatus AcDbBlockReference::setPosition(const AcGePoint3d& p) { return writePoint(kInsert, 10, p); }
AcGeScale3d AcDbBlockReference::scaleFactors() const {
  return AcGeScale3d(realOf(kInsert, 41, 1), realOf(kInsert, 42, 1), realOf(kInsert, 43, 1));
}
Acad::ErrorStatus AcDbBlockReference::setScaleFactors(const AcGeScale3d& s) {
  NW_WRITE_GUARD;
  // Checked before the first write, so a refused call leaves all three factors as they were.
  if (s.sx == 0 || s.sy == 0 || s.sz == 0) return Acad::eInvalidInput;
  setReal(kInsert, 41, s.sx);
  setReal(kInsert, 42, s.sy);
  setReal(kInsert, 43, s.sz);
  return Acad::eOk;
}
// Group 50 holds degrees while callers use radians: a stored 90 reads as pi/2.
double AcDbBlockReference::rotation() const { return realOf(kInsert, 50, 0) * kDegree; }
Acad::ErrorStatus AcDbBlockReference::setRotation(double r) { return writeReal(kInsert, 50, r / kDegree); }
AcGeVector3d AcDbBlockReference::normal() const { return pointOf(kInsert, 210, kZ).asVector(); }
Acad::ErrorStatus AcDbBlockReference::setNormal(const AcGeVector3d& n) { return writePoint(kInsert, 210, AcGePoint3d(n.x, n.y, n.z)); }
AcGeMatrix3d AcDbBlockReference::blockTransform() const {
  AcGePoint3d origin;
  AcDbBlockTableRecord* block = nullptr;
  if (acdbOpenObject(block, blockTableRecord(), AcDb::kForRead) == Acad::eOk) {
    origin = block->origin();
    block->close();
  }
  AcGeMatrix3d ocs = AcGeMatrix3d::planeToWorld(normal());
  // Applied right to left: base point to zero, scale, rotate, move to the insertion point, then
  // OCS to world. With base (1,0,0), scale 2, no rotation and position (10,0,0), block point
  // (3,0,0) goes to 2, then 4, then 14 on x.
  return ocs * AcGeMatrix3d::translation(position().asVector()) * AcGeMatrix3d::rotation(rotation(), AcGeVector3d::kZAxis) *
         AcGeMatrix3d::scaling(scaleFactors()) * AcGeMatrix3d::translation(-origin.asVector());
}
Acad::ErrorStatus AcDbBlockReference::setBlockTransform(const AcGeMatrix3d& m) {
  NW_WRITE_GUARD;
  AcGeVector3d x(m(0, 0), m(1, 0), m(2, 0)), y(m(0, 1), m(1, 1), m(2, 1)), z(m(0, 2), m(1, 2), m(2, 2));
  double sx = x.length(), sy = y.length(), sz = z.length();
  if (sx == 0 || sy == 0 || sz == 0) return Acad::eInvalidInput;
  // Taking the normal from x and y keeps the first two scales positive; a mirror shows up as a
  // negative z scale. Mirroring x gives normal -Z, rotation 0 and scales 1, 1, -1.
  AcGeVector3d n = x.crossProduct(y).normal();
  AcGeMatrix3d toOcs = AcGeMatrix3d::planeToWorld(n);
  // World axis x in the entity's OCS gives the rotation.
  AcGeVector3d ax(toOcs(0, 0), toOcs(1, 0), toOcs(2, 0)), ay(toOcs(0, 1), toOcs(1, 1), toOcs(2, 1));
  double rot = std::atan2(x.dotProduct(ay), x.dotProduct(ax));
  AcGePoint3d origin(m(0, 3), m(1, 3), m(2, 3));
  // Group 10 is stored in the OCS, whose axes are orthonormal, so dot products undo planeToWorld.
  // With normal -Z, world (5,2,0) is stored as (-5,2,0).
  AcGePoint3d ocsOrigin(origin.asVector().dotProduct(ax), origin.asVector().dotProduct(ay), origin.asVector().dotProduct(n));
  setPoint(kInsert, 10, ocsOrigin);
  setReal(kInsert, 41, sx);
  setReal(kInsert, 42, sy);
  setReal(kInsert, 43, z.dotProduct(n) < 0 ? -sz : sz);
  setReal(kInsert, 50, rot / kDegree);
  if (!n.isEqualTo(AcGeVector3d::kZAxis)) setPoint(kInsert, 210, AcGePoint3d(n.x, n.y, n.z));
  return Acad::eOk;
}
std::vector<AcDbObjectId> AcDbBlockReference::nwAttributeIds() const { return nw::cad::subentityIdsOf(this, "ATTRIB"); }
Acad::ErrorStatus AcDbBlockReference::openSequenceEnd(AcDbSequenceEnd*& seqEnd, AcDb::OpenMode mode) {
  return nw::cad::openSequenceEndOf(this, seqEnd, mode);
}
Acad::ErrorStatus AcDbBlockReference::appendAttribute(AcDbAttribute* attribute) {
  AcDbObjectId id;
  return appendAttribute(id, attribute);
}
Acad::ErrorStatus AcDbBlockReference::appendAttribute(AcDbObjectId& id, AcDbAttribute* attribute) {
  Acad::ErrorStatus status = nw::cad::appendSubentity(this, id, attribute);
  // Group 66 tells a DXF reader that attributes follow the insert, so it is set only once one has
  // been appended.
  if (status == Acad::eOk) setInt(kInsert, 66, 1);
  return status;
}
// Gives the name of the dynamic block definition behind the referenced block, or the stored name
// when that definition cannot be opened.
std::wstring AcDbBlockReference::nwEffectiveName() const {
  AcDbBlockTableRecord* block = nullptr;
  if (acdbOpenObject(block, nw::cad::dynamicBlockDefinitionOf(blockTableRecord()), AcDb::kForRead) != Acad::eOk)
    return textOf(kInsert, 2);
  std::wstring name = block->name();
  block->close();
  return name;
}
// No flag is stored: the answer comes from comparing the definition's name with group 2.
bool AcDbBlockReference::nwIsDynamicBlock() const { return nwEffectiveName() != textOf(kInsert, 2); }
int AcDbBlockReference::columnCount() const { return static_cast<int>(intOf(kInsert, 70, 1)); }
int AcDbBlockReference::rowCount() const { return static_cast<int>(intOf(kInsert, 71, 1)); }
Acad::ErrorStatus AcDbBlockReference::getGeomExtents(AcDbExtents& e) const {
  e = AcDbExtents();
  AcDbBlockTableRecord* block = nullptr;
  if (acdbOpenObject(block, blockTableRecord(), AcDb::kForRead) != Acad::eOk) return Acad::eInvalidExtents;
  // The ids are copied so the block can be closed before its entities are measured; a nested
  // reference opens blocks of its own.
  std::vector<AcDbObjectId> ids = block->nwEntityIds();
  block->close();
  for (AcDbObjectId id : ids) {
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) continue;
    AcDbExtents part;
    // Attribute definitions are templates for attributes and take no part in the reference's
    // extents.
    if (!AcDbAttributeDefinition::cast(entity) && entity->getGeomExtents(part) == Acad::eOk) e.addExt(part);
    entity->close();
  }
  if (e.isEmpty()) return Acad::eInvalidExtents;
  // The box is gathered in block space and transformed as a whole, so under rotation it can be
  // larger than the geometry needs.
  e.transformBy(blockTransform());
  return Acad::eOk;
}
Acad::ErrorStatus AcDbBlockReference::transformBy(const AcGeMatrix3d& m) {
  NW_WRITE_GUARD;
  AcGePoint3d origin;
  AcDbBlockTableRecord* block = nullptr;
  if (acdbOpenObject(block, blockTableRecord(), AcDb::kForRead) == Acad::eOk) {
    origin = block->origin();
    block->close();
  }
  // blockTransform() ends by subtracting the base point; the extra translation cancels that,
  // leaving the insertion point in the last column, where setBlockTransform() reads it. With base
  // (1,0,0), scale 2 and position (10,0,0), that column goes from 8 back to 10. A refused matrix
  // returns before any attribute has moved.
  if (Acad::ErrorStatus s = setBlockTransform(m * blockTransform() * AcGeMatrix3d::translation(origin.asVector()));
      s != Acad::eOk)
    return s;
  // The attributes go with the reference; one that cannot take the transform (a non-uniform
  // scale) is carried along by its insertion point.
  for (AcDbObjectId id : nwAttributeIds()) {
    AcDbAttribute* attribute = nullptr;
    if (Acad::ErrorStatus s = acdbOpenObject(attribute, id, AcDb::kForWrite); s != Acad::eOk) return s;
    if (attribute->transformBy(m) != Acad::eOk) {
      // The attribute's position is in its own OCS, so it is brought to world before the matrix is
      // applied.
      const AcGePoint3d at = attribute->position().transformBy(AcGeMatrix3d::planeToWorld(attribute->normal()));
      // The shift is the distance the insertion point travels, and the text keeps its size:
      // scaling x by 2 takes (3,4,0) to (6,4,0), a move of (3,0,0). The point is copied because
      // transformBy changes it in place and the old value is still subtracted.
      attribute->transformBy(AcGeMatrix3d::translation(AcGePoint3d(at).transformBy(m) - at));
    }
    attribute->close();
  }
  return nw::cad::transformWorldXdata(*this, m, Acad::eOk);
}
