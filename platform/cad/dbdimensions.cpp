// The dimension entities: typed access to their DXF groups.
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

// Dimension objects keep their data as DXF groups filed under subclass names, and the typed
// accessors read and write those groups directly. Default constructors lay out the subclasses
// through initDimension; the constructors with arguments delegate to them, then store points,
// measurement, text position, text and style. Block and style are stored by name and looked up in
// the database on demand. Style variables resolve in nwVar: first the overrides in the "ACAD"
// xdata, then the named style, then a built-in default. Changes to variables rebuild the override
// list and go back through storeOverrides.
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

using namespace nw::cad::ents;

// ---- dimensions ----------------------------------------------------------------------

namespace {
constexpr const char* kDim = "AcDbDimension";
}

namespace nw::cad {
// A code of 0 means the name is no dimension variable; nwVar and nwSetOverride both refuse such
// names.
int dimVarCode(std::wstring_view name);
const char* dimVarDefault(std::wstring_view name);
AcDbObjectId dimTextStyle(const AcDbDatabase* database, AcDbObjectId named);
}  // namespace nw::cad

// Lays down the common subclass with its groups before the kind's own subclass, the order in which
// a DXF dimension lists them. The block name starts empty and the style name as "Standard", so a
// dimension built without a style still names one. Both points start at the origin until a
// constructor or setter writes them.
void AcDbDimension::initDimension(int type, std::string_view subclass) {
  addSubclass(kDim);
  setText(kDim, 2, L"");
  setPoint(kDim, 10, AcGePoint3d());
  setPoint(kDim, 11, AcGePoint3d());
  setInt(kDim, 70, type);
  setText(kDim, 3, L"Standard");
  addSubclass(subclass);
}
// TYPE goes into group 70 as is: the low three bits are the kind that dimensionType returns and 32
// is the flag for a block used by this dimension alone. For example 37 is 32 + 5, and 37 & 7 gives
// 5.
#define NW_DEFINE_DIMENSION(CLASS, TYPE, SUBCLASS) \
  CLASS::CLASS() { initDimension(TYPE, SUBCLASS); }
NW_DEFINE_DIMENSION(AcDbAlignedDimension, 33, "AcDbAlignedDimension")
AcDbRotatedDimension::AcDbRotatedDimension() {
  // A rotated dimension carries the aligned subclass as well as its own. The extension points and
  // the angle live in the aligned one, which is where rotation, setRotation and the shared linear
  // accessors look for them; moving group 50 to the other subclass would make rotation read 0.
  initDimension(32, "AcDbAlignedDimension");
  setReal("AcDbAlignedDimension", 50, 0);
  addSubclass("AcDbRotatedDimension");
}
// One set of accessors serves both linear kinds because both store groups 13 and 14 under
// "AcDbAlignedDimension". The dimension line point is in the common subclass, where dimLinePoint
// reads it.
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
  // The inner fmod can be negative, since it keeps the sign of the difference; adding a full turn
  // and reducing again brings the angle into one positive turn. From 90 to 0 degrees: -90, then
  // 270.
  const auto ccw = [](double from, double to) { return std::fmod(std::fmod(to - from, 2 * kPi) + 2 * kPi, 2 * kPi); };
  const double a1 = angleOf(ray1), a2 = angleOf(ray2), at = angleOf(arcPoint - vertex);
  const double sweep = ccw(a1, a2);
  return ccw(a1, at) <= sweep ? sweep : 2 * kPi - sweep;
}
// Where two lines meet (their starts when parallel).
AcGePoint3d crossing(const AcGePoint3d& p1, const AcGeVector3d& d1, const AcGePoint3d& p2, const AcGeVector3d& d2) {
  const double det = d1.x * d2.y - d1.y * d2.x;
  // A determinant near zero means parallel lines or a direction of no length; returning here
  // avoids dividing by it.
  if (std::fabs(det) < 1e-12) return p1;
  const double t = ((p2.x - p1.x) * d2.y - (p2.y - p1.y) * d2.x) / det;
  return p1 + d1 * t;
}
}  // namespace

// Null text writes no group 1, and dimensionText then reads empty. A null style keeps the
// "Standard" set by initDimension, and so does a style that cannot be opened, because the status
// of setDimensionStyle is dropped here.
void AcDbDimension::initText(const ACHAR* text, AcDbObjectId style) {
  if (text) setText(kDim, 1, text);
  if (!style.isNull()) setDimensionStyle(style);
}

AcDb2LineAngularDimension::AcDb2LineAngularDimension(const AcGePoint3d& xLine1Start, const AcGePoint3d& xLine1End,
                                                     const AcGePoint3d& xLine2Start, const AcGePoint3d& xLine2End,
                                                     const AcGePoint3d& arcPoint, const ACHAR* dimText, AcDbObjectId dimStyle)
    : AcDb2LineAngularDimension() {
  // The second line's end goes to the common group 10 and the arc point to group 16. The
  // three-point kind below does it differently and keeps its arc point in group 10, so
  // dimLinePoint returns a different sort of point for each.
  setPoint("AcDb2LineAngularDimension", 13, xLine1Start);
  setPoint("AcDb2LineAngularDimension", 14, xLine1End);
  setPoint("AcDb2LineAngularDimension", 15, xLine2Start);
  setPoint("AcDb2LineAngularDimension", 16, arcPoint);
  setPoint(kDim, 10, xLine2End);
  // The vertex is not stored; it is worked out from the two lines just to measure the angle. The
  // rays run from each line's start to its end, so swapping the ends of one line changes which
  // angle is measured.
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
  // The vertex is given here, so the rays are simply the directions from it to the extension
  // points. The angle is stored in radians.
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
  // The measurement is the radius, the distance from centre to chord point.
  setReal(kDim, 42, (chordPoint - center).length());
  const AcGeVector3d out = chordPoint - center;
  // The text sits leaderLength past the chord point on the line from the centre. With centre
  // (0,0), chord point (3,4) and length 10, the factor is 10 / 5 = 2 and the text lands at (9,12).
  // When both points coincide the lower bound keeps the division defined, and as the direction is
  // zero the text stays on the chord point.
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
  // Group 10 holds the far end of the diameter here, where the radial kind holds the centre.
  setPoint(kDim, 10, farChordPoint);
  setPoint("AcDbDiametricDimension", 15, chordPoint);
  setReal("AcDbDiametricDimension", 40, leaderLength);
  // The distance between the two chord points is the full diameter, so it is stored without
  // doubling.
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
// This bit of group 70 marks an ordinate dimension that measures x; when it is clear the dimension
// measures y. It lies outside the three kind bits, so switching axes leaves dimensionType
// unchanged.
constexpr int kOrdinateXType = 64;
}
AcDbOrdinateDimension::AcDbOrdinateDimension(bool useXAxis, const AcGePoint3d& definingPoint, const AcGePoint3d& leaderEndPoint,
                                             const ACHAR* dimText, AcDbObjectId dimStyle)
    : AcDbOrdinateDimension() {
  // Sets the bit without losing the kind and the block flag: 38 | 64 = 102.
  if (useXAxis) setInt(kDim, 70, intOf(kDim, 70, 38) | kOrdinateXType);
  setPoint("AcDbOrdinateDimension", 13, definingPoint);
  setPoint("AcDbOrdinateDimension", 14, leaderEndPoint);
  // The origin is still the (0,0,0) from initDimension at this point, so the coordinate itself is
  // the distance. A defining point of (-7,3) measures 7 along x and 3 along y.
  setReal(kDim, 42, std::fabs(useXAxis ? definingPoint.x : definingPoint.y));
  setPoint(kDim, 11, leaderEndPoint);
  initText(dimText, dimStyle);
}
bool AcDbOrdinateDimension::isUsingXAxis() const { return (intOf(kDim, 70, 0) & kOrdinateXType) != 0; }
Acad::ErrorStatus AcDbOrdinateDimension::useXAxis() { return writeInt(kDim, 70, intOf(kDim, 70, 38) | kOrdinateXType); }
// Clears the axis bit alone, so 102 becomes 38 again. The fallback of 38 applies when group 70 is
// absent and keeps the entity an ordinate dimension.
Acad::ErrorStatus AcDbOrdinateDimension::useYAxis() { return writeInt(kDim, 70, intOf(kDim, 70, 38) & ~static_cast<long long>(kOrdinateXType)); }
AcGePoint3d AcDbOrdinateDimension::origin() const { return pointOf(kDim, 10); }
Acad::ErrorStatus AcDbOrdinateDimension::setOrigin(const AcGePoint3d& p) { return writePoint(kDim, 10, p); }
AcGePoint3d AcDbOrdinateDimension::definingPoint() const { return pointOf("AcDbOrdinateDimension", 13); }
AcGePoint3d AcDbOrdinateDimension::leaderEndPoint() const { return pointOf("AcDbOrdinateDimension", 14); }

namespace {
constexpr const char* kArcDim = "AcDbArcDimension";
// The arc symbol variable's values: before the text, above it, none.
constexpr int kArcSymbolTypes = 3;
// Turns the range of atan2, which is negative below the centre, into angles counted from 0 up to a
// full turn in radians. A point straight below the centre gives -pi/2 and so 3 pi/2.
double angleAbout(const AcGePoint3d& center, const AcGePoint3d& p) {
  const double a = std::atan2(p.y - center.y, p.x - center.x);
  return a < 0 ? a + 2 * kPi : a;
}
}  // namespace

// Type 5 with the "block used by this dimension only" flag (32), as CAD programs write it.
AcDbArcDimension::AcDbArcDimension() {
  // Each group of the subclass gets a starting value, so a default-made dimension already holds
  // the full set: not partial, no leader, both angles 0.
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
  // The start and end angles are kept in radians, unlike the rotation in group 50, which is stored
  // in degrees.
  setReal(kArcDim, 40, angleAbout(centerPoint, xLine1Point));
  setReal(kArcDim, 41, angleAbout(centerPoint, xLine2Point));
  setPoint(kDim, 10, arcPoint);
  setPoint(kDim, 11, arcPoint);
  // Must come after the centre, both extension points and the arc point are stored, because
  // nwArcLength reads them back from the groups.
  setReal(kDim, 42, nwArcLength());
  initText(dimText, dimStyle);
}
// Radius times swept angle, with the radius taken from the first extension point and not from the
// arc point, which just places the dimension arc and picks the side. With centre (0,0), points
// (2,0) and (0,2) and arc point (3,3), the result is 2 * pi/2, about 3.14; an arc point of (-3,-3)
// picks the other side and gives 2 * 3 pi/2, about 9.42.
double AcDbArcDimension::nwArcLength() const {
  const AcGePoint3d center = centerPoint(), first = xLine1Point();
  return first.distanceTo(center) * sweptAngle(center, first - center, xLine2Point() - center, arcPoint());
}
// The path for the four points that the length depends on, so that group 42 follows each change.
// Code 10 belongs to the common subclass and the others to the arc subclass. If the write fails
// the stored length is left as it was.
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
// Leader points do not enter the arc length, so this setter writes the group without recomputing
// the measurement.
Acad::ErrorStatus AcDbArcDimension::setLeader1Point(const AcGePoint3d& p) { return writePoint(kArcDim, 16, p); }
AcGePoint3d AcDbArcDimension::leader2Point() const { return pointOf(kArcDim, 17); }
Acad::ErrorStatus AcDbArcDimension::setLeader2Point(const AcGePoint3d& p) { return writePoint(kArcDim, 17, p); }
// The symbol is a style variable and not a group of the entity, so it resolves through nwVar and
// may come from the dimension's style.
int AcDbArcDimension::arcSymbolType() const { return dimInt(L"DIMARCSYM"); }
Acad::ErrorStatus AcDbArcDimension::setArcSymbolType(int type) {
  // Accepts 0, 1 and 2; other values are refused before the xdata is touched.
  if (type < 0 || type >= kArcSymbolTypes) return Acad::eInvalidInput;
  return nwSetOverride(L"DIMARCSYM", std::to_string(type));
}

NW_DEFINE_DIMENSION(AcDbRadialDimensionLarge, 40, "AcDbRadialDimensionLarge")
#undef NW_DEFINE_DIMENSION

Acad::ErrorStatus AcDbDimension::nwSetDimensionBlock(AcDbObjectId block) {
  // The record is opened just to learn its name, which is what group 2 stores, and is closed
  // before the dimension is written. An id that cannot be opened leaves the old name in place.
  AcDbBlockTableRecord* record = nullptr;
  if (Acad::ErrorStatus s = acdbOpenObject(record, block, AcDb::kForRead); s != Acad::eOk) return s;
  const std::wstring name = record->name();
  record->close();
  return writeText(kDim, 2, name);
}
// Stores a value the caller has worked out; nothing here checks it against the points.
Acad::ErrorStatus AcDbDimension::nwSetMeasurement(double value) { return writeReal(kDim, 42, value); }
// Group 50 is in degrees and callers work in radians. A dimension without that group reads as 0.
double AcDbDimension::rotation() const { return realOf("AcDbAlignedDimension", 50, 0) * kDegree; }
Acad::ErrorStatus AcDbDimension::setRotation(double angle) { return writeReal("AcDbAlignedDimension", 50, angle / kDegree); }
int AcDbDimension::dimensionType() const { return static_cast<int>(intOf(kDim, 70, 0) & 7); }
// Looks the stored name up in the block table on each call. The result is null for a dimension
// that is not in a database.
AcDbObjectId AcDbDimension::dimensionBlockId() const {
  AcDbDatabase* db = database();
  return db ? db->nwImpl().findRecord(nw::cad::TableKind::BlockRecord, textOf(kDim, 2)) : AcDbObjectId();
}
Acad::ErrorStatus AcDbDimension::subErase(bool erasing) {
  const AcDbObjectId block = dimensionBlockId();
  // Records the block in the database's set of blocks whose dimension was erased; the block itself
  // is not erased here. A non-null block id implies a database, as dimensionBlockId returns null
  // without one, so the pointer needs no check of its own.
  if (erasing && !block.isNull()) database()->nwImpl().erasedDimensionBlocks.insert(block.stub());
  return Acad::eOk;
}
AcDbObjectId AcDbDimension::dimensionStyle() const {
  AcDbDatabase* db = database();
  return db ? db->nwImpl().findRecord(nw::cad::TableKind::Dimstyle, textOf(kDim, 3, L"Standard")) : AcDbObjectId();
}
// The style must open for reading before group 3 is changed, so a bad id leaves the current style
// name. Overrides in the xdata are not touched and still win over the new style's values.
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
std::optional<AcDbObject::PointTexts> nw::cad::dimensionTextPositionTexts(const GroupsView& groups) {
  return pointTextsIn(groups, kDim, 11);
}
Acad::ErrorStatus AcDbDimension::setTextPosition(const AcGePoint3d& p) { return writePoint(kDim, 11, p); }
AcGePoint3d AcDbDimension::dimLinePoint() const { return pointOf(kDim, 10); }
// A result of -1 means that no measurement is stored.
double AcDbDimension::measurement() const { return realOf(kDim, 42, -1); }
double AcDbDimension::textRotation() const { return realOf(kDim, 53, 0) * kDegree; }
// Without group 210 the normal is the z axis, the DXF default.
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
    // A new application name ends any open list, so a missing closing brace cannot carry over into
    // another application's data. The opening brace matches none of the branches and is passed
    // over.
    if (g.code == 1001) inAcad = isAcadApp(g), inStyle = false;
    else if (inAcad && g.code == 1000 && g.value == "DSTYLE") inStyle = true;
    else if (inStyle && g.code == 1002 && g.value == "}") inStyle = false;
    else if (inStyle && g.code == 1070 && i + 1 < xdata.size()) {
      out.push_back({static_cast<int>(nw::parseInteger(g.value).value_or(0)), xdata[i + 1]});
      // Steps over the value group. An integer value is itself a 1070 group and would otherwise be
      // taken for the next variable's code.
      ++i;
    }
  }
  return out;
}

// The "ACAD" xdata with its DSTYLE list replaced by `overrides` (none: no list); the
// application's other groups are kept.
GroupList acadXdataWith(const GroupList& xdata, const Overrides& overrides) {
  // The application name comes first even when the dimension had no "ACAD" xdata, since xdata
  // groups must follow the name of their application.
  GroupList out{{1001, "ACAD"}};
  bool inAcad = false, inStyle = false;
  for (const Group& g : xdata) {
    if (g.code == 1001) {
      inAcad = isAcadApp(g), inStyle = false;
      continue;
    }
    // Other applications' groups are left out of the result; setXData replaces the data of the
    // applications named in the chain and keeps the rest.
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
  // Xdata has its own codes for each kind of value: a real variable such as code 40 is stored as
  // 1040, a handle as 1005, a text as 1000. Everything else goes in as a 1070 integer.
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
  // Settles equal spellings at once, so the Text case below is reached just for texts that differ.
  // Reals "2.5" and "2.50" still match through the number comparison; a value that does not parse
  // counts as different.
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
  // The chain belongs to this method: setXData takes its own copy, so it is released afterwards
  // whether or not the call succeeded.
  resbuf* chain = nw::cad::groupsToResbuf(database(), acadXdataWith(nwXdataGroups(), overrides));
  const Acad::ErrorStatus status = setXData(chain);
  acutRelRb(chain);
  return status;
}

// Resolves a variable in order of precedence and returns false just for an unknown name. If the
// style cannot be opened, or lacks the variable, the built-in default is used, so a dimension
// outside a database still gets an answer.
bool AcDbDimension::nwVar(std::wstring_view name, Group& value) const {
  int code = nw::cad::dimVarCode(name);
  if (code == 0) return false;
  for (const auto& [c, v] : dimOverrides(nwXdataGroups()))
    if (c == code) {
      // The override is handed out under the variable's DXF code and not the xdata code it was
      // stored with, so an override and a built-in default look alike to the caller.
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
  // An unknown name and a value that does not parse both come out as 0; dimInt does the same.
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
  // The database is checked before the handle is parsed, so idOf below is reached just when there
  // is a database to ask. In the other cases a null id goes to dimTextStyle.
  const bool named = nwVar(L"DIMTXSTY", g) && database() && nw::dxf::parseHandle(g.value, h);
  return nw::cad::dimTextStyle(database(), named ? database()->nwImpl().idOf(h) : AcDbObjectId());
}
// Reads the whole list, changes one entry and writes the list back, so the other overrides
// survive. The value is stored even if it equals the style's own, unlike in setDimstyleData.
Acad::ErrorStatus AcDbDimension::nwSetOverride(std::wstring_view name, std::string_view value) {
  NW_WRITE_GUARD;
  int code = nw::cad::dimVarCode(name);
  if (code == 0) return Acad::eInvalidInput;
  auto overrides = dimOverrides(nwXdataGroups());
  bool replaced = false;
  // An existing entry keeps its xdata group code and gets a new value; if the list names the
  // variable twice, both entries change. A new entry gets its group code from overrideValue.
  for (auto& [c, v] : overrides)
    if (c == code) v.value = std::string(value), replaced = true;
  if (!replaced) overrides.push_back({code, overrideValue(code, value)});
  return storeOverrides(overrides);
}
// Makes the dimension look as the record says while still following its own style: the old
// overrides are discarded and just the differences are stored. If the record has a text height of
// 0.25 and the style 0.18, that height becomes an override; variables that agree are left to the
// style.
Acad::ErrorStatus AcDbDimension::setDimstyleData(AcDbDimStyleTableRecord* record) {
  NW_WRITE_GUARD;
  if (!record) return Acad::eNullObjectPointer;
  // The values the dimension follows without overrides: its style's (the record itself when
  // that is the style, which the caller may hold open for write).
  AcDbDimStyleTableRecord* style = nullptr;
  const AcDbObjectId styleId = dimensionStyle();
  // The null check matters because a record outside a database has a null id too, and would
  // otherwise pass for the style of a dimension that has none.
  const bool ownStyle = !styleId.isNull() && styleId == record->objectId();
  if (!ownStyle && acdbOpenObject(style, styleId, AcDb::kForRead) != Acad::eOk) style = nullptr;
  Overrides overrides;
  for (const std::wstring& name : AcDbDimStyleTableRecord::nwVarNames()) {
    Group wanted, followed;
    record->nwGetVar(name, wanted);
    // Comparing the record with itself finds no differences, so passing the dimension's own style
    // clears its overrides.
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
// Fills a new record with the values in effect, overrides included, under the style's name. The
// record is not added to a database, and on success the caller owns it. On failure the partly
// filled record is freed and the caller's pointer keeps its old value.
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
// The colour is kept by its index alone, the form in which dimclrt reads it back.
Acad::ErrorStatus AcDbDimension::setDimclrt(const AcCmColor& c) { return nwSetOverride(L"DIMCLRT", std::to_string(c.colorIndex())); }
std::string AcDbDimension::realText(double v) { return nw::cad::realText(v); }
