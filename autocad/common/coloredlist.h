// CColoredListCtrl: the report list of the result and settings dialogs. Rows alternate between
// two pale colours; the owner may colour single rows, single columns (a column colour wins over
// a row colour) and the text of single columns, and write rows or columns in bold, all through
// custom drawing. Selected rows are painted grey on light blue unless selectionColors is 0.
// Erasing the background paints the same colours as bands of the rows per page (and the
// coloured columns' visible parts), so the area below the last item keeps the pattern.
// CListCtrl_ToolTip adds the full text of a cell as its tooltip, wrapped at the first blank
// from the 40th character on; a new cell under the mouse gives a new tool, so the tip follows.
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
  // WM_ERASEBKGND: fills the client area and the bands; answers FALSE (not erased), as the
  // list then paints its items over it.
  afx_msg BOOL OnEraseBkgnd(CDC* dc);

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
  // The list's own tooltip is switched off and the class library's tooltips on.
  void PreSubclassWindow() override;
  // The cell under the cursor of the current message, when the mouse is on a label: its tool
  // (id row * 1000 + column, text asked for by callback, the whole client area); -1 elsewhere.
  INT_PTR OnToolHitTest(CPoint point, TOOLINFO* info) const override;
  // TTN_NEEDTEXTA/TTN_NEEDTEXTW: the wrapped text of the cell under the cursor, handed out from
  // the class-wide buffer (ANSI: UTF-8, cut to the buffer without splitting a character), with
  // the tip made multi-line. FALSE and no text when the cell is empty or there is none.
  afx_msg BOOL OnToolNeedText(UINT id, NMHDR* header, LRESULT* result);
  // The tool id of a cell: row * 1000 + column; -1 outside the items.
  static int ToolIdForCell(int row, int column);
  // The tooltip of a cell: its text wrapped into CR LF lines; empty when the cell is empty or
  // does not exist. The text is cut to the tooltip buffer's 500 characters.
  CString ToolTipTextForCell(int row, int column) const;
  // Lines from b to the first blank at or after b + 39 (blank included), joined with CR LF.
  static CString WrapToolTipText(const CString& text);

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  struct Cell {
    int row = -1;
    int column = -1;
  };
  Cell CellUnderCursor() const;
};
