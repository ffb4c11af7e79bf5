// Names and list texts of annotation scales, as the system creates and records them.
//
// A name is "Normwright " and the ratio: "%.0f:1" or "%.3f:1" of the value rounded to three
// decimals for values of at least 1, "1:%.0f" or "1:%.3f" of 1 / value rounded to two decimals
// below 1 (0.02 → "Normwright 1:50", 0.3 → "Normwright 1:3.330"). REQUIRES value > 0.
#pragma once

#include <vector>

#include "platform/mfc/afxstr.h"

CString AcadGfxMakeAnnotationScaleName(double value);
// The scale values rounded to three decimals, "%f" each, joined by "," (the form of
// elm.cAnnoScale).
CString AnnotationScaleListText(const std::vector<double>& values);
