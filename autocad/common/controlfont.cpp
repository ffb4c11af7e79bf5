#include "autocad/common/controlfont.h"

#include <cwchar>

#include "platform/ui/wingdi.h"

namespace {

LOGFONTW FontOf(const CWnd& control) {
  LOGFONTW look{};
  if (const CFont* current = control.GetFont()) current->GetLogFont(&look);
  else CFont{}.GetLogFont(&look);
  return look;
}

void SetCopy(CWnd& control, CFont& font, const LOGFONTW& look) {
  font.CreateFontIndirect(&look);
  control.SetFont(&font);
}

// The control's font in the weight, its height value `grow` units larger.
LOGFONTW Dressed(const CWnd& control, LONG weight, int grow) {
  LOGFONTW look = FontOf(control);
  look.lfWeight = weight;
  // Heights are negative pixel heights: taller is further below zero.
  look.lfHeight += look.lfHeight < 0 ? -grow : grow;
  return look;
}

}  // namespace

void SetBoldFont(CWnd& control, CFont& font, const wchar_t* face, int grow) {
  LOGFONTW look = Dressed(control, FW_BOLD, grow);
  if (face != nullptr) std::wcsncpy(look.lfFaceName, face, LF_FACESIZE - 1);
  SetCopy(control, font, look);
}

void SetFontLook(CWnd& control, CFont& font, LONG weight, int grow, bool underline) {
  LOGFONTW look = Dressed(control, weight, grow);
  look.lfUnderline = underline ? 1 : 0;
  SetCopy(control, font, look);
}

void SetFontHeight(CWnd& control, CFont& font, LONG height, const wchar_t* face) {
  LOGFONTW look = FontOf(control);
  look.lfHeight = height;
  if (face != nullptr) std::wcsncpy(look.lfFaceName, face, LF_FACESIZE - 1);
  SetCopy(control, font, look);
}
