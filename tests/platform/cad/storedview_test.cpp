// An object read without being made gives the class, the groups and the extended data it gives
// once opened.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/cad/dbents.h"
#include "platform/cad/dbmain.h"
#include "platform/cad/dbstored.h"
#include "platform/cad/dbsymtb.h"
#include "tests/support/testenv.h"

namespace {

using Groups = std::vector<std::pair<int, std::string>>;

// Each value is copied into a string of its own, so a list taken from the stored form can still be
// compared after the object has been opened.
Groups Copied(const nw::cad::GroupsView& view) {
  Groups groups;
  view.forEach([&groups](const nw::cad::GroupView& g) { groups.emplace_back(g.code, std::string(g.value)); });
  return groups;
}

// Every entity of every block, and the symbol tables, not opened before.
std::vector<AcDbObjectId> UnopenedIds(AcDbDatabase& database) {
  // The block table and the block records are missing from this list on purpose: the walk below
  // opens them, so they no longer count as unopened. The entities are only named by id here and
  // stay unopened.
  std::vector<AcDbObjectId> ids = {database.layerTableId(), database.linetypeTableId(), database.textStyleTableId(),
                                   database.dimStyleTableId(), database.regAppTableId()};
  AcDbBlockTable* blocks = nullptr;
  // If the block table cannot be opened, the five table ids are still returned; a block that fails
  // to open further down loses only its own entities.
  if (database.getBlockTable(blocks, AcDb::kForRead) != Acad::eOk) return ids;
  for (AcDbObjectId blockId : blocks->nwRecordIds()) {
    AcDbBlockTableRecord* block = nullptr;
    if (acdbOpenObject(block, blockId, AcDb::kForRead) != Acad::eOk) continue;
    const std::vector<AcDbObjectId> entities = block->nwEntityIds();
    ids.insert(ids.end(), entities.begin(), entities.end());
    block->close();
  }
  blocks->close();
  return ids;
}

TEST(StoredView, GivesWhatTheOpenedObjectReadsInEveryCorpusDrawing) {
  // These counters keep the test from passing on nothing: the comparisons run only where stored
  // groups exist, so without a floor a corpus that yields none would look like a success.
  int compared = 0, withXdata = 0;
  for (const auto& file : std::filesystem::directory_iterator(nwtest::corpusDir())) {
    if (file.path().extension() != ".dxf") continue;
    const std::string name = file.path().filename().string();
    AcDbDatabase database(false, true);
    if (database.readDwgFile(file.path().wstring().c_str()) != Acad::eOk) continue;
    for (AcDbObjectId id : UnopenedIds(database)) {
      // The class and the stored groups have to be asked for before the open below. Once the
      // object is made, nwStoredGroups answers nothing, as the last check in this loop expects.
      const AcRxClass* cls = nwClassOpenedForRead(id);
      const std::optional<nw::cad::StoredGroups> stored = nwStoredGroups(id, cls);
      const Groups before = stored ? Copied(stored->body) : Groups();
      const Groups xdataBefore = stored ? Copied(stored->xdata) : Groups();
      AcDbObject* object = nullptr;
      const Acad::ErrorStatus opened = acdbOpenAcDbObject(object, id, AcDb::kForRead);
      // A class is expected exactly when the open succeeds, so an id that cannot be opened must
      // have given null. The loop then moves on, since there is no object to compare or close.
      EXPECT_EQ(opened == Acad::eOk, cls != nullptr) << name;
      if (!object) continue;
      const std::wstring handle = id.handle().text();
      EXPECT_EQ(object->isA(), cls) << name << " " << std::string(handle.begin(), handle.end());
      if (stored) {
        // Vector equality makes this strict: the same codes and values in the same order, with
        // none added or dropped. Objects without stored groups skip it, because their empty lists
        // stand for no answer.
        EXPECT_EQ(before, Copied(object->nwGroupsView())) << name;
        EXPECT_EQ(xdataBefore, Copied(nw::cad::GroupsView(object->nwXdataGroups()))) << name;
        ++compared;
        withXdata += xdataBefore.empty() ? 0 : 1;
      }
      EXPECT_FALSE(nwStoredGroups(id, cls)) << "an object made is read as made";
      object->close();
    }
  }
  EXPECT_GT(compared, 10000);
  EXPECT_GT(withXdata, 0);
}

// findIf answers the first group a test is true of as an index loop over code(i) and value(i)
// does, in both forms of the groups (a table's, with its name kept first, among them).
TEST(StoredView, FindIfFindsWhatAnIndexLoopFinds) {
  using Test = bool (*)(const nw::cad::GroupView&);
  // Captureless lambdas convert to plain function pointers, which lets them share one array. The
  // fourth looks past the common marker: in groups 100 AcDbEntity, 8, 100 AcDbLine it is first
  // true at index 2. The last is there to match nothing.
  const Test tests[] = {
      [](const nw::cad::GroupView& g) { return g.code == 100; },
      [](const nw::cad::GroupView& g) { return g.code == 10; },
      [](const nw::cad::GroupView& g) { return g.code == 2; },
      [](const nw::cad::GroupView& g) { return g.code == 100 && g.value != "AcDbEntity"; },
      [](const nw::cad::GroupView& g) { return g.code == -12345; },
  };
  const auto expectSameFinds = [&tests](const nw::cad::GroupsView& view, const std::string& name) {
    for (const Test test : tests) {
      // The size is tested before the group is read, so an empty view is never indexed. Without a
      // match the loop ends with first equal to size(), which is therefore what findIf must return
      // for a miss.
      std::size_t first = 0;
      while (first < view.size() && !test({view.code(first), view.value(first)})) ++first;
      EXPECT_EQ(view.findIf(test), first) << name;
    }
  };
  int named = 0;
  for (const char* file : {"3_us_main.dxf", "text_fonts.dxf", "insert_bricscad_level_1.dxf"}) {
    AcDbDatabase database(false, true);
    ASSERT_EQ(database.readDwgFile((nwtest::corpusDir() / file).wstring().c_str()), Acad::eOk);
    for (AcDbObjectId id : UnopenedIds(database)) {
      const AcRxClass* cls = nwClassOpenedForRead(id);
      // The stored form is searched before the open, while it still exists; the same object is
      // then searched again in its opened forms.
      if (const std::optional<nw::cad::StoredGroups> stored = nwStoredGroups(id, cls))
        expectSameFinds(stored->body, file);
      AcDbObject* object = nullptr;
      if (acdbOpenAcDbObject(object, id, AcDb::kForRead) != Acad::eOk) continue;
      // The loaded tags first, then the list they are copied into.
      const nw::cad::GroupsView loaded = object->nwGroupsView();
      expectSameFinds(loaded, file);
      // Counts the views that begin with group 2, the form in which a table keeps its name first.
      // The size check must come first, since code(0) needs at least one group.
      named += loaded.size() > 0 && loaded.code(0) == 2 ? 1 : 0;
      expectSameFinds(nw::cad::GroupsView(object->nwGroups()), file);
      object->close();
    }
  }
  EXPECT_GT(named, 0) << "tables keep their name first";
}

TEST(StoredView, ClassIsNoneWhereAReadOpenFails) {
  AcDbDatabase database(true, true);
  AcDbBlockTableRecord* space = nullptr;
  ASSERT_EQ(acdbOpenObject(space, database.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
  AcDbObjectId lineId;
  ASSERT_EQ(space->appendAcDbEntity(lineId, line), Acad::eOk);
  space->close();
  // The line is still open for write from its appending, so a read open would fail and the class
  // must be null. Closing it is all that changes before the next check, which gets the class.
  EXPECT_EQ(nwClassOpenedForRead(lineId), nullptr) << "open for write since its appending";
  line->close();
  EXPECT_EQ(nwClassOpenedForRead(lineId), AcDbLine::desc());
  EXPECT_FALSE(nwStoredGroups(lineId, AcDbLine::desc())) << "a new object has no stored groups";
  // The same pointer is reused to open the line again by id. Erasing needs write access, and the
  // close comes before the check so that the null answer is due to the erasing and not to an open
  // object.
  ASSERT_EQ(acdbOpenObject(line, lineId, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(line->erase(), Acad::eOk);
  line->close();
  EXPECT_EQ(nwClassOpenedForRead(lineId), nullptr) << "erased";
  EXPECT_EQ(nwClassOpenedForRead(AcDbObjectId()), nullptr);
}

// The class of a name its flags decide is each entity's own, however the entities before it of
// that name were flagged.
TEST(StoredView, ClassFollowsEachEntitysFlags) {
  // The order matters: plain and flagged entities of one name alternate, so a class remembered by
  // name alone would be wrong for the next one. For INSERT, 70 and 71 are the column and row
  // counts, so 1 by 2 is an array and 1 by 1 is a plain reference. For DIMENSION the low bits pick
  // the kind: 33 is 32 + 1, an aligned one.
  const struct {
    const char* groups;
    const AcRxClass* cls;
  } entities[] = {
      {"  0\nINSERT\n  2\nB\n", AcDbBlockReference::desc()},
      {"  0\nINSERT\n  2\nB\n 70\n     3\n", AcDbMInsertBlock::desc()},
      {"  0\nINSERT\n  2\nB\n", AcDbBlockReference::desc()},
      {"  0\nINSERT\n  2\nB\n 70\n     1\n 71\n     2\n", AcDbMInsertBlock::desc()},
      {"  0\nINSERT\n  2\nB\n 70\n     1\n 71\n     1\n", AcDbBlockReference::desc()},
      {"  0\nINSERT\n  2\nB\n 70\n     3\n", AcDbMInsertBlock::desc()},
      {"  0\nDIMENSION\n 70\n    32\n", AcDbRotatedDimension::desc()},
      {"  0\nDIMENSION\n 70\n    33\n", AcDbAlignedDimension::desc()},
      {"  0\nDIMENSION\n 70\n    32\n", AcDbRotatedDimension::desc()},
      {"  0\nDIMENSION\n 70\n     4\n", AcDbRadialDimension::desc()},
      {"  0\nLINE\n", AcDbLine::desc()},
  };
  std::string text = "  0\nSECTION\n  2\nENTITIES\n";
  for (const auto& entity : entities) text += entity.groups;
  text += "  0\nENDSEC\n  0\nEOF\n";
  nwtest::TempDir dir;
  nwtest::writeText(dir / "flagged.dxf", text);
  AcDbDatabase database(false, true);
  ASSERT_EQ(database.readDwgFile((dir / "flagged.dxf").wstring().c_str()), Acad::eOk);
  AcDbBlockTableRecord* space = nullptr;
  ASSERT_EQ(acdbOpenObject(space, database.modelSpaceId(), AcDb::kForRead), Acad::eOk);
  const std::vector<AcDbObjectId> ids = space->nwEntityIds();
  space->close();
  // The loop pairs ids and table rows by index, so it relies on equal counts and on model space
  // keeping the order of the file.
  ASSERT_EQ(ids.size(), std::size(entities));
  for (std::size_t i = 0; i < ids.size(); ++i)
    EXPECT_EQ(nwClassOpenedForRead(ids[i]), entities[i].cls) << entities[i].groups;
}

}  // namespace
