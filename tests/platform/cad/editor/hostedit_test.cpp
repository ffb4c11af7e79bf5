// The host's LIST, MOVE and EXPLODE commands and grip stretching, with an application
// reference that refuses what a certification entity refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cad/acedads.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/edhostedit.h"
#include "tests/platform/cad/editor/editorfixture.h"

namespace {

// A block reference that will not break up, be moved or show grips, and lists itself briefly.
class FixedReference : public AcDbBlockReference {
 public:
  using AcDbBlockReference::AcDbBlockReference;
  // Reports success without changing anything, so a MOVE sees no error from this entity. A test
  // can tell that the reference stayed put by reading its position, not from a status.
  Acad::ErrorStatus transformBy(const AcGeMatrix3d&) override { return Acad::eOk; }

 protected:
  // The word goes out through acutPrintf, which makes it a marker the LIST test can look for.
  void subList() const override { acutPrintf(L"FIXED\n"); }
  // The status alone tells EXPLODE that the reference refused; the array for the parts is left as
  // it came.
  Acad::ErrorStatus subExplode(AcDbVoidPtrArray&) const override { return Acad::eNotApplicable; }
  // Answers eOk but appends no grip, which is a different case from failing. stretchByGrip then
  // has no grip to match and returns eInvalidInput, even for a point equal to the reference's
  // position.
  Acad::ErrorStatus subGetGripPoints(AcDbGripDataPtrArray&, double, int, const AcGeVector3d&, int) const override {
    return Acad::eOk;
  }
  using AcDbBlockReference::subGetGripPoints;
};

// Gives the tests a drawing with a block definition PART made of one line and one circle. Tests
// insert it through block_, either as a plain reference or as a FixedReference, and run commands
// on it.
class HostEditing : public nwtest::EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    AcDbBlockTable* table = nullptr;
    ASSERT_EQ(db().getBlockTable(table, AcDb::kForWrite), Acad::eOk);
    auto* record = new AcDbBlockTableRecord;
    record->setName(L"PART");
    // The record goes into the table before entities are appended to it, and block_ receives its
    // id, which the references are built from.
    ASSERT_EQ(table->add(block_, record), Acad::eOk);
    // The order counts: the explode test expects the line before the circle in model space.
    for (AcDbEntity* entity : std::vector<AcDbEntity*>{new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)),
                                                      new AcDbCircle(AcGePoint3d(5, 5, 0), AcGeVector3d(0, 0, 1), 2)}) {
      ASSERT_EQ(record->appendAcDbEntity(entity), Acad::eOk);
      entity->close();
    }
    record->close();
    table->close();
  }
  // Appends the entity to model space and closes both the entity and the space, so that commands
  // can open them afterwards. The caller keeps the id, not the pointer. Since the entity is
  // appended at the end, it is also what the answer L (Last) picks in the next command.
  AcDbObjectId add(AcDbEntity* entity) {
    AcDbBlockTableRecord* space = nullptr;
    EXPECT_EQ(acdbOpenObject(space, db().modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    AcDbObjectId id;
    EXPECT_EQ(space->appendAcDbEntity(id, entity), Acad::eOk);
    entity->close();
    space->close();
    return id;
  }
  // Class names in the order model space holds its entities, so a comparison checks kinds, count
  // and order at once.
  std::vector<std::wstring> modelSpaceKinds() {
    AcDbBlockTableRecord* space = nullptr;
    EXPECT_EQ(acdbOpenObject(space, db().modelSpaceId(), AcDb::kForRead), Acad::eOk);
    std::vector<std::wstring> kinds;
    for (AcDbObjectId id : space->nwEntityIds()) {
      AcDbEntity* entity = nullptr;
      EXPECT_EQ(acdbOpenAcDbEntity(entity, id, AcDb::kForRead), Acad::eOk);
      kinds.push_back(entity->isA()->name());
      entity->close();
    }
    space->close();
    return kinds;
  }
  AcGePoint3d positionOf(AcDbObjectId id) {
    AcDbBlockReference* reference = nullptr;
    EXPECT_EQ(acdbOpenObject(reference, id, AcDb::kForRead), Acad::eOk);
    // The point is copied while the reference is open; after close() the pointer must not be used.
    const AcGePoint3d at = reference->position();
    reference->close();
    return at;
  }
  AcDbObjectId block_;
};

TEST_F(HostEditing, ExplodeReplacesAReferenceByItsPartsAndKeepsOneThatRefuses) {
  add(new AcDbBlockReference(AcGePoint3d(20, 0, 0), block_));
  // The blank after L ends that answer, and the second blank is an Enter that ends the selection.
  run(L"_EXPLODE L  ");
  // The reference itself no longer appears in the list; its two parts stand in its place, in the
  // order of the definition.
  EXPECT_EQ(modelSpaceKinds(), (std::vector<std::wstring>{L"AcDbLine", L"AcDbCircle"}));

  // Nothing of the selection exploded: the command fails.
  const AcDbObjectId fixed = add(new FixedReference(AcGePoint3d(0, 0, 0), block_));
  // Goes to the command processor directly because the outcome, with its success flag and message,
  // is what is checked here.
  const auto outcomes = nw::ed::commandProcessor().execute(L"_EXPLODE L  ");
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_FALSE(outcomes[0].succeeded);
  EXPECT_EQ(outcomes[0].message, L"1 could not be exploded.");
  // Three are the line and circle left by the first explode plus the reference that refused.
  EXPECT_EQ(modelSpaceKinds().size(), 3u);
  // Opening the old id shows that the very same reference is still there, which the count alone
  // would not.
  AcDbEntity* kept = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(kept, fixed, AcDb::kForRead), Acad::eOk);
  kept->close();
}

TEST_F(HostEditing, MoveAndGripStretchMoveWhatAllowsIt) {
  const AcDbObjectId plain = add(new AcDbBlockReference(AcGePoint3d(0, 0, 0), block_));
  // After the selection come the base point 0,0 and the second point 5,5, so the shift is (5, 5).
  run(L"_MOVE L  0,0 5,5 ");
  EXPECT_EQ(positionOf(plain), AcGePoint3d(5, 5, 0));
  // The grip sits at the insertion point, now (5, 5). Dragging it to (8, 1) puts the reference
  // there.
  EXPECT_EQ(nw::ed::stretchByGrip(plain, AcGePoint3d(5, 5, 0), AcGePoint3d(8, 1, 0)), Acad::eOk);
  EXPECT_EQ(positionOf(plain), AcGePoint3d(8, 1, 0));
  // By now the reference is at (8, 1), so no grip is found at the origin and the call is refused.
  EXPECT_EQ(nw::ed::stretchByGrip(plain, AcGePoint3d(0, 0, 0), AcGePoint3d(9, 9, 0)), Acad::eInvalidInput);

  const AcDbObjectId fixed = add(new FixedReference(AcGePoint3d(0, 0, 0), block_));
  // L now picks the fixed reference, which was added after the plain one.
  run(L"_MOVE L  0,0 5,5 ");
  EXPECT_EQ(positionOf(fixed), AcGePoint3d(0, 0, 0));
  // The base point does match the reference's position here; the call is refused because the
  // entity offers no grips.
  EXPECT_EQ(nw::ed::stretchByGrip(fixed, AcGePoint3d(0, 0, 0), AcGePoint3d(9, 9, 0)), Acad::eInvalidInput);
  EXPECT_EQ(positionOf(fixed), AcGePoint3d(0, 0, 0));
}

// MOVE takes every kind along, annotations included.
TEST_F(HostEditing, MoveTakesTextsDimensionsLeadersAndCurvesAlong) {
  const AcDbObjectId text = add(new AcDbText(AcGePoint3d(1, 2, 0), L"T", AcDbObjectId::kNull, 2.5));
  auto* mtext = new AcDbMText;
  mtext->setLocation(AcGePoint3d(3, 4, 0));
  const AcDbObjectId paragraph = add(mtext);
  auto* rotated = new AcDbRotatedDimension;
  rotated->setXLine1Point(AcGePoint3d(0, 0, 0));
  rotated->setXLine2Point(AcGePoint3d(10, 0, 0));
  // Dimension points are separate data of the entity, so a move has to shift them too; the second
  // extension point stands for them below, going from (10, 0) to (15, 5).
  rotated->setDimLinePoint(AcGePoint3d(10, 5, 0));
  const AcDbObjectId dimension = add(rotated);
  auto* leader = new AcDbLeader;
  leader->appendVertex(AcGePoint3d(0, 0, 0));
  leader->appendVertex(AcGePoint3d(4, 4, 0));
  const AcDbObjectId note = add(leader);
  const AcDbObjectId arc = add(new AcDbArc(AcGePoint3d(7, 7, 0), 2, 0, 1));

  run(L"_MOVE ALL  0,0 5,5 ");
  const AcGeVector3d shift(5, 5, 0);
  // Opens an entity of whatever kind and lets the given function read one point from it. If the
  // open fails, the result is the origin, which equals none of the expected points below, so the
  // check fails instead of using a null pointer.
  const auto at = [](AcDbObjectId id, const auto& point) {
    AcDbEntity* entity = nullptr;
    EXPECT_EQ(acdbOpenAcDbEntity(entity, id, AcDb::kForRead), Acad::eOk);
    const AcGePoint3d p = entity ? point(entity) : AcGePoint3d();
    if (entity) entity->close();
    return p;
  };
  EXPECT_EQ(at(text, [](AcDbEntity* e) { return AcDbText::cast(e)->position(); }), AcGePoint3d(1, 2, 0) + shift);
  EXPECT_EQ(at(paragraph, [](AcDbEntity* e) { return AcDbMText::cast(e)->location(); }), AcGePoint3d(3, 4, 0) + shift);
  EXPECT_EQ(at(dimension, [](AcDbEntity* e) { return AcDbRotatedDimension::cast(e)->xLine2Point(); }),
            AcGePoint3d(10, 0, 0) + shift);
  // Vertices count from 0, so this is the second one, moved from (4, 4) to (9, 9).
  EXPECT_EQ(at(note, [](AcDbEntity* e) { return AcDbLeader::cast(e)->vertexAt(1); }), AcGePoint3d(4, 4, 0) + shift);
  EXPECT_EQ(at(arc, [](AcDbEntity* e) { return AcDbArc::cast(e)->center(); }), AcGePoint3d(7, 7, 0) + shift);
}

TEST_F(HostEditing, ListPrintsEachPickedEntitysDescription) {
  add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)));
  add(new FixedReference(AcGePoint3d(0, 0, 0), block_));
  // The listing is read from standard output, so the capture has to start before the command and
  // be fetched after it.
  testing::internal::CaptureStdout();
  run(L"_LIST ALL  ");
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_NE(printed.find("LINE"), std::string::npos) << printed;
  // This text comes from the override of subList, which shows that LIST asks the entity for its
  // own description.
  EXPECT_NE(printed.find("FIXED\n"), std::string::npos) << printed;
}

}  // namespace
