// The display options of the windows that blink and zoom to a drawing element: whether the
// blink highlights the element (select) and also takes the highlight away on the other phase
// (flash), the zoom factor percentage and the zoom threshold (kept and shown; nothing reads it).
//
// One process-wide set, not saved, kept until the host ends. Main thread only.
#pragma once

struct DisplayOptions {
  bool select = true;
  bool flash = true;
  int zoomFactor = 0;     // percent, 0 to 100
  int zoomThreshold = 0;  // 0 to 10000
};

DisplayOptions& GetDisplayOptions();

// The enlargement of an element's extents the zoom uses: 1 - percent x 0.9 / 100, never
// below 0.1 (0 gives 1.0, 100 gives 0.1).
double DisplayZoomFactor(int zoomPercent);
