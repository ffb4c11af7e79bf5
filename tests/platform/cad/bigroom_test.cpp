// Room for a drawing's large buffers holds every byte asked for, whether it comes from the
// allocator or is mapped in huge pages, and mapped room starts on a huge page.
#include "platform/cad/dxf/bigroom.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

TEST(BigRoom, HoldsEveryByteAskedFor) {
  constexpr std::size_t kHuge = std::size_t{2} << 20;
  for (std::size_t bytes : {std::size_t{1}, kHuge / 8 * 7 - 1, kHuge / 8 * 7, kHuge, kHuge + 1, 3 * kHuge + kHuge / 2, 3 * kHuge - 4096}) {
    auto* room = static_cast<unsigned char*>(nw::dxf::allocateRoom(bytes));
    ASSERT_NE(room, nullptr) << bytes;
    std::memset(room, 0xA5, bytes);
    EXPECT_EQ(room[0], 0xA5) << bytes;
    EXPECT_EQ(room[bytes - 1], 0xA5) << bytes;
    if (bytes >= kHuge) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(room) % kHuge, 0u) << bytes;
    }
    nw::dxf::releaseRoom(room, bytes);
  }
}

}  // namespace
