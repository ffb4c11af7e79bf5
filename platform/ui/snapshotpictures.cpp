// Bitmaps, item pictures, the marks of check boxes and radio buttons, and recorded paintings in
// snapshots.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/imagelist.h"
#include "platform/ui/paintdc.h"
#include "platform/ui/snapshotpainters.h"

namespace nw::ui::snapshot {
namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// An image surface of width x height pixels; `pixel(index)` gives each (top row first), nullopt
// where it is transparent.
template <class Pixel>
Surface imageSurface(int width, int height, Pixel pixel) {
  Surface image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), &cairo_surface_destroy);
  cairo_surface_flush(image.get());
  unsigned char* data = cairo_image_surface_get_data(image.get());
  const int stride = cairo_image_surface_get_stride(image.get());
  for (int row = 0; row < height; ++row) {
    auto* out = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(row) * stride);
    for (int column = 0; column < width; ++column) {
      const std::optional<COLORREF> c =
          pixel(static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(column));
      out[column] = !c ? 0u
                       : 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(*c)) << 16) |
                             (static_cast<std::uint32_t>(GetGValue(*c)) << 8) | static_cast<std::uint32_t>(GetBValue(*c));
    }
  }
  cairo_surface_mark_dirty(image.get());
  return image;
}

}  // namespace

bool drawBitmap(Canvas& canvas, const Box& box, HBITMAP bitmap, bool whiteClear, bool greyed) {
  BITMAP info;
  std::vector<COLORREF> pixels;
  if (bitmap == nullptr || GetObjectW(bitmap, sizeof(info), &info) == 0 || !bitmapPixels(bitmap, pixels)) return false;
  const int width = static_cast<int>(info.bmWidth), height = static_cast<int>(info.bmHeight);
  if (width <= 0 || height <= 0 || pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    return false;
  const Surface image = imageSurface(width, height, [&](std::size_t i) {
    if (whiteClear && pixels[i] == RGB(255, 255, 255)) return std::optional<COLORREF>();
    return std::optional<COLORREF>(greyed ? RGB(160, 160, 160) : pixels[i]);
  });
  const double scale = std::min({box.w / width, box.h / height, 1.0});
  cairo_t* cr = canvas.cr();
  cairo_save(cr);
  cairo_translate(cr, std::floor(box.x + (box.w - width * scale) / 2), std::floor(box.y + (box.h - height * scale) / 2));
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, image.get(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  cairo_restore(cr);
  return true;
}

double drawItemPicture(Canvas& canvas, const ItemPicture& picture, double x, const Box& row, const std::wstring& name) {
  if (picture.empty() ||
      picture.pixels.size() < static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height))
    return 0;
  const Surface image = imageSurface(picture.width, picture.height, [&](std::size_t i) { return picture.pixels[i]; });
  const Box placed{x, row.y + std::max(0.0, std::floor((row.h - picture.height) / 2)), static_cast<double>(picture.width),
                   static_cast<double>(picture.height)};
  cairo_set_source_surface(canvas.cr(), image.get(), placed.x, placed.y);
  cairo_paint(canvas.cr());
  canvas.part(name, placed, row);
  return picture.width;
}

void drawCheckMark(Canvas& canvas, double x, double y, bool checked, bool enabled) {
  const Box square{x, y, 13, 13};
  canvas.ink(enabled ? kWhite : kFace);
  canvas.fill(square);
  canvas.ink(kDarkShadow);
  canvas.frame(square);
  if (!checked) return;
  canvas.ink(enabled ? kBlack : kGreyText);
  for (int i = 0; i < 2; ++i) {
    canvas.line(x + 3, y + 6 + i, x + 5, y + 8 + i);
    canvas.line(x + 5, y + 8 + i, x + 9, y + 4 + i);
  }
}

void drawRadioMark(Canvas& canvas, double x, double y, bool checked, bool enabled) {
  cairo_t* cr = canvas.cr();
  cairo_save(cr);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);
  cairo_arc(cr, x + 6.5, y + 6.5, 6, 0, 2 * M_PI);
  canvas.ink(enabled ? kWhite : kFace);
  cairo_fill_preserve(cr);
  canvas.ink(kDarkShadow);
  cairo_stroke(cr);
  if (checked) {
    cairo_arc(cr, x + 6.5, y + 6.5, 2.5, 0, 2 * M_PI);
    canvas.ink(enabled ? kBlack : kGreyText);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

void drawPaintOps(Canvas& canvas, const std::vector<PaintOp>& ops, double x, double y) {
  for (const PaintOp& op : ops) {
    const Box box{x + op.rect.left, y + op.rect.top, static_cast<double>(op.rect.right - op.rect.left),
                  static_cast<double>(op.rect.bottom - op.rect.top)};
    switch (op.kind) {
      case PaintOp::Kind::FillRect:
        canvas.ink(inkOf(op.color));
        canvas.fill(box);
        break;
      case PaintOp::Kind::Line:
        canvas.ink(inkOf(op.color));
        canvas.line(x + op.from.x, y + op.from.y, x + op.to.x, y + op.to.y);
        break;
      case PaintOp::Kind::Text: {
        if (box.w <= 0 || box.h <= 0) break;
        canvas.look(op.font ? &*op.font : nullptr, inkOf(op.color));
        canvas.ink(inkOf(op.color));
        const Align align = (op.format & DT_CENTER) != 0 ? Align::centre : (op.format & DT_RIGHT) != 0 ? Align::right : Align::left;
        const bool middle = (op.format & DT_VCENTER) != 0 && (op.format & DT_SINGLELINE) != 0;
        canvas.text(box, op.text, TextStyle{align, (op.format & DT_WORDBREAK) != 0, middle, 0});
        break;
      }
      case PaintOp::Kind::FocusRect: break;
      case PaintOp::Kind::Bitmap: drawBitmap(canvas, box, op.bitmap, op.whiteClear); break;
    }
  }
}

}  // namespace nw::ui::snapshot
