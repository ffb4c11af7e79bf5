#include "autocad/symbology/checksumbuffer.h"

#include <algorithm>
#include <cstring>

#include "kelnorlib/knmath.h"

KnChecksumBuffer::KnChecksumBuffer(std::int32_t capacity)
    : capacity_(std::max<std::int32_t>(capacity, 1)), data_(static_cast<std::size_t>(capacity_)) {}

void KnChecksumBuffer::Append(const void* data, std::int32_t length) {
  if (length <= 0 || data == nullptr) return;
  const auto* bytes = static_cast<const unsigned char*>(data);
  while (length > 0) {
    const std::int32_t piece = std::min(length, capacity_);
    AppendPiece(bytes, piece);
    bytes += piece;
    length -= piece;
  }
}

void KnChecksumBuffer::AppendPiece(const unsigned char* data, std::int32_t length) {
  // Folding also when nothing is held is part of the stored digest: an empty chunk is hashed.
  if (used_ + length >= capacity_) Fold();
  std::memcpy(data_.data() + used_, data, static_cast<std::size_t>(length));
  used_ += length;
}

void KnChecksumBuffer::Fold() {
  knMath_calcSHA1(digest_.data(), data_.data(), static_cast<std::uint32_t>(used_), firstBlock_ ? 1 : 0);
  firstBlock_ = false;
  used_ = 0;
}

void KnChecksumBuffer::Flush() {
  if (used_ > 0) Fold();
}

const std::uint32_t* KnChecksumBuffer::GetDigest() {
  Flush();
  return digest_.data();
}

void KnChecksumBuffer::Reset() {
  used_ = 0;
  digest_.fill(0);
  firstBlock_ = true;
}
