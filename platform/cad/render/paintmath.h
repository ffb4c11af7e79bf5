// Transform helpers of the entity painter: object coordinates to world, and scale of a transform.
#pragma once

#include <cmath>

#include "platform/cad/gegeom.h"

namespace nw::render {

// The transform of an entity's object coordinate system (normal, elevation) placed by `transform`.
inline AcGeMatrix3d ocsToWorld(const AcGeMatrix3d& transform, const AcGeVector3d& normal, double elevation = 0) {
  return transform * AcGeMatrix3d::planeToWorld(normal) * AcGeMatrix3d::translation(AcGeVector3d(0, 0, elevation));
}

inline AcGePoint3d applied(const AcGeMatrix3d& m, AcGePoint3d p) { return p.transformBy(m); }
inline AcGeVector3d applied(const AcGeMatrix3d& m, AcGeVector3d v) { return v.transformBy(m); }

// How much a transform scales lengths in its xy plane (1 for a degenerate one).
inline double linearScale(const AcGeMatrix3d& m) {
  double s = std::sqrt(std::fabs(applied(m, AcGeVector3d(1, 0, 0)).length() * applied(m, AcGeVector3d(0, 1, 0)).length()));
  return s > 0 ? s : 1;
}

}  // namespace nw::render
