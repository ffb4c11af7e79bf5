// CMultiComboBox: an owner-drawn drop-down list whose rows have several text columns and,
// when `checkBoxes` is set, a check box each. With check boxes the list stays open while rows
// are ticked (a click toggles a row, a right click ticks all or, when all are ticked, none) and
// the selection field shows the ticked rows' display column joined by "; ", or "All" when every
// row is ticked; without them the field shows the chosen row's display column. Each change
// tells the parent (WM_COMMAND, CBN_SELCHANGE).
//
// Owners set checkBoxes, columnCount and displayColumn (after Reset when refilling) and then add
// rows. A driver's `check`/`uncheck` step on the combo ticks a row as a click in the list does.
// Every instance handles its own list: no state is shared between combo boxes.
#pragma once

#include <vector>

#include "platform/mfc/afx.h"
#include "platform/ui/afxwin.h"
#include "platform/ui/paintdc.h"

struct MultiComboRow {
  int checked = 0;
  std::vector<CString> columns;
};

class CMultiComboBox : public CComboBox {
 public:
  // Creates the control as an owner-drawn drop-down list with strings.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // A new unchecked row (column 0 = text) and combo item; its index.
  int AddItem(const CString& text);
  CString GetItemText(int row, int column) const;
  int SetItemText(int row, int column, CString text);
  int GetCheck(int row) const;
  // The row, or -1 when out of range.
  int SetCheck(int row, int state);
  void SetCheckAll(int state);
  void Reset();
  void UpdateSummary();
  const CString& Summary() {
    UpdateSummary();
    return summaryText;
  }

  void DrawItem(LPDRAWITEMSTRUCT item) override;
  virtual void MeasureItem(LPMEASUREITEMSTRUCT item);
  // The reflected drop-down: selects the row whose display column equals the shown text.
  afx_msg void OnDropDown();
  // The list's mouse and keys while dropped down.
  void ListClick(int row);
  void ListRightClick();
  void ListSpace(int row);
  // True when the list closes (no check boxes).
  bool ListButtonUp();

  void userCheck(bool checked, const nw::ui::ItemPath& items) override;

  CString summaryText;
  int summaryValid = 0;
  int itemHeightSet = 0;
  int checkBoxes = 0;
  int columnCount = 1;
  int displayColumn = 0;
  int droppedWidth = 0;  // 0: the control's width
  std::vector<MultiComboRow> rows;

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  void tellParent();
  void toggle(int row);
};
