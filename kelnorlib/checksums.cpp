// CRC-32, chained SHA-1 and the text hash. Their values are stored in drawings and files.
#include <array>
#include <cstring>
#include <vector>

#include "kelnorlib/knmath.h"
#include "platform/win/codepage.h"

namespace {

// Entry n is what eight shift steps make of byte n, computed at compile time. For n = 128, seven
// shifts bring the set bit down to 1, and the eighth shifts it out and leaves 0xEDB88320.
constexpr std::array<std::uint32_t, 256> makeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

constexpr auto kCrcTable = makeCrcTable();

// n must lie between 1 and 31: 0 would shift right by 32, which is undefined for a 32-bit value.
// The callers pass 1, 5 and 30.
std::uint32_t rotl(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// Mixes one block of 64 bytes into state. The words are put together high byte first, so the
// result does not depend on the machine's byte order.
void sha1Compress(std::uint32_t state[5], const unsigned char* block) {
  std::uint32_t w[80];
  for (int i = 0; i < 16; ++i)
    w[i] = (std::uint32_t(block[4 * i]) << 24) | (std::uint32_t(block[4 * i + 1]) << 16) |
           (std::uint32_t(block[4 * i + 2]) << 8) | std::uint32_t(block[4 * i + 3]);
  for (int i = 16; i < 80; ++i) w[i] = rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
  std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
  for (int i = 0; i < 80; ++i) {
    std::uint32_t f, k;
    if (i < 20) f = (b & c) | (~b & d), k = 0x5A827999u;
    else if (i < 40) f = b ^ c ^ d, k = 0x6ED9EBA1u;
    else if (i < 60) f = (b & c) | (b & d) | (c & d), k = 0x8F1BBCDCu;
    else f = b ^ c ^ d, k = 0xCA62C1D6u;
    std::uint32_t t = rotl(a, 5) + f + e + k + w[i];
    // The order matters: each variable takes its neighbour's old value before that neighbour is
    // overwritten.
    e = d, d = c, c = rotl(b, 30), b = a, a = t;
  }
  state[0] += a, state[1] += b, state[2] += c, state[3] += d, state[4] += e;
}

// Multipliers of the text hash: odd 32-bit constants; the hash starts from the product of the
// entries 3 and 11.
constexpr std::uint32_t kHashTable[16] = {
    0x9E3779B1u, 0x85EBCA77u, 0xC2B2AE3Du, 0x27D4EB2Fu, 0x165667B1u, 0xD3A2646Du, 0xFD7046C5u, 0xB55A4F09u,
    0x68E31DA5u, 0x1B873593u, 0xCC9E2D51u, 0xE6546B65u, 0x4CF5AD43u, 0x94D049BBu, 0xBF58476Du, 0x2545F491u};
constexpr std::uint32_t kHashStart = kHashTable[3] * kHashTable[11];

// Empty text hashes to 0. Otherwise the low four bits of each unit choose a multiplier and its
// position is added. 'A' (65) and 'Q' (81) both choose entry 1, so equal hashes do not prove equal
// texts.
template <class Units>
std::uint32_t hashUnits(const Units& units) {
  if (units.empty()) return 0;
  std::uint32_t h = kHashStart;
  std::uint32_t i = 0;
  for (auto unit : units) {
    auto code = static_cast<std::uint32_t>(static_cast<std::make_unsigned_t<decltype(unit)>>(unit));
    h = h * kHashTable[code % 16] + i++;
  }
  return h;
}

}  // namespace

extern "C" {

// Pass 0 to start and the previous result to go on. The inversion at entry undoes the one at exit,
// so pieces hashed in turn give the value of the joined data.
uint32_t knMath_calcCRC32(uint32_t running, const void* data, uint32_t length) {
  if (data == nullptr) return 0;
  const auto* bytes = static_cast<const unsigned char*>(data);
  std::uint32_t c = ~running;
  for (std::uint32_t i = 0; i < length; ++i) c = kCrcTable[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
  return ~c;
}

// A zero low byte of reset continues from digest; otherwise the standard start values are used.
// Each call pads its own data, so chained pieces do not give the hash of the joined data, and the
// split points must stay the same.
int knMath_calcSHA1(uint32_t digest[5], const void* data, uint32_t length, int reset) {
  if (data == nullptr || digest == nullptr) return 0;
  std::uint32_t state[5] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u};
  if ((reset & 0xFF) == 0) std::memcpy(state, digest, sizeof state);
  // This call's data padded as one whole message. The length field is 64 bits wide (the
  // same value as a 32-bit count for every piece below 512 MB).
  std::size_t blocks = length / 64 + 1 + ((length % 64) >= 56 ? 1 : 0);
  // The block count leaves room for the 0x80 mark and the eight length bytes: 55 bytes of data
  // fill one block exactly, 56 need two.
  std::vector<unsigned char> buffer;
  try {
    buffer.assign(blocks * 64, 0);
  } catch (const std::bad_alloc&) {
    return 0x8000;
  }
  std::memcpy(buffer.data(), data, length);
  buffer[length] = 0x80;
  std::uint64_t bits = std::uint64_t(length) * 8;
  // Writes the bit count into the last eight bytes, lowest byte last.
  for (int i = 0; i < 8; ++i) buffer[buffer.size() - 1 - i] = static_cast<unsigned char>(bits >> (8 * i));
  for (std::size_t b = 0; b < blocks; ++b) sha1Compress(state, buffer.data() + 64 * b);
  std::memcpy(digest, state, sizeof state);
  return 0;
}

uint32_t knMath_encodeStringA(const char* text) {
  if (text == nullptr) return 0;
  return hashUnits(std::string_view(text));
}

uint32_t knMath_encodeStringW(const wchar_t* text) {
  if (text == nullptr) return 0;
  return hashUnits(nw::toUtf16(text));
}

}  // extern "C"
