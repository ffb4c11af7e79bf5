#include "platform/ui/terminaldriver.h"

#include <poll.h>

#include <string>

#include "platform/win/codepage.h"

namespace nw::ui {

TerminalDriver::TerminalDriver(std::istream& in, std::ostream& out, int pollFd)
    : in_(in), out_(out), pollFd_(pollFd) {}

std::optional<Step> TerminalDriver::readStep(bool prompt) {
  for (;;) {
    if (prompt) out_ << "> " << std::flush;
    std::string line;
    if (!std::getline(in_, line)) return std::nullopt;
    ++lineNumber_;
    if (isBlankStepLine(line)) continue;
    try {
      return parseStep(line, "input:" + std::to_string(lineNumber_));
    } catch (const StepSyntaxError& e) {
      out_ << e.what() << "\n";
      prompt = true;
    }
  }
}

std::optional<Step> TerminalDriver::nextStep(const Situation& situation) {
  // What waits is shown also when its step was typed ahead.
  const std::string shown = toUtf8(situation());
  out_ << shown;
  if (pending_) {
    std::optional<Step> step = std::move(pending_);
    pending_.reset();
    return step;
  }
  return readStep(true);
}

const Step* TerminalDriver::peekStep() {
  if (!pending_ && pollFd_ >= 0) {
    pollfd fd{pollFd_, POLLIN, 0};
    if (::poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN) != 0) pending_ = readStep(false);
  }
  // Only `cancel` is taken without showing what waits: other steps wait for nextStep, which
  // shows the window first.
  return pending_ && pending_->kind == StepKind::Cancel ? &*pending_ : nullptr;
}

void TerminalDriver::showText(const std::wstring& text) { out_ << toUtf8(text) << std::flush; }

void TerminalDriver::stepRejected(const Step& step, const std::string& reason, const Situation&) {
  out_ << step.where << ": " << reason << "\n";
}

void TerminalDriver::stepsExhausted(const Situation& situation) {
  fail("input ended while this waits for an answer:\n" + toUtf8(situation()));
}

}  // namespace nw::ui
