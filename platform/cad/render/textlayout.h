// Where a single-line text's glyphs go: the one layout the renderer draws and the extents
// report, from the font metrics of the text's style (render/fonts.h).
//
// Heights are cap heights; aligned (3) and fit (5) texts stretch between their position and
// alignment point; the horizontal (72) and vertical (73/74) modes place the run around the
// anchor as the platform does. Coordinates are the text's own (OCS).
#pragma once

#include <string>

#include "platform/cad/dbid.h"
#include "platform/cad/gegeom.h"
#include "platform/cad/render/fonts.h"

class AcDbText;

namespace nw::render {

// The height of a text whose height is 0 (the style decides; the drawing's default).
inline constexpr double kDefaultTextHeight = 2.5;

struct TextLayout {
  AcGePoint3d origin;        // baseline start of the run
  AcGeVector3d xDir, yDir;   // unit directions of the run and of its up side
  double scale = 1;          // drawing units per font unit
  double widthFactor = 1;
  TextMeasure measure;       // at font size 1
  double width() const { return measure.advance * scale * widthFactor; }
};

// The typeface of a text style (its TrueType face; empty for the fallback).
std::wstring typefaceOfStyle(AcDbObjectId style);
TextLayout layoutText(const AcDbText& text, const std::wstring& string, const std::wstring& typeface);

}  // namespace nw::render
