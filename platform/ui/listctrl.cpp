#include "platform/ui/listctrl.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/ui/paintdc.h"
#include "platform/ui/render.h"
#include "platform/ui/steps.h"

namespace {

constexpr UINT kUnchecked = INDEXTOSTATEIMAGEMASK(1);
constexpr UINT kChecked = INDEXTOSTATEIMAGEMASK(2);
constexpr int kStateIconWidth = 16;
// Room around a cell's text that an automatic column width leaves.
constexpr int kCellTextMargin = 12;

std::wstring colourText(COLORREF c) {
  wchar_t buffer[8];
  std::swprintf(buffer, 8, L"#%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
  return buffer;
}

using CellPaint = nw::ui::ListCellLook;

std::wstring paintText(const CellPaint& p) {
  std::wstring out;
  if (p.text != CLR_DEFAULT) out += L" colour " + colourText(p.text);
  if (p.back != CLR_DEFAULT) out += L" background " + colourText(p.back);
  if (p.bold) out += L" bold";
  return out.empty() ? out : L" {" + out.substr(1) + L"}";
}

}  // namespace

BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(WC_LISTVIEWW, L"", style, rect, parent, id);
}

int CListCtrl::InsertColumn(int column, LPCTSTR heading, int format, int width, int) {
  column = std::clamp(column, 0, columnCount());
  state_.columns.insert(state_.columns.begin() + column,
                        Column{heading != nullptr ? heading : L"", format, std::max(width, 0)});
  return column;
}

BOOL CListCtrl::DeleteColumn(int column) {
  if (column < 0 || column >= columnCount()) return FALSE;
  state_.columns.erase(state_.columns.begin() + column);
  for (Row& row : state_.rows)
    if (static_cast<int>(row.texts.size()) > column && column > 0) row.texts.erase(row.texts.begin() + column);
  return TRUE;
}

int CListCtrl::columnFormat(int column) const {
  if (column < 0 || column >= columnCount()) return LVCFMT_LEFT;
  return state_.columns[static_cast<std::size_t>(column)].format;
}

std::wstring CListCtrl::columnHeading(int column) const {
  return column >= 0 && column < columnCount() ? state_.columns[static_cast<std::size_t>(column)].heading : std::wstring();
}

BOOL CListCtrl::SetColumnWidth(int column, int width) {
  if (column < 0 || column >= columnCount()) return FALSE;
  Column& target = state_.columns[static_cast<std::size_t>(column)];
  if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER) {
    const CDC measure;
    int widest = 0;
    for (int i = 0; i < GetItemCount(); ++i)
      widest = std::max(widest, static_cast<int>(measure.GetTextExtent(GetItemText(i, column)).cx));
    if (width == LVSCW_AUTOSIZE_USEHEADER)
      widest = std::max(widest, static_cast<int>(measure.GetTextExtent(target.heading).cx));
    const bool fillsRest = width == LVSCW_AUTOSIZE_USEHEADER && column == columnCount() - 1;
    width = widest + kCellTextMargin + (column == 0 ? stateIconWidth() : 0);
    if (fillsRest) {
      target.width = 0;
      width = std::max(width, static_cast<int>(clientRect().right) - totalColumnWidth());
    }
  }
  target.width = std::max(width, 0);
  clampScroll();
  return TRUE;
}

int CListCtrl::GetColumnWidth(int column) const {
  return column >= 0 && column < columnCount() ? state_.columns[static_cast<std::size_t>(column)].width : 0;
}

int CListCtrl::InsertItem(int index, LPCTSTR text) { return InsertItem(index, text, 0); }

int CListCtrl::InsertItem(int index, LPCTSTR text, int image) {
  LVITEM item;
  item.mask = LVIF_TEXT | LVIF_IMAGE;
  item.iItem = index;
  item.pszText = const_cast<LPTSTR>(text);
  item.iImage = image;
  return InsertItem(&item);
}

int CListCtrl::InsertItem(const LVITEM* item) {
  if (item == nullptr || item->iSubItem != 0) return -1;
  const int index = std::clamp(item->iItem, 0, GetItemCount());
  Row row;
  row.texts.push_back((item->mask & LVIF_TEXT) != 0 && item->pszText != nullptr ? item->pszText : L"");
  if ((item->mask & LVIF_PARAM) != 0) row.data = static_cast<DWORD_PTR>(item->lParam);
  if ((item->mask & LVIF_IMAGE) != 0) row.image = item->iImage;
  if ((state_.extendedStyle & LVS_EX_CHECKBOXES) != 0) row.state = kUnchecked;
  if ((item->mask & LVIF_STATE) != 0) row.state = (row.state & ~item->stateMask) | (item->state & item->stateMask);
  if ((item->mask & LVIF_GROUPID) != 0) row.groupId = item->iGroupId;
  state_.rows.insert(state_.rows.begin() + index, std::move(row));
  if (state_.selectionMark >= index) ++state_.selectionMark;
  return index;
}

BOOL CListCtrl::SetItem(const LVITEM* item) {
  if (item == nullptr || !valid(item->iItem)) return FALSE;
  if ((item->mask & LVIF_TEXT) != 0 && !SetItemText(item->iItem, item->iSubItem, item->pszText)) return FALSE;
  Row& row = state_.rows[static_cast<std::size_t>(item->iItem)];
  if ((item->mask & LVIF_PARAM) != 0) row.data = static_cast<DWORD_PTR>(item->lParam);
  if ((item->mask & LVIF_IMAGE) != 0) row.image = item->iImage;
  if ((item->mask & LVIF_STATE) != 0) changeState(item->iItem, item->state, item->stateMask);
  if ((item->mask & LVIF_GROUPID) != 0) row.groupId = item->iGroupId;
  return TRUE;
}

BOOL CListCtrl::GetItem(LVITEM* item) const {
  if (item == nullptr || !valid(item->iItem)) return FALSE;
  const Row& row = state_.rows[static_cast<std::size_t>(item->iItem)];
  if ((item->mask & LVIF_TEXT) != 0) GetItemText(item->iItem, item->iSubItem, item->pszText, item->cchTextMax);
  if ((item->mask & LVIF_PARAM) != 0) item->lParam = static_cast<LPARAM>(row.data);
  if ((item->mask & LVIF_IMAGE) != 0) item->iImage = row.image;
  if ((item->mask & LVIF_STATE) != 0) item->state = row.state & item->stateMask;
  if ((item->mask & LVIF_GROUPID) != 0) item->iGroupId = row.groupId;
  return TRUE;
}

BOOL CListCtrl::DeleteItem(int index) {
  if (!valid(index)) return FALSE;
  NMLISTVIEW info;
  info.iItem = index;
  info.lParam = static_cast<LPARAM>(state_.rows[static_cast<std::size_t>(index)].data);
  notifyParent(info.hdr, LVN_DELETEITEM);
  if (!valid(index)) return FALSE;
  state_.rows.erase(state_.rows.begin() + index);
  if (state_.selectionMark == index) state_.selectionMark = -1;
  else if (state_.selectionMark > index) --state_.selectionMark;
  clampScroll();
  return TRUE;
}

BOOL CListCtrl::DeleteAllItems() {
  NMLISTVIEW info;
  notifyParent(info.hdr, LVN_DELETEALLITEMS);
  state_.rows.clear();
  state_.selectionMark = -1;
  clampScroll();
  return TRUE;
}

BOOL CListCtrl::SetItemText(int index, int subItem, LPCTSTR text) {
  if (!valid(index) || subItem < 0 || (subItem > 0 && subItem >= std::max(columnCount(), 1))) return FALSE;
  Row& row = state_.rows[static_cast<std::size_t>(index)];
  if (static_cast<int>(row.texts.size()) <= subItem) row.texts.resize(static_cast<std::size_t>(subItem) + 1);
  row.texts[static_cast<std::size_t>(subItem)] = text != nullptr ? text : L"";
  return TRUE;
}

std::wstring CListCtrl::GetItemText(int index, int subItem) const {
  if (!valid(index) || subItem < 0) return {};
  const Row& row = state_.rows[static_cast<std::size_t>(index)];
  return subItem < static_cast<int>(row.texts.size()) ? row.texts[static_cast<std::size_t>(subItem)] : std::wstring();
}

int CListCtrl::GetItemText(int index, int subItem, LPTSTR buffer, int length) const {
  if (buffer == nullptr || length <= 0) return 0;
  const std::wstring text = GetItemText(index, subItem);
  const int n = std::min(static_cast<int>(text.size()), length - 1);
  std::copy_n(text.begin(), n, buffer);
  buffer[n] = L'\0';
  return n;
}

BOOL CListCtrl::SetItemData(int index, DWORD_PTR data) {
  if (!valid(index)) return FALSE;
  state_.rows[static_cast<std::size_t>(index)].data = data;
  return TRUE;
}

DWORD_PTR CListCtrl::GetItemData(int index) const {
  return valid(index) ? state_.rows[static_cast<std::size_t>(index)].data : 0;
}

void CListCtrl::changeState(int index, UINT state, UINT mask) {
  if ((state & mask & LVIS_SELECTED) != 0 && (GetStyle() & LVS_SINGLESEL) != 0) {
    for (int i = 0; i < GetItemCount(); ++i)
      if (i != index && (state_.rows[static_cast<std::size_t>(i)].state & LVIS_SELECTED) != 0) changeState(i, 0, LVIS_SELECTED);
  }
  if ((state & mask & LVIS_FOCUSED) != 0) {
    for (int i = 0; i < GetItemCount(); ++i)
      if (i != index && (state_.rows[static_cast<std::size_t>(i)].state & LVIS_FOCUSED) != 0) changeState(i, 0, LVIS_FOCUSED);
  }
  if (!valid(index)) return;
  Row& row = state_.rows[static_cast<std::size_t>(index)];
  const UINT old = row.state;
  row.state = (old & ~mask) | (state & mask);
  if (row.state == old) return;
  NMLISTVIEW info;
  info.iItem = index;
  info.uNewState = row.state;
  info.uOldState = old;
  info.uChanged = LVIF_STATE;
  info.lParam = static_cast<LPARAM>(row.data);
  notifyParent(info.hdr, LVN_ITEMCHANGED);
}

BOOL CListCtrl::SetItemState(int index, UINT state, UINT mask) {
  if (index == -1) {
    for (int i = 0; i < GetItemCount(); ++i) changeState(i, state, mask);
    return TRUE;
  }
  if (!valid(index)) return FALSE;
  changeState(index, state, mask);
  return TRUE;
}

UINT CListCtrl::GetItemState(int index, UINT mask) const {
  return valid(index) ? state_.rows[static_cast<std::size_t>(index)].state & mask : 0;
}

BOOL CListCtrl::SetCheck(int index, BOOL check) {
  return SetItemState(index, check ? kChecked : kUnchecked, LVIS_STATEIMAGEMASK);
}

BOOL CListCtrl::GetCheck(int index) const {
  return GetItemState(index, LVIS_STATEIMAGEMASK) == kChecked ? TRUE : FALSE;
}

int CListCtrl::GetNextItem(int start, int flags) const {
  const UINT wanted = (flags & LVNI_SELECTED ? LVIS_SELECTED : 0) | (flags & LVNI_FOCUSED ? LVIS_FOCUSED : 0);
  const int step = (flags & LVNI_ABOVE) != 0 ? -1 : 1;
  for (int i = start < 0 ? (step > 0 ? 0 : GetItemCount() - 1) : start + step; valid(i); i += step)
    if ((state_.rows[static_cast<std::size_t>(i)].state & wanted) == wanted) return i;
  return -1;
}

POSITION CListCtrl::GetFirstSelectedItemPosition() const {
  const int first = GetNextItem(-1, LVNI_SELECTED);
  return first < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(first) + 1);
}

int CListCtrl::GetNextSelectedItem(POSITION& position) const {
  const int index = static_cast<int>(reinterpret_cast<std::uintptr_t>(position)) - 1;
  const int next = GetNextItem(index, LVNI_SELECTED);
  position = next < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(next) + 1);
  return index;
}

UINT CListCtrl::GetSelectedCount() const {
  return static_cast<UINT>(std::count_if(state_.rows.begin(), state_.rows.end(),
                                         [](const Row& r) { return (r.state & LVIS_SELECTED) != 0; }));
}

int CListCtrl::SetSelectionMark(int index) {
  const int old = state_.selectionMark;
  state_.selectionMark = index;
  return old;
}

BOOL CListCtrl::SortItems(PFNLVCOMPARE compare, DWORD_PTR sortData) {
  if (compare == nullptr) return FALSE;
  // A merge sort that stays in bounds whatever the callback answers.
  std::vector<Row>& rows = state_.rows;
  std::vector<Row> merged(rows.size());
  for (std::size_t width = 1; width < rows.size(); width *= 2) {
    for (std::size_t lo = 0; lo < rows.size(); lo += 2 * width) {
      const std::size_t mid = std::min(lo + width, rows.size());
      const std::size_t hi = std::min(lo + 2 * width, rows.size());
      std::size_t a = lo, b = mid, out = lo;
      while (a < mid && b < hi) {
        const bool takeB = compare(static_cast<LPARAM>(rows[b].data), static_cast<LPARAM>(rows[a].data),
                                   static_cast<LPARAM>(sortData)) < 0;
        merged[out++] = std::move(takeB ? rows[b++] : rows[a++]);
      }
      while (a < mid) merged[out++] = std::move(rows[a++]);
      while (b < hi) merged[out++] = std::move(rows[b++]);
    }
    rows.swap(merged);
  }
  return TRUE;
}

DWORD CListCtrl::SetExtendedStyle(DWORD style) {
  const DWORD old = state_.extendedStyle;
  state_.extendedStyle = style;
  if ((style & LVS_EX_CHECKBOXES) != 0 && (old & LVS_EX_CHECKBOXES) == 0) {
    for (Row& row : state_.rows)
      if ((row.state & LVIS_STATEIMAGEMASK) == 0) row.state |= kUnchecked;
  }
  return old;
}

int CHeaderCtrl::GetItemCount() const { return list_.columnCount(); }

BOOL CHeaderCtrl::GetItemRect(int index, LPRECT rect) const {
  if (index < 0 || index >= list_.columnCount() || rect == nullptr) return FALSE;
  int left = 0;
  for (int c = 0; c < index; ++c) left += list_.GetColumnWidth(c);
  *rect = RECT{left, 0, left + list_.GetColumnWidth(index), list_.headerHeight()};
  return TRUE;
}

BOOL CHeaderCtrl::GetItem(int index, HDITEM* item) const {
  if (index < 0 || index >= list_.columnCount() || item == nullptr) return FALSE;
  if ((item->mask & HDI_TEXT) != 0 && item->pszText != nullptr && item->cchTextMax > 0) {
    const std::wstring heading = list_.columnHeading(index);
    const std::size_t count = std::min(heading.size(), static_cast<std::size_t>(item->cchTextMax - 1));
    std::copy_n(heading.begin(), count, item->pszText);
    item->pszText[count] = L'\0';
  }
  if ((item->mask & HDI_WIDTH) != 0) item->cxy = list_.GetColumnWidth(index);
  if ((item->mask & HDI_ORDER) != 0) item->iOrder = index;
  return TRUE;
}

void CListCtrl::setRowLayout(int rowHeight, int headerHeight) {
  state_.rowHeight = std::max(rowHeight, 1);
  state_.headerHeight = std::max(headerHeight, 0);
  clampScroll();
}

int CListCtrl::rowHeight() const {
  // Windows makes the rows tall enough for the small image list's pictures.
  const CImageList* images = state_.imageLists[LVSIL_SMALL];
  return std::max(state_.rowHeight, images != nullptr ? images->imageHeight() + 1 : 0);
}

int CListCtrl::headerHeight() const { return (GetStyle() & LVS_NOCOLUMNHEADER) != 0 ? 0 : state_.headerHeight; }

RECT CListCtrl::clientRect() const {
  RECT client;
  GetClientRect(&client);
  return client;
}

int CListCtrl::totalColumnWidth() const {
  int total = 0;
  for (const Column& column : state_.columns) total += column.width;
  return total;
}

int CListCtrl::columnLeft(int column) const {
  int left = -state_.scrollX;
  for (int c = 0; c < column; ++c) left += state_.columns[static_cast<std::size_t>(c)].width;
  return left;
}

int CListCtrl::rowTop(int index) const { return lineTop(lineOfRow(index)); }

int CListCtrl::lineTop(int line) const { return headerHeight() + (line - state_.topIndex) * rowHeight(); }

std::vector<CListCtrl::Line> CListCtrl::lines() const {
  std::vector<Line> shown;
  if (!state_.groupView) {
    for (int i = 0; i < GetItemCount(); ++i) shown.push_back(Line{i, state_.rows[static_cast<std::size_t>(i)].groupId});
    return shown;
  }
  for (const Group& group : state_.groups) {
    if ((group.state & LVGS_HIDDEN) != 0) continue;
    shown.push_back(Line{-1, group.id});
    if ((group.state & LVGS_COLLAPSED) != 0) continue;
    for (int i = 0; i < GetItemCount(); ++i)
      if (state_.rows[static_cast<std::size_t>(i)].groupId == group.id) shown.push_back(Line{i, group.id});
  }
  for (int i = 0; i < GetItemCount(); ++i)
    if (findGroup(state_.rows[static_cast<std::size_t>(i)].groupId) == nullptr) shown.push_back(Line{i, -1});
  return shown;
}

int CListCtrl::lineOfRow(int index) const {
  if (!state_.groupView) return index;
  const std::vector<Line> shown = lines();
  const int groupId = valid(index) ? state_.rows[static_cast<std::size_t>(index)].groupId : -1;
  int header = 0;
  for (std::size_t line = 0; line < shown.size(); ++line) {
    if (shown[line].row == index) return static_cast<int>(line);
    if (shown[line].row < 0 && shown[line].groupId == groupId) header = static_cast<int>(line);
  }
  return header;
}

const CListCtrl::Group* CListCtrl::findGroup(int groupId) const {
  for (const Group& group : state_.groups)
    if (group.id == groupId) return &group;
  return nullptr;
}

LRESULT CListCtrl::EnableGroupView(BOOL enable) {
  const bool on = enable != FALSE;
  if (state_.groupView == on) return 0;
  state_.groupView = on;
  clampScroll();
  return 1;
}

LRESULT CListCtrl::InsertGroup(int index, PLVGROUP group) {
  if (group == nullptr || (group->mask & LVGF_GROUPID) == 0 || findGroup(group->iGroupId) != nullptr) return -1;
  Group added;
  added.id = group->iGroupId;
  if ((group->mask & LVGF_HEADER) != 0 && group->pszHeader != nullptr) added.header = group->pszHeader;
  if ((group->mask & LVGF_STATE) != 0) added.state = group->state & group->stateMask;
  if ((group->mask & LVGF_ALIGN) != 0) added.align = group->uAlign;
  const int count = GetGroupCount();
  const int at = index < 0 || index > count ? count : index;
  state_.groups.insert(state_.groups.begin() + at, std::move(added));
  return at;
}

namespace {

void copyHeader(const std::wstring& header, LVGROUP& group) {
  if (group.pszHeader == nullptr || group.cchHeader <= 0) return;
  const std::size_t count = std::min(header.size(), static_cast<std::size_t>(group.cchHeader - 1));
  std::copy_n(header.begin(), count, group.pszHeader);
  group.pszHeader[count] = L'\0';
}

}  // namespace

int CListCtrl::GetGroupInfo(int groupId, PLVGROUP group) const {
  const Group* found = findGroup(groupId);
  if (found == nullptr || group == nullptr) return -1;
  if ((group->mask & LVGF_HEADER) != 0) copyHeader(found->header, *group);
  if ((group->mask & LVGF_STATE) != 0) group->state = found->state & group->stateMask;
  if ((group->mask & LVGF_ALIGN) != 0) group->uAlign = found->align;
  if ((group->mask & LVGF_GROUPID) != 0) group->iGroupId = found->id;
  return groupId;
}

int CListCtrl::SetGroupInfo(int groupId, PLVGROUP group) {
  if (group == nullptr) return -1;
  for (Group& target : state_.groups) {
    if (target.id != groupId) continue;
    if ((group->mask & LVGF_HEADER) != 0) target.header = group->pszHeader != nullptr ? group->pszHeader : L"";
    if ((group->mask & LVGF_STATE) != 0) target.state = (target.state & ~group->stateMask) | (group->state & group->stateMask);
    if ((group->mask & LVGF_ALIGN) != 0) target.align = group->uAlign;
    clampScroll();
    return groupId;
  }
  return -1;
}

BOOL CListCtrl::GetGroupInfoByIndex(int index, PLVGROUP group) const {
  if (group == nullptr || index < 0 || index >= GetGroupCount()) return FALSE;
  const UINT mask = group->mask;
  group->mask |= LVGF_GROUPID;
  GetGroupInfo(state_.groups[static_cast<std::size_t>(index)].id, group);
  group->mask = mask;
  return TRUE;
}

UINT CListCtrl::GetGroupState(int groupId, DWORD mask) const {
  const Group* found = findGroup(groupId);
  return found != nullptr ? found->state & mask : 0;
}

BOOL CListCtrl::HasGroup(int groupId) const { return findGroup(groupId) != nullptr ? TRUE : FALSE; }

LRESULT CListCtrl::RemoveGroup(int groupId) {
  for (std::size_t at = 0; at < state_.groups.size(); ++at) {
    if (state_.groups[at].id != groupId) continue;
    state_.groups.erase(state_.groups.begin() + static_cast<std::ptrdiff_t>(at));
    for (Row& row : state_.rows)
      if (row.groupId == groupId) row.groupId = -1;
    clampScroll();
    return static_cast<LRESULT>(at);
  }
  return -1;
}

void CListCtrl::RemoveAllGroups() {
  state_.groups.clear();
  for (Row& row : state_.rows) row.groupId = -1;
  clampScroll();
}

BOOL CListCtrl::GetGroupRect(int groupId, LPRECT rect, int type) const {
  if (!state_.groupView || rect == nullptr || findGroup(groupId) == nullptr) return FALSE;
  const std::vector<Line> shown = lines();
  int first = -1;
  int last = -1;
  for (std::size_t line = 0; line < shown.size(); ++line) {
    if (shown[line].groupId != groupId) continue;
    if (first < 0) first = static_cast<int>(line);
    last = static_cast<int>(line);
    if (type == LVGGR_HEADER) break;
  }
  if (first < 0) return FALSE;
  *rect = RECT{0, lineTop(first), std::max(static_cast<int>(clientRect().right), totalColumnWidth()), lineTop(last + 1)};
  return TRUE;
}

int CListCtrl::stateIconWidth() const { return (state_.extendedStyle & LVS_EX_CHECKBOXES) != 0 ? kStateIconWidth : 0; }

int CListCtrl::GetCountPerPage() const {
  return std::max(0, (static_cast<int>(clientRect().bottom) - headerHeight()) / rowHeight());
}

void CListCtrl::clampScroll() {
  const int lineCount = state_.groupView ? static_cast<int>(lines().size()) : GetItemCount();
  state_.topIndex = std::clamp(state_.topIndex, 0, std::max(0, lineCount - GetCountPerPage()));
  state_.scrollX = std::clamp(state_.scrollX, 0, std::max(0, totalColumnWidth() - static_cast<int>(clientRect().right)));
}

BOOL CListCtrl::Scroll(SIZE size) {
  state_.scrollX += size.cx;
  state_.topIndex += size.cy / rowHeight();
  clampScroll();
  return TRUE;
}

BOOL CListCtrl::EnsureVisible(int index, BOOL) {
  if (!valid(index)) return FALSE;
  const int perPage = GetCountPerPage();
  const int line = lineOfRow(index);
  if (line < state_.topIndex) state_.topIndex = line;
  else if (perPage > 0 && line >= state_.topIndex + perPage) state_.topIndex = line - perPage + 1;
  clampScroll();
  return TRUE;
}

bool CListCtrl::scrollState(int bar, SCROLLINFO& info) const {
  if (bar == SB_VERT) {
    info.nMax = std::max((state_.groupView ? static_cast<int>(lines().size()) : GetItemCount()) - 1, 0);
    info.nPage = static_cast<UINT>(GetCountPerPage());
    info.nPos = state_.topIndex;
    return true;
  }
  if (bar == SB_HORZ) {
    info.nMax = totalColumnWidth();
    info.nPage = static_cast<UINT>(clientRect().right);
    info.nPos = state_.scrollX;
    return true;
  }
  return false;
}

BOOL CListCtrl::GetItemRect(int index, LPRECT rect, UINT code) const {
  if (!valid(index) || rect == nullptr) return FALSE;
  const int top = rowTop(index);
  const int bottom = top + rowHeight();
  const int left = columnLeft(0);
  const int labelLeft = left + stateIconWidth();
  const int column0Right = left + GetColumnWidth(0);
  const bool fullRow = (state_.extendedStyle & LVS_EX_FULLROWSELECT) != 0;
  switch (code) {
    case LVIR_BOUNDS: *rect = RECT{left, top, left + totalColumnWidth(), bottom}; return TRUE;
    case LVIR_ICON: *rect = RECT{labelLeft, top, labelLeft, bottom}; return TRUE;
    case LVIR_LABEL: *rect = RECT{labelLeft, top, std::max(labelLeft, column0Right), bottom}; return TRUE;
    case LVIR_SELECTBOUNDS:
      *rect = fullRow ? RECT{labelLeft, top, left + totalColumnWidth(), bottom}
                      : RECT{labelLeft, top, std::max(labelLeft, column0Right), bottom};
      return TRUE;
    default: return FALSE;
  }
}

BOOL CListCtrl::GetSubItemRect(int index, int subItem, int area, RECT& rect) const {
  if (!valid(index) || subItem < 0 || subItem >= std::max(columnCount(), 1)) return FALSE;
  if (subItem == 0) return GetItemRect(index, &rect, static_cast<UINT>(area));
  const int left = columnLeft(subItem);
  const int top = rowTop(index);
  const int right = area == LVIR_ICON ? left : left + GetColumnWidth(subItem);
  if (area != LVIR_BOUNDS && area != LVIR_ICON && area != LVIR_LABEL && area != LVIR_SELECTBOUNDS) return FALSE;
  rect = RECT{left, top, right, top + rowHeight()};
  return TRUE;
}

BOOL CListCtrl::GetItemPosition(int index, LPPOINT point) const {
  if (!valid(index) || point == nullptr) return FALSE;
  *point = POINT{columnLeft(0), rowTop(index)};
  return TRUE;
}

int CListCtrl::hitTest(LVHITTESTINFO& info, bool cells) const {
  const RECT client = clientRect();
  const POINT pt = info.pt;
  info.flags = 0;
  info.iItem = -1;
  info.iSubItem = cells ? -1 : 0;
  if (pt.y < 0) info.flags |= LVHT_ABOVE;
  if (pt.y >= client.bottom) info.flags |= LVHT_BELOW;
  if (pt.x < 0) info.flags |= LVHT_TOLEFT;
  if (pt.x >= client.right) info.flags |= LVHT_TORIGHT;
  if (info.flags != 0) return -1;
  info.flags = LVHT_NOWHERE;
  if (pt.y < headerHeight()) return -1;
  const int line = state_.topIndex + (pt.y - headerHeight()) / rowHeight();
  int row = line;
  if (state_.groupView) {
    const std::vector<Line> shown = lines();
    row = line < static_cast<int>(shown.size()) ? shown[static_cast<std::size_t>(line)].row : -1;
  }
  if (!valid(row)) return -1;
  int column = -1;
  for (int c = 0; c < columnCount() && column < 0; ++c)
    if (pt.x >= columnLeft(c) && pt.x < columnLeft(c) + GetColumnWidth(c)) column = c;
  if (column < 0) return -1;
  UINT where = LVHT_ONITEMLABEL;
  if (column == 0 && pt.x < columnLeft(0) + stateIconWidth()) where = LVHT_ONITEMSTATEICON;
  else if (column > 0 && !cells && (state_.extendedStyle & LVS_EX_FULLROWSELECT) == 0) return -1;
  info.flags = where;
  info.iItem = row;
  if (cells) info.iSubItem = column;
  return row;
}

int CListCtrl::HitTest(LVHITTESTINFO* info) const { return info != nullptr ? hitTest(*info, false) : -1; }

int CListCtrl::HitTest(CPoint point, UINT* flags) const {
  LVHITTESTINFO info;
  info.pt = point;
  const int row = hitTest(info, false);
  if (flags != nullptr) *flags = info.flags;
  return row;
}

int CListCtrl::SubItemHitTest(LPLVHITTESTINFO info) const { return info != nullptr ? hitTest(*info, true) : -1; }

LRESULT CListCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
  if (message == LVM_HITTEST) return HitTest(info);
  if (message == LVM_SUBITEMHITTEST) return SubItemHitTest(info);
  return CWnd::DefWindowProc(message, wParam, lParam);
}

BOOL CListCtrl::SetTextColor(COLORREF color) {
  state_.textColor = color;
  return TRUE;
}

BOOL CListCtrl::SetBkColor(COLORREF color) {
  state_.backColor = color;
  return TRUE;
}

BOOL CListCtrl::SetTextBkColor(COLORREF color) {
  state_.textBackColor = color;
  return TRUE;
}

nw::ui::ItemPicture CListCtrl::rowPicture(int row) const {
  const CImageList* images = state_.imageLists[LVSIL_SMALL];
  if (!valid(row) || images == nullptr) return {};
  return images->picture(state_.rows[static_cast<std::size_t>(row)].image);
}

std::wstring CListCtrl::renderValue() {
  return std::to_wstring(GetItemCount()) + L" rows, " + std::to_wstring(GetSelectedCount()) + L" selected";
}

void CListCtrl::renderDetails(std::vector<std::wstring>& lines) {
  if (!state_.columns.empty()) {
    std::wstring header = L"  columns:";
    for (std::size_t c = 0; c < state_.columns.size(); ++c)
      header += (c == 0 ? L" " : L" | ") + nw::ui::quoteText(state_.columns[c].heading);
    lines.push_back(header);
  }
  if (state_.groupView) {
    for (const Group& group : state_.groups) {
      std::wstring line = L"  group " + nw::ui::quoteText(group.header) + L":";
      if ((group.state & LVGS_COLLAPSED) != 0) line += L" (collapsed)";
      for (int i = 0; i < GetItemCount(); ++i)
        if (state_.rows[static_cast<std::size_t>(i)].groupId == group.id) line += L" " + std::to_wstring(i);
      lines.push_back(line);
    }
  }
  const bool checkBoxes = (state_.extendedStyle & LVS_EX_CHECKBOXES) != 0;
  const std::vector<std::vector<CellPaint>> looks = customDrawnLooks();
  for (int i = 0; i < static_cast<int>(looks.size()) && valid(i); ++i) {
    const Row& row = state_.rows[static_cast<std::size_t>(i)];
    const std::vector<CellPaint>& cells = looks[static_cast<std::size_t>(i)];
    const bool uniform = std::all_of(cells.begin(), cells.end(), [&](const CellPaint& p) { return p == cells.front(); });
    std::wstring line = (row.state & LVIS_SELECTED) != 0 ? L"* " : L"  ";
    line += std::to_wstring(i);
    if (checkBoxes) line += (row.state & LVIS_STATEIMAGEMASK) == kChecked ? L" [x]" : L" [ ]";
    for (int c = 0; c < static_cast<int>(cells.size()); ++c) {
      line += (c == 0 ? L" " : L" | ") + nw::ui::quoteText(GetItemText(i, c));
      if (!uniform) line += paintText(cells[static_cast<std::size_t>(c)]);
    }
    if (uniform) line += paintText(cells.front());
    lines.push_back(line);
  }
}

std::vector<std::vector<nw::ui::ListCellLook>> CListCtrl::customDrawnLooks() {
  std::vector<std::vector<CellPaint>> looks;
  nw::ui::PaintRecord paint;
  NMLVCUSTOMDRAW draw;
  draw.nmcd.dwDrawStage = CDDS_PREPAINT;
  draw.nmcd.hdc = reinterpret_cast<HDC>(&paint);
  const bool itemDraw = (notifyParent(draw.nmcd.hdr, NM_CUSTOMDRAW) & CDRF_NOTIFYITEMDRAW) != 0;
  const int columns = std::max(columnCount(), 1);
  for (int i = 0; i < GetItemCount(); ++i) {
    std::vector<CellPaint> cells(static_cast<std::size_t>(columns));
    if (itemDraw) {
      const Row& row = state_.rows[static_cast<std::size_t>(i)];
      draw = NMLVCUSTOMDRAW{};
      paint = nw::ui::PaintRecord{};
      draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
      draw.nmcd.hdc = reinterpret_cast<HDC>(&paint);
      draw.nmcd.dwItemSpec = static_cast<DWORD_PTR>(i);
      draw.nmcd.uItemState = ((row.state & LVIS_SELECTED) != 0 ? CDIS_SELECTED : 0) | ((row.state & LVIS_FOCUSED) != 0 ? CDIS_FOCUS : 0);
      draw.nmcd.lItemlParam = static_cast<LPARAM>(row.data);
      const UINT state = draw.nmcd.uItemState;
      const auto ownSelection = [&] { return (state & CDIS_SELECTED) != 0 && (draw.nmcd.uItemState & CDIS_SELECTED) == 0; };
      const LRESULT answer = notifyParent(draw.nmcd.hdr, NM_CUSTOMDRAW);
      std::fill(cells.begin(), cells.end(), CellPaint{draw.clrText, draw.clrTextBk, paint.bold, ownSelection()});
      if (valid(i) && (answer & CDRF_NOTIFYSUBITEMDRAW) != 0) {
        for (int c = 0; c < columns; ++c) {
          draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
          // Each cell is asked with the row's own state, whatever the cell before made of it.
          draw.nmcd.uItemState = state;
          draw.iSubItem = c;
          notifyParent(draw.nmcd.hdr, NM_CUSTOMDRAW);
          cells[static_cast<std::size_t>(c)] = CellPaint{draw.clrText, draw.clrTextBk, paint.bold, ownSelection()};
        }
      }
    }
    if (!valid(i)) break;
    looks.push_back(std::move(cells));
  }
  return looks;
}

int CListCtrl::resolveRow(const nw::ui::ItemRef& item) const {
  std::vector<std::wstring> labels;
  for (const Row& row : state_.rows) labels.push_back(row.texts.empty() ? std::wstring() : row.texts.front());
  return nw::ui::resolveItem(item, labels, "row");
}

void CListCtrl::selectOnly(const std::vector<int>& rows) {
  for (int i = 0; i < GetItemCount(); ++i)
    if (std::find(rows.begin(), rows.end(), i) == rows.end()) changeState(i, 0, LVIS_SELECTED);
  for (int i : rows) changeState(i, LVIS_SELECTED, LVIS_SELECTED);
}

LRESULT CListCtrl::notifyItem(UINT code, int index, int subItem, nw::ui::Modifiers modifiers) {
  NMITEMACTIVATE info;
  info.iItem = index;
  info.iSubItem = subItem;
  info.uKeyFlags = (modifiers.alt ? LVKF_ALT : 0) | (modifiers.control ? LVKF_CONTROL : 0) | (modifiers.shift ? LVKF_SHIFT : 0);
  info.lParam = valid(index) ? static_cast<LPARAM>(state_.rows[static_cast<std::size_t>(index)].data) : 0;
  return notifyParent(info.hdr, code);
}

void CListCtrl::userSelect(const nw::ui::ItemPath& items) {
  if ((GetStyle() & LVS_SINGLESEL) != 0 && items.size() != 1) refuse("takes one row (single selection)");
  std::vector<int> rows;
  for (const nw::ui::ItemRef& item : items) rows.push_back(resolveRow(item));
  selectOnly(rows);
  changeState(rows.back(), LVIS_FOCUSED, LVIS_FOCUSED);
  state_.selectionMark = rows.back();
}

void CListCtrl::userCheck(bool checked, const nw::ui::ItemPath& items) {
  if ((state_.extendedStyle & LVS_EX_CHECKBOXES) == 0) refuse("has no check boxes");
  if (items.empty()) refuse("needs the rows to check");
  std::vector<int> rows;
  for (const nw::ui::ItemRef& item : items) rows.push_back(resolveRow(item));
  for (int row : rows) SetCheck(row, checked ? TRUE : FALSE);
}

void CListCtrl::userClick(const nw::ui::ItemPath& items, nw::ui::Modifiers modifiers, bool doubleClick) {
  if (items.size() > 2 || (items.size() == 2 && !items[1].index)) refuse("takes a row and an optional column number");
  const HWND self = m_hWnd;
  int index = -1;
  const int column = items.size() == 2 ? *items[1].index : 0;
  if (!items.empty()) {
    index = resolveRow(items.front());
    if (column >= std::max(columnCount(), 1)) refuse("has no column " + std::to_string(column));
    const bool single = (GetStyle() & LVS_SINGLESEL) != 0;
    if (!single && modifiers.control) {
      changeState(index, GetItemState(index, LVIS_SELECTED) ^ LVIS_SELECTED, LVIS_SELECTED);
    } else if (!single && modifiers.shift && valid(state_.selectionMark)) {
      std::vector<int> range;
      for (int i = std::min(state_.selectionMark, index); i <= std::max(state_.selectionMark, index); ++i) range.push_back(i);
      selectOnly(range);
    } else {
      selectOnly({index});
      state_.selectionMark = index;
    }
    if (::IsWindow(self)) changeState(index, LVIS_FOCUSED, LVIS_FOCUSED);
  } else {
    selectOnly({});
  }
  if (!::IsWindow(self)) return;
  notifyItem(NM_CLICK, index, column, modifiers);
  if (doubleClick && ::IsWindow(self)) notifyItem(NM_DBLCLK, index, column, modifiers);
}

void CListCtrl::userRightClick(const nw::ui::ItemPath& items, nw::ui::Modifiers modifiers) {
  if (items.size() > 1) refuse("takes one row");
  const HWND self = m_hWnd;
  int index = -1;
  if (!items.empty()) {
    index = resolveRow(items.front());
    selectOnly({index});
    state_.selectionMark = index;
    if (::IsWindow(self)) changeState(index, LVIS_FOCUSED, LVIS_FOCUSED);
  }
  if (::IsWindow(self)) notifyItem(NM_RCLICK, index, 0, modifiers);
}

void CListCtrl::userClickHeader(int column) {
  if (column < 0 || column >= columnCount()) refuse("has no column " + std::to_string(column));
  if ((GetStyle() & LVS_NOSORTHEADER) != 0) refuse("has headers that take no clicks");
  NMLISTVIEW info;
  info.iItem = -1;
  info.iSubItem = column;
  notifyParent(info.hdr, LVN_COLUMNCLICK);
}

void CListCtrl::userEditLabel(const nw::ui::ItemPath& items, const std::wstring& text) {
  if ((GetStyle() & LVS_EDITLABELS) == 0) refuse("has no editable labels (no LVS_EDITLABELS)");
  if (items.size() != 1) refuse("takes one row to edit");
  const int index = resolveRow(items.front());
  NMLVDISPINFO begin;
  begin.item.iItem = index;
  begin.item.mask = LVIF_TEXT | LVIF_PARAM;
  std::wstring current = GetItemText(index, 0);
  begin.item.pszText = current.data();
  begin.item.lParam = static_cast<LPARAM>(GetItemData(index));
  if (notifyParent(begin.hdr, LVN_BEGINLABELEDIT) != 0) return;
  NMLVDISPINFO end = begin;
  std::wstring edited = text;
  end.item.pszText = edited.data();
  end.item.cchTextMax = static_cast<int>(edited.size()) + 1;
  if (notifyParent(end.hdr, LVN_ENDLABELEDIT) != 0 && valid(index)) SetItemText(index, 0, text.c_str());
}

void CListCtrl::userKey(UINT virtualKey, nw::ui::Modifiers modifiers) {
  NMLVKEYDOWN info;
  info.wVKey = static_cast<WORD>(virtualKey);
  const HWND self = m_hWnd;
  notifyParent(info.hdr, LVN_KEYDOWN);
  if (::IsWindow(self)) CWnd::userKey(virtualKey, modifiers);
}

CImageList* CListCtrl::SetImageList(CImageList* list, int kind) {
  if (kind != LVSIL_NORMAL && kind != LVSIL_SMALL && kind != LVSIL_STATE) return nullptr;
  CImageList* previous = std::exchange(state_.imageLists[kind], list);
  clampScroll();
  return previous;
}

CImageList* CListCtrl::GetImageList(int kind) const {
  if (kind != LVSIL_NORMAL && kind != LVSIL_SMALL && kind != LVSIL_STATE) return nullptr;
  return state_.imageLists[kind];
}
