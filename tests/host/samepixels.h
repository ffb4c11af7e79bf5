// Pixel comparison of window pictures: whether two PNG files hold the same pixels, so that the
// galleries can hold a few pictures to their checked-by-eye references.
#pragma once

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

namespace nwtest {

// Whether the PNG files `a` and `b` hold the same pixels, outside the row ranges [top, bottom)
// of `skipped` (rows that show a run's own temporary paths and times). False when either cannot
// be read or their sizes differ.
inline bool samePixels(const std::filesystem::path& a, const std::filesystem::path& b,
                       const std::vector<std::pair<int, int>>& skipped = {}) {
  using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
  Surface first(cairo_image_surface_create_from_png(a.string().c_str()), &cairo_surface_destroy);
  Surface second(cairo_image_surface_create_from_png(b.string().c_str()), &cairo_surface_destroy);
  if (cairo_surface_status(first.get()) != CAIRO_STATUS_SUCCESS || cairo_surface_status(second.get()) != CAIRO_STATUS_SUCCESS)
    return false;
  const int width = cairo_image_surface_get_width(first.get()), height = cairo_image_surface_get_height(first.get());
  if (width != cairo_image_surface_get_width(second.get()) || height != cairo_image_surface_get_height(second.get()))
    return false;
  const int stride = cairo_image_surface_get_stride(first.get());
  const unsigned char* p = cairo_image_surface_get_data(first.get());
  const unsigned char* q = cairo_image_surface_get_data(second.get());
  for (int row = 0; row < height; ++row) {
    if (std::ranges::any_of(skipped, [row](const auto& range) { return row >= range.first && row < range.second; })) continue;
    for (int column = 0; column < width; ++column) {
      std::uint32_t x = 0, y = 0;
      std::memcpy(&x, p + row * stride + column * 4, 4);
      std::memcpy(&y, q + row * stride + column * 4, 4);
      if ((x & 0xFFFFFFu) != (y & 0xFFFFFFu)) return false;
    }
  }
  return true;
}

}  // namespace nwtest
