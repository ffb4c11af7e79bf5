// The hatch patterns of the host's pattern files (acadiso.pat for metric drawings, acad.pat for
// imperial ones), found on the support path: each pattern's line families as the file gives
// them, at scale 1 and angle 0; each file is read once in a process. A hatch writes its
// definition lines from them.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace nw::cad {

// One family of parallel lines: its angle (degrees), a point the lines pass through, the step
// from one line to the next (along the lines and across them) and the dashes (positive drawn,
// negative a gap, zero a dot; none for a continuous line).
struct PatternFamily {
  double angle = 0;
  double originX = 0, originY = 0;
  double deltaX = 0, deltaY = 0;
  std::vector<double> dashes;
};

// The families of the pattern of that name (without case) in the metric or the imperial file;
// nothing when the file cannot be found or read or holds no such pattern.
std::optional<std::vector<PatternFamily>> findHatchPattern(std::wstring_view name, bool metric);

}  // namespace nw::cad
