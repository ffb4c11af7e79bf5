// CSpinButtonCtrl: an up-down control's range, position and buddy window. A step up or down (its
// arrows, or the Up and Down keys) moves the position by one, round to the range's other end
// with UDS_WRAP and held at the end without it; with UDS_SETBUDDYINT the step starts from the
// number the buddy shows and writes the new position into it, as the buddy's own text.
#pragma once

#include "platform/ui/wnd.h"

inline constexpr const wchar_t* UPDOWN_CLASSW = L"msctls_updown32";

constexpr DWORD UDS_WRAP = 0x0001;
constexpr DWORD UDS_SETBUDDYINT = 0x0002;
constexpr DWORD UDS_ALIGNRIGHT = 0x0004;
constexpr DWORD UDS_ALIGNLEFT = 0x0008;
constexpr DWORD UDS_AUTOBUDDY = 0x0010;
constexpr DWORD UDS_ARROWKEYS = 0x0020;
constexpr DWORD UDS_HORZ = 0x0040;
constexpr DWORD UDS_NOTHOUSANDS = 0x0080;

class CSpinButtonCtrl : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  using CWnd::Create;

  // Each returns the one before.
  CWnd* SetBuddy(CWnd* buddy);
  CWnd* GetBuddy() const { return state_.buddy; }
  void SetRange(short lower, short upper) { SetRange32(lower, upper); }
  void SetRange32(int lower, int upper);
  void GetRange32(int& lower, int& upper) const;
  int SetPos(int position) { return SetPos32(position); }
  int SetPos32(int position);
  int GetPos32() const { return state_.position; }
  int GetPos() const { return GetPos32(); }

  // A press of the up (+1) or down (-1) arrow.
  void step(int delta);

  std::wstring renderValue() override;
  void userKey(UINT virtualKey, nw::ui::Modifiers modifiers) override;

 protected:
  void takeStateFrom(CWnd& from) override { state_ = dynamic_cast<CSpinButtonCtrl&>(from).state_; }
  void resetState() override { state_ = {}; }

 private:
  void showInBuddy();

  struct State {
    // The common control's own default: from 100 down to 0.
    int lower = 100;
    int upper = 0;
    int position = 0;
    CWnd* buddy = nullptr;
  };
  State state_;
};
