// Advice that memory be backed by huge pages: a range, or what the program's allocator maps.
//
// Memory first touched in 2 MiB huge pages costs one page fault per 2 MiB instead of 512. Only
// the huge pages lying wholly inside the range are advised; the rest keeps small pages. It is
// advice only: where the system gives no huge pages, nothing changes, and the memory's bytes
// never do. A huge page once touched is resident whole, so a range whose tail stays untouched
// may hold up to one huge page more than its written part.
#pragma once

#include <cstddef>

namespace nw {

inline constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

// Advises the whole huge pages within [at, at + bytes) of anonymous memory the caller owns.
void adviseHugePages(void* at, std::size_t bytes) noexcept;

// While one lives, the memory the program's allocator maps anew is asked for in huge pages, on
// every thread and from a thread's first allocation on: for work that makes a great many small
// objects on fresh memory, on threads of its own too. What is mapped meanwhile keeps its pages,
// so a thread's share may hold up to a huge page more than it uses; the allocator's settings are
// as they were once it ends. Only where the program allocates through mimalloc (found in the
// process, not linked); elsewhere, a sanitizer's allocator, nothing changes. Main thread only;
// scopes may nest.
class AllocatorHugePages {
 public:
  AllocatorHugePages() noexcept;
  ~AllocatorHugePages();
  AllocatorHugePages(const AllocatorHugePages&) = delete;
  AllocatorHugePages& operator=(const AllocatorHugePages&) = delete;

 private:
  bool restore_ = false;
  long largePages_ = 0, commitDelay_ = 0;  // the settings before
};

}  // namespace nw
