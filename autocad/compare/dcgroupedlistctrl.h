// CListCtrl_Category_Groups: a report list that groups its rows by the text of one column
// (exact text, groups in order of first appearance, ids 0, 1, 2 ...), with context menus to
// group by a column, check, uncheck or delete a group's rows, expand or collapse every group
// and end grouping; a text colour per row index and alternating background bands.
//
// Row colours are keyed by index: a row deleted through this class takes its colour with it and
// the rows after it keep theirs; the owner clears them when it refills the list. The platform's list view has groups and
// collapsible group states (comctl32 6 on Windows 6.0 and later) but no theme engine, so
// ThemesActive is false and the Explorer theme is not applied. Main thread only.
#pragma once

#include <map>

#include "platform/mfc/afxstr.h"
#include "platform/ui/afxcmn.h"

class CListCtrl_Category_Groups : public CListCtrl {
 public:
  CListCtrl_Category_Groups() = default;

  COLORREF evenRowColor = 0xFFFFFF;
  COLORREF oddRowColor = 0xFFFFFF;
  COLORREF defaultTextColor = 0;

  void SetRowTextColor(int row, COLORREF colour) { rowColors_[row] = colour; }
  void RemoveRowColor(int row) { rowColors_.erase(row); }
  void ClearRowColors() { rowColors_.clear(); }
  // Deletes the row; the rows after it move up with their colours.
  BOOL DeleteItem(int row);

  // Puts every row into the group of its text in `column`; the former groups go first. False
  // (group view off) when the list has no rows or grouping is not available.
  bool GroupRowsByColumn(int column);
  // The group whose header is at the client point; -1 on a row, off the headers or without
  // group view.
  int FindGroupAtPoint(CPoint point) const;
  CString GetGroupHeaderText(int groupId) const;
  int GetRowGroup(int row) const;
  void AssignRowGroup(int row, int groupId);
  LRESULT AddGroupHeader(int index, int groupId, const CString& header, UINT state, UINT align);
  // Only with check boxes: every row of the group checked or unchecked.
  void SetGroupChecks(int groupId, bool on);
  // Deletes the group's rows, then the group.
  void RemoveGroupRows(int groupId);
  void ExpandEveryGroup();
  void CollapseEveryGroup();
  // Sets the group's state (collapsed or normal); a collapsible group stays collapsible. False
  // when group states are not available or the list refuses.
  bool ChangeGroupState(int groupId, UINT state);
  bool GroupHasState(int groupId, UINT state) const;

  bool GroupStatesAvailable() const;
  bool VisualStylesCapable() const;
  bool ThemesActive() const;
  void ApplyExplorerTheme(CWnd& window);

  // Double buffering, full-row selection, header drag and drop, grid lines and check boxes.
  void PreSubclassWindow() override;
  // A right click of the user: the row's click notification, then the context menu at the
  // row (or below the last row when none is named).
  void userRightClick(const nw::ui::ItemPath& items, nw::ui::Modifiers modifiers) override;

  // WM_CONTEXTMENU: wParam the window clicked, lParam the screen point (-1, -1 from the
  // keyboard). A point on the header offers grouping by that column; one on a group header
  // the group's commands; empty space the expand, collapse and end-grouping commands.
  afx_msg LRESULT OnContextMenu(WPARAM window, LPARAM point);
  afx_msg void OnCustomDraw(NMHDR* header, LRESULT* result);
  // Fills the client area with the odd-row colour and the rows of a page with their bands;
  // answers FALSE (not erased).
  afx_msg BOOL OnEraseBkgnd(CDC* dc);

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  void HeaderContextMenu(CPoint screen, CPoint client);
  void ListContextMenu(CPoint screen, CPoint client);
  void EndGrouping();

  std::map<int, COLORREF> rowColors_;
};
