// The linetype definition text: one comma-separated line holding a linetype's dashes and the
// shapes and texts embedded in them, as the standards table "Linetypes_<table>" stores it.
//
//   D, the D dash lengths ("%0.5f": positive dash, negative gap, zero dot), N, then per element
//   (by increasing dash index): index, S or T, the shape number or the text, the lower-case
//   file name of the element's style, "R=" or "A=" rotation (radians, when not zero; A when
//   absolute), "S=" scale (always), "X=" and "Y=" offsets (when not zero), and 0.
//
// A continuous linetype reads "0,0". Reading skips empty fields and never waits for a field
// that does not come: missing numbers read as 0, missing texts as empty. The form cannot hold
// a comma inside a text or file name, nor an empty one; the writer puts "?" for a file name
// it cannot name, so the fields after it keep their places.
#pragma once

#include <vector>

#include "platform/mfc/afxstr.h"

struct LinetypeElement {
  int dashIndex = 0;
  bool isText = false;
  int shapeNumber = 0;
  CString text;
  CString styleFile;
  double rotation = 0;       // radians
  bool absoluteRotation = false;
  bool hasRotation = false;  // the text gave R= or A=
  double scale = 1;
  double offsetX = 0;
  double offsetY = 0;
};

struct LinetypePattern {
  std::vector<double> dashes;
  std::vector<LinetypeElement> elements;

  // The sum of the dashes' absolute lengths.
  double PatternLength() const;
};

CString FormatLinetypeDefinition(const LinetypePattern& pattern);
// Whether the definition text holds the pattern whole: false when a text is empty or a text or
// file name holds a comma, which would shift the fields after it; kDefinitionCannotHold says so.
bool LinetypeDefinitionCanHold(const LinetypePattern& pattern);
inline constexpr wchar_t kDefinitionCannotHold[] =
    L"its text holds a comma or is empty, which the definition in the database cannot hold";
LinetypePattern ParseLinetypeDefinition(const CString& text);
