/*
 * Holds the process-wide display options and turns a zoom percentage into an extents factor.
 */
#include "autocad/tools/displayoptions.h"

#include <algorithm>

DisplayOptions& GetDisplayOptions() {
  static DisplayOptions options;
  return options;
}

double DisplayZoomFactor(int zoomPercent) { return std::max(0.1, 1.0 - zoomPercent * 0.9 / 100.0); }
