#include "platform/ui/windowtable.h"

#include <deque>
#include <map>
#include <memory>
#include <mutex>

#include "platform/win/clock.h"

namespace nw::ui::detail {
namespace {

struct Timer {
  HWND hwnd;
  UINT_PTR id;
  UINT elapseMs;
  std::uint64_t dueMs;
};

struct ThreadQueue {
  std::mutex mutex;
  std::deque<PostedMessage> posted;
  std::vector<Timer> timers;
};

struct Entry {
  CWnd* window;
  std::shared_ptr<ThreadQueue> queue;
};

struct Table {
  std::mutex mutex;
  std::map<std::uintptr_t, Entry> windows;  // ordered by handle: creation order
  std::uintptr_t nextHandle = 0x10000;
};

Table& table() {
  static Table instance;
  return instance;
}

const std::shared_ptr<ThreadQueue>& threadQueue() {
  thread_local const std::shared_ptr<ThreadQueue> queue = std::make_shared<ThreadQueue>();
  return queue;
}

std::uintptr_t key(HWND hwnd) { return reinterpret_cast<std::uintptr_t>(hwnd); }

}  // namespace

HWND registerWindow(CWnd& window) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  const std::uintptr_t handle = t.nextHandle;
  t.nextHandle += 4;
  t.windows.emplace(handle, Entry{&window, threadQueue()});
  return reinterpret_cast<HWND>(handle);
}

void rebindWindow(HWND hwnd, CWnd& window) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  auto it = t.windows.find(key(hwnd));
  if (it != t.windows.end()) it->second.window = &window;
}

void unregisterWindow(HWND hwnd) {
  std::shared_ptr<ThreadQueue> queue;
  {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.windows.find(key(hwnd));
    if (it == t.windows.end()) return;
    queue = it->second.queue;
    t.windows.erase(it);
  }
  std::lock_guard lock(queue->mutex);
  std::erase_if(queue->timers, [hwnd](const Timer& timer) { return timer.hwnd == hwnd; });
}

CWnd* findWindow(HWND hwnd) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  auto it = t.windows.find(key(hwnd));
  if (it == t.windows.end() || it->second.queue != threadQueue()) return nullptr;
  return it->second.window;
}

bool post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<ThreadQueue> queue;
  {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.windows.find(key(hwnd));
    if (it == t.windows.end()) return false;
    queue = it->second.queue;
  }
  std::lock_guard lock(queue->mutex);
  queue->posted.push_back({hwnd, message, wParam, lParam});
  return true;
}

std::optional<PostedMessage> takePosted(HWND filter, UINT min, UINT max, bool remove) {
  ThreadQueue& queue = *threadQueue();
  std::lock_guard lock(queue.mutex);
  for (auto it = queue.posted.begin(); it != queue.posted.end(); ++it) {
    if (filter != nullptr && it->hwnd != filter) continue;
    if (max != 0 && (it->message < min || it->message > max)) continue;
    PostedMessage found = *it;
    if (remove) queue.posted.erase(it);
    return found;
  }
  return std::nullopt;
}

std::size_t postedCount() {
  ThreadQueue& queue = *threadQueue();
  std::lock_guard lock(queue.mutex);
  return queue.posted.size();
}

void setTimer(HWND hwnd, UINT_PTR id, UINT elapseMs) {
  const std::uint64_t now = nw::Clock::tickMs();
  ThreadQueue& queue = *threadQueue();
  std::lock_guard lock(queue.mutex);
  for (Timer& timer : queue.timers) {
    if (timer.hwnd == hwnd && timer.id == id) {
      timer.elapseMs = elapseMs;
      timer.dueMs = now + elapseMs;
      return;
    }
  }
  queue.timers.push_back({hwnd, id, elapseMs, now + elapseMs});
}

bool killTimer(HWND hwnd, UINT_PTR id) {
  ThreadQueue& queue = *threadQueue();
  std::lock_guard lock(queue.mutex);
  return std::erase_if(queue.timers, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; }) > 0;
}

std::vector<PostedMessage> takeDueTimers(std::uint64_t nowMs) {
  std::vector<PostedMessage> due;
  ThreadQueue& queue = *threadQueue();
  std::lock_guard lock(queue.mutex);
  for (Timer& timer : queue.timers) {
    if (timer.dueMs > nowMs) continue;
    due.push_back({timer.hwnd, WM_TIMER, timer.id, 0});
    timer.dueMs = nowMs + (timer.elapseMs == 0 ? 1 : timer.elapseMs);
  }
  return due;
}

std::vector<CWnd*> threadWindows() {
  std::vector<CWnd*> result;
  Table& t = table();
  std::lock_guard lock(t.mutex);
  for (const auto& [handle, entry] : t.windows) {
    if (entry.queue == threadQueue()) result.push_back(entry.window);
  }
  return result;
}

}  // namespace nw::ui::detail
