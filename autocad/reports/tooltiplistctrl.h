// CToolTipListCtrl: a report list that shows a stored tooltip text per cell.
//
// Texts are kept under the decimal text of row * 100 + column, so a row holds at most 100
// columns with their own tooltip: cells from column 100 on share keys with the next row (row 1,
// column 2 and row 0, column 102 both use "102"). Deleting a row drops the texts of its cells
// and moves the texts of the later rows up one row, so every text stays with its cell.
//
// A cell shows its text only while the hit-test flags at the cursor include the hit mask
// (LVHT_ONITEMLABEL after construction). Tooltip texts are cut to 79 characters (UTF-16 form)
// or 80 bytes of the ANSI code page (8-bit form). Main thread only.
#pragma once

#include <map>

#include "platform/mfc/afx.h"
#include "platform/ui/afxcmn.h"

class CToolTipListCtrl : public CListCtrl {
 public:
  CToolTipListCtrl() = default;
  ~CToolTipListCtrl() override;

  // Deletes every row; when that succeeds, every tooltip text too. The list's result.
  virtual BOOL DeleteAllItems();
  // Deletes the row; when that succeeds, drops its texts and moves the later rows' texts up.
  virtual BOOL DeleteItem(int row);
  virtual void DeleteAllToolTips();
  // Stores (or replaces) the text of the cell. TRUE.
  virtual BOOL SetItemToolTipText(int row, int column, const CString& text);
  // The stored text; empty when none is stored.
  virtual CString GetItemToolTipText(int row, int column) const;
  // TTN_NEEDTEXTA/TTN_NEEDTEXTW for every id: fills the notification with the text of the cell
  // under the cursor of the current message. Always FALSE.
  virtual BOOL OnToolTipText(UINT id, NMHDR* header, LRESULT* result);

  // The cell under the point when the hit flags share a bit with the hit mask: a tool with id
  // row * 100 + column over the client area whose text is asked for; -1 otherwise.
  INT_PTR OnToolHitTest(CPoint point, TOOLINFO* info) const override;

  static CString ToolTipKey(int row, int column);

  int hitMask = LVHT_ONITEMLABEL;

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  std::map<CString, CString> toolTips_;
};
