/*
 * Packs a symbology into the non-zero words of its record plus a few plain fields, and writes it
 * back in two ways. The general way sets the whole record; the cleared way writes only the stored
 * words and so relies on a record that is zero beforehand. ClearHolder undoes either, which lets
 * one large Symbology serve many in turn: unpack, use, clear, unpack the next.
 */
#include "autocad/symbology/packedsymbology.h"

#include <cstdint>

#include "autocad/symbology/mainfieldshash.h"

namespace {

constexpr std::size_t kRecordWords = sizeof(SymbologyRecord) / sizeof(std::uint32_t);
// With a remainder, the division above would leave the last bytes out of packing and comparison.
static_assert(sizeof(SymbologyRecord) % sizeof(std::uint32_t) == 0, "a record packs in whole words");
constexpr ZeroRuns::WordSpan kWholeRecord[] = {{0, kRecordWords}};

}  // namespace

PackedSymbology::PackedSymbology(const Symbology& symbology)
    : PackedSymbology(symbology, kWholeRecord) {}

PackedSymbology PackedSymbology::OfRead(const Symbology& read) {
  const std::span<const SymbologyRecordPart> parts = Symbology::PartsReadFor(read.record.elm.iType);
  constexpr std::size_t kMostParts = 8;
  // More parts than the array holds means scanning the whole record, which costs time but loses
  // nothing.
  if (parts.size() > kMostParts) return PackedSymbology(read);
  ZeroRuns::WordSpan spans[kMostParts];
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // Byte ranges are widened to whole words, the start rounded down and the end up: offset 6 with
    // size 5 gives first 1 and end 3, so words 1 and 2.
    const std::size_t first = parts[i].offset / sizeof(std::uint32_t);
    const std::size_t end = (parts[i].offset + parts[i].size + sizeof(std::uint32_t) - 1) / sizeof(std::uint32_t);
    spans[i] = {first, end - first};
  }
  return PackedSymbology(read, std::span<const ZeroRuns::WordSpan>(spans, parts.size()));
}

// The caller vouches that words outside nonZeroWithin are zero; a non-zero one there would be
// lost.
PackedSymbology::PackedSymbology(const Symbology& symbology, std::span<const ZeroRuns::WordSpan> nonZeroWithin)
    : record_(&symbology.record, kRecordWords, nonZeroWithin),
      elementType_(symbology.record.elm.iType),
      mainFieldsHash_(::MainFieldsHash(symbology.record)),
      xrefStrict_(symbology.xrefStrict),
      replaced_(symbology.replaced) {}

void PackedSymbology::UnpackInto(Symbology& symbology) const {
  UnpackRecordInto(symbology.record);
  SetAllButRecord(symbology);
}

void PackedSymbology::UnpackIntoCleared(Symbology& symbology) const {
  UnpackRecordIntoCleared(symbology.record);
  SetAllButRecord(symbology);
}

void PackedSymbology::SetAllButRecord(Symbology& symbology) const {
  symbology.entityId = AcDbObjectId::kNull;
  symbology.xrefStrict = xrefStrict_;
  symbology.replaced = replaced_;
}

void PackedSymbology::UnpackRecordInto(SymbologyRecord& record) const { record_.UnpackInto(&record); }

void PackedSymbology::UnpackRecordIntoCleared(SymbologyRecord& record) const { record_.WriteLiteralsInto(&record); }

void PackedSymbology::ClearRecordHolder(SymbologyRecord& record) const { record_.ClearLiteralsIn(&record); }

bool PackedSymbology::Holds(const SymbologyRecord& record) const { return record_.Holds(&record); }

void PackedSymbology::ClearHolder(Symbology& symbology) const {
  // A word that is non-zero in the record but zero in the packed one would survive this, hence the
  // need for Holds beforehand.
  ClearRecordHolder(symbology.record);
  symbology.entityId = AcDbObjectId::kNull;
  symbology.xrefStrict = 0;
  symbology.replaced = 0;
}

Symbology PackedSymbology::Unpacked() const {
  Symbology symbology;
  UnpackInto(symbology);
  return symbology;
}
