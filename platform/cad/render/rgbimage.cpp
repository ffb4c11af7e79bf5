#include "platform/cad/render/rgbimage.h"

#include <algorithm>
#include <cairo.h>

namespace nw::render {

RgbImage::RgbImage(int width, int height, std::uint32_t fill)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      pixels_(static_cast<std::size_t>(width_) * height_, fill) {
  if (width_ == 0 || height_ == 0) width_ = height_ = 0;
}

void RgbImage::fill(std::uint32_t value) { std::fill(pixels_.begin(), pixels_.end(), value); }

RgbImage RgbImage::scaled(int width, int height) const {
  RgbImage out(width, height);
  if (out.empty() || empty()) return out;
  // cairo's image surfaces share our pixel layout (native-endian ARGB32 words).
  cairo_surface_t* source = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(pixels_.data())), CAIRO_FORMAT_RGB24, width_, height_,
      width_ * 4);
  cairo_surface_t* target = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(out.pixels_.data()),
                                                                CAIRO_FORMAT_RGB24, width, height, width * 4);
  cairo_t* cr = cairo_create(target);
  cairo_scale(cr, static_cast<double>(width) / width_, static_cast<double>(height) / height_);
  cairo_set_source_surface(cr, source, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(target);
  cairo_surface_destroy(target);
  cairo_surface_destroy(source);
  for (auto& p : out.pixels_) p |= 0xFF000000u;
  return out;
}

}  // namespace nw::render
