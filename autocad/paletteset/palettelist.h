// CMyListCtrl: the one-column list of every drafting palette. Each row carries a text, a
// picture record (PaletteRowPicture) and a tool tip; a click drafts the row's feature, opens its
// folder or brings its torn-off set forward, and a right click offers "Add To Favorites",
// "Tear-Off" or, in the Favorites list, "Delete".
//
// Row data: the feature id in table, folder, tear-off and Find lists; the key table index x
// GetPaletteKeyMultiplier + feature id in History and Favorites lists. Find rows also record
// their table per row (rowTables), so two results of different tables with the same id each
// draft from their own table. Tool tips are kept per cell (row x 100 + column) and shown cut to
// 79 characters. Main thread only.
#pragma once

#include <map>

#include "autocad/paletteset/palettepictures.h"
#include "platform/mfc/afx.h"
#include "platform/ui/afxcmn.h"
#include "platform/ui/tooltip.h"

class CMyPaletteSet;

inline constexpr COLORREF kPaletteBackground = RGB(237, 236, 234);
inline constexpr int kToolTipMaxChars = 79;
inline constexpr UINT kCmdTearOff = 24576;
inline constexpr UINT kCmdAddToFavorites = 24577;
inline constexpr UINT kCmdDeleteFavorite = 24578;

class CMyListCtrl : public CListCtrl {
 public:
  // Deletes every row; when that succeeds the tool tips go too.
  BOOL DeleteAllItems();
  // Deletes a row and forgets the tool tips of its cells.
  BOOL DeleteItem(int row);
  void ClearToolTips() { toolTips_.clear(); }
  BOOL SetItemToolTip(int row, int column, const CString& text);
  CString GetItemToolTip(int row, int column) const;
  // Replaces the row pictures by copies of `pictures` (null: unchanged).
  void SetRowPictures(const PaletteRowPictures* pictures);
  // Replaces the row pictures by records sharing the same pictures.
  void ShareRowPictures(const PaletteRowPictures& pictures);
  const PaletteRowPictures& rowPictures() const { return rowPictures_; }
  // The picture record of one row (records are added up to it when missing).
  void SetRowPicture(int row, PaletteRowPicture picture);
  // The row's picture as it shows while the row does not have the focus.
  nw::ui::ItemPicture rowPicture(int row) const override;
  // The first row whose row data is `data`; -1 when none.
  int FindRowByData(DWORD_PTR data) const;

  INT_PTR OnToolHitTest(CPoint point, TOOLINFO* info) const override;
  afx_msg BOOL OnToolTipText(UINT id, NMHDR* header, LRESULT* result);
  afx_msg void OnClick(NMHDR* header, LRESULT* result);
  afx_msg void OnRightClick(NMHDR* header, LRESULT* result);
  afx_msg void OnItemChanged(NMHDR* header, LRESULT* result) { *result = 0; }

  CMyPaletteSet* set = nullptr;
  std::map<int, CString> rowTables;  // Find rows: row -> the name the row's table was requested under

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  // The row hit by a notification; -1 beside every row.
  static int RowOf(NMHDR* header);
  void ClickFeatureRow(int row);
  void ClickListRow(int row);

  std::map<CString, CString> toolTips_;
  PaletteRowPictures rowPictures_;
  wchar_t toolTipText_[80] = {};
  char toolTipTextA_[81] = {};
};
