/*
 * Builds small drawings in memory and checks how layers are listed, changed, chosen by name,
 * copied to another drawing and emptied into another layer. Functions that take no database read
 * the working one, so the tests that call them set it through a guard object that clears it again.
 * Results are read back through the same layer functions or by opening the records directly. An
 * object left open for read blocks writing, so the tests close what they open before going on, and
 * two of them hold a reader on purpose to provoke a refusal.
 */
#include "autocad/common/acadgfxlayers.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/cad/dbapserv.h"
#include "qvslib/src/ftm/linetyperecord.h"
#include "tests/autocad/common/drawingfixture.h"

namespace {

using drawingfixture::AddLayer;
using drawingfixture::Append;

// Keeps the order of the list, so comparing the names also checks the order of the layers.
std::vector<CString> NamesOf(const LayerList& layers) {
  std::vector<CString> names;
  for (const auto& [id, name] : layers) names.push_back(name);
  return names;
}

// Declare it after the database: locals are destroyed in reverse order, so the working database is
// cleared before the drawing it points to is gone. It resets to null and not to an earlier value,
// so two guards cannot be nested.
class WorkingDatabase {
 public:
  explicit WorkingDatabase(AcDbDatabase* database) { acdbHostApplicationServices()->setWorkingDatabase(database); }
  ~WorkingDatabase() { acdbHostApplicationServices()->setWorkingDatabase(nullptr); }
};

TEST(AcadGfxLayers, ListsPropertiesAndFlags) {
  AcDbDatabase database(true);
  const AcDbObjectId walls = AddLayer(database, L"A-Walls", 1);
  const AcDbObjectId doors = AddLayer(database, L"A-Doors", 3);
  // A new database already holds layer 0, which comes first; the added layers follow in the order
  // they were made.
  EXPECT_EQ(NamesOf(AcadGfxGetLayerList(&database)), (std::vector<CString>{L"0", L"A-Walls", L"A-Doors"}));
  EXPECT_TRUE(AcadGfxGetLayerList(nullptr).empty());

  const std::vector<LayerProperties> properties = AcadGfxGetLayerProperties(&database);
  ASSERT_EQ(properties.size(), 3u);
  EXPECT_EQ(properties[1].name, L"A-Walls");
  EXPECT_EQ(properties[1].colorIndex, 1);
  EXPECT_EQ(properties[1].linetypeName.CompareNoCase(L"Continuous"), 0);

  EXPECT_TRUE(AcadGfxSetLayerOff(doors, true));
  EXPECT_TRUE(AcadGfxSetLayerFrozen(walls, true));
  EXPECT_TRUE(AcadGfxSetLayerLocked(walls, true));
  // Walls is frozen and locked but not listed, since being off is a flag of its own.
  EXPECT_EQ(AcadGfxGetOffLayerIds(&database), (std::vector<AcDbObjectId>{doors}));
  EXPECT_EQ(AcadGfxGetOffLayerNames(&database), (std::vector<CString>{L"A-Doors"}));
  // The variables start with the opposite of the expected values, so an output that is never
  // written makes the test fail.
  bool off = true, frozen = false, locked = false;
  EXPECT_TRUE(AcadGfxGetLayerState(walls, &off, &frozen, &locked));
  EXPECT_FALSE(off);
  EXPECT_TRUE(frozen);
  EXPECT_TRUE(locked);
  // Outputs the caller does not want may be null, here even all three at once.
  EXPECT_TRUE(AcadGfxGetLayerState(walls, nullptr, nullptr, nullptr));

  // The state is read without write access, so a reader elsewhere does not make it fail.
  AcDbLayerTableRecord* reader = nullptr;
  ASSERT_EQ(acdbOpenObject(reader, walls, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(AcadGfxGetLayerState(walls, &off, nullptr, nullptr));
  // Switching the layer off needs write access, which the open reader denies, so the call reports
  // failure.
  EXPECT_FALSE(AcadGfxSetLayerOff(walls, true));
  reader->close();

  // The name is matched without regard to case. The record comes back open and the caller has to
  // close it; an unknown name gives null.
  AcDbLayerTableRecord* opened = AcadGfxOpenLayer(&database, L"a-walls", AcDb::kForRead);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->objectId(), walls);
  opened->close();
  EXPECT_EQ(AcadGfxOpenLayer(&database, L"missing", AcDb::kForRead), nullptr);
}

TEST(AcadGfxLayers, CurrentLayerAndEntityDefaults) {
  AcDbDatabase database(true);
  const WorkingDatabase working(&database);
  AddLayer(database, L"Notes", 5);
  EXPECT_EQ(AcadGfxGetCurrentLayerName(), L"0");
  // The layer is found from "notes", but the name read back is "Notes", as the record spells it.
  EXPECT_TRUE(AcadGfxSetCurrentLayerName(L"notes"));
  EXPECT_EQ(AcadGfxGetCurrentLayerName(), L"Notes");
  EXPECT_FALSE(AcadGfxSetCurrentLayerName(L"missing"));
  // The 5 is the colour the layer was created with, not a setting of the drawing.
  EXPECT_EQ(AcadGfxGetCurrentLayerColorIndex(), 5);
  EXPECT_TRUE(AcadGfxSetCurrentLayerColorIndex(2));
  EXPECT_EQ(AcadGfxGetCurrentLayerColorIndex(), 2);
  // Nothing was set for new entities in this database, so linetype and lineweight still follow the
  // layer.
  EXPECT_EQ(AcadGfxGetCurrentLinetypeName().CompareNoCase(L"ByLayer"), 0);
  EXPECT_EQ(AcadGfxGetCurrentLineweight(), AcDb::kLnWtByLayer);
}

TEST(AcadGfxLayers, SelectionByNameParts) {
  AcDbDatabase database(true);
  AddLayer(database, L"A-Wall");
  AddLayer(database, L"s-beam");
  AddLayer(database, L"M-Duct");
  struct Case {
    std::vector<CString> parts;
    std::vector<CString> names;
  };
  // A layer is chosen when its name contains at least one of the parts, ignoring case, and its
  // name comes back in upper case. With "A-" and "S-", A-Wall and s-beam match while 0 and M-Duct
  // do not. An empty part is contained in every name and so selects all layers; an empty list of
  // parts selects none.
  const Case cases[] = {
      {{L"wall"}, {L"A-WALL"}},
      {{L"A-", L"S-"}, {L"A-WALL", L"S-BEAM"}},
      {{L""}, {L"0", L"A-WALL", L"S-BEAM", L"M-DUCT"}},
      {{}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(NamesOf(AcadGfxGetLayersContaining(&database, c.parts)), c.names);
}

// Disc-Walls meets DISC-WALLS in the target, as layer names ignore case, and overwrites it;
// Disc-Doors has no counterpart and is created.
TEST(AcadGfxLayers, CopyLayersKeepsNamesAndCounts) {
  AcDbDatabase source(true);
  AcDbDatabase target(true);
  AddLayer(source, L"Disc-Walls", 1);
  AddLayer(source, L"Disc-Doors", 2);
  AddLayer(target, L"DISC-WALLS", 7);
  LayerCopyCounts counts;
  counts.created = 99;
  // A selection that matches nothing still counts as success.
  EXPECT_TRUE(AcadGfxCopyLayers(&source, &target, {L"nothing"}, &counts));
  EXPECT_EQ(counts.created, 99u);  // nothing selected: counts untouched
  ASSERT_TRUE(AcadGfxCopyLayers(&source, &target, {L"disc"}, &counts));
  // The result is 1 and not 100, so a real copy starts its counts afresh and does not add to the
  // 99 left from before.
  EXPECT_EQ(counts.created, 1u);
  EXPECT_EQ(counts.overwritten, 1u);
  // The new layer has its own name; the existing one keeps its name and takes the colour.
  EXPECT_EQ(NamesOf(AcadGfxGetLayerList(&target)), (std::vector<CString>{L"0", L"DISC-WALLS", L"Disc-Doors"}));
  const std::vector<LayerProperties> properties = AcadGfxGetLayerProperties(&target);
  // The colour of DISC-WALLS was 7 in the target and is now 1, taken from the source.
  EXPECT_EQ(properties[1].colorIndex, 1);
  EXPECT_EQ(properties[2].colorIndex, 2);
}

// A linetype whose second dash carries the text "X" in a style of its own font file.
AcDbObjectId AddFenceLinetype(AcDbDatabase& database) {
  AcDbLinetypeTable* table = nullptr;
  EXPECT_EQ(database.getLinetypeTable(table, AcDb::kForWrite), Acad::eOk);
  auto linetype = std::make_unique<AcDbLinetypeTableRecord>();
  linetype->setName(L"Fence");
  linetype->setComments(L"Fence ---X---");
  // As in linetype files, 0.5 is a drawn dash and the negative 0.2 a gap, which is where the text
  // X sits.
  LinetypeRecord::ApplyDefinition(*linetype, L"2,0.50000,-0.20000,1,1,T,X,fence.shx,S=0.10000,0", &database);
  AcDbObjectId id;
  EXPECT_EQ(table->add(id, linetype.get()), Acad::eOk);
  // Once added, the record belongs to the database. The unique_ptr must let go of it, and it is
  // closed rather than deleted.
  linetype.release()->close();
  table->close();
  return id;
}

TEST(AcadGfxLayers, CopiedLayersBringTheirLinetypesWithEmbeddedTexts) {
  AcDbDatabase source(true);
  AcDbDatabase target(true);
  const AcDbObjectId fence = AddFenceLinetype(source);
  AcDbLayerTableRecord* layer = nullptr;
  ASSERT_EQ(acdbOpenObject(layer, AddLayer(source, L"Site-Fence"), AcDb::kForWrite), Acad::eOk);
  layer->setLinetypeObjectId(fence);
  layer->close();
  AcDbLinetypeTableRecord* linetype = nullptr;
  ASSERT_EQ(acdbOpenObject(linetype, fence, AcDb::kForRead), Acad::eOk);
  // Ids differ between two databases, so the linetype is kept as definition text, which can be
  // compared with that of the copy.
  const CString definition = LinetypeRecord::WriteDefinition(*linetype, nullptr);
  linetype->close();
  // Makes sure the source text really holds the embedded X. If it were missing on both sides, the
  // comparison at the end would pass without proving anything.
  ASSERT_GE(definition.Find(L",T,X,fence.shx,"), 0) << definition.str();

  LayerCopyCounts counts;
  ASSERT_TRUE(AcadGfxCopyLayers(&source, &target, {L"site"}, &counts));
  EXPECT_EQ(counts.created, 1u);
  AcDbLinetypeTable* table = nullptr;
  ASSERT_EQ(target.getLinetypeTable(table, AcDb::kForRead), Acad::eOk);
  // The status is stored first so that the table is closed before the ASSERT can leave the test.
  const bool copied = table->getAt(L"Fence", linetype, AcDb::kForRead) == Acad::eOk;
  table->close();
  ASSERT_TRUE(copied);
  EXPECT_EQ(linetype->comments(), L"Fence ---X---");
  // The same dashes and text, its style found in the target (an element without one is left out).
  EXPECT_EQ(LinetypeRecord::WriteDefinition(*linetype, nullptr), definition);
  linetype->close();
}

// The old layer is used in two places, by a line added to the drawing and by a circle inside block
// B, so the move has to look into block definitions too.
TEST(AcadGfxLayers, MoveLayerContentsAndPurge) {
  AcDbDatabase database(true);
  const WorkingDatabase working(&database);
  const AcDbObjectId old = AddLayer(database, L"Old");
  const AcDbObjectId fresh = AddLayer(database, L"New");
  auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  line->setLayer(old);
  const AcDbObjectId lineId = Append(database, line);
  const AcDbObjectId block = drawingfixture::AddBlock(database, L"B");
  auto* circle = new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 1);
  circle->setLayer(old);
  const AcDbObjectId circleId = Append(block, circle);
  // Old is made current because the current layer cannot be purged: the move has to choose another
  // one first. That is layer 0, as checked below, and not the destination New.
  AcadGfxSetCurrentLayerName(L"Old");

  ASSERT_TRUE(AcadGfxMoveLayerContents(&database, L"old", L"NEW", true));
  for (AcDbObjectId id : {lineId, circleId}) {
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenObject(entity, id, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(entity->layerId(), fresh);
    entity->close();
  }
  EXPECT_EQ(AcadGfxGetCurrentLayerName(), L"0");
  EXPECT_TRUE(old.isErased());
  // A source layer that does not exist is a failure, not an empty move.
  EXPECT_FALSE(AcadGfxMoveLayerContents(&database, L"missing", L"New", false));

  // An entity that cannot be opened for write is not moved, and the move reports failure.
  const AcDbObjectId other = AddLayer(database, L"Other");
  auto* point = new AcDbPoint(AcGePoint3d(0, 0, 0));
  point->setLayer(other);
  const AcDbObjectId pointId = Append(database, point);
  AcDbEntity* held = nullptr;
  // The reader stays open during the move, so the point cannot be opened for write.
  ASSERT_EQ(acdbOpenObject(held, pointId, AcDb::kForRead), Acad::eOk);
  EXPECT_FALSE(AcadGfxMoveLayerContents(&database, L"Other", L"New", true));
  held->close();
  // Purging was asked for, but the point is still on the layer, so the layer has to stay.
  EXPECT_FALSE(other.isErased());  // still referred to
}

}  // namespace
