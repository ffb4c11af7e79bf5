#include "qvslib/src/ftm/textstyleinfo.h"

#include <cmath>

#include "platform/win/numtext.h"

namespace {

CString flag(bool value) { return value ? L"True" : L"False"; }
CString decimal(int value) { return CString(std::to_wstring(value)); }
CString fixed(double value) { return CString(nw::formatDoubleW(value, 'f', 6)); }

}  // namespace

bool RoundedEqual(double a, double b, int decimals) {
  const double factor = std::pow(10.0, decimals);
  return std::floor(factor * a + 0.5) == std::floor(factor * b + 0.5);
}

bool AcadTextStyleInfo::IsEqual(const AcadTextStyleInfo& other) const {
  return NAME.CompareNoCase(other.NAME) == 0 && ISSHAPEFILE == other.ISSHAPEFILE &&
         FONTFILE.CompareNoCase(other.FONTFILE) == 0 && BIGFONTFILE.CompareNoCase(other.BIGFONTFILE) == 0 &&
         ISVERTICAL == other.ISVERTICAL && ISBACKWARDS == other.ISBACKWARDS && ISUPSIDEDOWN == other.ISUPSIDEDOWN &&
         TYPEFACENAME.CompareNoCase(other.TYPEFACENAME) == 0 && BOLD == other.BOLD && ITALIC == other.ITALIC &&
         CHARSET == other.CHARSET && PITCHANDFAMILY == other.PITCHANDFAMILY &&
         RoundedEqual(OBLIQUEANGLE, other.OBLIQUEANGLE, 4) && RoundedEqual(TEXTHEIGHT, other.TEXTHEIGHT, 4) &&
         RoundedEqual(XSCALE, other.XSCALE, 4);
}

std::vector<CString> AcadTextStyleInfo::ToStrings() const {
  return {NAME,         flag(ISSHAPEFILE),     FONTFILE,           BIGFONTFILE,      flag(ISVERTICAL),
          flag(ISBACKWARDS), flag(ISUPSIDEDOWN), TYPEFACENAME,     flag(BOLD),       flag(ITALIC),
          decimal(CHARSET),  decimal(PITCHANDFAMILY), fixed(OBLIQUEANGLE), fixed(TEXTHEIGHT), fixed(XSCALE)};
}

std::vector<CString> AcadTextStyleInfo::ImportColumns() {
  return {L"Text Style Name", L"Is Shape File", L"Font File",  L"Big Font File",    L"Is Vertical",
          L"Is Backwards",    L"Is Upside Down", L"Type Face Name", L"Bold",         L"Italic",
          L"Charset",         L"Pitch And Family", L"Oblique Angle", L"Text Height", L"X Scale"};
}

std::vector<CString> AcadTextStyleInfo::ImportColumnTypes() {
  return {L"string", L"bool", L"string", L"string", L"bool", L"bool", L"bool", L"string",
          L"bool",   L"bool", L"int",    L"int",    L"float", L"float", L"float"};
}
