// ExtentsCanvas: measures what a painter draws, as world extents, without pixels.
#pragma once

#include "platform/cad/dbmain.h"
#include "platform/cad/render/canvas.h"

namespace nw::render {

class ExtentsCanvas : public Canvas {
 public:
  void strokePolyline(const std::vector<AcGePoint3d>& points, bool closed, const Pen& pen) override;
  void fillArea(const std::vector<Loop>& loops, std::uint32_t rgb) override;
  // Pattern lines lie inside their loops, which the fill of the same hatch measures.
  void strokeInside(const std::vector<Loop>& loops, const std::vector<AcGePoint3d>& segments, const Pen& pen) override;
  void drawText(const TextRun& run) override;
  void beginClip(const Loop& loop) override;
  void endClip() override;
  double unitsPerPixel() const override { return 0; }
  const AcDbExtents& extents() const { return extents_; }

 private:
  AcDbExtents extents_;
  int clipDepth_ = 0;  // inside a clip nothing more is measured: the clip loop bounds it
};

}  // namespace nw::render
