// Unit conversions and formatting of the platform's C interface: reals and angles as text in
// the drawing's unit styles and back, and conversion between named units.
//
// Linear unit styles: 1 scientific, 2 decimal, 3 engineering (feet and decimal inches), 4
// architectural (feet and fractional inches), 5 fractional; -1 takes LUNITS. Angle styles:
// 0 degrees, 1 degrees/minutes/seconds, 2 grads, 3 radians, 4 surveyor's units; -1 takes
// AUNITS. Precision -1 takes LUPREC/AUPREC. Angles are radians. Results are RTNORM, or
// RTERROR for bad text, a bad style or a buffer that is too small. Locale-free.
#pragma once

#include <cstddef>

#include "platform/cad/adsdef.h"

int acdbRToS(ads_real value, int unit, int precision, ACHAR* text, std::size_t length = 132);
int acdbDisToF(const ACHAR* text, int unit, ads_real* value);
int acdbAngToS(ads_real angle, int unit, int precision, ACHAR* text, std::size_t length = 132);
int acdbAngToF(const ACHAR* text, int unit, ads_real* angle);
// Converts between units named as in the platform's unit file ("inch", "mm", "millimeter",
// "cm", "m", "meter", "km", "foot", "feet", "ft", "yard", "mile", "degree", "radian", "grad").
int acutCvUnit(ads_real value, const ACHAR* oldUnit, const ACHAR* newUnit, ads_real* result);
