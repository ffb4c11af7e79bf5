// Canvas: what the entity painter draws on, in world coordinates.
//
// The painter resolves colours and lineweights and flattens curves; a canvas only places the
// primitives. Two canvases exist: the cairo canvas that paints pixels and the extents canvas
// that measures what would be painted.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/cad/gegeom.h"

namespace nw::render {

using Loop = std::vector<AcGePoint3d>;

struct Pen {
  std::uint32_t rgb = 0xFFFFFF;
  double widthPixels = 1;  // a lineweight on the screen
};

// One line of text at font size 1 in a frame: glyph point (u, v) lands on
// origin + u * xAxis + v * yAxis; v = 0 is the baseline.
struct TextRun {
  std::wstring text;
  std::wstring typeface;
  AcGePoint3d origin;
  AcGeVector3d xAxis, yAxis;
  double advance = 0;  // width of the text in font units, as measured
  double ascent = 0;   // height above the baseline in font units
  double descent = 0;  // depth below it, positive
  std::uint32_t rgb = 0xFFFFFF;
};

class Canvas {
 public:
  virtual ~Canvas() = default;
  // A single point draws a dot of the pen's width.
  virtual void strokePolyline(const std::vector<AcGePoint3d>& points, bool closed, const Pen& pen) = 0;
  // Fills the loops with the even-odd rule (islands stay open).
  virtual void fillArea(const std::vector<Loop>& loops, std::uint32_t rgb) = 0;
  // Strokes line segments (pairs of points) inside the loops (even-odd).
  virtual void strokeInside(const std::vector<Loop>& loops, const std::vector<AcGePoint3d>& segments, const Pen& pen) = 0;
  virtual void drawText(const TextRun& run) = 0;
  // Until the matching endClip, only what lies inside the loop is drawn (clips nest). The
  // extents canvas measures the loop and nothing drawn inside it.
  virtual void beginClip(const Loop& loop) = 0;
  virtual void endClip() = 0;
  // Drawing units a pixel covers; 0 when the canvas has no pixels.
  virtual double unitsPerPixel() const = 0;
};

}  // namespace nw::render
