// Making a long output in pieces side by side and handing the pieces over in order.
//
// The DXF writer makes the text of a large section in pieces on a few threads; each piece goes
// to the output, on the calling thread, as soon as it and every earlier one are made, so writing
// overlaps making. At most two pieces per thread are made and not yet handed over, and their
// buffers are reused, so the memory taken stays a few pieces whatever the output's size. With
// one thread (or where no thread can be had) the pieces are made and handed over one after the
// other on the calling thread.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/cad/dxf/sidebyside.h"

namespace nw::dxf {

// Hands pieces 0 … count - 1 to pass, in that order, on the calling thread; make(i, text) makes
// piece i into `text` (empty, a buffer of an earlier piece reused), on any of the threads. A pass returning false
// stops the output (pieces not yet made are not made); the result is then false. An exception
// of make or pass stops the output and is rethrown here.
template <class Make, class Pass>
bool passInOrder(std::size_t count, std::size_t threads, const Make& make, const Pass& pass) {
  const std::size_t window = 2 * std::max<std::size_t>(threads, 1);
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::optional<std::string>> made(window);  // piece i in made[i % window]
  std::vector<std::string> spare;                        // buffers of pieces passed
  std::size_t claimed = 0, passed = 0;
  bool stopped = false, refused = false;
  std::exception_ptr failure;
  const std::thread::id caller = std::this_thread::get_id();

  // The calling thread passes the next piece when it is made; every thread makes the next piece
  // not yet claimed when the window has room for it, or else waits.
  const auto work = [&](std::size_t) {
    const bool passes = std::this_thread::get_id() == caller;
    std::unique_lock lock(mutex);
    while (!stopped && passed < count) {
      if (std::optional<std::string>& next = made[passed % window]; passes && next) {
        std::string piece = std::move(*next);
        next.reset();
        lock.unlock();
        bool ok = false;
        std::exception_ptr thrown;
        try {
          ok = pass(std::string_view(piece));
        } catch (...) {
          thrown = std::current_exception();
        }
        lock.lock();
        piece.clear();
        spare.push_back(std::move(piece));
        ++passed;
        if (thrown) failure = thrown, stopped = true;
        else if (!ok) refused = stopped = true;
        changed.notify_all();
      } else if (claimed < count && claimed < passed + window) {
        const std::size_t index = claimed++;
        std::string piece;
        if (!spare.empty()) {
          piece = std::move(spare.back());
          spare.pop_back();
        }
        lock.unlock();
        std::exception_ptr thrown;
        try {
          make(index, piece);
        } catch (...) {
          thrown = std::current_exception();
        }
        lock.lock();
        if (thrown) failure = thrown, stopped = true;
        else made[index % window] = std::move(piece);
        changed.notify_all();
      } else {
        changed.wait(lock);
      }
    }
  };
  sideBySide(std::max<std::size_t>(threads, 1), work);
  if (failure) std::rethrow_exception(failure);
  return !refused;
}

}  // namespace nw::dxf
