// The symbology override of the watermark's diagonal and cross: the setting
// _NORMWRIGHT_WATERMARK_CROSS, items "key=value" separated by ";":
//   lv  layer name, looked up in the working drawing (applied only when found);
//   co  colour in the standard's vocabulary (GlobalCommands.ColorToColorIndex);
//   wt  weight in the standard's vocabulary (WeightToLineWeight; a number that is no
//       lineweight is ignored);
//   lc  line style (LineStyleToLinetype), then a linetype of the working drawing (applied only
//       when found).
// Keys compare without case; items are trimmed; an item without "=" has an empty key; unknown
// keys are ignored; a later item of a key replaces an earlier one; an empty value switches
// that part off. Main thread only (it reads the working drawing).
#pragma once

#include <optional>

#include "platform/cad/acgi.h"
#include "platform/mfc/afxstr.h"

struct SymbologyOverride {
  std::optional<AcDbObjectId> layer;
  std::optional<Adesk::UInt16> colorIndex;
  std::optional<AcDb::LineWeight> lineWeight;
  std::optional<AcDbObjectId> linetype;
};

SymbologyOverride ParseSymbologyOverride(const CString& text);

// Sets what the override holds on the traits: layer, then colour, lineweight and linetype.
void ApplySymbologyOverride(const SymbologyOverride& symbology, AcGiSubEntityTraits& traits);
