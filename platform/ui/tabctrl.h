// CTabCtrl: tab items with texts and item data, one selected. The user's `select` asks the
// parent first (TCN_SELCHANGING; TRUE keeps the current tab) and then tells it (TCN_SELCHANGE);
// SetCurSel does not notify.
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
  // Returns the tab selected before, -1 when none or out of range.
  int SetCurSel(int index);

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
  };
  bool valid(int index) const { return index >= 0 && index < GetItemCount(); }
  State state_;
};
