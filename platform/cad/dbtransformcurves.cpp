// transformBy of the curves, points, faces, traces, old-style polylines and meshes, rays and
// construction lines.
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "platform/cad/dbents.h"
#include "platform/cad/dbtransform.h"

using nw::cad::PlaneTransform;

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
// The normal assumed where an entity has no group 210.
const AcGePoint3d kZ(0, 0, 1);

// Thickness (39) along the new normal, when the entity has one.
void transformThickness(nw::cad::GroupList& groups, std::string_view subclass, const PlaneTransform& t) {
  // Edits a group that is there and adds none, so an entity without thickness stays without.
  nw::cad::editReals(groups, subclass, 39, [&t](double v) { return t.thickness(v); });
}

// An arc or circle: centre (10, OCS), radius (40), thickness, normal; and for arcs the angles
// (50, 51, degrees).
Acad::ErrorStatus transformCircular(nw::cad::GroupList& groups, const AcGeVector3d& normal, const AcGeMatrix3d& m,
                                    bool hasAngles) {
  // The mapping is built from the old normal, and both tests come before the first edit, so a
  // refusal changes nothing. A non-uniform map would turn the circle into an ellipse, which these
  // groups cannot hold.
  const PlaneTransform t(m, normal);
  if (!t.isRegular()) return Acad::eNotApplicable;
  if (!t.isUniform()) return Acad::eCannotScaleNonUniformly;
  nw::cad::editPoints(groups, "AcDbCircle", 10, [&t](const AcGePoint3d& p) { return t.point(p); });
  nw::cad::scaleReal(groups, "AcDbCircle", 40, t.scale());
  transformThickness(groups, "AcDbCircle", t);
  // The angles lie in the arc's own section, apart from centre and radius, and are converted to
  // radians and back: a quarter turn about Z takes 0 to 90. A mirror turns the normal over instead
  // of the turning sense, so start and end need no swap.
  if (hasAngles)
    for (int code : {50, 51})
      nw::cad::editReals(groups, "AcDbArc", code, [&t](double v) { return t.angle(v * kDegree) / kDegree; });
  nw::cad::setNormalGroup(groups, "AcDbCircle", t.newNormal());
  return Acad::eOk;
}

// Four corners in the plane (10..13, OCS), thickness and normal of SOLID and TRACE.
Acad::ErrorStatus transformTrace(nw::cad::GroupList& groups, const AcGeVector3d& normal, const AcGeMatrix3d& m) {
  // Only flattening is refused. Four free corners can follow a non-uniform map within the plane,
  // unlike a radius.
  const PlaneTransform t(m, normal);
  if (!t.isRegular()) return Acad::eNotApplicable;
  for (int code = 10; code <= 13; ++code)
    nw::cad::editPoints(groups, "AcDbTrace", code, [&t](const AcGePoint3d& p) { return t.point(p); });
  transformThickness(groups, "AcDbTrace", t);
  nw::cad::setNormalGroup(groups, "AcDbTrace", t.newNormal());
  return Acad::eOk;
}

// Opens each entity for write, applies `edit`, closes them; nothing changes unless all open.
template <typename Entity, typename Edit>
Acad::ErrorStatus editEach(const std::vector<AcDbObjectId>& ids, Edit edit) {
  // Works in two passes, opening everything before editing anything. When an open fails, status
  // keeps the error, the second pass skips the edits and still closes what was opened. A failing
  // edit stops later edits, while those before it stay. An empty list gives eOk.
  std::vector<Entity*> opened;
  Acad::ErrorStatus status = Acad::eOk;
  for (AcDbObjectId id : ids) {
    Entity* entity = nullptr;
    status = acdbOpenObject(entity, id, AcDb::kForWrite);
    if (status != Acad::eOk) break;
    opened.push_back(entity);
  }
  for (Entity* entity : opened) {
    if (status == Acad::eOk) status = edit(*entity);
    entity->close();
  }
  return status;
}

// The first group 70 decides. Flags 128 mean a face record; 192 (128 + 64) mean a vertex with a
// position, as do 64 alone or no group 70 at all.
bool isFaceRecord(const AcDbEntity& vertex) {
  for (const nw::cad::Group& g : vertex.nwGroups())
    if (g.code == 70) {
      const long long flags = std::atoll(g.value.c_str());
      return (flags & 128) != 0 && (flags & 64) == 0;
    }
  return false;
}

// The world-coordinate vertices of a mesh (face records, which only index them, stay).
Acad::ErrorStatus transformMeshVertices(const AcDbEntity* mesh, const AcGeMatrix3d& m) {
  // Face records are opened along with the vertices, so one that cannot be opened also stops the
  // whole edit. They return eOk unchanged.
  return editEach<AcDb2dVertex>(nw::cad::subentityIdsOf(mesh, "VERTEX"), [&m](AcDb2dVertex& vertex) {
    return isFaceRecord(vertex) ? Acad::eOk : vertex.setPosition(vertex.position().transformBy(m));
  });
}

}  // namespace

Acad::ErrorStatus AcDbCircle::transformBy(const AcGeMatrix3d& m) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  // The geometry is changed first, as an argument; its status then decides whether the xdata moves
  // too, and a refusal passes through.
  return nw::cad::transformWorldXdata(*this, m, transformCircular(bodyGroups(), normal(), m, false));
}

Acad::ErrorStatus AcDbArc::transformBy(const AcGeMatrix3d& m) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  // Same path as the circle's, with the start and end angles included.
  return nw::cad::transformWorldXdata(*this, m, transformCircular(bodyGroups(), normal(), m, true));
}

Acad::ErrorStatus AcDbEllipse::transformBy(const AcGeMatrix3d& m) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  // The images of the major and minor semi-axes are conjugate semi-diameters u, v of the new
  // ellipse: p(t) = c + u cos t + v sin t. Its principal axes lie at the parameter t0 where
  // u cos t + v sin t is longest; parameters shift by t0.
  const AcGeVector3d major = majorAxis();
  // Transformed as vectors, so the translation acts on the centre only.
  const AcGeVector3d u = AcGeVector3d(major).transformBy(m);
  const AcGeVector3d v = (normal().normal().crossProduct(major) * radiusRatio()).transformBy(m);
  // The squared length of u cos t + v sin t is extreme where tan 2t = 2 u.v / (u.u - v.v); atan2
  // picks the maximum. Take major (2, 0, 0), ratio 0.5 and a scale of (1, 4, 1): u = (2, 0, 0), v
  // = (0, 4, 0), so t0 = 0.5 atan2(0, -12) = pi/2, a = (0, 4, 0) and b = (-2, 0, 0). The new ratio
  // is 0.5, and an old start of 0 becomes 3 pi/2.
  const double t0 = 0.5 * std::atan2(2 * u.dotProduct(v), u.dotProduct(u) - v.dotProduct(v));
  // b is the curve's direction at t0, which is perpendicular to the longest radius a.
  const AcGeVector3d a = u * std::cos(t0) + v * std::sin(t0), b = v * std::cos(t0) - u * std::sin(t0);
  // Following a and then b keeps the parameter running the same way, so a mirrored ellipse gets a
  // reversed normal and keeps the order of start and end.
  const AcGeVector3d n = a.crossProduct(b);
  // As a and b are perpendicular, this compares their ratio with 1e-12 whatever the ellipse's
  // size. It comes before the first write, so a flattened ellipse is refused unchanged.
  if (a.length() == 0 || n.length() <= 1e-12 * a.dotProduct(a)) return Acad::eNotApplicable;
  // A full ellipse keeps 0 and 2 pi. Shifted and normalised, both ends would come out as the same
  // angle and the sweep would be lost.
  const bool closed = isClosed();
  const double start = closed ? 0 : nw::cad::normalizedAngle(startAngle() - t0);
  const double end = closed ? 2 * std::numbers::pi : nw::cad::normalizedAngle(endAngle() - t0);
  const AcGePoint3d c = center();
  setPoint("AcDbEllipse", 10, AcGePoint3d(c).transformBy(m));
  setPoint("AcDbEllipse", 11, AcGePoint3d() + a);
  setPoint("AcDbEllipse", 210, AcGePoint3d() + n.normal());
  // Rounding can make b a hair longer than a when the result is a circle; the ratio must not
  // exceed 1.
  setReal("AcDbEllipse", 40, std::fmin(1.0, b.length() / a.length()));
  setReal("AcDbEllipse", 41, start);
  setReal("AcDbEllipse", 42, end);
  return nw::cad::transformWorldXdata(*this, m, Acad::eOk);
}

// Control and fit points are affine-invariant; tangents stay unit directions.
Acad::ErrorStatus AcDbSpline::transformBy(const AcGeMatrix3d& m) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  // Read before the edits, with Z standing in for a missing normal. No map is refused here, not
  // even a flattening one, for which the plane keeps its old normal.
  const PlaneTransform plane(m, pointOf("AcDbSpline", 210, kZ).asVector());
  auto& groups = bodyGroups();
  for (int code : {10, 11})
    nw::cad::editPoints(groups, "AcDbSpline", code, [&m](const AcGePoint3d& p) { return AcGePoint3d(p).transformBy(m); });
  for (int code : {12, 13})
    nw::cad::editPoints(groups, "AcDbSpline", code, [&m](const AcGePoint3d& p) {
      return AcGePoint3d() + nw::cad::transformDirection(m, p.asVector());
    });
  // A spline without a normal must not gain one, which setNormalGroup would otherwise add whenever
  // the new normal is not Z.
  if (findGroup("AcDbSpline", 210)) nw::cad::setNormalGroup(groups, "AcDbSpline", plane.newNormal());
  return nw::cad::transformWorldXdata(*this, m, Acad::eOk);
}

Acad::ErrorStatus AcDbPoint::transformBy(const AcGeMatrix3d& m) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  // Serves only thickness, angle and normal; the position is a world point in spite of the normal.
  // A flattening map is accepted, since a point survives it.
  const PlaneTransform t(m, pointOf("AcDbPoint", 210, kZ).asVector());
  setPoint("AcDbPoint", 10, position().transformBy(m));
  auto& groups = bodyGroups();
  transformThickness(groups, "AcDbPoint", t);
  nw::cad::editReals(groups, "AcDbPoint", 50, [&t](double v) { return t.angle(v * kDegree) / kDegree; });
  nw::cad::setNormalGroup(groups, "AcDbPoint", t.newNormal());
  return nw::cad::transformWorldXdata(*this, m, Acad::eOk);
}

Acad::ErrorStatus AcDbFace::transformBy(const AcGeMatrix3d& m) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  // The corners are world points with no plane of their own, so any matrix will do.
  for (int code = 10; code <= 13; ++code)
    nw::cad::editPoints(bodyGroups(), "AcDbFace", code, [&m](const AcGePoint3d& p) { return AcGePoint3d(p).transformBy(m); });
  return nw::cad::transformWorldXdata(*this, m, Acad::eOk);
}

Acad::ErrorStatus AcDbSolid::transformBy(const AcGeMatrix3d& m) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  // A solid keeps its corners in the trace's section, hence the shared helper.
  return nw::cad::transformWorldXdata(*this, m, transformTrace(bodyGroups(), normal(), m));
}

Acad::ErrorStatus AcDbTrace::transformBy(const AcGeMatrix3d& m) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  return nw::cad::transformWorldXdata(*this, m, transformTrace(bodyGroups(), pointOf("AcDbTrace", 210, kZ).asVector(), m));
}

// A 3D polyline's vertices are world points; a 2D one's lie in its plane at its elevation, with
// bulges, widths and tangents that only a uniform scale keeps (as AutoCAD's polylines).
Acad::ErrorStatus nw::cad::VertexPolyline::transformBy(const AcGeMatrix3d& m) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  // World points can follow any matrix, so the 3D case returns before the plane is tested.
  if (AcDb3dPolyline::cast(this)) {
    const auto moveVertex = [&m](AcDb3dPolylineVertex& vertex) { return vertex.setPosition(vertex.position().transformBy(m)); };
    // Vertices held in pendingVertices_ are reached through their pointers; editEach opens those
    // that have ids.
    for (const auto& vertex : pendingVertices_)
      if (auto* v3 = AcDb3dPolylineVertex::cast(vertex.get())) moveVertex(*v3);
    return nw::cad::transformWorldXdata(*this, m, editEach<AcDb3dPolylineVertex>(nwVertexIds(), moveVertex));
  }
  const PlaneTransform t(m, normal());
  if (!t.isRegular()) return Acad::eNotApplicable;
  if (!t.isUniform()) return Acad::eCannotScaleNonUniformly;
  const double z = elevation();
  // The polyline's elevation replaces the vertex's own z, so all vertices are mapped from one
  // plane. Bulges are left alone: they depend on an arc's angle, not its size, and the turned
  // normal takes care of a mirror. Widths of zero are not written, and the tangent is turned only
  // where it is in use.
  const auto moveVertex = [&t, z](AcDb2dVertex& vertex) {
    const AcGePoint3d p = vertex.position();
    vertex.setPosition(t.point(AcGePoint3d(p.x, p.y, z)));
    if (vertex.startWidth() != 0) vertex.setStartWidth(vertex.startWidth() * t.scale());
    if (vertex.endWidth() != 0) vertex.setEndWidth(vertex.endWidth() * t.scale());
    return vertex.isTangentUsed() ? vertex.setTangent(t.angle(vertex.tangent())) : Acad::eOk;
  };
  for (const auto& vertex : pendingVertices_)
    if (auto* v2 = AcDb2dVertex::cast(vertex.get())) moveVertex(*v2);
  // The polyline's own groups are changed only after this has succeeded.
  if (Acad::ErrorStatus s = editEach<AcDb2dVertex>(nwVertexIds(), moveVertex); s != Acad::eOk) return s;
  const char* subclass = "AcDb2dPolyline";
  // The plane's points share one z after the transform, so the plane's origin stands for them all.
  // An elevation of 3 becomes 6 under a scale of 2 about the world origin.
  setPoint(subclass, 10, AcGePoint3d(0, 0, t.point(AcGePoint3d(0, 0, z)).z));
  auto& groups = bodyGroups();
  // The polyline's default widths scale like those of its vertices.
  nw::cad::scaleReal(groups, subclass, 40, t.scale());
  nw::cad::scaleReal(groups, subclass, 41, t.scale());
  transformThickness(groups, subclass, t);
  nw::cad::setNormalGroup(groups, subclass, t.newNormal());
  return nw::cad::transformWorldXdata(*this, m, Acad::eOk);
}

Acad::ErrorStatus AcDbPolyFaceMesh::transformBy(const AcGeMatrix3d& m) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  // The mesh has no plane data to update; only its vertices and its xdata move.
  return nw::cad::transformWorldXdata(*this, m, transformMeshVertices(this, m));
}

Acad::ErrorStatus AcDbPolygonMesh::transformBy(const AcGeMatrix3d& m) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  return nw::cad::transformWorldXdata(*this, m, transformMeshVertices(this, m));
}

Acad::ErrorStatus AcDbRay::transformBy(const AcGeMatrix3d& m) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  setPoint("AcDbRay", 10, basePoint().transformBy(m));
  // The direction is stored at unit length whatever the scale, and a map that makes it vanish
  // leaves the old one.
  setPoint("AcDbRay", 11, AcGePoint3d() + nw::cad::transformDirection(m, unitDir()));
  return nw::cad::transformWorldXdata(*this, m, Acad::eOk);
}

Acad::ErrorStatus AcDbXline::transformBy(const AcGeMatrix3d& m) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  setPoint("AcDbXline", 10, basePoint().transformBy(m));
  // As for the ray, only the turn matters: a scale moves the base point but does not lengthen the
  // direction.
  setPoint("AcDbXline", 11, AcGePoint3d() + nw::cad::transformDirection(m, unitDir()));
  return nw::cad::transformWorldXdata(*this, m, Acad::eOk);
}
