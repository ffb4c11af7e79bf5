// Advice that memory be backed by huge pages.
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

}  // namespace nw
