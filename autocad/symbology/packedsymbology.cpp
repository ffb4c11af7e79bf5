#include "autocad/symbology/packedsymbology.h"

#include <algorithm>
#include <cstring>

#include "autocad/symbology/mainfieldshash.h"

namespace {

constexpr std::size_t kRecordWords = sizeof(SymbologyRecord) / sizeof(std::uint32_t);
static_assert(sizeof(SymbologyRecord) % sizeof(std::uint32_t) == 0, "a record packs in whole words");

// A record's words read in place.
class RecordWords {
 public:
  explicit RecordWords(const SymbologyRecord& record)
      : bytes_(static_cast<const unsigned char*>(static_cast<const void*>(&record))) {}

  std::uint32_t operator[](std::size_t i) const {
    std::uint32_t value;
    std::memcpy(&value, bytes_ + i * sizeof value, sizeof value);
    return value;
  }

  // The first non-zero word at or after i, else kRecordWords. Most of a record is zero: whole
  // blocks of zeros are passed over at once.
  std::size_t NextNonZero(std::size_t i) const {
    while (i < kRecordWords) {
      if (i + kBlockWords <= kRecordWords && BlockIsZero(i)) {
        i += kBlockWords;
        continue;
      }
      const std::size_t end = std::min(kRecordWords, i + kBlockWords);
      while (i < end && (*this)[i] == 0) ++i;
      if (i < end) return i;
    }
    return kRecordWords;
  }

 private:
  static constexpr std::size_t kBlockWords = 16;

  bool BlockIsZero(std::size_t i) const {
    std::uint64_t any = 0;
    for (std::size_t k = 0; k < kBlockWords * sizeof(std::uint32_t); k += sizeof any) {
      std::uint64_t value;
      std::memcpy(&value, bytes_ + i * sizeof(std::uint32_t) + k, sizeof value);
      any |= value;
    }
    return any == 0;
  }

  const unsigned char* bytes_;
};

}  // namespace

PackedSymbology::PackedSymbology(const Symbology& symbology)
    : elementType_(symbology.record.elm.iType),
      mainFieldsHash_(::MainFieldsHash(symbology.record)),
      xrefStrict_(symbology.xrefStrict),
      replaced_(symbology.replaced) {
  const RecordWords word(symbology.record);
  // Built in a buffer kept from one packing to the next, so the packed words are allocated once.
  static thread_local std::vector<std::uint32_t> words;
  words.clear();
  std::size_t i = 0;
  while (i < kRecordWords) {
    const std::size_t zeroStart = i;
    i = word.NextNonZero(i);
    const std::size_t literalStart = i;
    while (i < kRecordWords && word[i] != 0) ++i;
    words.push_back(static_cast<std::uint32_t>(literalStart - zeroStart));
    words.push_back(static_cast<std::uint32_t>(i - literalStart));
    for (std::size_t k = literalStart; k < i; ++k) words.push_back(word[k]);
  }
  words_.assign(words.begin(), words.end());
}

void PackedSymbology::UnpackInto(Symbology& symbology) const {
  UnpackRecordInto(symbology.record);
  symbology.entityId = AcDbObjectId::kNull;
  symbology.xrefStrict = xrefStrict_;
  symbology.replaced = replaced_;
}

void PackedSymbology::UnpackRecordInto(SymbologyRecord& record) const {
  auto* bytes = static_cast<unsigned char*>(static_cast<void*>(&record));
  for (std::size_t i = 0; i < words_.size();) {
    const std::size_t zeros = words_[i++] * sizeof(std::uint32_t), literals = words_[i++];
    std::memset(bytes, 0, zeros);
    bytes += zeros;
    std::memcpy(bytes, words_.data() + i, literals * sizeof(std::uint32_t));
    bytes += literals * sizeof(std::uint32_t);
    i += literals;
  }
}

bool PackedSymbology::Holds(const SymbologyRecord& record) const {
  const auto* bytes = static_cast<const unsigned char*>(static_cast<const void*>(&record));
  // A stretch is all zero when its first byte is and every byte equals the one before it.
  const auto allZero = [](const unsigned char* stretch, std::size_t size) {
    return size == 0 || (stretch[0] == 0 && std::memcmp(stretch, stretch + 1, size - 1) == 0);
  };
  for (std::size_t i = 0; i < words_.size();) {
    const std::size_t zeros = words_[i++] * sizeof(std::uint32_t), literals = words_[i++];
    if (!allZero(bytes, zeros)) return false;
    bytes += zeros;
    if (std::memcmp(bytes, words_.data() + i, literals * sizeof(std::uint32_t)) != 0) return false;
    bytes += literals * sizeof(std::uint32_t);
    i += literals;
  }
  return true;
}

void PackedSymbology::ClearHolder(Symbology& symbology) const {
  auto* bytes = static_cast<unsigned char*>(static_cast<void*>(&symbology.record));
  for (std::size_t i = 0; i < words_.size();) {
    const std::size_t zeros = words_[i++] * sizeof(std::uint32_t), literals = words_[i++];
    bytes += zeros;
    std::memset(bytes, 0, literals * sizeof(std::uint32_t));
    bytes += literals * sizeof(std::uint32_t);
    i += literals;
  }
  symbology.entityId = AcDbObjectId::kNull;
  symbology.xrefStrict = 0;
  symbology.replaced = 0;
}

Symbology PackedSymbology::Unpacked() const {
  Symbology symbology;
  UnpackInto(symbology);
  return symbology;
}
