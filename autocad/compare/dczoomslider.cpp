/*
 * Maps slider positions to zoom factors and back in two linear halves that meet at position 50,
 * factor 1.
 */
#include "autocad/compare/dczoomslider.h"

double ZoomFactorFromSlider(int position) {
  if (position == 50) return 1;
  if (position > 50) return 1 - (position - 50) * 0.7 / 50;
  return 1 + (50 - position) * 9.0 / 50;
}

int SliderFromZoomFactor(double factor) {
  if (factor >= 1) return static_cast<int>(50 - (factor - 1) * 50 / 9);
  return static_cast<int>(50 + (1 - factor) * 50 / 0.7);
}
