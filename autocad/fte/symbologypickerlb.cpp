#include "autocad/fte/symbologypickerlb.h"

#include <algorithm>

#include "platform/cad/acedads.h"

namespace {

// GetSysColor index of the inactive caption's text, the colour of disabled rows.
constexpr int kInactiveCaptionText = 19;
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kWhite = 0xFFFFFF;

void FrameRect(CDC& dc, const RECT& rect, COLORREF color) {
  CPen pen(PS_SOLID, 1, color);
  CPen* previous = dc.SelectObject(&pen);
  dc.MoveTo(rect.left, rect.top);
  dc.LineTo(rect.right - 1, rect.top);
  dc.LineTo(rect.right - 1, rect.bottom - 1);
  dc.LineTo(rect.left, rect.bottom - 1);
  dc.LineTo(rect.left, rect.top);
  dc.SelectObject(previous);
}

void DrawRowText(CDC& dc, const std::wstring& text, int x, int y, const RECT& row) {
  RECT box{x, y, row.right, row.bottom};
  dc.SetBkMode(TRANSPARENT);
  dc.DrawText(text, &box, DT_LEFT | DT_SINGLELINE);
}

}  // namespace

BEGIN_MESSAGE_MAP(AcadListSelectSymbology, CListBox)
END_MESSAGE_MAP()

int CSymbologyPickerLB::addValueItem(const CString& text, int value) {
  const int index = AddString(text.GetString());
  if (index >= 0) SetItemData(index, static_cast<DWORD_PTR>(static_cast<unsigned>(value)));
  return index;
}

int CSymbologyPickerLB::AddColorItem(const CString& text, int colorIndex) { return addValueItem(text, colorIndex); }

int CSymbologyPickerLB::AddLineweightItem(const CString& text, int lineweightCode) {
  return addValueItem(text, lineweightCode);
}

void CSymbologyPickerLB::DrawItem(LPDRAWITEMSTRUCT item) {
  CDC& dc = *CDC::FromHandle(item->hDC);
  const RECT row = item->rcItem;
  const bool selected = (item->itemState & ODS_SELECTED) != 0;
  const bool disabled = (item->itemState & ODS_DISABLED) != 0;
  if (selected) {
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    dc.SetTextColor(~GetSysColor(COLOR_WINDOWTEXT) & 0xFFFFFF);
    dc.SetBkColor(highlight);
    dc.FillSolidRect(row, highlight);
  } else {
    dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    dc.SetBkColor(GetSysColor(COLOR_WINDOW));
    dc.FillSolidRect(row, GetSysColor(COLOR_WINDOW));
  }
  if ((item->itemState & ODS_FOCUS) != 0) dc.DrawFocusRect(&row);
  if (static_cast<int>(item->itemID) == -1) return;

  const int rowWidth = row.right - row.left;
  const int quarter = rowWidth / 4;
  const int value = static_cast<int>(static_cast<unsigned>(GetItemData(static_cast<int>(item->itemID))));
  std::wstring text;
  GetText(static_cast<int>(item->itemID), text);

  if (drawingMode == kColorMode) {
    const RECT inner{row.left + 2, row.top + 2, row.right - 2, row.bottom - 2};
    const RECT swatch{inner.left, inner.top, inner.left + (inner.bottom - inner.top), inner.bottom};
    COLORREF fill;
    if (disabled) {
      fill = GetSysColor(kInactiveCaptionText);
      dc.SetTextColor(fill);
    } else {
      fill = (value == 0 || value == 256) ? kWhite : static_cast<COLORREF>(acedGetRGB(value));
    }
    DrawRowText(dc, text, swatch.right + 2, row.top + 2, row);
    dc.FillSolidRect(swatch, fill);
    FrameRect(dc, swatch, kBlack);
  } else if (drawingMode == kLineweightMode) {
    const int thickness = std::clamp(value / 10, 1, 10);
    const int top = row.top + ((row.bottom - row.top) / 2 - thickness / 2);
    const RECT line{row.left, top, rowWidth - quarter - 4, top + thickness};
    const COLORREF color = GetSysColor(disabled ? kInactiveCaptionText : COLOR_WINDOWTEXT);
    dc.SetTextColor(color);
    DrawRowText(dc, text, rowWidth - quarter - 2, row.top + 2, row);
    dc.FillSolidRect(line, color);
    FrameRect(dc, line, kBlack);
  }
}
