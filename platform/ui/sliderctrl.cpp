/*
 * Range changes and typed numbers both pass through SetPos, which keeps the position within the
 * range.
 */
#include "platform/ui/sliderctrl.h"

#include <algorithm>
#include <stdexcept>

#include "platform/ui/commctrl.h"

BOOL CSliderCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(TRACKBAR_CLASSW, L"", style, rect, parent, id);
}

void CSliderCtrl::SetRange(int minimum, int maximum, BOOL) {
  state_.minimum = minimum;
  // std::clamp needs its lower bound not above its upper, so SetRange(10, 5) becomes 10..10 and
  // moves the position to 10.
  state_.maximum = std::max(minimum, maximum);
  SetPos(state_.position);
}

void CSliderCtrl::SetPos(int position) { state_.position = std::clamp(position, state_.minimum, state_.maximum); }

std::wstring CSliderCtrl::renderValue() {
  return std::to_wstring(state_.position) + L" in " + std::to_wstring(state_.minimum) + L".." +
         std::to_wstring(state_.maximum);
}

void CSliderCtrl::userSetText(const std::wstring& text) {
  int position = 0;
  try {
    std::size_t used = 0;
    position = std::stoi(text, &used);
    // std::stoi stops at the first non-digit: "12x" uses 2 of 3 characters and is refused, as are
    // numbers too large for int.
    if (used != text.size()) throw std::invalid_argument("trailing text");
  } catch (const std::exception&) {
    refuse("takes a whole number");
    return;
  }
  SetPos(position);
  // Sent after the move, so a handler calling GetPos reads the clamped position.
  if (CWnd* parent = GetParent())
    parent->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(state_.position)),
                        reinterpret_cast<LPARAM>(m_hWnd));
}
