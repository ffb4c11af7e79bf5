/*
 * Splits the host's client rectangle between the dialog and the drawing windows, and holds one
 * shared layout.
 */
#include "autocad/compare/dcwindowlayout.h"

DcWindowLayout& GetDcWindowLayout() {
  static DcWindowLayout layout;
  return layout;
}

DcWindowLayout DcComputeWindowLayout(int dialogWidth, int dialogHeight, const RECT& frame) {
  const int frameWidth = frame.right - frame.left;
  const int frameHeight = frame.bottom - frame.top;
  DcWindowLayout layout;
  layout.freeWidth = frameWidth - dialogWidth;
  layout.halfWidth = layout.freeWidth / 2;
  layout.left = frame.left + dialogWidth;
  layout.height = frameHeight * 2 / 3;
  layout.dialogX = frame.left;
  // A frame 900 high and a dialog 600 high leave 300, so the dialog starts 100 down.
  layout.dialogY = frame.top + static_cast<int>(static_cast<double>(frameHeight - dialogHeight) / 3);
  return layout;
}
