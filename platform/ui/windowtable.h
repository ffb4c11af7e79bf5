// The process's table of live windows and each thread's posted messages and timers.
//
// Internal to the UI layer. Handles are never reused. Posting is thread-safe and goes to the
// queue of the thread that created the window; a post to a handle that is not live is refused,
// and messages still queued for a window when it is destroyed are dropped when they come up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/ui/winuser.h"

class CWnd;

namespace nw::ui::detail {

struct PostedMessage {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

// A new handle for `window`, owned by the calling thread.
HWND registerWindow(CWnd& window);
// The handle now belongs to another object (a member control took over a template control).
void rebindWindow(HWND hwnd, CWnd& window);
// The handle is gone; its timers are killed.
void unregisterWindow(HWND hwnd);
// The window object of a live handle of the calling thread; nullptr otherwise.
CWnd* findWindow(HWND hwnd);
// Thread-safe: queues the message for the window's thread. False for a handle that is not live.
bool post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The calling thread's queued messages, oldest first, in the id range (all when max is 0).
std::optional<PostedMessage> takePosted(HWND filter, UINT min, UINT max, bool remove);
std::size_t postedCount();

// Timers of the calling thread.
void setTimer(HWND hwnd, UINT_PTR id, UINT elapseMs);
bool killTimer(HWND hwnd, UINT_PTR id);
// Timers due at `nowMs`, each rescheduled one period after now.
std::vector<PostedMessage> takeDueTimers(std::uint64_t nowMs);

// Every live window of the calling thread, in creation order.
std::vector<CWnd*> threadWindows();

}  // namespace nw::ui::detail
