#include "platform/win/hugepages.h"

#include <dlfcn.h>
#include <sys/mman.h>

#include <cstdint>

#if __has_include(<mimalloc.h>)
#include <mimalloc.h>
#define NW_HAVE_MIMALLOC_OPTIONS 1
#endif

namespace nw {

void adviseHugePages(void* at, std::size_t bytes) noexcept {
  const auto start = reinterpret_cast<std::uintptr_t>(at);
  const std::uintptr_t first = (start + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
  const std::uintptr_t end = (start + bytes) / kHugePageBytes * kHugePageBytes;
  if (end <= first) return;
  // Advice only: a refusal leaves the memory in small pages, as it was.
  ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

#ifdef NW_HAVE_MIMALLOC_OPTIONS
namespace {

// mimalloc's settings, looked up once: null where the process allocates otherwise.
struct AllocatorSettings {
  decltype(&mi_option_get) get = nullptr;
  decltype(&mi_option_set) set = nullptr;
};

const AllocatorSettings& allocatorSettings() {
  static const AllocatorSettings found = [] {
    AllocatorSettings s;
    s.get = reinterpret_cast<decltype(&mi_option_get)>(::dlsym(RTLD_DEFAULT, "mi_option_get"));
    s.set = reinterpret_cast<decltype(&mi_option_set)>(::dlsym(RTLD_DEFAULT, "mi_option_set"));
    if (!s.get || !s.set) s = {};
    return s;
  }();
  return found;
}

}  // namespace

AllocatorHugePages::AllocatorHugePages() noexcept {
  const AllocatorSettings& s = allocatorSettings();
  if (!s.set) return;
  largePages_ = s.get(mi_option_large_os_pages);
  commitDelay_ = s.get(mi_option_eager_commit_delay);
  s.set(mi_option_large_os_pages, 1);
  // A thread's first segment is otherwise committed lazily, in small pages: the threads that
  // read and prepare a drawing live only for that.
  s.set(mi_option_eager_commit_delay, 0);
  restore_ = true;
}

AllocatorHugePages::~AllocatorHugePages() {
  if (!restore_) return;
  allocatorSettings().set(mi_option_large_os_pages, largePages_);
  allocatorSettings().set(mi_option_eager_commit_delay, commitDelay_);
}
#else
AllocatorHugePages::AllocatorHugePages() noexcept {}
AllocatorHugePages::~AllocatorHugePages() = default;
#endif

}  // namespace nw
