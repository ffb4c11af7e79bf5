#include "autocad/compare/dccomparisons.h"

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

void DcLayoutComparison::Compare(DcLayoutComparison& out, const DcLayoutData& one, const DcLayoutData& two) {
  out = DcLayoutComparison{};
  for (const auto& [key, first] : one.byKey) {
    const DcEntData* match = nullptr;
    if (const auto found = two.byKey.find(key); found != two.byKey.end())
      match = &found->second;
    else if (first.hasAltKey)
      if (const auto alt = two.byAltKey.find(first.keys[1]); alt != two.byAltKey.end()) match = &alt->second;
    if (match == nullptr)
      out.onlyInOne.push_back(first.handle);
    else if (match->dataCrc == first.dataCrc)
      out.identical.emplace_back(first.handle, match->handle);
    else
      out.different.emplace_back(first.handle, match->handle);
  }
  for (const auto& [key, second] : two.byKey) {
    const bool matched = one.byKey.contains(key) || (second.hasAltKey && one.byAltKey.contains(second.keys[1]));
    if (!matched) out.onlyInTwo.push_back(second.handle);
  }
}
