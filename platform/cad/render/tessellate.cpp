/*
 * Turns curves into point lists that can be drawn as straight strokes. Bulge segments are reduced
 * to ellipsePoints, which steps by angle, while splines are sampled evenly in their parameter.
 * Input that cannot form a curve falls back to something simpler, such as the straight segment or
 * the control polygon.
 */
#include "platform/cad/render/tessellate.h"

#include <algorithm>
#include <cmath>

namespace nw::render {
namespace {
constexpr double kStepAngle = M_PI / 90;  // 2 degrees
constexpr int kSamplesPerSpan = 16;
}  // namespace

double sweepOf(double start, double end) {
  if (!std::isfinite(start) || !std::isfinite(end)) return 0;
  // fmod keeps the sign of the difference: 350 to 10 degrees gives -340 and becomes 20, and equal
  // angles give 0 and become a full turn.
  double sweep = std::fmod(end - start, 2 * M_PI);
  return sweep <= 0 ? sweep + 2 * M_PI : sweep;
}

std::vector<AcGePoint3d> ellipsePoints(const AcGePoint3d& centre, const AcGeVector3d& major, const AcGeVector3d& minor,
                                       double start, double end) {
  double wanted = std::ceil((end - start) / kStepAngle);
  // Finiteness is tested before the cast, since converting NaN or infinity to int is undefined. A
  // quarter turn takes about 45 steps, and no curve gets more than 721 points.
  int steps = std::isfinite(wanted) ? static_cast<int>(std::clamp(wanted, 1.0, 720.0)) : 1;
  std::vector<AcGePoint3d> points;
  points.reserve(steps + 1);
  for (int i = 0; i <= steps; ++i) {
    double t = start + (end - start) * i / steps;
    points.push_back(centre + major * std::cos(t) + minor * std::sin(t));
  }
  return points;
}

std::vector<AcGePoint3d> bulgeSegment(const AcGePoint3d& a, const AcGePoint3d& b, double bulge) {
  double chord = std::hypot(b.x - a.x, b.y - a.y);
  if (std::fabs(bulge) < 1e-12 || chord == 0) return {a, b};
  double included = 4 * std::atan(bulge);
  // A negative bulge makes the radius negative, which moves the centre to the other side of the
  // chord. Bulge 1 over a chord of 2 gives a half circle of radius 1 centred on the midpoint.
  double radius = chord / (2 * std::sin(included / 2));
  // The centre lies on the chord's perpendicular, on the left for a counter-clockwise arc.
  AcGeVector3d along((b.x - a.x) / chord, (b.y - a.y) / chord, 0), left(-along.y, along.x, 0);
  double sagittaToCentre = radius * std::cos(included / 2);
  AcGePoint3d mid((a.x + b.x) / 2, (a.y + b.y) / 2, a.z);
  AcGePoint3d centre = mid + left * sagittaToCentre;
  double startAngle = std::atan2(a.y - centre.y, a.x - centre.x);
  double r = std::fabs(radius);
  // A clockwise sweep walks the mirrored circle.
  std::vector<AcGePoint3d> points =
      included >= 0 ? ellipsePoints(centre, AcGeVector3d(r, 0, 0), AcGeVector3d(0, r, 0), startAngle, startAngle + included)
                    : ellipsePoints(centre, AcGeVector3d(r, 0, 0), AcGeVector3d(0, -r, 0), -startAngle, -startAngle - included);
  // The computed ends carry rounding errors; restoring the exact points lets adjoining segments
  // meet.
  points.front() = a;
  points.back() = b;
  return points;
}

std::vector<AcGePoint3d> splinePoints(int degree, const std::vector<AcGePoint3d>& controls, std::vector<double> knots,
                                      const std::vector<double>& weights) {
  const int n = static_cast<int>(controls.size());
  if (degree < 1 || n <= degree) return controls;
  if (static_cast<int>(knots.size()) != n + degree + 1) {
    knots.clear();
    // Degree 3 with 5 controls gives 0 0 0 0 1 2 2 2 2, so the curve starts and ends on the outer
    // controls.
    for (int i = 0; i < n + degree + 1; ++i) knots.push_back(std::clamp(i - degree, 0, n - degree));
  }
  const bool rational = static_cast<int>(weights.size()) == n;
  const double first = knots[degree], last = knots[n];
  if (!(last > first)) return controls;
  std::vector<AcGePoint3d> points;
  const int samples = kSamplesPerSpan * (n - degree);
  for (int s = 0; s <= samples; ++s) {
    double t = first + (last - first) * s / samples;
    // The span stops at n - 1, so the last sample, where t equals the end knot, still uses
    // existing controls.
    int span = degree;
    while (span < n - 1 && t >= knots[span + 1]) ++span;
    // de Boor on homogeneous points.
    std::vector<double> x(degree + 1), y(degree + 1), z(degree + 1), w(degree + 1);
    for (int j = 0; j <= degree; ++j) {
      const AcGePoint3d& p = controls[span - degree + j];
      double weight = rational ? weights[span - degree + j] : 1;
      x[j] = p.x * weight, y[j] = p.y * weight, z[j] = p.z * weight, w[j] = weight;
    }
    for (int r = 1; r <= degree; ++r)
      for (int j = degree; j >= r; --j) {
        int i = span - degree + j;
        double denominator = knots[i + degree + 1 - r] - knots[i];
        // Repeated knots can make the denominator zero. Going down in j keeps x[j - 1] at the
        // previous round's value while x[j] is replaced.
        double alpha = denominator == 0 ? 0 : (t - knots[i]) / denominator;
        x[j] = (1 - alpha) * x[j - 1] + alpha * x[j];
        y[j] = (1 - alpha) * y[j - 1] + alpha * y[j];
        z[j] = (1 - alpha) * z[j - 1] + alpha * z[j];
        w[j] = (1 - alpha) * w[j - 1] + alpha * w[j];
      }
    double weight = w[degree] == 0 ? 1 : w[degree];
    points.emplace_back(x[degree] / weight, y[degree] / weight, z[degree] / weight);
  }
  return points;
}

}  // namespace nw::render
