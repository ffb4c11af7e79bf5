// A packed symbology gives its record back byte for byte, and two packed records are equal exactly
// when the records are.
#include "autocad/symbology/packedsymbology.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

Symbology Named(const wchar_t* layer) {
  Symbology symbology;
  SetText(symbology.record.cLevelNameA, layer);
  symbology.record.iColour = 3;
  symbology.record.elm.iType = 17;
  symbology.record.elm.props.dUDLScale = 1.0;
  return symbology;
}

// The last bytes of the record, where a run of literals ends the packing.
Symbology WithLastByte(unsigned char value) {
  Symbology symbology = Named(L"Walls");
  auto* bytes = static_cast<unsigned char*>(static_cast<void*>(&symbology.record));
  bytes[sizeof(SymbologyRecord) - 1] = value;
  return symbology;
}

TEST(PackedSymbology, GivesTheRecordBackAndIsEqualExactlyWhenTheRecordsAre) {
  const Symbology symbologies[] = {Symbology(), Named(L"Walls"), Named(L"WALLS"), Named(L"Walls\u00c4"),
                                   WithLastByte(1), WithLastByte(2)};
  for (std::size_t i = 0; i < std::size(symbologies); ++i) {
    const PackedSymbology packed(symbologies[i]);
    const Symbology unpacked = packed.Unpacked();
    EXPECT_TRUE(SameSymbology(unpacked.record, symbologies[i].record)) << i;
    EXPECT_EQ(packed.ElementType(), symbologies[i].record.elm.iType) << i;
    for (std::size_t j = 0; j < std::size(symbologies); ++j)
      EXPECT_EQ(packed.SameRecord(PackedSymbology(symbologies[j])), i == j) << i << " and " << j;
  }
  Symbology xref = Named(L"Site");
  xref.xrefStrict = 1;
  Symbology into = Named(L"Other");
  PackedSymbology(xref).UnpackInto(into);
  EXPECT_TRUE(SameSymbology(into.record, xref.record)) << "unpacking over another record leaves nothing of it";
  EXPECT_EQ(into.xrefStrict, 1);
}

}  // namespace
