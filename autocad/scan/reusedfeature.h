// ReusedFeature: one Feature that describes records one after the other, made in place of the
// last one: a fresh Feature clears and allocates some 50 KB, and a walk describes and compares
// every group it founds.
//
// Promises: each feature it gives is, field for field, what Feature::SetSymbology makes of a
// fresh Feature with the record (and, identifying, what UpdateElementClass(true) then makes of
// it); valid until the next description. After a packed record, only the words it held and those
// the checks write are cleared, and only the next packed record's own words written.
#pragma once

#include <memory>
#include <optional>

#include "autocad/symbology/packedsymbology.h"
#include "qvslib/src/ftm/feature.h"

class ReusedFeature {
 public:
  ReusedFeature();
  ReusedFeature(const ReusedFeature&) = delete;
  ReusedFeature& operator=(const ReusedFeature&) = delete;

  const Feature& Describing(const SymbologyRecord& record);
  // The same of a packed record, unpacked where the feature keeps its record (a feature's record
  // is not copied onto itself).
  const Feature& Describing(const PackedSymbology& packed);
  // The feature the identity form of the comparison is made against.
  const Feature& Identifying(const PackedSymbology& packed);
  // The same of the record last described, made from its description in place.
  const Feature& IdentifyingDescribed();

 private:
  void ClearAllButRecord();

  std::unique_ptr<Feature> feature_;
  // The packed record last described, while the feature's record is that one's as described.
  std::optional<PackedSymbology> held_;
};
