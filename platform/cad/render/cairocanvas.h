// CairoCanvas: paints primitives into a cairo context through a camera's pixel mapping.
//
// Primitives far outside the image (a tiny field makes coordinates huge) are clipped to a
// guard band around it before cairo sees them, so any camera paints correctly.
#pragma once

#include <cairo.h>

#include "platform/cad/render/canvas.h"
#include "platform/cad/render/viewcamera.h"

namespace nw::render {

class CairoCanvas : public Canvas {
 public:
  // REQUIRES: cr stays valid while the canvas is used.
  CairoCanvas(cairo_t* cr, const PixelMapping& mapping, int width, int height);
  void strokePolyline(const std::vector<AcGePoint3d>& points, bool closed, const Pen& pen) override;
  void fillArea(const std::vector<Loop>& loops, std::uint32_t rgb) override;
  void strokeInside(const std::vector<Loop>& loops, const std::vector<AcGePoint3d>& segments, const Pen& pen) override;
  void drawText(const TextRun& run) override;
  void beginClip(const Loop& loop) override;
  void endClip() override;
  double unitsPerPixel() const override { return mapping_.unitsPerPixel(); }

 private:
  void setColour(std::uint32_t rgb);
  void strokeSegment(AcGePoint2d a, AcGePoint2d b);
  void appendLoopPath(const Loop& loop);

  cairo_t* cr_;
  PixelMapping mapping_;
  double guardMinX_, guardMinY_, guardMaxX_, guardMaxY_;
};

}  // namespace nw::render
