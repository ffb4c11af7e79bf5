// The overridable entity operations' default behaviour: exploding a block reference, its grips,
// listing and highlighting.
#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"
#include "tests/platform/cad/render/testdrawing.h"

namespace {

using Drawing = nwtest::TestDrawing;

// Returns the ids in drawing order. They are copied out before the space is closed, so the list
// stays usable afterwards.
std::vector<AcDbObjectId> modelSpaceIds(AcDbDatabase& db) {
  AcDbBlockTableRecord* space = nullptr;
  EXPECT_EQ(acdbOpenObject(space, db.modelSpaceId(), AcDb::kForRead), Acad::eOk);
  std::vector<AcDbObjectId> ids = space->nwEntityIds();
  space->close();
  return ids;
}

// A block of a line from (0,0) to (10,0) and an attribute definition, inserted at (100,50),
// scaled 2 and turned a quarter.
struct PlacedBlock {
  // The drawing lives as long as this struct, so the reference id is good for the length of a
  // test.
  Drawing drawing;
  AcDbObjectId reference;
  PlacedBlock() {
    auto* tag = new AcDbAttributeDefinition;
    tag->setTag(L"NO");
    // The attribute definition is there to be skipped: exploding must give back the line and leave
    // this out.
    const AcDbObjectId block = drawing.addBlock(L"PART", {new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)), tag});
    auto* insert = new AcDbBlockReference(AcGePoint3d(100, 50, 0), block);
    // With these factors the line's end goes from (10,0) to (20,0), the turn takes it to (0,20),
    // and the insertion point puts it at (100,70). The tests below rely on these numbers.
    insert->setScaleFactors(AcGeScale3d(2));
    insert->setRotation(M_PI / 2);
    reference = drawing.add(insert);
  }
};

// Compares by distance, since the quarter turn leaves tiny rounding errors in the coordinates. The
// actual point is printed on failure.
void expectNear(const AcGePoint3d& actual, const AcGePoint3d& expected) {
  EXPECT_NEAR(actual.distanceTo(expected), 0, 1e-9) << actual.x << "," << actual.y << "," << actual.z;
}

TEST(EntityOperations, ABlockReferenceExplodesIntoPlacedCopiesOfItsGeometry) {
  PlacedBlock placed;
  AcDbBlockReference* reference = nullptr;
  ASSERT_EQ(acdbOpenObject(reference, placed.reference, AcDb::kForRead), Acad::eOk);
  AcDbVoidPtrArray parts;
  ASSERT_EQ(reference->explode(parts), Acad::eOk);
  ASSERT_EQ(parts.length(), 1);  // the attribute definition is left out
  // Exploded parts are new objects that belong to the caller, handed over as void pointers. The
  // smart pointer deletes this one, as it is not added to a database.
  std::unique_ptr<AcDbEntity> part(static_cast<AcDbEntity*>(parts.at(0)));
  const AcDbLine* line = AcDbLine::cast(part.get());
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->isNewObject());
  expectNear(line->startPoint(), AcGePoint3d(100, 50, 0));
  expectNear(line->endPoint(), AcGePoint3d(100, 70, 0));

  // Into the owner space: the parts are appended there and the reference stays.
  EXPECT_EQ(reference->explodeToOwnerSpace(), Acad::eOk);
  reference->close();
  const std::vector<AcDbObjectId> ids = modelSpaceIds(*placed.drawing.database());
  // The first id is the reference, which is still in place, and the second is the appended line.
  ASSERT_EQ(ids.size(), 2u);
  AcDbLine* appended = nullptr;
  ASSERT_EQ(acdbOpenObject(appended, ids[1], AcDb::kForRead), Acad::eOk);
  expectNear(appended->endPoint(), AcGePoint3d(100, 70, 0));
  appended->close();
}

TEST(EntityOperations, WhatDoesNotBreakUpRefusesToExplode) {
  Drawing drawing;
  const AcDbObjectId empty = drawing.addBlock(L"EMPTY", {});
  AcDbBlockReference* reference = nullptr;
  // Two cases are refused with the same status: a reference to a block that holds nothing, and a
  // plain line, which has no simpler parts. Neither adds anything to the array.
  ASSERT_EQ(acdbOpenObject(reference, drawing.add(new AcDbBlockReference(AcGePoint3d(0, 0, 0), empty)), AcDb::kForRead),
            Acad::eOk);
  AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  AcDbVoidPtrArray parts;
  EXPECT_EQ(reference->explode(parts), Acad::eNotApplicable);
  EXPECT_EQ(reference->explodeToOwnerSpace(), Acad::eNotApplicable);
  reference->close();
  EXPECT_EQ(line.explode(parts), Acad::eNotApplicable);
  EXPECT_TRUE(parts.isEmpty());
}

TEST(EntityOperations, ABlockReferenceHasOneGripAtItsInsertionPoint) {
  PlacedBlock placed;
  AcDbBlockReference* reference = nullptr;
  ASSERT_EQ(acdbOpenObject(reference, placed.reference, AcDb::kForWrite), Acad::eOk);
  AcDbGripDataPtrArray grips;
  // The overload with grip data reports that it is not implemented, while the plain one with
  // points and index arrays does the work.
  EXPECT_EQ(reference->getGripPoints(grips, 1, 5, AcGeVector3d(0, 0, 1), 0), Acad::eNotImplementedYet);
  AcGePoint3dArray points;
  AcDbIntArray modes, ids;
  ASSERT_EQ(reference->getGripPoints(points, modes, ids), Acad::eOk);
  ASSERT_EQ(points.length(), 1);
  expectNear(points.at(0), AcGePoint3d(100, 50, 0));

  // The one grip has index 0, so 1 is refused and the position must stay as it was.
  EXPECT_EQ(reference->moveGripPointsAt(AcDbIntArray{1}, AcGeVector3d(5, 0, 0)), Acad::eInvalidIndex);
  expectNear(reference->position(), AcGePoint3d(100, 50, 0));
  EXPECT_EQ(reference->moveGripPointsAt(AcDbIntArray{0}, AcGeVector3d(5, -5, 0)), Acad::eOk);
  expectNear(reference->position(), AcGePoint3d(105, 45, 0));
  // Stretching moves the insertion point just as the grip does. This offset undoes the previous
  // one, taking (105,45) back to (100,50).
  EXPECT_EQ(reference->moveStretchPointsAt(AcDbIntArray{0}, AcGeVector3d(-5, 5, 0)), Acad::eOk);
  expectNear(reference->position(), AcGePoint3d(100, 50, 0));
  reference->close();
}

TEST(EntityOperations, ListingNamesKindLayerHandleAndBlock) {
  PlacedBlock placed;
  AcDbBlockReference* reference = nullptr;
  ASSERT_EQ(acdbOpenObject(reference, placed.reference, AcDb::kForRead), Acad::eOk);
  // The listing goes to standard output, so it is captured around this one call and checked piece
  // by piece below.
  testing::internal::CaptureStdout();
  reference->list();
  const std::string listed = testing::internal::GetCapturedStdout();
  // Highlighting works although the reference is open for reading only. The state is checked after
  // each call, so a status of eOk without an effect would be noticed.
  EXPECT_TRUE(reference->highlight() == Acad::eOk && reference->nwIsHighlighted());
  EXPECT_TRUE(reference->unhighlight() == Acad::eOk && !reference->nwIsHighlighted());
  reference->close();
  for (const char* expected : {"INSERT", "Layer: \"0\"", "Model space", "Handle = ", "Block Name: \"PART\"", "X=100.0000"})
    EXPECT_NE(listed.find(expected), std::string::npos) << expected << " in " << listed;
}

// Vertices are read one at a time from the stored section; each must read as the list of all
// of them does, and an index past the end must fail without touching the answer.
TEST(EntityOperations, PolylineVerticesReadOneAtATime) {
  AcDbPolyline polyline;
  const std::vector<AcGePoint2d> points = {{0, 0}, {10.5, -2}, {10.5, 7.25}, {-3, 7.25}};
  // The vertices also carry widths, and the second one a bulge, so the reader has to step over
  // more than coordinates to find the next point.
  for (unsigned int i = 0; i < points.size(); ++i) polyline.addVertexAt(i, points[i], i == 1 ? 0.5 : 0, 1, 2);
  ASSERT_EQ(polyline.numVerts(), points.size());
  for (unsigned int i = 0; i < points.size(); ++i) {
    AcGePoint2d point;
    ASSERT_EQ(polyline.getPointAt(i, point), Acad::eOk) << i;
    EXPECT_EQ(point, points[i]) << i;
  }
  // The polyline has four vertices, so index 4 is the first one past the end. The odd starting
  // value (1,1) shows whether the failed call wrote to it.
  AcGePoint2d untouched(1, 1);
  EXPECT_EQ(polyline.getPointAt(4, untouched), Acad::eInvalidIndex);
  EXPECT_EQ(untouched, AcGePoint2d(1, 1));
  EXPECT_EQ(AcDbPolyline().numVerts(), 0u);
}

// A class registered by an application sits under its parent's whole lineage.
TEST(EntityOperations, RegisteredClassesDeriveFromTheirParentsLineage) {
  // The parent is given by name. The new class must then answer for AcDbLine and for everything
  // above it.
  AcRxClass* special = newAcRxClass(L"NwTestSpecialLine", L"AcDbLine", 0);
  ASSERT_NE(special, nullptr);
  // The class itself is in the list as well: a class counts as derived from itself.
  for (AcRxClass* ancestor : {AcDbLine::desc(), AcDbCurve::desc(), AcDbEntity::desc(), AcDbObject::desc(),
                              AcRxObject::desc(), special})
    EXPECT_TRUE(special->isDerivedFrom(ancestor)) << ancestor->name();
  // Derivation goes one way and along one line: a sibling such as the circle, the parent seen from
  // below, and null all give false.
  EXPECT_FALSE(special->isDerivedFrom(AcDbCircle::desc()));
  EXPECT_FALSE(AcDbLine::desc()->isDerivedFrom(special));
  EXPECT_FALSE(special->isDerivedFrom(nullptr));
  AcDbLine line;
  EXPECT_TRUE(line.isKindOf(AcDbCurve::desc()));
  EXPECT_FALSE(line.isKindOf(special));
  EXPECT_EQ(AcDbCircle::cast(&line), nullptr);
  // Taken out again at the end, so the test class does not stay registered for the tests that
  // follow.
  deleteAcRxClass(special);
}

TEST(EntityOperations, PolylinesAndSolidsMoveAndMirrorInTheirPlane) {
  AcDbPolyline polyline;
  polyline.addVertexAt(0, AcGePoint2d(0, 0), 0.5);
  polyline.addVertexAt(1, AcGePoint2d(10, 0));
  // The shift within the plane goes to the vertices, so (10,0) becomes (15,5). The part along the
  // normal goes to the elevation, which becomes 2.
  ASSERT_EQ(polyline.transformBy(AcGeMatrix3d::translation(AcGeVector3d(5, 5, 2))), Acad::eOk);
  AcGePoint2d point;
  double bulge = 0;
  polyline.getPointAt(1, point);
  polyline.getBulgeAt(0, bulge);
  EXPECT_EQ(point, AcGePoint2d(15, 5));
  EXPECT_EQ(polyline.elevation(), 2);
  EXPECT_EQ(bulge, 0.5);
  // Mirroring X flips the vertex to (-15,5) and the sign of the bulge.
  ASSERT_EQ(polyline.transformBy(AcGeMatrix3d::scaling(AcGeScale3d(-1, 1, 1))), Acad::eOk);
  polyline.getPointAt(1, point);
  polyline.getBulgeAt(0, bulge);
  EXPECT_EQ(point, AcGePoint2d(-15, 5));
  EXPECT_EQ(bulge, -0.5) << "a mirrored arc turns the other way";
  // The refused scaling must leave the polyline as it was, since the checks below go on from
  // (-15,5) at elevation 2.
  EXPECT_EQ(polyline.transformBy(AcGeMatrix3d::scaling(AcGeScale3d(2, 1, 1))), Acad::eCannotScaleNonUniformly)
      << "its arcs would become elliptic";
  ASSERT_EQ(polyline.transformBy(AcGeMatrix3d::rotation(std::numbers::pi / 2, AcGeVector3d::kXAxis)), Acad::eOk)
      << "the plane turns with it";
  EXPECT_TRUE(polyline.normal().isEqualTo(AcGeVector3d(0, -1, 0), 1e-12));
  AcGePoint3d world;
  polyline.getPointAt(1, world);
  // The point is read in the polyline's own plane and has to be taken to the world through the
  // normal. A quarter turn about X sends (x,y,z) to (x,-z,y), so (-15,5,2) ends at (-15,-2,5).
  world.transformBy(AcGeMatrix3d::planeToWorld(polyline.normal()));
  EXPECT_TRUE(world.isEqualTo(AcGePoint3d(-15, -2, 5), 1e-9)) << world.x << " " << world.y << " " << world.z;

  AcDbSolid solid(AcGePoint3d(0, 0, 0), AcGePoint3d(4, 0, 0), AcGePoint3d(0, 4, 0), AcGePoint3d(4, 4, 0));
  ASSERT_EQ(solid.transformBy(AcGeMatrix3d::translation(AcGeVector3d(1, 2, 0))), Acad::eOk);
  AcGePoint3d corner;
  // Index 3 is the fourth corner, (4,4), which the shift by (1,2) moves to (5,6).
  solid.getPointAt(3, corner);
  EXPECT_EQ(corner, AcGePoint3d(5, 6, 0));
}

}  // namespace
