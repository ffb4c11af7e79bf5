#include "platform/cad/render/pngfile.h"

#include <cairo.h>

#include <cerrno>
#include <cstring>

namespace nw::render {
namespace {

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

struct ByteReader {
  std::string_view bytes;
  std::size_t at = 0;
};

cairo_status_t readBytes(void* closure, unsigned char* data, unsigned int length) {
  auto* reader = static_cast<ByteReader*>(closure);
  if (reader->bytes.size() - reader->at < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, reader->bytes.data() + reader->at, length);
  reader->at += length;
  return CAIRO_STATUS_SUCCESS;
}

// Un-premultiplies a cairo ARGB32 pixel and composes it over white.
std::uint32_t overWhite(std::uint32_t p) {
  unsigned a = p >> 24;
  auto channel = [&](int shift) {
    unsigned c = (p >> shift) & 0xFF;  // premultiplied
    return (c + (255 - a)) & 0xFF;
  };
  return 0xFF000000u | (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

}  // namespace

nw::FileStatus writePng(const RgbImage& image, const std::filesystem::path& path) {
  if (image.empty()) return nw::FileStatus::failure(EINVAL, path, "an empty picture cannot be written");
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(image.pixels().data())), CAIRO_FORMAT_RGB24,
      image.width(), image.height(), image.width() * 4);
  std::string bytes;
  cairo_status_t status = cairo_surface_write_to_png_stream(surface, appendBytes, &bytes);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) return nw::FileStatus::failure(EIO, path, cairo_status_to_string(status));
  return nw::writeFileAtomic(path, bytes);
}

std::optional<RgbImage> decodePng(std::string_view bytes) {
  ByteReader reader{bytes};
  cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(readBytes, &reader);
  std::optional<RgbImage> result;
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
    cairo_surface_flush(surface);
    int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    bool alpha = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
    const unsigned char* data = cairo_image_surface_get_data(surface);
    RgbImage image(width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        std::uint32_t p;
        std::memcpy(&p, data + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 4, 4);
        image.setPixel(x, y, alpha ? overWhite(p) : (p | 0xFF000000u));
      }
    if (!image.empty()) result = std::move(image);
  }
  cairo_surface_destroy(surface);
  return result;
}

std::optional<RgbImage> readPng(const std::filesystem::path& path) {
  std::string bytes;
  if (!nw::readFile(path, bytes)) return std::nullopt;
  return decodePng(bytes);
}

}  // namespace nw::render
