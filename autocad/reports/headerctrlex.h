// CHeaderCtrlEx: the owner-drawn column header of the report result lists. Each column (by
// display position) has its own background and text colour, header texts wrap onto several
// lines and stay centred, and columns from `firstVerticalColumn` on are written upwards
// (rotated by 90 degrees). After each item it posts WM_USER+101 to `notifyWindow` when set.
//
// The owner fills the colour lists and may change the font values before the header is drawn;
// positions beyond a list's end are drawn silver (0xC0C0C0) with white text. Brushes come from
// the solid-brush cache. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/afxcmn.h"

class CHeaderCtrlEx : public CHeaderCtrl {
 public:
  static constexpr UINT kItemDrawnMessage = WM_USER + 101;
  static constexpr COLORREF kDefaultBackColour = 0xC0C0C0;
  static constexpr COLORREF kDefaultTextColour = 0xFFFFFF;

  explicit CHeaderCtrlEx(const CListCtrl& list) : CHeaderCtrl(list) {}

  void DrawItem(LPDRAWITEMSTRUCT drawItem) override;

  HWND notifyWindow = nullptr;
  std::vector<COLORREF> backColours;
  std::vector<COLORREF> textColours;
  int firstVerticalColumn = -1;  // 0 or less: every column horizontal
  int horizontalFontSize = 70;   // tenths of a point
  int verticalFontSize = 50;
  std::wstring faceName = L"Calibri";
  int fontWeight = 600;
};
