// The scale of the result dialog's zoom sliders: positions 0 to 100 against the zoom factor
// by which a zoom window is widened (10 at 0, 1 at 50, 0.3 at 100, linear on each half).
#pragma once

double ZoomFactorFromSlider(int position);
// The inverse, truncated toward zero: 2.0 gives 44.
int SliderFromZoomFactor(double factor);
