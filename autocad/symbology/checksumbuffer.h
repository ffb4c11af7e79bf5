// KnChecksumBuffer: a streaming SHA-1 over appended bytes, cut into chunks.
//
// Bytes collect in a block of fixed capacity. When an append would make the held bytes reach
// the capacity, the held bytes (possibly none) are first folded into the running digest as one
// complete SHA-1 message, seeded with the SHA-1 initial values for the first chunk and with the
// previous digest words for every later one. The digest is therefore a chain over chunks: all
// bytes within one chunk give the standard SHA-1. Digests are stored in certified drawings, so
// the fold points are part of the stored data and must not change. A buffer into which nothing
// was appended keeps the digest 0,0,0,0,0. Not thread-safe (the SHA-1 routine is not).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

class KnChecksumBuffer {
 public:
  static constexpr std::int32_t kDefaultCapacity = 1024;
  static constexpr std::int32_t kFilerCapacity = 0x100000;

  // REQUIRES: capacity > 0.
  explicit KnChecksumBuffer(std::int32_t capacity = kDefaultCapacity);
  virtual ~KnChecksumBuffer() = default;
  KnChecksumBuffer(const KnChecksumBuffer&) = delete;
  KnChecksumBuffer& operator=(const KnChecksumBuffer&) = delete;

  // Appends `length` bytes; nothing for a length of 0 or less. An append longer than the
  // capacity is taken as successive appends of at most the capacity each.
  void Append(const void* data, std::int32_t length);
  // Folds the held bytes into the digest; nothing when none are held.
  void Flush();
  // Flushes, then gives the five digest words (SHA-1 state H0..H4), valid until the next change.
  const std::uint32_t* GetDigest();
  // Back to the state of a new buffer; the block stays allocated.
  void Reset();

  std::int32_t used() const { return used_; }
  std::int32_t capacity() const { return capacity_; }

 private:
  void AppendPiece(const unsigned char* data, std::int32_t length);
  void Fold();

  bool firstBlock_ = true;
  std::int32_t capacity_;
  std::int32_t used_ = 0;
  std::vector<unsigned char> data_;
  std::array<std::uint32_t, 5> digest_{};
};
