// A packed symbology gives its record back byte for byte, and two packed records are equal (and a
// packed one holds a record) exactly when the records are.
#include "autocad/symbology/packedsymbology.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "autocad/symbology/zeroruns.h"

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
    for (std::size_t j = 0; j < std::size(symbologies); ++j) {
      EXPECT_EQ(packed.SameRecord(PackedSymbology(symbologies[j])), i == j) << i << " and " << j;
      EXPECT_EQ(packed.Holds(symbologies[j].record), i == j) << i << " holding " << j;
    }
  }
  Symbology xref = Named(L"Site");
  xref.xrefStrict = 1;
  Symbology into = Named(L"Other");
  PackedSymbology(xref).UnpackInto(into);
  EXPECT_TRUE(SameSymbology(into.record, xref.record)) << "unpacking over another record leaves nothing of it";
  EXPECT_EQ(into.xrefStrict, 1);
}

// Zero stretches are passed over a block of 64 bytes at a time: a lone byte on either side of a
// block's edge, at the record's ends, or two in one block must still come back where it was, and
// clearing a symbology that holds the record must clear it there.
TEST(PackedSymbology, KeepsEveryByteWhereverItLiesAgainstTheZeroBlocks) {
  constexpr std::size_t kSize = sizeof(SymbologyRecord);
  const std::vector<std::vector<std::size_t>> cases = {
      {0}, {63}, {64}, {65}, {127, 128}, {100, 110}, {4, 60, 68}, {kSize - 65, kSize - 64}, {kSize - 1}, {}};
  std::vector<Symbology> symbologies;
  for (const auto& offsets : cases) {
    Symbology symbology;
    auto* bytes = static_cast<unsigned char*>(static_cast<void*>(&symbology.record));
    for (std::size_t offset : offsets) bytes[offset] = static_cast<unsigned char>(0x80 | (offset & 0x7f));
    symbologies.push_back(symbology);
  }
  for (std::size_t i = 0; i < symbologies.size(); ++i) {
    const PackedSymbology packed(symbologies[i]);
    const Symbology unpacked = packed.Unpacked();
    EXPECT_EQ(std::memcmp(&unpacked.record, &symbologies[i].record, kSize), 0) << "case " << i;
    Symbology holder = symbologies[i];
    holder.xrefStrict = 1;
    packed.ClearHolder(holder);
    EXPECT_TRUE(SameSymbology(holder.record, Symbology().record)) << "case " << i << " cleared";
    EXPECT_EQ(holder.xrefStrict, 0) << "case " << i;
    for (std::size_t j = 0; j < symbologies.size(); ++j) {
      EXPECT_EQ(packed.SameRecord(PackedSymbology(symbologies[j])), i == j) << i << " and " << j;
      EXPECT_EQ(packed.Holds(symbologies[j].record), i == j) << i << " holding " << j;
    }
  }
}

// Packing only the spans that hold the non-zero words gives the packing of the whole block,
// whether a span ends right at a word, cuts a zero block, or ends the block.
TEST(ZeroRuns, PackingTheSpansThatHoldTheWordsIsPackingTheWhole) {
  constexpr std::size_t kWords = 200;
  using Span = ZeroRuns::WordSpan;
  struct Case {
    std::vector<std::size_t> set;
    std::vector<Span> spans;
  };
  const Case cases[] = {
      {{}, {}},
      {{}, {{3, 20}}},
      {{0}, {{0, 1}}},
      {{5, 6, 40}, {{5, 2}, {40, 1}}},
      {{15, 16}, {{10, 10}}},
      {{17, 18, 90}, {{17, 1}, {18, 1}, {60, 40}}},
      {{kWords - 1}, {{0, 3}, {150, kWords - 150}}},
      {{31, 33, 47, 64}, {{20, 20}, {40, 30}}},
  };
  for (std::size_t c = 0; c < std::size(cases); ++c) {
    std::vector<std::uint32_t> block(kWords);
    for (std::size_t word : cases[c].set) block[word] = static_cast<std::uint32_t>(word + 1);
    const ZeroRuns whole(block.data(), kWords);
    EXPECT_TRUE(ZeroRuns(block.data(), kWords, cases[c].spans) == whole) << "case " << c;
  }
}

}  // namespace
