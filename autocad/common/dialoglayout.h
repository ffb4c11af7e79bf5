// DialogLayout: keeps chosen controls of a resizable dialog anchored to its right or bottom side
// or its horizontal centre.
//
// Register controls in OnInitDialog while the dialog has its template size; call Apply from the
// WM_SIZE handler. Distances are taken from the dialog window's size W x H (frame included) and
// the control's rectangle in the dialog's client coordinates; divisions are integer divisions.
// Flags: 0x04 right edge keeps its distance to the right side (with 0x01 the left edge stays:
// the control stretches); 0x08 bottom edge to the bottom side (with 0x02 the top stays); 0x10 the
// left edge keeps its distance to the centre, width kept; 0x20 the right edge to the centre.
// Steps run in the order 0x10, 0x04, 0x20, 0x08, each seeing the edges the one before moved.
// Missing controls are skipped; nothing is reported.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/wnd.h"

// Width and height of a window's rectangle.
struct WindowExtent {
  int width = 0;
  int height = 0;
};
WindowExtent WindowExtentOf(const CWnd& window);

struct DialogLayoutAnchor {
  int controlId = -1;
  int flags = -1;
  int left = -1;
  int rightMargin = -1;
  int top = -1;
  int bottomMargin = -1;
  int leftFromCentre = -1;
  int rightFromCentre = -1;
};

// An anchor filled from the current positions; null when the dialog has no such control.
std::unique_ptr<DialogLayoutAnchor> MakeDialogLayoutAnchor(CWnd& dialog, int controlId, int flags);

class DialogLayout {
 public:
  // The registered anchor, or null (nothing registered) when the control does not exist.
  DialogLayoutAnchor* AddControl(CWnd& dialog, int controlId, int flags);
  // Moves every registered control for the dialog's current size; hidden controls stay hidden
  // unless `showAll`, which shows every one.
  void Apply(CWnd& dialog, bool showAll) const;
  void Clear() { anchors_.clear(); }
  const std::vector<std::unique_ptr<DialogLayoutAnchor>>& anchors() const { return anchors_; }

 private:
  std::vector<std::unique_ptr<DialogLayoutAnchor>> anchors_;
};
