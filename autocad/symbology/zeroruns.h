// ZeroRuns: a block of 32-bit words (a record of fixed size, mostly zero) kept as its non-zero
// stretches only. Blocks that are equal byte for byte pack equally, so two packings are equal
// exactly when their blocks are. Every operation takes the block's address and walks the stretches;
// none reads the zero words of the block it writes (the packing knows where they are).
// Plain value type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class ZeroRuns {
 public:
  // Words [first, first + count) of a block.
  struct WordSpan {
    std::size_t first;
    std::size_t count;
  };

  ZeroRuns() = default;
  // Packs the block of `wordCount` words.
  ZeroRuns(const void* block, std::size_t wordCount);
  // The same of a block whose words outside `nonZeroWithin` (in order, apart, inside the block)
  // are all zero: only those spans are read, and the packing is the one of the whole block.
  ZeroRuns(const void* block, std::size_t wordCount, std::span<const WordSpan> nonZeroWithin);

  bool operator==(const ZeroRuns& other) const { return words_ == other.words_; }

  // The packed block whole again into `block` (its zero words written too).
  void UnpackInto(void* block) const;
  // Only the non-zero words into `block`: the block is the packed one when it was zero there.
  void WriteLiteralsInto(void* block) const;
  // Back to zero, for a block that holds this packing or only its non-zero words: only those
  // are cleared.
  void ClearLiteralsIn(void* block) const;
  // Whether `block` is the one packed here, compared in place.
  bool Holds(const void* block) const;

 private:
  // Hands each stretch in order to visit(zero bytes before it, its words, their count) while
  // visit answers true; true when every stretch was visited.
  template <class Visit>
  bool ForEachStretch(Visit&& visit) const {
    for (std::size_t i = 0; i < words_.size();) {
      const std::size_t zeros = words_[i++], literals = words_[i++];
      if (!visit(zeros * sizeof(std::uint32_t), words_.data() + i, literals)) return false;
      i += literals;
    }
    return true;
  }

  // Runs over the words: a count of zero words, a count of literal words, the literal words;
  // repeated to the block's end.
  std::vector<std::uint32_t> words_;
};
