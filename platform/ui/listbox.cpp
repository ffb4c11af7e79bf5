#include "platform/ui/listbox.h"

#include <algorithm>

#include "platform/ui/steps.h"
#include "platform/win/casefold.h"

BOOL CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(WC_LISTBOXW, L"", style, rect, parent, id);
}

int CListBox::AddString(LPCTSTR text) {
  Row row{text != nullptr ? text : L""};
  auto at = state_.rows.end();
  if ((GetStyle() & LBS_SORT) != 0) {
    const std::wstring key = nw::foldCase(row.text);
    at = std::find_if(state_.rows.begin(), state_.rows.end(),
                      [&key](const Row& r) { return nw::foldCase(r.text) > key; });
  }
  const int index = static_cast<int>(at - state_.rows.begin());
  state_.rows.insert(at, std::move(row));
  return index;
}

int CListBox::InsertString(int index, LPCTSTR text) {
  if (index == -1) index = GetCount();
  if (index < 0 || index > GetCount()) return LB_ERR;
  state_.rows.insert(state_.rows.begin() + index, Row{text != nullptr ? text : L""});
  return index;
}

int CListBox::DeleteString(UINT index) {
  if (!valid(static_cast<int>(index))) return LB_ERR;
  state_.rows.erase(state_.rows.begin() + index);
  if (state_.caret >= GetCount()) state_.caret = GetCount() - 1;
  return GetCount();
}

void CListBox::ResetContent() { state_ = {}; }

int CListBox::GetText(int index, std::wstring& text) const {
  if (!valid(index)) return LB_ERR;
  text = state_.rows[static_cast<std::size_t>(index)].text;
  return static_cast<int>(text.size());
}

int CListBox::GetTextLen(int index) const {
  return valid(index) ? static_cast<int>(state_.rows[static_cast<std::size_t>(index)].text.size()) : LB_ERR;
}

DWORD_PTR CListBox::GetItemData(int index) const {
  return valid(index) ? state_.rows[static_cast<std::size_t>(index)].data : static_cast<DWORD_PTR>(LB_ERR);
}

int CListBox::SetItemData(int index, DWORD_PTR data) {
  if (!valid(index)) return LB_ERR;
  state_.rows[static_cast<std::size_t>(index)].data = data;
  return LB_OKAY;
}

int CListBox::GetCurSel() const {
  if (!singleSelection()) return state_.caret;
  for (std::size_t i = 0; i < state_.rows.size(); ++i)
    if (state_.rows[i].selected) return static_cast<int>(i);
  return LB_ERR;
}

int CListBox::SetCurSel(int index) {
  if (!singleSelection()) return LB_ERR;
  for (Row& row : state_.rows) row.selected = false;
  if (!valid(index)) return LB_ERR;
  state_.rows[static_cast<std::size_t>(index)].selected = true;
  state_.caret = state_.anchor = index;
  return index;
}

int CListBox::GetSel(int index) const {
  return valid(index) ? (state_.rows[static_cast<std::size_t>(index)].selected ? 1 : 0) : LB_ERR;
}

int CListBox::SetSel(int index, BOOL select) {
  if (singleSelection()) return LB_ERR;
  if (index == -1) {
    for (Row& row : state_.rows) row.selected = select != FALSE;
    return LB_OKAY;
  }
  if (!valid(index)) return LB_ERR;
  state_.rows[static_cast<std::size_t>(index)].selected = select != FALSE;
  state_.caret = index;
  return LB_OKAY;
}

int CListBox::GetSelCount() const {
  if (singleSelection()) return LB_ERR;
  return static_cast<int>(std::count_if(state_.rows.begin(), state_.rows.end(), [](const Row& r) { return r.selected; }));
}

int CListBox::GetSelItems(int maxItems, LPINT items) const {
  if (singleSelection()) return LB_ERR;
  int n = 0;
  for (std::size_t i = 0; i < state_.rows.size() && n < maxItems; ++i)
    if (state_.rows[i].selected) items[n++] = static_cast<int>(i);
  return n;
}

int CListBox::SelItemRange(BOOL select, int first, int last) {
  if (singleSelection() || !valid(first) || !valid(last)) return LB_ERR;
  for (int i = std::min(first, last); i <= std::max(first, last); ++i)
    state_.rows[static_cast<std::size_t>(i)].selected = select != FALSE;
  return LB_OKAY;
}

int CListBox::SetCaretIndex(int index, BOOL) {
  if (!valid(index)) return LB_ERR;
  state_.caret = index;
  return LB_OKAY;
}

int CListBox::find(int startAfter, LPCTSTR text, bool exact) const {
  const int count = GetCount();
  if (count == 0 || text == nullptr) return LB_ERR;
  const std::wstring key = nw::foldCase(text);
  const int start = startAfter < 0 || startAfter >= count ? 0 : startAfter + 1;
  for (int n = 0; n < count; ++n) {
    const int i = (start + n) % count;
    const std::wstring row = nw::foldCase(state_.rows[static_cast<std::size_t>(i)].text);
    if (exact ? row == key : row.compare(0, key.size(), key) == 0) return i;
  }
  return LB_ERR;
}

int CListBox::FindString(int startAfter, LPCTSTR prefix) const { return find(startAfter, prefix, false); }
int CListBox::FindStringExact(int startAfter, LPCTSTR text) const { return find(startAfter, text, true); }

int CListBox::SelectString(int startAfter, LPCTSTR prefix) {
  const int index = FindString(startAfter, prefix);
  if (index == LB_ERR) return LB_ERR;
  if (singleSelection()) SetCurSel(index);
  else SetSel(index, TRUE);
  return index;
}

LRESULT CListBox::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case LB_ADDSTRING: return AddString(reinterpret_cast<LPCTSTR>(lParam));
    case LB_GETCOUNT: return GetCount();
    case LB_GETCURSEL: return GetCurSel();
    case LB_FINDSTRING: return FindString(static_cast<int>(wParam), reinterpret_cast<LPCTSTR>(lParam));
    case LB_FINDSTRINGEXACT: return FindStringExact(static_cast<int>(wParam), reinterpret_cast<LPCTSTR>(lParam));
    default: return CWnd::DefWindowProc(message, wParam, lParam);
  }
}

std::vector<std::wstring> CListBox::texts() const {
  std::vector<std::wstring> result;
  for (const Row& row : state_.rows) result.push_back(row.text);
  return result;
}

std::wstring CListBox::renderValue() {
  const int selected = static_cast<int>(std::count_if(state_.rows.begin(), state_.rows.end(), [](const Row& r) { return r.selected; }));
  return std::to_wstring(GetCount()) + L" rows, " + std::to_wstring(selected) + L" selected";
}

void CListBox::renderDetails(std::vector<std::wstring>& lines) {
  for (std::size_t i = 0; i < state_.rows.size(); ++i)
    lines.push_back((state_.rows[i].selected ? L"* " : L"  ") + std::to_wstring(i) + L" " +
                    nw::ui::quoteText(state_.rows[i].text));
}

void CListBox::userSelect(const nw::ui::ItemPath& items) {
  if (singleSelection() && items.size() != 1) refuse("takes one row");
  std::vector<int> chosen;
  for (const nw::ui::ItemRef& item : items) chosen.push_back(nw::ui::resolveItem(item, texts(), "row"));
  for (Row& row : state_.rows) row.selected = false;
  for (int i : chosen) state_.rows[static_cast<std::size_t>(i)].selected = true;
  state_.caret = state_.anchor = chosen.back();
  notifyParent(LBN_SELCHANGE);
}

void CListBox::userClick(const nw::ui::ItemPath& items, nw::ui::Modifiers modifiers, bool doubleClick) {
  if (items.size() != 1) refuse("takes a click on one row");
  const int index = nw::ui::resolveItem(items.front(), texts(), "row");
  Row& row = state_.rows[static_cast<std::size_t>(index)];
  if (singleSelection()) {
    SetCurSel(index);
  } else if ((GetStyle() & LBS_MULTIPLESEL) != 0 || modifiers.control) {
    row.selected = !row.selected;
    state_.anchor = index;
  } else if (modifiers.shift && valid(state_.anchor)) {
    for (Row& r : state_.rows) r.selected = false;
    for (int i = std::min(state_.anchor, index); i <= std::max(state_.anchor, index); ++i)
      state_.rows[static_cast<std::size_t>(i)].selected = true;
  } else {
    for (Row& r : state_.rows) r.selected = false;
    row.selected = true;
    state_.anchor = index;
  }
  state_.caret = index;
  const HWND self = m_hWnd;
  notifyParent(LBN_SELCHANGE);
  if (doubleClick && ::IsWindow(self)) notifyParent(LBN_DBLCLK);
}
