// CRC-32, chained SHA-1 and the text hash: standard vectors, zlib agreement, chaining rules.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "kelnorlib/knmath.h"

namespace {

std::string hex(const uint32_t digest[5]) {
  char text[41];
  for (int i = 0; i < 5; ++i) std::snprintf(text + 8 * i, 9, "%08x", digest[i]);
  return text;
}

std::string sha1(const std::string& data) {
  uint32_t digest[5] = {};
  EXPECT_EQ(knMath_calcSHA1(digest, data.data(), static_cast<uint32_t>(data.size()), 1), 0);
  return hex(digest);
}

TEST(Checksums, Sha1Fips180Vectors) {
  EXPECT_EQ(sha1("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
  EXPECT_EQ(sha1(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
  EXPECT_EQ(sha1(std::string(1000000, 'a')), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
  EXPECT_EQ(sha1("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
  // Lengths at the padding boundaries (55 fits one block, 56 and 64 need two).
  EXPECT_EQ(sha1(std::string(55, 'a')), "c1c8bbdc22796e28c0e15163d20899b65621d65a");
  EXPECT_EQ(sha1(std::string(56, 'a')), "c2db330f6083854c99d4b5bfb6e8f29f201be699");
  EXPECT_EQ(sha1(std::string(64, 'a')), "0098ba824b5c16427bd7a1122a5a442a25ec644d");
}

TEST(Checksums, Sha1ChainsEachPieceAsItsOwnMessage) {
  uint32_t digest[5] = {};
  knMath_calcSHA1(digest, "ab", 2, 1);
  knMath_calcSHA1(digest, "c", 1, 0);
  EXPECT_NE(hex(digest), sha1("abc"));
  // The second piece continues from the first digest: its value is the compression of one
  // padded block of "c" over the words of sha1("ab").
  uint32_t again[5] = {};
  knMath_calcSHA1(again, "ab", 2, 0x100);  // only the low byte of the flag counts
  uint32_t before[5];
  std::memcpy(before, again, sizeof before);
  knMath_calcSHA1(again, "ab", 2, 0x101);
  EXPECT_EQ(hex(again), sha1("ab"));
  EXPECT_NE(hex(before), sha1("ab"));
  uint32_t untouched[5] = {1, 2, 3, 4, 5};
  EXPECT_EQ(knMath_calcSHA1(untouched, nullptr, 3, 1), 0);
  EXPECT_EQ(untouched[0], 1u);
  EXPECT_EQ(untouched[4], 5u);
}

TEST(Checksums, Crc32CheckValueAndZlibAgreement) {
  EXPECT_EQ(knMath_calcCRC32(0, "123456789", 9), 0xCBF43926u);
  EXPECT_EQ(knMath_calcCRC32(knMath_calcCRC32(0, "1234", 4), "56789", 5), 0xCBF43926u);
  EXPECT_EQ(knMath_calcCRC32(0x1234u, "x", 0), 0x1234u);
  EXPECT_EQ(knMath_calcCRC32(0x1234u, nullptr, 5), 0u);
  std::mt19937 random(42);
  for (std::size_t size : {1u, 7u, 8u, 1000u, 2500u, 65537u}) {
    std::vector<unsigned char> data(size);
    for (auto& b : data) b = static_cast<unsigned char>(random());
    uLong expected = crc32(0L, data.data(), static_cast<uInt>(size));
    EXPECT_EQ(knMath_calcCRC32(0, data.data(), static_cast<uint32_t>(size)), expected) << size;
  }
}

TEST(Checksums, TextHashIsStableAndOrderSensitive) {
  EXPECT_EQ(knMath_encodeStringW(L""), 0u);
  EXPECT_EQ(knMath_encodeStringW(nullptr), 0u);
  EXPECT_EQ(knMath_encodeStringA(""), 0u);
  EXPECT_NE(knMath_encodeStringW(L"secret"), knMath_encodeStringW(L"terces"));
  EXPECT_EQ(knMath_encodeStringW(L"abc"), knMath_encodeStringA("abc"));
  // Stored values: the hash must never change.
  EXPECT_EQ(knMath_encodeStringW(L"password"), 0x0F38FA0Du);
}

}  // namespace
