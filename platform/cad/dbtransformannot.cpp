// transformBy of multileaders, multilines, tables, viewports, images (and wipeouts) and OLE
// frames.
#include <cmath>
#include <string_view>

#include "platform/cad/dbents.h"
#include "platform/cad/dbtransform.h"

using nw::cad::Group;
using nw::cad::GroupList;
using nw::cad::PlaneTransform;

namespace {

// The point is copied first because transformBy changes the object it is called on and returns it;
// p itself stays as it was.
AcGePoint3d moved(const AcGeMatrix3d& m, const AcGePoint3d& p) { return AcGePoint3d(p).transformBy(m); }
// A direction is stored as a point triple. It goes through transformDirection as a vector, so a
// translation leaves it alone and a scale does not lengthen it.
AcGePoint3d turned(const AcGeMatrix3d& m, const AcGePoint3d& direction) {
  return AcGePoint3d() + nw::cad::transformDirection(m, direction.asVector());
}

// The value is compared as well as the code, so a group of the same code holding another string
// does not switch the part.
bool isMarker(const Group& g, int code, std::string_view value) { return g.code == code && g.value == value; }

// A multileader's groups in their parts: the context ("300 CONTEXT_DATA{" … "301 }") with its
// text and block content, its leaders ("302 LEADER{" … "303 }") and their lines ("304
// LEADER_LINE{" … "305 }"), then the entity's own values.
class MLeaderWalk {
 public:
  // The walk keeps references to the list and the matrix, so both must outlive it. The scale is
  // the one factor of a uniform transform; the caller has to rule out other transforms first.
  MLeaderWalk(GroupList& groups, const AcGeMatrix3d& m, double scale) : groups_(groups), m_(m), scale_(scale) {}

  // Visits in list order, which the results depend on: normals must be met before the angles
  // measured in their planes. Edits replace values in place, so the indices stay valid throughout.
  void run(std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) visit(i);
  }

 private:
  // The part decides what a code means. Code 10, for instance, is a point in the context, a leader
  // or a leader line, but a scale triple among the entity's own values.
  enum class Part { kEntityHead, kContext, kLeader, kLeaderLine, kEntity };

  // Markers switch the part and are not edited themselves. The closing ones return to the
  // enclosing part: 300, 302, 304, 305, 303, 301 gives context, leader, leader line, leader,
  // context, entity.
  void visit(std::size_t i) {
    const Group& g = groups_[i];
    if (isMarker(g, 300, "CONTEXT_DATA{")) return setPart(Part::kContext);
    if (isMarker(g, 302, "LEADER{")) return setPart(Part::kLeader);
    if (isMarker(g, 304, "LEADER_LINE{")) return setPart(Part::kLeaderLine);
    if (g.code == 305) return setPart(Part::kLeader);
    if (g.code == 303) return setPart(Part::kContext);
    if (g.code == 301) return setPart(Part::kEntity);
    switch (part_) {
      case Part::kContext:
        context(i, g.code);
        break;
      case Part::kLeader:
        // Code 11 is a direction here but a point in a leader line, so the two parts cannot share
        // their code lists.
        if (g.code == 10 || g.code == 12 || g.code == 13) point(i);
        if (g.code == 11) direction(i);
        if (g.code == 40) scale(i);
        break;
      case Part::kLeaderLine:
        if (g.code == 10 || g.code == 11 || g.code == 12) point(i);
        break;
      case Part::kEntity:
        // Block content scale (10) and rotation (43), dogleg, arrow size and overall scale.
        if (g.code == 10) {
          // A scale triple is not a position: its components are multiplied by the factor, without
          // rotation or translation. With a factor of 2, (1, 1, 1) becomes (2, 2, 2).
          const AcGePoint3d s = nw::cad::groupPoint(groups_, i);
          nw::cad::setGroupPoint(groups_, i, AcGePoint3d(s.x * scale_, s.y * scale_, s.z * scale_));
        }
        // The rotation repeats the one in the context, so the value worked out at the context's 46
        // is written here rather than turned a second time. The context therefore has to come
        // first in the list.
        if (g.code == 43) nw::cad::setGroupReal(groups_, i, blockRotation_);
        if (g.code == 41 || g.code == 42 || g.code == 45) scale(i);
        break;
      // Groups ahead of the context stay as they are.
      case Part::kEntityHead:
        break;
    }
  }

  // Handles the text and block content. The normals (11, 14) replace the planes that the rotations
  // (42, 46) are then measured in, so each normal has to precede its rotation.
  void context(std::size_t i, int code) {
    switch (code) {
      case 10: case 12: case 15: case 110:
        point(i);
        break;
      case 13: case 111: case 112:
        direction(i);
        break;
      case 11:
        // The plane is built from the old normal before the group is overwritten with the new one;
        // the text rotation that follows needs the mapping between the two.
        textPlane_ = PlaneTransform(m_, nw::cad::groupPoint(groups_, i).asVector());
        nw::cad::setGroupPoint(groups_, i, AcGePoint3d() + textPlane_.newNormal());
        break;
      case 14:
        blockPlane_ = PlaneTransform(m_, nw::cad::groupPoint(groups_, i).asVector());
        nw::cad::setGroupPoint(groups_, i, AcGePoint3d() + blockPlane_.newNormal());
        break;
      case 42:
        // The rotation is already in radians, as angle() takes it, so there is no conversion from
        // degrees.
        nw::cad::setGroupReal(groups_, i, textPlane_.angle(nw::cad::groupReal(groups_, i)));
        break;
      case 46:
        // Kept in the member too, for the entity's own copy of the rotation (43).
        blockRotation_ = blockPlane_.angle(nw::cad::groupReal(groups_, i));
        nw::cad::setGroupReal(groups_, i, blockRotation_);
        break;
      case 16: {
        const AcGePoint3d s = nw::cad::groupPoint(groups_, i);
        nw::cad::setGroupPoint(groups_, i, AcGePoint3d(s.x * scale_, s.y * scale_, s.z * scale_));
        break;
      }
      case 40: case 41: case 43: case 44: case 140: case 142: case 143: case 144: case 145:
        scale(i);
        break;
      default:
        break;
    }
  }

  void setPart(Part part) { part_ = part; }
  void point(std::size_t i) { nw::cad::setGroupPoint(groups_, i, moved(m_, nw::cad::groupPoint(groups_, i))); }
  void direction(std::size_t i) { nw::cad::setGroupPoint(groups_, i, turned(m_, nw::cad::groupPoint(groups_, i))); }
  void scale(std::size_t i) { nw::cad::setGroupReal(groups_, i, nw::cad::groupReal(groups_, i) * scale_); }

  GroupList& groups_;
  // Has to stay declared ahead of the two planes, whose initialisers use it: members are
  // initialised in order of declaration.
  const AcGeMatrix3d& m_;
  const double scale_;
  Part part_ = Part::kEntityHead;
  // Both planes start with the Z normal, which serves a context that gives no normal of its own.
  PlaneTransform textPlane_{m_, AcGeVector3d::kZAxis}, blockPlane_{m_, AcGeVector3d::kZAxis};
  double blockRotation_ = 0;
};

}  // namespace

// Tests everything before the first edit, so a refused transform leaves the groups unchanged. A
// scale of (1, 0, 1) flattens the xy plane and gives eNotApplicable; (2, 2, 1) passes that test
// but is refused as non-uniform, since the content may lie in other planes.
Acad::ErrorStatus AcDbMLeader::transformBy(const AcGeMatrix3d& m) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  const nw::cad::SpaceScale space = nw::cad::spaceScaleOf(m);
  const PlaneTransform xy(m, AcGeVector3d::kZAxis);
  if (!xy.isRegular()) return Acad::eNotApplicable;
  if (!space.uniform) return Acad::eCannotScaleNonUniformly;
  auto& groups = bodyGroups();
  // A new walk for each section, so that part, planes and block rotation start afresh.
  for (const auto& [begin, end] : nw::cad::subclassRanges(groups, "AcDbMLeader")) MLeaderWalk(groups, m, space.factor).run(begin, end);
  return nw::cad::transformWorldXdata(*this, m, Acad::eOk);
}

// Vertices (10, 11), segment and miter directions (12, 13), element and fill parameters (41,
// 42) and the scale (40).
Acad::ErrorStatus AcDbMline::transformBy(const AcGeMatrix3d& m) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  // Takes the old normal, before setNormalGroup replaces it below.
  const PlaneTransform t(m, normal());
  if (!t.isRegular()) return Acad::eNotApplicable;
  if (!t.isUniform()) return Acad::eCannotScaleNonUniformly;
  auto& groups = bodyGroups();
  for (int code : {10, 11})
    nw::cad::editPoints(groups, "AcDbMline", code, [&m](const AcGePoint3d& p) { return moved(m, p); });
  for (int code : {12, 13})
    nw::cad::editPoints(groups, "AcDbMline", code, [&m](const AcGePoint3d& p) { return turned(m, p); });
  // Parameters and scale are lengths in the multiline's plane, so the plane's factor applies
  // rather than that of space.
  for (int code : {40, 41, 42}) nw::cad::scaleReal(groups, "AcDbMline", code, t.scale());
  nw::cad::setNormalGroup(groups, "AcDbMline", t.newNormal());
  return nw::cad::transformWorldXdata(*this, m, Acad::eOk);
}

// The plane is tested ahead of the block reference's transform, so that a flattening or
// non-uniform map is refused before anything has moved.
Acad::ErrorStatus AcDbTable::transformBy(const AcGeMatrix3d& m) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  const PlaneTransform t(m, normal());
  if (!t.isRegular()) return Acad::eNotApplicable;
  if (!t.isUniform()) return Acad::eCannotScaleNonUniformly;
  if (Acad::ErrorStatus s = AcDbBlockReference::transformBy(m); s != Acad::eOk) return s;
  // The table's own direction, turned only once the block reference's part has succeeded.
  nw::cad::editPoints(bodyGroups(), "AcDbTable", 11, [&m](const AcGePoint3d& p) { return turned(m, p); });
  return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::transformBy(const AcGeMatrix3d& m) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  const nw::cad::SpaceScale space = nw::cad::spaceScaleOf(m);
  const double s = space.factor;
  // A uniform map whose diagonal equals its factor has next to nothing off the diagonal, so only
  // scaling and translation pass. A quarter turn about Z has m(0, 0) = 0 and a mirror in x has -s;
  // both are refused. The tolerance is relative to s, so it suits small and large scales alike.
  const bool scalesOnly = space.uniform && s > 0 && std::fabs(m(0, 0) - s) <= 1e-9 * s &&
                          std::fabs(m(1, 1) - s) <= 1e-9 * s && std::fabs(m(2, 2) - s) <= 1e-9 * s;
  if (!scalesOnly) return Acad::eNotApplicable;
  setPoint("AcDbViewport", 10, centerPoint().transformBy(m));
  setReal("AcDbViewport", 40, width() * s);
  setReal("AcDbViewport", 41, height() * s);
  return nw::cad::transformWorldXdata(*this, m, Acad::eOk);
}

// The insertion point and the pixel vectors; the clip boundary is in pixels and stays.
Acad::ErrorStatus AcDbRasterImage::transformBy(const AcGeMatrix3d& m) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  // A wipeout may keep its geometry in a section of its own; the presence of group 10 there
  // decides which section is edited.
  const std::string_view subclass = AcDbWipeout::cast(this) && findGroup("AcDbWipeout", 10) ? "AcDbWipeout" : "AcDbRasterImage";
  auto& groups = bodyGroups();
  nw::cad::editPoints(groups, subclass, 10, [&m](const AcGePoint3d& p) { return moved(m, p); });
  // The pixel vectors carry size as well as direction, so they are not normalised: under a scale
  // of 2, (0.1, 0, 0) becomes (0.2, 0, 0). Their lengths and the angle between them may change
  // freely, which is why no uniformity test is made.
  for (int code : {11, 12})
    nw::cad::editPoints(groups, subclass, code,
                        [&m](const AcGePoint3d& p) { return AcGePoint3d() + AcGeVector3d(p.asVector()).transformBy(m); });
  return nw::cad::transformWorldXdata(*this, m, Acad::eOk);
}

Acad::ErrorStatus AcDbOle2Frame::transformBy(const AcGeMatrix3d& m) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  // Both points are world points, so they move by the matrix itself, without a plane transform.
  for (int code : {10, 11})
    nw::cad::editPoints(bodyGroups(), "AcDbOle2Frame", code, [&m](const AcGePoint3d& p) { return moved(m, p); });
  return nw::cad::transformWorldXdata(*this, m, Acad::eOk);
}
