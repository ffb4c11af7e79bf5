// Fresh memory made resident a little ahead of the one writer that fills it from its start, by a
// thread of its own: where the system zeroes a (huge) page at its first touch, that fault would
// otherwise stop the writer, for milliseconds per huge page.
//
// Promises:
// - The memory's bytes never change: pages are only made present, as a write would make them,
//   without anything being written (MADV_POPULATE_WRITE). Only the whole pages inside the range
//   are made present.
// - No more than `ahead` bytes past the furthest point the writer has reported are made present,
//   so a tail the writer never reaches stays out of memory.
// - Where the system has no such call, or no thread can be had, nothing is done: the writer's
//   first touches fault as they would without it.
// - The thread ends before the destructor returns.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <limits>
#include <mutex>
#include <thread>

namespace nw {

class PagesAhead {
 public:
  // For the range [at, at + bytes), written from `at` on; `ahead` bytes are kept present ahead.
  PagesAhead(void* at, std::size_t bytes, std::size_t ahead);
  ~PagesAhead();
  PagesAhead(const PagesAhead&) = delete;
  PagesAhead& operator=(const PagesAhead&) = delete;

  // The writer has written the range up to `offset` bytes from its start. Cheap: the thread is
  // woken only once the writer has moved half of `ahead` on.
  void Reached(std::size_t offset) {
    if (offset >= nextWake_) Wake(offset);
  }

 private:
  void Wake(std::size_t offset);
  void Run();

  char* const at_;
  const std::size_t bytes_, ahead_;
  std::size_t nextWake_ = std::numeric_limits<std::size_t>::max();  // the writer's own
  std::mutex mutex_;
  std::condition_variable wanted_;
  std::size_t wantedTo_ = 0;  // the offset up to which pages are wanted present
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace nw
