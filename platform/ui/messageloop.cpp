/*
 * Delivers a thread's posted messages and due timers to its windows and decides when the UI driver
 * may take a step. Delivery outside PeekMessageW's queue reads goes through deliver(). workTurn()
 * adds idle work and waiting, runWorkUntilQuiet() repeats it, and modeless steps run between such
 * repeats. The per-thread modal and progress counters hold back idle work and modeless steps,
 * while the pending-work count is shared by all threads.
 */
#include "platform/ui/messageloop.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

#include "platform/ui/render.h"
#include "platform/ui/uidriver.h"
#include "platform/ui/windowtable.h"
#include "platform/ui/wnd.h"
#include "platform/win/clock.h"
#include "platform/win/codepage.h"

namespace nw::ui {
namespace {

thread_local int modalLoops = 0;
thread_local int progressesRunning = 0;
// Atomic because a worker thread may release its token while the UI thread reads the count.
std::atomic<int> pendingWorks{0};
MessageFilter messageFilter = nullptr;
IdleWork idleWork;
constexpr auto kPendingWorkPoll = std::chrono::milliseconds(2);
constexpr auto kPendingWorkLimit = std::chrono::minutes(1);

// The filter gets a local copy, so its edits do not reach the window. The window is looked up
// after the filter has run, so one destroyed by then is skipped.
void deliver(const detail::PostedMessage& m) {
  if (messageFilter != nullptr) {
    MSG msg{m.hwnd, m.message, m.wParam, m.lParam, static_cast<DWORD>(Clock::tickMs()), {}};
    if (messageFilter(&msg)) return;
  }
  if (CWnd* window = detail::findWindow(m.hwnd)) window->SendMessage(m.message, m.wParam, m.lParam);
}

bool runTimers() {
  // The due timers are taken as one batch before any handler runs; a timer that a handler sets
  // waits for a later call.
  const std::vector<detail::PostedMessage> due = detail::takeDueTimers(Clock::tickMs());
  for (const detail::PostedMessage& m : due) deliver(m);
  return !due.empty();
}

// What a turn of the idle loop did.
enum class IdleTurn { Quiet, Ran, Waited };

// Posted messages, timers, the host's idle work, or a wait for pending work: one of them.
IdleTurn workTurn() {
  // Two separate calls, so that a busy message queue cannot keep timers from running.
  const bool posted = runPostedMessages();
  const bool timers = runTimers();
  if (posted || timers) return IdleTurn::Ran;
  if (modalLoops > 0 || progressesRunning > 0) return IdleTurn::Quiet;
  if (idleWork && idleWork()) return IdleTurn::Ran;
  if (pendingWorks.load() > 0) {
    std::this_thread::sleep_for(kPendingWorkPoll);
    return IdleTurn::Waited;
  }
  return IdleTurn::Quiet;
}

// Runs work turns until the UI is idle (bounded: a timer that is always due stops it, pending
// work is waited for up to a limit).
bool runWorkUntilQuiet() {
  const auto waitUntil = std::chrono::steady_clock::now() + kPendingWorkLimit;
  bool ran = false;
  for (int turns = 0; turns < 1000;) {
    const IdleTurn turn = workTurn();
    if (turn == IdleTurn::Quiet) break;
    ran = true;
    // Only turns that ran something use up the 1000. If 2 ms waits counted too, they would end the
    // loop after about 2 seconds instead of the one-minute limit.
    if (turn == IdleTurn::Ran) ++turns;
    else if (std::chrono::steady_clock::now() > waitUntil) break;
  }
  return ran;
}

// The driver's steps for open modeless windows, each once the UI is idle again.
bool runModelessSteps() {
  UiDriver* driver = currentUiDriver();
  if (driver == nullptr || modalLoops > 0 || progressesRunning > 0) return false;
  bool ran = false;
  while (driver->takeModelessStep()) {
    ran = true;
    runWorkUntilQuiet();
  }
  return ran;
}

// Scoped counting, so the depth also drops when the driver or a handler throws out of the loop.
class ModalLoopCount {
 public:
  ModalLoopCount() { ++modalLoops; }
  ~ModalLoopCount() { --modalLoops; }
  ModalLoopCount(const ModalLoopCount&) = delete;
  ModalLoopCount& operator=(const ModalLoopCount&) = delete;
};

}  // namespace

bool runPostedMessages() {
  // The count is fixed first: with three messages queued, a fourth posted by the first handler
  // stays for the next call. The queue can still run dry early if a handler pumps it itself.
  std::size_t count = detail::postedCount();
  bool ran = false;
  while (count-- > 0) {
    std::optional<detail::PostedMessage> m = detail::takePosted(nullptr, 0, 0, true);
    if (!m) break;
    deliver(*m);
    ran = true;
  }
  return ran;
}

bool runIdle() {
  const IdleTurn turn = workTurn();
  if (turn != IdleTurn::Quiet) return true;
  return runModelessSteps();
}

void runIdleUntilQuiet() {
  for (int turn = 0; turn < 1000; ++turn) {
    const bool worked = runWorkUntilQuiet();
    // The steps are tried even when no work ran, and the loop ends only after a round in which
    // neither did anything.
    if (!runModelessSteps() && !worked) return;
  }
}

void setIdleWork(IdleWork work) { idleWork = std::move(work); }

PendingWork::PendingWork() { ++pendingWorks; }
PendingWork::~PendingWork() {
  if (held_) --pendingWorks;
}
// The count moves with the token: the source gives up its hold, so only the last holder
// decrements.
PendingWork::PendingWork(PendingWork&& other) noexcept : held_(std::exchange(other.held_, false)) {}

int pendingWorkCount() { return pendingWorks.load(); }

ProgressRunning::ProgressRunning() { ++progressesRunning; }
ProgressRunning::~ProgressRunning() { --progressesRunning; }

std::size_t pendingMessageCount() { return detail::postedCount(); }

int modalDepth() { return modalLoops; }

void setMessageFilter(MessageFilter filter) { messageFilter = filter; }

void runModalLoop(CWnd& window, const std::function<bool()>& ended) {
  ModalLoopCount count;
  // Copied up front, so the loop can test for the window's end by handle after handlers have run.
  const HWND hwnd = window.GetSafeHwnd();
  for (;;) {
    runPostedMessages();
    runTimers();
    // Tested before the driver is asked, since a message or timer just delivered may have ended
    // the dialog.
    if (ended() || !::IsWindow(hwnd)) return;
    UiDriver* driver = currentUiDriver();
    if (driver == nullptr) throw UnexpectedUi("no UI driver is installed for:\n" + toUtf8(renderWindow(window)));
    driver->driveModal(window);
    if (ended() || !::IsWindow(hwnd)) return;
  }
}

}  // namespace nw::ui

BOOL PeekMessageW(LPMSG msg, HWND hWnd, UINT filterMin, UINT filterMax, UINT removeMessage) {
  using namespace nw::ui;
  const bool remove = (removeMessage & PM_REMOVE) != 0;
  std::optional<detail::PostedMessage> m = detail::takePosted(hWnd, filterMin, filterMax, remove);
  if (!m) {
    // Timer messages go straight to their windows here, not into msg; the second look picks up
    // what their handlers posted.
    runTimers();
    m = detail::takePosted(hWnd, filterMin, filterMax, remove);
  }
  if (!m) return FALSE;
  *msg = MSG{m->hwnd, m->message, m->wParam, m->lParam, static_cast<DWORD>(nw::Clock::tickMs()), {}};
  return TRUE;
}

LRESULT DispatchMessageW(const MSG* msg) {
  CWnd* window = nw::ui::detail::findWindow(msg->hwnd);
  return window != nullptr ? window->SendMessage(msg->message, msg->wParam, msg->lParam) : 0;
}
