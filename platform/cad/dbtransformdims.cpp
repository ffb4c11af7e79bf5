// transformBy of dimensions of every kind (with their picture blocks) and leaders.
#include <algorithm>
#include <numbers>
#include <vector>

#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/dbtransform.h"

using nw::cad::GroupList;
using nw::cad::PlaneTransform;

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
const AcGePoint3d kZ(0, 0, 1);

// What each group of a dimension's sections holds: world points, points of the dimension's
// plane, angles in the plane (degrees or radians) and lengths.
struct DimensionRoles {
  // Names the one subclass whose sections the code lists apply to; the same code may play another
  // role in another subclass.
  const char* subclass;
  std::vector<int> worldPoints, planePoints, degreeAngles, radianAngles, lengths;
};

// The measurement (42) is not among the lengths, because whether it is one depends on the kind;
// transformBy deals with it.
const DimensionRoles kCommonRoles{"AcDbDimension", {10}, {11, 12}, {51}, {}, {}};

// The two classes are tested before the type number, as their points lie in sections of their own.
// The mask drops the flag bits above the kind: type 160 (128 + 32) gives 0, the rotated dimension.
DimensionRoles kindRoles(const AcDbDimension& dimension) {
  if (AcDbArcDimension::cast(&dimension)) return {"AcDbArcDimension", {13, 14, 15, 16, 17}, {}, {}, {40, 41}, {}};
  if (AcDbRadialDimensionLarge::cast(&dimension)) return {"AcDbRadialDimensionLarge", {13, 14, 15}, {}, {}, {}, {}};
  switch (dimension.dimensionType() & 7) {
    // Rotated and aligned dimensions share a section; only a rotated one needs the angle (50), and
    // a code that is absent costs nothing.
    case 0:
    case 1:
      return {"AcDbAlignedDimension", {13, 14}, {12}, {50}, {}, {}};
    case 2:
      return {"AcDb2LineAngularDimension", {13, 14, 15}, {16}, {}, {}, {}};
    case 3:
      return {"AcDbDiametricDimension", {15}, {}, {}, {}, {40}};
    case 4:
      return {"AcDbRadialDimension", {15}, {}, {}, {}, {40}};
    case 5:
      return {"AcDb3PointAngularDimension", {13, 14, 15}, {16}, {}, {}, {}};
    // Takes 6, the ordinate kind, and 7 as well.
    default:
      return {"AcDbOrdinateDimension", {13, 14}, {}, {}, {}, {}};
  }
}

bool contains(const std::vector<int>& codes, int code) { return std::ranges::find(codes, code) != codes.end(); }

// Applies the roles to the subclass's sections; `done` keeps a group of a drawing without
// subclass markers (where every section is the whole list) from being changed twice.
void applyRoles(GroupList& groups, const DimensionRoles& roles, const AcGeMatrix3d& m, const PlaneTransform& t,
                std::vector<bool>& done) {
  for (const auto& [begin, end] : nw::cad::subclassRanges(groups, roles.subclass))
    for (std::size_t i = begin; i < end; ++i) {
      const int code = groups[i].code;
      // In a list without markers, code 12 is claimed by the common roles and again by the aligned
      // ones; without this test it would be moved twice.
      if (done[i]) continue;
      if (contains(roles.worldPoints, code))
        nw::cad::setGroupPoint(groups, i, nw::cad::groupPoint(groups, i).transformBy(m));
      else if (contains(roles.planePoints, code))
        nw::cad::setGroupPoint(groups, i, t.point(nw::cad::groupPoint(groups, i)));
      else if (contains(roles.degreeAngles, code))
        nw::cad::setGroupReal(groups, i, t.angle(nw::cad::groupReal(groups, i) * kDegree) / kDegree);
      else if (contains(roles.radianAngles, code))
        nw::cad::setGroupReal(groups, i, t.angle(nw::cad::groupReal(groups, i)));
      else if (contains(roles.lengths, code))
        nw::cad::setGroupReal(groups, i, nw::cad::groupReal(groups, i) * t.scale());
      else
        continue;
      // Reached only when a role has matched. A group that none claims stays unmarked, so the next
      // set of roles can still take it.
      done[i] = true;
    }
}

// The picture block's content, drawn in world coordinates offset by the dimension's clone
// insertion point (12) when it has one: moved so that it shows the transformed dimension.
Acad::ErrorStatus transformPicture(AcDbObjectId blockId, const AcGeMatrix3d& contentMove) {
  AcDbBlockTableRecord* block = nullptr;
  // A dimension whose picture block cannot be opened is still transformed; there is just no
  // picture to move.
  if (acdbOpenObject(block, blockId, AcDb::kForRead) != Acad::eOk) return Acad::eOk;
  // The ids are copied so that the block can be closed before its entities are opened for write.
  const std::vector<AcDbObjectId> ids = block->nwEntityIds();
  block->close();
  for (AcDbObjectId id : ids) {
    AcDbEntity* entity = nullptr;
    if (Acad::ErrorStatus s = acdbOpenObject(entity, id, AcDb::kForWrite); s != Acad::eOk) return s;
    const Acad::ErrorStatus status = entity->transformBy(contentMove);
    entity->close();
    // The first failure ends the walk and goes back to the dimension, which then leaves its own
    // groups alone.
    if (status != Acad::eOk) return status;
  }
  return Acad::eOk;
}

}  // namespace

Acad::ErrorStatus AcDbDimension::transformBy(const AcGeMatrix3d& m) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  const PlaneTransform t(m, normal());
  if (!t.isRegular()) return Acad::eNotApplicable;
  if (!t.isUniform()) return Acad::eCannotScaleNonUniformly;
  const AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(normal());
  const nw::cad::Group* insertion = findGroup(kCommonRoles.subclass, 12);
  // The insertion point may also lie in the aligned section, which only kinds 0 and 1 have.
  if (!insertion && (dimensionType() & 7) <= 1) insertion = findGroup("AcDbAlignedDimension", 12);
  auto& groups = bodyGroups();
  // The pointer's distance from the start of the list gives the index that groupPoint needs. The
  // point is stored in the dimension's plane and brought to world coordinates. Without one the
  // origin is used on both sides, and the content then moves by m alone.
  const AcGePoint3d oldInsertion =
      insertion ? nw::cad::groupPoint(groups, static_cast<std::size_t>(insertion - groups.data())).transformBy(toWorld)
                : AcGePoint3d();
  const AcGePoint3d newInsertion = insertion ? AcGePoint3d(oldInsertion).transformBy(m) : AcGePoint3d();

  // Read from right to left: block content to its place in the drawing, the transform, then back
  // relative to the new insertion point. For a move by (5, 0, 0) and an old insertion at (2, 0,
  // 0), content at x = 1 goes to 3, 8 and, less 7, back to 1: the insertion point already carries
  // the move.
  const AcGeMatrix3d contentMove = AcGeMatrix3d::translation(-newInsertion.asVector()) * m *
                                   AcGeMatrix3d::translation(oldInsertion.asVector());
  // Comes before any change to the dimension's own groups, so that a failing picture leaves them
  // as they were.
  if (Acad::ErrorStatus s = transformPicture(dimensionBlockId(), contentMove); s != Acad::eOk) return s;

  // One flag per group, shared by both passes. It holds only while the list keeps its length, so
  // the normal, which may be inserted, is stored after them.
  std::vector<bool> done(groups.size(), false);
  applyRoles(groups, kCommonRoles, m, t, done);
  applyRoles(groups, kindRoles(*this), m, t, done);
  const int kind = dimensionType() & 7;
  // The measurement of an angular dimension is an angle, which scaling does not change. An arc
  // dimension measures a length even if its kind is 5: 25 becomes 50 under a scale of 2.
  const bool angular = (kind == 2 || kind == 5) && !AcDbArcDimension::cast(this);
  if (!angular) nw::cad::scaleReal(groups, kCommonRoles.subclass, 42, t.scale());
  nw::cad::setNormalGroup(groups, kCommonRoles.subclass, t.newNormal());
  return nw::cad::transformWorldXdata(*this, m, Acad::eOk);
}

// Vertices are world points; the text sizes (40, 41) follow the lengths across and along the
// horizontal direction, the offsets (212, 213) move as vectors.
Acad::ErrorStatus AcDbLeader::transformBy(const AcGeMatrix3d& m) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  // Only a flattened plane is refused; a non-uniform map is allowed, as the text's two sizes are
  // scaled separately.
  const PlaneTransform t(m, pointOf("AcDbLeader", 210, kZ).asVector());
  if (!t.isRegular()) return Acad::eNotApplicable;
  const AcGeVector3d oldNormal = pointOf("AcDbLeader", 210, kZ).asVector().normal();
  const AcGeVector3d horizontal = pointOf("AcDbLeader", 211, AcGePoint3d(1, 0, 0)).asVector().normal();
  // Unit vectors are transformed, so their new lengths are the factors themselves. With the
  // horizontal along x, a scale of (2, 1, 1) gives along = 2 and across = 1: the size in 41
  // doubles and that in 40 stays. They must be taken before 211 is rewritten below.
  const double along = AcGeVector3d(horizontal).transformBy(m).length();
  const double across = oldNormal.crossProduct(horizontal).transformBy(m).length();
  auto& groups = bodyGroups();
  nw::cad::editPoints(groups, "AcDbLeader", 10, [&m](const AcGePoint3d& p) { return AcGePoint3d(p).transformBy(m); });
  // The horizontal direction stays a unit vector, unlike the offsets below, whose lengths matter.
  nw::cad::editPoints(groups, "AcDbLeader", 211, [&m](const AcGePoint3d& p) {
    return AcGePoint3d() + nw::cad::transformDirection(m, p.asVector());
  });
  for (int code : {212, 213})
    nw::cad::editPoints(groups, "AcDbLeader", code,
                        [&m](const AcGePoint3d& p) { return AcGePoint3d() + AcGeVector3d(p.asVector()).transformBy(m); });
  nw::cad::scaleReal(groups, "AcDbLeader", 40, across);
  nw::cad::scaleReal(groups, "AcDbLeader", 41, along);
  nw::cad::setNormalGroup(groups, "AcDbLeader", t.newNormal());
  return nw::cad::transformWorldXdata(*this, m, Acad::eOk);
}
