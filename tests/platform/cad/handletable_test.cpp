// The handle table finds every stub by its handle wherever the handle is kept: in the array as
// it grows, in the hash map beyond the array's limit, and after a larger drawing's reserve moves
// handles from the map into the array.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/cad/dbimpl.h"
#include "platform/cad/handletable.h"

namespace {

TEST(HandleTable, FindsEveryHandleThroughGrowthLimitAndReserve) {
  std::vector<AcDbStub> stubs(10);
  nw::cad::HandleTable table;
  // Across the first page of the array, past it, beyond the first limit (into the map), huge.
  const std::vector<std::uint64_t> handles = {1, 511, 512, 513, 4095, 4096, 9000, 70000, 0xFFFFFFFFFFull, 3};
  for (std::size_t i = 0; i < handles.size(); ++i) table.set(handles[i], &stubs[i]);
  auto expectAll = [&] {
    for (std::size_t i = 0; i < handles.size(); ++i) EXPECT_EQ(table.find(handles[i]), &stubs[i]) << handles[i];
    // 3000 lies in the array in a run of slots never written.
    for (std::uint64_t absent : {std::uint64_t{0}, std::uint64_t{2}, std::uint64_t{600}, std::uint64_t{3000}, std::uint64_t{8999}, std::uint64_t{1} << 40})
      EXPECT_EQ(table.find(absent), nullptr) << absent;
  };
  expectAll();
  // A drawing of 2,000 objects: the array may go to 20,096, so 4096 and 9000 move into it.
  table.reserve(2000);
  expectAll();
  table.expectHandlesBelow(60000);
  expectAll();
  table.set(20000, &stubs[0]);
  EXPECT_EQ(table.find(20000), &stubs[0]);
  // Set again replaces; erase forgets, in the array and in the map.
  table.set(511, &stubs[5]);
  EXPECT_EQ(table.find(511), &stubs[5]);
  table.erase(511);
  table.erase(70000);
  table.erase(3000);
  EXPECT_EQ(table.find(511), nullptr);
  EXPECT_EQ(table.find(70000), nullptr);
  EXPECT_EQ(table.find(512), &stubs[2]);
  EXPECT_EQ(table.find(3000), nullptr);
  table.set(3001, &stubs[6]);
  EXPECT_EQ(table.find(3001), &stubs[6]);
  EXPECT_EQ(table.find(3000), nullptr);
}

}  // namespace
