// RgbImage: a picture in memory, 32 bits a pixel, as the off-screen renderer fills it.
//
// Pixels are 0xAARRGGBB values, row 0 at the top. A new image holds the default pixel
// (0xFF000000, opaque black). Plain value type: copy and move freely.
#pragma once

#include <cstdint>
#include <vector>

namespace nw::render {

class RgbImage {
 public:
  static constexpr std::uint32_t kDefaultPixel = 0xFF000000u;

  RgbImage() = default;
  // REQUIRES: width and height >= 0 (a zero side gives an empty image).
  RgbImage(int width, int height, std::uint32_t fill = kDefaultPixel);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }
  // REQUIRES: 0 <= x < width, 0 <= y < height.
  std::uint32_t pixel(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
  void setPixel(int x, int y, std::uint32_t value) { pixels_[static_cast<std::size_t>(y) * width_ + x] = value; }
  void fill(std::uint32_t value);
  const std::vector<std::uint32_t>& pixels() const { return pixels_; }
  std::vector<std::uint32_t>& pixels() { return pixels_; }

  // The image stretched to a new size with smooth (area-averaging) filtering, as a halftone
  // stretch gives. A zero side gives an empty image.
  RgbImage scaled(int width, int height) const;

 private:
  int width_ = 0, height_ = 0;
  std::vector<std::uint32_t> pixels_;
};

}  // namespace nw::render
