// DcWindowLayout: where the compare result dialog puts itself and the two drawings' windows
// beside the host's main window: the dialog at the left edge of the main window's client area,
// the two drawing windows side by side to its right, each half of the free width and two
// thirds of the client height. Filled by every layout of the result dialog; the group view
// drawing is placed with it. Main thread only.
#pragma once

#include "platform/ui/wnd.h"

struct DcWindowLayout {
  HWND frameOne = nullptr;
  HWND frameTwo = nullptr;
  int freeWidth = 0;   // main client width minus the dialog's client width
  int halfWidth = 0;   // freeWidth / 2
  int left = 0;        // left edge of the drawing windows
  int height = 0;      // two thirds of the main client height, truncated
  int dialogX = 0;     // where the dialog goes, keeping its size
  int dialogY = 0;
};

DcWindowLayout& GetDcWindowLayout();

// The layout for a dialog client area of dialogWidth x dialogHeight and the main window's
// client area `frame` (left, top, width, height from the rectangle); the frames are left null.
DcWindowLayout DcComputeWindowLayout(int dialogWidth, int dialogHeight, const RECT& frame);
