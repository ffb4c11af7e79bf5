#include "platform/ui/messageloop.h"

#include "platform/ui/render.h"
#include "platform/ui/uidriver.h"
#include "platform/ui/windowtable.h"
#include "platform/ui/wnd.h"
#include "platform/win/clock.h"
#include "platform/win/codepage.h"

namespace nw::ui {
namespace {

thread_local int modalLoops = 0;
MessageFilter messageFilter = nullptr;

void deliver(const detail::PostedMessage& m) {
  if (messageFilter != nullptr) {
    MSG msg{m.hwnd, m.message, m.wParam, m.lParam, static_cast<DWORD>(Clock::tickMs()), {}};
    if (messageFilter(&msg)) return;
  }
  if (CWnd* window = detail::findWindow(m.hwnd)) window->SendMessage(m.message, m.wParam, m.lParam);
}

bool runPosted() {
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

bool runTimers() {
  const std::vector<detail::PostedMessage> due = detail::takeDueTimers(Clock::tickMs());
  for (const detail::PostedMessage& m : due) deliver(m);
  return !due.empty();
}

bool runModelessSteps() {
  UiDriver* driver = currentUiDriver();
  if (driver == nullptr || modalLoops > 0) return false;
  bool ran = false;
  while (driver->takeModelessStep()) {
    ran = true;
    runPosted();
    runTimers();
  }
  return ran;
}

class ModalLoopCount {
 public:
  ModalLoopCount() { ++modalLoops; }
  ~ModalLoopCount() { --modalLoops; }
  ModalLoopCount(const ModalLoopCount&) = delete;
  ModalLoopCount& operator=(const ModalLoopCount&) = delete;
};

}  // namespace

bool runIdle() {
  const bool posted = runPosted();
  const bool timers = runTimers();
  const bool steps = runModelessSteps();
  return posted || timers || steps;
}

void runIdleUntilQuiet() {
  for (int turn = 0; turn < 1000 && runIdle(); ++turn) {
  }
}

std::size_t pendingMessageCount() { return detail::postedCount(); }

int modalDepth() { return modalLoops; }

void setMessageFilter(MessageFilter filter) { messageFilter = filter; }

void runModalLoop(CWnd& window, const std::function<bool()>& ended) {
  ModalLoopCount count;
  const HWND hwnd = window.GetSafeHwnd();
  for (;;) {
    runPosted();
    runTimers();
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
    runTimers();
    runModelessSteps();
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
