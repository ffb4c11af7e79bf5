// The state one Sheetpull run shares between its threads: the progress the conversion thread
// raises and the main thread shows, the user's Cancel, the progress window once it exists, the
// conversion's outcome, and the per-run file counter behind the one-percent-per-file rule.
//
// Every field is atomic: each is written by one thread and read by another without a lock.
#pragma once

#include <atomic>

namespace nw::sheetpull {

class CProgressDialog;

// ProgressPercent when the conversion thread has finished.
constexpr int kConversionFinished = 101;

struct RunState {
  // 0 at start; raised by AdvanceProgress (never above 99 by it), kConversionFinished when the
  // conversion thread is done, 100 once the main thread has seen that.
  std::atomic<int> ProgressPercent{0};
  // Set by the progress window's Cancel, never cleared.
  std::atomic<bool> CancelRequested{false};
  // The one progress window; null until it exists.
  std::atomic<CProgressDialog*> ProgressWindow{nullptr};
  // Used by the conversion thread alone. The counter starts at 3, not 0.
  std::atomic<int> FilesTouched{3};
  std::atomic<int> ProgressStep{1};
  // What the conversion thread's run gave (0 converted or nothing to convert, else its code).
  std::atomic<int> ConversionResult{0};
  // Set by the window thread once the window exists (or could not be made).
  std::atomic<bool> WindowSettled{false};
  // Set by the main thread once it no longer uses the window: a close request then ends it.
  std::atomic<bool> RunEnded{false};
};

// Once for every file the conversion opens or creates: the counter goes up; past 90 files the
// step becomes 100 / counter (1 up to 100 files, 0 beyond); the percent goes up by the step while
// it stays below 100 minus the step, so one percent per file and never above 99.
void AdvanceProgress(RunState& state);

}  // namespace nw::sheetpull
