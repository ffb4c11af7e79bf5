/*
 * Keeps each text made by Show with its full scale in a map, so ValueOf looks there first and
 * parses the text only on a miss.
 */
#include "autocad/scan/shownscales.h"

#include "qvslib/src/base/numbers.h"

CString ShownScales::Text(double scale) {
  CString text;
  text.Format(L"%.3f", scale);
  return text;
}

CString ShownScales::Show(double scale) {
  const CString text = Text(scale);
  values_[text] = scale;
  return text;
}

bool ShownScales::ValueOf(const CString& text, double* value) const {
  CString trimmed = text;
  // The keys carry no outer spaces, so only a trimmed text can match one.
  trimmed.Trim();
  if (const auto shown = values_.find(trimmed); shown != values_.end()) {
    *value = shown->second;
    return true;
  }
  return ParseDouble(trimmed, value);
}

void ShownScales::Clear() { values_.clear(); }
