#include "autocad/symbology/packedsymbology.h"

#include <cstring>

#include "autocad/symbology/mainfieldshash.h"

namespace {

constexpr std::size_t kRecordWords = sizeof(SymbologyRecord) / sizeof(std::uint32_t);
static_assert(sizeof(SymbologyRecord) % sizeof(std::uint32_t) == 0, "a record packs in whole words");

}  // namespace

PackedSymbology::PackedSymbology(const Symbology& symbology)
    : elementType_(symbology.record.elm.iType),
      mainFieldsHash_(::MainFieldsHash(symbology.record)),
      xrefStrict_(symbology.xrefStrict),
      replaced_(symbology.replaced) {
  const auto* bytes = static_cast<const unsigned char*>(static_cast<const void*>(&symbology.record));
  const auto word = [bytes](std::size_t i) {
    std::uint32_t value;
    std::memcpy(&value, bytes + i * sizeof value, sizeof value);
    return value;
  };
  std::vector<std::uint32_t> words;
  std::size_t i = 0;
  while (i < kRecordWords) {
    const std::size_t zeroStart = i;
    while (i < kRecordWords && word(i) == 0) ++i;
    const std::size_t literalStart = i;
    while (i < kRecordWords && word(i) != 0) ++i;
    words.push_back(static_cast<std::uint32_t>(literalStart - zeroStart));
    words.push_back(static_cast<std::uint32_t>(i - literalStart));
    for (std::size_t k = literalStart; k < i; ++k) words.push_back(word(k));
  }
  words_.assign(words.begin(), words.end());
}

void PackedSymbology::UnpackInto(Symbology& symbology) const {
  auto* bytes = static_cast<unsigned char*>(static_cast<void*>(&symbology.record));
  for (std::size_t i = 0; i < words_.size();) {
    const std::size_t zeros = words_[i++] * sizeof(std::uint32_t), literals = words_[i++];
    std::memset(bytes, 0, zeros);
    bytes += zeros;
    std::memcpy(bytes, words_.data() + i, literals * sizeof(std::uint32_t));
    bytes += literals * sizeof(std::uint32_t);
    i += literals;
  }
  symbology.entityId = AcDbObjectId::kNull;
  symbology.xrefStrict = xrefStrict_;
  symbology.replaced = replaced_;
}

Symbology PackedSymbology::Unpacked() const {
  Symbology symbology;
  UnpackInto(symbology);
  return symbology;
}
