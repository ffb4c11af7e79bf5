/*
 * Keeps a count of finished items against a total and redraws it in place as a one-line bar. A
 * null stream silences only the output: counting, pumping and cancellation work the same. start()
 * resets the state, step() counts, draws and then pumps, and the cancel flag stays set until the
 * next start().
 */
#include "platform/ui/progress.h"

#include <unistd.h>

#include <algorithm>
#include <iostream>

#include "platform/ui/messageloop.h"
#include "platform/ui/uidriver.h"
#include "platform/win/codepage.h"

namespace nw::ui {
namespace {

constexpr int kBarWidth = 30;
constexpr std::size_t kItemWidth = 40;

}  // namespace

TerminalProgress::TerminalProgress() : out_(::isatty(STDERR_FILENO) == 1 ? &std::cerr : nullptr) {}

TerminalProgress::TerminalProgress(std::ostream* out) : out_(out) {}

TerminalProgress::~TerminalProgress() { done(); }

// Negative totals become 0. The title gets its own line, so the redraws that follow do not
// overwrite it.
void TerminalProgress::start(int total, const std::wstring& title) {
  total_ = std::max(total, 0);
  done_ = 0;
  cancelled_ = false;
  running_ = true;
  if (out_ != nullptr && !title.empty()) *out_ << toUtf8(title) << "\n";
  draw(L"");
}

void TerminalProgress::step(const std::wstring& currentItem) {
  ++done_;
  draw(currentItem);
  pump();
}

void TerminalProgress::show(int done, const std::wstring& currentItem) {
  done_ = std::max(done, 0);
  draw(currentItem);
}

void TerminalProgress::pump() {
  runIdle();
  UiDriver* driver = currentUiDriver();
  // Once cancelled, the driver is not asked again.
  if (driver != nullptr && !cancelled_ && driver->takeProgressCancel(done_)) cancelled_ = true;
}

void TerminalProgress::done() {
  // Makes a second call harmless, so the destructor after an explicit done() writes no extra new
  // line.
  if (!running_) return;
  running_ = false;
  if (out_ != nullptr) *out_ << "\n" << std::flush;
}

void TerminalProgress::draw(const std::wstring& item) {
  if (out_ == nullptr) return;
  // With 12 of 40 done this gives 12 * 30 / 40 = 9 marks. A zero total gives an empty bar, and a
  // count beyond the total stops at the full width.
  const int filled = total_ > 0 ? std::min(kBarWidth, done_ * kBarWidth / total_) : 0;
  // Long names keep their end: 50 characters become "..." and the last 37. The padding to a fixed
  // width wipes out what a longer previous name left on the line.
  std::wstring shown = item.size() > kItemWidth ? L"..." + item.substr(item.size() - (kItemWidth - 3)) : item;
  shown.resize(kItemWidth, L' ');
  *out_ << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
        << std::string(static_cast<std::size_t>(kBarWidth - filled), ' ') << "] " << done_ << "/" << total_ << " "
        << toUtf8(shown) << std::flush;
}

}  // namespace nw::ui
