#include "autocad/scan/reusedfeature.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <cwchar>
#include <type_traits>

namespace {

// Most of a feature's texts stay empty: those are passed over without measuring them.
template <std::size_t N>
void ClearText(wchar_t (&text)[N]) {
  if (text[0] != L'\0') std::fill_n(text, std::wcslen(text), L'\0');
}

}  // namespace

ReusedFeature::ReusedFeature() : feature_(std::make_unique<Feature>()) {}

const Feature& ReusedFeature::Describing(const SymbologyRecord& record) {
  ClearAllButRecord();
  held_.reset();
  feature_->SetSymbology(record);
  return *feature_;
}

const Feature& ReusedFeature::Describing(const PackedSymbology& packed) {
  ClearAllButRecord();
  SymbologyRecord& record = feature_->Symbology.rec;
  if (held_) {
    held_->ClearRecordHolder(record);
    for (const SymbologyRecordPart& part : FeatureSymbology::RecordPartsSetByChecks())
      std::memset(reinterpret_cast<unsigned char*>(&record) + part.offset, 0, part.size);
    packed.UnpackRecordIntoCleared(record);
  } else {
    packed.UnpackRecordInto(record);
  }
  held_ = packed;
  feature_->SetSymbology(record);
  return *feature_;
}

const Feature& ReusedFeature::Identifying(const PackedSymbology& packed) {
  Describing(packed);
  return IdentifyingDescribed();
}

const Feature& ReusedFeature::IdentifyingDescribed() {
  feature_->UpdateElementClass(true);
  return *feature_;
}

// All that a fresh Feature's symbology holds before a record is copied over it: zeros. A
// description writes its texts whole, their ends zero-filled, so a text is zero again once the
// characters before its end are. The checks are left as they are: describing a record clears
// them all before it sets any (FeatureSymbology::ResetChecks).
void ReusedFeature::ClearAllButRecord() {
  FeatureSymbology& symbology = feature_->Symbology;
  static_assert(std::is_standard_layout_v<FeatureSymbology>);
  static_assert(offsetof(FeatureSymbology, rec) ==
                    sizeof symbology.iElementClass + sizeof symbology.cFeatureNameA +
                        12 * sizeof symbology.cLevelRangeA + sizeof symbology.iCellPlaceMode +
                        sizeof symbology.cDraftCommandA + sizeof symbology.checks,
                "every field before the record is cleared below or by the description");
  symbology.iElementClass = 0;
  symbology.iCellPlaceMode = 0;
  ClearText(symbology.cFeatureNameA);
  for (auto* range : {&symbology.cLevelRangeA, &symbology.cColourRangeA, &symbology.cWeightRangeA,
                      &symbology.cStyleRangeA, &symbology.cTextWidthRangeA, &symbology.cTextHeightRangeA,
                      &symbology.cTextStyleRangeA, &symbology.cFontRangeA, &symbology.cDimStyleRangeA,
                      &symbology.cDimFontRangeA, &symbology.cLeaderDimStyleRangeA, &symbology.cMleaderStyleRangeA})
    ClearText(*range);
  ClearText(symbology.cDraftCommandA);
}
