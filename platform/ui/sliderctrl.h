// CSliderCtrl: a track bar's range and position (kept within the range).
//
// A user's "set text" step with a number moves the thumb there (held within the range) and
// sends the parent WM_HSCROLL with SB_THUMBPOSITION and the position in the first parameter and
// the control's window in the second, as a track bar does when its thumb is dragged and let go.
#pragma once

#include "platform/ui/wnd.h"

class CSliderCtrl : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  using CWnd::Create;

  void SetRange(int minimum, int maximum, BOOL redraw = FALSE);
  void SetRangeMin(int minimum, BOOL redraw = FALSE) { SetRange(minimum, state_.maximum, redraw); }
  void SetRangeMax(int maximum, BOOL redraw = FALSE) { SetRange(state_.minimum, maximum, redraw); }
  int GetRangeMin() const { return state_.minimum; }
  int GetRangeMax() const { return state_.maximum; }
  void SetPos(int position);
  int GetPos() const { return state_.position; }

  std::wstring renderValue() override;
  void userSetText(const std::wstring& text) override;

 protected:
  void takeStateFrom(CWnd& from) override { state_ = dynamic_cast<CSliderCtrl&>(from).state_; }
  void resetState() override { state_ = {}; }

 private:
  struct State {
    int minimum = 0;
    int maximum = 100;
    int position = 0;
  };
  State state_;
};
