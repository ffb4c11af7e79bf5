#include "platform/cad/render/cairocanvas.h"

#include <algorithm>
#include <cmath>

#include "platform/cad/render/cairofonts.h"
#include "platform/win/codepage.h"

namespace nw::render {
namespace {

constexpr double kGuard = 1024;  // pixels around the image kept unclipped

// Clips a segment to the box (Liang-Barsky); false when nothing is left.
bool clipSegment(AcGePoint2d& a, AcGePoint2d& b, double minX, double minY, double maxX, double maxY) {
  double t0 = 0, t1 = 1, dx = b.x - a.x, dy = b.y - a.y;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x - minX, maxX - a.x, a.y - minY, maxY - a.y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    double t = q[i] / p[i];
    if (p[i] < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  AcGePoint2d start{a.x + t0 * dx, a.y + t0 * dy}, end{a.x + t1 * dx, a.y + t1 * dy};
  a = start;
  b = end;
  return true;
}

// Clips a closed polygon to the box (Sutherland-Hodgman), edge by edge.
std::vector<AcGePoint2d> clipPolygon(std::vector<AcGePoint2d> polygon, double minX, double minY, double maxX, double maxY) {
  auto clipEdge = [&](auto inside, auto cross) {
    std::vector<AcGePoint2d> out;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
      AcGePoint2d cur = polygon[i], prev = polygon[(i + polygon.size() - 1) % polygon.size()];
      bool curIn = inside(cur), prevIn = inside(prev);
      if (curIn != prevIn) out.push_back(cross(prev, cur));
      if (curIn) out.push_back(cur);
    }
    polygon = std::move(out);
  };
  auto atX = [](double x) {
    return [x](AcGePoint2d p, AcGePoint2d q) { return AcGePoint2d{x, p.y + (q.y - p.y) * (x - p.x) / (q.x - p.x)}; };
  };
  auto atY = [](double y) {
    return [y](AcGePoint2d p, AcGePoint2d q) { return AcGePoint2d{p.x + (q.x - p.x) * (y - p.y) / (q.y - p.y), y}; };
  };
  clipEdge([&](AcGePoint2d p) { return p.x >= minX; }, atX(minX));
  clipEdge([&](AcGePoint2d p) { return p.x <= maxX; }, atX(maxX));
  clipEdge([&](AcGePoint2d p) { return p.y >= minY; }, atY(minY));
  clipEdge([&](AcGePoint2d p) { return p.y <= maxY; }, atY(maxY));
  return polygon;
}

bool finite(AcGePoint2d p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

CairoCanvas::CairoCanvas(cairo_t* cr, const PixelMapping& mapping, int width, int height)
    : cr_(cr), mapping_(mapping), guardMinX_(-kGuard), guardMinY_(-kGuard), guardMaxX_(width + kGuard),
      guardMaxY_(height + kGuard) {
  // Line work and fills keep the entities' exact colours, as the host's display draws them;
  // only glyphs are smoothed (drawText sets its own).
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
}

void CairoCanvas::setColour(std::uint32_t rgb) {
  cairo_set_source_rgb(cr_, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

void CairoCanvas::strokeSegment(AcGePoint2d a, AcGePoint2d b) {
  if (!finite(a) || !finite(b) || !clipSegment(a, b, guardMinX_, guardMinY_, guardMaxX_, guardMaxY_)) return;
  cairo_move_to(cr_, a.x, a.y);
  cairo_line_to(cr_, b.x, b.y);
}

void CairoCanvas::strokePolyline(const std::vector<AcGePoint3d>& points, bool closed, const Pen& pen) {
  if (points.empty()) return;
  setColour(pen.rgb);
  cairo_set_line_width(cr_, pen.widthPixels);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  if (points.size() == 1) {
    AcGePoint2d p = mapping_.toPixel(points[0]);
    if (!finite(p) || p.x < guardMinX_ || p.x > guardMaxX_ || p.y < guardMinY_ || p.y > guardMaxY_) return;
    // Without smoothing a dot narrower than two pixels could cover no pixel centre: it is one
    // whole pixel (or the pen's square) instead.
    if (pen.widthPixels <= 2) {
      const double side = std::max(1.0, std::round(pen.widthPixels));
      cairo_rectangle(cr_, std::floor(p.x - side / 2 + 0.5), std::floor(p.y - side / 2 + 0.5), side, side);
    } else {
      cairo_arc(cr_, p.x, p.y, pen.widthPixels / 2, 0, 2 * M_PI);
    }
    cairo_fill(cr_);
    return;
  }
  std::vector<AcGePoint2d> pixels;
  pixels.reserve(points.size() + 1);
  // Damaged geometry (a coordinate that is not a number) is left out, not handed to cairo.
  for (const auto& p : points)
    if (AcGePoint2d q = mapping_.toPixel(p); finite(q)) pixels.push_back(q);
  if (pixels.empty()) return;
  if (closed) pixels.push_back(pixels.front());
  // Whole runs inside the guard band keep their joins; others are stroked segment by segment.
  bool inside = std::all_of(pixels.begin(), pixels.end(), [&](AcGePoint2d p) {
    return p.x >= guardMinX_ && p.x <= guardMaxX_ && p.y >= guardMinY_ && p.y <= guardMaxY_;
  });
  if (inside) {
    cairo_move_to(cr_, pixels[0].x, pixels[0].y);
    for (std::size_t i = 1; i < pixels.size(); ++i) cairo_line_to(cr_, pixels[i].x, pixels[i].y);
  } else {
    for (std::size_t i = 1; i < pixels.size(); ++i) strokeSegment(pixels[i - 1], pixels[i]);
  }
  cairo_stroke(cr_);
}

void CairoCanvas::appendLoopPath(const Loop& loop) {
  std::vector<AcGePoint2d> pixels;
  pixels.reserve(loop.size());
  for (const auto& p : loop)
    if (AcGePoint2d q = mapping_.toPixel(p); finite(q)) pixels.push_back(q);
  pixels = clipPolygon(std::move(pixels), guardMinX_, guardMinY_, guardMaxX_, guardMaxY_);
  if (pixels.size() < 3) return;
  cairo_move_to(cr_, pixels[0].x, pixels[0].y);
  for (std::size_t i = 1; i < pixels.size(); ++i) cairo_line_to(cr_, pixels[i].x, pixels[i].y);
  cairo_close_path(cr_);
}

void CairoCanvas::fillArea(const std::vector<Loop>& loops, std::uint32_t rgb) {
  setColour(rgb);
  cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
  for (const auto& loop : loops) appendLoopPath(loop);
  cairo_fill(cr_);
}

void CairoCanvas::strokeInside(const std::vector<Loop>& loops, const std::vector<AcGePoint3d>& segments, const Pen& pen) {
  cairo_save(cr_);
  cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
  for (const auto& loop : loops) appendLoopPath(loop);
  cairo_clip(cr_);
  setColour(pen.rgb);
  cairo_set_line_width(cr_, pen.widthPixels);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
  for (std::size_t i = 0; i + 1 < segments.size(); i += 2)
    strokeSegment(mapping_.toPixel(segments[i]), mapping_.toPixel(segments[i + 1]));
  cairo_stroke(cr_);
  cairo_restore(cr_);
}

void CairoCanvas::beginClip(const Loop& loop) {
  cairo_save(cr_);
  cairo_new_path(cr_);
  appendLoopPath(loop);
  cairo_clip(cr_);
}

void CairoCanvas::endClip() { cairo_restore(cr_); }

void CairoCanvas::drawText(const TextRun& run) {
  AcGePoint2d origin = mapping_.toPixel(run.origin);
  AcGePoint2d x = mapping_.vectorToPixel(run.xAxis), y = mapping_.vectorToPixel(run.yAxis);
  // Text too small to read is a smudge; text whose glyphs exceed the guard band is off-image.
  double size = std::hypot(y.x, y.y);
  if (!(size >= 0.5 && size <= kGuard) || !finite(origin) || !finite(x) || run.text.empty()) return;
  if (origin.x < guardMinX_ || origin.x > guardMaxX_ || origin.y < guardMinY_ || origin.y > guardMaxY_) return;
  cairo_save(cr_);
  // Font y grows downwards in cairo, so the frame's y axis is negated.
  cairo_matrix_t frame;
  cairo_matrix_init(&frame, x.x, x.y, -y.x, -y.y, origin.x, origin.y);
  cairo_transform(cr_, &frame);
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_face(cr_, cairofonts::fontFace(run.typeface));
  cairo_set_font_size(cr_, 1.0);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_set_font_options(cr_, options);
  cairo_font_options_destroy(options);
  setColour(run.rgb);
  cairo_move_to(cr_, 0, 0);
  std::string utf8 = nw::toUtf8(run.text);
  cairo_show_text(cr_, utf8.c_str());
  cairo_restore(cr_);
}

}  // namespace nw::render
