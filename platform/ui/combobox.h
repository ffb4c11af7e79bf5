// CComboBox: a drop-down list (CBS_DROPDOWNLIST: the text is the selected item's) or an
// editable drop-down (CBS_DROPDOWN, CBS_SIMPLE: the text is typed or taken from the chosen
// item), with item data; CBS_SORT keeps AddString's items in case-insensitive order.
//
// Choosing an item (the user's `select`) sends CBN_SELCHANGE; typing into an editable combo
// sends CBN_EDITCHANGE. SetCurSel and SetWindowText do not notify. Out-of-range indexes give
// CB_ERR. An owner-drawn combo box (CBS_OWNERDRAWFIXED, CBS_OWNERDRAWVARIABLE) paints its rows
// and its selection field in DrawItem, as its derived class does.
#pragma once

#include <vector>

#include "platform/ui/paintdc.h"
#include "platform/ui/wnd.h"

class CComboBox : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  using CWnd::Create;

  int AddString(LPCTSTR text);
  int InsertString(int index, LPCTSTR text);
  int DeleteString(UINT index);
  void ResetContent();
  int GetCount() const { return static_cast<int>(state_.items.size()); }
  int GetLBText(int index, std::wstring& text) const;
  int GetLBTextLen(int index) const;
  DWORD_PTR GetItemData(int index) const;
  int SetItemData(int index, DWORD_PTR data);
  void* GetItemDataPtr(int index) const { return reinterpret_cast<void*>(GetItemData(index)); }
  int SetItemDataPtr(int index, void* data) { return SetItemData(index, reinterpret_cast<DWORD_PTR>(data)); }
  int GetCurSel() const { return state_.selected; }
  // Selects the item and shows its text (-1: nothing selected, empty text). CB_ERR when out of
  // range.
  int SetCurSel(int index);
  // Like CListBox::FindString / FindStringExact.
  int FindString(int startAfter, LPCTSTR prefix) const;
  int FindStringExact(int startAfter, LPCTSTR text) const;
  int SelectString(int startAfter, LPCTSTR prefix);
  BOOL LimitText(int maxChars) {
    state_.limit = maxChars;
    return TRUE;
  }
  void ShowDropDown(BOOL show = TRUE) {}
  BOOL GetDroppedState() const { return FALSE; }
  bool isEditable() const { return (GetStyle() & 0x3) != CBS_DROPDOWNLIST; }
  virtual void DrawItem(LPDRAWITEMSTRUCT item) {}

  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  std::wstring renderValue() override;
  void renderDetails(std::vector<std::wstring>& lines) override;
  void userSetText(const std::wstring& text) override;
  void userSelect(const nw::ui::ItemPath& items) override;

 protected:
  void onFocusChange(bool gained) override { notifyParent(gained ? CBN_SETFOCUS : CBN_KILLFOCUS); }
  void takeStateFrom(CWnd& from) override { state_ = dynamic_cast<CComboBox&>(from).state_; }
  void resetState() override { state_ = {}; }

 private:
  struct Item {
    std::wstring text;
    DWORD_PTR data = 0;
  };
  struct State {
    std::vector<Item> items;
    int selected = CB_ERR;
    int limit = 0;
  };
  bool valid(int index) const { return index >= 0 && index < GetCount(); }
  int find(int startAfter, LPCTSTR text, bool exact) const;

  State state_;
};
