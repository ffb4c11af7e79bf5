// FeatureCandidates: the features of the session tables a symbology may conform to in the match
// form, found through an index instead of by trying every feature.
//
// Each feature is filed under the raw element types it accepts (every type for a feature of all
// classes) and the values it requires exactly of the fields every comparison checks: layer and
// linetype (names without case), colour and weight — a field counts while its check is on and no
// range can widen it. A symbology's candidates are the features filed under its type and values,
// in the tables' order (tables in load order, features as listed). A feature left out cannot
// conform to it, so the first candidate that conforms is the first feature that does. A reference
// to an external drawing, which conforms to a block feature whatever its fields, gets every feature
// as a candidate. Commands and separators conform to nothing and are never candidates.
//
// Built over the tables as they stand, for one ranges setting: make it anew when either changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "autocad/scan/sessionfeatures.h"
#include "autocad/symbology/bytekeytable.h"
#include "autocad/symbology/symbology.h"

class FeatureCandidates {
 public:
  FeatureCandidates(const std::vector<std::unique_ptr<SessionFeatureTable>>& tables, bool useRanges);

  bool UsesRanges() const { return useRanges_; }
  // The candidates for the symbology in the tables' order; valid until the next call.
  const std::vector<const SessionFeature*>& For(const Symbology& symbology);

 private:
  // The exactly required fields of a feature, as bits.
  enum Field : unsigned { kLayer = 1, kLinetype = 2, kColour = 4, kWeight = 8 };
  // The type slot of features that accept every raw type.
  static constexpr int kEveryType = -1;

  struct FieldHashes {
    std::size_t of[4];
  };
  static FieldHashes HashesOf(const SymbologyRecord& record);
  static std::size_t KeyOf(int typeSlot, unsigned fields, const FieldHashes& hashes);
  // The positions filed under a key: a stretch of filed_, ascending.
  struct Filed {
    std::uint32_t first;
    std::uint32_t count;
  };
  static std::string_view BytesOf(const std::size_t& key) {
    return std::string_view(static_cast<const char*>(static_cast<const void*>(&key)), sizeof key);
  }
  unsigned ExactFields(const FeatureSymbology& symbology) const;

  bool useRanges_;
  std::vector<const SessionFeature*> features_;  // every feature that can conform, in the tables' order
  // Looked up for every group of a walk: one cache line a key, where a map of nodes reads several.
  ByteKeyTable<Filed> positions_;
  std::vector<std::uint32_t> filed_;
  std::vector<unsigned> fieldSets_;  // the field sets some feature is filed under
  std::vector<std::uint32_t> found_;
  std::vector<const SessionFeature*> candidates_;
};
