// The other entity classes (points, leaders, multilines and tables, viewports, images, OLE
// frames, solids and bodies, shapes and the block markers): typed access to their DXF groups.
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

// Implements entity classes as typed readers and writers over stored DXF groups, addressed by
// subclass name and group code. Constructors add the subclass marker and the groups a new entity
// starts with, and many getters give a default for a missing group. A simple property changes one
// group in place. Edits to repeated groups, such as leader vertices or a viewport's frozen layers,
// copy the section, change it and put it back with replaceSection. The multiline setters end in
// rebuild, which works out the groups of each vertex again from the vertex list, so they must
// store their own value first.
NW_RX_DEFINE_MEMBERS(AcDbPoint)
NW_RX_DEFINE_MEMBERS(AcDbLeader)
NW_RX_DEFINE_MEMBERS(AcDbMline)
NW_RX_DEFINE_MEMBERS(AcDbTable)
NW_RX_DEFINE_MEMBERS(AcDbViewport)
NW_RX_DEFINE_MEMBERS(AcDbRasterImage)
NW_RX_DEFINE_MEMBERS(AcDbWipeout)
NW_RX_DEFINE_MEMBERS(AcDbOle2Frame)
NW_RX_DEFINE_MEMBERS(AcDb3dSolid)
NW_RX_DEFINE_MEMBERS(AcDbBody)
NW_RX_DEFINE_MEMBERS(AcDbShape)
NW_RX_DEFINE_MEMBERS(AcDbBlockBegin)
NW_RX_DEFINE_MEMBERS(AcDbBlockEnd)

using namespace nw::cad::ents;

// ---- point ---------------------------------------------------------------------------

AcDbPoint::AcDbPoint() {
  addSubclass("AcDbPoint");
  setPoint("AcDbPoint", 10, AcGePoint3d());
}
// The default constructor has already written the point at the origin; this call replaces it.
AcDbPoint::AcDbPoint(const AcGePoint3d& position) : AcDbPoint() { setPoint("AcDbPoint", 10, position); }
AcGePoint3d AcDbPoint::position() const { return pointOf("AcDbPoint", 10); }
std::optional<AcDbObject::PointTexts> nw::cad::pointPositionTexts(const GroupsView& groups) {
  return pointTextsIn(groups, "AcDbPoint", 10);
}
Acad::ErrorStatus AcDbPoint::setPosition(const AcGePoint3d& p) { return writePoint("AcDbPoint", 10, p); }
Acad::ErrorStatus AcDbPoint::getGeomExtents(AcDbExtents& e) const {
  // The box has no size, since both corners are the position, but it is valid.
  e = extentsOf({position()});
  return Acad::eOk;
}

// ---- leaders, multilines, tables -----------------------------------------------------

AcDbLeader::AcDbLeader() {
  addSubclass("AcDbLeader");
  setText("AcDbLeader", 3, L"Standard");
  setInt("AcDbLeader", 71, 1);
  setInt("AcDbLeader", 72, 0);
  // Group 76 is the vertex count, which appendVertex keeps in step with the points.
  setInt("AcDbLeader", 76, 0);
}
// Counts the x coordinates that are present and does not rely on the stored count in group 76.
int AcDbLeader::numVertices() const { return countCode(sectionGroups("AcDbLeader"), 10); }
AcGePoint3d AcDbLeader::vertexAt(int index) const {
  AcGePoint3d p;
  nthPoint(sectionGroups("AcDbLeader"), 10, index, p);
  return p;
}
Acad::ErrorStatus AcDbLeader::appendVertex(const AcGePoint3d& p) {
  NW_WRITE_GUARD;
  GroupList section = sectionGroups("AcDbLeader");
  // Finds the place after the last coordinate or the count, whichever comes later. The first
  // vertex thus lands right after group 76, and later ones after the z of the vertex before.
  std::size_t at = 0;
  for (std::size_t i = 0; i < section.size(); ++i)
    if (section[i].code == 10 || section[i].code == 20 || section[i].code == 30 || section[i].code == 76) at = i + 1;
  section.insert(section.begin() + static_cast<std::ptrdiff_t>(at),
                 {{10, nw::cad::realText(p.x)}, {20, nw::cad::realText(p.y)}, {30, nw::cad::realText(p.z)}});
  // The count is taken after the insertion and so includes the new point: a leader with two
  // vertices now says 3.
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
  // The style is held by name, so it is looked up on each call; without group 3 the name is
  // "Standard".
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
  // The box covers the vertices only, not the arrowhead or the annotation. A leader without
  // vertices has no extents.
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
  // Two elements match the two offsets that rebuild uses when no style can be opened.
  setInt("AcDbMline", 73, 2);
}
AcDbObjectId AcDbMline::style() const { return idOf("AcDbMline", 340); }
std::wstring AcDbMline::styleName() const { return textOf("AcDbMline", 2); }
double AcDbMline::scale() const { return realOf("AcDbMline", 40, 1); }
int AcDbMline::justification() const { return static_cast<int>(intOf("AcDbMline", 70, 0)); }
// This is the stored count, which rebuild sets to the number of vertices it writes.
int AcDbMline::numVertices() const { return static_cast<int>(intOf("AcDbMline", 72, 0)); }
AcGePoint3d AcDbMline::vertexAt(int index) const {
  AcGePoint3d p;
  // The vertices are in group 11; group 10 holds only the start point, a copy of the first vertex.
  nthPoint(sectionGroups("AcDbMline"), 11, index, p);
  return p;
}
bool AcDbMline::isClosed() const { return (intOf("AcDbMline", 71, 0) & 2) != 0; }
AcGeVector3d AcDbMline::normal() const { return pointOf("AcDbMline", 210, kZ).asVector(); }

namespace {
std::vector<AcGePoint3d> mlineVertices(const AcDbMline& mline) {
  std::vector<AcGePoint3d> vertices;
  // The points are copied out because rebuild drops the groups they are read from.
  for (int i = 0; i < mline.numVertices(); ++i) vertices.push_back(mline.vertexAt(i));
  return vertices;
}
AcGeVector3d unitOr(const AcGeVector3d& v, const AcGeVector3d& fallback) {
  const double length = v.length();
  // Coincident points give a vector of almost no length, which cannot be scaled to 1; the fallback
  // direction stands in for it.
  return length > 1e-12 ? v * (1.0 / length) : fallback;
}
// A quarter turn counterclockwise in the XY plane: (1, 0, 0) gives (0, 1, 0). The z part is
// dropped.
AcGeVector3d leftOf(const AcGeVector3d& d) { return AcGeVector3d(-d.y, d.x, 0); }
}  // namespace

Acad::ErrorStatus AcDbMline::setStyle(AcDbObjectId style) {
  NW_WRITE_GUARD;
  AcDbMlineStyle* record = nullptr;
  if (Acad::ErrorStatus s = acdbOpenObject(record, style, AcDb::kForRead); s != Acad::eOk) return s;
  setText("AcDbMline", 2, record->name());
  setInt("AcDbMline", 73, record->numElements());
  record->close();
  // The id must be stored before rebuild runs, because rebuild opens style() to read the element
  // offsets.
  setId("AcDbMline", 340, style);
  return rebuild(mlineVertices(*this));
}
Acad::ErrorStatus AcDbMline::setNormal(const AcGeVector3d& n) {
  NW_WRITE_GUARD;
  // A vector of no length has no direction and is refused; any other is stored as given, without
  // being scaled to 1.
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
  // 0 aligns the top element with the vertices, 1 the zero line and 2 the bottom element.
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
  // Only bit 2 changes: flags 1 become 3 when closed and 1 again when opened. The rebuild is
  // needed because the miters at both ends depend on it.
  setInt("AcDbMline", 71, closed ? (flags | 2) : (flags & ~2LL));
  return rebuild(mlineVertices(*this));
}

// Writes the section again for the given vertices: the other groups are kept, the counts are
// updated, and each vertex gets its point, direction, miter and element distances. The style,
// scale, justification and closed flag are read from the stored groups.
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
  // The local variable hides the method of the same name, hence this->.
  const int justification = this->justification();
  // Moves the offsets so that the chosen edge lies on the vertices. With 0.5 and -0.5, top gives 0
  // and -1, bottom gives 1 and 0, and the middle setting leaves them alone.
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
  // Without vertices there is no start point either.
  if (!vertices.empty()) point(10, vertices.front());
  const std::size_t n = vertices.size();
  for (std::size_t i = 0; i < n; ++i) {
    const bool last = i + 1 == n;
    // The direction to the next vertex. The last one of a closed multiline looks to the first; the
    // last one of an open multiline has no next, so the difference is zero and the incoming
    // direction is used. The x axis serves when there is no usable incoming direction.
    const AcGeVector3d out = unitOr((last ? (closed ? vertices[0] : vertices[i]) : vertices[i + 1]) - vertices[i],
                                    i > 0 ? unitOr(vertices[i] - vertices[i - 1], AcGeVector3d(1, 0, 0)) : AcGeVector3d(1, 0, 0));
    const bool hasIn = i > 0 || closed;
    // The first vertex of a closed multiline is entered from the last one. The first of an open
    // multiline has no incoming segment and uses the outgoing direction, which makes its end
    // square.
    const AcGeVector3d in = hasIn ? unitOr(vertices[i] - vertices[i > 0 ? i - 1 : n - 1], out) : out;
    const AcGeVector3d direction = last && !closed ? in : out;
    // The sum of both left normals bisects the corner. When the path turns straight back they
    // cancel out, and the normal of the direction is used.
    const AcGeVector3d miter = unitOr(leftOf(in) + leftOf(direction), leftOf(direction));
    // This is the cosine of half the turn. At a right angle it is about 0.7071, so an offset of
    // 0.5 lies 0.7071 along the miter. The lower limit keeps the division below from dividing by
    // zero when the path doubles back.
    const double stretch = std::max(miter.dotProduct(leftOf(direction)), 1e-6);  // miter length per offset
    point(11, vertices[i]);
    point(12, AcGePoint3d(direction.x, direction.y, direction.z));
    point(13, AcGePoint3d(miter.x, miter.y, miter.z));
    for (double offset : offsets) {
      // Each element has two parameters, the distance along the miter and a start of 0 for its
      // line, followed by a count of no fill parameters.
      groups.push_back({74, "2"});
      groups.push_back({41, nw::cad::realText((offset + shift) * scale / stretch)});
      groups.push_back({41, "0"});
      groups.push_back({75, "0"});
    }
  }
  // The normal comes after the start point, as the file lays it out.
  auto normal = std::find_if(groups.begin(), groups.end(), [](const Group& g) { return g.code == 210; });
  if (normal != groups.end()) {
    // The normal is groups 210, 220 and 230; the minimum keeps the range inside a list that ends
    // early.
    GroupList tail(normal, normal + std::min<std::ptrdiff_t>(3, groups.end() - normal));
    groups.erase(normal, normal + static_cast<std::ptrdiff_t>(tail.size()));
    // The search comes after the erase, which invalidates earlier iterators. Code 30 occurs only
    // in the start point, as the vertices use 31; without a start point the normal goes to the
    // end.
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
  // Cells are stored row by row. With three columns, row 2 and column 1 give 7, the eighth cell.
  // The counter starts at -1 because the first group 171 opens cell 0.
  int wanted = row * numColumns() + column, cell = -1;
  GroupList section = sectionGroups("AcDbTable");
  for (const Group& g : section) {
    if (g.code == 171) ++cell;
    // The first text group of the cell is the answer; a cell without one gives an empty string.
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
  // Number 1 belongs to the paper space's own viewport, so a new one starts at 2.
  setInt(kViewport, 69, 2);
  // The view centre is a two-dimensional point, hence the false here and in setViewCenter.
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
// On needs two things: the off bit of the status flags clear, and a positive group 68. Zero or a
// negative value there counts as off, and a missing group as on.
bool AcDbViewport::isOn() const { return (statusFlags() & 0x20000) == 0 && intOf(kViewport, 68, 1) > 0; }
double AcDbViewport::customScale() const {
  double h = viewHeight();
  // Paper height over view height: a viewport 5 high that shows 50 units has scale 0.1. A view
  // height of 0, also the answer for a missing group, gives 1 instead of a division by zero.
  return h != 0 ? height() / h : 1;
}
std::vector<AcDbObjectId> AcDbViewport::nwFrozenLayers() const {
  std::vector<AcDbObjectId> out;
  for (int i = 0;; ++i) {
    // Group 331 repeats once for each frozen layer; the first index without a value ends the list.
    if (!valueText(kViewport, 331, i)) break;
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
  // The position moves past the last 72 or 331, so new layers follow those already frozen. The
  // status group found above serves only when neither is present.
  for (auto g = groups.begin(); g != groups.end(); ++g)
    if (g->code == 72 || g->code == 331) at = g + 1;
  for (AcDbObjectId layer : layers) {
    if (layer.isNull() || isLayerFrozenInViewport(layer)) continue;
    // Inserting can move the list in memory, so the position is taken from the result, one past
    // the new group.
    at = groups.insert(at, {331, nw::cad::handleText(layer)}) + 1;
    // The section goes back inside the loop because isLayerFrozenInViewport reads the stored
    // groups. That way a layer given twice is added once.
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
  // Groups 11 and 12 are the steps of a single pixel, so they are multiplied by the size in
  // pixels: 640 pixels of 0.01 make a side of 6.4. Subtracting the origin turns the stored point
  // into a vector.
  u = (pointOf("", 11) - AcGePoint3d()) * size.x;
  v = (pointOf("", 12) - AcGePoint3d()) * size.y;
}
std::vector<AcGePoint3d> AcDbRasterImage::nwClipBoundary() const {
  std::vector<AcGePoint2d> pixels;
  for (const Group& g : nwGroups()) {
    // An x opens a new boundary point and the y that follows completes it; a y before any x is
    // ignored.
    if (g.code == 14) pixels.emplace_back(nw::parseDouble(g.value).value_or(0), 0);
    else if (g.code == 24 && !pixels.empty()) pixels.back().y = nw::parseDouble(g.value).value_or(0);
  }
  // An empty result means that there is no clipping: it is switched off, or there are fewer than
  // two points.
  if (intOf("", 280, 1) == 0 || pixels.size() < 2) return {};
  // Two points are opposite corners of a rectangle and become its four corners in order around it.
  if (pixels.size() == 2) pixels = {pixels[0], {pixels[1].x, pixels[0].y}, pixels[1], {pixels[0].x, pixels[1].y}};
  // Boundary pixels count from the image's top-left pixel centre, rows downward.
  const AcGeVector3d u = pointOf("", 11) - AcGePoint3d(), v = pointOf("", 12) - AcGePoint3d();
  const AcGePoint3d origin = insertionPoint() + u * 0.5 - v * 0.5;
  const double rows = imageSize().y;
  std::vector<AcGePoint3d> boundary;
  // With 100 rows, the boundary point (-0.5, -0.5) comes out at 0 across and 100 up, the top-left
  // corner of the image. Subtracting from the row count turns the downward rows into the upward v
  // direction.
  for (const AcGePoint2d& p : pixels) boundary.push_back(origin + u * p.x + v * (rows - p.y));
  return boundary;
}
AcGePoint3d AcDbOle2Frame::upperLeft() const { return pointOf("AcDbOle2Frame", 10); }
AcGePoint3d AcDbOle2Frame::lowerRight() const { return pointOf("AcDbOle2Frame", 11); }

// The default groups appended as they stand: every block record made adds a block begin, most
// only to have it replaced by a copy's.
AcDbBlockBegin::AcDbBlockBegin() {
  // While a file is being read its own groups fill the object, and these defaults would come on
  // top.
  if (nw::cad::ReadConstruction::inProgress()) return;
  const std::string zero = nw::cad::realText(0);
  GroupList& groups = bodyGroups();
  // The list includes the subclass marker, so addSubclass is not called.
  groups.insert(groups.end(), {{100, "AcDbBlockBegin"}, {2, ""}, {70, "0"}, {10, zero}, {20, zero}, {30, zero}, {3, ""}, {1, ""}});
}
std::wstring AcDbBlockBegin::nwName() const { return textOf("AcDbBlockBegin", 2); }
void AcDbBlockBegin::nwSetName(const std::wstring& name) {
  // During reading the name stays as the file has it.
  if (nw::cad::ReadConstruction::inProgress()) return;
  const std::string encoded = nw::dxf::encodeValue(name);
  ensureGroup("AcDbBlockBegin", 2).value = encoded;
  // The block's name is stored twice, in groups 2 and 3. The second is updated only when present,
  // so none is added to a block that came without it.
  if (const Group* copy = findGroup("AcDbBlockBegin", 3)) const_cast<Group&>(*copy).value = encoded;
}
AcGePoint3d AcDbBlockBegin::nwOrigin() const { return pointOf("AcDbBlockBegin", 10); }
void AcDbBlockBegin::nwSetOrigin(const AcGePoint3d& origin) { setPoint("AcDbBlockBegin", 10, origin); }
std::wstring AcDbBlockBegin::nwPathName() const { return textOf("AcDbBlockBegin", 1); }
void AcDbBlockBegin::nwSetPathName(const std::wstring& path) { setText("AcDbBlockBegin", 1, path); }
std::wstring AcDbBlockBegin::nwDescription() const { return textOf("AcDbBlockBegin", 4); }
// Group 4 is not among the constructor's defaults, so a new block begin has no description group
// until this is called.
void AcDbBlockBegin::nwSetDescription(const std::wstring& text) { setText("AcDbBlockBegin", 4, text); }
void AcDbBlockBegin::nwSetFlags(int flags) { setInt("AcDbBlockBegin", 70, flags); }

// The marker is all a block end holds of its own.
AcDbBlockEnd::AcDbBlockEnd() { addSubclass("AcDbBlockEnd"); }
