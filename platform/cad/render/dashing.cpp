/*
 * Lays a linetype pattern along a polyline by walking its segments and counting off distance. One
 * function cuts the line into drawn pieces, the other finds the places where one chosen dash
 * begins. Both take the pattern's length from the absolute dash values and carry the position in
 * it across vertices.
 */
#include "platform/cad/render/dashing.h"

#include <cmath>

namespace nw::render {

std::vector<std::vector<AcGePoint3d>> dashPolyline(const std::vector<AcGePoint3d>& points, const std::vector<double>& dashes,
                                                   std::size_t maxPieces) {
  double period = 0;
  for (double d : dashes) period += std::fabs(d);
  // Written as !(period > 0) so that NaN is caught too. Without a usable pattern the line comes
  // back whole, and past this point dashes is not empty.
  if (points.size() < 2 || !(period > 0) || !std::isfinite(period)) return {points};
  std::vector<std::vector<AcGePoint3d>> pieces;
  std::vector<AcGePoint3d> current;
  std::size_t dash = 0;
  double left = std::fabs(dashes[0]);  // of the current dash
  auto drawing = [&] { return dashes[dash] > 0; };
  auto nextDash = [&] {
    dash = (dash + 1) % dashes.size();
    left = std::fabs(dashes[dash]);
  };
  auto startDash = [&](const AcGePoint3d& at) {
    if (dashes[dash] == 0) pieces.push_back({at});
    else if (drawing()) current = {at};
  };
  auto endDash = [&](const AcGePoint3d& at) {
    if (drawing()) {
      current.push_back(at);
      pieces.push_back(std::move(current));
      current.clear();
    }
  };
  std::size_t steps = 0;
  startDash(points[0]);
  for (std::size_t i = 1; i < points.size(); ++i) {
    AcGePoint3d from = points[i - 1];
    const AcGePoint3d& to = points[i];
    double length = from.distanceTo(to);
    // For dashes {2, -1} on a segment of length 5 this yields the pieces 0 to 2 and 3 to 5. The
    // comparison includes equality so that a dot, whose length is 0, is passed at once.
    while (length >= left) {
      if (++steps >= 2 * maxPieces) {
        // Too fine to split further: the rest is drawn whole.
        std::vector<AcGePoint3d> rest{from};
        rest.insert(rest.end(), points.begin() + static_cast<std::ptrdiff_t>(i), points.end());
        pieces.push_back(std::move(rest));
        return pieces;
      }
      AcGePoint3d at = length > 0 ? from + (to - from) * (left / length) : from;
      endDash(at);
      length -= left;
      from = at;
      nextDash();
      startDash(at);
    }
    left -= length;
    // Keeps the vertex in the piece, so a dash running round a corner bends with the line.
    if (drawing()) current.push_back(to);
  }
  // A dash that begins exactly at the last point has only its start and is dropped.
  if (drawing() && current.size() >= 2) pieces.push_back(std::move(current));
  return pieces;
}

std::vector<DashAnchor> dashAnchors(const std::vector<AcGePoint3d>& points, const std::vector<double>& dashes,
                                    std::size_t dashIndex, std::size_t maxAnchors) {
  std::vector<DashAnchor> anchors;
  double period = 0, offset = 0;
  for (std::size_t i = 0; i < dashes.size(); ++i) {
    period += std::fabs(dashes[i]);
    if (i < dashIndex) offset += std::fabs(dashes[i]);
  }
  if (points.size() < 2 || dashIndex >= dashes.size() || !(period > 0) || !std::isfinite(period)) return anchors;
  double next = offset, walked = 0;  // the next anchor's and the segment start's distance
  for (std::size_t i = 1; i < points.size() && anchors.size() < maxAnchors; ++i) {
    const AcGeVector3d segment = points[i] - points[i - 1];
    const double length = segment.length();
    if (length <= 0) continue;
    const AcGeVector3d direction = segment * (1 / length);
    // For dashes {2, -1}, index 1 and length 7, anchors fall at 2 and 5. An anchor exactly on a
    // vertex is left to the next segment and takes that direction.
    while (next < walked + length && anchors.size() < maxAnchors) {
      anchors.push_back({points[i - 1] + direction * (next - walked), direction});
      next += period;
    }
    walked += length;
  }
  return anchors;
}

}  // namespace nw::render
