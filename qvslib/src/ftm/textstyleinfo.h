// AcadTextStyleInfo: one text style of a feature table's standard — the fifteen values kept,
// compared, written into drawings and stored for a text style. ToStrings gives the value texts
// ("True"/"False", "%d", "%f"), which are stored data: certification checksums are computed
// over them. FromDwg/ToDwg are defined with the drawing side of the standards.
//
// OBLIQUEANGLE is held in degrees, rounded through single precision as read from a drawing
// (47.3 degrees reads as 47.29999923706055). IsEqual compares names and font files without
// case, flags and integers exactly, the three reals at 4 decimals (RoundedEqual).
#pragma once

#include <vector>

#include "platform/mfc/afxstr.h"

class AcDbTextStyleTableRecord;
class InterchangeTable;

// floor(10^N a + 0.5) == floor(10^N b + 0.5).
bool RoundedEqual(double a, double b, int decimals);

class AcadTextStyleInfo {
 public:
  AcadTextStyleInfo() = default;
  explicit AcadTextStyleInfo(const AcDbTextStyleTableRecord& style) { FromDwg(style); }
  AcadTextStyleInfo(const AcadTextStyleInfo&) = default;
  AcadTextStyleInfo& operator=(const AcadTextStyleInfo&) = default;
  virtual ~AcadTextStyleInfo() = default;

  // Every member from the style; a text the drawing does not deliver becomes empty.
  void FromDwg(const AcDbTextStyleTableRecord& style);
  // Every member into a new style (or one open for write); setters the drawing refuses leave
  // that property. False when one was refused; `refused` then names the first ("width factor 0").
  bool ToDwg(AcDbTextStyleTableRecord& style, CString* refused = nullptr) const;

  bool IsEqual(const AcadTextStyleInfo& other) const;
  bool Differs(const AcadTextStyleInfo& other) const { return !IsEqual(other); }

  std::vector<CString> ToStrings() const;
  // Fills the record from one data row of the text-style section, as LayerRecord::FromImportRow.
  bool FromImportRow(const InterchangeTable& table, int row, CString* message);
  static std::vector<CString> ImportColumns();
  static std::vector<CString> ImportColumnTypes();
  CString GetFontFile() const { return FONTFILE; }

  CString NAME;
  bool ISSHAPEFILE = false;
  CString FONTFILE;
  CString BIGFONTFILE;
  bool ISVERTICAL = false;
  bool ISBACKWARDS = false;
  bool ISUPSIDEDOWN = false;
  CString TYPEFACENAME;
  bool BOLD = false;
  bool ITALIC = false;
  int CHARSET = 0;
  int PITCHANDFAMILY = 0;
  double OBLIQUEANGLE = 0;
  double TEXTHEIGHT = 0;
  double XSCALE = 1;
};
