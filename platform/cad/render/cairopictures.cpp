// The picture module's entry: the renderer's work that cairo does (picturemodule.h).
#include <cairo.h>

#include <cstring>

#include "platform/cad/render/cairocanvas.h"
#include "platform/cad/render/cairofonts.h"
#include "platform/cad/render/picturemodule.h"

namespace nw::render {
namespace {

// A cairo surface over an image's pixels: cairo's image surfaces share our pixel layout
// (native-endian ARGB32 words).
cairo_surface_t* surfaceOver(const RgbImage& image) {
  // No pixels are copied: the image must outlive the surface and keep its buffer in place. The
  // const_cast is there because cairo takes a mutable pointer even for a surface that is only
  // read.
  return cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(image.pixels().data())), CAIRO_FORMAT_RGB24,
      image.width(), image.height(), image.width() * 4);
}

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// The unread rest of a PNG in memory; at never passes the end of bytes.
struct ByteReader {
  std::string_view bytes;
  std::size_t at = 0;
};

cairo_status_t readBytes(void* closure, unsigned char* data, unsigned int length) {
  auto* reader = static_cast<ByteReader*>(closure);
  // A short read fails as a whole and leaves the position where it was, so truncated input ends as
  // a cairo error.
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
    // A premultiplied channel already holds colour * alpha, so white's share, 255 - a, is simply
    // added. With a = 128 and c = 64 the result is 64 + 127 = 191. As c is at most a, the sum
    // stays within 255.
    return (c + (255 - a)) & 0xFF;
  };
  return 0xFF000000u | (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

// Holds no state of its own; each operation creates the cairo objects it needs and destroys them
// before returning.
class CairoPictures final : public PictureModule {
 public:
  double capHeight(std::wstring_view typeface) override { return cairofonts::capHeight(typeface); }

  TextMeasure measureText(std::wstring_view typeface, std::wstring_view text) override {
    return cairofonts::measureText(typeface, text);
  }

  // Draws straight into the image's pixels, so a false result can leave a partly painted picture.
  // False means that the callback gave up or that cairo reported an error.
  bool paint(RgbImage& image, const PixelMapping& mapping, const std::function<bool(Canvas&)>& draw) override {
    cairo_surface_t* surface = surfaceOver(image);
    cairo_t* cr = cairo_create(surface);
    bool complete = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    if (complete) {
      CairoCanvas canvas(cr, mapping, image.width(), image.height());
      // A cairo context keeps its first error, so one check after drawing covers the calls made on
      // it.
      complete = draw(canvas) && cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    }
    cairo_destroy(cr);
    // Completes pending drawing into the image's memory before the caller reads it.
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    return complete;
  }

  RgbImage scaled(const RgbImage& image, int width, int height) override {
    RgbImage out(width, height);
    // Also keeps the scale factors below from dividing by zero.
    if (out.empty() || image.empty()) return out;
    cairo_surface_t* source = surfaceOver(image);
    cairo_surface_t* target = surfaceOver(out);
    cairo_t* cr = cairo_create(target);
    // Set before the source, because a source is fixed in the user space current when it is set.
    // Going from 200 to 100 pixels wide gives a factor of 0.5.
    cairo_scale(cr, static_cast<double>(width) / image.width(), static_cast<double>(height) / image.height());
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    // Filtering at the border samples beyond the source; padding repeats the edge pixels there
    // instead of blending in transparency.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(target);
    cairo_surface_destroy(target);
    cairo_surface_destroy(source);
    // Cairo leaves the top byte of an RGB24 pixel undefined, so the result is made opaque here.
    for (auto& p : out.pixels()) p |= 0xFF000000u;
    return out;
  }

  bool encodePng(const RgbImage& image, std::string& bytes, std::string& error) override {
    cairo_surface_t* surface = surfaceOver(image);
    // The encoded data is appended to whatever bytes already holds, and a failure can leave part
    // of it there.
    cairo_status_t status = cairo_surface_write_to_png_stream(surface, appendBytes, &bytes);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) error = cairo_status_to_string(status);
    return status == CAIRO_STATUS_SUCCESS;
  }

  std::optional<RgbImage> decodePng(std::string_view bytes) override {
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
          // Rows are found by cairo's own stride, and memcpy reads the word without casting the
          // byte pointer.
          std::memcpy(&p, data + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 4, 4);
          image.setPixel(x, y, alpha ? overWhite(p) : (p | 0xFF000000u));
        }
      if (!image.empty()) result = std::move(image);
    }
    cairo_surface_destroy(surface);
    return result;
  }
};

}  // namespace
}  // namespace nw::render

// C linkage and default visibility keep the symbol findable under its plain name. The instance is
// created on the first call and shared by later ones; the caller must not delete it.
extern "C" __attribute__((visibility("default"))) nw::render::PictureModule* nwPictureModule() {
  static nw::render::CairoPictures pictures;
  return &pictures;
}
