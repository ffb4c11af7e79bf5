// Room for a loaded drawing's large buffers (its text, its tags).
//
// Room of about 2 MiB or more is mapped from the system in huge pages where the system offers
// them: the first touch of each 2 MiB then costs one page fault instead of 512, and the room
// goes back to the system when it is released. A last, partly used huge page is taken only when
// the room fills at least seven eighths of it, so at most 256 KiB more than asked for is ever
// resident. Smaller room comes from the allocator.
#pragma once

#include <cstddef>

namespace nw::dxf {

// Room of `bytes`, not cleared; throws std::bad_alloc when there is none.
void* allocateRoom(std::size_t bytes);
// Gives back room of allocateRoom; `bytes` as it was asked for.
void releaseRoom(void* at, std::size_t bytes) noexcept;

}  // namespace nw::dxf
