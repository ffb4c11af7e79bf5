/*
 * Ties a text to each list cell through a map keyed by row and column, and answers the tooltip
 * control's requests from it. The hit test gives the cell under the cursor its own tool id and
 * asks for the text by callback. The notification that follows hit-tests the cursor again and
 * looks the text up by cell, not by the id. Row deletions go to the list first and change the map
 * only when the list reports success.
 */
#include "autocad/reports/tooltiplistctrl.h"

#include <algorithm>
#include <climits>
#include <cwchar>

#include "platform/ui/tooltip.h"
#include "platform/win/codepage.h"

namespace {

constexpr int kColumnsPerRow = 100;
constexpr std::size_t kTipChars = 79;  // the notification's 80-character field with its zero

}  // namespace

BEGIN_MESSAGE_MAP(CToolTipListCtrl, CListCtrl)
  ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, UINT_MAX, &CToolTipListCtrl::OnToolTipText)
  ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, UINT_MAX, &CToolTipListCtrl::OnToolTipText)
END_MESSAGE_MAP()

CToolTipListCtrl::~CToolTipListCtrl() { DeleteAllToolTips(); }

CString CToolTipListCtrl::ToolTipKey(int row, int column) {
  CString key;
  key.Format(L"%d", row * kColumnsPerRow + column);
  return key;
}

BOOL CToolTipListCtrl::DeleteAllItems() {
  const BOOL deleted = CListCtrl::DeleteAllItems();
  if (deleted) DeleteAllToolTips();
  return deleted;
}

BOOL CToolTipListCtrl::DeleteItem(int row) {
  const BOOL deleted = CListCtrl::DeleteItem(row);
  if (!deleted) return deleted;
  // Keys are row * 100 + column: the deleted row's range goes, later rows move up one row.
  std::map<CString, CString> kept;
  for (const auto& [key, text] : toolTips_) {
    // Example for deleting row 1: 203 / 100 is 2, not 1, and 203 >= 200, so "203" moves to "103";
    // "105" is dropped and "7" stays.
    const int number = static_cast<int>(std::wcstol(key, nullptr, 10));
    if (number / kColumnsPerRow == row) continue;
    if (number >= (row + 1) * kColumnsPerRow) {
      CString moved;
      moved.Format(L"%d", number - kColumnsPerRow);
      kept[moved] = text;
    } else {
      kept[key] = text;
    }
  }
  toolTips_ = std::move(kept);
  return deleted;
}

void CToolTipListCtrl::DeleteAllToolTips() { toolTips_.clear(); }

BOOL CToolTipListCtrl::SetItemToolTipText(int row, int column, const CString& text) {
  toolTips_[ToolTipKey(row, column)] = text;
  return TRUE;
}

CString CToolTipListCtrl::GetItemToolTipText(int row, int column) const {
  const auto found = toolTips_.find(ToolTipKey(row, column));
  return found != toolTips_.end() ? found->second : CString();
}

INT_PTR CToolTipListCtrl::OnToolHitTest(CPoint point, TOOLINFO* info) const {
  LVHITTESTINFO hit;
  hit.pt = point;
  SubItemHitTest(&hit);
  if ((hit.flags & static_cast<UINT>(hitMask)) == 0 || hit.iItem < 0 || hit.iSubItem < 0) return -1;
  info->hwnd = m_hWnd;
  // A different id for each cell lets the framework notice that the cursor has moved on to another
  // tool.
  info->uId = static_cast<UINT_PTR>(hit.iItem * kColumnsPerRow + hit.iSubItem);
  // The text is not handed over here: the control asks for it with a TTN_NEEDTEXT notification,
  // which OnToolTipText answers.
  info->lpszText = LPSTR_TEXTCALLBACK;
  GetClientRect(&info->rect);
  return static_cast<INT_PTR>(info->uId);
}

BOOL CToolTipListCtrl::OnToolTipText(UINT, NMHDR* header, LRESULT* result) {
  auto* wide = reinterpret_cast<NMTTDISPINFOW*>(header);
  if (header->hwndFrom == m_hWnd && (wide->uFlags & TTF_IDISHWND) != 0) return FALSE;
  *result = 0;
  // GetMessagePos gives screen coordinates, while the hit test needs client coordinates of the
  // list.
  CPoint point(::GetMessagePos());
  ScreenToClient(&point);
  LVHITTESTINFO hit;
  hit.pt = point;
  SubItemHitTest(&hit);
  if ((hit.flags & static_cast<UINT>(hitMask)) == 0 || hit.iItem < 0 || hit.iSubItem < 0) return FALSE;
  const auto found = toolTips_.find(ToolTipKey(hit.iItem, hit.iSubItem));
  if (found == toolTips_.end()) return FALSE;
  const std::wstring& text = found->second.str();
  if (header->code == TTN_NEEDTEXTA) {
    auto* narrow = reinterpret_cast<NMTTDISPINFOA*>(header);
    const std::string bytes = nw::toUtf8(text);
    const std::string_view cut = nw::utf8Prefix(bytes, sizeof(narrow->szText) - 1);
    std::copy(cut.begin(), cut.end(), narrow->szText);
    narrow->szText[cut.size()] = '\0';
  } else {
    const std::size_t count = std::min(text.size(), kTipChars);
    std::copy_n(text.begin(), count, wide->szText);
    wide->szText[count] = L'\0';
  }
  return FALSE;
}
