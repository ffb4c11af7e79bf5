// AcadTextStyleInfo's drawing side.
#include <cmath>

#include "platform/cad/dbsymtb.h"
#include "qvslib/src/ftm/textstyleinfo.h"

void AcadTextStyleInfo::FromDwg(const AcDbTextStyleTableRecord& style) {
  std::wstring name;
  NAME = style.getName(name) == Acad::eOk ? CString(name) : CString();
  FONTFILE = CString(style.fileName());
  BIGFONTFILE = CString(style.bigFontFileName());
  ISSHAPEFILE = style.isShapeFile();
  ISVERTICAL = style.isVertical();
  const int bits = style.flagBits();
  ISBACKWARDS = (bits & 2) != 0;
  ISUPSIDEDOWN = (bits & 4) != 0;
  std::wstring typeface;
  bool bold = false;
  bool italic = false;
  int charset = 0;
  int pitchAndFamily = 0;
  if (style.font(typeface, bold, italic, charset, pitchAndFamily) == Acad::eOk) {
    TYPEFACENAME = CString(typeface);
    BOLD = bold;
    ITALIC = italic;
    CHARSET = charset;
    PITCHANDFAMILY = pitchAndFamily;
  } else {
    TYPEFACENAME.Empty();
  }
  // The angle is kept as single precision degrees: stored texts and checksums depend on it.
  OBLIQUEANGLE = static_cast<double>(static_cast<float>(style.obliquingAngle() * 180.0 / 3.141592653589793));
  TEXTHEIGHT = style.textSize();
  XSCALE = style.xScale();
}

bool AcadTextStyleInfo::ToDwg(AcDbTextStyleTableRecord& style, CString* refused) const {
  style.setName(NAME);
  style.setIsShapeFile(ISSHAPEFILE);
  style.setFileName(FONTFILE);
  style.setBigFontFileName(BIGFONTFILE);
  style.setIsVertical(ISVERTICAL);
  style.setFlagBits(static_cast<Adesk::UInt8>((ISUPSIDEDOWN ? 4 : 0) | (ISBACKWARDS ? 2 : 0)));
  style.setFont(TYPEFACENAME, BOLD, ITALIC, CHARSET, (PITCHANDFAMILY & 0xF) | (PITCHANDFAMILY & 0xFFF0));
  CString first;
  auto take = [&](Acad::ErrorStatus status, const wchar_t* what, double value) {
    if (status == Acad::eOk || !first.IsEmpty()) return;
    first.Format(L"%s %g", what, value);
  };
  take(style.setObliquingAngle(OBLIQUEANGLE * 0.017453292519943295), L"obliquing angle", OBLIQUEANGLE);
  take(style.setTextSize(TEXTHEIGHT), L"height", TEXTHEIGHT);
  take(style.setXScale(XSCALE), L"width factor", XSCALE);
  if (refused) *refused = first;
  return first.IsEmpty();
}
