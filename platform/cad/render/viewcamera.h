// The camera of an off-screen view: parallel projection from an eye point onto a target, with
// an up vector and a visible field in drawing units, and its mapping to image pixels.
//
// A view basis follows the arbitrary-axis rule: for a view direction D the right vector P is
// the OCS x axis of D and the up vector is D x P, so a plan view (D = (0, 0, 1)) shows x to the
// right and y up. The field is fitted into the image keeping its aspect: the image shows at
// least the field, centred on the target.
#pragma once

#include "platform/cad/dbmain.h"
#include "platform/cad/gegeom.h"

namespace nw::render {

struct ViewCamera {
  AcGePoint3d position{0, 0, 1};
  AcGePoint3d target;
  AcGeVector3d up{0, 1, 0};
  double fieldWidth = 1;
  double fieldHeight = 1;
};

struct ViewBasis {
  AcGeVector3d direction;  // from the target towards the eye, unit length
  AcGeVector3d right;
  AcGeVector3d up;
};

// REQUIRES: a non-zero direction.
ViewBasis viewBasisOf(const AcGeVector3d& direction);

// The sizes (absolute, along right and up) of the box of the extents seen in the basis.
void extentSizesInView(const AcDbExtents& extents, const ViewBasis& basis, double& width, double& height);

// A camera looking along `direction` at the centre of the extents, its field the extents' view
// sizes times `margin` (zero sizes become the smallest positive field, 2e-11).
ViewCamera fitCamera(const AcDbExtents& extents, const AcGeVector3d& direction, double margin = 1.0);

// World points to pixel coordinates of an image of a size (row 0 at the top).
class PixelMapping {
 public:
  PixelMapping(const ViewCamera& camera, int width, int height);
  AcGePoint2d toPixel(const AcGePoint3d& world) const;
  // A world vector's image counterpart (y down), for frames of text.
  AcGePoint2d vectorToPixel(const AcGeVector3d& world) const;
  // Drawing units per pixel.
  double unitsPerPixel() const { return 1.0 / scale_; }

 private:
  AcGePoint3d target_;
  AcGeVector3d right_, up_;
  double scale_, centreX_, centreY_;
};

}  // namespace nw::render
