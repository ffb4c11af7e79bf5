/*
 * Grows one box of world points from a painter's drawing calls, by coordinates alone: pen and
 * colour play no part.
 */
#include "platform/cad/render/extentscanvas.h"

namespace nw::render {

void ExtentsCanvas::strokePolyline(const std::vector<AcGePoint3d>& points, bool, const Pen&) {
  if (clipDepth_ > 0) return;
  for (const auto& p : points) extents_.addPoint(p);
}

void ExtentsCanvas::fillArea(const std::vector<Loop>& loops, std::uint32_t) {
  if (clipDepth_ > 0) return;
  for (const auto& loop : loops)
    for (const auto& p : loop) extents_.addPoint(p);
}

void ExtentsCanvas::strokeInside(const std::vector<Loop>& loops, const std::vector<AcGePoint3d>&, const Pen&) {
  fillArea(loops, 0);
}

void ExtentsCanvas::drawText(const TextRun& run) {
  if (run.text.empty() || clipDepth_ > 0) return;
  for (double u : {0.0, run.advance})
    for (double v : {-run.descent, run.ascent}) extents_.addPoint(run.origin + run.xAxis * u + run.yAxis * v);
}

void ExtentsCanvas::beginClip(const Loop& loop) {
  // Measured before the depth goes up, or the clip's own loop would be ignored; a nested clip adds
  // nothing, as the outer loop already counts.
  fillArea({loop}, 0);
  ++clipDepth_;
}

void ExtentsCanvas::endClip() {
  if (clipDepth_ > 0) --clipDepth_;
}

}  // namespace nw::render
