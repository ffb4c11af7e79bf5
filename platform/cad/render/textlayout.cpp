// Single-line text layout.
#include "platform/cad/render/textlayout.h"

#include <cmath>

#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"

namespace nw::render {

std::wstring typefaceOfStyle(AcDbObjectId style) {
  std::wstring typeface;
  AcDbTextStyleTableRecord* record = nullptr;
  if (acdbOpenObject(record, style, AcDb::kForRead) == Acad::eOk) {
    bool bold = false, italic = false;
    int charset = 0, pitch = 0;
    // A failed font query clears whatever was filled in, so the caller gets the fallback typeface.
    if (record->font(typeface, bold, italic, charset, pitch) != Acad::eOk) typeface.clear();
    record->close();
  }
  return typeface;
}

TextLayout layoutText(const AcDbText& text, const std::wstring& string, const std::wstring& typeface) {
  TextLayout layout;
  double height = text.height() > 0 ? text.height() : kDefaultTextHeight;
  layout.widthFactor = text.widthFactor() > 0 ? text.widthFactor() : 1;
  double rotation = text.rotation();
  const double cap = capHeight(typeface);
  layout.measure = measureText(typeface, string);
  layout.scale = height / cap;
  AcGePoint3d position = text.position(), anchor = text.alignmentPoint();
  const int horizontal = text.horizontalMode(), vertical = text.verticalMode();
  // With both modes 0 the text hangs on its position, and the alignment point is ignored.
  if (horizontal == 0 && vertical == 0) anchor = position;
  if ((horizontal == 3 || horizontal == 5) && layout.measure.advance > 0) {
    const AcGeVector3d run = anchor - position;
    const double length = std::hypot(run.x, run.y);
    if (length > 0) {
      rotation = std::atan2(run.y, run.x);
      if (horizontal == 3) {
        // Aligned text changes its size: advance 4 and width factor 1 over a length of 10 give
        // scale 2.5, and the height must follow. Fit text keeps its scale and changes the width
        // factor instead, 1.25 at scale 2. Either way width() then equals the length.
        layout.scale = length / (layout.measure.advance * layout.widthFactor);
        height = layout.scale * cap;
      } else {
        layout.widthFactor = length / (layout.measure.advance * layout.scale);
      }
    }
    anchor = position;
  }
  // Read only after the stretch above, which may have changed the scale or the width factor.
  const double width = layout.width();
  double dx = 0, dy = 0;
  if (horizontal == 1 || horizontal == 4) dx = -width / 2;
  else if (horizontal == 2) dx = -width;
  // Horizontal mode 4 centres on half the cap height and takes precedence over the vertical mode.
  if (horizontal == 4) dy = -height / 2;
  else if (vertical == 1) dy = layout.measure.descent * layout.scale;
  else if (vertical == 2) dy = -height / 2;
  else if (vertical == 3) dy = -height;
  layout.xDir = AcGeVector3d(std::cos(rotation), std::sin(rotation), 0);
  layout.yDir = AcGeVector3d(-std::sin(rotation), std::cos(rotation), 0);
  // The offsets run along the rotated axes, so justification holds at any rotation.
  layout.origin = anchor + layout.xDir * dx + layout.yDir * dy;
  return layout;
}

}  // namespace nw::render
