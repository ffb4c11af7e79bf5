/*
 * Fits cameras to extents and turns world points into pixels by parallel projection. viewBasisOf
 * supplies the axes along which fitCamera measures the extents, and PixelMapping later derives its
 * own axes from the camera's eye, target and up vector. Depth along the view direction does not
 * affect a pixel.
 */
#include "platform/cad/render/viewcamera.h"

#include <algorithm>
#include <cmath>

namespace nw::render {
namespace {
// Keeps the field positive for flat or empty extents, so the scale never divides by zero.
constexpr double kSmallestField = 2e-11;
}

ViewBasis viewBasisOf(const AcGeVector3d& direction) {
  ViewBasis basis;
  basis.direction = direction.normal();
  AcGeMatrix3d plane = AcGeMatrix3d::planeToWorld(basis.direction);
  basis.right = AcGeVector3d(plane(0, 0), plane(1, 0), plane(2, 0));
  basis.up = basis.direction.crossProduct(basis.right).normal();
  return basis;
}

void extentSizesInView(const AcDbExtents& extents, const ViewBasis& basis, double& width, double& height) {
  width = height = 0;
  if (extents.isEmpty()) return;
  AcGePoint3d lo = extents.minPoint(), hi = extents.maxPoint();
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (int corner = 0; corner < 8; ++corner) {
    // The bits of the corner number choose the sides: corner 5 is high x, low y, high z. All eight
    // are needed because a tilted view can put any of them outermost.
    AcGeVector3d v((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z);
    double x = v.dotProduct(basis.right), y = v.dotProduct(basis.up);
    if (corner == 0 || x < minX) minX = x;
    if (corner == 0 || x > maxX) maxX = x;
    if (corner == 0 || y < minY) minY = y;
    if (corner == 0 || y > maxY) maxY = y;
  }
  width = std::fabs(maxX - minX);
  height = std::fabs(maxY - minY);
}

ViewCamera fitCamera(const AcDbExtents& extents, const AcGeVector3d& direction, double margin) {
  ViewBasis basis = viewBasisOf(direction);
  ViewCamera camera;
  AcGePoint3d lo = extents.minPoint(), hi = extents.maxPoint();
  camera.target = AcGePoint3d((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2);
  // One unit away is enough, since parallel projection uses only the direction to the eye.
  camera.position = camera.target + basis.direction;
  camera.up = basis.up;
  double width, height;
  extentSizesInView(extents, basis, width, height);
  camera.fieldWidth = std::max(width * margin, kSmallestField);
  camera.fieldHeight = std::max(height * margin, kSmallestField);
  return camera;
}

PixelMapping::PixelMapping(const ViewCamera& camera, int width, int height) : target_(camera.target) {
  AcGeVector3d direction = (camera.position - camera.target).normal();
  if (direction.length() == 0) direction = AcGeVector3d::kZAxis;
  up_ = camera.up.normal();
  right_ = up_.crossProduct(direction).normal();
  // An up vector that is zero or parallel to the view direction gives no right axis, so both axes
  // come from the default basis.
  if (right_.length() == 0) {
    ViewBasis basis = viewBasisOf(direction);
    right_ = basis.right;
    up_ = basis.up;
  }
  double fieldWidth = std::max(std::fabs(camera.fieldWidth), kSmallestField);
  double fieldHeight = std::max(std::fabs(camera.fieldHeight), kSmallestField);
  // The smaller ratio keeps the whole field visible: a 10 by 10 field in a 200 by 100 image gets
  // scale 10 and shows 20 by 10 units.
  scale_ = std::min(width / fieldWidth, height / fieldHeight);
  if (!(scale_ > 0)) scale_ = 1;
  centreX_ = width / 2.0;
  centreY_ = height / 2.0;
}

AcGePoint2d PixelMapping::toPixel(const AcGePoint3d& world) const {
  AcGeVector3d v = world - target_;
  // Up is subtracted because pixel rows count downwards.
  return {centreX_ + v.dotProduct(right_) * scale_, centreY_ - v.dotProduct(up_) * scale_};
}

AcGePoint2d PixelMapping::vectorToPixel(const AcGeVector3d& world) const {
  return {world.dotProduct(right_) * scale_, -world.dotProduct(up_) * scale_};
}

}  // namespace nw::render
