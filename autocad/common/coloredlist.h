// CColoredListCtrl: the report list of the result and settings dialogs. Rows alternate between
// two pale colours; the owner may colour single rows, single columns (a column colour wins over
// a row colour) and the text of single columns, and write rows or columns in bold, all through
// custom drawing. Selected rows are painted grey on light blue unless selectionColors is 0.
// CListCtrl_ToolTip adds the full text of a cell as its tooltip, wrapped at the first blank
// from the 40th character on.
//
// The owner fills the maps and colours directly and redraws the list.
#pragma once

#include <map>

#include "platform/mfc/afx.h"
#include "platform/ui/afxcmn.h"

class CColoredListCtrl : public CListCtrl {
 public:
  // The reflected NM_CUSTOMDRAW: the answers and colours of each drawing stage.
  afx_msg void OnCustomDraw(NMHDR* header, LRESULT* result);

  COLORREF evenRowColor = 0xF9F7F0;
  COLORREF oddRowColor = 0xEFE8E5;
  COLORREF textColor = 0;
  int selectionColors = 1;
  COLORREF defaultBackColor = 0xF9F7F0;
  std::map<int, COLORREF> rowBackColors;
  std::map<int, COLORREF> columnBackColors;
  std::map<int, int> boldRows;
  std::map<int, int> boldColumns;
  std::map<int, COLORREF> columnTextColors;

 protected:
  DECLARE_MESSAGE_MAP()
};

class CListCtrl_ToolTip : public CColoredListCtrl {
 public:
  // Double buffering, full-row selection, header drag and drop and grid lines.
  void PreSubclassWindow() override;
  // The tool id of a cell: row * 1000 + column; -1 outside the items.
  static int ToolIdForCell(int row, int column);
  // The tooltip of a cell: its text wrapped into CR LF lines; empty when the cell is empty or
  // does not exist. The text is cut to the tooltip buffer's 500 characters.
  CString ToolTipTextForCell(int row, int column) const;
  // Lines from b to the first blank at or after b + 39 (blank included), joined with CR LF.
  static CString WrapToolTipText(const CString& text);
};
