// CProgressCtrl: a progress bar's range and position (clamped to the range).
#pragma once

#include "platform/ui/wnd.h"

class CProgressCtrl : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  using CWnd::Create;

  void SetRange(short lower, short upper) { SetRange32(lower, upper); }
  void SetRange32(int lower, int upper);
  void GetRange(int& lower, int& upper) const;
  // Each returns the position before.
  int SetPos(int position);
  int GetPos() const { return state_.position; }
  // Goes through SetPos, so the result is clamped and the old position returned.
  int OffsetPos(int delta) { return SetPos(state_.position + delta); }
  int SetStep(int step);
  int StepIt();

  std::wstring renderValue() override;

 protected:
  // The source must be a CProgressCtrl too; the reference cast throws std::bad_cast otherwise.
  void takeStateFrom(CWnd& from) override { state_ = dynamic_cast<CProgressCtrl&>(from).state_; }
  void resetState() override { state_ = {}; }

 private:
  // Held as one struct so that takeStateFrom and resetState cover a newly added field without
  // being changed.
  struct State {
    int lower = 0;
    int upper = 100;
    int position = 0;
    int step = 10;
  };
  State state_;
};
