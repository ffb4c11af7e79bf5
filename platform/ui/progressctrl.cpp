/*
 * Keeps a position within a range whose bounds may be given in either order, and renders both as
 * text. std::clamp needs its low bound first, so the bounds pass through min and max at each
 * clamp, while state_ keeps them as the caller gave them.
 */
#include "platform/ui/progressctrl.h"

#include <algorithm>

BOOL CProgressCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(PROGRESS_CLASSW, L"", style, rect, parent, id);
}

// Pulls the present position into the new range: position 80 becomes 50 when the range changes to
// 0..50.
void CProgressCtrl::SetRange32(int lower, int upper) {
  state_.lower = lower;
  state_.upper = upper;
  state_.position = std::clamp(state_.position, std::min(lower, upper), std::max(lower, upper));
}

void CProgressCtrl::GetRange(int& lower, int& upper) const {
  lower = state_.lower;
  upper = state_.upper;
}

int CProgressCtrl::SetPos(int position) {
  const int old = state_.position;
  state_.position = std::clamp(position, std::min(state_.lower, state_.upper), std::max(state_.lower, state_.upper));
  return old;
}

int CProgressCtrl::SetStep(int step) {
  const int old = state_.step;
  state_.step = step;
  return old;
}

int CProgressCtrl::StepIt() {
  const int old = state_.position;
  int next = state_.position + state_.step;
  // Going past the upper bound wraps and carries the excess: in 0..100 with step 10, 95 goes to
  // 105 and then to 5. Landing exactly on 100 stays there. A negative step does not wrap but stops
  // at the lower bound.
  if (next > state_.upper) next = state_.lower + (next - state_.upper);
  state_.position = std::clamp(next, std::min(state_.lower, state_.upper), std::max(state_.lower, state_.upper));
  return old;
}

std::wstring CProgressCtrl::renderValue() {
  return std::to_wstring(state_.position) + L" in " + std::to_wstring(state_.lower) + L".." + std::to_wstring(state_.upper);
}
