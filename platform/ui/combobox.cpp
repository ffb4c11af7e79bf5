#include "platform/ui/combobox.h"

#include <algorithm>

#include "platform/ui/steps.h"
#include "platform/win/casefold.h"

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(WC_COMBOBOXW, L"", style, rect, parent, id);
}

int CComboBox::AddString(LPCTSTR text) {
  Item item{text != nullptr ? text : L""};
  auto at = state_.items.end();
  if ((GetStyle() & CBS_SORT) != 0) {
    const std::wstring key = nw::foldCase(item.text);
    at = std::find_if(state_.items.begin(), state_.items.end(),
                      [&key](const Item& i) { return nw::foldCase(i.text) > key; });
  }
  const int index = static_cast<int>(at - state_.items.begin());
  state_.items.insert(at, std::move(item));
  if (state_.selected >= index) ++state_.selected;
  return index;
}

int CComboBox::InsertString(int index, LPCTSTR text) {
  if (index == -1) index = GetCount();
  if (index < 0 || index > GetCount()) return CB_ERR;
  state_.items.insert(state_.items.begin() + index, Item{text != nullptr ? text : L""});
  if (state_.selected >= index) ++state_.selected;
  return index;
}

int CComboBox::DeleteString(UINT index) {
  const int i = static_cast<int>(index);
  if (!valid(i)) return CB_ERR;
  state_.items.erase(state_.items.begin() + i);
  if (state_.selected == i) state_.selected = CB_ERR;
  else if (state_.selected > i) --state_.selected;
  return GetCount();
}

void CComboBox::ResetContent() {
  state_.items.clear();
  state_.selected = CB_ERR;
  storeText(L"");
}

int CComboBox::GetLBText(int index, std::wstring& text) const {
  if (!valid(index)) return CB_ERR;
  text = state_.items[static_cast<std::size_t>(index)].text;
  return static_cast<int>(text.size());
}

int CComboBox::GetLBTextLen(int index) const {
  return valid(index) ? static_cast<int>(state_.items[static_cast<std::size_t>(index)].text.size()) : CB_ERR;
}

DWORD_PTR CComboBox::GetItemData(int index) const {
  return valid(index) ? state_.items[static_cast<std::size_t>(index)].data : static_cast<DWORD_PTR>(CB_ERR);
}

int CComboBox::SetItemData(int index, DWORD_PTR data) {
  if (!valid(index)) return CB_ERR;
  state_.items[static_cast<std::size_t>(index)].data = data;
  return CB_OKAY;
}

int CComboBox::SetCurSel(int index) {
  if (!valid(index)) {
    state_.selected = CB_ERR;
    storeText(L"");
    return CB_ERR;
  }
  state_.selected = index;
  storeText(state_.items[static_cast<std::size_t>(index)].text);
  return index;
}

int CComboBox::find(int startAfter, LPCTSTR text, bool exact) const {
  const int count = GetCount();
  if (count == 0 || text == nullptr) return CB_ERR;
  const std::wstring key = nw::foldCase(text);
  const int start = startAfter < 0 || startAfter >= count ? 0 : startAfter + 1;
  for (int n = 0; n < count; ++n) {
    const int i = (start + n) % count;
    const std::wstring item = nw::foldCase(state_.items[static_cast<std::size_t>(i)].text);
    if (exact ? item == key : item.compare(0, key.size(), key) == 0) return i;
  }
  return CB_ERR;
}

int CComboBox::FindString(int startAfter, LPCTSTR prefix) const { return find(startAfter, prefix, false); }
int CComboBox::FindStringExact(int startAfter, LPCTSTR text) const { return find(startAfter, text, true); }

int CComboBox::SelectString(int startAfter, LPCTSTR prefix) {
  const int index = FindString(startAfter, prefix);
  return index == CB_ERR ? CB_ERR : SetCurSel(index);
}

LRESULT CComboBox::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case CB_ADDSTRING: return AddString(reinterpret_cast<LPCTSTR>(lParam));
    case CB_GETCOUNT: return GetCount();
    case CB_GETCURSEL: return GetCurSel();
    case CB_SETCURSEL: return SetCurSel(static_cast<int>(wParam));
    case CB_FINDSTRING: return FindString(static_cast<int>(wParam), reinterpret_cast<LPCTSTR>(lParam));
    case CB_FINDSTRINGEXACT: return FindStringExact(static_cast<int>(wParam), reinterpret_cast<LPCTSTR>(lParam));
    default: return CWnd::DefWindowProc(message, wParam, lParam);
  }
}

std::wstring CComboBox::renderValue() {
  return nw::ui::quoteText(windowText()) + L" (" + std::to_wstring(GetCount()) + L" items)";
}

void CComboBox::renderDetails(std::vector<std::wstring>& lines) {
  for (std::size_t i = 0; i < state_.items.size(); ++i)
    lines.push_back((static_cast<int>(i) == state_.selected ? L"* " : L"  ") + std::to_wstring(i) + L" " +
                    nw::ui::quoteText(state_.items[i].text));
}

void CComboBox::userSetText(const std::wstring& text) {
  if (!isEditable()) refuse("is a drop-down list: select an item");
  std::wstring typed = text;
  if (state_.limit > 0 && static_cast<int>(typed.size()) > state_.limit) typed.resize(static_cast<std::size_t>(state_.limit));
  storeText(typed);
  state_.selected = CB_ERR;
  notifyParent(CBN_EDITCHANGE);
}

void CComboBox::userSelect(const nw::ui::ItemPath& items) {
  if (items.size() != 1) refuse("takes one item");
  std::vector<std::wstring> texts;
  for (const Item& item : state_.items) texts.push_back(item.text);
  SetCurSel(nw::ui::resolveItem(items.front(), texts, "item"));
  notifyParent(CBN_SELCHANGE);
}
