// Linetype dashes applied to a polyline: the pieces that are drawn.
//
// Dash lengths in drawing units: positive is drawn, negative is a gap, zero is a dot (a piece
// of one point). The pattern starts at the polyline's first point and repeats along its whole
// length. After 2 * maxPieces dashes and gaps the rest of the line is one piece.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/cad/gegeom.h"

namespace nw::render {

std::vector<std::vector<AcGePoint3d>> dashPolyline(const std::vector<AcGePoint3d>& points, const std::vector<double>& dashes,
                                                   std::size_t maxPieces = 100000);

// Where one dash of the pattern starts, each time it comes along the polyline: the point and
// the unit direction of the line there. At most maxAnchors are given.
struct DashAnchor {
  AcGePoint3d point;
  AcGeVector3d direction;
};
std::vector<DashAnchor> dashAnchors(const std::vector<AcGePoint3d>& points, const std::vector<double>& dashes,
                                    std::size_t dashIndex, std::size_t maxAnchors = 10000);

}  // namespace nw::render
