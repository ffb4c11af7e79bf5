#include "platform/ui/spinbuttonctrl.h"

#include <algorithm>
#include <cwctype>
#include <string>

namespace {

int clampTo(int value, int lower, int upper) { return std::clamp(value, std::min(lower, upper), std::max(lower, upper)); }

}  // namespace

BOOL CSpinButtonCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(UPDOWN_CLASSW, L"", style, rect, parent, id);
}

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* buddy) {
  CWnd* old = state_.buddy;
  state_.buddy = buddy;
  return old;
}

void CSpinButtonCtrl::SetRange32(int lower, int upper) {
  state_.lower = lower;
  state_.upper = upper;
  state_.position = clampTo(state_.position, lower, upper);
}

void CSpinButtonCtrl::GetRange32(int& lower, int& upper) const {
  lower = state_.lower;
  upper = state_.upper;
}

int CSpinButtonCtrl::SetPos32(int position) {
  const int old = state_.position;
  state_.position = clampTo(position, state_.lower, state_.upper);
  showInBuddy();
  return old;
}

void CSpinButtonCtrl::step(int delta) {
  const bool buddyNumber = (GetStyle() & UDS_SETBUDDYINT) != 0 && state_.buddy != nullptr && ::IsWindow(state_.buddy->GetSafeHwnd());
  if (buddyNumber) {
    // The buddy's number as the user left it; a text that is no number leaves the position.
    const std::wstring text = state_.buddy->windowText();
    std::size_t digits = 0;
    while (digits < text.size() && std::iswdigit(text[digits]) != 0 && digits < 9) ++digits;
    if (digits > 0 && digits == text.size()) state_.position = clampTo(std::stoi(text), state_.lower, state_.upper);
  }
  // Up moves towards the range's upper end, whichever way round the range is given.
  const int low = std::min(state_.lower, state_.upper), high = std::max(state_.lower, state_.upper);
  const int toward = state_.upper >= state_.lower ? delta : -delta;
  int next = state_.position + toward;
  if (next > high) next = (GetStyle() & UDS_WRAP) != 0 ? low : high;
  if (next < low) next = (GetStyle() & UDS_WRAP) != 0 ? high : low;
  state_.position = next;
  showInBuddy();
}

void CSpinButtonCtrl::showInBuddy() {
  if ((GetStyle() & UDS_SETBUDDYINT) != 0 && state_.buddy != nullptr && ::IsWindow(state_.buddy->GetSafeHwnd()))
    state_.buddy->SetWindowText(std::to_wstring(state_.position).c_str());
}

std::wstring CSpinButtonCtrl::renderValue() {
  return std::to_wstring(state_.position) + L" in " + std::to_wstring(state_.lower) + L".." + std::to_wstring(state_.upper);
}

void CSpinButtonCtrl::userKey(UINT virtualKey, nw::ui::Modifiers modifiers) {
  if (virtualKey == VK_UP || virtualKey == VK_DOWN) step(virtualKey == VK_UP ? 1 : -1);
  else CWnd::userKey(virtualKey, modifiers);
}
