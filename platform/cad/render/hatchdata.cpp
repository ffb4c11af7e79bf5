/*
 * Turns a hatch's flat list of DXF groups into boundary loops and pattern lines. One cursor walks
 * the list forward only and the readers share it, so each must consume exactly its own groups
 * before the next starts. Boundary paths come first, read as a polyline or as edges, then the
 * pattern lines unless the fill is solid. A missing group surfaces as an empty optional, which
 * ends the list of paths or pattern lines being read and keeps the complete entries before it.
 */
#include "platform/cad/render/hatchdata.h"

#include <cmath>
#include <algorithm>
#include <optional>

#include "platform/cad/render/tessellate.h"
#include "platform/win/numtext.h"

namespace nw::render {
namespace {

constexpr double kDegree = M_PI / 180;

// Reads a group list in order; a group that is not what the reader expects ends the reading.
class GroupCursor {
 public:
  GroupCursor(const nw::cad::GroupList& groups, std::size_t at) : groups_(groups), at_(at) {}
  bool atCode(int code) const { return at_ < groups_.size() && groups_[at_].code == code; }
  int peekCode() const { return at_ < groups_.size() ? groups_[at_].code : -1; }
  std::optional<double> real(int code) {
    if (!atCode(code)) return std::nullopt;
    // The cursor moves on even when the value does not parse; only a wrong code leaves it in
    // place.
    return nw::parseDouble(groups_[at_++].value);
  }
  std::optional<long long> integer(int code) {
    if (!atCode(code)) return std::nullopt;
    return nw::parseInteger(groups_[at_++].value);
  }
  std::optional<AcGePoint2d> point(int xCode, int yCode = 0) {
    auto x = real(xCode);
    if (!x) return std::nullopt;
    // Without a yCode the y group is x's plus 10, such as 10 and 20; pattern bases pass 43 and 44
    // instead.
    auto y = real(yCode ? yCode : xCode + 10);
    if (!y) return std::nullopt;
    return AcGePoint2d(*x, *y);
  }
  void skip() { ++at_; }
  // Moves to the next group of the code (for sections whose order varies); false at the end.
  bool seek(int code) {
    while (at_ < groups_.size() && groups_[at_].code != code) ++at_;
    return at_ < groups_.size();
  }

 private:
  const nw::cad::GroupList& groups_;
  std::size_t at_;
};

AcGePoint3d at0(AcGePoint2d p) { return {p.x, p.y, 0}; }

// An edge-defined arc. A clockwise arc (flag 73 = 0) stores the complements (360 - angle) of
// its angles: it covers the counter-clockwise sweep from -end to -start, walked backwards.
void appendArc(Loop& loop, AcGePoint2d centre, double rx, AcGeVector3d major, double ratio, double start, double end, bool ccw) {
  // Stored angles 270 to 360 become -360 to -270, the quarter from 0 to 90 degrees, and the
  // reversal below makes it run from 90 to 0.
  if (!ccw) {
    double from = -end, to = -start;
    start = from;
    end = to;
  }
  end = start + sweepOf(start, end);
  AcGeVector3d minor = AcGeVector3d(-major.y, major.x, 0) * ratio;
  std::vector<AcGePoint3d> points = ellipsePoints(at0(centre), major * rx, minor * rx, start, end);
  if (!ccw) std::reverse(points.begin(), points.end());
  loop.insert(loop.end(), points.begin(), points.end());
}

std::optional<Loop> readEdges(GroupCursor& c, bool& sourceCountRead) {
  auto edges = c.integer(93);
  if (!edges) return std::nullopt;
  Loop loop;
  for (long long e = 0; e < *edges; ++e) {
    auto type = c.integer(72);
    if (!type) return std::nullopt;
    if (*type == 1) {
      auto a = c.point(10), b = c.point(11);
      if (!a || !b) return std::nullopt;
      loop.push_back(at0(*a));
      loop.push_back(at0(*b));
    } else if (*type == 2) {
      auto centre = c.point(10);
      // Declarators are evaluated left to right, so their order here must be the order of the
      // groups.
      auto r = c.real(40), s = c.real(50), t = c.real(51);
      auto ccw = c.integer(73);
      if (!centre || !r || !s || !t || !ccw) return std::nullopt;
      appendArc(loop, *centre, *r, AcGeVector3d(1, 0, 0), 1, *s * kDegree, *t * kDegree, *ccw != 0);
    } else if (*type == 3) {
      auto centre = c.point(10), majorEnd = c.point(11);
      auto ratio = c.real(40), s = c.real(50), t = c.real(51);
      auto ccw = c.integer(73);
      if (!centre || !majorEnd || !ratio || !s || !t || !ccw) return std::nullopt;
      AcGeVector3d major(majorEnd->x, majorEnd->y, 0);
      // A major axis end of (3, 4) gives radius 5 along (0.6, 0.8); with ratio 0.5 the minor
      // radius is 2.5.
      appendArc(loop, *centre, major.length(), major.normal(), *ratio, *s * kDegree, *t * kDegree, *ccw != 0);
    } else if (*type == 4) {
      auto degree = c.integer(94), rational = c.integer(73), periodic = c.integer(74);
      auto knotCount = c.integer(95), controlCount = c.integer(96);
      if (!degree || !rational || !periodic || !knotCount || !controlCount) return std::nullopt;
      std::vector<double> knots, weights;
      std::vector<AcGePoint3d> controls;
      for (long long k = 0; k < *knotCount; ++k) {
        auto v = c.real(40);
        if (!v) return std::nullopt;
        knots.push_back(*v);
      }
      for (long long k = 0; k < *controlCount; ++k) {
        auto p = c.point(10);
        if (!p) return std::nullopt;
        controls.push_back(at0(*p));
        if (c.atCode(42)) weights.push_back(c.real(42).value_or(1));
      }
      // Later versions add fit data (97 count, 11/21 points, 12/22 and 13/23 tangents); a 97
      // on the last edge may instead be the path's source-object count.
      if (c.atCode(97)) {
        bool last = e + 1 == *edges;
        auto fitCount = c.integer(97);
        int next = c.peekCode();
        // The group after the count tells the two uses apart. On the last edge, 97 = 0 followed by
        // another 97 is an empty fit list, and the second is left for the caller; 97 = 1 followed
        // by 330 is one source handle, skipped here.
        if (!last || next == 11 || next == 12 || next == 97) {
          for (long long k = 0; k < fitCount.value_or(0); ++k) c.point(11);
          if (c.atCode(12)) c.point(12);
          if (c.atCode(13)) c.point(13);
        } else {
          sourceCountRead = true;
          for (long long k = 0; k < fitCount.value_or(0); ++k) c.skip();
        }
      }
      std::vector<AcGePoint3d> points = splinePoints(static_cast<int>(*degree), controls, knots, weights);
      loop.insert(loop.end(), points.begin(), points.end());
    } else {
      // The length of an unknown edge is not known, so the next one could not be found.
      return std::nullopt;
    }
  }
  return loop;
}

std::optional<Loop> readPolylinePath(GroupCursor& c) {
  auto hasBulge = c.integer(72), closed = c.integer(73), count = c.integer(93);
  if (!hasBulge || !closed || !count) return std::nullopt;
  std::vector<AcGePoint2d> points;
  std::vector<double> bulges;
  for (long long i = 0; i < *count; ++i) {
    auto p = c.point(10);
    if (!p) return std::nullopt;
    points.push_back(*p);
    bulges.push_back(c.atCode(42) ? c.real(42).value_or(0) : 0);
  }
  Loop loop;
  for (std::size_t i = 0; i < points.size(); ++i) {
    // The modulo joins the last vertex to the first whatever group 73 says.
    std::size_t next = (i + 1) % points.size();
    std::vector<AcGePoint3d> segment = bulgeSegment(at0(points[i]), at0(points[next]), bulges[i]);
    // Each segment's end point is dropped because the next segment starts with it.
    loop.insert(loop.end(), segment.begin(), segment.end() - 1);
  }
  return loop;
}

}  // namespace

HatchData readHatchData(const AcDbHatch& hatch) {
  HatchData data;
  data.solid = hatch.isSolidFill();
  const nw::cad::GroupList& groups = hatch.nwGroups();
  std::size_t start = 0;
  // The last marker wins; with none, reading starts at the first group.
  for (std::size_t i = 0; i < groups.size(); ++i)
    if (groups[i].code == 100 && groups[i].value == "AcDbHatch") start = i + 1;
  GroupCursor c(groups, start);
  if (!c.seek(91)) return data;
  long long paths = c.integer(91).value_or(0);
  for (long long p = 0; p < paths; ++p) {
    auto flags = c.integer(92);
    if (!flags) break;
    bool sourceCountRead = false;
    // Bit 2 marks a polyline: flags 7 take that branch, flags 5 the edge reader.
    std::optional<Loop> loop = (*flags & 2) ? readPolylinePath(c) : readEdges(c, sourceCountRead);
    if (!loop) break;
    if (loop->size() >= 2) data.loops.push_back(std::move(*loop));
    // Source handles must be passed over so the cursor stands on the next path's 92, unless a
    // final spline edge has already taken them.
    if (!sourceCountRead && c.atCode(97)) {
      long long sources = c.integer(97).value_or(0);
      for (long long s = 0; s < sources && c.atCode(330); ++s) c.skip();
    }
  }
  // Seeking goes forward from wherever the paths ended, so pattern lines can still be found after
  // a boundary that failed.
  if (data.solid || !c.seek(78)) return data;
  long long lines = c.integer(78).value_or(0);
  for (long long l = 0; l < lines; ++l) {
    HatchPatternLine line;
    auto angle = c.real(53);
    auto base = c.point(43, 44);
    auto offsetX = c.real(45), offsetY = c.real(46);
    auto dashes = c.integer(79);
    // An incomplete line is dropped with all after it; earlier ones stay.
    if (!angle || !base || !offsetX || !offsetY || !dashes) break;
    line.angle = *angle * kDegree;
    line.base = *base;
    line.offset = AcGePoint2d(*offsetX, *offsetY);
    for (long long d = 0; d < *dashes; ++d) line.dashes.push_back(c.real(49).value_or(0));
    data.patternLines.push_back(std::move(line));
  }
  return data;
}

}  // namespace nw::render
