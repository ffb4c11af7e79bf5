// A layer standard in AutoCAD's values, as the checks, fixes and look-ups of the standards
// module compare and write it: the standard's colour, lineweight and line style are translated
// through GlobalCommands (the commands mapping) into a colour index, an AutoCAD lineweight and
// a linetype name. Layer names are never translated.
#pragma once

#include "qvslib/src/ftm/layerrecord.h"

// The bits of LayerRecord::Flags.
inline constexpr int kLayerFrozen = 1;
inline constexpr int kLayerOff = 2;
inline constexpr int kLayerLocked = 4;
inline constexpr int kLayerPlottable = 8;

// Colour, lineweight and linetype of the record translated in place.
void TranslateLayerRecord(LayerRecord& record);
