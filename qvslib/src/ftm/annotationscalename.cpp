#include "qvslib/src/ftm/annotationscalename.h"

#include <cmath>

#include "qvslib/src/base/numbers.h"

CString AcadGfxMakeAnnotationScaleName(double value) {
  CString ratio;
  if (value >= 1) {
    const double r = RoundToDecimals(value, 3);
    ratio.Format(r == std::floor(r) ? L"%.0f:1" : L"%.3f:1", r);
  } else {
    const double r = RoundToDecimals(1 / value, 2);
    ratio.Format(r == std::floor(r) ? L"1:%.0f" : L"1:%.3f", r);
  }
  return L"Normwright " + ratio;
}

CString AnnotationScaleListText(const std::vector<double>& values) {
  CString text;
  for (double value : values) {
    CString item;
    item.Format(L"%f", RoundToDecimals(value, 3));
    if (!text.IsEmpty()) text += L",";
    text += item;
  }
  return text;
}
