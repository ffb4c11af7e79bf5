// Layer filters: expressions, the tree's rules, and its storage in the drawing.
#include <gtest/gtest.h>

#include <cwchar>
#include <memory>

#include "platform/cad/acly.h"
#include "platform/cad/dbdict.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"
#include "platform/win/codepage.h"
#include "tests/support/checkscripts.h"
#include "tests/support/testenv.h"

namespace {

// Adds a layer to the drawing's table and returns its id, leaving both the record and the table
// closed so that callers can open them again. The checks are EXPECT because GoogleTest's ASSERT
// macros cannot be used in a function that returns a value.
AcDbObjectId addLayer(AcDbDatabase& db, const ACHAR* name, int color, bool frozen = false) {
  AcDbLayerTable* table = nullptr;
  EXPECT_EQ(db.getLayerTable(table, AcDb::kForWrite), Acad::eOk);
  auto layer = std::make_unique<AcDbLayerTableRecord>();
  layer->setName(name);
  AcCmColor c;
  c.setColorIndex(static_cast<Adesk::UInt16>(color));
  layer->setColor(c);
  layer->setIsFrozen(frozen);
  AcDbObjectId id;
  EXPECT_EQ(table->add(id, layer.get()), Acad::eOk);
  // Once added, the record belongs to the drawing, so the smart pointer must let go of it and the
  // record is closed; deleting it here would destroy an object the table still refers to.
  layer.release()->close();
  table->close();
  return id;
}

// Parses the expression into a fresh filter and runs it on the opened layer. The answer is kept in
// a local so that the layer can be closed before returning; otherwise the next case would find it
// still open.
bool accepts(const ACHAR* expression, AcDbObjectId layerId) {
  AcLyLayerFilter filter;
  EXPECT_EQ(filter.setFilterExpression(expression), Acad::eOk) << nw::toUtf8(expression);
  AcDbLayerTableRecord* layer = nullptr;
  EXPECT_EQ(acdbOpenObject(layer, layerId, AcDb::kForRead), Acad::eOk);
  const bool result = filter.filter(layer);
  layer->close();
  return result;
}

TEST(LayerFilterExpression, EvaluatesAgainstLayerProperties) {
  AcDbDatabase db;
  // Colour 1 and frozen are the two facts the cases below rely on. Nothing is drawn on the layer,
  // which is why USED=="TRUE" is expected to fail.
  const AcDbObjectId wall = addLayer(db, L"A-WALL", 1, true);
  struct Case {
    const ACHAR* expression;
    bool expected;
  } cases[] = {
      {L"", true},
      {L"NAME==\"A-*\"", true},
      {L"name==\"a-wall\"", true},
      {L"NAME!=\"A-*\"", false},
      {L"COLOR==\"1\" AND FROZEN==\"TRUE\"", true},
      {L"COLOR==\"2\" OR FROZEN==\"False\"", false},
      {L"NAME==\"X*\" OR (COLOR==\"1\" AND LINETYPE==\"Continuous\")", true},
      {L"NOT LOCKED==\"TRUE\"", true},
      {L"NAME==\"B*,A-W*\"", true},
      {L"USED==\"TRUE\"", false},
      {L"LINEWEIGHT==\"Default\"", true},
  };
  // With colour 1 and frozen, COLOR=="2" OR FROZEN=="False" has two false sides and fails, while
  // "B*,A-W*" passes through the second pattern of its comma list. The expression is printed on
  // failure to tell which case broke.
  for (const Case& c : cases) EXPECT_EQ(accepts(c.expression, wall), c.expected) << nw::toUtf8(c.expression);
}

// A layer added to a drawing with plot style names plots with its default, "Normal", and the
// filters compare that name (not the handle the layer stores).
TEST(LayerFilterExpression, ComparesThePlotStyleNameOfALayerAddedToTheDrawing) {
  // The first argument asks for no default drawing, since the content comes from the file read
  // next.
  AcDbDatabase db(false, true);
  ASSERT_EQ(db.readDwgFile((nwtest::corpusDir() / "colors.dxf").wstring().c_str()), Acad::eOk);
  const AcDbObjectId added = addLayer(db, L"NEW", 3);
  AcDbLayerTableRecord* layer = nullptr;
  ASSERT_EQ(acdbOpenObject(layer, added, AcDb::kForRead), Acad::eOk);
  // The name is checked on the layer itself first, so a failure below points at the filter's
  // comparison and not at the default the layer was given.
  EXPECT_EQ(layer->plotStyleName(), L"Normal");
  layer->close();
  EXPECT_TRUE(accepts(L"PLOTSTYLENAME==\"Normal\"", added));
  EXPECT_FALSE(accepts(L"PLOTSTYLENAME==\"Heavy\"", added));
}

TEST(LayerFilterExpression, RefusesTextThatDoesNotParse) {
  // In turn: no operator, no value, an unknown property, an unclosed bracket, an AND with nothing
  // after it, and a single equals sign.
  for (const ACHAR* bad : {L"NAME", L"NAME==", L"SIZE==\"1\"", L"(NAME==\"A\"", L"NAME==\"A\" AND", L"NAME=\"A\""}) {
    AcLyLayerFilter filter;
    // A good expression goes in first, so the test can show that a refused one leaves the filter
    // as it was and does not empty it or store half of the new text.
    ASSERT_EQ(filter.setFilterExpression(L"COLOR==\"3\""), Acad::eOk);
    EXPECT_EQ(filter.setFilterExpression(bad), Acad::eInvalidInput) << nw::toUtf8(bad);
    EXPECT_EQ(std::wstring(filter.filterExpression()), L"COLOR==\"3\"");
  }
  // A group picks layers by id, so it refuses even an expression that would parse.
  AcLyLayerGroup group;
  EXPECT_EQ(group.setFilterExpression(L"NAME==\"A\""), Acad::eNotApplicable);
}

TEST(LayerFilterTree, NestingRules) {
  AcDbDatabase db;
  AcLyLayerFilter* root = nullptr;
  AcLyLayerFilter* current = nullptr;
  ASSERT_EQ(aclyGetLayerFilterManager(&db)->getFilters(root, current), Acad::eOk);
  // In a new drawing no filter has been chosen, and the root then serves as the current one.
  EXPECT_EQ(current, root);
  EXPECT_EQ(std::wstring(root->name()), L"All");
  ASSERT_EQ(root->getNestedFilters().size(), 1u);
  AcLyLayerFilter* used = root->getNestedFilters()[0];
  EXPECT_EQ(std::wstring(used->name()), L"All Used Layers");
  // The built-in filter can be neither removed nor renamed, and both attempts answer
  // eNotApplicable.
  EXPECT_EQ(root->removeNested(used), Acad::eNotApplicable);
  EXPECT_EQ(used->setName(L"Other"), Acad::eNotApplicable);

  auto property = std::make_unique<AcLyLayerFilter>();
  property->setName(L"Walls");
  ASSERT_EQ(root->addNested(property.get()), Acad::eOk);
  // Ownership passes to the tree only when addNested succeeds, so the pointer is released after
  // the check. The refused twin and group below stay with their smart pointers, which delete them.
  AcLyLayerFilter* walls = property.release();
  auto twin = std::make_unique<AcLyLayerFilter>();
  twin->setName(L"WALLS");
  // Names among siblings are compared without regard to case, so WALLS collides with Walls.
  EXPECT_EQ(root->addNested(twin.get()), Acad::eDuplicateRecordName);
  auto group = std::make_unique<AcLyLayerGroup>();
  group->setName(L"Picked");
  EXPECT_EQ(walls->addNested(group.get()), Acad::eNotApplicable);  // a group never sits under a property filter
  EXPECT_EQ(root->addNested(walls), Acad::eInvalidInput);          // already has a parent
  // A detached filter stays owned by its former parent and may be added again.
  EXPECT_EQ(root->removeNested(walls), Acad::eOk);
  EXPECT_EQ(walls->parent(), nullptr);
  EXPECT_EQ(root->addNested(walls), Acad::eOk);
  EXPECT_EQ(walls->parent(), root);
}

// Writes a tree of a property filter holding a group, with the group current.
void writeTree(AcDbDatabase& db, AcDbObjectId layer) {
  // Under the root this builds the group Picked with the property filter Red inside it, and then
  // Walls beside the group; Red is stored as the current filter. The ASSERTs leave only this
  // function when they fail, and the calling test goes on.
  AcLyLayerFilterManager* manager = aclyGetLayerFilterManager(&db);
  AcLyLayerFilter* root = nullptr;
  AcLyLayerFilter* current = nullptr;
  ASSERT_EQ(manager->getFilters(root, current), Acad::eOk);
  auto walls = std::make_unique<AcLyLayerFilter>();
  walls->setName(L"Walls");
  ASSERT_EQ(walls->setFilterExpression(L"NAME==\"A-*\""), Acad::eOk);
  auto picked = std::make_unique<AcLyLayerGroup>();
  picked->setName(L"Picked");
  ASSERT_EQ(picked->addLayerId(layer), Acad::eOk);
  AcLyLayerGroup* pickedRaw = picked.get();
  // The raw pointer was taken before the release because Red still has to be nested in the group
  // once the tree owns it. Picked goes in before Walls, and the reload test relies on that order.
  ASSERT_EQ(root->addNested(picked.release()), Acad::eOk);
  auto inner = std::make_unique<AcLyLayerFilter>();
  inner->setName(L"Red");
  ASSERT_EQ(inner->setFilterExpression(L"COLOR==\"1\""), Acad::eOk);
  ASSERT_EQ(pickedRaw->addNested(inner.release()), Acad::eOk);
  ASSERT_EQ(root->addNested(walls.release()), Acad::eOk);
  ASSERT_EQ(manager->setFilters(root, pickedRaw->getNestedFilters()[0]), Acad::eOk);
}

TEST(LayerFilterTree, SurvivesSaveAndReload) {
  nwtest::TempDir dir;
  const auto file = dir / "filters.dxf";
  {
    // The first database lives only in this block, so everything checked after it comes from the
    // file.
    AcDbDatabase db;
    const AcDbObjectId wall = addLayer(db, L"A-WALL", 1);
    addLayer(db, L"B-DOOR", 2);
    writeTree(db, wall);
    ASSERT_EQ(db.saveAs(file.wstring().c_str()), Acad::eOk);
  }
  // The audit in the message runs a second time only if the check fails, as GoogleTest evaluates
  // streamed text just for failures.
  EXPECT_EQ(nwtest::dxfAudit(file).exitCode, 0) << nwtest::dxfAudit(file).out;

  AcDbDatabase db(false, true);
  ASSERT_EQ(db.readDwgFile(file.wstring().c_str()), Acad::eOk);
  AcLyLayerFilter* root = nullptr;
  AcLyLayerFilter* current = nullptr;
  ASSERT_EQ(aclyGetLayerFilterManager(&db)->getFilters(root, current), Acad::eOk);
  const auto& top = root->getNestedFilters();
  ASSERT_EQ(top.size(), 3u);  // "All Used Layers", "Picked", "Walls"
  EXPECT_EQ(std::wstring(top[1]->name()), L"Picked");
  // This check must come before the cast below, which is unchecked and valid only for a group.
  ASSERT_TRUE(top[1]->isIdFilter());
  const auto& ids = static_cast<AcLyLayerGroup*>(top[1])->layerIds();
  ASSERT_EQ(ids.size(), 1u);
  AcDbLayerTableRecord* layer = nullptr;
  ASSERT_EQ(acdbOpenObject(layer, ids[0], AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(layer->name(), L"A-WALL");
  // The reloaded Walls filter has to work and not just show its text: A-WALL matches "A-*". The
  // layer must still be open here.
  EXPECT_TRUE(top[2]->filter(layer));
  layer->close();
  EXPECT_EQ(std::wstring(top[2]->name()), L"Walls");
  EXPECT_EQ(std::wstring(top[2]->filterExpression()), L"NAME==\"A-*\"");
  ASSERT_EQ(top[1]->getNestedFilters().size(), 1u);
  // Pointers are compared, so the current filter must be the very node inside the returned tree
  // and not an equal copy of it.
  EXPECT_EQ(current, top[1]->getNestedFilters()[0]);
  EXPECT_EQ(std::wstring(current->name()), L"Red");

  // Writing again replaces the stored tree: removing a filter removes its entry.
  ASSERT_EQ(root->removeNested(top[2]), Acad::eOk);
  // Passing no current filter makes the root current on the next read. Of the three nested filters
  // two remain, "All Used Layers" and Picked.
  ASSERT_EQ(aclyGetLayerFilterManager(&db)->setFilters(root, nullptr), Acad::eOk);
  ASSERT_EQ(aclyGetLayerFilterManager(&db)->getFilters(root, current), Acad::eOk);
  EXPECT_EQ(root->getNestedFilters().size(), 2u);
  EXPECT_EQ(current, root);
}

TEST(LayerFilterTree, KeepsEntriesItCannotRead) {
  AcDbDatabase db;
  writeTree(db, addLayer(db, L"A-WALL", 1));
  // Another program's entry in the filter dictionary.
  AcDbLayerTable* table = nullptr;
  ASSERT_EQ(db.getLayerTable(table, AcDb::kForRead), Acad::eOk);
  // The stored filters hang off the layer table's extension dictionary, under the ACLYDICTIONARY
  // key. Its id is read while the table is open, and the table is closed as soon as the id is
  // known.
  AcDbObjectId extension = table->extensionDictionary();
  table->close();
  AcDbDictionary* dictionary = nullptr;
  ASSERT_EQ(acdbOpenObject(dictionary, extension, AcDb::kForRead), Acad::eOk);
  AcDbDictionary* filters = nullptr;
  ASSERT_EQ(dictionary->getAt(L"ACLYDICTIONARY", filters, AcDb::kForWrite), Acad::eOk);
  dictionary->close();
  auto foreign = std::make_unique<AcDbXrecord>();
  // The chain holds two texts of group 1, and the second one, Theirs, is later expected as the
  // proxy's name. Each text is allocated with new because the chain frees its texts along with
  // itself.
  nw::ResbufList data(acutNewRb(1));
  data->resval.rstring = new ACHAR[16];
  std::wcscpy(data->resval.rstring, L"OtherFilter");
  data->rbnext = acutNewRb(1);
  data->rbnext->resval.rstring = new ACHAR[16];
  std::wcscpy(data->rbnext->resval.rstring, L"Theirs");
  ASSERT_EQ(foreign->setFromRbChain(*data), Acad::eOk);
  AcDbObjectId id;
  ASSERT_EQ(filters->setAt(L"*A9", foreign.get(), id), Acad::eOk);
  foreign.release()->close();
  // The dictionary has to be closed before the manager reads it, since an object open for write
  // refuses to be opened again.
  filters->close();

  AcLyLayerFilterManager* manager = aclyGetLayerFilterManager(&db);
  AcLyLayerFilter* root = nullptr;
  AcLyLayerFilter* current = nullptr;
  ASSERT_EQ(manager->getFilters(root, current), Acad::eOk);
  // The built-in filter, Picked and Walls come first, and the foreign entry is the fourth, at
  // index 3.
  ASSERT_EQ(root->getNestedFilters().size(), 4u);
  AcLyLayerFilter* proxy = root->getNestedFilters()[3];
  EXPECT_TRUE(proxy->isProxy());
  EXPECT_EQ(std::wstring(proxy->name()), L"Theirs");
  EXPECT_EQ(proxy->setFilterExpression(L""), Acad::eNotApplicable);
  ASSERT_EQ(manager->setFilters(root, current), Acad::eOk);
  ASSERT_EQ(manager->getFilters(root, current), Acad::eOk);
  ASSERT_EQ(root->getNestedFilters().size(), 4u);
  EXPECT_TRUE(root->getNestedFilters()[3]->isProxy());
  // After a write and a read the entry still carries its two groups, so saving the filters did not
  // discard data that only another program understands.
  EXPECT_EQ(root->getNestedFilters()[3]->nwProxyGroups().size(), 2u);
}

}  // namespace
