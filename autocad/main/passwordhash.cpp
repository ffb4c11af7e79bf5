#include "autocad/main/passwordhash.h"

#include <nettle/sha2.h>
#include <string.h>

#include <cstring>
#include <initializer_list>
#include <utility>

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#define NW_SHA_EXTENSIONS 1
#else
#define NW_SHA_EXTENSIONS 0
#endif

namespace nw::plugin {
namespace {

constexpr std::size_t kBlockBytes = SHA256_BLOCK_SIZE;  // SHA-256's block, and the HMAC key's length
constexpr std::size_t kDigestBytes = SHA256_DIGEST_SIZE;
// The length in bits of the message a later round hashes: the pad block and the last digest.
constexpr unsigned kDigestBlockBits = (kBlockBytes + kDigestBytes) * 8;

// Four of SHA-256's state words at a time, turned to their big-endian bytes in vector registers
// and stored whole: the next compression's 16-byte loads of the block then read whole 16-byte
// stores (byte or word stores there would stall each load).
using Words = std::uint32_t __attribute__((vector_size(16)));

Words LoadWords(const void* from) {
  Words words;
  std::memcpy(&words, from, sizeof words);
  return words;
}

void StoreWords(void* to, Words words) { std::memcpy(to, &words, sizeof words); }

Words BigEndian(Words w) { return (w << 24) | ((w << 8) & 0x00ff0000U) | ((w >> 8) & 0x0000ff00U) | (w >> 24); }

// The HMAC key's pad state: SHA-256 after one block of the key xor `pad`.
sha256_ctx PadState(const std::uint8_t* key, std::uint8_t pad) {
  std::uint8_t block[kBlockBytes];
  for (std::size_t i = 0; i < kBlockBytes; ++i) block[i] = key[i] ^ pad;
  sha256_ctx state;
  sha256_init(&state);
  sha256_update(&state, sizeof block, block);
  ::explicit_bzero(block, sizeof block);
  return state;
}

#if NW_SHA_EXTENSIONS
// The later rounds in the processor's SHA-256 instructions: each round's block is the last
// digest followed by fixed padding, so digest, block and both pad states stay in registers and
// no round goes through a buffer or the digest's bytes. Words are SHA-256's (big-endian) words.
#define NW_SHA_TARGET __attribute__((target("sha,sse4.1"), always_inline)) inline

alignas(16) constexpr std::uint32_t kRoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

bool HasShaExtensions() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
  const bool ssse3 = (c & bit_SSSE3) != 0, sse41 = (c & bit_SSE4_1) != 0;
  if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
  return ssse3 && sse41 && (b & bit_SHA) != 0;
}

// A state as the instructions hold it: words A, B, E, F and C, D, G, H.
struct ShaState {
  __m128i abef, cdgh;
};

NW_SHA_TARGET ShaState ToShaState(const std::uint32_t* words) {
  const __m128i dcba = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(words)), 0xB1);
  const __m128i efgh = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(words + 4)), 0x1B);
  return {_mm_alignr_epi8(dcba, efgh, 8), _mm_blend_epi16(efgh, dcba, 0xF0)};
}

// Rounds 4I to 4I + 3, the message words of the later ones made from the earlier ones.
template <std::size_t I>
NW_SHA_TARGET void RoundGroup(__m128i* w, __m128i& abef, __m128i& cdgh) {
  if constexpr (I >= 4)
    w[I] = _mm_sha256msg2_epu32(
        _mm_add_epi32(_mm_sha256msg1_epu32(w[I - 4], w[I - 3]), _mm_alignr_epi8(w[I - 1], w[I - 2], 4)), w[I - 1]);
  const __m128i words =
      _mm_add_epi32(w[I], _mm_load_si128(reinterpret_cast<const __m128i*>(kRoundConstants + 4 * I)));
  cdgh = _mm_sha256rnds2_epu32(cdgh, abef, words);
  abef = _mm_sha256rnds2_epu32(abef, cdgh, _mm_shuffle_epi32(words, 0x0E));
}

template <std::size_t... I>
NW_SHA_TARGET void AllRounds(__m128i* w, __m128i& abef, __m128i& cdgh, std::index_sequence<I...>) {
  (RoundGroup<I>(w, abef, cdgh), ...);
}

// One compression from `pad` of the block holding the digest words `low` (A-D) and `high`
// (E-H), SHA-256's padding and the message's length; the new digest words replace them.
NW_SHA_TARGET void CompressDigestBlock(const ShaState& pad, __m128i& low, __m128i& high) {
  __m128i w[16] = {low, high, _mm_set_epi32(0, 0, 0, static_cast<int>(0x80000000U)),
                   _mm_set_epi32(static_cast<int>(kDigestBlockBits), 0, 0, 0)};
  __m128i abef = pad.abef, cdgh = pad.cdgh;
  AllRounds(w, abef, cdgh, std::make_index_sequence<16>());
  const __m128i feba = _mm_shuffle_epi32(_mm_add_epi32(abef, pad.abef), 0x1B);
  const __m128i dchg = _mm_shuffle_epi32(_mm_add_epi32(cdgh, pad.cdgh), 0xB1);
  low = _mm_blend_epi16(feba, dchg, 0xF0);
  high = _mm_alignr_epi8(dchg, feba, 8);
}

// Rounds 2 to `iterations` from the first round's digest in `sum` (its bytes), which then holds
// the XOR of every round's digest.
__attribute__((target("sha,sse4.1"))) void LaterRoundsInShaExtensions(const sha256_ctx& inner, const sha256_ctx& outer,
                                                                     Words* sum, unsigned iterations) {
  const ShaState innerPad = ToShaState(inner.state), outerPad = ToShaState(outer.state);
  const __m128i wordOrder = _mm_set_epi8(12, 13, 14, 15, 8, 9, 10, 11, 4, 5, 6, 7, 0, 1, 2, 3);
  __m128i low = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(sum)), wordOrder);
  __m128i high = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(sum + 1)), wordOrder);
  __m128i sumLow = low, sumHigh = high;
  for (unsigned round = 1; round < iterations; ++round) {
    CompressDigestBlock(innerPad, low, high);
    CompressDigestBlock(outerPad, low, high);
    sumLow = _mm_xor_si128(sumLow, low);
    sumHigh = _mm_xor_si128(sumHigh, high);
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(sum), _mm_shuffle_epi8(sumLow, wordOrder));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(sum + 1), _mm_shuffle_epi8(sumHigh, wordOrder));
}

bool UseShaExtensions() {
  static const bool available = HasShaExtensions();
  return available;
}
#undef NW_SHA_TARGET
#else
constexpr bool UseShaExtensions() { return false; }
void LaterRoundsInShaExtensions(const sha256_ctx&, const sha256_ctx&, Words*, unsigned) {}
#endif

}  // namespace

void Pbkdf2HmacSha256(const std::uint8_t* password, std::size_t passwordSize, const std::uint8_t* salt,
                      std::size_t saltSize, unsigned iterations, std::uint8_t* key) {
  // HMAC's key: a password longer than a block is replaced by its digest; zeros fill the block.
  std::uint8_t hmacKey[kBlockBytes] = {};
  sha256_ctx state;
  if (passwordSize > kBlockBytes) {
    sha256_init(&state);
    sha256_update(&state, passwordSize, password);
    sha256_digest(&state, kDigestBytes, hmacKey);
  } else if (passwordSize > 0) {
    std::memcpy(hmacKey, password, passwordSize);
  }
  sha256_ctx inner = PadState(hmacKey, 0x36), outer = PadState(hmacKey, 0x5c);
  ::explicit_bzero(hmacKey, sizeof hmacKey);

  // The first round: HMAC of the salt and the block number 1.
  static constexpr std::uint8_t kFirstBlock[4] = {0, 0, 0, 1};
  alignas(16) std::uint8_t block[kBlockBytes] = {};
  state = inner;
  if (saltSize > 0) sha256_update(&state, saltSize, salt);
  sha256_update(&state, sizeof kFirstBlock, kFirstBlock);
  sha256_digest(&state, kDigestBytes, block);
  state = outer;
  sha256_update(&state, kDigestBytes, block);
  sha256_digest(&state, kDigestBytes, block);

  Words sum[2] = {LoadWords(block), LoadWords(block + 16)};
  if (UseShaExtensions()) {
    LaterRoundsInShaExtensions(inner, outer, sum, iterations);
  } else {
    // Every later round hashes the last round's digest: one block holding the digest, SHA-256's
    // padding and the message's length in bits (the pad block before it and the digest).
    block[kDigestBytes] = 0x80;
    block[kBlockBytes - 2] = kDigestBlockBits >> 8;
    block[kBlockBytes - 1] = kDigestBlockBits & 0xff;
    // One compression of the block from a pad state: a whole block given to an empty buffer is
    // compressed at once. Its digest becomes the block's first half.
    const auto compress = [&block, &state](const sha256_ctx& pad) {
      std::memcpy(state.state, pad.state, sizeof state.state);
      state.index = 0;
      sha256_update(&state, kBlockBytes, block);
      const Words low = BigEndian(LoadWords(state.state)), high = BigEndian(LoadWords(state.state + 4));
      StoreWords(block, low);
      StoreWords(block + 16, high);
    };
    for (unsigned round = 1; round < iterations; ++round) {
      compress(inner);
      compress(outer);
      sum[0] ^= LoadWords(block);
      sum[1] ^= LoadWords(block + 16);
    }
  }
  std::memcpy(key, sum, sizeof sum);
  ::explicit_bzero(sum, sizeof sum);
  ::explicit_bzero(block, sizeof block);
  for (sha256_ctx* wiped : {&state, &inner, &outer}) ::explicit_bzero(wiped, sizeof *wiped);
}

}  // namespace nw::plugin
