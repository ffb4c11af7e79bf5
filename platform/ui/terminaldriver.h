// TerminalDriver: the UI driver of `nwhost --interactive`. It prints what waits for the user
// (the window's text rendering, the message box, the file dialog) and reads steps, one per
// line, in the step language. A line that does not parse or a step that does not fit is
// explained and asked again; the end of input is an UnexpectedUi error.
//
// When `pollFd` is a readable descriptor (stdin's 0 for the host), a line typed while work is
// running is read without waiting, so `cancel` reaches a progress pump. Any other step typed
// ahead is kept until something asks for a step, and what asks is shown first (the host asks
// for open modeless windows once the UI is idle).
#pragma once

#include <istream>
#include <optional>
#include <ostream>

#include "platform/ui/uidriver.h"

namespace nw::ui {

class TerminalDriver : public UiDriver {
 public:
  TerminalDriver(std::istream& in, std::ostream& out, int pollFd = -1);

 protected:
  std::optional<Step> nextStep(const Situation& situation) override;
  const Step* peekStep() override;
  void showText(const std::wstring& text) override;
  void stepRejected(const Step& step, const std::string& reason, const Situation& situation) override;
  [[noreturn]] void stepsExhausted(const Situation& situation) override;

 private:
  std::optional<Step> readStep(bool prompt);

  std::istream& in_;
  std::ostream& out_;
  int pollFd_;
  std::optional<Step> pending_;
  int lineNumber_ = 0;
};

}  // namespace nw::ui
