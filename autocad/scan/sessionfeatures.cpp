/*
 * Keeps features in packed form and unpacks a symbology on demand into one shared buffer. Loading
 * packs each whole feature as the reader delivers it and lets it go before the next, and the table
 * then takes over the packed list. Since every session feature uses that buffer, a reference from
 * Symbology() shows other contents after the next call, so copy out what must outlast it.
 */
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
    // The old stretches must be zeroed before the new ones are written, since the two may overlap.
    // held_ is replaced last, as it tells the next call what to clear.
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

std::unique_ptr<SessionFeatureTable> SessionFeatureTable::Load(const CString& name, int tableIndex) {
  FeatureTable reader(tableIndex);
  std::vector<SessionFeature> features;
  const bool loaded = reader.LoadEach(name, [&features](std::unique_ptr<Feature> feature) {
    SessionFeature packed(*feature);
    PlaceById(features, packed, [](const SessionFeature& held) { return held.Id; });
  });
  if (!loaded) return nullptr;
  return std::unique_ptr<SessionFeatureTable>(new SessionFeatureTable(reader, std::move(features)));
}

SessionFeatureTable::SessionFeatureTable(const FeatureTable& held)
    : SessionFeatureTable(held, [&held] {
        // Built by a lambda called on the spot, so that the private constructor gets a finished
        // list; the table packed from stays whole.
        std::vector<SessionFeature> features;
        features.reserve(held.Features().size());
        for (const std::unique_ptr<Feature>& feature : held.Features()) features.emplace_back(*feature);
        return features;
      }()) {}

SessionFeatureTable::SessionFeatureTable(const FeatureTable& source, std::vector<SessionFeature> features)
    : name_(source.GetName()),
      dataSourceName_(source.GetDataSourceName()),
      tableIndex_(source.GetTableIndex()),
      features_(std::move(features)) {}
