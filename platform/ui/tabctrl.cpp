#include "platform/ui/tabctrl.h"

#include <algorithm>
#include <cstdlib>

#include "platform/ui/dlgtemplate.h"
#include "platform/ui/paintdc.h"

#include "platform/ui/steps.h"

BOOL CTabCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(WC_TABCONTROLW, L"", style, rect, parent, id);
}

LONG CTabCtrl::InsertItem(int index, LPCTSTR text) {
  TCITEM item;
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<LPTSTR>(text);
  return InsertItem(index, &item);
}

LONG CTabCtrl::InsertItem(int index, const TCITEM* item) {
  if (item == nullptr || index < 0) return -1;
  index = std::min(index, GetItemCount());
  Item tab;
  if ((item->mask & TCIF_TEXT) != 0 && item->pszText != nullptr) tab.text = item->pszText;
  if ((item->mask & TCIF_PARAM) != 0) tab.data = item->lParam;
  if ((item->mask & TCIF_IMAGE) != 0) tab.image = item->iImage;
  state_.items.insert(state_.items.begin() + index, std::move(tab));
  if (state_.selected == -1) state_.selected = 0;
  else if (state_.selected >= index) ++state_.selected;
  return index;
}

BOOL CTabCtrl::DeleteItem(int index) {
  if (!valid(index)) return FALSE;
  state_.items.erase(state_.items.begin() + index);
  if (state_.selected == index) state_.selected = -1;
  else if (state_.selected > index) --state_.selected;
  return TRUE;
}

BOOL CTabCtrl::DeleteAllItems() {
  state_.items.clear();
  state_.selected = -1;
  state_.firstShown = 0;
  return TRUE;
}

BOOL CTabCtrl::GetItem(int index, TCITEM* item) const {
  if (!valid(index) || item == nullptr) return FALSE;
  const Item& tab = state_.items[static_cast<std::size_t>(index)];
  if ((item->mask & TCIF_TEXT) != 0 && item->pszText != nullptr && item->cchTextMax > 0) {
    const int n = std::min(static_cast<int>(tab.text.size()), item->cchTextMax - 1);
    std::copy_n(tab.text.begin(), n, item->pszText);
    item->pszText[n] = L'\0';
  }
  if ((item->mask & TCIF_PARAM) != 0) item->lParam = tab.data;
  if ((item->mask & TCIF_IMAGE) != 0) item->iImage = tab.image;
  return TRUE;
}

BOOL CTabCtrl::SetItem(int index, const TCITEM* item) {
  if (!valid(index) || item == nullptr) return FALSE;
  Item& tab = state_.items[static_cast<std::size_t>(index)];
  if ((item->mask & TCIF_TEXT) != 0) tab.text = item->pszText != nullptr ? item->pszText : L"";
  if ((item->mask & TCIF_PARAM) != 0) tab.data = item->lParam;
  if ((item->mask & TCIF_IMAGE) != 0) tab.image = item->iImage;
  return TRUE;
}

std::wstring CTabCtrl::itemText(int index) const {
  return valid(index) ? state_.items[static_cast<std::size_t>(index)].text : std::wstring();
}

int CTabCtrl::SetCurSel(int index) {
  if (!valid(index)) return -1;
  const int old = state_.selected;
  state_.selected = index;
  return old;
}

int CTabCtrl::itemHeight() const {
  if (state_.itemHeight > 0) return state_.itemHeight;
  const CFont* font = GetFont();
  const int pixelHeight = font != nullptr && font->height != 0 ? std::abs(font->height) : nw::ui::fontPixelHeight(8);
  // The text's line, a pixel of room above and below it and the padding under the raised tab.
  return nw::ui::dialogBaseUnitsOfHeight(pixelHeight).y + 7;
}

SIZE CTabCtrl::SetItemSize(SIZE size) {
  const SIZE old{0, itemHeight()};
  if (size.cy > 0) state_.itemHeight = size.cy;
  return old;
}

int CTabCtrl::SetMinTabWidth(int width) {
  const int old = state_.minTabWidth;
  state_.minTabWidth = width < 0 ? kDefaultMinTabWidth : width;
  return old;
}

void CTabCtrl::AdjustRect(BOOL larger, LPRECT rect) const {
  const int side = larger != FALSE ? -kDisplayMargin : kDisplayMargin;
  const int top = larger != FALSE ? -(itemHeight() + kDisplayMargin) : itemHeight() + kDisplayMargin;
  rect->left += side;
  rect->right -= side;
  rect->bottom -= side;
  rect->top += top;
}

CTabCtrl::TabRow CTabCtrl::layOutRow(const std::vector<double>& tabWidths, double room, double arrowsWidth) {
  TabRow row;
  const int count = static_cast<int>(tabWidths.size());
  double all = 0;
  for (const double width : tabWidths) all += width;
  if (all <= room) {
    state_.firstShown = 0;
    return row;
  }
  row.arrows = true;
  room -= arrowsWidth;
  // Whether the tabs from `first` to `last` are all shown in full.
  const auto fit = [&](int first, int last) {
    double width = 0;
    for (int index = first; index <= last; ++index) width += tabWidths[static_cast<std::size_t>(index)];
    return width <= room;
  };
  // The arrows go no further right than the first tab that shows the last one in full.
  int lastFirst = count - 1;
  while (lastFirst > 0 && fit(lastFirst - 1, count - 1)) --lastFirst;
  int first = std::clamp(state_.firstShown, 0, lastFirst);
  if (valid(state_.selected)) {
    if (state_.selected < first) first = state_.selected;
    while (first < state_.selected && !fit(first, state_.selected)) ++first;
  }
  state_.firstShown = first;
  row.first = first;
  row.scrollsLeft = first > 0;
  row.scrollsRight = first < lastFirst;
  return row;
}

std::wstring CTabCtrl::renderValue() {
  return valid(state_.selected) ? L"tab " + nw::ui::quoteText(itemText(state_.selected)) : L"no tab";
}

void CTabCtrl::renderDetails(std::vector<std::wstring>& lines) {
  for (int i = 0; i < GetItemCount(); ++i)
    lines.push_back((i == state_.selected ? L"* " : L"  ") + std::to_wstring(i) + L" " + nw::ui::quoteText(itemText(i)));
}

void CTabCtrl::userSelect(const nw::ui::ItemPath& items) {
  if (items.size() != 1) refuse("takes one tab");
  std::vector<std::wstring> texts;
  for (const Item& tab : state_.items) texts.push_back(tab.text);
  const int index = nw::ui::resolveItem(items.front(), texts, "tab");
  if (index == state_.selected) return;
  NMHDR header;
  if (notifyParent(header, TCN_SELCHANGING) != 0) return;
  state_.selected = index;
  notifyParent(header, TCN_SELCHANGE);
}
