// The drawable data of a hatch, read from its DXF groups: boundary loops flattened to points
// (in the hatch's object coordinates, at z = 0) and the pattern lines.
//
// Boundary paths may be polylines with bulges or edge lists of lines, circular and elliptic
// arcs (either direction) and splines. A path that cannot be read ends the list with the paths
// read so far.
#pragma once

#include <vector>

#include "platform/cad/dbents.h"
#include "platform/cad/render/canvas.h"

namespace nw::render {

// One family of parallel pattern lines, as DXF stores it (angle and offsets already scaled and
// rotated): lines through base + k * offset for every integer k, along the angle, dashed by
// dashes (positive: drawn, negative: gap, zero: dot); no dashes is a continuous line.
struct HatchPatternLine {
  double angle = 0;
  AcGePoint2d base, offset;
  std::vector<double> dashes;
};

struct HatchData {
  std::vector<Loop> loops;
  bool solid = false;
  std::vector<HatchPatternLine> patternLines;
};

HatchData readHatchData(const AcDbHatch& hatch);

}  // namespace nw::render
