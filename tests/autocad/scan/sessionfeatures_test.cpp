// A session feature gives its loaded feature's symbology back byte for byte, whichever session
// feature was unpacked before it: nothing of another feature's symbology is left behind. A session
// table loaded feature by feature holds what the loaded table holds.
#include "autocad/scan/sessionfeatures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "qvslib/src/ftm/elementclass.h"
#include "tests/autocad/scan/enginefixture.h"

namespace {

bool SameBytes(const FeatureSymbology& a, const FeatureSymbology& b) {
  return std::memcmp(static_cast<const void*>(&a), static_cast<const void*>(&b), sizeof a) == 0;
}

TEST(SessionFeatureTable, GivesEachSymbologyBackWhateverWasUnpackedBefore) {
  FeatureTable loaded(3);
  const auto add = [&](int id, const wchar_t* layer, const wchar_t* command, int lastCheck) {
    auto feature = std::make_unique<Feature>();
    feature->Id = id;
    feature->Name.Format(L"F%d", id);
    feature->Symbology.rec.elm.iType = 3;
    SetText(feature->Symbology.rec.cLevelNameA, layer);
    SetText(feature->Symbology.cDraftCommandA, command);
    feature->Symbology.Check(lastCheck) = 1;
    loaded.AddFeature(std::move(feature));
  };
  // Long texts against short ones and a check slot at the end: stretches that one feature has
  // and the next has not.
  add(1, L"A long layer name that reaches far into the record", L"_PLINE and more words", bCheckGraphicGroup);
  add(2, L"B", L"", bCheckColour);
  add(3, L"", L"_LINE", bCheckClass);
  std::vector<const Feature*> originals;
  for (const auto& feature : loaded.Features()) originals.push_back(feature.get());

  const SessionFeatureTable table(loaded);
  ASSERT_EQ(table.Features().size(), originals.size());
  EXPECT_EQ(table.GetTableIndex(), 3);
  for (const std::size_t order : {0u, 1u, 2u, 1u, 0u, 2u, 0u}) {
    const SessionFeature& feature = table.Features()[order];
    EXPECT_EQ(feature.Id, originals[order]->Id);
    EXPECT_EQ(feature.Name, originals[order]->Name);
    EXPECT_EQ(feature.TableIndex, 3);
    EXPECT_TRUE(SameBytes(feature.Symbology(), originals[order]->Symbology)) << "feature " << order;
  }
}

using SessionLoad = enginetest::EngineTest;

TEST_F(SessionLoad, HoldsTheFeaturesOfTheLoadedTableInItsOrder) {
  StoreTable(L"Site", {{3, L"Wall", L"active level Walls;active color 1;place line"},
                       {17, L"Label", L"active level Notes;wordprocessor place text icon", 2, {17, 7}},
                       {2, L"Door", L"active level Doors;place cell icon"}});
  FeatureTable whole(4);
  ASSERT_TRUE(whole.Load(L"Site"));
  const std::unique_ptr<SessionFeatureTable> table = SessionFeatureTable::Load(L"Site", 4);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->GetName(), whole.GetName());
  EXPECT_EQ(table->GetDataSourceName(), whole.GetDataSourceName());
  EXPECT_EQ(table->GetTableIndex(), 4);
  ASSERT_EQ(table->Features().size(), whole.Features().size());
  for (std::size_t i = 0; i < whole.Features().size(); ++i) {
    const SessionFeature& feature = table->Features()[i];
    const Feature& loaded = *whole.Features()[i];
    EXPECT_EQ(feature.Id, loaded.Id);
    EXPECT_EQ(feature.Flags, loaded.Flags);
    EXPECT_EQ(feature.Name, loaded.Name);
    EXPECT_EQ(feature.TableIndex, 4);
    EXPECT_TRUE(SameBytes(feature.Symbology(), loaded.Symbology)) << "feature " << i;
  }
  EXPECT_EQ(SessionFeatureTable::Load(L"Missing", 1), nullptr);
  EXPECT_EQ(SessionFeatureTable::Load(L"Bad'name", 1), nullptr);
}

}  // namespace
