// The stub list keeps every stub in place and in order whether its block came from the room a
// load made at once or, once that is used up, from the allocator; a room filled ahead keeps every
// stub written and holds no page past them once the filling ends.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <boost/container/deque.hpp>
#include <chrono>
#include <cstdint>
#include <thread>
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

bool Resident(const void* at) {
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  unsigned char in = 0;
  return ::mincore(reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(at) / page * page), 1, &in) == 0 &&
         (in & 1) != 0;
}

TEST(StubRoom, AFilledAheadRoomKeepsItsStubsAndGivesBackThePagesPastThem) {
  constexpr std::size_t kPerBlock = nw::cad::DatabaseImpl::kStubsPerBlock;
  constexpr std::size_t kBlockBytes = kPerBlock * sizeof(AcDbStub);
  constexpr std::size_t kBlocks = 400;  // well past the look-ahead
  constexpr std::size_t kAhead = std::size_t{4} << 20;
  // Stopping after no block, inside the first huge page, at a block's end and inside a block.
  for (const std::size_t count : {std::size_t{0}, 3 * kPerBlock + 5, 100 * kPerBlock, 170 * kPerBlock + 999}) {
    nw::cad::StubRoom room;
    boost::container::deque<AcDbStub, nw::cad::StubAllocator<AcDbStub>, nw::cad::DatabaseImpl::StubBlocks> stubs{
        nw::cad::StubAllocator<AcDbStub>(&room)};
    room.reserve(kBlockBytes, kBlocks);
    std::vector<AcDbStub*> made;
    {
      const nw::cad::StubRoom::FilledAhead ahead(room, kAhead);
      for (std::size_t i = 0; i < count; ++i) {
        made.push_back(&stubs.emplace_back());
        made.back()->handle = i + 1;
        made.back()->tagCount = static_cast<std::uint32_t>(i * 3 + 1);
      }
      // The filling runs ahead of the stubs: the block after the next one the list takes (it may
      // take a block as soon as the last one is full) becomes present.
      const char* past =
          count ? reinterpret_cast<const char*>(made.front()) + ((count + kPerBlock - 1) / kPerBlock + 1) * kBlockBytes
                : nullptr;
      if (past) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!Resident(past) && std::chrono::steady_clock::now() < until)
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_TRUE(Resident(past)) << count;
      }
    }
    for (std::size_t i = 0; i < count; ++i) {
      ASSERT_EQ(made[i]->handle, i + 1) << count;
      ASSERT_EQ(made[i]->tagCount, i * 3 + 1) << count;
      EXPECT_TRUE(room.holds(made[i]));
    }
    if (!made.empty()) {
      // Past the blocks taken (the stubs' and the next one's) no page stays present, to the room's end.
      const char* first = reinterpret_cast<const char*>(made.front());
      const std::size_t taken = (count + kPerBlock - 1) / kPerBlock + 1;
      for (std::size_t block = taken; block < kBlocks; block += 7)
        EXPECT_FALSE(Resident(first + block * kBlockBytes)) << count << " block " << block;
    }
    // Stubs made afterwards from the pages given back start as fresh stubs.
    for (std::size_t i = 0; i < 2 * kPerBlock; ++i) {
      const AcDbStub& stub = stubs.emplace_back();
      ASSERT_EQ(stub.handle, 0u);
      ASSERT_EQ(stub.tagCount, 0u);
    }
    ASSERT_EQ(stubs.size(), count + 2 * kPerBlock);
    for (std::size_t i = 0; i < count; ++i) ASSERT_EQ(stubs[i].handle, i + 1);
  }
}

}  // namespace
