/*
 * Narrows the features a symbology must be compared with by hashing the fields they require
 * exactly. The constructor files each feature's position under keys made of type slot, field set
 * and field hashes; For rebuilds the same keys from a symbology and gathers the positions found.
 * Both sides must build keys through HashesOf and KeyOf alike, or conforming features would be
 * missed. A chance hash collision only adds a candidate, so the caller still has to compare each
 * one. The index holds plain pointers into the session tables, which must outlive it.
 */
#include "autocad/scan/featurecandidates.h"

#include <algorithm>
#include <utility>

#include "autocad/symbology/mainfieldshash.h"
#include "qvslib/src/ftm/elementclass.h"

namespace {

void Mix(std::size_t& key, std::size_t value) { key ^= value + 0x9e3779b97f4a7c15ULL + (key << 6) + (key >> 2); }

}  // namespace

FeatureCandidates::FeatureCandidates(const std::vector<std::unique_ptr<SessionFeatureTable>>& tables,
                                     bool useRanges)
    : useRanges_(useRanges) {
  // (key, position) in the order the features are filed, then grouped by key.
  std::vector<std::pair<std::size_t, std::uint32_t>> keyed;
  for (const std::unique_ptr<SessionFeatureTable>& table : tables) {
    if (!table) continue;
    for (const SessionFeature& feature : table->Features()) {
      const FeatureSymbology& symbology = feature.Symbology();
      const int elementClass = symbology.iElementClass;
      if (elementClass == FEATURETYPE_COMMAND || elementClass == FEATURETYPE_SEPARATOR) continue;
      const auto position = static_cast<std::uint32_t>(features_.size());
      features_.push_back(&feature);
      const unsigned fields = ExactFields(symbology);
      if (std::find(fieldSets_.begin(), fieldSets_.end(), fields) == fieldSets_.end()) fieldSets_.push_back(fields);
      const FieldHashes hashes = HashesOf(symbology.rec);
      // A feature of all classes gets one key in the kEveryType slot instead of one for each raw
      // type, which is why For looks in that slot as well as in the symbology's own.
      if (elementClass == FEATURETYPE_ALL) {
        keyed.emplace_back(KeyOf(kEveryType, fields, hashes), position);
        continue;
      }
      for (int type = 0; type < kRawTypeSlots; ++type)
        if (symbology.AcceptsType(type)) keyed.emplace_back(KeyOf(type, fields, hashes), position);
    }
  }
  // Sorting the pairs brings equal keys together and leaves the positions within each key
  // ascending, so one stretch of filed_ serves each key.
  std::sort(keyed.begin(), keyed.end());
  filed_.reserve(keyed.size());
  for (std::size_t i = 0; i < keyed.size();) {
    const std::size_t key = keyed[i].first;
    const auto first = static_cast<std::uint32_t>(filed_.size());
    for (; i < keyed.size() && keyed[i].first == key; ++i) filed_.push_back(keyed[i].second);
    positions_.Add(BytesOf(key), Filed{first, static_cast<std::uint32_t>(filed_.size()) - first});
  }
}

const std::vector<const SessionFeature*>& FeatureCandidates::For(const Symbology& symbology) {
  candidates_.clear();
  const SymbologyRecord& record = symbology.record;
  if (record.elm.cell.iCellType == kExternalReferenceCellType && symbology.xrefStrict == 0) {
    candidates_ = features_;
    return candidates_;
  }
  found_.clear();
  const FieldHashes hashes = HashesOf(record);
  const int type = record.elm.iType;
  // The field set is part of the key, so each distinct set needs its own lookups: features
  // requiring only a layer and features requiring layer and colour lie under different keys.
  for (unsigned fields : fieldSets_) {
    for (int slot : {kEveryType, type}) {
      // A raw type outside the slots can still match features filed for every type.
      if (slot != kEveryType && (slot < 0 || slot >= kRawTypeSlots)) continue;
      const std::size_t key = KeyOf(slot, fields, hashes);
      if (const Filed* filed = positions_.Find(BytesOf(key)))
        found_.insert(found_.end(), filed_.begin() + filed->first, filed_.begin() + filed->first + filed->count);
    }
  }
  // Keys of different buckets may meet by chance: a feature is then found twice.
  std::sort(found_.begin(), found_.end());
  found_.erase(std::unique(found_.begin(), found_.end()), found_.end());
  for (std::uint32_t position : found_) candidates_.push_back(features_[position]);
  return candidates_;
}

FeatureCandidates::FieldHashes FeatureCandidates::HashesOf(const SymbologyRecord& record) {
  return {{NameHash(TextViewOf(record.cLevelNameA)), NameHash(TextViewOf(record.cLineStyleNameA)),
           static_cast<std::size_t>(record.iColour), static_cast<std::size_t>(record.iWeight)}};
}

std::size_t FeatureCandidates::KeyOf(int typeSlot, unsigned fields, const FieldHashes& hashes) {
  // Adding 1 turns slot -1 into 0, and the factor 16 leaves the low four bits to the field set:
  // type 3 with layer and colour (1 + 4) starts at 4 * 16 + 5 = 69. The order of the hashes in
  // FieldHashes must follow the bits of Field.
  std::size_t key = static_cast<std::size_t>(typeSlot + 1) * 16 + fields;
  for (unsigned field = 0; field < 4; ++field)
    if (fields & (1u << field)) Mix(key, hashes.of[field]);
  return key;
}

// A field whose range check is on counts as exact only when ranges are not in use. Leaving a field
// out is the cautious direction, as it yields more candidates; a feature with no exact field gives
// 0 and is found by type alone.
unsigned FeatureCandidates::ExactFields(const FeatureSymbology& symbology) const {
  const auto exact = [&](int check, int range) {
    return symbology.Check(check) != 0 && !(useRanges_ && symbology.Check(range) != 0);
  };
  unsigned fields = 0;
  if (exact(bCheckLevel, bRangeLevel)) fields |= kLayer;
  if (exact(bCheckStyle, bRangeStyle)) fields |= kLinetype;
  if (exact(bCheckColour, bRangeColour)) fields |= kColour;
  if (exact(bCheckWeight, bRangeWeight)) fields |= kWeight;
  return fields;
}
