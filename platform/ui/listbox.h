// CListBox: a list of text rows with item data, single selection (the default), multiple
// selection (LBS_MULTIPLESEL: a click toggles a row) or extended selection (LBS_EXTENDEDSEL:
// ctrl-click toggles, shift-click selects a range). LBS_SORT keeps AddString's rows in
// case-insensitive order; InsertString puts a row where it is told.
//
// Programmatic selection changes do not notify; the user's selections send LBN_SELCHANGE and a
// double click LBN_DBLCLK. Indexes out of range give LB_ERR, as on Windows. An owner-drawn list
// (LBS_OWNERDRAWFIXED) paints each row in DrawItem, as its derived class does.
#pragma once

#include <vector>

#include "platform/ui/paintdc.h"
#include "platform/ui/wnd.h"

using LPINT = int*;

class CListBox : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  using CWnd::Create;

  int AddString(LPCTSTR text);
  int InsertString(int index, LPCTSTR text);
  int DeleteString(UINT index);
  void ResetContent();
  int GetCount() const { return static_cast<int>(state_.rows.size()); }
  int GetText(int index, std::wstring& text) const;
  int GetTextLen(int index) const;
  DWORD_PTR GetItemData(int index) const;
  int SetItemData(int index, DWORD_PTR data);
  void* GetItemDataPtr(int index) const { return reinterpret_cast<void*>(GetItemData(index)); }
  int SetItemDataPtr(int index, void* data) { return SetItemData(index, reinterpret_cast<DWORD_PTR>(data)); }
  // Single selection.
  int GetCurSel() const;
  int SetCurSel(int index);
  // Multiple and extended selection.
  int GetSel(int index) const;
  int SetSel(int index, BOOL select = TRUE);
  int GetSelCount() const;
  int GetSelItems(int maxItems, LPINT items) const;
  int SelItemRange(BOOL select, int first, int last);
  int GetCaretIndex() const { return state_.caret; }
  int SetCaretIndex(int index, BOOL scroll = TRUE);
  int GetTopIndex() const { return 0; }
  int SetTopIndex(int index) { return index >= 0 && index < GetCount() ? LB_OKAY : LB_ERR; }
  // The first row after `startAfter` (wrapping; -1: from the top) whose text starts with
  // `prefix` / equals `text`, without case; LB_ERR when none.
  int FindString(int startAfter, LPCTSTR prefix) const;
  int FindStringExact(int startAfter, LPCTSTR text) const;
  // Selects FindString's row; LB_ERR when none.
  int SelectString(int startAfter, LPCTSTR prefix);

  // Paints one row of an owner-drawn list into the request's device context; nothing here.
  virtual void DrawItem(LPDRAWITEMSTRUCT item) {}

  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  std::wstring renderValue() override;
  void renderDetails(std::vector<std::wstring>& lines) override;
  void userSelect(const nw::ui::ItemPath& items) override;
  void userClick(const nw::ui::ItemPath& items, nw::ui::Modifiers modifiers, bool doubleClick) override;

 protected:
  void takeStateFrom(CWnd& from) override { state_ = dynamic_cast<CListBox&>(from).state_; }
  void resetState() override { state_ = {}; }

 private:
  struct Row {
    std::wstring text;
    DWORD_PTR data = 0;
    bool selected = false;
  };
  struct State {
    std::vector<Row> rows;
    int caret = -1;
    int anchor = -1;
  };
  bool singleSelection() const { return (GetStyle() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) == 0; }
  bool valid(int index) const { return index >= 0 && index < GetCount(); }
  std::vector<std::wstring> texts() const;
  int find(int startAfter, LPCTSTR text, bool exact) const;

  State state_;
};

