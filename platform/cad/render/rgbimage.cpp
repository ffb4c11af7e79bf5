/*
 * Sizes and fills the pixel store, and hands stretching to the picture module.
 */
#include "platform/cad/render/rgbimage.h"

#include <algorithm>

#include "platform/cad/render/picturemodule.h"

namespace nw::render {

RgbImage::RgbImage(int width, int height, std::uint32_t fill)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      pixels_(static_cast<std::size_t>(width_) * height_, fill) {
  // One zero side clears the other, so 5 by 0 becomes 0 by 0, in step with the empty pixel vector.
  if (width_ == 0 || height_ == 0) width_ = height_ = 0;
}

void RgbImage::fill(std::uint32_t value) { std::fill(pixels_.begin(), pixels_.end(), value); }

RgbImage RgbImage::scaled(int width, int height) const { return pictureModule().scaled(*this, width, height); }

}  // namespace nw::render
