// Decoded-pixel checks of rendered pictures: the box of the pixels that are not background,
// and world extents mapped to the pixels of a camera, to compare where things land.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "platform/cad/render/rgbimage.h"
#include "platform/cad/render/viewcamera.h"

namespace nwtest {

struct PixelBox {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool empty = true;
  void add(double x, double y) {
    if (empty) {
      minX = maxX = x, minY = maxY = y, empty = false;
      return;
    }
    minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
  }
  double width() const { return maxX - minX; }
  double height() const { return maxY - minY; }
};

inline PixelBox boxWhere(const nw::render::RgbImage& image, const std::function<bool(std::uint32_t)>& wanted) {
  PixelBox box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (wanted(image.pixel(x, y) & 0xFFFFFF)) box.add(x, y);
  return box;
}

inline PixelBox boxOfNonBackground(const nw::render::RgbImage& image, std::uint32_t background) {
  return boxWhere(image, [&](std::uint32_t p) { return p != (background & 0xFFFFFF); });
}

inline int countWhere(const nw::render::RgbImage& image, const std::function<bool(std::uint32_t)>& wanted) {
  int count = 0;
  for (auto p : image.pixels()) count += wanted(p & 0xFFFFFF) ? 1 : 0;
  return count;
}

// The pixel box of a world rectangle (z = 0) seen by a plan camera.
inline PixelBox boxOfExtents(const nw::render::PixelMapping& mapping, double minX, double minY, double maxX, double maxY) {
  PixelBox box;
  for (double x : {minX, maxX})
    for (double y : {minY, maxY}) {
      AcGePoint2d p = mapping.toPixel(AcGePoint3d(x, y, 0));
      box.add(p.x, p.y);
    }
  return box;
}

// True when every side of `actual` is within `tolerance` pixels of `expected`.
inline bool boxesAgree(const PixelBox& actual, const PixelBox& expected, double tolerance) {
  return !actual.empty && !expected.empty && std::fabs(actual.minX - expected.minX) <= tolerance &&
         std::fabs(actual.maxX - expected.maxX) <= tolerance && std::fabs(actual.minY - expected.minY) <= tolerance &&
         std::fabs(actual.maxY - expected.maxY) <= tolerance;
}

}  // namespace nwtest
