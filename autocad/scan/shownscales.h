// ShownScales: the exact scales behind the texts that show them rounded to three decimals
// ("%.3f"), so that a window reading such a text back gets the value it was made from: 0.0004
// shows as "0.000" and 0.12345 as "0.123". A text the window did not make reads as the number it
// is. When two scales show alike, the text stands for the later one. Main thread only.
#pragma once

#include <map>

#include "platform/mfc/afxstr.h"

class ShownScales {
 public:
  // The "%.3f" text of `scale`.
  static CString Text(double scale);
  // Text(scale), remembered as standing for it.
  CString Show(double scale);
  // The scale behind a text Show made, else the number the trimmed text reads as: true and
  // *value set, or false and *value = 0 when it reads as none.
  bool ValueOf(const CString& text, double* value) const;
  void Clear();

 private:
  std::map<CString, double> values_;
};
