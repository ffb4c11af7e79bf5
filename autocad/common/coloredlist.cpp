/*
 * Paints a report list's rows, columns and selection in the owner's colours and shows a cell's
 * wrapped text as a tooltip. The colour maps feed two paths: custom drawing colours single cells,
 * and background erasing fills bands across the client area, so a change to the colour rules of
 * one has to be weighed against the other. For tooltips, the hit test and the later text request
 * each work out the cell from the cursor again; the text is then wrapped, cut and copied into a
 * static buffer.
 */
#include "autocad/common/coloredlist.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "platform/ui/paintdc.h"
#include "platform/ui/render.h"
#include "platform/win/codepage.h"

namespace {

constexpr LRESULT kNewFontAndSubItems = CDRF_NEWFONT | CDRF_NOTIFYSUBITEMDRAW;
constexpr LRESULT kPostPaintAndSubItems = CDRF_NOTIFYPOSTPAINT | CDRF_NOTIFYSUBITEMDRAW;
constexpr COLORREF kSelectedText = 0x4A4A4A;
constexpr COLORREF kSelectedBack = 0xFFC8C8;
constexpr int kToolTipChars = 500;
constexpr DWORD kHeaderDragDrop = 0x0010;

// The tooltip text handed out last, for the class's lists (one UI thread).
WCHAR toolTipTextW[kToolTipChars + 1];
char toolTipTextA[kToolTipChars + 1];

// Only the key counts: a row or column stored with the value 0 in a bold map is still bold.
template <class Map>
bool has(const Map& map, int key) {
  return map.find(key) != map.end();
}

// Row i's top: its item position; past the last item, that item's continued by the row
// height (the list gives no position there); nothing without items.
std::optional<int> RowTop(const CListCtrl& list, int row) {
  const int count = list.GetItemCount();
  if (count == 0) return std::nullopt;
  const int known = std::min(row, count - 1);
  POINT position;
  RECT bounds;
  if (!list.GetItemPosition(known, &position) || !list.GetItemRect(0, &bounds, LVIR_BOUNDS)) return std::nullopt;
  // With 3 items 20 pixels high and the last one at y 40, row 5 gives 40 + (5 - 2) * 20 = 100.
  return position.y + (row - known) * (bounds.bottom - bounds.top);
}

// The band of row i across the whole width, from its top to the next row's.
std::optional<RECT> RowBand(const CListCtrl& list, const RECT& client, int row) {
  const std::optional<int> top = RowTop(list, row);
  const std::optional<int> next = RowTop(list, row + 1);
  if (!top || !next) return std::nullopt;
  return RECT{client.left, *top, client.right, *next};
}

// The horizontal scroll offset in pixels: (right edge of the last header item) x position /
// range, truncated; 0 for an empty range.
int HorizontalOffset(const CListCtrl& list) {
  const CHeaderCtrl* header = list.GetHeaderCtrl();
  RECT last;
  const int lastRight = header->GetItemRect(header->GetItemCount() - 1, &last) ? last.right : 0;
  SCROLLINFO scroll;
  list.GetScrollInfo(SB_HORZ, &scroll, SIF_RANGE | SIF_POS);
  const int range = scroll.nMax - scroll.nMin;
  return range == 0 ? 0 : static_cast<int>(static_cast<double>(lastRight) * scroll.nPos / range);
}

}  // namespace

// The tooltip class's map names this one as its base, so its lists keep the custom drawing and
// erasing. Its own handlers take the whole id range because the tool id changes from cell to cell.
BEGIN_MESSAGE_MAP(CColoredListCtrl, CListCtrl)
  ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, &CColoredListCtrl::OnCustomDraw)
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CListCtrl_ToolTip, CColoredListCtrl)
  ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, UINT_MAX, &CListCtrl_ToolTip::OnToolNeedText)
  ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, UINT_MAX, &CListCtrl_ToolTip::OnToolNeedText)
END_MESSAGE_MAP()

void CColoredListCtrl::OnCustomDraw(NMHDR* header, LRESULT* result) {
  auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
  const DWORD stage = draw->nmcd.dwDrawStage;
  const int row = static_cast<int>(draw->nmcd.dwItemSpec);
  *result = CDRF_DODEFAULT;
  // Each finer stage is sent only if the answer to the one before asked for it: the list asks for
  // rows, and rows ask for cells, where the colours are settled.
  if (stage == CDDS_PREPAINT) {
    *result = CDRF_NOTIFYITEMDRAW;
  } else if (stage == CDDS_ITEMPREPAINT) {
    draw->clrText = textColor;
    const bool boldRow = has(boldRows, row);
    if (boldRow) nw::ui::setPaintBold(draw->nmcd.hdc, true);
    *result = boldRow ? kNewFontAndSubItems : CDRF_NOTIFYSUBITEMDRAW;
  } else if (stage == (CDDS_ITEMPREPAINT | CDDS_SUBITEM)) {
    const int column = draw->iSubItem;
    // Once there is a bold column, the column alone decides for each cell, which overrides the
    // bold set for the row.
    if (!boldColumns.empty()) nw::ui::setPaintBold(draw->nmcd.hdc, has(boldColumns, column));
    if (!rowBackColors.empty() || !columnBackColors.empty()) {
      // The later look-up wins: default, then row, then column. An entry in either map also
      // switches off the alternating colours for the whole list.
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
      // With the selected flag left on, the control would paint its own highlight instead of these
      // two colours.
      draw->nmcd.uItemState &= ~CDIS_SELECTED;
      draw->clrText = kSelectedText;
      draw->clrTextBk = kSelectedBack;
      *result = kPostPaintAndSubItems;
    }
  }
}

BOOL CColoredListCtrl::OnEraseBkgnd(CDC* dc) {
  RECT client;
  GetClientRect(&client);
  const int lastBand = GetCountPerPage();
  if (!rowBackColors.empty()) {
    dc->FillSolidRect(client, defaultBackColor);
    for (int row = 0; row <= lastBand; ++row) {
      const auto colour = rowBackColors.find(row);
      if (const std::optional<RECT> band = RowBand(*this, client, row))
        dc->FillSolidRect(*band, colour != rowBackColors.end() ? colour->second : defaultBackColor);
    }
    return FALSE;
  }
  dc->FillSolidRect(client, oddRowColor);
  if (!columnBackColors.empty()) {
    const int offset = HorizontalOffset(*this);
    // Header positions count from the first column's left edge, so the view is moved into the same
    // coordinates. With offset 100 and client.right 300 the view ends at 401, and a column from 50
    // to 450 is filled from 0 to 301.
    const int viewRight = offset + client.right + 1;
    for (const auto& [column, colour] : columnBackColors) {
      RECT item;
      if (!GetHeaderCtrl()->GetItemRect(column, &item)) continue;
      // A column wider than the view, scrolled to its middle, overlaps it with neither edge inside.
      if (item.right < offset || item.left > viewRight) continue;
      dc->FillSolidRect(RECT{std::max<LONG>(item.left, offset) - offset, client.top,
                             std::min<LONG>(item.right, viewRight) - offset, client.bottom},
                        colour);
    }
  }
  for (int row = 0; row <= lastBand; ++row)
    if (const std::optional<RECT> band = RowBand(*this, client, row))
      dc->FillSolidRect(*band, row % 2 == 1 ? oddRowColor : evenRowColor);
  return FALSE;
}

void CListCtrl_ToolTip::PreSubclassWindow() {
  CColoredListCtrl::PreSubclassWindow();
  SetExtendedStyle(GetExtendedStyle() | LVS_EX_DOUBLEBUFFER | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | kHeaderDragDrop);
  GetToolTips()->Activate(FALSE);
  EnableToolTips(TRUE);
}

CListCtrl_ToolTip::Cell CListCtrl_ToolTip::CellUnderCursor() const {
  CPoint point(::GetMessagePos());
  ScreenToClient(&point);
  LVHITTESTINFO hit;
  hit.pt = point;
  SubItemHitTest(&hit);
  if ((hit.flags & LVHT_ONITEMLABEL) == 0 || hit.iItem < 0 || hit.iSubItem < 0) return Cell{};
  return Cell{hit.iItem, hit.iSubItem};
}

INT_PTR CListCtrl_ToolTip::OnToolHitTest(CPoint, TOOLINFO* info) const {
  const Cell cell = CellUnderCursor();
  if (cell.row == -1 || cell.column == -1) return -1;
  info->hwnd = m_hWnd;
  info->uId = static_cast<UINT_PTR>(ToolIdForCell(cell.row, cell.column));
  info->lpszText = LPSTR_TEXTCALLBACK;
  GetClientRect(&info->rect);
  return static_cast<INT_PTR>(info->uId);
}

BOOL CListCtrl_ToolTip::OnToolNeedText(UINT, NMHDR* header, LRESULT* result) {
  *result = 0;
  const Cell cell = CellUnderCursor();
  const CString text = ToolTipTextForCell(cell.row, cell.column);
  if (text.IsEmpty()) return FALSE;
  ::SendMessage(header->hwndFrom, TTM_SETMAXTIPWIDTH, 0, SHRT_MAX);
  if (header->code == TTN_NEEDTEXTA) {
    // One character can take several bytes in UTF-8, so the byte text is cut again although the
    // wide text already fits.
    const std::string bytes = nw::toUtf8(text.str());
    const std::string_view cut = nw::utf8Prefix(bytes, kToolTipChars);
    std::copy(cut.begin(), cut.end(), toolTipTextA);
    toolTipTextA[cut.size()] = '\0';
    reinterpret_cast<NMTTDISPINFOA*>(header)->lpszText = toolTipTextA;
  } else {
    const std::wstring& wide = text.str();
    // This fits because ToolTipTextForCell returns at most kToolTipChars characters. The buffer is
    // static because the tooltip reads the pointer after this handler has returned.
    std::copy(wide.begin(), wide.end(), toolTipTextW);
    toolTipTextW[wide.size()] = L'\0';
    reinterpret_cast<NMTTDISPINFOW*>(header)->lpszText = toolTipTextW;
  }
  return TRUE;
}

// Row 12, column 3 gives 12003. Ids stay distinct only while columns are below 1000: column 1000
// of row 0 would share its id with column 0 of row 1.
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
  // Cut after wrapping, so the line breaks count towards the limit.
  return WrapToolTipText(cell).Left(kToolTipChars);
}
