// CListCtrl: a list view in report view: columns, rows with sub-item texts, item data, check
// boxes (LVS_EX_CHECKBOXES, kept as state image 1 = unchecked, 2 = checked), selection and
// focus states, sorting with a callback.
//
// Every state change (selection, focus, check), by the user or the program, sends
// LVN_ITEMCHANGED to the parent, as Windows does; LVS_SINGLESEL keeps one row selected. User
// clicks select as Windows does (ctrl toggles, shift selects a range) and then send NM_CLICK or
// NM_DBLCLK with the row, column and held keys; a header click sends LVN_COLUMNCLICK; label
// edits (LVS_EDITLABELS) send LVN_BEGINLABELEDIT and LVN_ENDLABELEDIT, and the label changes only
// when the parent answers TRUE. The text rendering runs NM_CUSTOMDRAW (to the parent, reflected
// to the control first) through its stages and shows the text and background colours and bold
// rows that the handler chose. Indexes out of range give -1 or FALSE.
#pragma once

#include <vector>

#include "platform/ui/wnd.h"

struct POSITION__;
using POSITION = POSITION__*;
using PFNLVCOMPARE = int (*)(LPARAM, LPARAM, LPARAM);

class CListCtrl : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  using CWnd::Create;

  int InsertColumn(int column, LPCTSTR heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
  BOOL DeleteColumn(int column);
  int columnCount() const { return static_cast<int>(state_.columns.size()); }
  std::wstring columnHeading(int column) const;
  BOOL SetColumnWidth(int column, int width);
  int GetColumnWidth(int column) const;

  int InsertItem(int index, LPCTSTR text);
  int InsertItem(int index, LPCTSTR text, int image);
  int InsertItem(const LVITEM* item);
  BOOL SetItem(const LVITEM* item);
  BOOL GetItem(LVITEM* item) const;
  BOOL DeleteItem(int index);
  BOOL DeleteAllItems();
  int GetItemCount() const { return static_cast<int>(state_.rows.size()); }
  BOOL SetItemText(int index, int subItem, LPCTSTR text);
  std::wstring GetItemText(int index, int subItem) const;
  int GetItemText(int index, int subItem, LPTSTR buffer, int length) const;
  BOOL SetItemData(int index, DWORD_PTR data);
  DWORD_PTR GetItemData(int index) const;
  BOOL SetItemState(int index, UINT state, UINT mask);
  UINT GetItemState(int index, UINT mask) const;
  BOOL SetCheck(int index, BOOL check = TRUE);
  BOOL GetCheck(int index) const;
  int GetNextItem(int start, int flags) const;
  POSITION GetFirstSelectedItemPosition() const;
  int GetNextSelectedItem(POSITION& position) const;
  UINT GetSelectedCount() const;
  int GetSelectionMark() const { return state_.selectionMark; }
  int SetSelectionMark(int index);
  // Orders the rows by `compare(dataA, dataB, sortData)` (< 0: A first); equal rows keep their
  // order. Selection and data move with their rows.
  BOOL SortItems(PFNLVCOMPARE compare, DWORD_PTR sortData);
  DWORD SetExtendedStyle(DWORD style);
  DWORD GetExtendedStyle() const { return state_.extendedStyle; }
  BOOL EnsureVisible(int index, BOOL partialOk) { return index >= 0 && index < GetItemCount(); }
  BOOL RedrawItems(int first, int last) { return TRUE; }
  int GetTopIndex() const { return 0; }
  int GetCountPerPage() const { return GetItemCount(); }
  BOOL SetTextColor(COLORREF color);
  BOOL SetBkColor(COLORREF color);
  BOOL SetTextBkColor(COLORREF color);
  COLORREF GetTextColor() const { return state_.textColor; }
  COLORREF GetBkColor() const { return state_.backColor; }
  COLORREF GetTextBkColor() const { return state_.textBackColor; }

  std::wstring renderValue() override;
  void renderDetails(std::vector<std::wstring>& lines) override;
  void userSelect(const nw::ui::ItemPath& items) override;
  void userCheck(bool checked, const nw::ui::ItemPath& items) override;
  void userClick(const nw::ui::ItemPath& items, nw::ui::Modifiers modifiers, bool doubleClick) override;
  void userClickHeader(int column) override;
  void userEditLabel(const nw::ui::ItemPath& items, const std::wstring& text) override;
  void userKey(UINT virtualKey, nw::ui::Modifiers modifiers) override;

 protected:
  void takeStateFrom(CWnd& from) override { state_ = dynamic_cast<CListCtrl&>(from).state_; }
  void resetState() override { state_ = {}; }

 private:
  struct Column {
    std::wstring heading;
    int format = LVCFMT_LEFT;
    int width = 0;
  };
  struct Row {
    std::vector<std::wstring> texts;  // [0] the label, then the sub-items
    DWORD_PTR data = 0;
    UINT state = 0;
    int image = 0;
  };
  struct State {
    std::vector<Column> columns;
    std::vector<Row> rows;
    DWORD extendedStyle = 0;
    int selectionMark = -1;
    COLORREF textColor = 0x000000;
    COLORREF backColor = 0xFFFFFF;
    COLORREF textBackColor = 0xFFFFFF;
  };
  bool valid(int index) const { return index >= 0 && index < GetItemCount(); }
  // Changes the masked state bits of one row and tells the parent (LVN_ITEMCHANGED).
  void changeState(int index, UINT state, UINT mask);
  int resolveRow(const nw::ui::ItemRef& item) const;
  void selectOnly(const std::vector<int>& rows);
  LRESULT notifyItem(UINT code, int index, int subItem, nw::ui::Modifiers modifiers);

  State state_;
};
