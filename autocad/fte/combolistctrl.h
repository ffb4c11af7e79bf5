// CComboListCtrl: a report list whose cells are edited in place. A cell of a combo column is
// chosen from a drop-down list laid over it, whose choices the owner gives when the cell opens
// (CLM_GETCOMBOITEMS); a click on a cell of a read-only column is only reported; any other
// cell is typed into an edit laid over it. Every finished edit is written into the cell and then
// reported to the owner (CLM_CELLEDITED) with the row, the column and the new text.
//
// Promises:
// - Only one cell is edited at a time: the in-place combo and edit are single process-wide
//   objects, made on first use and deleted when any CComboListCtrl is destroyed.
// - An edit ends when its control loses the focus (Enter, Escape, a click elsewhere, a scroll
//   of the list); Escape puts the text of the start back, and the edit is still reported.
// - Enter and Escape in an in-place control never reach the dialog that holds the list.
// - A click with Shift or Ctrl held, or off the cells, opens nothing; a column narrower than
//   10 pixels never opens a control.
// Main thread only.
#pragma once

#include <vector>

#include "autocad/common/coloredlist.h"
#include "platform/mfc/afxcoll.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"

// To the owner: wParam the column, lParam a CStringList* to fill with the combo's choices.
inline constexpr UINT CLM_GETCOMBOITEMS = WM_APP + 1020;
// To the owner: wParam the list's control id, lParam the NMLVDISPINFO of the edited cell.
inline constexpr UINT CLM_CELLEDITED = WM_APP + 1021;

class CComboListCtrl;

// The drop-down list laid over a combo cell.
class CInPlaceCombo : public CComboBox {
 public:
  static constexpr UINT kControlId = 4901;

  int row = -1;
  int column = -1;
  CString initialText;
  bool cancelled = false;
  bool ended = false;
  CStringList choices;

  // Enter and Escape stay with the control; other keys as a combo box takes them.
  void userKey(UINT virtualKey, nw::ui::Modifiers modifiers) override;

 protected:
  afx_msg void OnKeyDown(UINT ch, UINT repeat, UINT flags);
  afx_msg void OnCloseUp();
  void onFocusChange(bool gained) override;
  DECLARE_MESSAGE_MAP()
};

// The edit laid over a plain cell.
class CInPlaceEdit : public CEdit {
 public:
  static constexpr UINT kControlId = 4902;

  int row = -1;
  int column = -1;
  CString initialText;
  bool cancelled = false;
  bool ended = false;

  void userKey(UINT virtualKey, nw::ui::Modifiers modifiers) override;

 protected:
  afx_msg void OnKeyDown(UINT ch, UINT repeat, UINT flags);
  void onFocusChange(bool gained) override;
  bool wantsReturnKey() const override { return true; }
  DECLARE_MESSAGE_MAP()
};

class CComboListCtrl : public CColoredListCtrl {
 public:
  // The least width of a column that opens an in-place control.
  static constexpr int kMinimumColumnWidth = 10;

  ~CComboListCtrl() override;

  // Adds the column to, or removes it from, the set; adding twice changes nothing.
  void SetComboColumn(int column, bool on = true);
  void SetReadOnlyColumn(int column, bool on = true);
  bool IsComboColumn(int column) const;
  bool IsReadOnlyColumn(int column) const;

  // The cell under a client point (report view); false off the rows and columns.
  bool HitTestCell(CPoint point, int& row, int& column) const;
  // Scrolls the row into view and the column sideways into the client area, then gives the
  // cell's rectangle; false when the column is missing or narrower than kMinimumColumnWidth.
  bool GetCellRect(int row, int column, RECT& rect);
  // The shared control placed over the cell with the focus; null when the cell cannot take one.
  CInPlaceCombo* ShowInPlaceCombo(int row, int column, const CStringList& choices, const CString& cellText);
  CInPlaceEdit* ShowInPlaceEdit(int row, int column, const CString& cellText);

  // A user's click in the middle of the cell (row, and column when given; column 0 otherwise).
  void userClick(const nw::ui::ItemPath& items, nw::ui::Modifiers modifiers, bool doubleClick) override;

  // The open in-place controls (null when none has a window), for the dialog's own steps.
  static CInPlaceCombo* OpenCombo();
  static CInPlaceEdit* OpenEdit();

 protected:
  afx_msg LRESULT OnLButtonDown(WPARAM keys, LPARAM point);
  afx_msg LRESULT OnScroll(WPARAM, LPARAM);
  afx_msg void OnBeginLabelEdit(NMHDR* header, LRESULT* result);
  afx_msg void OnEndLabelEdit(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  // The row whose bounds hold the point; -1 when none.
  int RowAtPoint(CPoint point) const;

  std::vector<int> comboColumns_;
  std::vector<int> readOnlyColumns_;
};
