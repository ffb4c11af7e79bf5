// Deep clone and wblock clone between databases, wblock, insert as a block, purge.
#include <gtest/gtest.h>

#include "platform/cad/dbclone.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbmain.h"
#include "platform/cad/dbsymtb.h"
#include "tests/support/checkscripts.h"
#include "tests/support/testenv.h"

namespace {

AcDbObjectId addLayer(AcDbDatabase& db, const wchar_t* name, Adesk::UInt16 colour) {
  AcDbLayerTable* layers = nullptr;
  EXPECT_EQ(db.getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
  auto* layer = new AcDbLayerTableRecord;
  layer->setName(name);
  AcCmColor c;
  c.setColorIndex(colour);
  layer->setColor(c);
  AcDbObjectId id;
  EXPECT_EQ(layers->add(id, layer), Acad::eOk);
  layer->close();
  layers->close();
  return id;
}

AcDbObjectId addEntity(AcDbDatabase& db, AcDbEntity* entity, const wchar_t* layer, AcDbObjectId space = AcDbObjectId()) {
  AcDbBlockTableRecord* block = nullptr;
  EXPECT_EQ(acdbOpenObject(block, space.isNull() ? db.modelSpaceId() : space, AcDb::kForWrite), Acad::eOk);
  entity->setLayer(layer);
  AcDbObjectId id;
  EXPECT_EQ(block->appendAcDbEntity(id, entity), Acad::eOk);
  entity->close();
  block->close();
  return id;
}

Adesk::UInt16 layerColour(AcDbObjectId id) {
  AcDbLayerTableRecord* layer = nullptr;
  EXPECT_EQ(acdbOpenObject(layer, id, AcDb::kForRead), Acad::eOk);
  Adesk::UInt16 colour = layer->color().colorIndex();
  layer->close();
  return colour;
}

AcDbObjectId cloneOf(const AcDbIdMapping& map, AcDbObjectId source, bool* cloned = nullptr) {
  AcDbIdPair pair(source, AcDbObjectId(), false);
  EXPECT_TRUE(map.compute(pair));
  if (cloned) *cloned = pair.isCloned();
  return pair.value();
}

class Clone : public ::testing::Test {
 protected:
  void SetUp() override {
    walls = addLayer(source, L"WALLS", 1);
    addLayer(source, L"ONLY", 2);
    line = addEntity(source, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)), L"WALLS");
    circle = addEntity(source, new AcDbCircle(AcGePoint3d(5, 5, 0), AcGeVector3d(0, 0, 1), 2), L"ONLY");
    targetWalls = addLayer(target, L"walls", 5);
  }
  AcDbDatabase source{true, true}, target{true, true};
  AcDbObjectId walls, line, circle, targetWalls;
};

TEST_F(Clone, DuplicateRecordsAreKeptOrReplacedByRule) {
  AcDbIdMapping ignore;
  ASSERT_EQ(source.wblockCloneObjects({walls}, target.layerTableId(), ignore, AcDb::kDrcIgnore), Acad::eOk);
  bool cloned = true;
  EXPECT_EQ(cloneOf(ignore, walls, &cloned), targetWalls);
  EXPECT_FALSE(cloned);
  EXPECT_EQ(layerColour(targetWalls), 5);
  AcDbHandle handle = targetWalls.handle();
  AcDbIdMapping replace;
  ASSERT_EQ(source.wblockCloneObjects({walls}, target.layerTableId(), replace, AcDb::kDrcReplace), Acad::eOk);
  EXPECT_EQ(cloneOf(replace, walls, &cloned), targetWalls);
  EXPECT_TRUE(cloned);
  EXPECT_EQ(layerColour(targetWalls), 1);
  EXPECT_EQ(targetWalls.handle(), handle);
  EXPECT_EQ(replace.destDb(), &target);
}

TEST_F(Clone, EntitiesBringTheRecordsTheyUse) {
  AcDbIdMapping map;
  ASSERT_EQ(source.wblockCloneObjects({line, circle}, target.modelSpaceId(), map, AcDb::kDrcIgnore), Acad::eOk);
  AcDbObjectId lineCopy = cloneOf(map, line), circleCopy = cloneOf(map, circle);
  ASSERT_EQ(lineCopy.database(), &target);
  AcDbLine* copied = nullptr;
  ASSERT_EQ(acdbOpenObject(copied, lineCopy, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(copied->endPoint().x, 10);
  EXPECT_EQ(copied->ownerId(), target.modelSpaceId());
  copied->close();
  AcDbLayerTable* layers = nullptr;
  ASSERT_EQ(target.getLayerTable(layers), Acad::eOk);
  EXPECT_TRUE(layers->has(L"ONLY"));
  layers->close();
  EXPECT_EQ(layerColour(targetWalls), 5);  // the target's own record is used
  EXPECT_NE(circleCopy.handle(), AcDbHandle());
  // Within one database a deep clone gives a new object with the same state.
  AcDbIdMapping same;
  ASSERT_EQ(source.deepCloneObjects({line}, source.modelSpaceId(), same), Acad::eOk);
  AcDbObjectId twin = cloneOf(same, line);
  EXPECT_NE(twin, line);
  EXPECT_EQ(twin.database(), &source);
}

TEST_F(Clone, WblockOfIdsAuditsCleanAndInsertMakesABlock) {
  nwtest::TempDir dir;
  AcDbBlockTableRecord* blockRecord = new AcDbBlockTableRecord;
  blockRecord->setName(L"MARK");
  AcDbBlockTable* blocks = nullptr;
  ASSERT_EQ(source.getBlockTable(blocks, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId markId;
  ASSERT_EQ(blocks->add(markId, blockRecord), Acad::eOk);
  blockRecord->close();
  blocks->close();
  addEntity(source, new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 1), L"ONLY", markId);
  AcDbObjectId reference = addEntity(source, new AcDbBlockReference(AcGePoint3d(20, 0, 0), markId), L"WALLS");

  AcDbDatabase* written = nullptr;
  ASSERT_EQ(source.wblock(written, {line, reference}, AcGePoint3d(1, 2, 0)), Acad::eOk);
  std::unique_ptr<AcDbDatabase> out(written);
  std::filesystem::path file = dir / "wblock.dxf";
  ASSERT_EQ(out->saveAs(file.wstring().c_str()), Acad::eOk);
  nwtest::RunResult audit = nwtest::dxfAudit(file);
  EXPECT_EQ(audit.exitCode, 0) << audit.out << audit.err;
  AcDbBlockTable* outBlocks = nullptr;
  ASSERT_EQ(out->getBlockTable(outBlocks), Acad::eOk);
  EXPECT_TRUE(outBlocks->has(L"MARK"));
  outBlocks->close();

  std::string before = source.nwDxfText();
  AcDbDatabase* whole = nullptr;
  ASSERT_EQ(source.wblock(whole), Acad::eOk);
  EXPECT_EQ(std::unique_ptr<AcDbDatabase>(whole)->nwDxfText(), before);
  AcDbObjectId partId;
  ASSERT_EQ(target.insert(partId, L"PART", &source), Acad::eOk);
  EXPECT_EQ(source.nwDxfText(), before);
  AcDbBlockTableRecord* part = nullptr;
  ASSERT_EQ(acdbOpenObject(part, partId, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(part->nwEntityIds().size(), 3u);
  part->close();
  EXPECT_EQ(target.insert(partId, L"PART", &source), Acad::eDuplicateRecordName);
  ASSERT_EQ(target.insert(AcGeMatrix3d::translation(AcGeVector3d(100, 0, 0)), &source), Acad::eOk);
  std::filesystem::path inserted = dir / "inserted.dxf";
  ASSERT_EQ(target.saveAs(inserted.wstring().c_str()), Acad::eOk);
  audit = nwtest::dxfAudit(inserted);
  EXPECT_EQ(audit.exitCode, 0) << audit.out << audit.err;
}

TEST(CloneFiles, WblockOfADrawingsEntitiesAuditsClean) {
  // Block references with attributes, dimensions in blocks, hatches: everything they own and
  // use comes along.
  nwtest::TempDir dir;
  for (const char* name : {"multi_insert_with_attribs.dxf", "dimension_in_block.dxf", "hatches_1.dxf"}) {
    AcDbDatabase source(false, true);
    ASSERT_EQ(source.readDwgFile((nwtest::corpusDir() / name).wstring().c_str()), Acad::eOk) << name;
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, source.modelSpaceId(), AcDb::kForRead), Acad::eOk);
    std::vector<AcDbObjectId> ids = space->nwEntityIds();
    space->close();
    AcDbDatabase* written = nullptr;
    ASSERT_EQ(source.wblock(written, AcDbObjectIdArray(ids.begin(), ids.end()), AcGePoint3d()), Acad::eOk) << name;
    std::unique_ptr<AcDbDatabase> out(written);
    std::filesystem::path file = dir / name;
    ASSERT_EQ(out->saveAs(file.wstring().c_str()), Acad::eOk);
    nwtest::RunResult audit = nwtest::dxfAudit(file);
    EXPECT_EQ(audit.exitCode, 0) << name << audit.out << audit.err;
    AcDbBlockTableRecord* copied = nullptr;
    ASSERT_EQ(acdbOpenObject(copied, out->modelSpaceId(), AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(copied->nwEntityIds().size(), ids.size()) << name;
    copied->close();
  }
}

TEST(CloneFiles, InsertingTwiceKeepsAnonymousBlocksApart) {
  nwtest::TempDir dir;
  AcDbDatabase source(false, true), target(true, true);
  ASSERT_EQ(source.readDwgFile((nwtest::corpusDir() / "dimension_in_block.dxf").wstring().c_str()), Acad::eOk);
  AcDbObjectId first, second;
  ASSERT_EQ(target.insert(first, L"FIRST", &source), Acad::eOk);
  ASSERT_EQ(target.insert(second, L"SECOND", &source), Acad::eOk);
  std::filesystem::path file = dir / "twice.dxf";
  ASSERT_EQ(target.saveAs(file.wstring().c_str()), Acad::eOk);
  nwtest::RunResult audit = nwtest::dxfAudit(file);
  EXPECT_EQ(audit.exitCode, 0) << audit.out << audit.err;
}

TEST_F(Clone, PurgeKeepsWhatIsReferenced) {
  AcDbObjectId unused = addLayer(source, L"UNUSED", 3);
  AcDbLayerTable* layers = nullptr;
  ASSERT_EQ(source.getLayerTable(layers), Acad::eOk);
  AcDbObjectIdArray ids;
  for (AcDbObjectId id : layers->nwRecordIds()) ids.append(id);
  layers->close();
  ASSERT_EQ(source.purge(ids), Acad::eOk);
  EXPECT_EQ(ids, AcDbObjectIdArray({unused}));
}

}  // namespace
