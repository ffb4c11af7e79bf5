/*
 * Checks which entities the selection calls return from a small drawing that is built anew for
 * each test. Results are turned into sets of object ids, so the order within a selection set does
 * not matter to the comparisons. The tests go from filters over the whole drawing to windows and
 * polygons, then to the pickfirst set and single picks, and end with picks and steps into nested
 * blocks. Names of selection sets and entities are short-lived handles, which is why the ids are
 * what gets compared.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/cad/acedads.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/edselect.h"
#include "platform/ui/scripteddriver.h"
#include "platform/win/codepage.h"
#include "tests/platform/cad/editor/editorfixture.h"

namespace {

// A small drawing: two lines and a circle on layer 0, a circle on layer "FROZEN" (frozen),
// a line on layer "RED" (colour 1 by entity) far right.
class Selection : public nwtest::EditorTest {
 protected:
  // The base set-up comes first, because db() is used straight after it, and the layers come
  // before the entities that name them. The order of the entities matters too: acdbEntLast must
  // find red_ and the second acdbEntNext must find lineB_.
  void SetUp() override {
    EditorTest::SetUp();
    addLayer(L"FROZEN", true);
    addLayer(L"RED", false);
    lineA_ = add(new AcDbLine({0, 0, 0}, {10, 0, 0}), L"0", 256);
    lineB_ = add(new AcDbLine({0, 5, 0}, {4, 9, 0}), L"0", 256);
    circle_ = add(new AcDbCircle({20, 20, 0}, {0, 0, 1}, 2), L"0", 256);
    frozen_ = add(new AcDbCircle({2, 2, 0}, {0, 0, 1}, 1), L"FROZEN", 256);
    red_ = add(new AcDbLine({50, 0, 0}, {60, 0, 0}), L"RED", 1);
  }
  // The record and the table are both closed before returning, so that later code can open them
  // again.
  void addLayer(const wchar_t* name, bool frozen) {
    AcDbLayerTable* layers = nullptr;
    ASSERT_EQ(db().getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
    auto* layer = new AcDbLayerTableRecord;
    layer->setName(name);
    layer->setIsFrozen(frozen);
    layers->add(layer);
    layer->close();
    layers->close();
  }
  // Appends the entity to model space, which makes the database its owner, and closes it. Callers
  // keep the returned id and not the pointer.
  AcDbObjectId add(AcDbEntity* entity, const wchar_t* layer, int color) {
    AcDbBlockTableRecord* space = nullptr;
    EXPECT_EQ(acdbOpenObject(space, db().modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    entity->setLayer(layer);
    entity->setColorIndex(static_cast<Adesk::UInt16>(color));
    AcDbObjectId id;
    EXPECT_EQ(space->appendAcDbEntity(id, entity), Acad::eOk);
    entity->close();
    space->close();
    return id;
  }
  // Takes the status and the name from one call expression. The name is an array, passed by
  // address, so it is read here after acedSSGet has filled it. Any status but RTNORM gives an
  // empty set and leaves the name alone; otherwise the selection set is freed here and must not be
  // used by the caller again.
  std::set<AcDbObjectId> members(int status, const ads_name set) {
    std::set<AcDbObjectId> ids;
    if (status != RTNORM) return ids;
    Adesk::Int32 length = 0;
    acedSSLength(set, &length);
    for (Adesk::Int32 i = 0; i < length; ++i) {
      ads_name entity;
      AcDbObjectId id;
      acedSSName(set, i, entity);
      acdbGetObjectId(id, entity);
      ids.insert(id);
    }
    acedSSFree(set);
    return ids;
  }
  AcDbObjectId lineA_, lineB_, circle_, frozen_, red_;
};

// Filter lists, released with every text (the -4 operators' too).
using FilterList = nw::ResbufList;

// Builds a chain in the order of the pairs and returns its head, or null for an empty list. The
// caller owns the chain, hence the FilterList wrappers.
resbuf* filter(std::initializer_list<std::pair<short, const wchar_t*>> groups) {
  resbuf *head = nullptr, *tail = nullptr;
  for (auto [code, text] : groups) {
    resbuf* rb = acutNewRb(code);
    // Group 62 is compared as an integer, so its text is parsed: "1" becomes 1. The other groups
    // get their own copy of the text, because releasing the chain frees the strings.
    if (code == 62) rb->resval.rint = static_cast<short>(std::stoi(text));
    else rb->resval.rstring = acutNewString(text);
    (tail ? tail->rbnext : head) = rb;
    tail = rb;
  }
  return head;
}

TEST_F(Selection, FiltersOnTheWholeDrawing) {
  ads_name set;
  FilterList lines(filter({{0, L"LINE"}}));
  EXPECT_EQ(members(acedSSGet(L"X", nullptr, nullptr, lines.get(), set), set),
            (std::set<AcDbObjectId>{lineA_, lineB_, red_}));
  // Entries side by side must all match, while a comma within a text separates alternatives.
  // "0,FRO*" therefore takes layer 0 and any layer that begins with FRO.
  FilterList circlesOnZero(filter({{0, L"CIRCLE"}, {8, L"0,FRO*"}}));
  EXPECT_EQ(members(acedSSGet(L"X", nullptr, nullptr, circlesOnZero.get(), set), set),
            (std::set<AcDbObjectId>{circle_, frozen_}));  // "X" includes frozen layers
  // Colour 1 matches red_, and CIRCLE matches both circle_ and frozen_. The frozen one passes the
  // filter and is dropped by the "A" mode.
  FilterList redOrCircle(filter({{-4, L"<OR"}, {62, L"1"}, {0, L"CIRCLE"}, {-4, L"OR>"}}));
  EXPECT_EQ(members(acedSSGet(L"A", nullptr, nullptr, redOrCircle.get(), set), set),
            (std::set<AcDbObjectId>{circle_, red_}));  // "A" leaves the frozen layer out
  // The NOT group leaves the two circles, and "~FROZEN" then takes out the one on that layer.
  FilterList notLine(filter({{-4, L"<NOT"}, {0, L"LINE"}, {-4, L"NOT>"}, {8, L"~FROZEN"}}));
  EXPECT_EQ(members(acedSSGet(L"X", nullptr, nullptr, notLine.get(), set), set), (std::set<AcDbObjectId>{circle_}));
  // A search without a match reports RTERROR instead of an empty set, so there is nothing to free.
  FilterList none(filter({{0, L"HATCH"}}));
  EXPECT_EQ(acedSSGet(L"X", nullptr, nullptr, none.get(), set), RTERROR);
}

TEST_F(Selection, WindowsCrossingsAndPolygons) {
  ads_name set;
  // Line B runs from (0,5) to (4,9) and leaves the box at its top edge, y = 6. It therefore counts
  // for the crossing but not for the window. The frozen circle lies wholly inside and is still
  // missing from both.
  const ads_point from = {-1, -1, 0}, to = {11, 6, 0};
  EXPECT_EQ(members(acedSSGet(L"W", from, to, nullptr, set), set), (std::set<AcDbObjectId>{lineA_}));
  EXPECT_EQ(members(acedSSGet(L"C", from, to, nullptr, set), set), (std::set<AcDbObjectId>{lineA_, lineB_}));
  // A quadrilateral crossing line B's extents and holding the circle; the frozen circle it
  // touches stays out.
  resbuf *head = nullptr, *tail = nullptr;
  // Line B crosses the left edge at (1,6), and the circle around (20,20) lies within. Line A at y
  // = 0 stays below the lowest edge, y = 1.
  for (auto [x, y] : {std::pair{1.0, 1.0}, {30.0, 1.0}, {30.0, 40.0}, {1.0, 8.0}}) {
    resbuf* rb = acutNewRb(RTPOINT);
    rb->resval.rpoint[0] = x;
    rb->resval.rpoint[1] = y;
    (tail ? tail->rbnext : head) = rb;
    tail = rb;
  }
  nw::ResbufList polygon(head);
  EXPECT_EQ(members(acedSSGet(L"CP", polygon.get(), nullptr, nullptr, set), set),
            (std::set<AcDbObjectId>{lineB_, circle_}));
  // The window form wants whole entities, so line B, which is partly outside, drops out.
  EXPECT_EQ(members(acedSSGet(L"WP", polygon.get(), nullptr, nullptr, set), set), (std::set<AcDbObjectId>{circle_}));
}

TEST_F(Selection, PickfirstPicksLastAndNext) {
  ads_name set, entity;
  ASSERT_EQ(acdbEntLast(entity), RTNORM);
  AcDbObjectId last;
  acdbGetObjectId(last, entity);
  EXPECT_EQ(last, red_);
  ads_name first, second;
  // A null name starts at the first entity of the drawing; passing a name gives the one after it.
  ASSERT_EQ(acdbEntNext(nullptr, first), RTNORM);
  ASSERT_EQ(acdbEntNext(first, second), RTNORM);
  AcDbObjectId id;
  acdbGetObjectId(id, second);
  EXPECT_EQ(id, lineB_);

  // With no pickfirst set yet, "I" fails in the same way as a search without a match.
  EXPECT_EQ(acedSSGet(L"I", nullptr, nullptr, nullptr, set), RTERROR);
  // A null set name makes a new set that holds the entity, here red_ from acdbEntLast.
  ASSERT_EQ(acedSSAdd(entity, nullptr, set), RTNORM);
  ASSERT_EQ(acedSSSetFirst(set, nullptr), RTNORM);
  // The caller's set is freed before "I" is asked, so the pickfirst selection has to outlast the
  // set it was made from.
  acedSSFree(set);
  EXPECT_EQ(members(acedSSGet(L"I", nullptr, nullptr, nullptr, set), set), (std::set<AcDbObjectId>{red_}));

  nw::ui::ScriptedDriver driver({"pick " + nw::toUtf8(circle_.handle().text())});
  nw::ui::ScopedUiDriver installed(driver);
  ads_point at;
  ASSERT_EQ(acedEntSel(L"Select object:", entity, at), RTNORM);
  acdbGetObjectId(id, entity);
  EXPECT_EQ(id, circle_);
  // The driver's one pick is spent by now. The queued (10,0) is the end of line A, and the ^C
  // behind it cancels the third call.
  nw::ed::commandProcessor().input().push(L"10,0 ^C");
  ASSERT_EQ(acedEntSel(L"Select object:", entity, at), RTNORM);  // a queued point picks
  acdbGetObjectId(id, entity);
  EXPECT_EQ(id, lineA_);
  EXPECT_EQ(acedEntSel(L"Select object:", entity, at), RTCAN);
  driver.finish();
}

// A block in a block, referenced from model space: the nested pick reaches the circle inside
// with both references as containers (innermost first) and their composed transform;
// entnext steps into a reference's attributes and its SEQEND before the next entity.
TEST_F(Selection, NestedPickAndEntNextIntoSubEntities) {
  // Makes a block with a single entity and returns the block's id. The record joins the table
  // before its content is appended, and everything is closed at the end so that a later reference
  // can open the block.
  auto makeBlock = [&](const ACHAR* name, AcDbEntity* content) {
    AcDbBlockTable* blocks = nullptr;
    EXPECT_EQ(db().getBlockTable(blocks, AcDb::kForWrite), Acad::eOk);
    auto* block = new AcDbBlockTableRecord;
    block->setName(name);
    AcDbObjectId id;
    EXPECT_EQ(blocks->add(id, block), Acad::eOk);
    blocks->close();
    EXPECT_EQ(block->appendAcDbEntity(content), Acad::eOk);
    content->close();
    block->close();
    return id;
  };
  auto* circle = new AcDbCircle({0, 0, 0}, {0, 0, 1}, 1);
  // The inner block has to exist first, because the reference inside OUTER is built from its id.
  const AcDbObjectId inner = makeBlock(L"INNER", circle);
  const AcDbObjectId circleId = circle->objectId();
  auto* innerReference = new AcDbBlockReference({10, 0, 0}, inner);
  const AcDbObjectId outer = makeBlock(L"OUTER", innerReference);
  const AcDbObjectId innerReferenceId = innerReference->objectId();
  const AcDbObjectId outerReference = add(new AcDbBlockReference({100, 0, 0}, outer), L"0", 256);

  ads_name entity;
  // The circle's centre ends up at 100 + 10 = 110 in world X. The point lies half a unit from it,
  // within the radius of 1, and the argument 1 makes the call use this point instead of asking for
  // one.
  ads_point at = {110, 0.5, 0};
  ads_matrix transform;
  resbuf* chain = nullptr;
  ASSERT_EQ(acedNEntSelP(nullptr, entity, at, 1, transform, &chain), RTNORM);
  // The wrapper owns the chain from here on, while the loop below walks it through the plain
  // pointer.
  nw::ResbufList stack(chain);
  AcDbObjectId id;
  acdbGetObjectId(id, entity);
  EXPECT_EQ(id, circleId);
  // The translation sits in the last column, and the two insertions add up: 100 + 10.
  EXPECT_EQ(transform[0][3], 110);
  EXPECT_EQ(transform[1][3], 0);
  std::vector<AcDbObjectId> containers;
  for (const resbuf* rb = chain; rb; rb = rb->rbnext) {
    ASSERT_EQ(rb->restype, RTENAME);
    acdbGetObjectId(id, rb->resval.rlname);
    containers.push_back(id);
  }
  EXPECT_EQ(containers, (std::vector<AcDbObjectId>{innerReferenceId, outerReference}));
  // Nothing lies near this point. The call fails, and null is accepted for a chain the caller does
  // not want.
  ads_point nothing = {500, 500, 0};
  EXPECT_EQ(acedNEntSelP(nullptr, entity, nothing, 1, transform, nullptr), RTERROR);

  AcDbBlockReference* reference = nullptr;
  ASSERT_EQ(acdbOpenObject(reference, outerReference, AcDb::kForWrite), Acad::eOk);
  auto* attribute = new AcDbAttribute;
  attribute->setTag(L"NO");
  attribute->setTextString(L"7");
  AcDbObjectId attributeId;
  ASSERT_EQ(reference->appendAttribute(attributeId, attribute), Acad::eOk);
  attribute->close();
  reference->close();
  // Appended after the block reference, so it is the next top-level entity once the reference's
  // own parts are passed.
  const AcDbObjectId after = add(new AcDbLine({0, 0, 0}, {1, 1, 0}), L"0", 256);
  ads_name step;
  nw::ed::toAdsName(outerReference, step);
  std::vector<std::wstring> kinds;
  // The name is both input and output, so each step starts from the previous answer. After the
  // loop id holds the last entity reached, which is compared with the new line.
  for (int i = 0; i < 3 && acdbEntNext(step, step) == RTNORM; ++i) {
    acdbGetObjectId(id, step);
    kinds.push_back(id.objectClassName());
  }
  EXPECT_EQ(kinds, (std::vector<std::wstring>{L"AcDbAttribute", L"AcDbSequenceEnd", L"AcDbLine"}));
  EXPECT_EQ(id, after);
}

}  // namespace
