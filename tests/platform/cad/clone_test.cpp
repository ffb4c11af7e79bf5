// Deep clone and wblock clone between databases, wblock, insert as a block, purge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/cad/dbclone.h"
#include "platform/cad/dbdict.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbfiler.h"
#include "platform/cad/dbmain.h"
#include "platform/cad/dbreactor.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/dbundo.h"
#include "tests/platform/cad/recordfixture.h"
#include "tests/support/checkscripts.h"
#include "tests/support/testenv.h"

namespace {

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

// A block MARK of one circle on ONLY in the database, and a reference to it on WALLS in model
// space; the reference's id.
AcDbObjectId addMarkBlockAndReference(AcDbDatabase& db) {
  AcDbBlockTableRecord* mark = new AcDbBlockTableRecord;
  mark->setName(L"MARK");
  AcDbBlockTable* blocks = nullptr;
  EXPECT_EQ(db.getBlockTable(blocks, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId markId;
  EXPECT_EQ(blocks->add(markId, mark), Acad::eOk);
  mark->close();
  blocks->close();
  addEntity(db, new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 1), L"ONLY", markId);
  return addEntity(db, new AcDbBlockReference(AcGePoint3d(20, 0, 0), markId), L"WALLS");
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

// A map made room for one drawing's objects also holds keys of another drawing, whose handles
// are the same numbers, and keeps its pairs in order through a change and a removal.
TEST_F(Clone, AMapMadeRoomForADrawingKeepsEveryKeyApart) {
  AcDbIdMapping map;
  map.nwReserve(source);
  const AcDbObjectId sameHandle = target.modelSpaceId();
  ASSERT_EQ(sameHandle.handle(), source.modelSpaceId().handle());
  map.assign(AcDbIdPair(line, circle, true));
  map.assign(AcDbIdPair(sameHandle, targetWalls, false));
  map.assign(AcDbIdPair(source.modelSpaceId(), sameHandle, false));
  map.assign(AcDbIdPair(walls, targetWalls, true));
  EXPECT_EQ(cloneOf(map, sameHandle), targetWalls);
  EXPECT_EQ(cloneOf(map, source.modelSpaceId()), sameHandle);
  AcDbIdPair missing(circle, AcDbObjectId(), false);
  EXPECT_FALSE(map.compute(missing));

  map.assign(AcDbIdPair(line, walls, false));
  EXPECT_TRUE(map.del(sameHandle));
  EXPECT_FALSE(map.del(sameHandle));
  ASSERT_EQ(map.nwPairs().size(), 3u);
  EXPECT_EQ(map.nwPairs()[0].key(), line);
  EXPECT_EQ(map.nwPairs()[1].key(), source.modelSpaceId());
  EXPECT_EQ(map.nwPairs()[2].key(), walls);
  bool cloned = true;
  EXPECT_EQ(cloneOf(map, line, &cloned), walls);
  EXPECT_FALSE(cloned) << "assigning a key again replaces its pair in its place";
  EXPECT_EQ(cloneOf(map, walls), targetWalls);
  EXPECT_EQ(cloneOf(map, source.modelSpaceId()), sameHandle);
}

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

// A record a copy brought along belongs to the target's table, so that a copy made from the
// target in turn (a block library's model space held as a block, then copied into a drawing)
// brings it along again.
TEST_F(Clone, RecordsACopyBroughtComeAlongWithTheNextCopy) {
  AcDbIdMapping first;
  ASSERT_EQ(source.wblockCloneObjects({circle}, target.modelSpaceId(), first, AcDb::kDrcIgnore), Acad::eOk);
  AcDbLayerTableRecord* only = nullptr;
  AcDbLayerTable* layers = nullptr;
  ASSERT_EQ(target.getLayerTable(layers), Acad::eOk);
  ASSERT_EQ(layers->getAt(L"ONLY", only, AcDb::kForRead), Acad::eOk);
  layers->close();
  EXPECT_EQ(only->ownerId(), target.layerTableId());
  only->close();

  AcDbDatabase third(true, true);
  AcDbIdMapping second;
  ASSERT_EQ(target.wblockCloneObjects({cloneOf(first, circle)}, third.modelSpaceId(), second, AcDb::kDrcIgnore), Acad::eOk);
  ASSERT_EQ(third.getLayerTable(layers), Acad::eOk);
  EXPECT_TRUE(layers->has(L"ONLY"));
  layers->close();
}

TEST_F(Clone, WblockOfIdsAuditsCleanAndInsertMakesABlock) {
  nwtest::TempDir dir;
  const AcDbObjectId reference = addMarkBlockAndReference(source);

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

struct AppendedObjects : AcDbDatabaseReactor {
  void objectAppended(const AcDbDatabase*, const AcDbObject* object) override { ids.push_back(object->objectId()); }
  std::vector<AcDbObjectId> ids;
};

// Inserting a drawing of a block tells the target's reactors of the copies alone, each once, and
// the block's copy takes the handles a block made there would: undone, the target is as it was
// (its next handle too), and redone as the insert left it.
TEST_F(Clone, AnInsertedBlockTellsItsCopiesAloneAndUndoesToTheSameHandles) {
  addMarkBlockAndReference(source);

  const std::string before = target.nwDxfText();
  AppendedObjects reactor;
  target.addReactor(&reactor);
  nw::cad::UndoJournal& undo = target.nwUndo();
  undo.beginGroup();
  AcDbObjectId partId;
  ASSERT_EQ(target.insert(partId, L"PART", &source), Acad::eOk);
  undo.endGroup();
  target.removeReactor(&reactor);
  const std::string inserted = target.nwDxfText();

  std::vector<AcDbObjectId> unique = reactor.ids;
  std::sort(unique.begin(), unique.end());
  EXPECT_EQ(std::unique(unique.begin(), unique.end()), unique.end());
  for (AcDbObjectId id : reactor.ids) {
    AcDbObject* object = nullptr;
    EXPECT_EQ(acdbOpenAcDbObject(object, id, AcDb::kForRead), Acad::eOk) << id.handle().value();
    if (object) object->close();
  }

  ASSERT_EQ(undo.undoGroups(1), 1);
  EXPECT_EQ(target.nwDxfText(), before);
  ASSERT_TRUE(undo.redoGroup());
  EXPECT_EQ(target.nwDxfText(), inserted);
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

resbuf* textNode(int code, const std::wstring& text) {
  resbuf* node = acutNewRb(code);
  node->resval.rstring = new ACHAR[text.size() + 1];
  std::wcscpy(node->resval.rstring, text.c_str());
  return node;
}

std::string handleOf(AcDbObjectId id) {
  const std::wstring text = id.handle().text();  // hexadecimal digits only
  return std::string(text.begin(), text.end());
}

// A line whose xdata (application "PEGS") and application groups ("{PEGS" with a pointer) both
// name a circle that is cloned after it, read from a file so the groups are as another
// program wrote them.
struct TaggedDrawing {
  AcDbDatabase db{false, true};
  AcDbObjectId line, circle;
};

// The drawing's line carries xdata of application PEGS ("peg", then a handle of the circle, then
// `moreXdata` as DXF text) and a PEGS application group pointing at the circle.
void readTaggedDrawing(TaggedDrawing& tagged, const std::filesystem::path& file, const std::string& moreXdata = "") {
  AcDbDatabase made(true, true);
  AcDbRegAppTable* apps = nullptr;
  ASSERT_EQ(made.getRegAppTable(apps, AcDb::kForWrite), Acad::eOk);
  auto* app = new AcDbRegAppTableRecord;
  app->setName(L"PEGS");
  ASSERT_EQ(apps->add(app), Acad::eOk);
  app->close();
  apps->close();
  AcDbObjectId line = addEntity(made, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)), L"0");
  AcDbObjectId circle = addEntity(made, new AcDbCircle(AcGePoint3d(5, 5, 0), AcGeVector3d(0, 0, 1), 2), L"0");
  AcDbEntity* entity = nullptr;
  ASSERT_EQ(acdbOpenObject(entity, line, AcDb::kForWrite), Acad::eOk);
  nw::ResbufList xdata(textNode(1001, L"PEGS"));
  xdata->rbnext = textNode(1000, L"peg");
  xdata->rbnext->rbnext = textNode(1005, circle.handle().text());
  ASSERT_EQ(entity->setXData(xdata.get()), Acad::eOk);
  entity->close();
  std::string text = made.nwDxfText();
  const std::string lineStart = "LINE\n  5\n" + handleOf(line) + "\n";
  std::size_t at = text.find(lineStart);
  ASSERT_NE(at, std::string::npos);
  text.insert(at + lineStart.size(), "102\n{PEGS\n330\n" + handleOf(circle) + "\n102\n}\n");
  const std::string pegs = "1005\n" + handleOf(circle) + "\n";
  at = text.find(pegs, at);
  ASSERT_NE(at, std::string::npos);
  text.insert(at + pegs.size(), moreXdata);
  std::ofstream(file, std::ios::binary) << text;
  ASSERT_EQ(tagged.db.readDwgFile(file.wstring().c_str()), Acad::eOk) << tagged.db.nwLastError();
  tagged.line = line;
  tagged.circle = circle;
  ASSERT_EQ(tagged.db.getAcDbObjectId(tagged.line, false, line.handle()), Acad::eOk);
  ASSERT_EQ(tagged.db.getAcDbObjectId(tagged.circle, false, circle.handle()), Acad::eOk);
}

// The handle after the first group of code in the DXF groups of an object, from start on.
std::string valueAfter(const nw::cad::GroupList& groups, int code, const std::string& start = {}) {
  bool started = start.empty();
  for (const nw::cad::Group& g : groups) {
    if (!started && g.code == 102 && g.value == start) started = true;
    else if (started && g.code == code) return g.value;
  }
  return {};
}

// Each group as its code and value text, comparable.
std::vector<std::pair<int, std::string>> codesAndValues(const nw::cad::GroupList& groups) {
  std::vector<std::pair<int, std::string>> out;
  for (const nw::cad::Group& g : groups) out.emplace_back(g.code, std::string(g.value));
  return out;
}

TEST(CloneTags, XdataAndApplicationGroupsComeAlongWithTheirReferencesTranslated) {
  nwtest::TempDir dir;
  TaggedDrawing tagged;
  ASSERT_NO_FATAL_FAILURE(readTaggedDrawing(tagged, dir / "tagged.dxf"));
  struct Case {
    const char* name;
    bool otherDatabase;
  };
  for (Case c : {Case{"deep clone within the drawing", false}, Case{"wblock clone into another", true}}) {
    SCOPED_TRACE(c.name);
    AcDbDatabase other(true, true);
    AcDbDatabase& dest = c.otherDatabase ? other : tagged.db;
    AcDbIdMapping map;
    // The line comes first, so its references are met before the circle is cloned.
    ASSERT_EQ(c.otherDatabase ? tagged.db.wblockCloneObjects({tagged.line, tagged.circle}, dest.modelSpaceId(), map,
                                                             AcDb::kDrcIgnore)
                              : tagged.db.deepCloneObjects({tagged.line, tagged.circle}, dest.modelSpaceId(), map),
              Acad::eOk);
    AcDbObjectId lineCopy = cloneOf(map, tagged.line), circleCopy = cloneOf(map, tagged.circle);
    AcDbEntity* copied = nullptr;
    ASSERT_EQ(acdbOpenObject(copied, lineCopy, AcDb::kForRead), Acad::eOk);
    const nw::cad::GroupList groups = copied->nwDxfGroups();
    copied->close();
    EXPECT_EQ(valueAfter(groups, 330, "{PEGS"), handleOf(circleCopy));
    EXPECT_EQ(valueAfter(groups, 1000), "peg");
    EXPECT_EQ(valueAfter(groups, 1005), handleOf(circleCopy));
    AcDbRegAppTable* apps = nullptr;
    ASSERT_EQ(dest.getRegAppTable(apps), Acad::eOk);
    EXPECT_TRUE(apps->has(L"PEGS"));
    apps->close();
    std::filesystem::path file = dir / (std::string(c.otherDatabase ? "other" : "same") + ".dxf");
    ASSERT_EQ(dest.saveAs(file.wstring().c_str()), Acad::eOk);
    nwtest::RunResult audit = nwtest::dxfAudit(file);
    EXPECT_EQ(audit.exitCode, 0) << audit.out << audit.err;
  }
}

// However a clone hands the groups over, the copy holds each value as filing the source's groups
// as typed items and reading them back gives: reals, integers, binary chunks and escaped texts
// as a file wrote them come out in one form (integers out of their type's range wrap), and a
// value already in that form passes unchanged.
TEST(CloneTags, CopiedValuesAreWhatTheirTypedFilingGivesBack) {
  nwtest::TempDir dir;
  TaggedDrawing tagged;
  ASSERT_NO_FATAL_FAILURE(readTaggedDrawing(tagged, dir / "tagged.dxf",
                                            "1040\n1.50\n1070\n007\n1070\n-0\n1070\n+5\n1070\n-32768\n1070\n32768\n"
                                            "1071\n-0042\n1071\n2147483648\n1071\n-2147483648\n"
                                            "1004\n0aff\n1000\ncaf\\U+00E9 ^J\n"));
  AcDbIdMapping map;
  ASSERT_EQ(tagged.db.deepCloneObjects({tagged.line}, tagged.db.modelSpaceId(), map), Acad::eOk);
  AcDbObject* source = nullptr;
  ASSERT_EQ(acdbOpenObject(source, tagged.line, AcDb::kForRead), Acad::eOk);
  nw::cad::NwBufferFiler typed(&tagged.db, AcDb::kDeepCloneFiler);
  source->dwgOutFields(&typed);
  source->close();
  typed.rewind();
  AcDbLine filedBack;
  ASSERT_EQ(filedBack.dwgInFields(&typed), Acad::eOk);
  AcDbObject* copy = nullptr;
  ASSERT_EQ(acdbOpenObject(copy, cloneOf(map, tagged.line), AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(codesAndValues(copy->nwGroups()), codesAndValues(filedBack.nwGroups()));
  EXPECT_EQ(codesAndValues(copy->nwXdataGroups()), codesAndValues(filedBack.nwXdataGroups()));
  EXPECT_EQ(valueAfter(copy->nwXdataGroups(), 1070), "7");
  std::vector<std::string> integers;
  for (const nw::cad::Group& g : copy->nwXdataGroups())
    if (g.code == 1070 || g.code == 1071) integers.push_back(std::string(g.value.view()));
  EXPECT_EQ(integers, (std::vector<std::string>{"7", "0", "5", "-32768", "-32768", "-42", "-2147483648", "-2147483648"}));
  copy->close();
}

// What an insert leaves in the target and in its undo journal, as drawing texts: after the
// insert, after undoing it and after redoing it.
struct InsertedTexts {
  std::string inserted, undone, redone;
  bool operator==(const InsertedTexts&) const = default;
};

// `file` read and inserted (as block PART) into a new drawing or into the same file read, the
// source kept after the insert or thrown away.
InsertedTexts insertFile(const std::filesystem::path& file, bool intoSame, bool keepSource) {
  InsertedTexts texts;
  AcDbDatabase target(!intoSame, true);
  if (intoSame) {
    EXPECT_EQ(target.readDwgFile(file.wstring().c_str()), Acad::eOk) << file;
  }
  auto source = std::make_unique<AcDbDatabase>(false, true);
  EXPECT_EQ(source->readDwgFile(file.wstring().c_str()), Acad::eOk) << file;
  nw::cad::UndoJournal& undo = target.nwUndo();
  undo.beginGroup();
  AcDbObjectId part;
  EXPECT_EQ(target.insert(part, L"PART", source.get(), keepSource), Acad::eOk) << file;
  undo.endGroup();
  source.reset();
  texts.inserted = target.nwDxfText();
  EXPECT_EQ(undo.undoGroups(1), 1);
  texts.undone = target.nwDxfText();
  EXPECT_TRUE(undo.redoGroup());
  texts.redone = target.nwDxfText();
  return texts;
}

// A drawing of many small blocks of a few kinds of entity, a reference to each and an anonymous
// one: enough objects for an insert to prepare them on several threads.
void writeManyBlocks(const std::filesystem::path& file) {
  AcDbDatabase made(true, true);
  AcDbBlockTable* blocks = nullptr;
  ASSERT_EQ(made.getBlockTable(blocks, AcDb::kForWrite), Acad::eOk);
  std::vector<AcDbObjectId> ids;
  for (int i = 0; i < 1500; ++i) {
    auto* block = new AcDbBlockTableRecord;
    block->setName(i == 700 ? L"*U3" : (L"B" + std::to_wstring(i)).c_str());
    ids.emplace_back();
    ASSERT_EQ(blocks->add(ids.back(), block), Acad::eOk);
    const double at = i;
    for (AcDbEntity* entity : std::initializer_list<AcDbEntity*>{
             new AcDbLine(AcGePoint3d(at, 0, 0), AcGePoint3d(at, 1, 0)), new AcDbCircle(AcGePoint3d(at, 0, 0), AcGeVector3d(0, 0, 1), 0.5),
             new AcDbText(AcGePoint3d(at, 2, 0), (L"T" + std::to_wstring(i)).c_str())}) {
      AcDbObjectId id;
      EXPECT_EQ(block->appendAcDbEntity(id, entity), Acad::eOk);
      entity->close();
    }
    block->close();
  }
  blocks->close();
  for (std::size_t i = 0; i < ids.size(); ++i) addEntity(made, new AcDbBlockReference(AcGePoint3d(i, 5, 0), ids[i]), L"0");
  std::ofstream(file, std::ios::binary) << made.nwDxfText();
}

// A drawing read only to be inserted has its objects' groups and their copies' blanks made
// ahead, on several threads: the target gets what inserting a drawing kept afterwards gives,
// into a new drawing and into the same drawing (every name taken, anonymous blocks renamed),
// with undo and redo; also for a drawing whose xdata and application groups name an object
// copied later, and whose values a copy writes in another form, and for one of many blocks.
TEST(CloneFiles, ADrawingThrownAwayAfterItsInsertGivesWhatAKeptOneGives) {
  nwtest::TempDir dir;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(nwtest::corpusDir()))
    if (entry.path().extension() == ".dxf") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  TaggedDrawing tagged;
  ASSERT_NO_FATAL_FAILURE(readTaggedDrawing(tagged, dir / "tagged.dxf", "1040\n1.50\n1070\n007\n1004\n0aff\n1000\ncaf\\U+00E9 ^J\n"));
  files.push_back(dir / "tagged.dxf");
  ASSERT_NO_FATAL_FAILURE(writeManyBlocks(dir / "blocks.dxf"));
  files.push_back(dir / "blocks.dxf");
  for (const std::filesystem::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    for (const bool intoSame : {false, true}) {
      EXPECT_TRUE(insertFile(file, intoSame, false) == insertFile(file, intoSame, true))
          << (intoSame ? "into the same drawing" : "into a new drawing");
    }
  }
}

// A multileader style in the drawing's multileader style dictionary; a new dictionary when
// the drawing has none.
AcDbObjectId addMLeaderStyle(AcDbDatabase& db, const wchar_t* name, double textHeight) {
  AcDbDictionary* named = nullptr;
  EXPECT_EQ(db.getNamedObjectsDictionary(named, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId stylesId;
  if (named->getAt(L"ACAD_MLEADERSTYLE", stylesId) != Acad::eOk) {
    auto* styles = new AcDbDictionary;
    EXPECT_EQ(named->setAt(L"ACAD_MLEADERSTYLE", styles, stylesId), Acad::eOk);
    styles->close();
  }
  named->close();
  AcDbDictionary* styles = nullptr;
  EXPECT_EQ(acdbOpenObject(styles, stylesId, AcDb::kForWrite), Acad::eOk);
  auto* style = new AcDbMLeaderStyle;
  style->setTextHeight(textHeight);
  AcDbObjectId id;
  EXPECT_EQ(styles->setAt(name, style, id), Acad::eOk);
  style->close();
  styles->close();
  return id;
}

// Objects an entity points at by hard pointer come along into another drawing: a style the
// target lacks is copied, one it has by name is used.
TEST_F(Clone, MultileaderStylesFollowTheirMultileaders) {
  const AcDbObjectId callout = addMLeaderStyle(source, L"Callout", 5);
  const AcDbObjectId shared = addMLeaderStyle(source, L"Shared", 5);
  const AcDbObjectId targetShared = addMLeaderStyle(target, L"Shared", 2);
  std::vector<AcDbObjectId> leaders;
  for (AcDbObjectId style : {callout, shared}) {
    auto* leader = new AcDbMLeader;
    EXPECT_EQ(leader->setMLeaderStyle(style), Acad::eOk);
    leaders.push_back(addEntity(source, leader, L"0"));
  }
  AcDbIdMapping map;
  ASSERT_EQ(source.wblockCloneObjects({leaders[0], leaders[1]}, target.modelSpaceId(), map, AcDb::kDrcIgnore), Acad::eOk);
  std::vector<AcDbObjectId> styles;
  for (AcDbObjectId leader : leaders) {
    AcDbMLeader* copied = nullptr;
    ASSERT_EQ(acdbOpenObject(copied, cloneOf(map, leader), AcDb::kForRead), Acad::eOk);
    styles.push_back(copied->MLeaderStyle());
    copied->close();
  }
  EXPECT_EQ(styles[1], targetShared);
  ASSERT_FALSE(styles[0].isNull());
  EXPECT_EQ(styles[0].database(), &target);
  AcDbMLeaderStyle* copiedStyle = nullptr;
  ASSERT_EQ(acdbOpenObject(copiedStyle, styles[0], AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(copiedStyle->textHeight(), 5);
  copiedStyle->close();
  nwtest::TempDir dir;
  const auto file = dir / "leaders.dxf";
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


// An associative hatch stays so when the polyline it was made from is copied with it, naming the
// copy; copied alone, into another drawing or within its own, it becomes a plain hatch that
// names no object.
TEST(CloneFiles, AnAssociativeHatchStaysSoOnlyWithItsBoundary) {
  nwtest::TempDir dir;
  const std::filesystem::path file = dir / "hatch.dxf";
  const std::string script =
      "import sys, ezdxf\n"
      "doc = ezdxf.new('R2018')\n"
      "square = doc.modelspace().add_lwpolyline([(0, 0), (10, 0), (10, 10), (0, 10)], close=True)\n"
      "hatch = doc.modelspace().add_hatch(color=1)\n"
      "hatch.associate(hatch.paths.add_polyline_path(square.get_points('xyb'), is_closed=True), [square])\n"
      "doc.saveas(sys.argv[1])\n";
  ASSERT_EQ(nwtest::runProgram("/usr/bin/python3", {"-c", script, file.string()}).exitCode, 0);
  AcDbDatabase source(false, true);
  ASSERT_EQ(source.readDwgFile(file.wstring().c_str()), Acad::eOk);
  AcDbBlockTableRecord* space = nullptr;
  ASSERT_EQ(acdbOpenObject(space, source.modelSpaceId(), AcDb::kForRead), Acad::eOk);
  const std::vector<AcDbObjectId> ids = space->nwEntityIds();  // the polyline, the hatch
  space->close();
  ASSERT_EQ(ids.size(), 2u);
  const auto copiedHatch = [&](AcDbDatabase& into, const AcDbObjectIdArray& copied, bool wblock, AcDbIdMapping& map) {
    const Acad::ErrorStatus status = wblock ? source.wblockCloneObjects(copied, into.modelSpaceId(), map, AcDb::kDrcIgnore)
                                            : source.deepCloneObjects(copied, into.modelSpaceId(), map);
    EXPECT_EQ(status, Acad::eOk);
    AcDbHatch* hatch = nullptr;
    EXPECT_EQ(acdbOpenObject(hatch, cloneOf(map, ids[1]), AcDb::kForRead), Acad::eOk);
    return hatch;
  };
  {
    AcDbDatabase target(true, true);
    AcDbIdMapping map;
    AcDbHatch* hatch = copiedHatch(target, AcDbObjectIdArray{ids[0], ids[1]}, true, map);
    ASSERT_NE(hatch, nullptr);
    AcDbObjectIdArray boundary;
    hatch->getAssocObjIds(boundary);
    EXPECT_TRUE(hatch->associative());
    EXPECT_EQ(boundary, AcDbObjectIdArray{cloneOf(map, ids[0])});
    hatch->close();
  }
  for (const bool wblock : {true, false}) {
    SCOPED_TRACE(wblock ? "into another drawing" : "within its own");
    AcDbDatabase target(true, true);
    AcDbIdMapping map;
    AcDbHatch* hatch = copiedHatch(wblock ? target : source, AcDbObjectIdArray{ids[1]}, wblock, map);
    ASSERT_NE(hatch, nullptr);
    AcDbObjectIdArray boundary;
    hatch->getAssocObjIds(boundary);
    EXPECT_FALSE(hatch->associative());
    EXPECT_TRUE(boundary.empty());
    EXPECT_EQ(hatch->numLoops(), 1);
    hatch->close();
  }
}

}  // namespace
