/*
 * Checks the document and entity helpers: reference points, handles, names, draw order, number
 * texts, checksums and the lookup of open documents. Some tests build their entities in memory,
 * others run over the drawings of the test corpus. The checksum tests save a drawing, read it into
 * a second database and find the entities again by handle, since object ids belong to one
 * database. Entities are closed before a helper opens them again by id. Process-wide state, namely
 * the working database and the open documents, is put back at the end of the tests that change it.
 */
#include "autocad/common/acadgfxdocs.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/cad/acdbads.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbdict.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbstored.h"
#include "platform/cad/dbsymtb.h"
#include "platform/win/numtext.h"
#include "platform/win/pathresolve.h"
#include "tests/support/testenv.h"

namespace {

// Appends an entity to model space and gives its id (the entity is closed).
AcDbObjectId Append(AcDbDatabase& database, AcDbEntity* entity) {
  AcDbBlockTableRecord* space = nullptr;
  EXPECT_EQ(acdbOpenObject(space, database.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  // Once appended, the entity belongs to the database. It is then closed, not deleted, and callers
  // can pass a fresh object without keeping the pointer.
  EXPECT_EQ(space->appendAcDbEntity(id, entity), Acad::eOk);
  entity->close();
  space->close();
  return id;
}

CString Wide(const std::filesystem::path& path) { return CString(path.wstring()); }

std::uint32_t ChecksumOf(AcDbObjectId id) {
  ads_name name;
  acdbGetAdsName(name, id);
  // A new accumulator for each call makes the result depend on this one entity only, so sums taken
  // at different times or from different databases can be compared.
  CrcAccumulator crc;
  EXPECT_EQ(AcadGfxAddEntityDataToCrc(name, crc), 1);
  return crc.GetCrc();
}

TEST(AcadGfxDocs, EntityPointsByClass) {
  AcDbDatabase database(true);
  struct Case {
    const char* what;
    AcDbEntity* entity;
    AcGePoint3d point;
    bool unsupported;
  };
  auto* text = new AcDbText(AcGePoint3d(5, 6, 0), L"T");
  auto* attribute = new AcDbAttribute();
  attribute->setPosition(AcGePoint3d(7, 8, 0));
  auto* lwpolyline = new AcDbPolyline();
  // The first vertex is the one expected as the polyline's point; the second is there to show that
  // it isn't used.
  lwpolyline->addVertexAt(0, AcGePoint2d(9, 10));
  lwpolyline->addVertexAt(1, AcGePoint2d(11, 12));
  auto* mtext = new AcDbMText();
  mtext->setLocation(AcGePoint3d(13, 14, 0));
  // Each row gives an entity and the point expected for it. The ray is the row without a supported
  // point: it must raise the flag and return (-100,-100,-100). The entities are owned by the table
  // only until the loop appends them.
  const Case cases[] = {
      {"line", new AcDbLine(AcGePoint3d(1, 2, 3), AcGePoint3d(4, 5, 6)), AcGePoint3d(1, 2, 3), false},
      {"circle", new AcDbCircle(AcGePoint3d(2, 3, 0), AcGeVector3d(0, 0, 1), 1), AcGePoint3d(2, 3, 0), false},
      {"arc", new AcDbArc(AcGePoint3d(3, 4, 0), 2, 0, 1), AcGePoint3d(3, 4, 0), false},
      {"text", text, AcGePoint3d(5, 6, 0), false},
      {"attribute", attribute, AcGePoint3d(7, 8, 0), false},
      {"lwpolyline", lwpolyline, AcGePoint3d(9, 10, 0), false},
      {"mtext", mtext, AcGePoint3d(13, 14, 0), false},
      {"point", new AcDbPoint(AcGePoint3d(-1, -2, 0)), AcGePoint3d(-1, -2, 0), false},
      {"solid", new AcDbSolid(AcGePoint3d(1, 1, 0), AcGePoint3d(2, 1, 0), AcGePoint3d(1, 2, 0), AcGePoint3d(2, 2, 0)),
       AcGePoint3d(1, 1, 0), false},
      {"ray", new AcDbRay(), AcGePoint3d(-100, -100, -100), true},
  };
  for (const Case& c : cases) {
    const AcDbObjectId id = Append(database, c.entity);
    AcDbEntity* entity = AcadGfxOpenEntity(id, AcDb::kForRead);
    ASSERT_NE(entity, nullptr) << c.what;
    // The flag starts as the opposite of the expected value, so a call that never writes it fails
    // the test.
    bool unsupported = !c.unsupported;
    const AcGePoint3d point = AcadGfxGetEntityPoint(entity, &unsupported);
    EXPECT_EQ(unsupported, c.unsupported) << c.what;
    // Coordinates are compared one by one and exactly, with no tolerance.
    EXPECT_TRUE(point.x == c.point.x && point.y == c.point.y && point.z == c.point.z) << c.what;
    entity->close();
  }
  // A null entity is reported as unsupported. The flag starts as false, so the call has to set it.
  bool unsupported = false;
  AcadGfxGetEntityPoint(nullptr, &unsupported);
  EXPECT_TRUE(unsupported);
}

// An entity not opened gives its point's texts from the groups the file holds: exactly what the
// opened entity reads its point from, and the texts the opened entity gives.
TEST(AcadGfxDocs, StoredPointTextsAreThoseOfThePointInEveryCorpusDrawing) {
  // Collects the classes for which stored texts were compared at least once. The loop below skips
  // much, and without this record it could pass without comparing anything.
  std::set<std::wstring> classesGiven;
  for (const auto& file : std::filesystem::directory_iterator(nwtest::corpusDir())) {
    if (file.path().extension() != ".dxf") continue;
    const std::string name = file.path().filename().string();
    // The database is created without default contents, as one that is about to be filled by
    // readDwgFile must be. Drawings that can't be read are passed over.
    AcDbDatabase database(false, true);
    if (database.readDwgFile(file.path().wstring().c_str()) != Acad::eOk) continue;
    std::vector<AcDbObjectId> ids;
    AcDbBlockTable* blocks = nullptr;
    ASSERT_EQ(database.getBlockTable(blocks, AcDb::kForRead), Acad::eOk) << name;
    // Goes through the whole block table, so entities inside block definitions are checked as well
    // as those in the spaces. Ids are gathered first, and the blocks are closed before any entity
    // is opened.
    for (AcDbObjectId blockId : blocks->nwRecordIds()) {
      AcDbBlockTableRecord* block = nullptr;
      if (acdbOpenObject(block, blockId, AcDb::kForRead) != Acad::eOk) continue;
      const std::vector<AcDbObjectId> entities = block->nwEntityIds();
      ids.insert(ids.end(), entities.begin(), entities.end());
      block->close();
    }
    blocks->close();
    for (AcDbObjectId id : ids) {
      const AcRxClass* cls = nwClassOpenedForRead(id);
      const std::optional<nw::cad::StoredGroups> stored = nwStoredGroups(id, cls);
      // Both this case and a class without point texts are legitimate, so the entity is skipped
      // without a failure. The class list at the end guards against skipping too much.
      if (!stored) continue;
      const auto texts = AcadGfxGetStoredPointTexts(cls, stored->body);
      if (!texts) continue;
      // The texts are copied before the entity is opened, so the comparison doesn't depend on what
      // opening does to the stored groups.
      const std::string x(texts->first), y(texts->second);
      AcDbEntity* entity = AcadGfxOpenEntity(id, AcDb::kForRead);
      ASSERT_NE(entity, nullptr) << name;
      const std::wstring handle = id.handle().text();
      // A handle is made of hexadecimal digits, so narrowing it character by character loses
      // nothing.
      const std::string where = name + " " + std::string(handle.begin(), handle.end());
      bool unsupported = true;
      const AcGePoint3d point = AcadGfxGetEntityPoint(entity, &unsupported);
      EXPECT_FALSE(unsupported) << where;
      // A text that doesn't parse counts as 0 and must then match a coordinate of 0 in the opened
      // entity.
      EXPECT_EQ(nw::parseDouble(x).value_or(0), point.x) << where;
      EXPECT_EQ(nw::parseDouble(y).value_or(0), point.y) << where;
      const auto opened = AcadGfxGetEntityPointTexts(entity);
      EXPECT_TRUE(opened && opened->first == x && opened->second == y) << where;
      classesGiven.insert(cls->name());
      entity->close();
    }
  }
  // These classes must each have turned up with stored texts somewhere in the corpus. Removing a
  // drawing that is the sole source of one of them makes the test fail here.
  for (const wchar_t* cls : {L"AcDbLine", L"AcDbCircle", L"AcDbArc", L"AcDbBlockReference", L"AcDbText",
                             L"AcDbMText", L"AcDbPolyline", L"AcDbRotatedDimension", L"AcDbPoint"})
    EXPECT_TRUE(classesGiven.count(cls)) << cls;
}

TEST(AcadGfxDocs, HandlesAndOpening) {
  AcDbDatabase database(true);
  const AcDbObjectId id = Append(database, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)));
  const CString handle = AcadGfxGetHandleTextOfId(id);
  ASSERT_FALSE(handle.IsEmpty());
  EXPECT_EQ(handle, CString(id.handle().text()));
  EXPECT_EQ(AcadGfxGetHandleTextInDatabase(&database, id), handle);
  EXPECT_EQ(acdbHostApplicationServices()->workingDatabase(), nullptr);  // switched back

  AcDbEntity* entity = AcadGfxOpenEntityByHandle(&database, handle, AcDb::kForRead);
  ASSERT_NE(entity, nullptr);
  EXPECT_EQ(AcadGfxGetHandleText(entity), handle);
  AcGePoint3d minPoint, maxPoint;
  EXPECT_EQ(AcadGfxGetEntityGeomExtents(entity, minPoint, maxPoint), 1);
  EXPECT_EQ(maxPoint.x, 1.0);
  entity->close();

  // An unused handle, an empty one and a null database all give a null pointer, so callers need a
  // single check.
  EXPECT_EQ(AcadGfxOpenEntityByHandle(&database, L"FFFFF0", AcDb::kForRead), nullptr);
  EXPECT_EQ(AcadGfxOpenEntityByHandle(&database, L"", AcDb::kForRead), nullptr);
  EXPECT_EQ(AcadGfxOpenEntityByHandle(nullptr, handle, AcDb::kForRead), nullptr);
  EXPECT_TRUE(AcadGfxGetHandleText(nullptr).IsEmpty());
  EXPECT_TRUE(AcadGfxGetHandleTextOfId(AcDbObjectId::kNull).IsEmpty());

  // Counts objects really erased: the first id gives 1, its repetition is already erased and the
  // null id is passed over. The entity was closed above, because an object still open for reading
  // can't be opened for writing.
  EXPECT_EQ(AcadGfxEraseObjects({id, id, AcDbObjectId::kNull}), 1);
  EXPECT_EQ(AcadGfxOpenEntityByHandle(&database, handle, AcDb::kForRead), nullptr);  // erased
}

TEST(AcadGfxDocs, LayerAndStyleNamesInTheWorkingDatabase) {
  AcDbDatabase database(true);
  // The name helpers below take no database and look in the working one, so it has to be set
  // first.
  acdbHostApplicationServices()->setWorkingDatabase(&database);
  const AcDbObjectId layer = AcadGfxGetLayerIdByName(L"0");
  EXPECT_FALSE(layer.isNull());
  EXPECT_EQ(AcadGfxGetLayerNameOfId(layer), L"0");
  EXPECT_TRUE(AcadGfxGetLayerIdByName(L"missing").isNull());
  EXPECT_EQ(AcadGfxGetTextStyleNameOfId(database.textstyle()), L"Standard");
  EXPECT_EQ(AcadGfxGetCurrentColorIndex(), 256);
  // Reset before the local database is destroyed; otherwise the host services would keep a pointer
  // to a dead object, and later tests expecting no working database would fail.
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
}

TEST(AcadGfxDocs, DrawOrderFollowsTheGivenPositions) {
  AcDbDatabase database(true);
  const AcDbObjectId a = Append(database, new AcDbPoint(AcGePoint3d(0, 0, 0)));
  const AcDbObjectId b = Append(database, new AcDbPoint(AcGePoint3d(1, 0, 0)));
  const AcDbObjectId c = Append(database, new AcDbPoint(AcGePoint3d(2, 0, 0)));
  AcDbBlockTableRecord* space = nullptr;
  ASSERT_EQ(acdbOpenObject(space, database.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  // Entry i is the position that entity i gets, not the index of the entity to draw i-th. With 2,
  // 0, 1, a goes last, b first and c in the middle, giving b, c, a.
  AcadGfxSetDrawOrder(space, {2, 0, 1});
  // Position 0 occurs twice and 2 is missing. The order checked below is still the one from the
  // first call.
  AcadGfxSetDrawOrder(space, {0, 0, 1});  // not a permutation: ignored
  AcDbObjectId tableId;
  // Passing false asks for an existing table without creating one, so success also shows that
  // setting the order made it.
  ASSERT_EQ(space->getSortentsTable(tableId, false), Acad::eOk);
  space->close();
  AcDbSortentsTable* table = nullptr;
  ASSERT_EQ(acdbOpenObject(table, tableId, AcDb::kForRead), Acad::eOk);
  std::vector<AcDbObjectId> order;
  table->getFullDrawOrder(order);
  table->close();
  EXPECT_EQ(order, (std::vector<AcDbObjectId>{b, c, a}));
}

TEST(AcadGfxDocs, NumberTexts) {
  // Rounds to six decimals: the seventh digit, 7, lifts 0.123456 to 0.123457.
  EXPECT_EQ(FixedPointRound(0.1234567), 0.123457);
  EXPECT_EQ(FixedPointRound(-2.5), -2.5);
  // The format is applied to each coordinate separately, and the results are joined by commas
  // without spaces inside one pair of brackets.
  EXPECT_EQ(FormatPointTriple(L"%f", AcGePoint3d(1, 2.5, 0)), L"(1.000000,2.500000,0.000000)");
  EXPECT_EQ(FormatPointTriple(L"%.1f", AcGePoint3d(1, 2, 3)), L"(1.0,2.0,3.0)");
}

TEST(AcadGfxDocs, EntityChecksumSurvivesSaveAndReloadAndFollowsEveryProperty) {
  nwtest::TempDir dir;
  const CString path = Wide(dir / "sum.dxf");
  // The handle and the sum are kept outside the scope because they outlive the first database. An
  // object id would not: the reloaded line has another one.
  CString handle;
  std::uint32_t saved = 0;
  {
    AcDbDatabase database(true);
    auto* line = new AcDbLine(AcGePoint3d(1.25, 2.5, 0), AcGePoint3d(10, 20.125, 0));
    line->setColorIndex(3);
    const AcDbObjectId id = Append(database, line);
    handle = AcadGfxGetHandleTextOfId(id);
    saved = ChecksumOf(id);
    std::vector<DataListEntry> entries;
    ads_name name;
    acdbGetAdsName(name, id);
    ASSERT_EQ(AcadGfxListEntityData(name, entries), 1);
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front().code, 0);
    EXPECT_EQ(entries.front().value, L"LINE");
    bool sawStart = false;
    for (const DataListEntry& entry : entries) {
      // In DXF, group 5 is the entity's own handle. Leaving it out keeps the listed data to the
      // entity's properties, not its identity.
      EXPECT_NE(entry.code, 5);
      if (entry.code == 10) {
        EXPECT_EQ(entry.value, L"(1.250000,2.500000,0.000000)");
        sawStart = true;
      }
    }
    EXPECT_TRUE(sawStart);
    ASSERT_EQ(database.saveAs(path), Acad::eOk);
  }
  AcDbDatabase reloaded(false, true);
  ASSERT_EQ(reloaded.readDwgFile(path), Acad::eOk);
  AcDbEntity* entity = AcadGfxOpenEntityByHandle(&reloaded, handle, AcDb::kForRead);
  ASSERT_NE(entity, nullptr);
  const AcDbObjectId id = entity->objectId();
  entity->close();
  EXPECT_EQ(ChecksumOf(id), saved);

  // Every property change gives another checksum; undoing it gives the first one back.
  using Change = std::function<void(AcDbLine*)>;
  // Each row changes one property of the saved line. The end point moves by just 0.000001, one
  // unit in the sixth decimal, which is the last one shown in the point texts above.
  const std::pair<const char*, Change> changes[] = {
      {"colour", [](AcDbLine* l) { l->setColorIndex(4); }},
      {"layer", [](AcDbLine* l) { l->setLayer(L"Defpoints"); }},
      {"linetype scale", [](AcDbLine* l) { l->setLinetypeScale(2.0); }},
      {"lineweight", [](AcDbLine* l) { l->setLineWeight(AcDb::kLnWt050); }},
      {"visibility", [](AcDbLine* l) { l->setVisibility(AcDb::kInvisible); }},
      {"start point", [](AcDbLine* l) { l->setStartPoint(AcGePoint3d(1.25, 2.5, 0.001)); }},
      {"end point", [](AcDbLine* l) { l->setEndPoint(AcGePoint3d(10.000001, 20.125, 0)); }},
  };
  for (const auto& [what, change] : changes) {
    // The file is read afresh for each change, so a differing checksum can be put down to that one
    // change.
    AcDbDatabase copy(false, true);
    ASSERT_EQ(copy.readDwgFile(path), Acad::eOk);
    AcDbEntity* opened = AcadGfxOpenEntityByHandle(&copy, handle, AcDb::kForWrite);
    ASSERT_NE(opened, nullptr);
    // A layer has to exist before an entity can be put on it, and the saved drawing may lack
    // Defpoints. Converting to std::string compares the characters, not the pointers.
    if (std::string(what) == "layer") {
      AcDbLayerTable* table = nullptr;
      ASSERT_EQ(copy.getLayerTable(table, AcDb::kForWrite), Acad::eOk);
      if (!table->has(L"Defpoints")) {
        auto* record = new AcDbLayerTableRecord();
        record->setName(L"Defpoints");
        table->add(record);
        record->close();
      }
      table->close();
    }
    change(AcDbLine::cast(opened));
    const AcDbObjectId changedId = opened->objectId();
    // Closed first, because the checksum reaches the entity again through its id.
    opened->close();
    EXPECT_NE(ChecksumOf(changedId), saved) << what;
  }
}

TEST(AcadGfxDocs, DocumentsByFileName) {
  nwtest::TempDir dir;
  {
    AcDbDatabase database(true);
    ASSERT_EQ(database.saveAs(Wide(dir / "a.dxf")), Acad::eOk);
  }
  // With no document open, the name helpers give empty texts and the lookup gives null, even for
  // the special name currentdwg.
  EXPECT_TRUE(AcadGfxGetCurrentDocumentName(true).IsEmpty());
  EXPECT_TRUE(AcadGfxGetCurrentDocumentName(false).IsEmpty());
  EXPECT_EQ(AcadGfxGetDocument(L"currentdwg"), nullptr);
  ASSERT_EQ(acDocManager->appContextOpenDocument(Wide(dir / "a.dxf")), Acad::eOk);
  AcApDocument* current = acDocManager->curDocument();
  ASSERT_NE(current, nullptr);
  // This name stands for the current document and is matched in any case. Full file names are also
  // matched without regard to case, as the upper-case copy shows.
  EXPECT_EQ(AcadGfxGetDocument(L"CurrentDwg"), current);
  CString upper = current->fileName();
  upper.MakeUpper();
  EXPECT_EQ(AcadGfxGetDocument(upper), current);
  EXPECT_EQ(AcadGfxGetDocument(L"a.dxf"), nullptr);  // a bare name is no full file name
  EXPECT_EQ(AcadGfxGetCurrentDocumentName(false), L"a.dxf");
  EXPECT_EQ(AcadGfxGetCurrentDocumentName(true), CString(current->fileName()));
  EXPECT_TRUE(AcadGfxGetAutosaveDocumentNames().empty());
  // The document manager is shared by the whole process, so the drawing is closed here for later
  // tests. It also happens before the temporary folder goes, as dir is destroyed on leaving the
  // test.
  acDocManager->closeAll();
}

}  // namespace

namespace {

// Checksums of every model-space entity of a drawing, by handle.
std::map<CString, std::uint32_t> ModelSpaceChecksums(AcDbDatabase& database) {
  std::map<CString, std::uint32_t> sums;
  AcDbBlockTableRecord* space = nullptr;
  EXPECT_EQ(acdbOpenObject(space, database.modelSpaceId(), AcDb::kForRead), Acad::eOk);
  // The ids are copied and the space is closed before the entities are read one after another.
  // Handles serve as keys because they stay the same after a reload.
  const std::vector<AcDbObjectId> ids = space->nwEntityIds();
  space->close();
  for (const AcDbObjectId& id : ids) sums[AcadGfxGetHandleTextOfId(id)] = ChecksumOf(id);
  return sums;
}

TEST(AcadGfxDocs, CorpusChecksumsSurviveSaveAndReload) {
  nwtest::TempDir dir;
  for (const char* name : {"colors.dxf", "text_alignments.dxf", "hatches_1.dxf", "multi_insert_with_attribs.dxf"}) {
    AcDbDatabase original(false, true);
    ASSERT_EQ(original.readDwgFile((nwtest::corpusDir() / name).wstring().c_str()), Acad::eOk) << name;
    const std::map<CString, std::uint32_t> before = ModelSpaceChecksums(original);
    // Two empty maps would compare equal, so a drawing without model-space entities is rejected
    // here.
    ASSERT_FALSE(before.empty()) << name;
    const CString saved = Wide(dir / name);
    ASSERT_EQ(original.saveAs(saved), Acad::eOk) << name;
    AcDbDatabase reloaded(false, true);
    ASSERT_EQ(reloaded.readDwgFile(saved), Acad::eOk) << name;
    // Comparing the maps checks handles as well as sums, so an entity lost or added on the way
    // fails the test just like a changed one.
    EXPECT_EQ(ModelSpaceChecksums(reloaded), before) << name;
  }
}

}  // namespace
