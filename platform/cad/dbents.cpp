// The entity classes: typed access to their DXF groups.
#include "platform/cad/dbents.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "platform/cad/dbdict.h"
#include "platform/cad/dbdynblk.h"
#include "platform/cad/dbimpl.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/dbtransform.h"
#include "platform/cad/dxf/dxftext.h"
#include "platform/cad/render/textlayout.h"
#include "platform/cad/rxbuiltins.h"
#include "platform/win/numtext.h"

using nw::cad::Group;
using nw::cad::GroupList;

NW_RX_DEFINE_MEMBERS(AcDbCurve)
NW_RX_DEFINE_MEMBERS(AcDbLine)
NW_RX_DEFINE_MEMBERS(AcDbCircle)
NW_RX_DEFINE_MEMBERS(AcDbArc)
NW_RX_DEFINE_MEMBERS(AcDbEllipse)
NW_RX_DEFINE_MEMBERS(AcDbSpline)
NW_RX_DEFINE_MEMBERS(AcDbPoint)
NW_RX_DEFINE_MEMBERS(AcDbPolyline)
NW_RX_DEFINE_MEMBERS(AcDbVertex)
NW_RX_DEFINE_MEMBERS(AcDb2dVertex)
NW_RX_DEFINE_MEMBERS(AcDb3dPolylineVertex)
NW_RX_DEFINE_MEMBERS(AcDbSequenceEnd)
NW_RX_DEFINE_MEMBERS(AcDb2dPolyline)
NW_RX_DEFINE_MEMBERS(AcDb3dPolyline)
NW_RX_DEFINE_MEMBERS(AcDbPolyFaceMesh)
NW_RX_DEFINE_MEMBERS(AcDbPolygonMesh)
NW_RX_DEFINE_MEMBERS(AcDbFace)
NW_RX_DEFINE_MEMBERS(AcDbSolid)
NW_RX_DEFINE_MEMBERS(AcDbTrace)
NW_RX_DEFINE_MEMBERS(AcDbHatch)
NW_RX_DEFINE_MEMBERS(AcDbText)
NW_RX_DEFINE_MEMBERS(AcDbAttributeDefinition)
NW_RX_DEFINE_MEMBERS(AcDbAttribute)
NW_RX_DEFINE_MEMBERS(AcDbMText)
NW_RX_DEFINE_MEMBERS(AcDbBlockReference)
NW_RX_DEFINE_MEMBERS(AcDbMInsertBlock)
NW_RX_DEFINE_MEMBERS(AcDbDimension)
NW_RX_DEFINE_MEMBERS(AcDbRotatedDimension)
NW_RX_DEFINE_MEMBERS(AcDbAlignedDimension)
NW_RX_DEFINE_MEMBERS(AcDb2LineAngularDimension)
NW_RX_DEFINE_MEMBERS(AcDbDiametricDimension)
NW_RX_DEFINE_MEMBERS(AcDbRadialDimension)
NW_RX_DEFINE_MEMBERS(AcDb3PointAngularDimension)
NW_RX_DEFINE_MEMBERS(AcDbOrdinateDimension)
NW_RX_DEFINE_MEMBERS(AcDbArcDimension)
NW_RX_DEFINE_MEMBERS(AcDbRadialDimensionLarge)
NW_RX_DEFINE_MEMBERS(AcDbLeader)
NW_RX_DEFINE_MEMBERS(AcDbMline)
NW_RX_DEFINE_MEMBERS(AcDbTable)
NW_RX_DEFINE_MEMBERS(AcDbViewport)
NW_RX_DEFINE_MEMBERS(AcDbRasterImage)
NW_RX_DEFINE_MEMBERS(AcDbWipeout)
NW_RX_DEFINE_MEMBERS(AcDbOle2Frame)
NW_RX_DEFINE_MEMBERS(AcDb3dSolid)
NW_RX_DEFINE_MEMBERS(AcDbRegion)
NW_RX_DEFINE_MEMBERS(AcDbBody)
NW_RX_DEFINE_MEMBERS(AcDbRay)
NW_RX_DEFINE_MEMBERS(AcDbXline)
NW_RX_DEFINE_MEMBERS(AcDbShape)
NW_RX_DEFINE_MEMBERS(AcDbBlockBegin)
NW_RX_DEFINE_MEMBERS(AcDbBlockEnd)

namespace {
constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180.0;
const AcGePoint3d kZ(0, 0, 1);

#define NW_WRITE_GUARD \
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s

AcDbExtents extentsOf(std::initializer_list<AcGePoint3d> points) {
  AcDbExtents e;
  for (const auto& p : points) e.addPoint(p);
  return e;
}
}  // namespace

// ---- line ----------------------------------------------------------------------------

AcDbLine::AcDbLine() {
  addSubclass("AcDbLine");
  setPoint("AcDbLine", 10, AcGePoint3d());
  setPoint("AcDbLine", 11, AcGePoint3d());
}
AcDbLine::AcDbLine(const AcGePoint3d& start, const AcGePoint3d& end) : AcDbLine() {
  setPoint("AcDbLine", 10, start);
  setPoint("AcDbLine", 11, end);
}
AcGePoint3d AcDbLine::startPoint() const { return pointOf("AcDbLine", 10); }
Acad::ErrorStatus AcDbLine::setStartPoint(const AcGePoint3d& p) { return writePoint("AcDbLine", 10, p); }
AcGePoint3d AcDbLine::endPoint() const { return pointOf("AcDbLine", 11); }
Acad::ErrorStatus AcDbLine::setEndPoint(const AcGePoint3d& p) { return writePoint("AcDbLine", 11, p); }
double AcDbLine::thickness() const { return realOf("AcDbLine", 39, 0); }
AcGeVector3d AcDbLine::normal() const { return pointOf("AcDbLine", 210, kZ).asVector(); }
Acad::ErrorStatus AcDbLine::getGeomExtents(AcDbExtents& e) const {
  e = extentsOf({startPoint(), endPoint()});
  return Acad::eOk;
}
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
AcDbCircle::AcDbCircle(const AcGePoint3d& center, const AcGeVector3d& normal, double radius) : AcDbCircle() {
  setPoint("AcDbCircle", 10, center);
  setReal("AcDbCircle", 40, radius);
  if (!(normal == AcGeVector3d(0, 0, 1))) setPoint("AcDbCircle", 210, AcGePoint3d(normal.x, normal.y, normal.z));
}
AcGePoint3d AcDbCircle::center() const { return pointOf("AcDbCircle", 10); }
Acad::ErrorStatus AcDbCircle::setCenter(const AcGePoint3d& p) { return writePoint("AcDbCircle", 10, p); }
double AcDbCircle::radius() const { return realOf("AcDbCircle", 40, 0); }
Acad::ErrorStatus AcDbCircle::setRadius(double r) {
  NW_WRITE_GUARD;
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

AcDbArc::AcDbArc() {
  addSubclass("AcDbCircle");
  setPoint("AcDbCircle", 10, AcGePoint3d());
  setReal("AcDbCircle", 40, 1);
  addSubclass("AcDbArc");
  setReal("AcDbArc", 50, 0);
  setReal("AcDbArc", 51, 360);
}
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
Acad::ErrorStatus AcDbArc::getGeomExtents(AcDbExtents& e) const {
  AcGePoint3d c = center();
  double r = radius(), a0 = startAngle(), a1 = endAngle();
  if (a1 < a0) a1 += 2 * kPi;
  e = extentsOf({AcGePoint3d(c.x + r * std::cos(a0), c.y + r * std::sin(a0), c.z),
                 AcGePoint3d(c.x + r * std::cos(a1), c.y + r * std::sin(a1), c.z)});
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
AcDbEllipse::AcDbEllipse(const AcGePoint3d& center, const AcGeVector3d& normal, const AcGeVector3d& majorAxis,
                         double radiusRatio, double startAngle, double endAngle)
    : AcDbEllipse() {
  set(center, normal, majorAxis, radiusRatio, startAngle, endAngle);
}
AcGePoint3d AcDbEllipse::center() const { return pointOf("AcDbEllipse", 10); }
AcGeVector3d AcDbEllipse::majorAxis() const { return pointOf("AcDbEllipse", 11).asVector(); }
AcGeVector3d AcDbEllipse::normal() const { return pointOf("AcDbEllipse", 210, kZ).asVector(); }
double AcDbEllipse::radiusRatio() const { return realOf("AcDbEllipse", 40, 1); }
double AcDbEllipse::startAngle() const { return realOf("AcDbEllipse", 41, 0); }
double AcDbEllipse::endAngle() const { return realOf("AcDbEllipse", 42, 2 * kPi); }
Acad::ErrorStatus AcDbEllipse::set(const AcGePoint3d& center, const AcGeVector3d& normal, const AcGeVector3d& majorAxis,
                                   double radiusRatio, double startAngle, double endAngle) {
  NW_WRITE_GUARD;
  if (!(radiusRatio > 0 && radiusRatio <= 1) || majorAxis.length() == 0) return Acad::eInvalidInput;
  setPoint("AcDbEllipse", 10, center);
  setPoint("AcDbEllipse", 11, AcGePoint3d(majorAxis.x, majorAxis.y, majorAxis.z));
  setPoint("AcDbEllipse", 210, AcGePoint3d(normal.x, normal.y, normal.z));
  setReal("AcDbEllipse", 40, radiusRatio);
  setReal("AcDbEllipse", 41, startAngle);
  setReal("AcDbEllipse", 42, endAngle);
  return Acad::eOk;
}
bool AcDbEllipse::isClosed() const { return std::fabs(std::fabs(endAngle() - startAngle()) - 2 * kPi) < 1e-9; }

AcDbSpline::AcDbSpline() {
  addSubclass("AcDbSpline");
  setInt("AcDbSpline", 70, 8);
  setInt("AcDbSpline", 71, 3);
  setInt("AcDbSpline", 72, 0);
  setInt("AcDbSpline", 73, 0);
  setInt("AcDbSpline", 74, 0);
}
AcDbSpline::AcDbSpline(const std::vector<AcGePoint3d>& fitPoints, int order, double fitTolerance) : AcDbSpline() {
  setInt("AcDbSpline", 71, order - 1);
  setInt("AcDbSpline", 74, static_cast<long long>(fitPoints.size()));
  setReal("AcDbSpline", 44, fitTolerance);
  for (const auto& p : fitPoints) {
    appendGroup("AcDbSpline", 11, nw::cad::realText(p.x));
    appendGroup("AcDbSpline", 21, nw::cad::realText(p.y));
    appendGroup("AcDbSpline", 31, nw::cad::realText(p.z));
  }
}
AcDbSpline::AcDbSpline(int degree, bool rational, bool closed, const std::vector<AcGePoint3d>& controlPoints,
                       const std::vector<double>& knots, const std::vector<double>& weights)
    : AcDbSpline() {
  setInt("AcDbSpline", 70, 8 | (closed ? 1 : 0) | (rational ? 4 : 0));
  setInt("AcDbSpline", 71, degree);
  setInt("AcDbSpline", 72, static_cast<long long>(knots.size()));
  setInt("AcDbSpline", 73, static_cast<long long>(controlPoints.size()));
  for (double k : knots) appendGroup("AcDbSpline", 40, nw::cad::realText(k));
  for (std::size_t i = 0; i < controlPoints.size(); ++i) {
    appendGroup("AcDbSpline", 10, nw::cad::realText(controlPoints[i].x));
    appendGroup("AcDbSpline", 20, nw::cad::realText(controlPoints[i].y));
    appendGroup("AcDbSpline", 30, nw::cad::realText(controlPoints[i].z));
    if (rational && i < weights.size()) appendGroup("AcDbSpline", 41, nw::cad::realText(weights[i]));
  }
}
int AcDbSpline::degree() const { return static_cast<int>(intOf("AcDbSpline", 71, 3)); }
bool AcDbSpline::isRational() const { return (intOf("AcDbSpline", 70, 0) & 4) != 0; }
bool AcDbSpline::isClosed() const { return (intOf("AcDbSpline", 70, 0) & 1) != 0; }
bool AcDbSpline::isPeriodic() const { return (intOf("AcDbSpline", 70, 0) & 2) != 0; }
int AcDbSpline::numControlPoints() const { return static_cast<int>(intOf("AcDbSpline", 73, 0)); }
int AcDbSpline::numFitPoints() const { return static_cast<int>(intOf("AcDbSpline", 74, 0)); }

namespace {
bool nthPoint(const GroupList& groups, int code, int index, AcGePoint3d& p) {
  int seen = 0;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (groups[i].code != code || seen++ != index) continue;
    p = AcGePoint3d(nw::parseDouble(groups[i].value).value_or(0), 0, 0);
    if (i + 1 < groups.size() && groups[i + 1].code == code + 10) p.y = nw::parseDouble(groups[i + 1].value).value_or(0);
    if (i + 2 < groups.size() && groups[i + 2].code == code + 20) p.z = nw::parseDouble(groups[i + 2].value).value_or(0);
    return true;
  }
  return false;
}
int countCode(const GroupList& groups, int code) {
  int n = 0;
  for (const Group& g : groups) n += g.code == code;
  return n;
}
}  // namespace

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
Acad::ErrorStatus AcDbSpline::getGeomExtents(AcDbExtents& e) const {
  e = AcDbExtents();
  GroupList groups = sectionGroups("AcDbSpline");
  int code = countCode(groups, 10) ? 10 : 11;
  AcGePoint3d p;
  for (int i = 0; nthPoint(groups, code, i, p); ++i) e.addPoint(p);
  return e.isEmpty() ? Acad::eInvalidExtents : Acad::eOk;
}

// ---- point ---------------------------------------------------------------------------

AcDbPoint::AcDbPoint() {
  addSubclass("AcDbPoint");
  setPoint("AcDbPoint", 10, AcGePoint3d());
}
AcDbPoint::AcDbPoint(const AcGePoint3d& position) : AcDbPoint() { setPoint("AcDbPoint", 10, position); }
AcGePoint3d AcDbPoint::position() const { return pointOf("AcDbPoint", 10); }
Acad::ErrorStatus AcDbPoint::setPosition(const AcGePoint3d& p) { return writePoint("AcDbPoint", 10, p); }
Acad::ErrorStatus AcDbPoint::getGeomExtents(AcDbExtents& e) const {
  e = extentsOf({position()});
  return Acad::eOk;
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

void AcDbPolyline::storeVertices(const std::vector<Vertex>& vertices) {
  GroupList section;
  bool placed = false;
  for (const Group& g : sectionGroups(kLw)) {
    bool vertexCode = g.code == 10 || g.code == 20 || g.code == 40 || g.code == 41 || g.code == 42 || g.code == 91;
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

unsigned int AcDbPolyline::numVerts() const {
  unsigned int count = 0;
  visitSection(kLw, [&count](const nw::cad::GroupView& g) { count += g.code == 10 ? 1 : 0; });
  return count;
}
// One vertex read as vertices() reads it (x from its 10, y from the last 20 before the next 10),
// without reading the others.
Acad::ErrorStatus AcDbPolyline::getPointAt(unsigned int index, AcGePoint2d& p) const {
  unsigned int seen = 0;
  AcGePoint2d point;
  visitSection(kLw, [&](const nw::cad::GroupView& g) {
    if (g.code == 10 && ++seen == index + 1) point = AcGePoint2d(nw::parseDouble(g.value).value_or(0), 0);
    if (g.code == 20 && seen == index + 1) point.y = nw::parseDouble(g.value).value_or(0);
  });
  if (seen <= index) return Acad::eInvalidIndex;
  p = point;
  return Acad::eOk;
}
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
  if (index > v.size()) return Acad::eInvalidIndex;
  Vertex vertex;
  vertex.point = point;
  vertex.bulge = bulge;
  vertex.hasBulge = bulge != 0;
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
  v[index].hasBulge = true;
  storeVertices(v);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::transformBy(const AcGeMatrix3d& m) {
  NW_WRITE_GUARD;
  const nw::cad::PlaneTransform plane(m, normal());
  if (!plane.isRegular()) return Acad::eNotApplicable;
  if (!plane.isUniform()) return Acad::eCannotScaleNonUniformly;
  const bool keepsPlane = m.entry[0][2] == 0 && m.entry[1][2] == 0 && m.entry[2][0] == 0 && m.entry[2][1] == 0;
  const bool inPlane = keepsPlane && normal().isEqualTo(AcGeVector3d::kZAxis);
  const double determinant = m.entry[0][0] * m.entry[1][1] - m.entry[0][1] * m.entry[1][0];
  const double z = elevation();
  auto v = vertices();
  for (Vertex& vertex : v) {
    AcGePoint3d point(vertex.point.x, vertex.point.y, z);
    if (inPlane) {
      point.transformBy(m);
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
  setReal(kLw, 38, inPlane ? level.transformBy(m).z : plane.point(level).z);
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

nw::cad::VertexPolyline::VertexPolyline(const char* subclass, int flags) {
  addSubclass(subclass);
  setInt(subclass, 66, 1);
  setPoint(subclass, 10, AcGePoint3d());
  setInt(subclass, 70, flags);
}

AcDb2dPolyline::AcDb2dPolyline() : VertexPolyline("AcDb2dPolyline", 0) {}

namespace {
const char* polylineSubclass(const AcDbObject* p) {
  return AcDb3dPolyline::cast(p) ? "AcDb3dPolyline" : "AcDb2dPolyline";
}
}  // namespace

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

namespace nw::cad {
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

// Appends a sub-entity before the SEQEND of a complex entity (making the SEQEND when missing).
Acad::ErrorStatus appendSubentity(AcDbEntity* owner, AcDbObjectId& id, AcDbEntity* sub) {
  if (!sub) return Acad::eNullEntityPointer;
  AcDbStub* stub = owner->objectId().stub();
  if (!stub) return Acad::eNotInDatabase;
  if (!owner->isWriteEnabled()) return Acad::eNotOpenForWrite;
  DatabaseImpl& impl = stub->database->nwImpl();
  auto& list = impl.subentities[stub];
  id = impl.addObject(std::unique_ptr<AcDbObject>(sub), owner->objectId(), true);
  sub->setLayer(owner->layer().c_str());
  bool hasEnd = !list.empty() && impl.dxfNameOf(list.back().stub()) == "SEQEND";
  if (!hasEnd) {
    AcDbObjectId end = impl.addObject(std::make_unique<AcDbSequenceEnd>(), owner->objectId(), true);
    end.stub()->writer = false;
    list.push_back(end);
  }
  list.insert(list.end() - 1, id);
  return Acad::eOk;
}
}  // namespace nw::cad

Acad::ErrorStatus nw::cad::VertexPolyline::appendVertex(AcDbVertex* vertex) {
  AcDbObjectId id;
  return appendVertex(id, vertex);
}
Acad::ErrorStatus nw::cad::VertexPolyline::appendVertex(AcDbObjectId& id, AcDbVertex* vertex) {
  if (!objectId().isNull()) return nw::cad::appendSubentity(this, id, vertex);
  if (!vertex) return Acad::eNullEntityPointer;
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  id = AcDbObjectId();
  pendingVertices_.emplace_back(vertex);
  return Acad::eOk;
}
Acad::ErrorStatus nw::cad::VertexPolyline::nwAppendPendingVertices() {
  std::vector<std::unique_ptr<AcDbVertex>> pending = std::move(pendingVertices_);
  pendingVertices_.clear();
  for (std::unique_ptr<AcDbVertex>& vertex : pending) {
    AcDbObjectId id;
    if (Acad::ErrorStatus s = nw::cad::appendSubentity(this, id, vertex.get()); s != Acad::eOk) return s;
    vertex.release();
  }
  return Acad::eOk;
}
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
  if (closed) setInt("AcDb3dPolyline", 70, 9);
}

// ---- face, solid ---------------------------------------------------------------------

void AcDbEntity::initCorners(std::string_view subclass, const AcGePoint3d* corners) {
  for (int k = 0; k < 4; ++k) setPoint(subclass, 10 + k, corners ? corners[k] : AcGePoint3d());
}
Acad::ErrorStatus AcDbEntity::cornerAt(std::string_view subclass, int index, AcGePoint3d& p) const {
  if (index < 0 || index > 3) return Acad::eInvalidIndex;
  p = pointOf(subclass, 10 + index);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbEntity::setCornerAt(std::string_view subclass, int index, const AcGePoint3d& p) {
  if (index < 0 || index > 3) return Acad::eInvalidIndex;
  return writePoint(subclass, 10 + index, p);
}
Acad::ErrorStatus AcDbEntity::cornerExtents(std::string_view subclass, AcDbExtents& e) const {
  e = AcDbExtents();
  for (int k = 0; k < 4; ++k) e.addPoint(pointOf(subclass, 10 + k));
  return Acad::eOk;
}

AcDbFace::AcDbFace() {
  addSubclass("AcDbFace");
  initCorners("AcDbFace", nullptr);
}
AcDbFace::AcDbFace(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3) : AcDbFace() {
  const AcGePoint3d corners[] = {p0, p1, p2, p3};
  initCorners("AcDbFace", corners);
}
Acad::ErrorStatus AcDbFace::getVertexAt(int index, AcGePoint3d& p) const { return cornerAt("AcDbFace", index, p); }
Acad::ErrorStatus AcDbFace::setVertexAt(int index, const AcGePoint3d& p) { return setCornerAt("AcDbFace", index, p); }
bool AcDbFace::isEdgeVisibleAt(int index) const { return (intOf("AcDbFace", 70, 0) & (1 << index)) == 0; }
Acad::ErrorStatus AcDbFace::getGeomExtents(AcDbExtents& e) const { return cornerExtents("AcDbFace", e); }

AcDbSolid::AcDbSolid() {
  addSubclass("AcDbTrace");
  initCorners("AcDbTrace", nullptr);
}
AcDbSolid::AcDbSolid(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3) : AcDbSolid() {
  const AcGePoint3d corners[] = {p0, p1, p2, p3};
  initCorners("AcDbTrace", corners);
}
Acad::ErrorStatus AcDbSolid::getPointAt(int index, AcGePoint3d& p) const { return cornerAt("AcDbTrace", index, p); }
Acad::ErrorStatus AcDbSolid::setPointAt(int index, const AcGePoint3d& p) { return setCornerAt("AcDbTrace", index, p); }
AcGeVector3d AcDbSolid::normal() const { return pointOf("AcDbTrace", 210, kZ).asVector(); }
Acad::ErrorStatus AcDbSolid::getGeomExtents(AcDbExtents& e) const { return cornerExtents("AcDbTrace", e); }

// ---- hatch ---------------------------------------------------------------------------

AcDbHatch::AcDbHatch() {
  addSubclass("AcDbHatch");
  setPoint("AcDbHatch", 10, AcGePoint3d());
  setPoint("AcDbHatch", 210, kZ);
  setText("AcDbHatch", 2, L"SOLID");
  setInt("AcDbHatch", 70, 1);
  setInt("AcDbHatch", 71, 0);
  setInt("AcDbHatch", 91, 0);
  setInt("AcDbHatch", 75, 1);
  setInt("AcDbHatch", 76, 1);
  setInt("AcDbHatch", 98, 0);
}
std::wstring AcDbHatch::patternName() const { return textOf("AcDbHatch", 2); }
AcDbHatch::HatchPatternType AcDbHatch::patternType() const {
  return static_cast<HatchPatternType>(intOf("AcDbHatch", 76, 1));
}
Acad::ErrorStatus AcDbHatch::setPattern(HatchPatternType type, const ACHAR* name) {
  NW_WRITE_GUARD;
  if (!name) return Acad::eInvalidInput;
  setText("AcDbHatch", 2, name);
  setInt("AcDbHatch", 76, type);
  setInt("AcDbHatch", 70, nw::cad::sameName(std::wstring_view(name), L"SOLID") ? 1 : 0);
  return Acad::eOk;
}
double AcDbHatch::patternScale() const { return realOf("AcDbHatch", 41, 1); }
Acad::ErrorStatus AcDbHatch::setPatternScale(double scale) {
  NW_WRITE_GUARD;
  if (!(scale > 0)) return Acad::eInvalidInput;
  return writePatternGroup(41, nw::cad::realText(scale));
}
double AcDbHatch::patternAngle() const { return realOf("AcDbHatch", 52, 0) * kDegree; }
Acad::ErrorStatus AcDbHatch::setPatternAngle(double angle) { return writePatternGroup(52, nw::cad::realText(angle / kDegree)); }
double AcDbHatch::patternSpace() const { return realOf("AcDbHatch", 41, 1); }
Acad::ErrorStatus AcDbHatch::setPatternSpace(double space) { return setPatternScale(space); }
bool AcDbHatch::patternDouble() const { return intOf("AcDbHatch", 77, 0) != 0; }
Acad::ErrorStatus AcDbHatch::setPatternDouble(bool isDouble) { return writePatternGroup(77, isDouble ? "1" : "0"); }
Acad::ErrorStatus AcDbHatch::writePatternGroup(int code, std::string value) {
  NW_WRITE_GUARD;
  static constexpr int kOrder[] = {76, 52, 41, 77};
  const auto rank = [](int c) { return std::find(std::begin(kOrder), std::end(kOrder), c) - std::begin(kOrder); };
  GroupList groups = sectionGroups("AcDbHatch");
  auto type = std::find_if(groups.begin(), groups.end(), [](const Group& g) { return g.code == 76; });
  if (type == groups.end()) {
    appendGroup("AcDbHatch", code, std::move(value));
    return Acad::eOk;
  }
  auto at = type + 1;
  while (at != groups.end() && rank(at->code) < rank(code)) ++at;
  if (at != groups.end() && at->code == code) at->value = std::move(value);
  else groups.insert(at, {code, std::move(value)});
  replaceSection("AcDbHatch", groups);
  return Acad::eOk;
}
bool AcDbHatch::isSolidFill() const { return intOf("AcDbHatch", 70, 0) == 1; }
bool AcDbHatch::associative() const { return intOf("AcDbHatch", 71, 0) == 1; }
int AcDbHatch::numLoops() const { return static_cast<int>(intOf("AcDbHatch", 91, 0)); }
std::vector<int> AcDbHatch::nwLoopTypes() const {
  std::vector<int> types;
  for (const Group& g : sectionGroups("AcDbHatch"))
    if (g.code == 92) types.push_back(static_cast<int>(nw::parseInteger(g.value).value_or(0)));
  return types;
}
Acad::ErrorStatus AcDbHatch::appendLoop(int loopType, const std::vector<AcGePoint2d>& vertices, const std::vector<double>& bulges) {
  NW_WRITE_GUARD;
  if (vertices.size() < 2 || (!bulges.empty() && bulges.size() != vertices.size())) return Acad::eInvalidInput;
  GroupList groups = sectionGroups("AcDbHatch");
  auto count = std::find_if(groups.begin(), groups.end(), [](const Group& g) { return g.code == 91; });
  if (count == groups.end()) return Acad::eInvalidInput;
  // Boundary paths run from the loop count to the hatch style (75).
  auto end = std::find_if(count, groups.end(), [](const Group& g) { return g.code == 75; });
  GroupList loop = {{92, std::to_string(loopType | kPolyline)}, {72, bulges.empty() ? "0" : "1"}, {73, "1"},
                    {93, std::to_string(vertices.size())}};
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    loop.push_back({10, nw::cad::realText(vertices[i].x)});
    loop.push_back({20, nw::cad::realText(vertices[i].y)});
    if (!bulges.empty()) loop.push_back({42, nw::cad::realText(bulges[i])});
  }
  loop.push_back({97, "0"});
  count->value = std::to_string(nw::parseInteger(count->value).value_or(0) + 1);
  groups.insert(end, loop.begin(), loop.end());
  replaceSection("AcDbHatch", groups);
  return Acad::eOk;
}
int AcDbHatch::numPatternDefinitions() const { return static_cast<int>(intOf("AcDbHatch", 78, 0)); }
double AcDbHatch::elevation() const { return pointOf("AcDbHatch", 10).z; }
AcGeVector3d AcDbHatch::normal() const { return pointOf("AcDbHatch", 210, kZ).asVector(); }

// ---- text and attributes -------------------------------------------------------------

namespace {
constexpr const char* kText = "AcDbText";
}

AcDbText::AcDbText() {
  addSubclass(kText);
  setPoint(kText, 10, AcGePoint3d());
  setReal(kText, 40, 0.2);
  setText(kText, 1, L"");
}
AcDbText::AcDbText(const AcGePoint3d& position, const ACHAR* text, AcDbObjectId style, double height, double rotation)
    : AcDbText() {
  setPoint(kText, 10, position);
  if (height > 0) setReal(kText, 40, height);
  setText(kText, 1, text ? text : L"");
  if (rotation != 0) setReal(kText, 50, rotation / kDegree);
  if (!style.isNull()) {
    AcDbTextStyleTableRecord* record = nullptr;
    if (acdbOpenObject(record, style, AcDb::kForRead) == Acad::eOk) {
      setText(kText, 7, record->name());
      record->close();
    }
  }
}
AcGePoint3d AcDbText::position() const { return pointOf(kText, 10); }
Acad::ErrorStatus AcDbText::setPosition(const AcGePoint3d& p) { return writePoint(kText, 10, p); }
AcGePoint3d AcDbText::alignmentPoint() const { return pointOf(kText, 11, position()); }
Acad::ErrorStatus AcDbText::setAlignmentPoint(const AcGePoint3d& p) { return writePoint(kText, 11, p); }
std::wstring AcDbText::textString() const { return textOf(kText, 1); }
Acad::ErrorStatus AcDbText::setTextString(const ACHAR* text) { return writeText(kText, 1, text ? text : L""); }
double AcDbText::height() const { return realOf(kText, 40, 0); }
Acad::ErrorStatus AcDbText::setHeight(double h) {
  NW_WRITE_GUARD;
  if (!(h > 0)) return Acad::eInvalidInput;
  setReal(kText, 40, h);
  return Acad::eOk;
}
double AcDbText::rotation() const { return realOf(kText, 50, 0) * kDegree; }
Acad::ErrorStatus AcDbText::setRotation(double r) { return writeReal(kText, 50, r / kDegree); }
double AcDbText::widthFactor() const { return realOf(kText, 41, 1); }
Acad::ErrorStatus AcDbText::setWidthFactor(double w) { return writeReal(kText, 41, w); }
double AcDbText::oblique() const { return realOf(kText, 51, 0) * kDegree; }
AcDbObjectId AcDbText::textStyle() const {
  AcDbDatabase* db = database();
  return db ? db->nwImpl().findRecord(nw::cad::TableKind::Style, textOf(kText, 7, L"Standard")) : AcDbObjectId();
}
Acad::ErrorStatus AcDbText::setTextStyle(AcDbObjectId style) {
  NW_WRITE_GUARD;
  AcDbTextStyleTableRecord* record = nullptr;
  if (Acad::ErrorStatus s = acdbOpenObject(record, style, AcDb::kForRead); s != Acad::eOk) return s;
  setText(kText, 7, record->name());
  record->close();
  return Acad::eOk;
}
int AcDbText::horizontalMode() const { return static_cast<int>(intOf(kText, 72, 0)); }
Acad::ErrorStatus AcDbText::setHorizontalMode(int mode) { return writeInt(kText, 72, mode); }
int AcDbText::verticalMode() const {
  const char* sub = verticalModeCode() == 74 ? (AcDbAttribute::cast(this) ? "AcDbAttribute" : "AcDbAttributeDefinition") : kText;
  const Group* g = findGroup(sub, verticalModeCode());
  if (!g && verticalModeCode() == 73) g = findGroup(kText, 73, 0);
  return g ? static_cast<int>(nw::parseInteger(g->value).value_or(0)) : 0;
}
Acad::ErrorStatus AcDbText::setVerticalMode(int mode) {
  NW_WRITE_GUARD;
  const char* sub = verticalModeCode() == 74 ? (AcDbAttribute::cast(this) ? "AcDbAttribute" : "AcDbAttributeDefinition") : kText;
  setInt(sub, verticalModeCode(), mode);
  return Acad::eOk;
}
AcGeVector3d AcDbText::normal() const { return pointOf(kText, 210, kZ).asVector(); }
double AcDbText::thickness() const { return realOf(kText, 39, 0); }
// The box of the glyphs' ink as the renderer lays them out, from the style's font metrics.
Acad::ErrorStatus AcDbText::getGeomExtents(AcDbExtents& e) const {
  const nw::render::TextLayout layout = nw::render::layoutText(*this, textString(), nw::render::typefaceOfStyle(textStyle()));
  const AcGeVector3d along = layout.xDir * layout.width();
  const AcGeVector3d top = layout.yDir * (layout.measure.ascent * layout.scale);
  const AcGeVector3d bottom = layout.yDir * (-layout.measure.descent * layout.scale);
  const AcGePoint3d& p = layout.origin;
  e = extentsOf({p + bottom, p + along + bottom, p + top, p + along + top});
  return Acad::eOk;
}

AcDbAttributeDefinition::AcDbAttributeDefinition() {
  addSubclass("AcDbAttributeDefinition");
  setText("AcDbAttributeDefinition", 3, L"");
  setText("AcDbAttributeDefinition", 2, L"");
  setInt("AcDbAttributeDefinition", 70, 0);
}
std::wstring AcDbAttributeDefinition::tag() const { return textOf("AcDbAttributeDefinition", 2); }
Acad::ErrorStatus AcDbAttributeDefinition::setTag(const ACHAR* t) { return writeText("AcDbAttributeDefinition", 2, t ? t : L""); }
std::wstring AcDbAttributeDefinition::prompt() const { return textOf("AcDbAttributeDefinition", 3); }
Acad::ErrorStatus AcDbAttributeDefinition::setPrompt(const ACHAR* p) { return writeText("AcDbAttributeDefinition", 3, p ? p : L""); }
bool AcDbAttributeDefinition::isInvisible() const { return intOf("AcDbAttributeDefinition", 70, 0) & 1; }
bool AcDbAttributeDefinition::isConstant() const { return intOf("AcDbAttributeDefinition", 70, 0) & 2; }
bool AcDbAttributeDefinition::isVerifiable() const { return intOf("AcDbAttributeDefinition", 70, 0) & 4; }
bool AcDbAttributeDefinition::isPreset() const { return intOf("AcDbAttributeDefinition", 70, 0) & 8; }
bool AcDbAttributeDefinition::isMTextAttributeDefinition() const { return findGroup("AcDbMText", 1) != nullptr; }

AcDbAttribute::AcDbAttribute() {
  addSubclass("AcDbAttribute");
  setText("AcDbAttribute", 2, L"");
  setInt("AcDbAttribute", 70, 0);
}
std::wstring AcDbAttribute::tag() const { return textOf("AcDbAttribute", 2); }
Acad::ErrorStatus AcDbAttribute::setTag(const ACHAR* t) { return writeText("AcDbAttribute", 2, t ? t : L""); }
bool AcDbAttribute::isInvisible() const { return intOf("AcDbAttribute", 70, 0) & 1; }
Acad::ErrorStatus AcDbAttribute::setInvisible(bool invisible) {
  NW_WRITE_GUARD;
  long long f = intOf("AcDbAttribute", 70, 0);
  setInt("AcDbAttribute", 70, invisible ? (f | 1) : (f & ~1LL));
  return Acad::eOk;
}
bool AcDbAttribute::isConstant() const { return intOf("AcDbAttribute", 70, 0) & 2; }
bool AcDbAttribute::isMTextAttribute() const { return findGroup("AcDbMText", 1) != nullptr; }

// ---- MText ---------------------------------------------------------------------------

namespace {
constexpr const char* kMText = "AcDbMText";
}

AcDbMText::AcDbMText() {
  addSubclass(kMText);
  setPoint(kMText, 10, AcGePoint3d());
  setReal(kMText, 40, 0.2);
  setReal(kMText, 41, 0);
  setInt(kMText, 71, kTopLeft);
  setInt(kMText, 72, kByStyle);
  setText(kMText, 1, L"");
}
std::wstring AcDbMText::contents() const {
  std::wstring out;
  for (const Group& g : sectionGroups(kMText))
    if (g.code == 3) out += nw::dxf::decodeValue(g.value);
  const Group* last = findGroup(kMText, 1);
  if (last) out += nw::dxf::decodeValue(last->value);
  return out;
}
Acad::ErrorStatus AcDbMText::setContents(const ACHAR* text) {
  NW_WRITE_GUARD;
  std::wstring all = text ? text : L"";
  removeGroups(kMText, 3);
  removeGroups(kMText, 1);
  // DXF keeps 250-character chunks in groups 3 and the rest in group 1.
  while (all.size() > 250) {
    appendGroup(kMText, 3, nw::dxf::encodeValue(all.substr(0, 250)));
    all.erase(0, 250);
  }
  appendGroup(kMText, 1, nw::dxf::encodeValue(all));
  return Acad::eOk;
}
std::wstring AcDbMText::text() const {
  std::wstring in = contents(), out;
  for (std::size_t i = 0; i < in.size(); ++i) {
    wchar_t c = in[i];
    if (c == L'{' || c == L'}') continue;
    if (c != L'\\' || i + 1 >= in.size()) {
      out += c;
      continue;
    }
    wchar_t code = in[++i];
    switch (code) {
      case L'P': out += L'\n'; break;
      case L'~': out += L' '; break;
      case L'\\': case L'{': case L'}': out += code; break;
      case L'f': case L'F': case L'H': case L'W': case L'Q': case L'T': case L'A': case L'C': case L'c': case L'p':
      case L'S': {
        std::size_t end = in.find(L';', i);
        if (code == L'S' && end != std::wstring::npos) {
          std::wstring stack = in.substr(i + 1, end - i - 1);
          for (wchar_t s : stack) out += (s == L'^' || s == L'#') ? L'/' : s;
        }
        i = end == std::wstring::npos ? in.size() : end;
        break;
      }
      default: break;
    }
  }
  return out;
}
AcGePoint3d AcDbMText::location() const { return pointOf(kMText, 10); }
Acad::ErrorStatus AcDbMText::setLocation(const AcGePoint3d& p) { return writePoint(kMText, 10, p); }
double AcDbMText::textHeight() const { return realOf(kMText, 40, 0); }
Acad::ErrorStatus AcDbMText::setTextHeight(double h) {
  NW_WRITE_GUARD;
  if (!(h > 0)) return Acad::eInvalidInput;
  setReal(kMText, 40, h);
  return Acad::eOk;
}
double AcDbMText::width() const { return realOf(kMText, 41, 0); }
Acad::ErrorStatus AcDbMText::setWidth(double w) { return writeReal(kMText, 41, w); }
AcDbMText::AttachmentPoint AcDbMText::attachment() const { return static_cast<AttachmentPoint>(intOf(kMText, 71, 1)); }
Acad::ErrorStatus AcDbMText::setAttachment(AttachmentPoint a) { return writeInt(kMText, 71, a); }
AcDbMText::FlowDirection AcDbMText::flowDirection() const { return static_cast<FlowDirection>(intOf(kMText, 72, 1)); }
Acad::ErrorStatus AcDbMText::setFlowDirection(FlowDirection f) { return writeInt(kMText, 72, f); }
namespace {
// The index of a group of the multiline text's own part: later drawings append an embedded
// object (101) to the section whose 10 and 11 are the direction and the location, not these.
std::optional<std::size_t> mtextOwnGroup(const GroupList& groups, int code) {
  for (const auto& [begin, end] : nw::cad::subclassRanges(groups, kMText))
    for (std::size_t i = begin; i < end && groups[i].code != 101; ++i)
      if (groups[i].code == code) return i;
  return std::nullopt;
}
std::optional<std::size_t> mtextEmbeddedObject(const GroupList& groups) {
  for (const auto& [begin, end] : nw::cad::subclassRanges(groups, kMText))
    for (std::size_t i = begin; i < end; ++i)
      if (groups[i].code == 101) return i;
  return std::nullopt;
}
}  // namespace
double AcDbMText::rotation() const {
  if (mtextOwnGroup(bodyGroups(), 11)) {
    AcGeVector3d d = direction();
    return std::atan2(d.y, d.x);
  }
  // AutoCAD writes an MText's group 50 in degrees, though the DXF reference says radians.
  return realOf(kMText, 50, 0) * kDegree;
}
Acad::ErrorStatus AcDbMText::setRotation(double r) {
  NW_WRITE_GUARD;
  auto& groups = bodyGroups();
  for (int code : {31, 21, 11})
    if (const auto at = mtextOwnGroup(groups, code)) groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(*at));
  const double degrees = r / kDegree;
  if (const auto at = mtextOwnGroup(groups, 50)) {
    groups[*at].value = nw::cad::realText(degrees);
  } else if (const auto embedded = mtextEmbeddedObject(groups)) {
    groups.insert(groups.begin() + static_cast<std::ptrdiff_t>(*embedded), Group{50, nw::cad::realText(degrees)});
  } else {
    setReal(kMText, 50, degrees);
  }
  return Acad::eOk;
}
AcGeVector3d AcDbMText::direction() const {
  auto& groups = bodyGroups();
  if (const auto at = mtextOwnGroup(groups, 11)) return nw::cad::groupPoint(groups, *at).asVector();
  const double r = realOf(kMText, 50, 0) * kDegree;
  return AcGeVector3d(std::cos(r), std::sin(r), 0);
}
AcGeVector3d AcDbMText::normal() const { return pointOf(kMText, 210, kZ).asVector(); }
AcDbObjectId AcDbMText::textStyle() const {
  AcDbDatabase* db = database();
  return db ? db->nwImpl().findRecord(nw::cad::TableKind::Style, textOf(kMText, 7, L"Standard")) : AcDbObjectId();
}
Acad::ErrorStatus AcDbMText::setTextStyle(AcDbObjectId style) {
  NW_WRITE_GUARD;
  AcDbTextStyleTableRecord* record = nullptr;
  if (Acad::ErrorStatus s = acdbOpenObject(record, style, AcDb::kForRead); s != Acad::eOk) return s;
  setText(kMText, 7, record->name());
  record->close();
  return Acad::eOk;
}
double AcDbMText::actualHeight() const {
  double h = realOf(kMText, 43, 0);
  if (h > 0) return h;
  std::wstring t = text();
  return textHeight() * (1 + static_cast<double>(std::count(t.begin(), t.end(), L'\n'))) * 1.666 * lineSpacingFactor();
}
double AcDbMText::actualWidth() const {
  double w = realOf(kMText, 42, 0);
  return w > 0 ? w : width();
}
double AcDbMText::lineSpacingFactor() const { return realOf(kMText, 44, 1); }
Acad::ErrorStatus AcDbMText::setLineSpacingFactor(double factor) {
  NW_WRITE_GUARD;
  if (!(factor >= 0.25 && factor <= 4.0)) return Acad::eInvalidInput;
  setReal(kMText, 44, factor);
  return Acad::eOk;
}
int AcDbMText::lineSpacingStyle() const { return static_cast<int>(intOf(kMText, 73, 1)); }
Acad::ErrorStatus AcDbMText::setLineSpacingStyle(int style) {
  NW_WRITE_GUARD;
  if (style != 1 && style != 2) return Acad::eInvalidInput;
  setInt(kMText, 73, style);
  return Acad::eOk;
}
namespace {
constexpr long long kFillBits = 1 | 2;  // fill with its colour, or with the window's
}
bool AcDbMText::backgroundFillOn() const { return (intOf(kMText, 90, 0) & kFillBits) != 0; }
Acad::ErrorStatus AcDbMText::setBackgroundFill(bool enable) {
  NW_WRITE_GUARD;
  const long long flags = intOf(kMText, 90, 0);
  if (enable == ((flags & kFillBits) != 0)) return Acad::eOk;
  setInt(kMText, 90, enable ? flags | 1 : flags & ~kFillBits);
  if (enable && !findGroup(kMText, 45)) setReal(kMText, 45, 1.5);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbMText::getBoundingPoints(std::vector<AcGePoint3d>& points) const {
  double w = actualWidth(), h = actualHeight();
  int a = attachment();
  double dx = (a - 1) % 3 == 0 ? 0 : (a - 1) % 3 == 1 ? -w / 2 : -w;
  double dy = (a - 1) / 3 == 0 ? 0 : (a - 1) / 3 == 1 ? h / 2 : h;
  AcGeVector3d along = direction().normal(), up = normal().crossProduct(along).normal();
  AcGePoint3d topLeft = location() + along * dx + up * dy;
  points = {topLeft, topLeft + along * w, topLeft - up * h, topLeft + along * w - up * h};
  return Acad::eOk;
}
Acad::ErrorStatus AcDbMText::getGeomExtents(AcDbExtents& e) const {
  std::vector<AcGePoint3d> points;
  getBoundingPoints(points);
  e = AcDbExtents();
  for (const auto& p : points) e.addPoint(p);
  return Acad::eOk;
}

// ---- block reference -----------------------------------------------------------------

namespace {
constexpr const char* kInsert = "AcDbBlockReference";
}

AcDbBlockReference::AcDbBlockReference() {
  addSubclass(kInsert);
  setText(kInsert, 2, L"");
  setPoint(kInsert, 10, AcGePoint3d());
}
AcDbBlockReference::AcDbBlockReference(const AcGePoint3d& position, AcDbObjectId record) : AcDbBlockReference() {
  setPoint(kInsert, 10, position);
  AcDbBlockTableRecord* block = nullptr;
  if (acdbOpenObject(block, record, AcDb::kForRead) == Acad::eOk) {
    setText(kInsert, 2, block->name());
    block->close();
  }
}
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
Acad::ErrorStatus AcDbBlockReference::setPosition(const AcGePoint3d& p) { return writePoint(kInsert, 10, p); }
AcGeScale3d AcDbBlockReference::scaleFactors() const {
  return AcGeScale3d(realOf(kInsert, 41, 1), realOf(kInsert, 42, 1), realOf(kInsert, 43, 1));
}
Acad::ErrorStatus AcDbBlockReference::setScaleFactors(const AcGeScale3d& s) {
  NW_WRITE_GUARD;
  if (s.sx == 0 || s.sy == 0 || s.sz == 0) return Acad::eInvalidInput;
  setReal(kInsert, 41, s.sx);
  setReal(kInsert, 42, s.sy);
  setReal(kInsert, 43, s.sz);
  return Acad::eOk;
}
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
  return ocs * AcGeMatrix3d::translation(position().asVector()) * AcGeMatrix3d::rotation(rotation(), AcGeVector3d::kZAxis) *
         AcGeMatrix3d::scaling(scaleFactors()) * AcGeMatrix3d::translation(-origin.asVector());
}
Acad::ErrorStatus AcDbBlockReference::setBlockTransform(const AcGeMatrix3d& m) {
  NW_WRITE_GUARD;
  AcGeVector3d x(m(0, 0), m(1, 0), m(2, 0)), y(m(0, 1), m(1, 1), m(2, 1)), z(m(0, 2), m(1, 2), m(2, 2));
  double sx = x.length(), sy = y.length(), sz = z.length();
  if (sx == 0 || sy == 0 || sz == 0) return Acad::eInvalidInput;
  AcGeVector3d n = x.crossProduct(y).normal();
  AcGeMatrix3d toOcs = AcGeMatrix3d::planeToWorld(n);
  // World axis x in the entity's OCS gives the rotation.
  AcGeVector3d ax(toOcs(0, 0), toOcs(1, 0), toOcs(2, 0)), ay(toOcs(0, 1), toOcs(1, 1), toOcs(2, 1));
  double rot = std::atan2(x.dotProduct(ay), x.dotProduct(ax));
  AcGePoint3d origin(m(0, 3), m(1, 3), m(2, 3));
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
Acad::ErrorStatus AcDbBlockReference::appendAttribute(AcDbAttribute* attribute) {
  AcDbObjectId id;
  return appendAttribute(id, attribute);
}
Acad::ErrorStatus AcDbBlockReference::appendAttribute(AcDbObjectId& id, AcDbAttribute* attribute) {
  Acad::ErrorStatus status = nw::cad::appendSubentity(this, id, attribute);
  if (status == Acad::eOk) setInt(kInsert, 66, 1);
  return status;
}
std::wstring AcDbBlockReference::nwEffectiveName() const {
  AcDbBlockTableRecord* block = nullptr;
  if (acdbOpenObject(block, nw::cad::dynamicBlockDefinitionOf(blockTableRecord()), AcDb::kForRead) != Acad::eOk)
    return textOf(kInsert, 2);
  std::wstring name = block->name();
  block->close();
  return name;
}
bool AcDbBlockReference::nwIsDynamicBlock() const { return nwEffectiveName() != textOf(kInsert, 2); }
int AcDbBlockReference::columnCount() const { return static_cast<int>(intOf(kInsert, 70, 1)); }
int AcDbBlockReference::rowCount() const { return static_cast<int>(intOf(kInsert, 71, 1)); }
Acad::ErrorStatus AcDbBlockReference::getGeomExtents(AcDbExtents& e) const {
  e = AcDbExtents();
  AcDbBlockTableRecord* block = nullptr;
  if (acdbOpenObject(block, blockTableRecord(), AcDb::kForRead) != Acad::eOk) return Acad::eInvalidExtents;
  std::vector<AcDbObjectId> ids = block->nwEntityIds();
  block->close();
  for (AcDbObjectId id : ids) {
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) continue;
    AcDbExtents part;
    if (!AcDbAttributeDefinition::cast(entity) && entity->getGeomExtents(part) == Acad::eOk) e.addExt(part);
    entity->close();
  }
  if (e.isEmpty()) return Acad::eInvalidExtents;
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
  if (Acad::ErrorStatus s = setBlockTransform(m * blockTransform() * AcGeMatrix3d::translation(origin.asVector()));
      s != Acad::eOk)
    return s;
  // The attributes go with the reference; one that cannot take the transform (a non-uniform
  // scale) is carried along by its insertion point.
  for (AcDbObjectId id : nwAttributeIds()) {
    AcDbAttribute* attribute = nullptr;
    if (Acad::ErrorStatus s = acdbOpenObject(attribute, id, AcDb::kForWrite); s != Acad::eOk) return s;
    if (attribute->transformBy(m) != Acad::eOk) {
      const AcGePoint3d at = attribute->position().transformBy(AcGeMatrix3d::planeToWorld(attribute->normal()));
      attribute->transformBy(AcGeMatrix3d::translation(AcGePoint3d(at).transformBy(m) - at));
    }
    attribute->close();
  }
  return nw::cad::transformWorldXdata(*this, m, Acad::eOk);
}

// ---- dimensions ----------------------------------------------------------------------

namespace {
constexpr const char* kDim = "AcDbDimension";
}

namespace nw::cad {
int dimVarCode(std::wstring_view name);
const char* dimVarDefault(std::wstring_view name);
}  // namespace nw::cad

void AcDbDimension::initDimension(int type, std::string_view subclass) {
  addSubclass(kDim);
  setText(kDim, 2, L"");
  setPoint(kDim, 10, AcGePoint3d());
  setPoint(kDim, 11, AcGePoint3d());
  setInt(kDim, 70, type);
  setText(kDim, 3, L"Standard");
  addSubclass(subclass);
}
#define NW_DEFINE_DIMENSION(CLASS, TYPE, SUBCLASS) \
  CLASS::CLASS() { initDimension(TYPE, SUBCLASS); }
NW_DEFINE_DIMENSION(AcDbAlignedDimension, 33, "AcDbAlignedDimension")
AcDbRotatedDimension::AcDbRotatedDimension() {
  initDimension(32, "AcDbAlignedDimension");
  setReal("AcDbAlignedDimension", 50, 0);
  addSubclass("AcDbRotatedDimension");
}
#define NW_DEFINE_LINEAR_DIMENSION(CLASS)                                                                       \
  AcGePoint3d CLASS::xLine1Point() const { return pointOf("AcDbAlignedDimension", 13); }                         \
  Acad::ErrorStatus CLASS::setXLine1Point(const AcGePoint3d& p) { return writePoint("AcDbAlignedDimension", 13, p); } \
  AcGePoint3d CLASS::xLine2Point() const { return pointOf("AcDbAlignedDimension", 14); }                         \
  Acad::ErrorStatus CLASS::setXLine2Point(const AcGePoint3d& p) { return writePoint("AcDbAlignedDimension", 14, p); } \
  Acad::ErrorStatus CLASS::setDimLinePoint(const AcGePoint3d& p) { return writePoint(kDim, 10, p); }
NW_DEFINE_LINEAR_DIMENSION(AcDbRotatedDimension)
NW_DEFINE_LINEAR_DIMENSION(AcDbAlignedDimension)
#undef NW_DEFINE_LINEAR_DIMENSION
NW_DEFINE_DIMENSION(AcDb2LineAngularDimension, 34, "AcDb2LineAngularDimension")
NW_DEFINE_DIMENSION(AcDbDiametricDimension, 35, "AcDbDiametricDimension")
NW_DEFINE_DIMENSION(AcDbRadialDimension, 36, "AcDbRadialDimension")
NW_DEFINE_DIMENSION(AcDb3PointAngularDimension, 37, "AcDb3PointAngularDimension")
NW_DEFINE_DIMENSION(AcDbOrdinateDimension, 38, "AcDbOrdinateDimension")

namespace {
// The angle from ray 1 to ray 2 about a vertex, counter-clockwise, taking the side of the arc
// point: the sweep that holds the arc point's direction.
double sweptAngle(const AcGePoint3d& vertex, const AcGeVector3d& ray1, const AcGeVector3d& ray2, const AcGePoint3d& arcPoint) {
  const auto angleOf = [](const AcGeVector3d& v) { return std::atan2(v.y, v.x); };
  const auto ccw = [](double from, double to) { return std::fmod(std::fmod(to - from, 2 * kPi) + 2 * kPi, 2 * kPi); };
  const double a1 = angleOf(ray1), a2 = angleOf(ray2), at = angleOf(arcPoint - vertex);
  const double sweep = ccw(a1, a2);
  return ccw(a1, at) <= sweep ? sweep : 2 * kPi - sweep;
}
// Where two lines meet (their starts when parallel).
AcGePoint3d crossing(const AcGePoint3d& p1, const AcGeVector3d& d1, const AcGePoint3d& p2, const AcGeVector3d& d2) {
  const double det = d1.x * d2.y - d1.y * d2.x;
  if (std::fabs(det) < 1e-12) return p1;
  const double t = ((p2.x - p1.x) * d2.y - (p2.y - p1.y) * d2.x) / det;
  return p1 + d1 * t;
}
}  // namespace

void AcDbDimension::initText(const ACHAR* text, AcDbObjectId style) {
  if (text) setText(kDim, 1, text);
  if (!style.isNull()) setDimensionStyle(style);
}

AcDb2LineAngularDimension::AcDb2LineAngularDimension(const AcGePoint3d& xLine1Start, const AcGePoint3d& xLine1End,
                                                     const AcGePoint3d& xLine2Start, const AcGePoint3d& xLine2End,
                                                     const AcGePoint3d& arcPoint, const ACHAR* dimText, AcDbObjectId dimStyle)
    : AcDb2LineAngularDimension() {
  setPoint("AcDb2LineAngularDimension", 13, xLine1Start);
  setPoint("AcDb2LineAngularDimension", 14, xLine1End);
  setPoint("AcDb2LineAngularDimension", 15, xLine2Start);
  setPoint("AcDb2LineAngularDimension", 16, arcPoint);
  setPoint(kDim, 10, xLine2End);
  const AcGePoint3d vertex = crossing(xLine1Start, xLine1End - xLine1Start, xLine2Start, xLine2End - xLine2Start);
  setReal(kDim, 42, sweptAngle(vertex, xLine1End - xLine1Start, xLine2End - xLine2Start, arcPoint));
  setPoint(kDim, 11, arcPoint);
  initText(dimText, dimStyle);
}
AcGePoint3d AcDb2LineAngularDimension::xLine1Start() const { return pointOf("AcDb2LineAngularDimension", 13); }
AcGePoint3d AcDb2LineAngularDimension::xLine1End() const { return pointOf("AcDb2LineAngularDimension", 14); }
AcGePoint3d AcDb2LineAngularDimension::xLine2Start() const { return pointOf("AcDb2LineAngularDimension", 15); }
AcGePoint3d AcDb2LineAngularDimension::xLine2End() const { return pointOf(kDim, 10); }
AcGePoint3d AcDb2LineAngularDimension::arcPoint() const { return pointOf("AcDb2LineAngularDimension", 16); }
Acad::ErrorStatus AcDb2LineAngularDimension::setArcPoint(const AcGePoint3d& p) { return writePoint("AcDb2LineAngularDimension", 16, p); }

AcDb3PointAngularDimension::AcDb3PointAngularDimension(const AcGePoint3d& centerPoint, const AcGePoint3d& xLine1Point,
                                                       const AcGePoint3d& xLine2Point, const AcGePoint3d& arcPoint,
                                                       const ACHAR* dimText, AcDbObjectId dimStyle)
    : AcDb3PointAngularDimension() {
  setPoint("AcDb3PointAngularDimension", 13, xLine1Point);
  setPoint("AcDb3PointAngularDimension", 14, xLine2Point);
  setPoint("AcDb3PointAngularDimension", 15, centerPoint);
  setPoint(kDim, 10, arcPoint);
  setReal(kDim, 42, sweptAngle(centerPoint, xLine1Point - centerPoint, xLine2Point - centerPoint, arcPoint));
  setPoint(kDim, 11, arcPoint);
  initText(dimText, dimStyle);
}
AcGePoint3d AcDb3PointAngularDimension::centerPoint() const { return pointOf("AcDb3PointAngularDimension", 15); }
AcGePoint3d AcDb3PointAngularDimension::xLine1Point() const { return pointOf("AcDb3PointAngularDimension", 13); }
AcGePoint3d AcDb3PointAngularDimension::xLine2Point() const { return pointOf("AcDb3PointAngularDimension", 14); }
AcGePoint3d AcDb3PointAngularDimension::arcPoint() const { return pointOf(kDim, 10); }
Acad::ErrorStatus AcDb3PointAngularDimension::setArcPoint(const AcGePoint3d& p) { return writePoint(kDim, 10, p); }

AcDbRadialDimension::AcDbRadialDimension(const AcGePoint3d& center, const AcGePoint3d& chordPoint, double leaderLength,
                                         const ACHAR* dimText, AcDbObjectId dimStyle)
    : AcDbRadialDimension() {
  setPoint(kDim, 10, center);
  setPoint("AcDbRadialDimension", 15, chordPoint);
  setReal("AcDbRadialDimension", 40, leaderLength);
  setReal(kDim, 42, (chordPoint - center).length());
  const AcGeVector3d out = chordPoint - center;
  setPoint(kDim, 11, chordPoint + out * (leaderLength / std::max(out.length(), 1e-12)));
  initText(dimText, dimStyle);
}
AcGePoint3d AcDbRadialDimension::center() const { return pointOf(kDim, 10); }
AcGePoint3d AcDbRadialDimension::chordPoint() const { return pointOf("AcDbRadialDimension", 15); }
double AcDbRadialDimension::leaderLength() const { return realOf("AcDbRadialDimension", 40, 0); }
Acad::ErrorStatus AcDbRadialDimension::setLeaderLength(double length) { return writeReal("AcDbRadialDimension", 40, length); }

AcDbDiametricDimension::AcDbDiametricDimension(const AcGePoint3d& chordPoint, const AcGePoint3d& farChordPoint,
                                               double leaderLength, const ACHAR* dimText, AcDbObjectId dimStyle)
    : AcDbDiametricDimension() {
  setPoint(kDim, 10, farChordPoint);
  setPoint("AcDbDiametricDimension", 15, chordPoint);
  setReal("AcDbDiametricDimension", 40, leaderLength);
  setReal(kDim, 42, (chordPoint - farChordPoint).length());
  const AcGeVector3d out = chordPoint - farChordPoint;
  setPoint(kDim, 11, chordPoint + out * (leaderLength / std::max(out.length(), 1e-12)));
  initText(dimText, dimStyle);
}
AcGePoint3d AcDbDiametricDimension::chordPoint() const { return pointOf("AcDbDiametricDimension", 15); }
AcGePoint3d AcDbDiametricDimension::farChordPoint() const { return pointOf(kDim, 10); }
double AcDbDiametricDimension::leaderLength() const { return realOf("AcDbDiametricDimension", 40, 0); }
Acad::ErrorStatus AcDbDiametricDimension::setLeaderLength(double length) { return writeReal("AcDbDiametricDimension", 40, length); }

namespace {
constexpr int kOrdinateXType = 64;
}
AcDbOrdinateDimension::AcDbOrdinateDimension(bool useXAxis, const AcGePoint3d& definingPoint, const AcGePoint3d& leaderEndPoint,
                                             const ACHAR* dimText, AcDbObjectId dimStyle)
    : AcDbOrdinateDimension() {
  if (useXAxis) setInt(kDim, 70, intOf(kDim, 70, 38) | kOrdinateXType);
  setPoint("AcDbOrdinateDimension", 13, definingPoint);
  setPoint("AcDbOrdinateDimension", 14, leaderEndPoint);
  setReal(kDim, 42, std::fabs(useXAxis ? definingPoint.x : definingPoint.y));
  setPoint(kDim, 11, leaderEndPoint);
  initText(dimText, dimStyle);
}
bool AcDbOrdinateDimension::isUsingXAxis() const { return (intOf(kDim, 70, 0) & kOrdinateXType) != 0; }
Acad::ErrorStatus AcDbOrdinateDimension::useXAxis() { return writeInt(kDim, 70, intOf(kDim, 70, 38) | kOrdinateXType); }
Acad::ErrorStatus AcDbOrdinateDimension::useYAxis() { return writeInt(kDim, 70, intOf(kDim, 70, 38) & ~static_cast<long long>(kOrdinateXType)); }
AcGePoint3d AcDbOrdinateDimension::origin() const { return pointOf(kDim, 10); }
Acad::ErrorStatus AcDbOrdinateDimension::setOrigin(const AcGePoint3d& p) { return writePoint(kDim, 10, p); }
AcGePoint3d AcDbOrdinateDimension::definingPoint() const { return pointOf("AcDbOrdinateDimension", 13); }
AcGePoint3d AcDbOrdinateDimension::leaderEndPoint() const { return pointOf("AcDbOrdinateDimension", 14); }

namespace {
constexpr const char* kArcDim = "AcDbArcDimension";
// The arc symbol variable's values: before the text, above it, none.
constexpr int kArcSymbolTypes = 3;
double angleAbout(const AcGePoint3d& center, const AcGePoint3d& p) {
  const double a = std::atan2(p.y - center.y, p.x - center.x);
  return a < 0 ? a + 2 * kPi : a;
}
}  // namespace

// Type 5 with the "block used by this dimension only" flag (32), as CAD programs write it.
AcDbArcDimension::AcDbArcDimension() {
  initDimension(37, kArcDim);
  setPoint(kArcDim, 13, AcGePoint3d());
  setPoint(kArcDim, 14, AcGePoint3d());
  setPoint(kArcDim, 15, AcGePoint3d());
  setInt(kArcDim, 70, 0);
  setReal(kArcDim, 40, 0);
  setReal(kArcDim, 41, 0);
  setInt(kArcDim, 71, 0);
  setPoint(kArcDim, 16, AcGePoint3d());
  setPoint(kArcDim, 17, AcGePoint3d());
}
AcDbArcDimension::AcDbArcDimension(const AcGePoint3d& centerPoint, const AcGePoint3d& xLine1Point,
                                   const AcGePoint3d& xLine2Point, const AcGePoint3d& arcPoint, const ACHAR* dimText,
                                   AcDbObjectId dimStyle)
    : AcDbArcDimension() {
  setPoint(kArcDim, 13, xLine1Point);
  setPoint(kArcDim, 14, xLine2Point);
  setPoint(kArcDim, 15, centerPoint);
  setReal(kArcDim, 40, angleAbout(centerPoint, xLine1Point));
  setReal(kArcDim, 41, angleAbout(centerPoint, xLine2Point));
  setPoint(kDim, 10, arcPoint);
  setPoint(kDim, 11, arcPoint);
  setReal(kDim, 42, nwArcLength());
  initText(dimText, dimStyle);
}
double AcDbArcDimension::nwArcLength() const {
  const AcGePoint3d center = centerPoint(), first = xLine1Point();
  return first.distanceTo(center) * sweptAngle(center, first - center, xLine2Point() - center, arcPoint());
}
Acad::ErrorStatus AcDbArcDimension::writeGeometryPoint(int code, const AcGePoint3d& p) {
  if (Acad::ErrorStatus s = writePoint(code == 10 ? kDim : kArcDim, code, p); s != Acad::eOk) return s;
  setReal(kDim, 42, nwArcLength());
  return Acad::eOk;
}
AcGePoint3d AcDbArcDimension::arcPoint() const { return pointOf(kDim, 10); }
Acad::ErrorStatus AcDbArcDimension::setArcPoint(const AcGePoint3d& p) { return writeGeometryPoint(10, p); }
AcGePoint3d AcDbArcDimension::xLine1Point() const { return pointOf(kArcDim, 13); }
Acad::ErrorStatus AcDbArcDimension::setXLine1Point(const AcGePoint3d& p) { return writeGeometryPoint(13, p); }
AcGePoint3d AcDbArcDimension::xLine2Point() const { return pointOf(kArcDim, 14); }
Acad::ErrorStatus AcDbArcDimension::setXLine2Point(const AcGePoint3d& p) { return writeGeometryPoint(14, p); }
AcGePoint3d AcDbArcDimension::centerPoint() const { return pointOf(kArcDim, 15); }
Acad::ErrorStatus AcDbArcDimension::setCenterPoint(const AcGePoint3d& p) { return writeGeometryPoint(15, p); }
double AcDbArcDimension::arcStartParam() const { return realOf(kArcDim, 40, 0); }
Acad::ErrorStatus AcDbArcDimension::setArcStartParam(double param) { return writeReal(kArcDim, 40, param); }
double AcDbArcDimension::arcEndParam() const { return realOf(kArcDim, 41, 0); }
Acad::ErrorStatus AcDbArcDimension::setArcEndParam(double param) { return writeReal(kArcDim, 41, param); }
bool AcDbArcDimension::isPartial() const { return intOf(kArcDim, 70, 0) != 0; }
Acad::ErrorStatus AcDbArcDimension::setIsPartial(bool partial) { return writeInt(kArcDim, 70, partial ? 1 : 0); }
bool AcDbArcDimension::hasLeader() const { return intOf(kArcDim, 71, 0) != 0; }
Acad::ErrorStatus AcDbArcDimension::setHasLeader(bool leader) { return writeInt(kArcDim, 71, leader ? 1 : 0); }
AcGePoint3d AcDbArcDimension::leader1Point() const { return pointOf(kArcDim, 16); }
Acad::ErrorStatus AcDbArcDimension::setLeader1Point(const AcGePoint3d& p) { return writePoint(kArcDim, 16, p); }
AcGePoint3d AcDbArcDimension::leader2Point() const { return pointOf(kArcDim, 17); }
Acad::ErrorStatus AcDbArcDimension::setLeader2Point(const AcGePoint3d& p) { return writePoint(kArcDim, 17, p); }
int AcDbArcDimension::arcSymbolType() const { return dimInt(L"DIMARCSYM"); }
Acad::ErrorStatus AcDbArcDimension::setArcSymbolType(int type) {
  if (type < 0 || type >= kArcSymbolTypes) return Acad::eInvalidInput;
  return nwSetOverride(L"DIMARCSYM", std::to_string(type));
}

NW_DEFINE_DIMENSION(AcDbRadialDimensionLarge, 40, "AcDbRadialDimensionLarge")
#undef NW_DEFINE_DIMENSION

Acad::ErrorStatus AcDbDimension::nwSetDimensionBlock(AcDbObjectId block) {
  AcDbBlockTableRecord* record = nullptr;
  if (Acad::ErrorStatus s = acdbOpenObject(record, block, AcDb::kForRead); s != Acad::eOk) return s;
  const std::wstring name = record->name();
  record->close();
  return writeText(kDim, 2, name);
}
Acad::ErrorStatus AcDbDimension::nwSetMeasurement(double value) { return writeReal(kDim, 42, value); }
double AcDbDimension::rotation() const { return realOf("AcDbAlignedDimension", 50, 0) * kDegree; }
Acad::ErrorStatus AcDbDimension::setRotation(double angle) { return writeReal("AcDbAlignedDimension", 50, angle / kDegree); }
int AcDbDimension::dimensionType() const { return static_cast<int>(intOf(kDim, 70, 0) & 7); }
AcDbObjectId AcDbDimension::dimensionBlockId() const {
  AcDbDatabase* db = database();
  return db ? db->nwImpl().findRecord(nw::cad::TableKind::BlockRecord, textOf(kDim, 2)) : AcDbObjectId();
}
AcDbObjectId AcDbDimension::dimensionStyle() const {
  AcDbDatabase* db = database();
  return db ? db->nwImpl().findRecord(nw::cad::TableKind::Dimstyle, textOf(kDim, 3, L"Standard")) : AcDbObjectId();
}
Acad::ErrorStatus AcDbDimension::setDimensionStyle(AcDbObjectId style) {
  NW_WRITE_GUARD;
  AcDbDimStyleTableRecord* record = nullptr;
  if (Acad::ErrorStatus s = acdbOpenObject(record, style, AcDb::kForRead); s != Acad::eOk) return s;
  setText(kDim, 3, record->name());
  record->close();
  return Acad::eOk;
}
std::wstring AcDbDimension::dimensionText() const { return textOf(kDim, 1); }
Acad::ErrorStatus AcDbDimension::setDimensionText(const ACHAR* text) { return writeText(kDim, 1, text ? text : L""); }
AcGePoint3d AcDbDimension::textPosition() const { return pointOf(kDim, 11); }
Acad::ErrorStatus AcDbDimension::setTextPosition(const AcGePoint3d& p) { return writePoint(kDim, 11, p); }
AcGePoint3d AcDbDimension::dimLinePoint() const { return pointOf(kDim, 10); }
double AcDbDimension::measurement() const { return realOf(kDim, 42, -1); }
double AcDbDimension::textRotation() const { return realOf(kDim, 53, 0) * kDegree; }
AcGeVector3d AcDbDimension::normal() const { return pointOf(kDim, 210, kZ).asVector(); }

namespace {
using Overrides = std::vector<std::pair<int, Group>>;

bool isAcadApp(const Group& g) { return g.code == 1001 && nw::cad::sameName(g.value, std::string_view("ACAD")); }

// The DSTYLE overrides: pairs of 1070 (code) and a value group inside the "ACAD" xdata.
Overrides dimOverrides(const GroupList& xdata) {
  Overrides out;
  bool inAcad = false, inStyle = false;
  for (std::size_t i = 0; i < xdata.size(); ++i) {
    const Group& g = xdata[i];
    if (g.code == 1001) inAcad = isAcadApp(g), inStyle = false;
    else if (inAcad && g.code == 1000 && g.value == "DSTYLE") inStyle = true;
    else if (inStyle && g.code == 1002 && g.value == "}") inStyle = false;
    else if (inStyle && g.code == 1070 && i + 1 < xdata.size()) {
      out.push_back({static_cast<int>(nw::parseInteger(g.value).value_or(0)), xdata[i + 1]});
      ++i;
    }
  }
  return out;
}

// The "ACAD" xdata with its DSTYLE list replaced by `overrides` (none: no list); the
// application's other groups are kept.
GroupList acadXdataWith(const GroupList& xdata, const Overrides& overrides) {
  GroupList out{{1001, "ACAD"}};
  bool inAcad = false, inStyle = false;
  for (const Group& g : xdata) {
    if (g.code == 1001) {
      inAcad = isAcadApp(g), inStyle = false;
      continue;
    }
    if (!inAcad) continue;
    if (g.code == 1000 && g.value == "DSTYLE") {
      inStyle = true;
      continue;
    }
    if (inStyle) {
      // The list itself, up to its closing brace.
      if (g.code == 1002 && g.value == "}") inStyle = false;
      continue;
    }
    out.push_back(g);
  }
  if (overrides.empty()) return out;
  out.push_back({1000, "DSTYLE"});
  out.push_back({1002, "{"});
  for (const auto& [code, value] : overrides) {
    out.push_back({1070, std::to_string(code)});
    out.push_back(value);
  }
  out.push_back({1002, "}"});
  return out;
}

// The xdata group that holds a dimension variable of DXF code `code`.
Group overrideValue(int code, std::string_view value) {
  switch (nw::dxf::valueKind(code)) {
    case nw::dxf::ValueKind::Real: return {1040, std::string(value)};
    case nw::dxf::ValueKind::Handle: return {1005, std::string(value)};
    case nw::dxf::ValueKind::Text: return {1000, std::string(value)};
    default: return {1070, std::string(value)};
  }
}

// Two values of one dimension variable mean the same (numbers compared as numbers, handles
// and texts as they are written, handles without case).
bool sameVarValue(int code, const std::string& a, const std::string& b) {
  if (a == b) return true;
  switch (nw::dxf::valueKind(code)) {
    case nw::dxf::ValueKind::Text: return false;
    case nw::dxf::ValueKind::Handle: {
      std::uint64_t ha = 0, hb = 0;
      return nw::dxf::parseHandle(a, ha) && nw::dxf::parseHandle(b, hb) && ha == hb;
    }
    default: {
      const auto da = nw::parseDouble(a), db = nw::parseDouble(b);
      return da && db && *da == *db;
    }
  }
}
}  // namespace

Acad::ErrorStatus AcDbDimension::storeOverrides(const std::vector<std::pair<int, Group>>& overrides) {
  resbuf* chain = nw::cad::groupsToResbuf(database(), acadXdataWith(nwXdataGroups(), overrides));
  const Acad::ErrorStatus status = setXData(chain);
  acutRelRb(chain);
  return status;
}

bool AcDbDimension::nwVar(std::wstring_view name, Group& value) const {
  int code = nw::cad::dimVarCode(name);
  if (code == 0) return false;
  for (const auto& [c, v] : dimOverrides(nwXdataGroups()))
    if (c == code) {
      value = Group{code, v.value};
      return true;
    }
  AcDbDimStyleTableRecord* style = nullptr;
  if (acdbOpenObject(style, dimensionStyle(), AcDb::kForRead) == Acad::eOk) {
    bool found = style->nwGetVar(name, value);
    style->close();
    if (found) return true;
  }
  value = Group{code, nw::cad::dimVarDefault(name)};
  return true;
}
double AcDbDimension::dimReal(std::wstring_view name) const {
  Group g;
  return nwVar(name, g) ? nw::parseDouble(g.value).value_or(0) : 0;
}
int AcDbDimension::dimInt(std::wstring_view name) const {
  Group g;
  return nwVar(name, g) ? static_cast<int>(nw::parseInteger(g.value).value_or(0)) : 0;
}
AcCmColor AcDbDimension::dimclrt() const {
  AcCmColor c;
  c.setColorIndex(static_cast<Adesk::UInt16>(dimInt(L"DIMCLRT")));
  return c;
}
AcCmColor AcDbDimension::dimclre() const {
  AcCmColor c;
  c.setColorIndex(static_cast<Adesk::UInt16>(dimInt(L"DIMCLRE")));
  return c;
}
AcDbObjectId AcDbDimension::dimtxsty() const {
  Group g;
  std::uint64_t h = 0;
  if (!nwVar(L"DIMTXSTY", g) || !database() || !nw::dxf::parseHandle(g.value, h)) return AcDbObjectId();
  return database()->nwImpl().idOf(h);
}
Acad::ErrorStatus AcDbDimension::nwSetOverride(std::wstring_view name, std::string_view value) {
  NW_WRITE_GUARD;
  int code = nw::cad::dimVarCode(name);
  if (code == 0) return Acad::eInvalidInput;
  auto overrides = dimOverrides(nwXdataGroups());
  bool replaced = false;
  for (auto& [c, v] : overrides)
    if (c == code) v.value = std::string(value), replaced = true;
  if (!replaced) overrides.push_back({code, overrideValue(code, value)});
  return storeOverrides(overrides);
}
Acad::ErrorStatus AcDbDimension::setDimstyleData(AcDbDimStyleTableRecord* record) {
  NW_WRITE_GUARD;
  if (!record) return Acad::eNullObjectPointer;
  // The values the dimension follows without overrides: its style's (the record itself when
  // that is the style, which the caller may hold open for write).
  AcDbDimStyleTableRecord* style = nullptr;
  const AcDbObjectId styleId = dimensionStyle();
  const bool ownStyle = !styleId.isNull() && styleId == record->objectId();
  if (!ownStyle && acdbOpenObject(style, styleId, AcDb::kForRead) != Acad::eOk) style = nullptr;
  Overrides overrides;
  for (const std::wstring& name : AcDbDimStyleTableRecord::nwVarNames()) {
    Group wanted, followed;
    record->nwGetVar(name, wanted);
    if (ownStyle) followed = wanted;
    else if (!style || !style->nwGetVar(name, followed)) followed = Group{wanted.code, nw::cad::dimVarDefault(name)};
    if (!sameVarValue(wanted.code, wanted.value, followed.value))
      overrides.push_back({wanted.code, overrideValue(wanted.code, wanted.value)});
  }
  if (style) style->close();
  return storeOverrides(overrides);
}
Acad::ErrorStatus AcDbDimension::setDimstyleData(AcDbObjectId styleId) {
  AcDbDimStyleTableRecord* record = nullptr;
  if (Acad::ErrorStatus s = acdbOpenObject(record, styleId, AcDb::kForRead); s != Acad::eOk) return s;
  const Acad::ErrorStatus status = setDimstyleData(record);
  record->close();
  return status;
}
Acad::ErrorStatus AcDbDimension::getDimstyleData(AcDbDimStyleTableRecord*& record) const {
  auto data = std::make_unique<AcDbDimStyleTableRecord>();
  data->setName(textOf(kDim, 3, L"Standard").c_str());
  for (const std::wstring& name : AcDbDimStyleTableRecord::nwVarNames()) {
    Group value;
    if (nwVar(name, value))
      if (Acad::ErrorStatus s = data->nwSetVar(name, value.value); s != Acad::eOk) return s;
  }
  record = data.release();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbDimension::setDimclrt(const AcCmColor& c) { return nwSetOverride(L"DIMCLRT", std::to_string(c.colorIndex())); }
std::string AcDbDimension::realText(double v) { return nw::cad::realText(v); }

// ---- leaders, multilines, tables -----------------------------------------------------

AcDbLeader::AcDbLeader() {
  addSubclass("AcDbLeader");
  setText("AcDbLeader", 3, L"Standard");
  setInt("AcDbLeader", 71, 1);
  setInt("AcDbLeader", 72, 0);
  setInt("AcDbLeader", 76, 0);
}
int AcDbLeader::numVertices() const { return countCode(sectionGroups("AcDbLeader"), 10); }
AcGePoint3d AcDbLeader::vertexAt(int index) const {
  AcGePoint3d p;
  nthPoint(sectionGroups("AcDbLeader"), 10, index, p);
  return p;
}
Acad::ErrorStatus AcDbLeader::appendVertex(const AcGePoint3d& p) {
  NW_WRITE_GUARD;
  GroupList section = sectionGroups("AcDbLeader");
  std::size_t at = 0;
  for (std::size_t i = 0; i < section.size(); ++i)
    if (section[i].code == 10 || section[i].code == 20 || section[i].code == 30 || section[i].code == 76) at = i + 1;
  section.insert(section.begin() + static_cast<std::ptrdiff_t>(at),
                 {{10, nw::cad::realText(p.x)}, {20, nw::cad::realText(p.y)}, {30, nw::cad::realText(p.z)}});
  for (Group& g : section)
    if (g.code == 76) g.value = std::to_string(countCode(section, 10));
  replaceSection("AcDbLeader", section);
  return Acad::eOk;
}
bool AcDbLeader::hasArrowHead() const { return intOf("AcDbLeader", 71, 1) != 0; }
Acad::ErrorStatus AcDbLeader::enableArrowHead() { return writeInt("AcDbLeader", 71, 1); }
Acad::ErrorStatus AcDbLeader::disableArrowHead() { return writeInt("AcDbLeader", 71, 0); }
bool AcDbLeader::isSplined() const { return intOf("AcDbLeader", 72, 0) != 0; }
Acad::ErrorStatus AcDbLeader::setToSplineLeader() { return writeInt("AcDbLeader", 72, 1); }
Acad::ErrorStatus AcDbLeader::setToStraightLeader() { return writeInt("AcDbLeader", 72, 0); }
AcDbObjectId AcDbLeader::dimensionStyle() const {
  AcDbDatabase* db = database();
  return db ? db->nwImpl().findRecord(nw::cad::TableKind::Dimstyle, textOf("AcDbLeader", 3, L"Standard")) : AcDbObjectId();
}
Acad::ErrorStatus AcDbLeader::setDimensionStyle(AcDbObjectId style) {
  NW_WRITE_GUARD;
  AcDbDimStyleTableRecord* record = nullptr;
  if (Acad::ErrorStatus s = acdbOpenObject(record, style, AcDb::kForRead); s != Acad::eOk) return s;
  setText("AcDbLeader", 3, record->name());
  record->close();
  return Acad::eOk;
}
AcDbObjectId AcDbLeader::annotationObjId() const { return idOf("AcDbLeader", 340); }
Acad::ErrorStatus AcDbLeader::getGeomExtents(AcDbExtents& e) const {
  e = AcDbExtents();
  for (int i = 0; i < numVertices(); ++i) e.addPoint(vertexAt(i));
  return e.isEmpty() ? Acad::eInvalidExtents : Acad::eOk;
}


AcDbMline::AcDbMline() {
  addSubclass("AcDbMline");
  setText("AcDbMline", 2, L"STANDARD");
  setReal("AcDbMline", 40, 1);
  setInt("AcDbMline", 70, 0);
  setInt("AcDbMline", 71, 1);
  setInt("AcDbMline", 72, 0);
  setInt("AcDbMline", 73, 2);
}
AcDbObjectId AcDbMline::style() const { return idOf("AcDbMline", 340); }
std::wstring AcDbMline::styleName() const { return textOf("AcDbMline", 2); }
double AcDbMline::scale() const { return realOf("AcDbMline", 40, 1); }
int AcDbMline::justification() const { return static_cast<int>(intOf("AcDbMline", 70, 0)); }
int AcDbMline::numVertices() const { return static_cast<int>(intOf("AcDbMline", 72, 0)); }
AcGePoint3d AcDbMline::vertexAt(int index) const {
  AcGePoint3d p;
  nthPoint(sectionGroups("AcDbMline"), 11, index, p);
  return p;
}
bool AcDbMline::isClosed() const { return (intOf("AcDbMline", 71, 0) & 2) != 0; }
AcGeVector3d AcDbMline::normal() const { return pointOf("AcDbMline", 210, kZ).asVector(); }

namespace {
std::vector<AcGePoint3d> mlineVertices(const AcDbMline& mline) {
  std::vector<AcGePoint3d> vertices;
  for (int i = 0; i < mline.numVertices(); ++i) vertices.push_back(mline.vertexAt(i));
  return vertices;
}
AcGeVector3d unitOr(const AcGeVector3d& v, const AcGeVector3d& fallback) {
  const double length = v.length();
  return length > 1e-12 ? v * (1.0 / length) : fallback;
}
AcGeVector3d leftOf(const AcGeVector3d& d) { return AcGeVector3d(-d.y, d.x, 0); }
}  // namespace

Acad::ErrorStatus AcDbMline::setStyle(AcDbObjectId style) {
  NW_WRITE_GUARD;
  AcDbMlineStyle* record = nullptr;
  if (Acad::ErrorStatus s = acdbOpenObject(record, style, AcDb::kForRead); s != Acad::eOk) return s;
  setText("AcDbMline", 2, record->name());
  setInt("AcDbMline", 73, record->numElements());
  record->close();
  setId("AcDbMline", 340, style);
  return rebuild(mlineVertices(*this));
}
Acad::ErrorStatus AcDbMline::setNormal(const AcGeVector3d& n) {
  NW_WRITE_GUARD;
  if (n.length() < 1e-12) return Acad::eInvalidInput;
  setPoint("AcDbMline", 210, AcGePoint3d(n.x, n.y, n.z));
  return rebuild(mlineVertices(*this));
}
Acad::ErrorStatus AcDbMline::setScale(double scale) {
  NW_WRITE_GUARD;
  setReal("AcDbMline", 40, scale);
  return rebuild(mlineVertices(*this));
}
Acad::ErrorStatus AcDbMline::setJustification(int justification) {
  NW_WRITE_GUARD;
  if (justification < 0 || justification > 2) return Acad::eInvalidInput;
  setInt("AcDbMline", 70, justification);
  return rebuild(mlineVertices(*this));
}
Acad::ErrorStatus AcDbMline::appendSeg(const AcGePoint3d& point) {
  NW_WRITE_GUARD;
  std::vector<AcGePoint3d> vertices = mlineVertices(*this);
  vertices.push_back(point);
  return rebuild(vertices);
}
Acad::ErrorStatus AcDbMline::setClosedMline(bool closed) {
  NW_WRITE_GUARD;
  const long long flags = intOf("AcDbMline", 71, 1);
  setInt("AcDbMline", 71, closed ? (flags | 2) : (flags & ~2LL));
  return rebuild(mlineVertices(*this));
}

Acad::ErrorStatus AcDbMline::rebuild(const std::vector<AcGePoint3d>& vertices) {
  std::vector<double> offsets;
  AcDbMlineStyle* record = nullptr;
  if (acdbOpenObject(record, style(), AcDb::kForRead) == Acad::eOk) {
    for (int i = 0; i < record->numElements(); ++i) {
      double offset = 0;
      AcCmColor color;
      std::wstring linetype;
      if (record->getElementAt(i, offset, color, linetype) == Acad::eOk) offsets.push_back(offset);
    }
    record->close();
  }
  if (offsets.empty()) offsets = {0.5, -0.5};  // the "Standard" style
  const double top = *std::max_element(offsets.begin(), offsets.end()), bottom = *std::min_element(offsets.begin(), offsets.end());
  const int justification = this->justification();
  const double shift = justification == 0 ? -top : justification == 2 ? -bottom : 0;
  const double scale = this->scale();
  const bool closed = isClosed();
  GroupList groups;
  for (const Group& g : sectionGroups("AcDbMline")) {
    if (g.code == 10 || g.code == 20 || g.code == 30 || (g.code >= 11 && g.code <= 13) || (g.code >= 21 && g.code <= 23) ||
        (g.code >= 31 && g.code <= 33) || g.code == 74 || g.code == 41 || g.code == 75 || g.code == 42)
      continue;  // the geometry, written again below
    Group copy = g;
    if (g.code == 72) copy.value = std::to_string(vertices.size());
    if (g.code == 73) copy.value = std::to_string(offsets.size());
    groups.push_back(copy);
  }
  auto point = [&](int code, const AcGePoint3d& p) {
    groups.push_back({code, nw::cad::realText(p.x)});
    groups.push_back({code + 10, nw::cad::realText(p.y)});
    groups.push_back({code + 20, nw::cad::realText(p.z)});
  };
  if (!vertices.empty()) point(10, vertices.front());
  const std::size_t n = vertices.size();
  for (std::size_t i = 0; i < n; ++i) {
    const bool last = i + 1 == n;
    const AcGeVector3d out = unitOr((last ? (closed ? vertices[0] : vertices[i]) : vertices[i + 1]) - vertices[i],
                                    i > 0 ? unitOr(vertices[i] - vertices[i - 1], AcGeVector3d(1, 0, 0)) : AcGeVector3d(1, 0, 0));
    const bool hasIn = i > 0 || closed;
    const AcGeVector3d in = hasIn ? unitOr(vertices[i] - vertices[i > 0 ? i - 1 : n - 1], out) : out;
    const AcGeVector3d direction = last && !closed ? in : out;
    const AcGeVector3d miter = unitOr(leftOf(in) + leftOf(direction), leftOf(direction));
    const double stretch = std::max(miter.dotProduct(leftOf(direction)), 1e-6);  // miter length per offset
    point(11, vertices[i]);
    point(12, AcGePoint3d(direction.x, direction.y, direction.z));
    point(13, AcGePoint3d(miter.x, miter.y, miter.z));
    for (double offset : offsets) {
      groups.push_back({74, "2"});
      groups.push_back({41, nw::cad::realText((offset + shift) * scale / stretch)});
      groups.push_back({41, "0"});
      groups.push_back({75, "0"});
    }
  }
  // The normal comes after the start point, as the file lays it out.
  auto normal = std::find_if(groups.begin(), groups.end(), [](const Group& g) { return g.code == 210; });
  if (normal != groups.end()) {
    GroupList tail(normal, normal + std::min<std::ptrdiff_t>(3, groups.end() - normal));
    groups.erase(normal, normal + static_cast<std::ptrdiff_t>(tail.size()));
    auto start = std::find_if(groups.begin(), groups.end(), [](const Group& g) { return g.code == 30; });
    groups.insert(start == groups.end() ? groups.end() : start + 1, tail.begin(), tail.end());
  }
  replaceSection("AcDbMline", groups);
  return Acad::eOk;
}

AcDbTable::AcDbTable() { addSubclass("AcDbTable"); }
int AcDbTable::numRows() const { return static_cast<int>(intOf("AcDbTable", 91, 0)); }
int AcDbTable::numColumns() const { return static_cast<int>(intOf("AcDbTable", 92, 0)); }
std::wstring AcDbTable::textString(int row, int column) const {
  int wanted = row * numColumns() + column, cell = -1;
  GroupList section = sectionGroups("AcDbTable");
  for (const Group& g : section) {
    if (g.code == 171) ++cell;
    if (cell == wanted && (g.code == 1 || g.code == 302)) return nw::dxf::decodeValue(g.value);
    if (cell > wanted) break;
  }
  return {};
}
AcDbObjectId AcDbTable::tableStyle() const { return idOf("AcDbTable", 342); }

// ---- viewport ------------------------------------------------------------------------

namespace {
constexpr const char* kViewport = "AcDbViewport";
}

AcDbViewport::AcDbViewport() {
  addSubclass(kViewport);
  setPoint(kViewport, 10, AcGePoint3d());
  setReal(kViewport, 40, 1);
  setReal(kViewport, 41, 1);
  setInt(kViewport, 68, 1);
  setInt(kViewport, 69, 2);
  setPoint(kViewport, 12, AcGePoint3d(), false);
  setReal(kViewport, 45, 1);
  setInt(kViewport, 90, 0x8060);
}
AcGePoint3d AcDbViewport::centerPoint() const { return pointOf(kViewport, 10); }
Acad::ErrorStatus AcDbViewport::setCenterPoint(const AcGePoint3d& p) { return writePoint(kViewport, 10, p); }
double AcDbViewport::width() const { return realOf(kViewport, 40, 0); }
Acad::ErrorStatus AcDbViewport::setWidth(double w) { return writeReal(kViewport, 40, w); }
double AcDbViewport::height() const { return realOf(kViewport, 41, 0); }
Acad::ErrorStatus AcDbViewport::setHeight(double h) { return writeReal(kViewport, 41, h); }
AcGePoint2d AcDbViewport::viewCenter() const {
  AcGePoint3d p = pointOf(kViewport, 12);
  return AcGePoint2d(p.x, p.y);
}
Acad::ErrorStatus AcDbViewport::setViewCenter(const AcGePoint2d& p) { return writePoint(kViewport, 12, AcGePoint3d(p.x, p.y, 0), false); }
double AcDbViewport::viewHeight() const { return realOf(kViewport, 45, 0); }
Acad::ErrorStatus AcDbViewport::setViewHeight(double h) { return writeReal(kViewport, 45, h); }
AcGePoint3d AcDbViewport::viewTarget() const { return pointOf(kViewport, 17); }
AcGeVector3d AcDbViewport::viewDirection() const { return pointOf(kViewport, 16, kZ).asVector(); }
double AcDbViewport::twistAngle() const { return realOf(kViewport, 51, 0); }
int AcDbViewport::number() const { return static_cast<int>(intOf(kViewport, 69, 0)); }
int AcDbViewport::statusFlags() const { return static_cast<int>(intOf(kViewport, 90, 0)); }
bool AcDbViewport::isOn() const { return (statusFlags() & 0x20000) == 0 && intOf(kViewport, 68, 1) > 0; }
double AcDbViewport::customScale() const {
  double h = viewHeight();
  return h != 0 ? height() / h : 1;
}
std::vector<AcDbObjectId> AcDbViewport::nwFrozenLayers() const {
  std::vector<AcDbObjectId> out;
  for (int i = 0;; ++i) {
    const Group* g = findGroup(kViewport, 331, i);
    if (!g) break;
    out.push_back(idOf(kViewport, 331, i));
  }
  return out;
}
bool AcDbViewport::isLayerFrozenInViewport(AcDbObjectId layer) const {
  auto frozen = nwFrozenLayers();
  return std::find(frozen.begin(), frozen.end(), layer) != frozen.end();
}
Acad::ErrorStatus AcDbViewport::freezeLayersInViewport(const AcDbObjectIdArray& layers) {
  NW_WRITE_GUARD;
  GroupList groups = sectionGroups(kViewport);
  // AutoCAD writes the frozen layers after the grid flag (72), before the status (90).
  auto at = std::find_if(groups.begin(), groups.end(), [](const Group& g) { return g.code == 90; });
  for (auto g = groups.begin(); g != groups.end(); ++g)
    if (g->code == 72 || g->code == 331) at = g + 1;
  for (AcDbObjectId layer : layers) {
    if (layer.isNull() || isLayerFrozenInViewport(layer)) continue;
    at = groups.insert(at, {331, nw::cad::handleText(layer)}) + 1;
    replaceSection(kViewport, groups);
  }
  return Acad::eOk;
}
Acad::ErrorStatus AcDbViewport::getGeomExtents(AcDbExtents& e) const {
  AcGePoint3d c = centerPoint();
  double w = width() / 2, h = height() / 2;
  e = extentsOf({AcGePoint3d(c.x - w, c.y - h, c.z), AcGePoint3d(c.x + w, c.y + h, c.z)});
  return Acad::eOk;
}

// ---- images, OLE, block markers ----------------------------------------------

AcGePoint3d AcDbRasterImage::insertionPoint() const { return pointOf("", 10); }
AcDbObjectId AcDbRasterImage::imageDefId() const { return idOf("", 340); }
AcGePoint2d AcDbRasterImage::imageSize() const {
  const AcGePoint3d size = pointOf("", 13);
  return AcGePoint2d(size.x, size.y);
}
void AcDbRasterImage::getOrientation(AcGePoint3d& origin, AcGeVector3d& u, AcGeVector3d& v) const {
  const AcGePoint2d size = imageSize();
  origin = insertionPoint();
  u = (pointOf("", 11) - AcGePoint3d()) * size.x;
  v = (pointOf("", 12) - AcGePoint3d()) * size.y;
}
std::vector<AcGePoint3d> AcDbRasterImage::nwClipBoundary() const {
  std::vector<AcGePoint2d> pixels;
  for (const Group& g : nwGroups()) {
    if (g.code == 14) pixels.emplace_back(nw::parseDouble(g.value).value_or(0), 0);
    else if (g.code == 24 && !pixels.empty()) pixels.back().y = nw::parseDouble(g.value).value_or(0);
  }
  if (intOf("", 280, 1) == 0 || pixels.size() < 2) return {};
  if (pixels.size() == 2) pixels = {pixels[0], {pixels[1].x, pixels[0].y}, pixels[1], {pixels[0].x, pixels[1].y}};
  // Boundary pixels count from the image's top-left pixel centre, rows downward.
  const AcGeVector3d u = pointOf("", 11) - AcGePoint3d(), v = pointOf("", 12) - AcGePoint3d();
  const AcGePoint3d origin = insertionPoint() + u * 0.5 - v * 0.5;
  const double rows = imageSize().y;
  std::vector<AcGePoint3d> boundary;
  for (const AcGePoint2d& p : pixels) boundary.push_back(origin + u * p.x + v * (rows - p.y));
  return boundary;
}
AcDbRay::AcDbRay() {
  addSubclass("AcDbRay");
  setPoint("AcDbRay", 10, AcGePoint3d());
  setPoint("AcDbRay", 11, AcGePoint3d(1, 0, 0));
}
AcGePoint3d AcDbRay::basePoint() const { return pointOf("AcDbRay", 10); }
Acad::ErrorStatus AcDbRay::setBasePoint(const AcGePoint3d& p) { return writePoint("AcDbRay", 10, p); }
AcGeVector3d AcDbRay::unitDir() const { return pointOf("AcDbRay", 11, AcGePoint3d(1, 0, 0)) - AcGePoint3d(); }
Acad::ErrorStatus AcDbRay::setUnitDir(const AcGeVector3d& direction) {
  if (direction.length() < 1e-12) return Acad::eInvalidInput;
  return writePoint("AcDbRay", 11, AcGePoint3d() + direction.normal());
}
AcDbXline::AcDbXline() {
  addSubclass("AcDbXline");
  setPoint("AcDbXline", 10, AcGePoint3d());
  setPoint("AcDbXline", 11, AcGePoint3d(1, 0, 0));
}
AcGePoint3d AcDbXline::basePoint() const { return pointOf("AcDbXline", 10); }
Acad::ErrorStatus AcDbXline::setBasePoint(const AcGePoint3d& p) { return writePoint("AcDbXline", 10, p); }
AcGeVector3d AcDbXline::unitDir() const { return pointOf("AcDbXline", 11, AcGePoint3d(1, 0, 0)) - AcGePoint3d(); }
Acad::ErrorStatus AcDbXline::setUnitDir(const AcGeVector3d& direction) {
  if (direction.length() < 1e-12) return Acad::eInvalidInput;
  return writePoint("AcDbXline", 11, AcGePoint3d() + direction.normal());
}
AcGePoint3d AcDbOle2Frame::upperLeft() const { return pointOf("AcDbOle2Frame", 10); }
AcGePoint3d AcDbOle2Frame::lowerRight() const { return pointOf("AcDbOle2Frame", 11); }

AcDbBlockBegin::AcDbBlockBegin() {
  addSubclass("AcDbBlockBegin");
  setText("AcDbBlockBegin", 2, L"");
  setInt("AcDbBlockBegin", 70, 0);
  setPoint("AcDbBlockBegin", 10, AcGePoint3d());
  setText("AcDbBlockBegin", 3, L"");
  setText("AcDbBlockBegin", 1, L"");
}
std::wstring AcDbBlockBegin::nwName() const { return textOf("AcDbBlockBegin", 2); }
void AcDbBlockBegin::nwSetName(const std::wstring& name) {
  setText("AcDbBlockBegin", 2, name);
  if (findGroup("AcDbBlockBegin", 3)) setText("AcDbBlockBegin", 3, name);
}
AcGePoint3d AcDbBlockBegin::nwOrigin() const { return pointOf("AcDbBlockBegin", 10); }
void AcDbBlockBegin::nwSetOrigin(const AcGePoint3d& origin) { setPoint("AcDbBlockBegin", 10, origin); }
std::wstring AcDbBlockBegin::nwPathName() const { return textOf("AcDbBlockBegin", 1); }
void AcDbBlockBegin::nwSetPathName(const std::wstring& path) { setText("AcDbBlockBegin", 1, path); }
std::wstring AcDbBlockBegin::nwDescription() const { return textOf("AcDbBlockBegin", 4); }
void AcDbBlockBegin::nwSetDescription(const std::wstring& text) { setText("AcDbBlockBegin", 4, text); }
void AcDbBlockBegin::nwSetFlags(int flags) { setInt("AcDbBlockBegin", 70, flags); }

AcDbBlockEnd::AcDbBlockEnd() { addSubclass("AcDbBlockEnd"); }
