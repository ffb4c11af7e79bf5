#include "platform/ui/afxole.h"

#include <map>
#include <optional>

namespace {

// Drop targets by the window they are registered for.
std::map<HWND, COleDropTarget*>& registeredTargets() {
  static std::map<HWND, COleDropTarget*> targets;
  return targets;
}

std::optional<nw::ui::DropPoint> runningDrop;

DWORD keyStateOf(const nw::ui::Modifiers& keys) {
  DWORD state = MK_LBUTTON;
  if (keys.control) state |= MK_CONTROL;
  if (keys.shift) state |= MK_SHIFT;
  return state;
}

}  // namespace

COleDropTarget::~COleDropTarget() { Revoke(); }

BOOL COleDropTarget::Register(CWnd* window) {
  const HWND handle = window != nullptr ? window->GetSafeHwnd() : nullptr;
  if (handle == nullptr) return FALSE;
  if (window_ == handle) return TRUE;
  // A registration outlives its window only until the target is used again.
  if (window_ != nullptr && CWnd::FromHandle(window_) == nullptr) Revoke();
  if (window_ != nullptr) return FALSE;
  if (!registeredTargets().emplace(handle, this).second) return FALSE;
  window_ = handle;
  return TRUE;
}

void COleDropTarget::Revoke() {
  if (window_ == nullptr) return;
  registeredTargets().erase(window_);
  window_ = nullptr;
}

DROPEFFECT COleDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }

DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }

void COleDropTarget::OnDragLeave(CWnd*) {}

BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }

DROPEFFECT COleDataSource::DoDragDrop(DWORD allowed, LPCRECT) {
  if (!runningDrop) return DROPEFFECT_NONE;
  const nw::ui::DropPoint drop = *runningDrop;
  runningDrop.reset();
  const auto found = registeredTargets().find(drop.window);
  CWnd* window = CWnd::FromHandle(drop.window);
  if (found == registeredTargets().end() || window == nullptr) return DROPEFFECT_NONE;
  COleDropTarget& target = *found->second;
  COleDataObject data;
  const DWORD keys = keyStateOf(drop.keys);
  const CPoint point(drop.point.x, drop.point.y);
  // The target may go with its window while it is told; the effect of the last move over it is
  // the one dropped.
  const auto stillThere = [&] { return CWnd::FromHandle(drop.window) != nullptr && registeredTargets().count(drop.window) != 0; };
  target.OnDragEnter(window, &data, keys, point);
  if (!stillThere()) return DROPEFFECT_NONE;
  const DROPEFFECT effect = target.OnDragOver(window, &data, keys, point) & allowed;
  if (!stillThere()) return DROPEFFECT_NONE;
  if (effect == DROPEFFECT_NONE) {
    target.OnDragLeave(window);
    return DROPEFFECT_NONE;
  }
  return target.OnDrop(window, &data, effect, point) ? effect : DROPEFFECT_NONE;
}

namespace nw::ui {

ScopedDropPoint::ScopedDropPoint(const DropPoint& drop) {
  if (runningDrop) {
    hadPrevious_ = true;
    previous_ = *runningDrop;
  }
  runningDrop = drop;
}

ScopedDropPoint::~ScopedDropPoint() {
  if (hadPrevious_) runningDrop = previous_;
  else runningDrop.reset();
}

}  // namespace nw::ui
