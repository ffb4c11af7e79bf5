/*
 * Turns image files into pictures and cursors. LoadScaledBitmap resolves the path, decodes and
 * scales the image. CreateCursorFromBitmapFile builds on it, adding transparency and the cross,
 * and CreateCursorFromBitmap hands that result to the platform as a handle. A null from one step
 * passes up through the others.
 */
#include "autocad/common/scaledbitmaps.h"

#include "platform/cad/render/bmpfile.h"
#include "platform/cad/render/pngfile.h"
#include "platform/win/pathresolve.h"

namespace {
constexpr int kCursorSize = 32;
constexpr std::uint32_t kWhite = 0xFFFFFF;
}  // namespace

std::unique_ptr<nw::render::RgbImage> LoadScaledBitmap(CString path, int width, int height) {
  try {
    if (path.IsEmpty()) return nullptr;
    nw::ResolvedPath resolved = nw::resolveExisting(std::wstring_view(path));
    if (!resolved) return nullptr;
    std::optional<nw::render::RgbImage> image = nw::render::readBmp(resolved.path);
    // The content picks the format, not the file extension: PNG is tried when the BMP reader gives
    // nothing.
    if (!image) image = nw::render::readPng(resolved.path);
    if (!image) return nullptr;
    // A size of 0 x 0 must leave here, before scaled() is asked for an empty picture.
    if ((width == 0 && height == 0) || (width == image->width() && height == image->height()))
      return std::make_unique<nw::render::RgbImage>(std::move(*image));
    nw::render::RgbImage scaled = image->scaled(width, height);
    if (scaled.empty()) return nullptr;
    return std::make_unique<nw::render::RgbImage>(std::move(scaled));
  } catch (...) {
    return nullptr;
  }
}

std::unique_ptr<CursorBitmap> CreateCursorFromBitmapFile(CString path) {
  try {
    if (path.IsEmpty()) return nullptr;
    std::unique_ptr<nw::render::RgbImage> loaded = LoadScaledBitmap(path, kCursorSize, kCursorSize);
    if (!loaded) return nullptr;
    auto cursor = std::make_unique<CursorBitmap>();
    cursor->image = std::move(*loaded);
    nw::render::RgbImage& image = cursor->image;
    // The first pixel of a bottom-up bitmap is the picture's bottom-left corner.
    const std::uint32_t transparent = image.pixel(0, kCursorSize - 1) & 0xFFFFFF;
    // The arms meet at (3, 3), the default hot spot of CursorBitmap, so the two must change
    // together.
    for (int i = 0; i < 7; ++i) {
      image.setPixel(3, i, 0xFF000000u | kWhite);
      image.setPixel(i, 3, 0xFF000000u | kWhite);
    }
    // Alpha is rebuilt from colour alone, dropping what the file held. With a corner of 0x00FF00,
    // a pixel of that colour gets alpha 0 and 0x123456 becomes 0xFF123456.
    for (auto& p : image.pixels()) p = (p & 0xFFFFFF) | ((p & 0xFFFFFF) == transparent ? 0u : 0xFF000000u);
    return cursor;
  } catch (...) {
    return nullptr;
  }
}

HCURSOR CreateCursorFromBitmap(CString path) {
  const std::unique_ptr<CursorBitmap> bitmap = CreateCursorFromBitmapFile(path);
  if (!bitmap) return nullptr;
  nw::ui::CursorPicture picture;
  picture.width = bitmap->image.width();
  picture.height = bitmap->image.height();
  picture.pixels = bitmap->image.pixels();
  picture.hotSpotX = bitmap->hotSpotX;
  picture.hotSpotY = bitmap->hotSpotY;
  return nw::ui::createCursor(std::move(picture));
}
