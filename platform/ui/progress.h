// A terminal progress bar for long work (what CProgressDlg shows), and its pump.
//
//   nw::ui::TerminalProgress progress;
//   progress.start(files.size(), L"Checking drawings");
//   for (const auto& file : files) {
//     if (progress.cancelled()) break;
//     ...
//     progress.step(file.filename().wstring());
//   }
//   progress.done();
//
// The bar `[#####     ] 12/40 file.dxf` is drawn on stderr when stderr is a terminal and not at
// all otherwise (tests, pipes, answers-file runs). Each step() and pump() runs the idle step
// (posted messages, timers, modeless steps: a click on a progress dialog's Cancel button) and
// takes a driver's `cancel N` step once N steps are done; the owner asks cancelled().
#pragma once

#include <ostream>
#include <string>

namespace nw::ui {

class TerminalProgress {
 public:
  // Draws on stderr when it is a terminal.
  TerminalProgress();
  // Draws on `out` (nullptr: silent).
  explicit TerminalProgress(std::ostream* out);
  ~TerminalProgress();
  TerminalProgress(const TerminalProgress&) = delete;
  TerminalProgress& operator=(const TerminalProgress&) = delete;

  void start(int total, const std::wstring& title);
  // One item is done; `currentItem` is shown after the count.
  void step(const std::wstring& currentItem);
  // Shows `done` items as done, with `currentItem` after the count, without pumping (for owners
  // that count themselves and pump at their own points).
  void show(int done, const std::wstring& currentItem);
  // Runs the pump without counting an item.
  void pump();
  // Ends the bar (a new line on the terminal). Also done by the destructor.
  void done();
  void cancel() { cancelled_ = true; }
  bool cancelled() const { return cancelled_; }
  int stepsDone() const { return done_; }
  int total() const { return total_; }

 private:
  void draw(const std::wstring& item);

  std::ostream* out_;
  int total_ = 0;
  int done_ = 0;
  bool running_ = false;
  bool cancelled_ = false;
};

}  // namespace nw::ui
