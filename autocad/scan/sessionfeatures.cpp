#include "autocad/scan/sessionfeatures.h"

#include <cstdint>
#include <memory>

namespace {

constexpr std::size_t kSymbologyWords = sizeof(FeatureSymbology) / sizeof(std::uint32_t);
static_assert(sizeof(FeatureSymbology) % sizeof(std::uint32_t) == 0, "a symbology packs in whole words");

// The one symbology session features unpack into. It is zero but for the stretches of the last
// one unpacked, so each unpacking clears and writes those stretches alone.
class UnpackedSymbology {
 public:
  const FeatureSymbology& Unpack(const ZeroRuns& packed) {
    held_.ClearLiteralsIn(symbology_.get());
    packed.WriteLiteralsInto(symbology_.get());
    held_ = packed;
    return *symbology_;
  }

 private:
  const std::unique_ptr<FeatureSymbology> symbology_ = std::make_unique<FeatureSymbology>();
  ZeroRuns held_;
};

UnpackedSymbology& TheUnpackedSymbology() {
  static UnpackedSymbology unpacked;
  return unpacked;
}

}  // namespace

SessionFeature::SessionFeature(const Feature& feature)
    : Id(feature.Id),
      Flags(feature.Flags),
      TableIndex(feature.TableIndex),
      Name(feature.Name),
      symbology_(&feature.Symbology, kSymbologyWords) {}

const FeatureSymbology& SessionFeature::Symbology() const { return TheUnpackedSymbology().Unpack(symbology_); }

SessionFeatureTable::SessionFeatureTable(const FeatureTable& loaded)
    : name_(loaded.GetName()), dataSourceName_(loaded.GetDataSourceName()), tableIndex_(loaded.GetTableIndex()) {
  features_.reserve(loaded.Features().size());
  for (const std::unique_ptr<Feature>& feature : loaded.Features()) features_.emplace_back(*feature);
}
