// A set of one database's handles, for marking objects once each (the undo journal marks each
// object it has seen in a segment). Objects made one after another take handles in a row, so the
// handles near the first one marked are kept as bits; others, far from it, in a hash set. clear()
// keeps the room for the next use.
#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

namespace nw::cad {

class HandleMarks {
 public:
  // Marks handle; true when it was not marked yet.
  bool mark(std::uint64_t handle);
  void clear();

 private:
  std::uint64_t base_ = 0;             // the handle of the first bit
  std::vector<std::uint64_t> words_;   // empty until the first mark after clear()
  std::unordered_set<std::uint64_t> far_;
};

}  // namespace nw::cad
