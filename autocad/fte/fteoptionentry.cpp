/*
 * Reads and checks numbers typed into edit fields: text is trimmed, parsed by AutoCAD as a
 * distance or an angle, tested against the range a field takes, and reported when invalid. Both
 * readers leave their output unchanged when parsing fails.
 */
#include "autocad/fte/fteoptionentry.h"

#include <numbers>

#include "platform/cad/acutads.h"
#include "platform/cad/adscodes.h"
#include "platform/ui/msgbox.h"

CString TrimmedWindowText(const CWnd& window) {
  std::wstring text;
  window.GetWindowText(text);
  CString trimmed(text.c_str());
  trimmed.Trim();
  return trimmed;
}

bool ReadDistanceText(const CString& text, double& value) {
  ads_real read = 0;
  if (acdbDisToF(text.GetString(), -1, &read) != RTNORM) return false;
  value = read;
  return true;
}

// The parser gives radians, so a right angle arrives as pi/2 and is returned as 90.
bool ReadAngleDegrees(const CString& text, double& degrees) {
  ads_real radians = 0;
  if (acdbAngToF(text.GetString(), -1, &radians) != RTNORM) return false;
  degrees = radians * 180.0 / std::numbers::pi;
  return true;
}

bool TakesNumber(double value, NumberTakes takes) {
  switch (takes) {
    case NumberTakes::kAny: return true;
    case NumberTakes::kNotNegative: return value >= 0;
    case NumberTakes::kPositive: return value > 0;
    case NumberTakes::kNotZero: return value != 0;
  }
  return false;
}

void WarnInvalidNumber(CWnd& page, CWnd& edit) {
  const CWnd* focus = CWnd::GetFocus();
  // Found out before the message box takes the focus, which afterwards returns to the field only
  // if it was inside this page.
  bool focusInside = false;
  for (const CWnd* at = focus; at != nullptr && !focusInside; at = at->GetParent()) focusInside = at == &page;
  if (focusInside) page.Invalidate();
  MessageBoxW(page.GetSafeHwnd(), L"Invalid input in number field !!!", L"Normwright", MB_OK | MB_ICONWARNING);
  if (focusInside) edit.SetFocus();
}
