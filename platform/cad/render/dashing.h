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

}  // namespace nw::render
