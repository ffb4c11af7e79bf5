// CToolBar: a bar of command buttons. A button is its command id and its tool-tip text; a
// separator has the id ID_SEPARATOR. A click on an enabled button sends WM_COMMAND with its id
// to the tool bar itself, so the bar's own message map sees it first; a command it does not
// handle goes on to the bar's owner (its parent). Disabled buttons refuse clicks.
//
// The UI drivers click a button by index or by its tool-tip text: `click 59392 "Home"`.
// SetButtons takes the ids a tool bar resource would list; the texts come from
// SetButtonText (tool tips), since there are no resources here, and the pictures of the
// resource's bitmap from SetButtonPicture, each a named picture (bitmapresource.h).
// A button is kButtonWidth wide, a separator kSeparatorWidth, side by side from the left.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/controlbar.h"

class CImageList;

constexpr UINT ID_SEPARATOR = 0;
constexpr DWORD TBSTYLE_FLAT = 0x0800;
constexpr DWORD TBSTYLE_TOOLTIPS = 0x0100;

class CToolBar : public CControlBar {
 public:
  // Height of every tool bar here (16-pixel pictures with their borders).
  static constexpr int kBarHeight = 26;
  static constexpr int kButtonWidth = 23;
  static constexpr int kSeparatorWidth = 8;

  // Creates the bar as a child of `parent` across its top. FALSE when the window exists.
  BOOL CreateEx(CWnd* parent, DWORD toolBarStyle, DWORD style, const RECT& borders = RECT{}, UINT id = AFX_IDW_TOOLBAR);
  BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, UINT id = AFX_IDW_TOOLBAR);
  using CWnd::Create;

  // Replaces the buttons: all enabled, no texts.
  BOOL SetButtons(const UINT* ids, int count);
  int GetCount() const { return static_cast<int>(buttons_.size()); }
  UINT GetItemID(int index) const;
  // The index of the button with that command id; -1 when none.
  int CommandToIndex(UINT id) const;
  BOOL SetButtonText(int index, const std::wstring& text);
  std::wstring GetButtonText(int index) const;
  // The name of the picture the button shows (empty: none, the button shows its text).
  BOOL SetButtonPicture(int index, const std::wstring& name);
  std::wstring GetButtonPicture(int index) const;
  // FALSE for an id the bar does not have.
  BOOL EnableButton(UINT id, BOOL enable);
  bool IsButtonEnabled(UINT id) const;
  // The pressed (checked) look of a button (TB_CHECKBUTTON); FALSE for an id the bar does not
  // have. A click does not change it.
  BOOL CheckButton(UINT id, BOOL check);
  bool IsButtonChecked(UINT id) const;
  // The pictures of the buttons (not owned); kept for the owner, never painted here.
  void SetImageLists(CImageList* normal, CImageList* disabled, CImageList* hot);
  // The bar's size: every button and separator side by side, kBarHeight high.
  CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) const;

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  std::wstring renderValue() override;
  void renderDetails(std::vector<std::wstring>& lines) override;
  void userClick(const nw::ui::ItemPath& items, nw::ui::Modifiers modifiers, bool doubleClick) override;

 private:
  struct Button {
    UINT id = ID_SEPARATOR;
    std::wstring text;
    std::wstring picture;
    bool enabled = true;
    bool checked = false;
  };
  std::vector<Button> buttons_;
  CImageList* images_[3] = {nullptr, nullptr, nullptr};
};
