// transformBy of hatches: the loops of every edge kind, the pattern and the seed points move
// with the hatch's plane.
#include <cstdlib>
#include <numbers>

#include "platform/cad/dbents.h"
#include "platform/cad/dbtransform.h"

using nw::cad::GroupList;
using nw::cad::PlaneTransform;

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

enum class Phase { kHead, kBoundary, kPattern, kSeeds, kGradient };
enum EdgeType { kNoEdge = 0, kLineEdge = 1, kArcEdge = 2, kEllipseEdge = 3, kSplineEdge = 4 };

// Walks the hatch's groups in file order. Codes mean different things in each part (10 is the
// elevation point, a vertex, a centre or a seed point; 40 a radius, a ratio or a knot), so the
// walk tracks the part and, within a loop, the kind of the current edge.
class HatchWalk {
 public:
  HatchWalk(GroupList& groups, const PlaneTransform& t, double elevation)
      : groups_(groups), t_(t), elevation_(elevation), rotation_(t.angle(0)) {}

  void run(std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) visit(i);
  }

 private:
  void visit(std::size_t i) {
    const int code = groups_[i].code;
    if (code == 91 && phase_ == Phase::kHead) phase_ = Phase::kBoundary;
    if (code == 75 && phase_ == Phase::kBoundary) phase_ = Phase::kPattern;
    if (code == 98 && phase_ == Phase::kPattern) phase_ = Phase::kSeeds;
    if (code == 450) phase_ = Phase::kGradient;
    switch (phase_) {
      case Phase::kHead:
        if (code == 10) setPoint(i, AcGePoint3d(0, 0, t_.point(AcGePoint3d(0, 0, elevation_)).z));
        break;
      case Phase::kBoundary:
        boundary(i, code);
        break;
      case Phase::kPattern:
        pattern(i, code);
        break;
      case Phase::kSeeds:
        if (code == 10) setPoint(i, planePoint(i));
        break;
      case Phase::kGradient:
        if (code == 460) setReal(i, nw::cad::normalizedAngle(real(i) + rotation_));
        break;
    }
  }

  void boundary(std::size_t i, int code) {
    if (code == 92) {
      polyline_ = (std::atoll(groups_[i].value.c_str()) & 2) != 0;
      edge_ = kNoEdge;
      return;
    }
    if (code == 72 && !polyline_) {
      edge_ = static_cast<int>(std::atoll(groups_[i].value.c_str()));
      return;
    }
    if (code == 10) setPoint(i, planePoint(i));
    if (code == 11) setPoint(i, edge_ == kEllipseEdge ? planeVector(i) : planePoint(i));
    if ((code == 12 || code == 13) && edge_ == kSplineEdge) setPoint(i, AcGePoint3d() + planeVector(i).asVector().normal());
    if (code == 40 && edge_ == kArcEdge) setReal(i, real(i) * t_.scale());
    // A clockwise arc (its 73, after the angles, is 0) stores the angles' complements. The end
    // keeps its sweep from the start, so a full circle stays one.
    if (code == 50 && edge_ == kArcEdge) {
      arcStart_ = real(i);
      arcSense_ = clockwiseArcAt(i) ? -1 : 1;
      setReal(i, arcSense_ * t_.angle(arcSense_ * arcStart_ * kDegree) / kDegree);
    }
    if (code == 51 && edge_ == kArcEdge)
      setReal(i, arcSense_ * t_.angle(arcSense_ * arcStart_ * kDegree) / kDegree + real(i) - arcStart_);
  }

  bool clockwiseArcAt(std::size_t i) const {
    for (std::size_t k = i + 1; k < groups_.size() && k <= i + 2; ++k)
      if (groups_[k].code == 73) return std::atoll(groups_[k].value.c_str()) == 0;
    return false;
  }

  void pattern(std::size_t i, int code) {
    if (code == 52 || code == 53) setReal(i, nw::cad::normalizedAngle(real(i) * kDegree + rotation_) / kDegree);
    if (code == 41 || code == 49 || code == 47) setReal(i, real(i) * t_.scale());
    // A line's base point (43, 44) moves with the boundary; its offset (45, 46) turns and scales.
    if ((code == 43 || code == 45) && i + 1 < groups_.size() && groups_[i + 1].code == code + 1) {
      const AcGePoint3d p(real(i), real(i + 1), code == 43 ? elevation_ : 0);
      const AcGePoint3d moved = code == 43 ? t_.point(p) : AcGePoint3d() + t_.vector(p.asVector());
      setReal(i, moved.x);
      setReal(i + 1, moved.y);
    }
  }

  double real(std::size_t i) const { return nw::cad::groupReal(groups_, i); }
  void setReal(std::size_t i, double v) { nw::cad::setGroupReal(groups_, i, v); }
  void setPoint(std::size_t i, const AcGePoint3d& p) { nw::cad::setGroupPoint(groups_, i, p); }
  // A 2D point of the plane at the hatch's elevation, and a 2D vector of the plane.
  AcGePoint3d planePoint(std::size_t i) const {
    const AcGePoint3d p = nw::cad::groupPoint(groups_, i);
    return t_.point(AcGePoint3d(p.x, p.y, elevation_));
  }
  AcGePoint3d planeVector(std::size_t i) const {
    const AcGePoint3d p = nw::cad::groupPoint(groups_, i);
    return AcGePoint3d() + t_.vector(AcGeVector3d(p.x, p.y, 0));
  }

  GroupList& groups_;
  const PlaneTransform& t_;
  const double elevation_, rotation_;
  Phase phase_ = Phase::kHead;
  bool polyline_ = false;
  int edge_ = kNoEdge;
  double arcStart_ = 0;
  int arcSense_ = 1;
};

}  // namespace

Acad::ErrorStatus AcDbHatch::transformBy(const AcGeMatrix3d& m) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  const PlaneTransform t(m, normal());
  if (!t.isRegular()) return Acad::eNotApplicable;
  if (!t.isUniform()) return Acad::eCannotScaleNonUniformly;
  const double z = elevation();
  auto& groups = bodyGroups();
  for (const auto& [begin, end] : nw::cad::subclassRanges(groups, "AcDbHatch")) HatchWalk(groups, t, z).run(begin, end);
  nw::cad::setNormalGroup(groups, "AcDbHatch", t.newNormal());
  return nw::cad::transformWorldXdata(*this, m, Acad::eOk);
}
