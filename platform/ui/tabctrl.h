// CTabCtrl: tab items with texts and item data, one selected. The user's `select` asks the
// parent first (TCN_SELCHANGING; TRUE keeps the current tab) and then tells it (TCN_SELCHANGE);
// SetCurSel does not notify.
//
// The single row of tabs: when its tabs are wider than the control, scroll arrows take the row's
// right end and the row shows the tabs from its first shown tab on, the tabs past the arrows cut
// under them. The selected tab, whichever it is, is brought into view as clicking the arrows
// would: the first shown tab moves as little as it takes, so a user reaches any tab. The row is
// laid out where it is drawn, since only a drawing knows the font's widths.
//
// Every tab is one height (unless set, the font's character height and 7 pixels: 20 for
// "MS Shell Dlg" 8, as on Windows) and at least the minimum tab width wide (54
// pixels unless set, as on Windows, where no text tab is narrower); the display area, where a
// page goes, lies 4 pixels inside the control's edges and under the row.
#pragma once

#include <vector>

#include "platform/ui/wnd.h"

constexpr UINT TCIF_TEXT = 0x0001;
constexpr UINT TCIF_IMAGE = 0x0002;
constexpr UINT TCIF_PARAM = 0x0008;

struct TCITEMW {
  UINT mask = 0;
  DWORD dwState = 0;
  DWORD dwStateMask = 0;
  LPWSTR pszText = nullptr;
  int cchTextMax = 0;
  int iImage = -1;
  LPARAM lParam = 0;
};
using TCITEM = TCITEMW;

class CTabCtrl : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  using CWnd::Create;

  LONG InsertItem(int index, LPCTSTR text);
  LONG InsertItem(int index, const TCITEM* item);
  BOOL DeleteItem(int index);
  BOOL DeleteAllItems();
  int GetItemCount() const { return static_cast<int>(state_.items.size()); }
  BOOL GetItem(int index, TCITEM* item) const;
  BOOL SetItem(int index, const TCITEM* item);
  std::wstring itemText(int index) const;
  int GetCurSel() const { return state_.selected; }
  // The tabs' height; the width counts for fixed-width tabs only (TCS_FIXEDWIDTH), which no
  // window here has, so it is not kept. Returns the size before.
  SIZE SetItemSize(SIZE size);
  int itemHeight() const;
  // The narrowest a tab is drawn, in pixels; -1 gives back the default. Returns the one before.
  int SetMinTabWidth(int width);
  int minTabWidth() const { return state_.minTabWidth; }
  // The display area of the control's rectangle `rect` (in any coordinates), or with `larger`
  // the control's rectangle that has `rect` as its display area (TCM_ADJUSTRECT).
  void AdjustRect(BOOL larger, LPRECT rect) const;
  // Returns the tab selected before, -1 when none or out of range.
  int SetCurSel(int index);

  // The row as it shows now.
  struct TabRow {
    int first = 0;             // the tab at the row's left end
    bool arrows = false;       // the tabs do not fit: the scroll arrows are shown
    bool scrollsLeft = false;  // the arrows can show tabs before the first ...
    bool scrollsRight = false; // ... or after the last one shown in full
  };
  // Lays the row out from each tab's width and the row's room (both in pixels), the arrows
  // taking `arrowsWidth` of it when shown; the first shown tab is kept for the next layout.
  TabRow layOutRow(const std::vector<double>& tabWidths, double room, double arrowsWidth);

  std::wstring renderValue() override;
  void renderDetails(std::vector<std::wstring>& lines) override;
  void userSelect(const nw::ui::ItemPath& items) override;

 protected:
  void takeStateFrom(CWnd& from) override { state_ = dynamic_cast<CTabCtrl&>(from).state_; }
  void resetState() override { state_ = {}; }

 private:
  struct Item {
    std::wstring text;
    LPARAM data = 0;
    int image = -1;
  };
  struct State {
    std::vector<Item> items;
    int selected = -1;
    int firstShown = 0;
    int itemHeight = 0;  // 0: the font's
    int minTabWidth = kDefaultMinTabWidth;
  };
  static constexpr int kDefaultMinTabWidth = 54;
  static constexpr int kDisplayMargin = 4;  // the frame and the padding inside it
  bool valid(int index) const { return index >= 0 && index < GetItemCount(); }
  State state_;
};
