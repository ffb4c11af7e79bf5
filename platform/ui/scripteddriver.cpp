/*
 * Keeps parsed steps in a queue that is filled at the back and consumed from the front.
 */
#include "platform/ui/scripteddriver.h"

#include "platform/win/codepage.h"

namespace nw::ui {

ScriptedDriver::ScriptedDriver(std::initializer_list<std::string> lines) {
  for (const std::string& line : lines) add(line);
}

ScriptedDriver::ScriptedDriver(std::vector<Step> steps) : steps_(steps.begin(), steps.end()) {}

void ScriptedDriver::add(const std::string& lines) {
  // Counts calls, not lines, so all steps parsed from the third string share the label "step 3".
  ++added_;
  for (Step& step : parseSteps(lines, "step " + std::to_string(added_))) steps_.push_back(std::move(step));
}

void ScriptedDriver::finish() const {
  // A recorded failure takes precedence over the list of unused steps.
  if (failure()) throw UnexpectedUi(*failure());
  if (steps_.empty()) return;
  std::string left;
  for (const Step& step : steps_) left += "\n  " + step.where + ": " + toUtf8(stepLineAsShown(step, nullptr));
  throw UnexpectedUi(std::to_string(steps_.size()) + " step(s) left unused:" + left);
}

std::optional<Step> ScriptedDriver::nextStep(const Situation&) {
  if (steps_.empty()) return std::nullopt;
  Step step = std::move(steps_.front());
  steps_.pop_front();
  return step;
}

// The pointer refers into the queue, so it is valid only until nextStep removes that step.
const Step* ScriptedDriver::peekStep() { return steps_.empty() ? nullptr : &steps_.front(); }

}  // namespace nw::ui
