#include "platform/win/hugepages.h"

#include <sys/mman.h>

#include <cstdint>

namespace nw {

void adviseHugePages(void* at, std::size_t bytes) noexcept {
  const auto start = reinterpret_cast<std::uintptr_t>(at);
  const std::uintptr_t first = (start + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
  const std::uintptr_t end = (start + bytes) / kHugePageBytes * kHugePageBytes;
  if (end <= first) return;
  // Advice only: a refusal leaves the memory in small pages, as it was.
  ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

}  // namespace nw
