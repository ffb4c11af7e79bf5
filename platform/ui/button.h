// CButton: push button, check box, radio button or group box, by its BS_ style.
//
// A click on an auto check box toggles it, on an auto radio button checks it and unchecks the
// other radio buttons of its group (the run of radio buttons between WS_GROUP marks), and then
// the parent gets BN_CLICKED; plain check boxes and radio buttons leave the check to the
// parent's handler. Group boxes take no clicks.
//
// A push button may carry a picture (SetBitmap, BM_SETIMAGE): a picture button (BS_BITMAP)
// shows the picture alone, any other push button the picture beside its text, as common
// controls 6 draw it. The button does not own the picture.
//
// An owner-drawn button (BS_OWNERDRAW) paints itself in DrawItem, as MFC's CButton::DrawItem,
// into the request's recording device context (paintdc.h).
#pragma once

#include "platform/ui/bitmap.h"
#include "platform/ui/paintdc.h"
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
  // The previous picture.
  HBITMAP SetBitmap(HBITMAP bitmap) { return reinterpret_cast<HBITMAP>(SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap))); }
  HBITMAP GetBitmap() { return reinterpret_cast<HBITMAP>(SendMessage(BM_GETIMAGE, IMAGE_BITMAP)); }
  bool isCheckBox() const;
  bool isRadio() const;
  // Paints an owner-drawn button; the base paints nothing.
  virtual void DrawItem(LPDRAWITEMSTRUCT item) {}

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
    HBITMAP picture = nullptr;
  };
  State state_;
};
