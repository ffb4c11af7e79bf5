#include "autocad/common/dialoglayout.h"

WindowExtent WindowExtentOf(const CWnd& window) {
  RECT rect;
  window.GetWindowRect(&rect);
  return {static_cast<int>(rect.right - rect.left), static_cast<int>(rect.bottom - rect.top)};
}

std::unique_ptr<DialogLayoutAnchor> MakeDialogLayoutAnchor(CWnd& dialog, int controlId, int flags) {
  CWnd* control = dialog.GetDlgItem(controlId);
  if (control == nullptr) return nullptr;
  RECT rect;
  control->GetWindowRect(&rect);
  const WindowExtent size = WindowExtentOf(dialog);
  auto anchor = std::make_unique<DialogLayoutAnchor>();
  anchor->left = rect.left;
  anchor->top = rect.top;
  anchor->rightMargin = size.width - rect.right;
  anchor->bottomMargin = size.height - rect.bottom;
  anchor->leftFromCentre = (size.width + 1) / 2 - rect.left;
  anchor->rightFromCentre = (size.width + 1) / 2 - rect.right;
  anchor->controlId = controlId;
  anchor->flags = flags;
  return anchor;
}

DialogLayoutAnchor* DialogLayout::AddControl(CWnd& dialog, int controlId, int flags) {
  auto anchor = MakeDialogLayoutAnchor(dialog, controlId, flags);
  if (!anchor) return nullptr;
  anchors_.push_back(std::move(anchor));
  return anchors_.back().get();
}

void DialogLayout::Apply(CWnd& dialog, bool showAll) const {
  const WindowExtent size = WindowExtentOf(dialog);
  const int centre = (size.width + 1) / 2;
  for (const auto& anchor : anchors_) {
    CWnd* control = dialog.GetDlgItem(anchor->controlId);
    if (control == nullptr) continue;
    const bool wasHidden = (control->GetStyle() & WS_VISIBLE) == 0;
    RECT r;
    control->GetWindowRect(&r);
    const int flags = anchor->flags;
    if ((flags & 0x10) != 0) {
      const LONG left = centre - anchor->leftFromCentre;
      r.right += left - r.left;
      r.left = left;
    }
    if ((flags & 0x04) != 0) {
      const LONG width = r.right - r.left;
      r.right = size.width - anchor->rightMargin;
      if ((flags & (0x01 | 0x10)) == 0) r.left = r.right - width;
    }
    if ((flags & 0x20) != 0) r.right = centre - anchor->rightFromCentre;
    if ((flags & 0x08) != 0) {
      const LONG bottom = size.height - anchor->bottomMargin;
      if ((flags & 0x02) == 0) r.top += bottom - r.bottom;
      r.bottom = bottom;
    }
    control->MoveWindow(&r);
    if (showAll) control->ShowWindow(SW_SHOW);
    else if (wasHidden) control->ShowWindow(SW_HIDE);
  }
}
