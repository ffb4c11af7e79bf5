// The message loop of a UI thread: posted messages, timers, the idle step and modal loops.
//
// The host calls runIdle() whenever it waits (after each command, between script lines). It
// runs, in order: the messages posted to the calling thread's windows before the call (messages
// for destroyed windows are dropped), the timers that are due on the platform clock (one
// WM_TIMER each; a timer that is late fires once, not once per missed period), the host's idle
// work (the commands queued to documents), and then, only when the UI is idle, the driver's
// steps for open modeless windows, each after the work the one before started has run. The UI
// is idle when nothing of the above is left to run, no modal loop or progress runs on this
// thread and no pending work (a worker that will post to a window) is left; waiting for
// pending work sleeps a little. So a step never overtakes the work the step before it started:
// the analysis a click started, the commands it queued, the message a worker posts when the
// document is idle again.
//
// A modal loop (DoModal, a blocking progress) runs until its window ends: each turn runs the
// idle step, then asks the driver for the next step. Loops nest: a dialog opened from a handler
// of a modal dialog runs its own loop inside.
//
// REQUIRES: called on the thread that owns the windows.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "platform/ui/winuser.h"

class CWnd;

namespace nw::ui {

// One idle step; true when anything ran (or pending work was waited for).
bool runIdle();
// Runs runIdle until nothing is left to run (bounded: a timer that is always due stops it;
// pending work is waited for up to a minute).
void runIdleUntilQuiet();
// Delivers the messages posted before the call, and only those; true when any ran. The driver
// runs them between moving the focus and typing, as a real click lets them run first.
bool runPostedMessages();

// The host's idle work: runs what is queued to documents; true when anything ran. Null: none.
using IdleWork = std::function<bool()>;
void setIdleWork(IdleWork work);

// Work in flight that a driver step must wait for: a worker that will post to a window when it
// is done holds one from before it starts until after its post. Thread-safe; movable.
class PendingWork {
 public:
  PendingWork();
  ~PendingWork();
  PendingWork(PendingWork&& other) noexcept;
  PendingWork& operator=(PendingWork&&) = delete;
  PendingWork(const PendingWork&) = delete;
  PendingWork& operator=(const PendingWork&) = delete;

 private:
  bool held_ = true;
};
// Number of PendingWork tokens alive.
int pendingWorkCount();

// A progress running on this thread while the object lives: no driver step but `cancel` is
// taken then.
class ProgressRunning {
 public:
  ProgressRunning();
  ~ProgressRunning();
  ProgressRunning(const ProgressRunning&) = delete;
  ProgressRunning& operator=(const ProgressRunning&) = delete;
};
// Number of posted messages waiting for the calling thread.
std::size_t pendingMessageCount();
// Runs the modal loop of `window` until `ended()` is true or the window is gone.
void runModalLoop(CWnd& window, const std::function<bool()>& ended);
// Number of modal loops running on this thread.
int modalDepth();

}  // namespace nw::ui

struct MSG {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DWORD time = 0;
  POINT pt;
};
using LPMSG = MSG*;

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

// A posted message for `hWnd` (any window when null) in the range (all when both are 0). With
// an empty queue, due timers are generated as WM_TIMER. A pump built on PeekMessage runs inside
// work, so it takes no driver step (see runIdle).
BOOL PeekMessageW(LPMSG msg, HWND hWnd, UINT filterMin, UINT filterMax, UINT removeMessage);
inline BOOL PeekMessage(LPMSG msg, HWND hWnd, UINT filterMin, UINT filterMax, UINT removeMessage) {
  return PeekMessageW(msg, hWnd, filterMin, filterMax, removeMessage);
}
LRESULT DispatchMessageW(const MSG* msg);

namespace nw::ui {
// Sees each posted message the loop delivers before its window does (the CAD host's message
// filters stand here); true takes the message, which then reaches no window. Null: none.
using MessageFilter = bool (*)(MSG* msg);
void setMessageFilter(MessageFilter filter);
}  // namespace nw::ui

inline LRESULT DispatchMessage(const MSG* msg) { return DispatchMessageW(msg); }
inline BOOL TranslateMessage(const MSG*) { return FALSE; }
