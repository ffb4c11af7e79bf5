// CButton: push button, check box, radio button or group box, by its BS_ style.
//
// A click on an auto check box toggles it, on an auto radio button checks it and unchecks the
// other radio buttons of its group (the run of radio buttons between WS_GROUP marks), and then
// the parent gets BN_CLICKED; plain check boxes and radio buttons leave the check to the
// parent's handler. Group boxes take no clicks.
#pragma once

#include "platform/ui/wnd.h"

class CButton : public CWnd {
 public:
  BOOL Create(LPCTSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);
  using CWnd::Create;

  int GetCheck() const { return state_.check; }
  void SetCheck(int check) { state_.check = check; }
  UINT GetState() const { return static_cast<UINT>(state_.check); }
  UINT GetButtonStyle() const { return GetStyle() & 0xFFFF; }
  void SetButtonStyle(UINT style, BOOL redraw = TRUE);
  bool isCheckBox() const;
  bool isRadio() const;

  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  std::wstring renderValue() override;
  void userCheck(bool checked, const nw::ui::ItemPath& items) override;
  void userClick(const nw::ui::ItemPath& items, nw::ui::Modifiers modifiers, bool doubleClick) override;
  // BN_SETFOCUS and BN_KILLFOCUS for a button with BS_NOTIFY.
  void onFocusChange(bool gained) override;

 protected:
  void takeStateFrom(CWnd& from) override { state_ = dynamic_cast<CButton&>(from).state_; }
  void resetState() override { state_ = {}; }

 private:
  DWORD kind() const { return GetStyle() & BS_TYPEMASK; }
  void click();

  struct State {
    int check = BST_UNCHECKED;
  };
  State state_;
};
