// What the entity class files share: angle constants, the default normal, the write guard,
// extents of a set of points, reading points and counts out of group lists, and appending a
// vertex or attribute to its owner. Private to platform/cad's entity files.
#pragma once

#include <initializer_list>
#include <numbers>

#include "platform/cad/dbents.h"
#include "platform/cad/groupsview.h"
#include "platform/win/numtext.h"

namespace nw::cad::ents {

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kDegree = kPi / 180.0;
inline const AcGePoint3d kZ(0, 0, 1);

inline AcDbExtents extentsOf(std::initializer_list<AcGePoint3d> points) {
  AcDbExtents e;
  for (const auto& p : points) e.addPoint(p);
  return e;
}

// The index-th point of a group list whose x groups have `code` (y and z follow as code + 10 and
// code + 20); false when there are fewer.
inline bool nthPoint(const nw::cad::GroupList& groups, int code, int index, AcGePoint3d& p) {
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
// How many groups have `code`.
inline int countCode(const nw::cad::GroupList& groups, int code) {
  int n = 0;
  for (const nw::cad::Group& g : groups) n += g.code == code;
  return n;
}

}  // namespace nw::cad::ents

namespace nw::cad {
// Appends `sub` (a vertex or attribute) to its owner's chain in the owner's database.
Acad::ErrorStatus appendSubentity(AcDbEntity* owner, AcDbObjectId& id, AcDbEntity* sub);
}  // namespace nw::cad

// Returns the open state's error from a setter when the object is not open for write.
#define NW_WRITE_GUARD \
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s
