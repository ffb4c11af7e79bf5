// The curve entities (lines, circles and arcs, ellipses and splines, polylines, rays and
// construction lines): typed access to their DXF groups.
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

// Gives curve entities typed accessors over the DXF groups they are stored as, instead of keeping
// coordinates in C++ members. A getter parses a group from a named subclass section and falls back
// to a default; a setter writes the group back as text. The lightweight polyline keeps its
// vertices as repeated groups, so an edit reads them into a list, changes it and rewrites the
// section. The older 2D and 3D polylines own separate vertex entities closed by a SEQEND; vertices
// added before the polyline has an object id wait in a pending list until nwAppendPendingVertices
// moves them into the database.
NW_RX_DEFINE_MEMBERS(AcDbCurve)
NW_RX_DEFINE_MEMBERS(AcDbLine)
NW_RX_DEFINE_MEMBERS(AcDbCircle)
NW_RX_DEFINE_MEMBERS(AcDbArc)
NW_RX_DEFINE_MEMBERS(AcDbEllipse)
NW_RX_DEFINE_MEMBERS(AcDbSpline)
NW_RX_DEFINE_MEMBERS(AcDbPolyline)
NW_RX_DEFINE_MEMBERS(AcDbVertex)
NW_RX_DEFINE_MEMBERS(AcDb2dVertex)
NW_RX_DEFINE_MEMBERS(AcDb3dPolylineVertex)
NW_RX_DEFINE_MEMBERS(AcDbSequenceEnd)
NW_RX_DEFINE_MEMBERS(AcDb2dPolyline)
NW_RX_DEFINE_MEMBERS(AcDb3dPolyline)
NW_RX_DEFINE_MEMBERS(AcDbPolyFaceMesh)
NW_RX_DEFINE_MEMBERS(AcDbPolygonMesh)
NW_RX_DEFINE_MEMBERS(AcDbRay)
NW_RX_DEFINE_MEMBERS(AcDbXline)

using namespace nw::cad::ents;

// ---- line ----------------------------------------------------------------------------

AcDbLine::AcDbLine() {
  // A line being read gets its groups from the file: the defaults would be dropped.
  if (nw::cad::ReadConstruction::inProgress()) return;
  // The section has to exist before groups are put in it, so here and in the other constructors
  // addSubclass comes first and the defaults follow.
  addSubclass("AcDbLine");
  setPoint("AcDbLine", 10, AcGePoint3d());
  setPoint("AcDbLine", 11, AcGePoint3d());
}
AcDbLine::AcDbLine(const AcGePoint3d& start, const AcGePoint3d& end) : AcDbLine() {
  setPoint("AcDbLine", 10, start);
  setPoint("AcDbLine", 11, end);
}
AcGePoint3d AcDbLine::startPoint() const { return pointOf("AcDbLine", 10); }
// Hands out the coordinates as their stored text, not as parsed numbers, so a caller can see the
// digits the group really holds. The free function does the same for a group view without needing
// an AcDbLine object.
std::optional<AcDbObject::PointTexts> AcDbLine::nwStartPointTexts() const {
  return nw::cad::lineStartPointTexts(nwGroupsView());
}
std::optional<AcDbObject::PointTexts> nw::cad::lineStartPointTexts(const GroupsView& groups) {
  return pointTextsIn(groups, "AcDbLine", 10);
}
// Setters that return writePoint, writeReal or writeInt pass that call's status on. Methods that
// use setPoint, setReal or setInt get no status from them and therefore open with NW_WRITE_GUARD;
// keep to this split when adding a setter.
Acad::ErrorStatus AcDbLine::setStartPoint(const AcGePoint3d& p) { return writePoint("AcDbLine", 10, p); }
AcGePoint3d AcDbLine::endPoint() const { return pointOf("AcDbLine", 11); }
Acad::ErrorStatus AcDbLine::setEndPoint(const AcGePoint3d& p) { return writePoint("AcDbLine", 11, p); }
double AcDbLine::thickness() const { return realOf("AcDbLine", 39, 0); }
// A missing 210 group means the Z axis, so kZ is the default for the normal here and in the other
// entities that have one.
AcGeVector3d AcDbLine::normal() const { return pointOf("AcDbLine", 210, kZ).asVector(); }
Acad::ErrorStatus AcDbLine::getGeomExtents(AcDbExtents& e) const {
  e = extentsOf({startPoint(), endPoint()});
  return Acad::eOk;
}
// Moves copies of both ends and writes them back, then carries the world-space extended data
// through the same matrix. The status returned is the one from that last step.
Acad::ErrorStatus AcDbLine::transformBy(const AcGeMatrix3d& m) {
  NW_WRITE_GUARD;
  AcGePoint3d a = startPoint(), b = endPoint();
  setPoint("AcDbLine", 10, a.transformBy(m));
  setPoint("AcDbLine", 11, b.transformBy(m));
  return nw::cad::transformWorldXdata(*this, m, Acad::eOk);
}

// ---- circle and arc ------------------------------------------------------------------

AcDbCircle::AcDbCircle() {
  addSubclass("AcDbCircle");
  setPoint("AcDbCircle", 10, AcGePoint3d());
  setReal("AcDbCircle", 40, 1);
}
// Starts from the unit circle of the default constructor and overwrites its centre and radius. The
// normal is stored only when it differs from Z, because normal() already reads a missing 210 as Z.
AcDbCircle::AcDbCircle(const AcGePoint3d& center, const AcGeVector3d& normal, double radius) : AcDbCircle() {
  setPoint("AcDbCircle", 10, center);
  setReal("AcDbCircle", 40, radius);
  if (!(normal == AcGeVector3d(0, 0, 1))) setPoint("AcDbCircle", 210, AcGePoint3d(normal.x, normal.y, normal.z));
}
AcGePoint3d AcDbCircle::center() const { return pointOf("AcDbCircle", 10); }
// An arc keeps its centre in the circle's part too.
std::optional<AcDbObject::PointTexts> nw::cad::circleCenterTexts(const GroupsView& groups) {
  return pointTextsIn(groups, "AcDbCircle", 10);
}
Acad::ErrorStatus AcDbCircle::setCenter(const AcGePoint3d& p) { return writePoint("AcDbCircle", 10, p); }
double AcDbCircle::radius() const { return realOf("AcDbCircle", 40, 0); }
Acad::ErrorStatus AcDbCircle::setRadius(double r) {
  NW_WRITE_GUARD;
  // Written as a negated comparison so that a NaN radius is refused along with zero and negative
  // ones; r <= 0 would let NaN through.
  if (!(r > 0)) return Acad::eInvalidInput;
  setReal("AcDbCircle", 40, r);
  return Acad::eOk;
}
AcGeVector3d AcDbCircle::normal() const { return pointOf("AcDbCircle", 210, kZ).asVector(); }
Acad::ErrorStatus AcDbCircle::setNormal(const AcGeVector3d& n) { return writePoint("AcDbCircle", 210, AcGePoint3d(n.x, n.y, n.z)); }
double AcDbCircle::thickness() const { return realOf("AcDbCircle", 39, 0); }
Acad::ErrorStatus AcDbCircle::getGeomExtents(AcDbExtents& e) const {
  AcGePoint3d c = center();
  double r = radius();
  e = extentsOf({AcGePoint3d(c.x - r, c.y - r, c.z), AcGePoint3d(c.x + r, c.y + r, c.z)});
  return Acad::eOk;
}

// An arc is spread over two sections, in this order: centre, radius and normal under AcDbCircle,
// the two angles under AcDbArc. An accessor that names the wrong section would miss the group, so
// check the section name as well as the code.
AcDbArc::AcDbArc() {
  addSubclass("AcDbCircle");
  setPoint("AcDbCircle", 10, AcGePoint3d());
  setReal("AcDbCircle", 40, 1);
  addSubclass("AcDbArc");
  setReal("AcDbArc", 50, 0);
  setReal("AcDbArc", 51, 360);
}
// Takes radians and stores degrees, as DXF does for arcs: an end angle of kPi / 2 is written as
// 90. The getters multiply by kDegree to come back to radians.
AcDbArc::AcDbArc(const AcGePoint3d& center, double radius, double startAngle, double endAngle) : AcDbArc() {
  setPoint("AcDbCircle", 10, center);
  setReal("AcDbCircle", 40, radius);
  setReal("AcDbArc", 50, startAngle / kDegree);
  setReal("AcDbArc", 51, endAngle / kDegree);
}
AcGePoint3d AcDbArc::center() const { return pointOf("AcDbCircle", 10); }
Acad::ErrorStatus AcDbArc::setCenter(const AcGePoint3d& p) { return writePoint("AcDbCircle", 10, p); }
double AcDbArc::radius() const { return realOf("AcDbCircle", 40, 0); }
Acad::ErrorStatus AcDbArc::setRadius(double r) {
  NW_WRITE_GUARD;
  if (!(r > 0)) return Acad::eInvalidInput;
  setReal("AcDbCircle", 40, r);
  return Acad::eOk;
}
double AcDbArc::startAngle() const { return realOf("AcDbArc", 50, 0) * kDegree; }
Acad::ErrorStatus AcDbArc::setStartAngle(double a) { return writeReal("AcDbArc", 50, a / kDegree); }
double AcDbArc::endAngle() const { return realOf("AcDbArc", 51, 0) * kDegree; }
Acad::ErrorStatus AcDbArc::setEndAngle(double a) { return writeReal("AcDbArc", 51, a / kDegree); }
AcGeVector3d AcDbArc::normal() const { return pointOf("AcDbCircle", 210, kZ).asVector(); }
Acad::ErrorStatus AcDbArc::setNormal(const AcGeVector3d& n) { return writePoint("AcDbCircle", 210, AcGePoint3d(n.x, n.y, n.z)); }
// Boxes the two end points, then adds the points at quarter turns that lie strictly inside the
// sweep, since a circular arc reaches its extreme x and y only there or at its ends.
Acad::ErrorStatus AcDbArc::getGeomExtents(AcDbExtents& e) const {
  AcGePoint3d c = center();
  double r = radius(), a0 = startAngle(), a1 = endAngle();
  // An arc runs counter-clockwise, so an end below the start means it passes zero. From 350 to 10
  // degrees, the end becomes 370 and the quarter point at 360 falls inside the sweep.
  if (a1 < a0) a1 += 2 * kPi;
  e = extentsOf({AcGePoint3d(c.x + r * std::cos(a0), c.y + r * std::sin(a0), c.z),
                 AcGePoint3d(c.x + r * std::cos(a1), c.y + r * std::sin(a1), c.z)});
  // Covers quarter turns from -2 pi to 4 pi, which leaves room for a negative start angle and for
  // an end angle raised by a full turn above.
  for (int k = -4; k <= 8; ++k) {
    double q = k * kPi / 2;
    if (q > a0 && q < a1) e.addPoint(AcGePoint3d(c.x + r * std::cos(q), c.y + r * std::sin(q), c.z));
  }
  return Acad::eOk;
}

// ---- ellipse and spline --------------------------------------------------------------

AcDbEllipse::AcDbEllipse() {
  addSubclass("AcDbEllipse");
  setPoint("AcDbEllipse", 10, AcGePoint3d());
  setPoint("AcDbEllipse", 11, AcGePoint3d(1, 0, 0));
  setPoint("AcDbEllipse", 210, kZ);
  setReal("AcDbEllipse", 40, 1);
  setReal("AcDbEllipse", 41, 0);
  setReal("AcDbEllipse", 42, 2 * kPi);
}
// Goes through set(), so the same range checks apply; arguments it refuses leave the defaults of
// the delegated constructor in place.
AcDbEllipse::AcDbEllipse(const AcGePoint3d& center, const AcGeVector3d& normal, const AcGeVector3d& majorAxis,
                         double radiusRatio, double startAngle, double endAngle)
    : AcDbEllipse() {
  set(center, normal, majorAxis, radiusRatio, startAngle, endAngle);
}
AcGePoint3d AcDbEllipse::center() const { return pointOf("AcDbEllipse", 10); }
std::optional<AcDbObject::PointTexts> nw::cad::ellipseCenterTexts(const GroupsView& groups) {
  return pointTextsIn(groups, "AcDbEllipse", 10);
}
AcGeVector3d AcDbEllipse::majorAxis() const { return pointOf("AcDbEllipse", 11).asVector(); }
AcGeVector3d AcDbEllipse::normal() const { return pointOf("AcDbEllipse", 210, kZ).asVector(); }
double AcDbEllipse::radiusRatio() const { return realOf("AcDbEllipse", 40, 1); }
// Unlike the arc's angles, the ellipse's 41 and 42 are kept in radians, so no kDegree factor
// belongs here or in set().
double AcDbEllipse::startAngle() const { return realOf("AcDbEllipse", 41, 0); }
double AcDbEllipse::endAngle() const { return realOf("AcDbEllipse", 42, 2 * kPi); }
Acad::ErrorStatus AcDbEllipse::set(const AcGePoint3d& center, const AcGeVector3d& normal, const AcGeVector3d& majorAxis,
                                   double radiusRatio, double startAngle, double endAngle) {
  NW_WRITE_GUARD;
  // Both checks come before the first write, so a refused call changes nothing. The ratio is minor
  // to major axis and must lie in (0, 1]; the negated form also refuses NaN. A zero major axis
  // would give neither direction nor size.
  if (!(radiusRatio > 0 && radiusRatio <= 1) || majorAxis.length() == 0) return Acad::eInvalidInput;
  setPoint("AcDbEllipse", 10, center);
  setPoint("AcDbEllipse", 11, AcGePoint3d(majorAxis.x, majorAxis.y, majorAxis.z));
  setPoint("AcDbEllipse", 210, AcGePoint3d(normal.x, normal.y, normal.z));
  setReal("AcDbEllipse", 40, radiusRatio);
  setReal("AcDbEllipse", 41, startAngle);
  setReal("AcDbEllipse", 42, endAngle);
  return Acad::eOk;
}
// Compares the sweep with a full turn in either direction. The tolerance absorbs rounding, since
// the angles come back from decimal text and need not differ by exactly 2 * kPi: pi / 2 to 5 pi /
// 2 counts as closed.
bool AcDbEllipse::isClosed() const { return std::fabs(std::fabs(endAngle() - startAngle()) - 2 * kPi) < 1e-9; }

// Starts as a cubic (71 is 3) with no knots, control points or fit points, whose counts are 72, 73
// and 74. Of the flags in 70, bit 1 is closed, 2 periodic and 4 rational, as the getters below
// test them.
AcDbSpline::AcDbSpline() {
  addSubclass("AcDbSpline");
  setInt("AcDbSpline", 70, 8);
  setInt("AcDbSpline", 71, 3);
  setInt("AcDbSpline", 72, 0);
  setInt("AcDbSpline", 73, 0);
  setInt("AcDbSpline", 74, 0);
}
// Stores fit points only, with no control points or knots. The degree is one less than the order,
// so order 4 is written as degree 3.
AcDbSpline::AcDbSpline(const std::vector<AcGePoint3d>& fitPoints, int order, double fitTolerance) : AcDbSpline() {
  setInt("AcDbSpline", 71, order - 1);
  setInt("AcDbSpline", 74, static_cast<long long>(fitPoints.size()));
  setReal("AcDbSpline", 44, fitTolerance);
  // Points repeat the same three codes, so their groups are appended one after another; their
  // order in the section is the only thing that ties a y and z to their x.
  for (const auto& p : fitPoints) {
    appendGroup("AcDbSpline", 11, nw::cad::realText(p.x));
    appendGroup("AcDbSpline", 21, nw::cad::realText(p.y));
    appendGroup("AcDbSpline", 31, nw::cad::realText(p.z));
  }
}
AcDbSpline::AcDbSpline(int degree, bool rational, bool closed, const std::vector<AcGePoint3d>& controlPoints,
                       const std::vector<double>& knots, const std::vector<double>& weights)
    : AcDbSpline() {
  // Closed and rational are added to the default 8: a closed rational spline gets 8 | 1 | 4 = 13.
  setInt("AcDbSpline", 70, 8 | (closed ? 1 : 0) | (rational ? 4 : 0));
  setInt("AcDbSpline", 71, degree);
  setInt("AcDbSpline", 72, static_cast<long long>(knots.size()));
  setInt("AcDbSpline", 73, static_cast<long long>(controlPoints.size()));
  for (double k : knots) appendGroup("AcDbSpline", 40, nw::cad::realText(k));
  for (std::size_t i = 0; i < controlPoints.size(); ++i) {
    appendGroup("AcDbSpline", 10, nw::cad::realText(controlPoints[i].x));
    appendGroup("AcDbSpline", 20, nw::cad::realText(controlPoints[i].y));
    appendGroup("AcDbSpline", 30, nw::cad::realText(controlPoints[i].z));
    // A weight goes directly behind the control point it belongs to. When the weights list is
    // shorter than the points, the remaining points get no 41 group.
    if (rational && i < weights.size()) appendGroup("AcDbSpline", 41, nw::cad::realText(weights[i]));
  }
}
int AcDbSpline::degree() const { return static_cast<int>(intOf("AcDbSpline", 71, 3)); }
bool AcDbSpline::isRational() const { return (intOf("AcDbSpline", 70, 0) & 4) != 0; }
bool AcDbSpline::isClosed() const { return (intOf("AcDbSpline", 70, 0) & 1) != 0; }
bool AcDbSpline::isPeriodic() const { return (intOf("AcDbSpline", 70, 0) & 2) != 0; }
// Reads the stored count, while getControlPointAt walks the 10 groups themselves. Code that adds
// or removes points must therefore update 73 as well, and 74 for fit points.
int AcDbSpline::numControlPoints() const { return static_cast<int>(intOf("AcDbSpline", 73, 0)); }
int AcDbSpline::numFitPoints() const { return static_cast<int>(intOf("AcDbSpline", 74, 0)); }


// The index is zero-based; a point that nthPoint cannot find in the section gives eInvalidIndex.
Acad::ErrorStatus AcDbSpline::getControlPointAt(int index, AcGePoint3d& p) const {
  return nthPoint(sectionGroups("AcDbSpline"), 10, index, p) ? Acad::eOk : Acad::eInvalidIndex;
}
Acad::ErrorStatus AcDbSpline::getFitPointAt(int index, AcGePoint3d& p) const {
  return nthPoint(sectionGroups("AcDbSpline"), 11, index, p) ? Acad::eOk : Acad::eInvalidIndex;
}
std::vector<double> AcDbSpline::knots() const {
  std::vector<double> out;
  for (const Group& g : sectionGroups("AcDbSpline"))
    if (g.code == 40) out.push_back(nw::parseDouble(g.value).value_or(0));
  return out;
}
// Uses the control points when there are some and the fit points otherwise. With positive weights
// the curve stays within the hull of its control points, so that box encloses it but can be larger
// than the curve. A spline with neither kind of point has no extents.
Acad::ErrorStatus AcDbSpline::getGeomExtents(AcDbExtents& e) const {
  e = AcDbExtents();
  GroupList groups = sectionGroups("AcDbSpline");
  int code = countCode(groups, 10) ? 10 : 11;
  AcGePoint3d p;
  for (int i = 0; nthPoint(groups, code, i, p); ++i) e.addPoint(p);
  return e.isEmpty() ? Acad::eInvalidExtents : Acad::eOk;
}

// ---- lightweight polyline ------------------------------------------------------------

namespace {
constexpr const char* kLw = "AcDbPolyline";
}

AcDbPolyline::AcDbPolyline() {
  addSubclass(kLw);
  setInt(kLw, 90, 0);
  setInt(kLw, 70, 0);
}
AcDbPolyline::AcDbPolyline(unsigned int) : AcDbPolyline() {}

// Rebuilds the vertex list from the flat run of groups. A 10 opens a new vertex and the codes
// after it fill that vertex until the next 10; such codes ahead of the first 10 have no vertex to
// go to and are skipped. The has flags record which optional groups were present, so storeVertices
// does not write ones that were never there.
std::vector<AcDbPolyline::Vertex> AcDbPolyline::vertices() const {
  std::vector<Vertex> out;
  visitSection(kLw, [&out](const nw::cad::GroupView& g) {
    double v = 0;
    switch (g.code) {
      case 10:
        out.emplace_back();
        out.back().point.x = nw::parseDouble(g.value).value_or(0);
        break;
      case 20:
        if (!out.empty()) out.back().point.y = nw::parseDouble(g.value).value_or(0);
        break;
      case 40:
        if (!out.empty()) v = nw::parseDouble(g.value).value_or(0), out.back().startWidth = v, out.back().hasWidths = true;
        break;
      case 41:
        if (!out.empty()) v = nw::parseDouble(g.value).value_or(0), out.back().endWidth = v, out.back().hasWidths = true;
        break;
      case 42:
        if (!out.empty()) out.back().bulge = nw::parseDouble(g.value).value_or(0), out.back().hasBulge = true;
        break;
      case 91:
        if (!out.empty()) out.back().id = nw::parseInteger(g.value).value_or(0), out.back().hasId = true;
        break;
      default:
        break;
    }
  });
  return out;
}

// Rewrites the section around a new vertex list. All the vertices go where the first old vertex
// group stood, the other old vertex groups are dropped, and the remaining groups keep their place
// and text. A section with 90, 70, 10, 20, 10, 20, 210 thus comes out as 90, 70, the new vertices,
// 210.
void AcDbPolyline::storeVertices(const std::vector<Vertex>& vertices) {
  GroupList section;
  bool placed = false;
  for (const Group& g : sectionGroups(kLw)) {
    bool vertexCode = g.code == 10 || g.code == 20 || g.code == 40 || g.code == 41 || g.code == 42 || g.code == 91;
    // The count in 90 is refreshed from the list, so it stays in step with the 10 groups written
    // below.
    if (g.code == 90) {
      section.push_back({90, std::to_string(vertices.size())});
      continue;
    }
    if (vertexCode) {
      if (!placed) {
        placed = true;
        for (const Vertex& v : vertices) {
          section.push_back({10, nw::cad::realText(v.point.x)});
          section.push_back({20, nw::cad::realText(v.point.y)});
          if (v.hasWidths) {
            section.push_back({40, nw::cad::realText(v.startWidth)});
            section.push_back({41, nw::cad::realText(v.endWidth)});
          }
          if (v.hasBulge) section.push_back({42, nw::cad::realText(v.bulge)});
          if (v.hasId) section.push_back({91, std::to_string(v.id)});
        }
      }
      continue;
    }
    section.push_back(g);
  }
  // A polyline that had no vertices offers no position to reuse, for instance one fresh from the
  // constructor. Its first vertices go at the end of the section.
  if (!placed) {
    for (const Vertex& v : vertices) {
      section.push_back({10, nw::cad::realText(v.point.x)});
      section.push_back({20, nw::cad::realText(v.point.y)});
      if (v.hasWidths) {
        section.push_back({40, nw::cad::realText(v.startWidth)});
        section.push_back({41, nw::cad::realText(v.endWidth)});
      }
      if (v.hasBulge) section.push_back({42, nw::cad::realText(v.bulge)});
    }
  }
  replaceSection(kLw, section);
}

// Counts the 10 groups rather than reading 90, so the result agrees with the length of vertices().
unsigned int AcDbPolyline::numVerts() const {
  unsigned int count = 0;
  visitSection(kLw, [&count](const nw::cad::GroupView& g) { count += g.code == 10 ? 1 : 0; });
  return count;
}
// One vertex read as vertices() reads it (x from its 10, y from the last 20 before the next 10),
// without reading the others.
Acad::ErrorStatus AcDbPolyline::getPointAt(unsigned int index, AcGePoint2d& p) const {
  const std::optional<PointTexts> texts = nw::cad::polylineVertexTexts(nwGroupsView(), index);
  if (!texts) return Acad::eInvalidIndex;
  p = AcGePoint2d(nw::parseDouble(texts->x).value_or(0), texts->y ? nw::parseDouble(*texts->y).value_or(0) : 0);
  return Acad::eOk;
}
// Counts 10 groups until the wanted one. For index 1 the second 10 brings seen to 2 and supplies
// x; a following 20 supplies y, and once a third 10 makes seen 3, later groups no longer match.
// The y text may be missing, which getPointAt reads as 0.
std::optional<AcDbObject::PointTexts> nw::cad::polylineVertexTexts(const GroupsView& groups, unsigned int index) {
  unsigned int seen = 0;
  AcDbObject::PointTexts texts;
  groups.forEachInSection(kLw, [&](const GroupView& g) {
    if (g.code == 10 && ++seen == index + 1) texts.x = g.value;
    if (g.code == 20 && seen == index + 1) texts.y = g.value;
  });
  // Also covers a polyline without vertices, where seen stays 0 and no index is valid.
  if (seen <= index) return std::nullopt;
  return texts;
}
// The z is the shared elevation, so the point is in the polyline's own plane coordinates. The
// normal is not applied; subExplode shows how to get to world coordinates.
Acad::ErrorStatus AcDbPolyline::getPointAt(unsigned int index, AcGePoint3d& p) const {
  AcGePoint2d q;
  if (Acad::ErrorStatus s = getPointAt(index, q); s != Acad::eOk) return s;
  p = AcGePoint3d(q.x, q.y, elevation());
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::getBulgeAt(unsigned int index, double& bulge) const {
  auto v = vertices();
  if (index >= v.size()) return Acad::eInvalidIndex;
  bulge = v[index].bulge;
  return Acad::eOk;
}
// A vertex without width groups of its own takes the constant width of the whole polyline, which
// is 0 when 43 is missing.
Acad::ErrorStatus AcDbPolyline::getWidthsAt(unsigned int index, double& startWidth, double& endWidth) const {
  auto v = vertices();
  if (index >= v.size()) return Acad::eInvalidIndex;
  double constant = constantWidth();
  startWidth = v[index].hasWidths ? v[index].startWidth : constant;
  endWidth = v[index].hasWidths ? v[index].endWidth : constant;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::addVertexAt(unsigned int index, const AcGePoint2d& point, double bulge, double startWidth,
                                            double endWidth) {
  NW_WRITE_GUARD;
  auto v = vertices();
  // An index equal to the number of vertices is allowed and appends; only a larger one is refused.
  if (index > v.size()) return Acad::eInvalidIndex;
  Vertex vertex;
  vertex.point = point;
  vertex.bulge = bulge;
  vertex.hasBulge = bulge != 0;
  // A negative width means not given. With both negative the vertex gets no width groups and
  // follows the constant width; with 2 and -1 it gets 2 and 0, since the two are stored as a pair.
  if (startWidth >= 0 || endWidth >= 0) {
    vertex.hasWidths = true;
    vertex.startWidth = std::max(startWidth, 0.0);
    vertex.endWidth = std::max(endWidth, 0.0);
  }
  v.insert(v.begin() + index, vertex);
  storeVertices(v);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::setBulgeAt(unsigned int index, double bulge) {
  NW_WRITE_GUARD;
  auto v = vertices();
  if (index >= v.size()) return Acad::eInvalidIndex;
  v[index].bulge = bulge;
  // Marks the bulge as present even when it is 0, so a 42 group is written explicitly.
  v[index].hasBulge = true;
  storeVertices(v);
  return Acad::eOk;
}
// Breaks the polyline into new lines and arcs, one for each segment of non-zero length, with the
// polyline's properties copied to them. The parts are held by unique_ptr until all are ready: an
// error on the way destroys them and leaves entitySet untouched. On success the set receives raw
// pointers that the caller must take care of.
Acad::ErrorStatus AcDbPolyline::subExplode(AcDbVoidPtrArray& entitySet) const {
  const std::vector<Vertex> v = vertices();
  // A closed polyline has one segment more, from the last vertex back to the first: four vertices
  // give 4 segments closed and 3 open. The empty check keeps the unsigned size from wrapping round
  // to a huge count.
  const std::size_t segments = isClosed() ? v.size() : (v.empty() ? 0 : v.size() - 1);
  const AcGeVector3d n = normal();
  const AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(n);
  const double z = elevation();
  std::vector<std::unique_ptr<AcDbEntity>> parts;
  for (std::size_t i = 0; i < segments; ++i) {
    const AcGePoint2d from = v[i].point, to = v[(i + 1) % v.size()].point;
    const double dx = to.x - from.x, dy = to.y - from.y, length = std::hypot(dx, dy);
    // Coinciding neighbours have no chord to draw a line or arc on. A closed polyline with a
    // single vertex also ends here and then reports eNotApplicable.
    if (length <= 0) continue;
    const double bulge = v[i].bulge;
    std::unique_ptr<AcDbEntity> part;
    if (bulge == 0) {
      AcGePoint3d start(from.x, from.y, z), end(to.x, to.y, z);
      // A line stores world points, so its ends are taken out of the polyline's plane. An arc
      // keeps its centre in plane coordinates and is given the normal instead; transforming its
      // centre too would apply the plane twice.
      part = std::make_unique<AcDbLine>(start.transformBy(toWorld), end.transformBy(toWorld));
    } else {
      // The centre lies off the chord's middle, to its left for a bulge turning counter-clockwise.
      const double off = (1 - bulge * bulge) / (4 * bulge);
      // The bulge is the tangent of a quarter of the arc's angle, negative for clockwise. From (0,
      // 0) to (2, 0) with bulge 0.5, off is 0.75 / 2 = 0.375, the centre is (1, 0.75) and the
      // radius 2 * 1.25 / 2 = 1.25, which is its distance from both ends.
      const double cx = (from.x + to.x) / 2 - dy * off, cy = (from.y + to.y) / 2 + dx * off;
      const double radius = length * (1 + bulge * bulge) / (4 * std::fabs(bulge));
      const auto angle = [&](const AcGePoint2d& p) {
        const double t = std::atan2(p.y - cy, p.x - cx);
        // atan2 answers between -pi and pi; negative angles are moved up a turn so that the arc's
        // angles are not negative.
        return t < 0 ? t + 2 * kPi : t;
      };
      const double a = angle(from), b = angle(to);
      // Arcs always run counter-clockwise, so a segment that turns clockwise is stored with its
      // ends swapped.
      auto arc = std::make_unique<AcDbArc>(AcGePoint3d(cx, cy, z), radius, bulge > 0 ? a : b, bulge > 0 ? b : a);
      if (Acad::ErrorStatus s = arc->setNormal(n); s != Acad::eOk) return s;
      part = std::move(arc);
    }
    if (Acad::ErrorStatus s = part->setPropertiesFrom(*this); s != Acad::eOk) return s;
    parts.push_back(std::move(part));
  }
  if (parts.empty()) return Acad::eNotApplicable;
  for (auto& part : parts) entitySet.append(part.release());
  return Acad::eOk;
}

// Transforms the vertices together with widths, elevation, thickness and normal. The two refusals
// come before the first write. Unequal scaling is refused because it would turn the arcs of bulged
// segments into ellipses, which a bulge cannot express.
Acad::ErrorStatus AcDbPolyline::transformBy(const AcGeMatrix3d& m) {
  NW_WRITE_GUARD;
  const nw::cad::PlaneTransform plane(m, normal());
  if (!plane.isRegular()) return Acad::eNotApplicable;
  if (!plane.isUniform()) return Acad::eCannotScaleNonUniformly;
  // True when the matrix mixes no x or y into z and no z into x or y. Together with a Z normal
  // this lets the matrix be applied directly and the stored normal be left alone.
  const bool keepsPlane = m.entry[0][2] == 0 && m.entry[1][2] == 0 && m.entry[2][0] == 0 && m.entry[2][1] == 0;
  const bool inPlane = keepsPlane && normal().isEqualTo(AcGeVector3d::kZAxis);
  const double determinant = m.entry[0][0] * m.entry[1][1] - m.entry[0][1] * m.entry[1][0];
  const double z = elevation();
  auto v = vertices();
  for (Vertex& vertex : v) {
    AcGePoint3d point(vertex.point.x, vertex.point.y, z);
    if (inPlane) {
      point.transformBy(m);
      // A mirroring matrix has a negative determinant in the plane and reverses the sense of
      // turning. Since the normal stays as it is in this branch, the bulge has to change sign: a
      // mirror about the X axis gives 1 * -1 = -1, and a bulge of 1 becomes -1.
      if (determinant < 0) vertex.bulge = -vertex.bulge;
    } else {
      point = plane.point(point);
    }
    vertex.point = AcGePoint2d(point.x, point.y);
    vertex.startWidth *= plane.scale();
    vertex.endWidth *= plane.scale();
  }
  storeVertices(v);
  AcGePoint3d level(0, 0, z);
  // Uses the elevation read before the edit and sends a point at that height through the same
  // mapping as the vertices.
  setReal(kLw, 38, inPlane ? level.transformBy(m).z : plane.point(level).z);
  // Written only when there is a constant width to scale, so a polyline without one does not gain
  // a 43 group.
  if (plane.scale() != 1.0 && constantWidth() != 0) setReal(kLw, 43, constantWidth() * plane.scale());
  auto& groups = bodyGroups();
  nw::cad::editReals(groups, kLw, 39, [&](double t) { return inPlane ? t * m.entry[2][2] : plane.thickness(t); });
  if (!inPlane) nw::cad::setNormalGroup(groups, kLw, plane.newNormal());
  return nw::cad::transformWorldXdata(*this, m, Acad::eOk);
}
bool AcDbPolyline::isClosed() const { return (intOf(kLw, 70, 0) & 1) != 0; }
Acad::ErrorStatus AcDbPolyline::setClosed(bool closed) {
  NW_WRITE_GUARD;
  long long f = intOf(kLw, 70, 0);
  // Changes bit 1 alone and keeps the other flags: opening a polyline whose 70 is 129 leaves 128.
  setInt(kLw, 70, closed ? (f | 1) : (f & ~1LL));
  return Acad::eOk;
}
double AcDbPolyline::elevation() const { return realOf(kLw, 38, 0); }
double AcDbPolyline::constantWidth() const { return realOf(kLw, 43, 0); }
AcGeVector3d AcDbPolyline::normal() const { return pointOf(kLw, 210, kZ).asVector(); }
Acad::ErrorStatus AcDbPolyline::getGeomExtents(AcDbExtents& e) const {
  e = AcDbExtents();
  double z = elevation();
  for (const Vertex& v : vertices()) e.addPoint(AcGePoint3d(v.point.x, v.point.y, z));
  return e.isEmpty() ? Acad::eInvalidExtents : Acad::eOk;
}

// ---- polylines with vertex entities --------------------------------------------------

AcDb2dVertex::AcDb2dVertex() {
  addSubclass("AcDbVertex");
  addSubclass("AcDb2dVertex");
  setPoint("AcDb2dVertex", 10, AcGePoint3d());
  setInt("AcDb2dVertex", 70, 0);
}
// Widths and bulge are stored only when they are not 0, the value their getters return for a
// missing group.
AcDb2dVertex::AcDb2dVertex(const AcGePoint3d& position, double bulge, double startWidth, double endWidth) : AcDb2dVertex() {
  setPoint("AcDb2dVertex", 10, position);
  if (startWidth != 0) setReal("AcDb2dVertex", 40, startWidth);
  if (endWidth != 0) setReal("AcDb2dVertex", 41, endWidth);
  if (bulge != 0) setReal("AcDb2dVertex", 42, bulge);
}
AcGePoint3d AcDb2dVertex::position() const { return pointOf("AcDb2dVertex", 10); }
double AcDb2dVertex::bulge() const { return realOf("AcDb2dVertex", 42, 0); }
double AcDb2dVertex::startWidth() const { return realOf("AcDb2dVertex", 40, 0); }
double AcDb2dVertex::endWidth() const { return realOf("AcDb2dVertex", 41, 0); }
Acad::ErrorStatus AcDb2dVertex::setPosition(const AcGePoint3d& p) { return writePoint("AcDb2dVertex", 10, p); }
Acad::ErrorStatus AcDb2dVertex::setBulge(double bulge) { return writeReal("AcDb2dVertex", 42, bulge); }
Acad::ErrorStatus AcDb2dVertex::setStartWidth(double width) { return writeReal("AcDb2dVertex", 40, width); }
Acad::ErrorStatus AcDb2dVertex::setEndWidth(double width) { return writeReal("AcDb2dVertex", 41, width); }
double AcDb2dVertex::tangent() const { return realOf("AcDb2dVertex", 50, 0) * kDegree; }
bool AcDb2dVertex::isTangentUsed() const { return (intOf("AcDb2dVertex", 70, 0) & 2) != 0; }
// Stores the direction in degrees and sets bit 2 of the flags, which is what isTangentUsed tests;
// the angle alone would not count as used.
Acad::ErrorStatus AcDb2dVertex::setTangent(double angle) {
  NW_WRITE_GUARD;
  setReal("AcDb2dVertex", 50, angle / kDegree);
  setInt("AcDb2dVertex", 70, intOf("AcDb2dVertex", 70, 0) | 2);
  return Acad::eOk;
}

AcDb3dPolylineVertex::AcDb3dPolylineVertex() {
  addSubclass("AcDbVertex");
  addSubclass("AcDb3dPolylineVertex");
  setPoint("AcDb3dPolylineVertex", 10, AcGePoint3d());
  // In DXF, 32 marks a vertex as belonging to a 3D polyline.
  setInt("AcDb3dPolylineVertex", 70, 32);
}
AcDb3dPolylineVertex::AcDb3dPolylineVertex(const AcGePoint3d& position) : AcDb3dPolylineVertex() {
  setPoint("AcDb3dPolylineVertex", 10, position);
}
AcGePoint3d AcDb3dPolylineVertex::position() const { return pointOf("AcDb3dPolylineVertex", 10); }
Acad::ErrorStatus AcDb3dPolylineVertex::setPosition(const AcGePoint3d& p) {
  return writePoint("AcDb3dPolylineVertex", 10, p);
}

AcDbSequenceEnd::AcDbSequenceEnd() = default;

// The section name comes in as an argument because the object is not yet its derived type while
// this base constructor runs, so polylineSubclass could not be relied on here. Of the point in 10,
// elevation() reads the z.
nw::cad::VertexPolyline::VertexPolyline(const char* subclass, int flags) {
  addSubclass(subclass);
  setInt(subclass, 66, 1);
  setPoint(subclass, 10, AcGePoint3d());
  setInt(subclass, 70, flags);
}

AcDb2dPolyline::AcDb2dPolyline() : VertexPolyline("AcDb2dPolyline", 0) {}

namespace {
// The shared accessors serve both polyline classes, whose groups sit in differently named
// sections. Whatever is not a 3D polyline is treated as a 2D one.
const char* polylineSubclass(const AcDbObject* p) {
  return AcDb3dPolyline::cast(p) ? "AcDb3dPolyline" : "AcDb2dPolyline";
}
}  // namespace

// Tries both concrete classes in turn and gives null when the object is neither.
nw::cad::VertexPolyline* nw::cad::VertexPolyline::cast(const AcRxObject* object) {
  if (AcDb2dPolyline* polyline = AcDb2dPolyline::cast(object)) return polyline;
  return AcDb3dPolyline::cast(object);
}
bool nw::cad::VertexPolyline::isClosed() const { return (intOf(polylineSubclass(this), 70, 0) & 1) != 0; }
Acad::ErrorStatus nw::cad::VertexPolyline::makeClosed() { return writeInt(polylineSubclass(this), 70, intOf(polylineSubclass(this), 70, 0) | 1); }
Acad::ErrorStatus nw::cad::VertexPolyline::makeOpen() { return writeInt(polylineSubclass(this), 70, intOf(polylineSubclass(this), 70, 0) & ~1LL); }
double nw::cad::VertexPolyline::elevation() const { return pointOf(polylineSubclass(this), 10).z; }
AcGeVector3d nw::cad::VertexPolyline::normal() const { return pointOf(polylineSubclass(this), 210, kZ).asVector(); }

std::vector<AcDbObjectId> nw::cad::VertexPolyline::nwVertexIds() const { return nw::cad::subentityIdsOf(this, "VERTEX"); }
std::vector<AcDbObjectId> AcDbPolyFaceMesh::nwVertexIds() const { return nw::cad::subentityIdsOf(this, "VERTEX"); }
std::vector<AcDbObjectId> AcDbPolygonMesh::nwVertexIds() const { return nw::cad::subentityIdsOf(this, "VERTEX"); }
Acad::ErrorStatus nw::cad::VertexPolyline::openSequenceEnd(AcDbSequenceEnd*& seqEnd, AcDb::OpenMode mode) {
  return nw::cad::openSequenceEndOf(this, seqEnd, mode);
}

namespace nw::cad {
// Looks the owner up in the database's table of sub-entities and keeps, in list order, the ones
// that are not erased and have the given DXF name. An owner that is not in a database gives an
// empty list, so pending vertices do not show up here.
std::vector<AcDbObjectId> subentityIdsOf(const AcDbObject* owner, std::string_view dxfName) {
  std::vector<AcDbObjectId> out;
  AcDbStub* stub = owner->objectId().stub();
  if (!stub) return out;
  auto& subs = stub->database->nwImpl().subentities;
  auto it = subs.find(stub);
  if (it == subs.end()) return out;
  for (AcDbObjectId id : it->second)
    if (!id.isErased() && stub->database->nwImpl().dxfNameOf(id.stub()) == dxfName) out.push_back(id);
  return out;
}

Acad::ErrorStatus openSequenceEndOf(const AcDbObject* owner, AcDbSequenceEnd*& seqEnd, AcDb::OpenMode mode) {
  // Cleared first, so the caller does not hold a stale pointer when there is no SEQEND to open.
  seqEnd = nullptr;
  const std::vector<AcDbObjectId> ends = subentityIdsOf(owner, "SEQEND");
  if (ends.empty()) return Acad::eKeyNotFound;
  return acdbOpenObject(seqEnd, ends.front(), mode);
}

// Appends a sub-entity before the SEQEND of a complex entity (making the SEQEND when missing).
Acad::ErrorStatus appendSubentity(AcDbEntity* owner, AcDbObjectId& id, AcDbEntity* sub) {
  // These three checks come before the database takes the entity over, so after any of their
  // errors it still belongs to the caller.
  if (!sub) return Acad::eNullEntityPointer;
  AcDbStub* stub = owner->objectId().stub();
  if (!stub) return Acad::eNotInDatabase;
  if (!owner->isWriteEnabled()) return Acad::eNotOpenForWrite;
  DatabaseImpl& impl = stub->database->nwImpl();
  auto& list = impl.subentities[stub];
  // From here on the database owns sub, and the caller must not delete it.
  id = impl.addObject(std::unique_ptr<AcDbObject>(sub), owner->objectId(), true);
  sub->setLayer(owner->layer().c_str());
  bool hasEnd = !list.empty() && impl.dxfNameOf(list.back().stub()) == "SEQEND";
  if (!hasEnd) {
    AcDbObjectId end = impl.addObject(std::make_unique<AcDbSequenceEnd>(), owner->objectId(), true);
    // No caller receives a pointer to the new SEQEND, so none could close it; its writer mark is
    // cleared here instead.
    end.stub()->writer = false;
    list.push_back(end);
  }
  // The SEQEND stays last, whether found or just made: adding v2 to v1, SEQEND gives v1, v2,
  // SEQEND.
  list.insert(list.end() - 1, id);
  return Acad::eOk;
}
}  // namespace nw::cad

Acad::ErrorStatus nw::cad::VertexPolyline::appendVertex(AcDbVertex* vertex) {
  AcDbObjectId id;
  return appendVertex(id, vertex);
}
// With an object id the vertex goes straight into the database. Without one the polyline keeps it
// in pendingVertices_ and owns it from then on, and id comes back null because no id exists yet.
// The error returns of the pending path precede that hand-over.
Acad::ErrorStatus nw::cad::VertexPolyline::appendVertex(AcDbObjectId& id, AcDbVertex* vertex) {
  if (!objectId().isNull()) return nw::cad::appendSubentity(this, id, vertex);
  if (!vertex) return Acad::eNullEntityPointer;
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  id = AcDbObjectId();
  pendingVertices_.emplace_back(vertex);
  return Acad::eOk;
}
// Moves the vertices collected earlier into the database in the order they were added. The
// polyline must already have its object id, or appendSubentity answers eNotInDatabase.
Acad::ErrorStatus nw::cad::VertexPolyline::nwAppendPendingVertices() {
  std::vector<std::unique_ptr<AcDbVertex>> pending = std::move(pendingVertices_);
  pendingVertices_.clear();
  for (std::unique_ptr<AcDbVertex>& vertex : pending) {
    AcDbObjectId id;
    if (Acad::ErrorStatus s = nw::cad::appendSubentity(this, id, vertex.get()); s != Acad::eOk) return s;
    // After success the database owns the vertex, so the local pointer has to let go of it or it
    // would be deleted twice. When appendSubentity refuses the vertex, the pointer still owns and
    // frees it.
    vertex.release();
  }
  return Acad::eOk;
}
// Opens each vertex entity for reading and closes it again, passing over those that cannot be
// opened. Only vertices already in the database count, so a polyline with pending ones alone
// reports eInvalidExtents.
Acad::ErrorStatus nw::cad::VertexPolyline::getGeomExtents(AcDbExtents& e) const {
  e = AcDbExtents();
  for (AcDbObjectId id : nwVertexIds()) {
    AcDbEntity* v = nullptr;
    if (acdbOpenObject(v, id, AcDb::kForRead) != Acad::eOk) continue;
    if (auto* v2 = AcDb2dVertex::cast(v)) e.addPoint(v2->position());
    if (auto* v3 = AcDb3dPolylineVertex::cast(v)) e.addPoint(v3->position());
    v->close();
  }
  return e.isEmpty() ? Acad::eInvalidExtents : Acad::eOk;
}

AcDb3dPolyline::AcDb3dPolyline() : VertexPolyline("AcDb3dPolyline", 8) {}
AcDb3dPolyline::AcDb3dPolyline(bool closed) : AcDb3dPolyline() {
  // 9 is the 3D polyline flag 8 set by the default constructor plus the closed bit 1.
  if (closed) setInt("AcDb3dPolyline", 70, 9);
}

// ---- rays and construction lines ---------------------------------------------------

AcDbRay::AcDbRay() {
  addSubclass("AcDbRay");
  setPoint("AcDbRay", 10, AcGePoint3d());
  setPoint("AcDbRay", 11, AcGePoint3d(1, 0, 0));
}
AcGePoint3d AcDbRay::basePoint() const { return pointOf("AcDbRay", 10); }
Acad::ErrorStatus AcDbRay::setBasePoint(const AcGePoint3d& p) { return writePoint("AcDbRay", 10, p); }
AcGeVector3d AcDbRay::unitDir() const { return pointOf("AcDbRay", 11, AcGePoint3d(1, 0, 0)) - AcGePoint3d(); }
// The direction is stored at unit length: (3, 4, 0) becomes (0.6, 0.8, 0). A vector shorter than
// 1e-12 is refused, as it has no usable direction to normalise.
Acad::ErrorStatus AcDbRay::setUnitDir(const AcGeVector3d& direction) {
  if (direction.length() < 1e-12) return Acad::eInvalidInput;
  return writePoint("AcDbRay", 11, AcGePoint3d() + direction.normal());
}
// Holds the same two groups as a ray, a base point and a unit direction, but in its own section; a
// construction line extends both ways from the base point, a ray only along the direction.
AcDbXline::AcDbXline() {
  addSubclass("AcDbXline");
  setPoint("AcDbXline", 10, AcGePoint3d());
  setPoint("AcDbXline", 11, AcGePoint3d(1, 0, 0));
}
AcGePoint3d AcDbXline::basePoint() const { return pointOf("AcDbXline", 10); }
Acad::ErrorStatus AcDbXline::setBasePoint(const AcGePoint3d& p) { return writePoint("AcDbXline", 10, p); }
AcGeVector3d AcDbXline::unitDir() const { return pointOf("AcDbXline", 11, AcGePoint3d(1, 0, 0)) - AcGePoint3d(); }
Acad::ErrorStatus AcDbXline::setUnitDir(const AcGeVector3d& direction) {
  // Same limit as for the ray, so that the stored direction stays of unit length.
  if (direction.length() < 1e-12) return Acad::eInvalidInput;
  return writePoint("AcDbXline", 11, AcGePoint3d() + direction.normal());
}
