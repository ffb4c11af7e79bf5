#include "autocad/symbology/zeroruns.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// A block's words read in place, its non-zero words all within some spans of it.
class BlockWords {
 public:
  BlockWords(const void* block, std::size_t count, std::span<const ZeroRuns::WordSpan> nonZeroWithin)
      : bytes_(static_cast<const unsigned char*>(block)), count_(count), spans_(nonZeroWithin) {}

  std::size_t size() const { return count_; }
  std::uint32_t operator[](std::size_t i) const {
    std::uint32_t value;
    std::memcpy(&value, bytes_ + i * sizeof value, sizeof value);
    return value;
  }

  // The first non-zero word at or after i, else size(). Calls come with rising i. Most of a block
  // is zero: the words outside the spans are not read, whole stretches of zeros are passed over
  // at once.
  std::size_t NextNonZero(std::size_t i) {
    for (; span_ < spans_.size(); ++span_) {
      const std::size_t end = spans_[span_].first + spans_[span_].count;
      i = std::max(i, spans_[span_].first);
      if (const std::size_t found = NextNonZeroBefore(i, end); found < end) return found;
    }
    return count_;
  }

 private:
  static constexpr std::size_t kStretchWords = 16;

  std::size_t NextNonZeroBefore(std::size_t i, std::size_t end) const {
    for (; i + kStretchWords <= end; i += kStretchWords)
      if (const std::uint32_t nonZero = NonZeroWordsOf(i)) return i + static_cast<std::size_t>(std::countr_zero(nonZero));
    for (; i < end; ++i)
      if ((*this)[i] != 0) return i;
    return end;
  }

  // Bit k set where word i + k is not zero, for the stretch of words from i.
  std::uint32_t NonZeroWordsOf(std::size_t i) const {
#if defined(__SSE2__)
    static_assert(kStretchWords == 16, "four loads of four words");
    const auto load = [this, i](std::size_t k) {
      return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes_ + (i + k) * sizeof(std::uint32_t)));
    };
    const __m128i a = load(0), b = load(4), c = load(8), d = load(12), zero = _mm_setzero_si128();
    // Most stretches are zero: told by one test before the words are told apart.
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d)), zero)) == 0xFFFF)
      return 0;
    const auto zeroWords = [zero](__m128i words) {
      return static_cast<std::uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(words, zero))));
    };
    return ~(zeroWords(a) | zeroWords(b) << 4 | zeroWords(c) << 8 | zeroWords(d) << 12) & 0xFFFFu;
#else
    std::uint32_t nonZero = 0;
    for (std::size_t k = 0; k < kStretchWords; ++k) nonZero |= std::uint32_t{(*this)[i + k] != 0} << k;
    return nonZero;
#endif
  }

  const unsigned char* bytes_;
  std::size_t count_;
  std::span<const ZeroRuns::WordSpan> spans_;
  std::size_t span_ = 0;
};

}  // namespace

ZeroRuns::ZeroRuns(const void* block, std::size_t wordCount) {
  const WordSpan whole[] = {{0, wordCount}};
  *this = ZeroRuns(block, wordCount, whole);
}

ZeroRuns::ZeroRuns(const void* block, std::size_t wordCount, std::span<const WordSpan> nonZeroWithin) {
  BlockWords word(block, wordCount, nonZeroWithin);
  // Built in a buffer kept from one packing to the next, so the packed words are allocated once.
  // Initial-exec: the plug-in is loaded with dlopen, and LeakSanitizer's exit-time scan of the
  // thread storage such a library makes on first use can crash; static thread storage is scanned safely.
  [[gnu::tls_model("initial-exec")]] static thread_local std::vector<std::uint32_t> words;
  words.clear();
  std::size_t i = 0;
  while (i < word.size()) {
    const std::size_t zeroStart = i;
    i = word.NextNonZero(i);
    const std::size_t literalStart = i;
    while (i < word.size() && word[i] != 0) ++i;
    words.push_back(static_cast<std::uint32_t>(literalStart - zeroStart));
    words.push_back(static_cast<std::uint32_t>(i - literalStart));
    for (std::size_t k = literalStart; k < i; ++k) words.push_back(word[k]);
  }
  words_.assign(words.begin(), words.end());
}

void ZeroRuns::UnpackInto(void* block) const {
  auto* bytes = static_cast<unsigned char*>(block);
  ForEachStretch([&bytes](std::size_t zeroBytes, const std::uint32_t* literals, std::size_t count) {
    std::memset(bytes, 0, zeroBytes);
    bytes += zeroBytes;
    std::memcpy(bytes, literals, count * sizeof(std::uint32_t));
    bytes += count * sizeof(std::uint32_t);
    return true;
  });
}

void ZeroRuns::WriteLiteralsInto(void* block) const {
  auto* bytes = static_cast<unsigned char*>(block);
  ForEachStretch([&bytes](std::size_t zeroBytes, const std::uint32_t* literals, std::size_t count) {
    bytes += zeroBytes;
    std::memcpy(bytes, literals, count * sizeof(std::uint32_t));
    bytes += count * sizeof(std::uint32_t);
    return true;
  });
}

void ZeroRuns::ClearLiteralsIn(void* block) const {
  auto* bytes = static_cast<unsigned char*>(block);
  ForEachStretch([&bytes](std::size_t zeroBytes, const std::uint32_t*, std::size_t count) {
    bytes += zeroBytes;
    std::memset(bytes, 0, count * sizeof(std::uint32_t));
    bytes += count * sizeof(std::uint32_t);
    return true;
  });
}

bool ZeroRuns::Holds(const void* block) const {
  const auto* bytes = static_cast<const unsigned char*>(block);
  // A stretch is all zero when its first byte is and every byte equals the one before it.
  const auto allZero = [](const unsigned char* stretch, std::size_t size) {
    return size == 0 || (stretch[0] == 0 && std::memcmp(stretch, stretch + 1, size - 1) == 0);
  };
  return ForEachStretch([&](std::size_t zeroBytes, const std::uint32_t* literals, std::size_t count) {
    if (!allZero(bytes, zeroBytes) || std::memcmp(bytes + zeroBytes, literals, count * sizeof(std::uint32_t)) != 0)
      return false;
    bytes += zeroBytes + count * sizeof(std::uint32_t);
    return true;
  });
}
