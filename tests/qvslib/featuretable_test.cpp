// The tree of a feature table and the all-or-nothing rule of its writers.
#include <gtest/gtest.h>

#include "platform/ui/scripteddriver.h"
#include "qvslib/src/ftm/dictionarycache.h"
#include "tests/qvslib/featuretablefixture.h"

namespace {

using tabletest::FailingWriter;
using tabletest::MakeRow;

class FeatureTableTree : public ::testing::Test {
 protected:
  void SetUp() override {
    DictionaryCache().SetFolder(L"", L"");
    table.SetName(L"Walls");
    tabletest::FillSample(table);
  }
  static std::vector<int> Ids(const std::vector<Feature*>& rows) {
    std::vector<int> ids;
    for (const Feature* row : rows) ids.push_back(row->Id);
    return ids;
  }
  FeatureTable table;
};

TEST_F(FeatureTableTree, PathsWalksAndLookups) {
  const std::vector<std::pair<int, std::wstring>> paths = {
      {2, L"Walls.O'Brien's folder.Straße Ωmega"}, {1, L"Walls.O'Brien's folder"}, {0, L""}, {99, L""}};
  for (const auto& [id, path] : paths) EXPECT_EQ(table.GetFeaturePath(id).str(), path) << id;
  EXPECT_EQ(Ids(table.CollectSubtree(1)), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(Ids(table.CollectLeaves(0)), (std::vector<int>{5, 4, 3, 2}));
  EXPECT_EQ(Ids(table.GetChildFeatures(*table.FindById(0))), (std::vector<int>{1, 4, 5}));
  EXPECT_EQ(table.GetNextId(), 6);
  EXPECT_EQ(table.FindFolderByName(L"o'brien's FOLDER"), table.FindById(1));
  EXPECT_EQ(table.FindFeatureByName(L"o'brien's folder"), nullptr) << "a folder with children is no feature";
  EXPECT_EQ(table.FindFeatureByName(L"LABEL"), table.FindById(4));
  EXPECT_TRUE(table.DeleteSubtree(1));
  EXPECT_EQ(Ids(table.CollectSubtree(0)).size(), 3u);
}

TEST_F(FeatureTableTree, SharedIdsDisplaceRowsAndLoopsEnd) {
  std::unique_ptr<Feature> displaced = table.InsertSorted(4, MakeRow(0, 0, 2, 7, L"New label", L""));
  ASSERT_NE(displaced, nullptr);
  EXPECT_EQ(displaced->Name, CString(L"Label"));
  EXPECT_EQ(table.FindById(4)->Name, CString(L"New label"));

  std::unique_ptr<Feature> replacement = MakeRow(99, 0, 2, 7, L"Nobody", L"");
  EXPECT_FALSE(table.ReplaceFeature(replacement));
  EXPECT_NE(replacement, nullptr);

  table.FindById(5)->Id = 2;
  std::vector<std::unique_ptr<Feature>> duplicates = table.SortById();
  ASSERT_EQ(duplicates.size(), 1u);
  EXPECT_EQ(duplicates[0]->Name, CString(L"Scratch")) << "the first row in list order keeps the Id";

  table.InsertSorted(7, MakeRow(0, 8, 2, 3, L"A", L""));
  table.InsertSorted(8, MakeRow(0, 7, 2, 3, L"B", L""));
  EXPECT_EQ(table.GetFeaturePath(7), CString(L"Walls.B.A"));
  EXPECT_EQ(Ids(table.CollectSubtree(7)), (std::vector<int>{8, 7}));
}

TEST_F(FeatureTableTree, WritersTakeEveryRowOrNone) {
  FailingWriter good(0), failing(1);
  {
    nw::ui::ScriptedDriver driver{"msgbox ok \"ERROR: Couldn't export table 'Walls'\""};
    nw::ui::ScopedUiDriver installed(driver);
    EXPECT_FALSE(table.SaveToAll({&good, &failing}));
    driver.finish();
  }
  EXPECT_EQ(good.abandoned, 1);
  EXPECT_EQ(good.ended, 0);
  EXPECT_EQ(good.features, 1) << "no row is offered after a failed one";

  FailingWriter untouched(0);
  EXPECT_FALSE(table.SaveToAll({&untouched, nullptr}));
  EXPECT_EQ(untouched.begun, 0);

  FailingWriter unnamed(0);
  FeatureTable empty;
  EXPECT_FALSE(empty.SaveTo(&unnamed));
  EXPECT_TRUE(table.SaveTo(&unnamed));
  EXPECT_EQ(unnamed.ended, 1);
  EXPECT_EQ(unnamed.features, 2) << "folders, separators and unsaved rows are not features";
}

TEST_F(FeatureTableTree, KeyinsBeyondWhatTheStoreHoldsFailTheirRow) {
  table.FindById(4)->Keyins = CString(L'k', kMaxStoredKeyinLength + 1);
  FailingWriter writer(0);
  nw::ui::ScriptedDriver driver{"msgbox ok \"at most 1016 can be stored\""};
  nw::ui::ScopedUiDriver installed(driver);
  EXPECT_FALSE(table.SaveTo(&writer));
  driver.finish();
  EXPECT_EQ(writer.abandoned, 1);
}

}  // namespace
