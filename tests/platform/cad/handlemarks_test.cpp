// Handle marks tell a handle's first mark from later ones wherever the handle falls: in the run
// of bits from the first mark (across word and growth boundaries), below it, and far beyond it.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/cad/dbhandlemarks.h"

namespace {

TEST(HandleMarks, EachHandleIsNewOnceUntilCleared) {
  nw::cad::HandleMarks marks;
  // The first mark sets where the bits start; then its neighbours, a word and a growth apart,
  // one just below, a huge one and one past the bits' reach.
  const std::vector<std::uint64_t> handles = {1000, 1001, 1023, 1024, 1087, 5000, 999, 7, std::uint64_t{1} << 40,
                                              1000 + (std::uint64_t{1} << 23)};
  for (int round = 0; round < 2; ++round) {
    for (std::uint64_t h : handles) EXPECT_TRUE(marks.mark(h)) << h << " round " << round;
    for (std::uint64_t h : handles) EXPECT_FALSE(marks.mark(h)) << h << " round " << round;
    for (std::uint64_t unmarked : {std::uint64_t{1002}, std::uint64_t{998}, std::uint64_t{4999}})
      EXPECT_TRUE(marks.mark(unmarked)) << unmarked;
    marks.clear();
  }
  // After a clear the bits start at the next first mark, here below the old start.
  EXPECT_TRUE(marks.mark(3));
  EXPECT_TRUE(marks.mark(1000));
  EXPECT_FALSE(marks.mark(3));
  EXPECT_FALSE(marks.mark(1000));
}

}  // namespace
