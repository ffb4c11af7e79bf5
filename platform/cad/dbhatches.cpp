// Hatches and the filled areas (faces, solids and traces, regions): typed access to their DXF
// groups.
#include "platform/cad/dbents.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "platform/cad/dbapserv.h"
#include "platform/cad/dbdict.h"
#include "platform/cad/dbdynblk.h"
#include "platform/cad/dbentsimpl.h"
#include "platform/cad/dbimpl.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/dbtransform.h"
#include "platform/cad/dxf/dxftext.h"
#include "platform/cad/hatchpatterns.h"
#include "platform/cad/render/textlayout.h"
#include "platform/cad/rxbuiltins.h"
#include "platform/win/numtext.h"

using nw::cad::Group;
using nw::cad::GroupList;

// Turns typed calls on hatches, faces and solids into reads and edits of the code/value groups
// each object holds per subclass name; no value is cached beside them. Simple values are read or
// written in place by code. The larger hatch edits take a copy of the whole section, change it and
// put it back with replaceSection, so a change not put back is lost. A hatch's pattern lines are
// derived data: changing its pattern, scale, angle or doubling stores that group first and then
// rebuilds the lines from what is stored. Faces and solids share four corner points through
// helpers on AcDbEntity.
NW_RX_DEFINE_MEMBERS(AcDbHatch)
NW_RX_DEFINE_MEMBERS(AcDbFace)
NW_RX_DEFINE_MEMBERS(AcDbSolid)
NW_RX_DEFINE_MEMBERS(AcDbTrace)
NW_RX_DEFINE_MEMBERS(AcDbRegion)

using namespace nw::cad::ents;

// ---- hatch ---------------------------------------------------------------------------

AcDbHatch::AcDbHatch() {
  addSubclass("AcDbHatch");
  setPoint("AcDbHatch", 10, AcGePoint3d());
  setPoint("AcDbHatch", 210, kZ);
  setText("AcDbHatch", 2, L"SOLID");
  setInt("AcDbHatch", 70, 1);
  // Starts at zero loops, and the group has to be there: appendLoop raises this count and refuses
  // a section without it.
  setInt("AcDbHatch", 71, 0);
  setInt("AcDbHatch", 91, 0);
  // Also ends the boundary paths: appendLoop inserts each new loop in front of this group.
  setInt("AcDbHatch", 75, 1);
  setInt("AcDbHatch", 76, 1);
  setInt("AcDbHatch", 98, 0);
}
std::wstring AcDbHatch::patternName() const { return textOf("AcDbHatch", 2); }
AcDbHatch::HatchPatternType AcDbHatch::patternType() const {
  return static_cast<HatchPatternType>(intOf("AcDbHatch", 76, 1));
}
// Name, type and fill flag are stored before the lines are rebuilt, because writePatternDefinition
// reads all three back from the section. A null name is refused before anything changes.
Acad::ErrorStatus AcDbHatch::setPattern(HatchPatternType type, const ACHAR* name) {
  NW_WRITE_GUARD;
  if (!name) return Acad::eInvalidInput;
  setText("AcDbHatch", 2, name);
  setInt("AcDbHatch", 76, type);
  // The fill flag follows from the name alone, whatever type is passed.
  setInt("AcDbHatch", 70, nw::cad::sameName(std::wstring_view(name), L"SOLID") ? 1 : 0);
  writePatternDefinition();
  return Acad::eOk;
}
double AcDbHatch::patternScale() const { return realOf("AcDbHatch", 41, 1); }
Acad::ErrorStatus AcDbHatch::setPatternScale(double scale) {
  NW_WRITE_GUARD;
  // Written as a negated comparison so that NaN is refused along with zero and negative scales.
  if (!(scale > 0)) return Acad::eInvalidInput;
  return writePatternGroup(41, nw::cad::realText(scale));
}
// Stored in degrees, returned in radians: a group 52 of 90 comes back as about 1.5708.
// setPatternAngle divides by the same factor.
double AcDbHatch::patternAngle() const { return realOf("AcDbHatch", 52, 0) * kDegree; }
Acad::ErrorStatus AcDbHatch::setPatternAngle(double angle) { return writePatternGroup(52, nw::cad::realText(angle / kDegree)); }
// Spacing and scale are the same group 41, so setting either one changes the other.
double AcDbHatch::patternSpace() const { return realOf("AcDbHatch", 41, 1); }
Acad::ErrorStatus AcDbHatch::setPatternSpace(double space) { return setPatternScale(space); }
bool AcDbHatch::patternDouble() const { return intOf("AcDbHatch", 77, 0) != 0; }
Acad::ErrorStatus AcDbHatch::setPatternDouble(bool isDouble) { return writePatternGroup(77, isDouble ? "1" : "0"); }
// Sets one of the groups that follow the pattern type (76), keeping them in the order 52, 41, 77,
// and then rebuilds the pattern lines. Without a group 76 there is no place to order by, so the
// value is appended and the lines are left alone.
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
  // Passes the groups that rank before the new one; a code outside kOrder ranks 4 and stops the
  // walk. Writing 41 into 76, 52, 77 passes 52 (rank 1) and stops at 77 (rank 3), so 41 goes
  // between them.
  auto at = type + 1;
  while (at != groups.end() && rank(at->code) < rank(code)) ++at;
  if (at != groups.end() && at->code == code) at->value = std::move(value);
  else groups.insert(at, {code, std::move(value)});
  // Must come before the rebuild, which takes its own copy of the section and would otherwise use
  // the old angle or scale.
  replaceSection("AcDbHatch", groups);
  writePatternDefinition();
  return Acad::eOk;
}
// Replaces the line definitions (78 and the groups after it) with ones worked out from the stored
// type, name, angle, scale and doubling. A solid fill, a pattern that is not found or a section
// without group 76 leaves the groups untouched.
void AcDbHatch::writePatternDefinition() {
  if (isSolidFill()) return;
  std::vector<nw::cad::PatternFamily> families;
  if (patternType() == kUserDefined) {
    // One family of unbroken lines a unit apart; the scaling below turns that unit into the
    // pattern's spacing. Doubling adds the same family at 90 degrees.
    families.push_back({0, 0, 0, 0, 1, {}});
    if (patternDouble()) families.push_back({90, 0, 0, 0, 1, {}});
  } else {
    // A hatch not yet in a database takes its measurement setting from the working drawing, if
    // there is one.
    const AcDbDatabase* drawing = database() ? database() : acdbHostApplicationServices()->workingDatabase();
    auto found = nw::cad::findHatchPattern(patternName(), drawing && drawing->measurement());
    // A pattern the host's files do not hold keeps the lines it came with.
    if (!found) return;
    families = std::move(*found);
  }
  GroupList groups = sectionGroups("AcDbHatch");
  auto at = std::find_if(groups.begin(), groups.end(), [](const Group& g) { return g.code == 76; });
  if (at == groups.end()) return;
  ++at;
  while (at != groups.end() && (at->code == 52 || at->code == 41 || at->code == 77)) ++at;
  // Drops the old definition: the line count and the unbroken run of line codes after it. The
  // first other code ends the run, so later groups stay. If there is no 78 here, nothing is erased
  // and the new lines go in at this point.
  if (at != groups.end() && at->code == 78) {
    static constexpr int kLineCodes[] = {53, 43, 44, 45, 46, 79, 49};
    auto end = std::next(at);
    while (end != groups.end() && std::find(std::begin(kLineCodes), std::end(kLineCodes), end->code) != std::end(kLineCodes)) ++end;
    at = groups.erase(at, end);
  }
  // The lines as DXF keeps them: turned by the hatch's angle and scaled by its scale (the
  // spacing of a user-defined pattern), each step turned with its own lines.
  const double scale = patternScale(), angle = patternAngle();
  const auto turned = [](double x, double y, double by) {
    return std::pair{x * std::cos(by) - y * std::sin(by), x * std::sin(by) + y * std::cos(by)};
  };
  GroupList lines = {{78, std::to_string(families.size())}};
  for (const nw::cad::PatternFamily& family : families) {
    // Origins turn by the hatch's angle alone, steps by the family's angle as well. For a
    // user-defined pattern with spacing 2 and angle 90, the step (0, 2) becomes about (-2, 0) and
    // group 53 is 90.
    const double lineAngle = family.angle * kDegree + angle;
    const auto [baseX, baseY] = turned(family.originX * scale, family.originY * scale, angle);
    const auto [stepX, stepY] = turned(family.deltaX * scale, family.deltaY * scale, lineAngle);
    lines.insert(lines.end(), {{53, nw::cad::realText(nw::cad::normalizedAngle(lineAngle) / kDegree)},
                               {43, nw::cad::realText(baseX)}, {44, nw::cad::realText(baseY)},
                               {45, nw::cad::realText(stepX)}, {46, nw::cad::realText(stepY)},
                               {79, std::to_string(family.dashes.size())}});
    for (double dash : family.dashes) lines.push_back({49, nw::cad::realText(dash * scale)});
  }
  groups.insert(at, lines.begin(), lines.end());
  replaceSection("AcDbHatch", groups);
}
bool AcDbHatch::isSolidFill() const { return intOf("AcDbHatch", 70, 0) == 1; }
bool AcDbHatch::associative() const { return intOf("AcDbHatch", 71, 0) == 1; }
Acad::ErrorStatus AcDbHatch::setAssociative(bool isAssociative) { return writeInt("AcDbHatch", 71, isAssociative ? 1 : 0); }
// Collects the ids over all loops in filed order, without merging: an object named by two loops is
// listed twice.
Acad::ErrorStatus AcDbHatch::getAssocObjIds(AcDbObjectIdArray& ids) const {
  ids.clear();
  for (int i = 0; findGroup("AcDbHatch", 330, i); ++i) ids.append(idOf("AcDbHatch", 330, i));
  return Acad::eOk;
}
Acad::ErrorStatus AcDbHatch::removeAssocObjIds() {
  NW_WRITE_GUARD;
  // A loop's count (97) is followed by its objects; a spline edge's fit point count, also 97,
  // by its points, which stay.
  const GroupList groups = sectionGroups("AcDbHatch");
  GroupList kept;
  kept.reserve(groups.size());
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (groups[i].code == 330) continue;
    // Looks ahead in the untouched copy, since the 330 groups never reach kept. So 97=2, 330, 330
    // becomes 97=0, while a 97 followed by any other code keeps its value.
    const bool objectCount = groups[i].code == 97 && i + 1 < groups.size() && groups[i + 1].code == 330;
    kept.push_back(objectCount ? Group{97, "0"} : groups[i]);
  }
  replaceSection("AcDbHatch", kept);
  return Acad::eOk;
}
int AcDbHatch::numLoops() const { return static_cast<int>(intOf("AcDbHatch", 91, 0)); }
std::vector<int> AcDbHatch::nwLoopTypes() const {
  std::vector<int> types;
  // An unreadable type counts as 0 rather than being skipped, so later entries keep their
  // positions.
  for (const Group& g : sectionGroups("AcDbHatch"))
    if (g.code == 92) types.push_back(static_cast<int>(nw::parseInteger(g.value).value_or(0)));
  return types;
}
// Adds a closed polyline boundary with no source objects. It needs at least two vertices, and
// bulges either empty or one per vertex. Three vertices without bulges file as 92, 72=0, 73=1,
// 93=3, three pairs of 10 and 20, then 97=0.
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
  // Updated before the insert, which may move the elements and leave count dangling. An unreadable
  // count is taken as 0 and becomes 1.
  count->value = std::to_string(nw::parseInteger(count->value).value_or(0) + 1);
  groups.insert(end, loop.begin(), loop.end());
  replaceSection("AcDbHatch", groups);
  return Acad::eOk;
}
int AcDbHatch::numPatternDefinitions() const { return static_cast<int>(intOf("AcDbHatch", 78, 0)); }
double AcDbHatch::elevation() const { return pointOf("AcDbHatch", 10).z; }
AcGeVector3d AcDbHatch::normal() const { return pointOf("AcDbHatch", 210, kZ).asVector(); }

// ---- face, solid ---------------------------------------------------------------------

void AcDbEntity::initCorners(std::string_view subclass, const AcGePoint3d* corners) {
  // Corners 0 to 3 are groups 10 to 13. Null puts all four at the origin; otherwise corners must
  // point to four points.
  for (int k = 0; k < 4; ++k) setPoint(subclass, 10 + k, corners ? corners[k] : AcGePoint3d());
}
Acad::ErrorStatus AcDbEntity::cornerAt(std::string_view subclass, int index, AcGePoint3d& p) const {
  // A bad index returns before p is written, so the caller's point keeps its value.
  if (index < 0 || index > 3) return Acad::eInvalidIndex;
  p = pointOf(subclass, 10 + index);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbEntity::setCornerAt(std::string_view subclass, int index, const AcGePoint3d& p) {
  if (index < 0 || index > 3) return Acad::eInvalidIndex;
  return writePoint(subclass, 10 + index, p);
}
Acad::ErrorStatus AcDbEntity::cornerExtents(std::string_view subclass, AcDbExtents& e) const {
  // Starts afresh, so whatever the caller's extents held before does not widen the result.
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
// A set bit hides its edge: a group 70 of 5 (bits 0 and 2) hides edges 0 and 2, and a missing
// group shows all four. index is expected to be 0 to 3.
bool AcDbFace::isEdgeVisibleAt(int index) const { return (intOf("AcDbFace", 70, 0) & (1 << index)) == 0; }
Acad::ErrorStatus AcDbFace::getGeomExtents(AcDbExtents& e) const { return cornerExtents("AcDbFace", e); }

AcDbSolid::AcDbSolid() {
  // A solid's groups are held under the trace's subclass name, and the solid's methods below must
  // use that same name to find them.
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
