// What the option pages and the multi edit of the feature table editor share when the user types
// a value: which edits the user changed since the page last showed a feature, the reading of a
// number field in the drawing's units, the values a number field takes, and the warning for a
// number that does not read.
//
// Numbers are read as the host reads them (acdbDisToF / acdbAngToF with the current units); no
// function stores anything in a feature. Main thread only.
#pragma once

#include <set>

#include "platform/mfc/afx.h"
#include "platform/ui/wnd.h"

// The edits the user typed into, by control id. A page marks on EN_CHANGE and takes the mark
// when the edit loses the focus; changes the page makes itself are not marked while it is quiet.
class UserEditMarks {
 public:
  void Mark(int id) {
    if (quiet_ == 0) marked_.insert(id);
  }
  void MarkAlways(int id) { marked_.insert(id); }
  // Whether the edit was marked; the mark is cleared.
  bool Take(int id) { return marked_.erase(id) != 0; }
  void Clear() { marked_.clear(); }

  // While one lives, the page's own text changes leave no mark.
  class Quiet {
   public:
    explicit Quiet(UserEditMarks& marks) : marks_(marks) { ++marks_.quiet_; }
    ~Quiet() { --marks_.quiet_; }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;

   private:
    UserEditMarks& marks_;
  };

 private:
  std::set<int> marked_;
  int quiet_ = 0;
};

// The window's text trimmed at both ends.
CString TrimmedWindowText(const CWnd& window);
// A distance in the drawing's current linear units; false when the text does not read.
bool ReadDistanceText(const CString& text, double& value);
// An angle in the drawing's current angular units, in degrees; false when it does not read.
bool ReadAngleDegrees(const CString& text, double& degrees);
// The values a number field takes. A negative size, a scale of 0 or less and a block scale of 0
// (a negative one mirrors the block) are refused as text that does not read: the host cannot
// draft with them.
enum class NumberTakes { kAny, kNotNegative, kPositive, kNotZero };
bool TakesNumber(double value, NumberTakes takes);
// "Invalid input in number field !!!" (owner the page, "Normwright", warning icon); when the
// focus was inside the page the focus returns to the edit afterwards.
void WarnInvalidNumber(CWnd& page, CWnd& edit);
