// Feature identification: the first conforming feature by table-map and table order, find next
// over the current space, feature paths with missing ancestors, and xref references.
#include <gtest/gtest.h>

#include "autocad/common/commands.h"
#include "autocad/tools/featuretools.h"
#include "qvslib/src/ftm/feature.h"
#include "qvslib/src/ftm/featuretable.h"
#include "tests/autocad/tools/toolsfixture.h"

namespace {

using FeatureToolsTest = toolstest::DrawingTest;

std::unique_ptr<Feature> FeatureLike(AcDbObjectId sample, int id, const wchar_t* name) {
  AcDbEntity* entity = nullptr;
  EXPECT_EQ(acdbOpenAcDbEntity(entity, sample, AcDb::kForRead), Acad::eOk);
  std::unique_ptr<Feature> feature = NewFeatureFromEntity(id, 0, entity);
  entity->close();
  feature->Name = name;
  return feature;
}

TEST_F(FeatureToolsTest, FirstMatchFollowsTheMapThenTheTable) {
  const AcDbObjectId wall = AddLine(L"Walls");
  const AcDbObjectId road = AddLine(L"Roads", 5);
  FeatureTable first(1), second(2);
  first.SetName(L"A");
  second.SetName(L"B");
  first.AddFeature(FeatureLike(road, 1, L"Road"));
  second.AddFeature(FeatureLike(wall, 1, L"Wall"));
  second.AddFeature(FeatureLike(wall, 2, L"Wall again"));
  const FeatureTableMap tables{{L"B", &second}, {L"A", &first}};
  Commands commands;
  AcDbEntity* entity = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(entity, wall, AcDb::kForRead), Acad::eOk);
  Feature* found = FeatureTools::Instance()->FindMatchingFeature(entity, tables, &commands);
  entity->close();
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Name, L"Wall");
  EXPECT_EQ(first.Features()[0]->Commands, &commands) << "looked at before, so bound";
  EXPECT_EQ(second.Features()[1]->Commands, &GlobalCommands) << "never looked at";
  EXPECT_EQ(FeatureTools::Instance()->FindMatchingFeature(nullptr, tables, &commands), nullptr);
}

TEST_F(FeatureToolsTest, FindNextStopsAtTheEndUntilThePositionIsReset) {
  const AcDbObjectId wall = AddLine(L"Walls");
  AddLine(L"Roads", 5);
  const AcDbObjectId secondWall = AddLine(L"Walls", 9);
  std::unique_ptr<Feature> feature = FeatureLike(wall, 1, L"Wall");
  FeatureTools* tools = FeatureTools::Instance();
  EXPECT_EQ(tools->FindNext(), nullptr) << "no feature to find";
  tools->featureToFind = feature.get();
  const auto next = [tools]() {
    AcDbEntity* entity = tools->FindNext();
    if (entity == nullptr) return AcDbObjectId::kNull;
    const AcDbObjectId id = entity->objectId();
    entity->close();
    return id;
  };
  EXPECT_EQ(next(), wall);
  EXPECT_EQ(next(), secondWall);
  EXPECT_EQ(tools->lastFoundPosition, 3);
  EXPECT_EQ(next(), AcDbObjectId::kNull);
  EXPECT_EQ(tools->lastFoundPosition, 3);
  EXPECT_EQ(next(), AcDbObjectId::kNull);
  tools->lastFoundPosition = 0;
  EXPECT_EQ(next(), wall);
}

TEST_F(FeatureToolsTest, FeaturePathNamesTheAncestorsItFinds) {
  FeatureTable table(4);
  table.SetName(L"Site");
  auto add = [&table](int id, int parent, const wchar_t* name) {
    auto feature = std::make_unique<Feature>();
    feature->Id = id;
    feature->ParentId = parent;
    feature->Name = name;
    table.AddFeature(std::move(feature));
    return table.FindById(id);
  };
  add(0, 0, L"Site");
  add(1, 0, L"Buildings");
  add(2, 1, L"Walls");
  const Feature* outer = add(3, 2, L"Outer");
  const Feature* lost = add(4, 9, L"Lost");
  const FeatureTableMap tables{{L"Site", &table}};
  FeatureTools* tools = FeatureTools::Instance();
  EXPECT_EQ(tools->GetFeaturePath(outer, tables), L"Site.Buildings.Walls.Outer");
  EXPECT_EQ(tools->GetFeaturePath(lost, tables), L"Site.Lost") << "the chain stops at the missing id";
  EXPECT_EQ(tools->GetFeaturePath(outer, FeatureTableMap{}), L"");
}

TEST_F(FeatureToolsTest, OnlyReferencesToExternalBlocksAreXrefs) {
  const AcDbObjectId plainBlock = drawingfixture::AddBlock(*database_, L"Plain");
  const AcDbObjectId xrefBlock = drawingfixture::AddBlock(*database_, L"Outside");
  AcDbBlockTableRecord* record = nullptr;
  ASSERT_EQ(acdbOpenObject(record, xrefBlock, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(record->nwSetIsFromExternalReference(true), Acad::eOk);
  record->close();
  const AcDbObjectId plain = drawingfixture::Append(*database_, new AcDbBlockReference(AcGePoint3d(), plainBlock));
  const AcDbObjectId xref = drawingfixture::Append(*database_, new AcDbBlockReference(AcGePoint3d(), xrefBlock));
  const AcDbObjectId line = AddLine(L"Walls");
  EXPECT_FALSE(Read(plain, [](const AcDbEntity& e) { return IsXrefBlockReference(&e); }));
  EXPECT_TRUE(Read(xref, [](const AcDbEntity& e) { return IsXrefBlockReference(&e); }));
  EXPECT_FALSE(Read(line, [](const AcDbEntity& e) { return IsXrefBlockReference(&e); }));
  EXPECT_FALSE(IsXrefBlockReference(nullptr));
}

}  // namespace
