// ScriptedDriver: the UI driver of tests, a queue of steps (see steps.h).
//
//   nw::ui::ScriptedDriver driver({"window 4940", "set 1001 \"abc\"", "click IDOK"});
//   nw::ui::ScopedUiDriver installed(driver);
//   dialog.DoModal();
//   driver.finish();   // throws when a step failed or steps are left
//
// Steps are parsed when the driver is made (StepSyntaxError names the step's number). A window,
// box or dialog that finds no step, or a step that does not fit, throws nw::ui::UnexpectedUi
// with the text of what is open; the failure stays recorded for finish().
#pragma once

#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/ui/uidriver.h"

namespace nw::ui {

class ScriptedDriver : public UiDriver {
 public:
  // Each string is one step line (or several lines separated by newlines; comments allowed).
  ScriptedDriver(std::initializer_list<std::string> lines);
  explicit ScriptedDriver(std::vector<Step> steps);

  // Adds steps at the end.
  void add(const std::string& lines);
  std::size_t remaining() const { return steps_.size(); }
  // Throws UnexpectedUi when a failure was recorded or steps are left unused.
  void finish() const;

 protected:
  std::optional<Step> nextStep(const Situation& situation) override;
  const Step* peekStep() override;

 private:
  std::deque<Step> steps_;
  std::size_t added_ = 0;
};

}  // namespace nw::ui
