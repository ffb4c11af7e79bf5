// Handle marks: bits over a run of handles, a hash set beyond it.
#include "platform/cad/dbhandlemarks.h"

#include <algorithm>

namespace nw::cad {

namespace {

// 4 million handles (512 KiB of bits) at most from the first mark; a mark further off takes a
// hash-set entry rather than bits for the handles in between.
constexpr std::uint64_t kMaxWords = std::uint64_t{1} << 16;

}  // namespace

bool HandleMarks::mark(std::uint64_t handle) {
  if (words_.empty()) {
    base_ = handle & ~std::uint64_t{63};
    words_.assign(64, 0);
  }
  if (handle >= base_) {
    const std::uint64_t word = (handle - base_) >> 6;
    if (word < kMaxWords) {
      if (word >= words_.size()) words_.resize(std::min(kMaxWords, std::max<std::uint64_t>(word + 1, 2 * words_.size())), 0);
      const std::uint64_t bit = std::uint64_t{1} << (handle & 63);
      if (words_[word] & bit) return false;
      words_[word] |= bit;
      return true;
    }
  }
  return far_.insert(handle).second;
}

void HandleMarks::clear() {
  words_.clear();
  far_.clear();
}

}  // namespace nw::cad
