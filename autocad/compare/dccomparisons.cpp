#include "autocad/compare/dccomparisons.h"

#include <algorithm>

namespace {

template <typename Map>
void CollectNames(std::vector<CString>& out, const Map& a, const Map& b, bool inBoth) {
  out.clear();
  for (const auto& entry : a)
    if (b.contains(entry.first) == inBoth) out.push_back(entry.first);
}

void Collect(DcNameDiffSet& out, const DcDrawingData& a, const DcDrawingData& b, bool inBoth) {
  CollectNames(out.layouts, a.layouts, b.layouts, inBoth);
  CollectNames(out.layers, a.layers, b.layers, inBoth);
  CollectNames(out.linetypes, a.linetypes, b.linetypes, inBoth);
  CollectNames(out.textStyles, a.textStyles, b.textStyles, inBoth);
  CollectNames(out.dimStyles, a.dimStyles, b.dimStyles, inBoth);
  CollectNames(out.mleaderStyles, a.mleaderStyles, b.mleaderStyles, inBoth);
  CollectNames(out.blocks, a.blocks, b.blocks, inBoth);
  CollectNames(out.xrefs, a.xrefs, b.xrefs, inBoth);
}

// The walk every table kind shares: names of one (ascending) sorted by presence in two and by
// the kind's equality, then the names only two has.
template <typename MapOne, typename MapTwo, typename Equal>
void CompareTables(DcTableComparison& out, MapOne& one, const MapTwo& two, Equal equal) {
  for (auto& [name, record] : one) {
    const auto other = two.find(name);
    if (other == two.end())
      out.onlyInOne.insert(name);
    else if (equal(record, other->second))
      out.identical.insert(name);
    else
      out.different.insert(name);
  }
  for (const auto& entry : two)
    if (!one.contains(entry.first)) out.onlyInTwo.insert(entry.first);
}

}  // namespace

void DcNameDiffSet::CollectOnlyInFirst(DcNameDiffSet& out, const DcDrawingData& a, const DcDrawingData& b) {
  Collect(out, a, b, false);
}

void DcNameDiffSet::CollectInBoth(DcNameDiffSet& out, const DcDrawingData& a, const DcDrawingData& b) {
  Collect(out, a, b, true);
}

void DcNameDiffSet::CollectBlocks(DcNameDiffSet& out, const DcDrawingData& a, const DcDrawingData& b, bool inBoth) {
  CollectNames(out.blocks, a.blocks, b.blocks, inBoth);
}

int DcTableComparison::GetIssueCount() const {
  return static_cast<int>(onlyInOne.size() + onlyInTwo.size() + different.size());
}

void DcTableComparison::CompareLayers(const std::map<CString, LayerRecord>& one, const std::map<CString, LayerRecord>& two) {
  CompareTables(*this, one, two, [](const LayerRecord& a, const LayerRecord& b) { return a.IsEqual(b); });
}

void DcTableComparison::CompareLinetypes(std::map<CString, LinetypeRecord>& one,
                                         const std::map<CString, LinetypeRecord>& two) {
  CompareTables(*this, one, two, [](LinetypeRecord& a, const LinetypeRecord& b) { return a.Compare(b); });
}

void DcTableComparison::CompareTextStyles(const std::map<CString, AcadTextStyleInfo>& one,
                                          const std::map<CString, AcadTextStyleInfo>& two) {
  CompareTables(*this, one, two, [](const AcadTextStyleInfo& a, const AcadTextStyleInfo& b) { return a.IsEqual(b); });
}

void DcTableComparison::CompareDimStyles(const std::map<CString, DimStyleRecord>& one,
                                         const std::map<CString, DimStyleRecord>& two) {
  CompareTables(*this, one, two, [](const DimStyleRecord& a, const DimStyleRecord& b) { return a.IsEqual(b); });
}

void DcTableComparison::CompareMLeaderStyles(const std::map<CString, MLeaderStyleRecord>& one,
                                             const std::map<CString, MLeaderStyleRecord>& two) {
  CompareTables(*this, one, two, [](const MLeaderStyleRecord& a, const MLeaderStyleRecord& b) { return a.Compare(b); });
}

void DcTableComparison::CompareBlocks(const std::map<CString, DcBlockInfo>& one, const std::map<CString, DcBlockInfo>& two) {
  CompareTables(*this, one, two, [](const DcBlockInfo& a, const DcBlockInfo& b) {
    return a.name.CompareNoCase(b.name) == 0 && a.crc == b.crc;
  });
}

void DcTableComparison::CompareXrefs(const std::map<CString, DcXrefInfo>& one, const std::map<CString, DcXrefInfo>& two) {
  CompareTables(*this, one, two, [](const DcXrefInfo& a, const DcXrefInfo& b) { return a.IsEqual(b); });
}

namespace {

// Drawing two's element for e1 when e1's key finds none there: the one filed under e1's second key.
const DcEntData* SecondKeyMatch(const DcEntData& e1, const DcLayoutData& two) {
  if (!e1.hasAltKey) return nullptr;
  const auto alt = two.byAltKey.find(e1.keys[1]);
  return alt == two.byAltKey.end() ? nullptr : &alt->second;
}

void AddPair(DcLayoutComparison& out, const DcEntData& e1, const DcEntData& e2) {
  if (e2.dataCrc == e1.dataCrc)
    out.identical.emplace_back(e1.handle, e2.handle);
  else
    out.different.emplace_back(e1.handle, e2.handle);
}

// Elements that share one key on either side: equal data pairs first, then the rest in walk
// order; the elements left of drawing one try their second key, those of drawing two are only
// there.
void PairSharedKey(DcLayoutComparison& out, std::vector<const DcEntData*> ones, std::vector<const DcEntData*> twos,
                   const DcLayoutData& two) {
  for (auto e1 = ones.begin(); e1 != ones.end();) {
    const auto same = std::find_if(twos.begin(), twos.end(),
                                   [&](const DcEntData* e2) { return e2->dataCrc == (*e1)->dataCrc; });
    if (same == twos.end()) {
      ++e1;
      continue;
    }
    AddPair(out, **e1, **same);
    twos.erase(same);
    e1 = ones.erase(e1);
  }
  const std::size_t paired = std::min(ones.size(), twos.size());
  for (std::size_t i = 0; i < paired; ++i) AddPair(out, *ones[i], *twos[i]);
  for (std::size_t i = paired; i < ones.size(); ++i) {
    if (const DcEntData* match = SecondKeyMatch(*ones[i], two))
      AddPair(out, *ones[i], *match);
    else
      out.onlyInOne.push_back(ones[i]->handle);
  }
  for (std::size_t i = paired; i < twos.size(); ++i) out.onlyInTwo.push_back(twos[i]->handle);
}

}  // namespace

void DcLayoutComparison::Compare(DcLayoutComparison& out, const DcLayoutData& one, const DcLayoutData& two) {
  out = DcLayoutComparison{};
  for (const auto& [key, first] : one.byKey) {
    const std::vector<const DcEntData*> ones = one.ElementsUnder(key);
    const std::vector<const DcEntData*> twos = two.ElementsUnder(key);
    // Where a key is shared, pairing by key alone would leave all but one element out.
    if (ones.size() > 1 || twos.size() > 1) {
      PairSharedKey(out, ones, twos, two);
      continue;
    }
    const DcEntData* match = twos.empty() ? SecondKeyMatch(first, two) : twos.front();
    if (match == nullptr)
      out.onlyInOne.push_back(first.handle);
    else
      AddPair(out, first, *match);
  }
  for (const auto& [key, second] : two.byKey) {
    if (one.byKey.contains(key)) continue;  // compared with drawing one's elements of that key
    for (const DcEntData* e2 : two.ElementsUnder(key))
      if (!(e2->hasAltKey && one.byAltKey.contains(e2->keys[1]))) out.onlyInTwo.push_back(e2->handle);
  }
}
