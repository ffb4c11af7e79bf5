#include "platform/win/pagesahead.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <system_error>

namespace nw {

namespace {

std::uintptr_t PageBytes() {
  static const auto bytes = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  return bytes;
}

std::uintptr_t PageDown(std::uintptr_t address) { return address / PageBytes() * PageBytes(); }
std::uintptr_t PageUp(std::uintptr_t address) { return PageDown(address + PageBytes() - 1); }

}  // namespace

PagesAhead::PagesAhead(void* at, std::size_t bytes, std::size_t ahead)
    : at_(static_cast<char*>(at)), bytes_(bytes), ahead_(std::max<std::size_t>(ahead, 2)) {
#ifdef MADV_POPULATE_WRITE
  // A range the first wake-up would cover whole needs no thread.
  if (bytes_ <= ahead_) return;
  nextWake_ = 0;
  try {
    thread_ = std::thread([this] { Run(); });
  } catch (const std::system_error&) {
    nextWake_ = std::numeric_limits<std::size_t>::max();
  }
#endif
}

PagesAhead::~PagesAhead() {
  if (!thread_.joinable()) return;
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wanted_.notify_one();
  thread_.join();
}

void PagesAhead::Wake(std::size_t offset) {
  nextWake_ = offset + ahead_ / 2;
  {
    const std::lock_guard lock(mutex_);
    wantedTo_ = std::min(bytes_, offset + ahead_);
  }
  wanted_.notify_one();
}

void PagesAhead::Run() {
#ifdef MADV_POPULATE_WRITE
  const auto start = reinterpret_cast<std::uintptr_t>(at_);
  // Only whole pages of the range: a page it shares with other memory is left to its first touch.
  const std::uintptr_t last = PageDown(start + bytes_);
  std::uintptr_t done = PageUp(start);
  const auto wantedEnd = [&] { return std::min(last, PageDown(start + wantedTo_)); };
  std::unique_lock lock(mutex_);
  while (done < last) {
    wanted_.wait(lock, [&] { return stopping_ || wantedEnd() > done; });
    if (stopping_) return;
    const std::uintptr_t to = wantedEnd();
    lock.unlock();
    // A refusal (an older system, no memory to be had) leaves the rest to the writer's touches.
    if (::madvise(reinterpret_cast<void*>(done), to - done, MADV_POPULATE_WRITE) != 0) return;
    done = to;
    lock.lock();
  }
#endif
}

}  // namespace nw
