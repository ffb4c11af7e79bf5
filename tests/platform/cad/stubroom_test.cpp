// The stub list keeps every stub in place and in order whether its block came from the room a
// load made at once or, once that is used up, from the allocator.
#include <gtest/gtest.h>

#include <boost/container/deque.hpp>
#include <cstdint>
#include <vector>

#include "platform/cad/dbimpl.h"
#include "platform/cad/stubroom.h"

namespace {

TEST(StubRoom, StubsOutgrowingTheRoomStayInPlaceAndInOrder) {
  constexpr std::size_t kPerBlock = nw::cad::DatabaseImpl::kStubsPerBlock;
  nw::cad::StubRoom room;
  boost::container::deque<AcDbStub, nw::cad::StubAllocator<AcDbStub>, nw::cad::DatabaseImpl::StubBlocks> stubs{
      nw::cad::StubAllocator<AcDbStub>(&room)};
  room.reserve(kPerBlock * sizeof(AcDbStub), 2);
  std::vector<AcDbStub*> made;
  for (std::size_t i = 0; i < 5 * kPerBlock + 7; ++i) {
    made.push_back(&stubs.emplace_back());
    made.back()->handle = i + 1;
  }
  std::size_t i = 0;
  for (const AcDbStub& stub : stubs) {
    ASSERT_EQ(&stub, made[i]);
    EXPECT_EQ(stub.handle, i + 1);
    // The first two blocks are the room's; the rest come from the allocator.
    EXPECT_EQ(room.holds(&stub), i < 2 * kPerBlock) << i;
    ++i;
  }
  EXPECT_EQ(i, made.size());
}

}  // namespace
