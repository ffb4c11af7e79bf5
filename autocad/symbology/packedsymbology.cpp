#include "autocad/symbology/packedsymbology.h"

#include <cstdint>

#include "autocad/symbology/mainfieldshash.h"

namespace {

constexpr std::size_t kRecordWords = sizeof(SymbologyRecord) / sizeof(std::uint32_t);
static_assert(sizeof(SymbologyRecord) % sizeof(std::uint32_t) == 0, "a record packs in whole words");

}  // namespace

PackedSymbology::PackedSymbology(const Symbology& symbology)
    : record_(&symbology.record, kRecordWords),
      elementType_(symbology.record.elm.iType),
      mainFieldsHash_(::MainFieldsHash(symbology.record)),
      xrefStrict_(symbology.xrefStrict),
      replaced_(symbology.replaced) {}

void PackedSymbology::UnpackInto(Symbology& symbology) const {
  UnpackRecordInto(symbology.record);
  SetAllButRecord(symbology);
}

void PackedSymbology::UnpackIntoCleared(Symbology& symbology) const {
  record_.WriteLiteralsInto(&symbology.record);
  SetAllButRecord(symbology);
}

void PackedSymbology::SetAllButRecord(Symbology& symbology) const {
  symbology.entityId = AcDbObjectId::kNull;
  symbology.xrefStrict = xrefStrict_;
  symbology.replaced = replaced_;
}

void PackedSymbology::UnpackRecordInto(SymbologyRecord& record) const { record_.UnpackInto(&record); }

bool PackedSymbology::Holds(const SymbologyRecord& record) const { return record_.Holds(&record); }

void PackedSymbology::ClearHolder(Symbology& symbology) const {
  record_.ClearLiteralsIn(&symbology.record);
  symbology.entityId = AcDbObjectId::kNull;
  symbology.xrefStrict = 0;
  symbology.replaced = 0;
}

Symbology PackedSymbology::Unpacked() const {
  Symbology symbology;
  UnpackInto(symbology);
  return symbology;
}
