#include "autocad/common/controlfont.h"

#include <cwchar>

#include "platform/ui/wingdi.h"

void SetBoldFont(CWnd& control, CFont& font, const wchar_t* face, int grow) {
  LOGFONTW look{};
  if (const CFont* current = control.GetFont()) current->GetLogFont(&look);
  else CFont{}.GetLogFont(&look);
  look.lfWeight = FW_BOLD;
  if (face != nullptr) std::wcsncpy(look.lfFaceName, face, LF_FACESIZE - 1);
  // Heights are negative pixel heights: taller is further below zero.
  look.lfHeight += look.lfHeight < 0 ? -grow : grow;
  font.CreateFontIndirect(&look);
  control.SetFont(&font);
}
