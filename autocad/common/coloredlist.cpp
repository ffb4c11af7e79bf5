#include "autocad/common/coloredlist.h"

#include <algorithm>

#include "platform/ui/render.h"

namespace {

constexpr LRESULT kNewFontAndSubItems = CDRF_NEWFONT | CDRF_NOTIFYSUBITEMDRAW;
constexpr LRESULT kPostPaintAndSubItems = CDRF_NOTIFYPOSTPAINT | CDRF_NOTIFYSUBITEMDRAW;
constexpr COLORREF kSelectedText = 0x4A4A4A;
constexpr COLORREF kSelectedBack = 0xFFC8C8;
constexpr int kToolTipChars = 500;
constexpr DWORD kHeaderDragDrop = 0x0010;

template <class Map>
bool has(const Map& map, int key) {
  return map.find(key) != map.end();
}

}  // namespace

BEGIN_MESSAGE_MAP(CColoredListCtrl, CListCtrl)
  ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, &CColoredListCtrl::OnCustomDraw)
END_MESSAGE_MAP()

void CColoredListCtrl::OnCustomDraw(NMHDR* header, LRESULT* result) {
  auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
  const DWORD stage = draw->nmcd.dwDrawStage;
  const int row = static_cast<int>(draw->nmcd.dwItemSpec);
  *result = CDRF_DODEFAULT;
  if (stage == CDDS_PREPAINT) {
    *result = CDRF_NOTIFYITEMDRAW;
  } else if (stage == CDDS_ITEMPREPAINT) {
    draw->clrText = textColor;
    const bool boldRow = has(boldRows, row);
    if (boldRow) nw::ui::setPaintBold(draw->nmcd.hdc, true);
    *result = boldRow ? kNewFontAndSubItems : CDRF_NOTIFYSUBITEMDRAW;
  } else if (stage == (CDDS_ITEMPREPAINT | CDDS_SUBITEM)) {
    const int column = draw->iSubItem;
    if (!boldColumns.empty()) nw::ui::setPaintBold(draw->nmcd.hdc, has(boldColumns, column));
    if (!rowBackColors.empty() || !columnBackColors.empty()) {
      draw->clrTextBk = defaultBackColor;
      if (const auto c = rowBackColors.find(row); c != rowBackColors.end()) draw->clrTextBk = c->second;
      if (const auto c = columnBackColors.find(column); c != columnBackColors.end()) draw->clrTextBk = c->second;
    } else {
      draw->clrTextBk = row % 2 == 1 ? oddRowColor : evenRowColor;
    }
    if (!columnTextColors.empty()) {
      const auto c = columnTextColors.find(column);
      draw->clrText = c != columnTextColors.end() ? c->second : 0;
    }
    if ((draw->nmcd.uItemState & CDIS_SELECTED) != 0 && selectionColors != 0) {
      draw->nmcd.uItemState &= ~CDIS_SELECTED;
      draw->clrText = kSelectedText;
      draw->clrTextBk = kSelectedBack;
      *result = kPostPaintAndSubItems;
    }
  }
}

void CListCtrl_ToolTip::PreSubclassWindow() {
  CColoredListCtrl::PreSubclassWindow();
  SetExtendedStyle(GetExtendedStyle() | LVS_EX_DOUBLEBUFFER | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | kHeaderDragDrop);
}

int CListCtrl_ToolTip::ToolIdForCell(int row, int column) {
  if (row < 0 || column < 0) return -1;
  return row * 1000 + column;
}

CString CListCtrl_ToolTip::WrapToolTipText(const CString& text) {
  CString wrapped;
  const int length = text.GetLength();
  for (int b = 0; b < length;) {
    int i = std::min(b + 39, length - 1);
    while (i < length && text[i] != L' ') ++i;
    if (!wrapped.IsEmpty()) wrapped += L"\r\n";
    wrapped += text.Mid(b, i - b + 1);
    b = i + 1;
  }
  return wrapped;
}

CString CListCtrl_ToolTip::ToolTipTextForCell(int row, int column) const {
  if (row < 0 || row >= GetItemCount() || column < 0 || column >= std::max(columnCount(), 1)) return CString();
  const CString cell(GetItemText(row, column));
  if (cell.IsEmpty()) return CString();
  return WrapToolTipText(cell).Left(kToolTipChars);
}
