#include "platform/win/opensslpbkdf2.h"

// SHA256_Init/Update/Final/Transform are deprecated since OpenSSL 3.0 but kept in its API.
// SHA256_Transform is the only public way to run one compression from a saved state: each PBKDF2
// round is two of them, from the key's inner and outer pad states, over one block of fixed layout.
// EVP digests would copy a context, pad and finalise twice per round, and PKCS5_PBKDF2_HMAC does
// so: 200,000 rounds take about 110 ms there, 26 ms with Nettle's PBKDF2 and 20 ms here, within 4 %
// of the compressions alone.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>
#include <string.h>

#include <cstring>
#include <initializer_list>

namespace nw {
namespace {

constexpr std::size_t kBlockBytes = 64;  // SHA-256's block, and the HMAC key's length
constexpr std::size_t kDigestBytes = 32;

// Four of SHA-256's state words at a time, turned to their big-endian bytes in vector registers
// and stored whole: the next compression's 16-byte loads of the block then read whole 16-byte
// stores (byte or word stores there would stall each load).
using Words = std::uint32_t __attribute__((vector_size(16)));

Words loadWords(const void* from) {
  Words words;
  std::memcpy(&words, from, sizeof words);
  return words;
}

void storeWords(void* to, Words words) { std::memcpy(to, &words, sizeof words); }

Words bigEndian(Words w) { return (w << 24) | ((w << 8) & 0x00ff0000U) | ((w >> 8) & 0x0000ff00U) | (w >> 24); }

// The HMAC key's pad state: SHA-256 after one block of the key xor `pad`.
SHA256_CTX padState(const std::uint8_t* key, std::uint8_t pad) {
  std::uint8_t block[kBlockBytes];
  for (std::size_t i = 0; i < kBlockBytes; ++i) block[i] = key[i] ^ pad;
  SHA256_CTX state;
  SHA256_Init(&state);
  SHA256_Update(&state, block, sizeof block);
  ::explicit_bzero(block, sizeof block);
  return state;
}

}  // namespace

void opensslPbkdf2HmacSha256(const std::uint8_t* password, std::size_t passwordSize, const std::uint8_t* salt,
                             std::size_t saltSize, unsigned iterations, std::uint8_t* key) {
  // HMAC's key: a password longer than a block is replaced by its digest; zeros fill the block.
  std::uint8_t hmacKey[kBlockBytes] = {};
  if (passwordSize > kBlockBytes)
    SHA256(password, passwordSize, hmacKey);
  else if (passwordSize > 0)  // an empty password may come without data
    std::memcpy(hmacKey, password, passwordSize);
  SHA256_CTX inner = padState(hmacKey, 0x36), outer = padState(hmacKey, 0x5c);
  ::explicit_bzero(hmacKey, sizeof hmacKey);

  // The first round: HMAC of the salt and the block number 1.
  static constexpr std::uint8_t kFirstBlock[4] = {0, 0, 0, 1};
  alignas(16) std::uint8_t block[kBlockBytes] = {};
  SHA256_CTX state = inner;
  SHA256_Update(&state, salt, saltSize);
  SHA256_Update(&state, kFirstBlock, sizeof kFirstBlock);
  SHA256_Final(block, &state);
  state = outer;
  SHA256_Update(&state, block, kDigestBytes);
  SHA256_Final(block, &state);

  // Every later round hashes the last round's digest: one block holding the digest, SHA-256's
  // padding and the message's length in bits (the pad block before it and the digest).
  block[kDigestBytes] = 0x80;
  constexpr unsigned kMessageBits = (kBlockBytes + kDigestBytes) * 8;
  block[kBlockBytes - 2] = kMessageBits >> 8;
  block[kBlockBytes - 1] = kMessageBits & 0xff;
  // One compression of the block from a pad state; its digest becomes the block's first half.
  const auto compress = [&block, &state](const SHA256_CTX& pad) {
    std::memcpy(state.h, pad.h, sizeof state.h);
    SHA256_Transform(&state, block);
    const Words low = bigEndian(loadWords(state.h)), high = bigEndian(loadWords(state.h + 4));
    storeWords(block, low);
    storeWords(block + 16, high);
  };
  Words sum[2] = {loadWords(block), loadWords(block + 16)};
  for (unsigned round = 1; round < iterations; ++round) {
    compress(inner);
    compress(outer);
    sum[0] ^= loadWords(block);
    sum[1] ^= loadWords(block + 16);
  }
  std::memcpy(key, sum, sizeof sum);
  ::explicit_bzero(sum, sizeof sum);
  ::explicit_bzero(block, sizeof block);
  for (SHA256_CTX* wiped : {&state, &inner, &outer}) ::explicit_bzero(wiped, sizeof *wiped);
}

}  // namespace nw
