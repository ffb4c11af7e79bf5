// Curves flattened to points for drawing: elliptic and circular arcs, polyline bulge segments
// and B-splines. Each result holds both end points of the curve.
#pragma once

#include <vector>

#include "platform/cad/gegeom.h"

namespace nw::render {

// The counter-clockwise sweep from angle start to angle end, in (0, 2 pi]; 0 for angles that
// are not finite.
double sweepOf(double start, double end);
// centre + cos(t) * major + sin(t) * minor for t from start to end (end > start).
std::vector<AcGePoint3d> ellipsePoints(const AcGePoint3d& centre, const AcGeVector3d& major, const AcGeVector3d& minor,
                                       double start, double end);
// The segment from a to b with a bulge (tan of a quarter of the included angle, positive
// counter-clockwise) in the xy plane; a zero bulge gives the straight segment.
std::vector<AcGePoint3d> bulgeSegment(const AcGePoint3d& a, const AcGePoint3d& b, double bulge);
// A (rational when weights are given) B-spline; knots may be empty for a uniform clamped
// spline. Too few control points for the degree give the control polygon.
std::vector<AcGePoint3d> splinePoints(int degree, const std::vector<AcGePoint3d>& controls, std::vector<double> knots,
                                      const std::vector<double>& weights);

}  // namespace nw::render
