#include "autocad/main/passwordhash.h"

#include <nettle/sha2.h>
#include <string.h>

#include <cstring>
#include <initializer_list>

namespace nw::plugin {
namespace {

constexpr std::size_t kBlockBytes = SHA256_BLOCK_SIZE;  // SHA-256's block, and the HMAC key's length
constexpr std::size_t kDigestBytes = SHA256_DIGEST_SIZE;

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

  // Every later round hashes the last round's digest: one block holding the digest, SHA-256's
  // padding and the message's length in bits (the pad block before it and the digest).
  block[kDigestBytes] = 0x80;
  constexpr unsigned kMessageBits = (kBlockBytes + kDigestBytes) * 8;
  block[kBlockBytes - 2] = kMessageBits >> 8;
  block[kBlockBytes - 1] = kMessageBits & 0xff;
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
  Words sum[2] = {LoadWords(block), LoadWords(block + 16)};
  for (unsigned round = 1; round < iterations; ++round) {
    compress(inner);
    compress(outer);
    sum[0] ^= LoadWords(block);
    sum[1] ^= LoadWords(block + 16);
  }
  std::memcpy(key, sum, sizeof sum);
  ::explicit_bzero(sum, sizeof sum);
  ::explicit_bzero(block, sizeof block);
  for (sha256_ctx* wiped : {&state, &inner, &outer}) ::explicit_bzero(wiped, sizeof *wiped);
}

}  // namespace nw::plugin
