#include "platform/cad/dxf/orderedpieces.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

// Pieces made at uneven speeds are handed over in order on the calling thread, each once, with
// never more than two per thread made and waiting, each made into an empty buffer; with one
// thread as with several.
TEST(OrderedPieces, PassesEveryPieceOnceInOrderWithFewWaiting) {
  for (std::size_t threads : {1u, 2u, 8u}) {
    constexpr std::size_t kPieces = 300;
    std::atomic<std::size_t> made{0}, passedCount{0}, mostWaiting{0};
    const std::thread::id caller = std::this_thread::get_id();
    std::string passed;
    const bool ok = nw::dxf::passInOrder(
        kPieces, threads,
        [&](std::size_t i, std::string& piece) {
          if (i % 7 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
          EXPECT_TRUE(piece.empty()) << "a reused buffer comes empty";
          const std::size_t waiting = ++made - passedCount;
          for (std::size_t most = mostWaiting; waiting > most && !mostWaiting.compare_exchange_weak(most, waiting);) {
          }
          piece += std::to_string(i) + ",";
        },
        [&](std::string_view piece) {
          EXPECT_EQ(std::this_thread::get_id(), caller);
          passed += piece;
          ++passedCount;
          return true;
        });
    EXPECT_TRUE(ok);
    std::string expected;
    for (std::size_t i = 0; i < kPieces; ++i) expected += std::to_string(i) + ",";
    EXPECT_EQ(passed, expected) << threads;
    EXPECT_LE(mostWaiting.load(), 2 * threads) << threads;
  }
}

// A refused piece stops the output: nothing after it is handed over and at most a window's
// worth more is made.
TEST(OrderedPieces, ARefusalStopsTheOutput) {
  for (std::size_t threads : {1u, 4u}) {
    std::atomic<std::size_t> made{0};
    std::size_t passes = 0;
    const bool ok = nw::dxf::passInOrder(
        1000, threads, [&](std::size_t i, std::string& piece) { ++made, piece += std::to_string(i); },
        [&](std::string_view) { return ++passes < 10; });
    EXPECT_FALSE(ok);
    EXPECT_EQ(passes, 10u) << threads;
    EXPECT_LE(made.load(), 10 + 2 * threads) << threads;
  }
}

// A piece that cannot be made stops the output and its failure reaches the caller.
TEST(OrderedPieces, AFailureToMakeAPieceReachesTheCaller) {
  for (std::size_t threads : {1u, 4u}) {
    std::size_t passes = 0;
    EXPECT_THROW(nw::dxf::passInOrder(
                     100, threads,
                     [&](std::size_t i, std::string& piece) {
                       if (i == 20) throw std::runtime_error("no room");
                       piece += std::to_string(i);
                     },
                     [&](std::string_view) { return ++passes, true; }),
                 std::runtime_error);
    EXPECT_LE(passes, 20u) << threads;
  }
}

}  // namespace
