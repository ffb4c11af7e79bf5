// DIMARC: an arc or a polyline's arc segment, then the dimension arc's location.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/edinput.h"
#include "tests/platform/cad/editor/editorfixture.h"
#include "tests/support/checkscripts.h"
#include "tests/support/testenv.h"

namespace {

// Runs DIMARC from typed command text and checks the arc dimensions it leaves in model space. A
// test first appends the geometry to be picked, then runs its commands, collects the dimensions
// and compares each with a row of expected values. Rows and dimensions are paired by position, so
// the rows must stand in the order of the commands. Points typed in the text both pick the entity
// and place the dimension arc.
constexpr double kPi = std::numbers::pi;

class DimArc : public nwtest::EditorTest {
 protected:
  // The space must be closed again before a command runs, since the command has to open it for
  // write itself. A failed assertion leaves only this method, not the test that called it.
  void append(AcDbEntity* entity) {
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, db().modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(space->appendAcDbEntity(entity), Acad::eOk);
    entity->close();
    space->close();
  }
  // The arc dimensions of model space, in order.
  std::vector<AcDbObjectId> arcDimensions() {
    AcDbBlockTableRecord* space = nullptr;
    EXPECT_EQ(acdbOpenObject(space, db().modelSpaceId(), AcDb::kForRead), Acad::eOk);
    std::vector<AcDbObjectId> found;
    for (AcDbObjectId id : space->nwEntityIds()) {
      AcDbArcDimension* dimension = nullptr;
      // Opening by this class fails for entities of other kinds, such as the arc that was picked,
      // and that is what filters them out.
      if (acdbOpenObject(dimension, id, AcDb::kForRead) != Acad::eOk) continue;
      found.push_back(id);
      dimension->close();
    }
    space->close();
    return found;
  }
  // Looks at the first outcome only, so the text must hold a single command and yield at least one
  // outcome.
  bool fails(const std::wstring& text) { return !nw::ed::commandProcessor().execute(text).front().succeeded; }
};

struct Expected {
  const char* name;
  double measurement;
  AcGePoint3d center, first, second;
  double arcRadius;  // of the dimension arc
  bool partial;
  const wchar_t* text;
};

// The point on the dimension arc is checked only by its distance from the centre, so it may lie
// anywhere along that arc.
void expectDimension(AcDbObjectId id, const Expected& e) {
  SCOPED_TRACE(e.name);
  AcDbArcDimension* dimension = nullptr;
  ASSERT_EQ(acdbOpenObject(dimension, id, AcDb::kForRead), Acad::eOk);
  EXPECT_NEAR(dimension->measurement(), e.measurement, 1e-6);
  EXPECT_TRUE(dimension->centerPoint().isEqualTo(e.center, 1e-6));
  EXPECT_TRUE(dimension->xLine1Point().isEqualTo(e.first, 1e-6));
  EXPECT_TRUE(dimension->xLine2Point().isEqualTo(e.second, 1e-6));
  EXPECT_NEAR(dimension->arcPoint().distanceTo(e.center), e.arcRadius, 1e-6);
  EXPECT_EQ(dimension->isPartial(), e.partial);
  EXPECT_EQ(dimension->dimensionText(), e.text);
  EXPECT_FALSE(dimension->dimensionBlockId().isNull());
  dimension->close();
}

// The quarter arc of radius 10 is 10 * pi / 2 = 5 pi long. The partial dimension runs from 0 to 45
// degrees, half of that. Its first point is typed as 20,0, off the arc, and is expected at (10, 0)
// on it.
TEST_F(DimArc, ArcWithTextAndPartialOptions) {
  append(new AcDbArc(AcGePoint3d(0, 0, 0), 10, 0, kPi / 2));
  const double r = 10 * std::sqrt(0.5);
  // The middle of the arc at 45 degrees, about (7.071068, 7.071068). The conversion writes six
  // decimals, which stays within the 1e-6 tolerance used for the points.
  const std::wstring onArc = std::to_wstring(r) + L"," + std::to_wstring(r);
  run(L"_DIMARC " + onArc + L" 12,12 ");
  run(L"_DIMARC " + onArc + L" T Curved\n3,3 ");
  run(L"_DIMARC " + onArc + L" P 20,0 " + onArc + L" 15,15 ");
  const auto ids = arcDimensions();
  ASSERT_EQ(ids.size(), 3u);
  const Expected expected[] = {
      {"whole arc", 5 * kPi, {0, 0, 0}, {10, 0, 0}, {0, 10, 0}, std::hypot(12, 12), false, L""},
      {"inside the arc, own text", 5 * kPi, {0, 0, 0}, {10, 0, 0}, {0, 10, 0}, std::hypot(3, 3), false, L"Curved"},
      {"partial", 2.5 * kPi, {0, 0, 0}, {10, 0, 0}, {r, r, 0}, std::hypot(15, 15), true, L""},
  };
  for (std::size_t i = 0; i < ids.size(); ++i) expectDimension(ids[i], expected[i]);

  nwtest::TempDir folder;
  const auto file = folder / "dimarc.dxf";
  ASSERT_EQ(db().saveAs(file.wstring().c_str()), Acad::eOk);
  const nwtest::RunResult audit = nwtest::dxfAudit(file);
  EXPECT_EQ(audit.exitCode, 0) << audit.out << audit.err;
}

// Of a polyline's arc segments the one nearest the location is measured, whichever way it
// turns; straight segments and other entities are refused.
TEST_F(DimArc, PolylineArcSegmentNearestTheLocation) {
  auto* polyline = new AcDbPolyline;
  polyline->addVertexAt(0, AcGePoint2d(0, 0), 1);                  // half circle below (5, 0)
  polyline->addVertexAt(1, AcGePoint2d(10, 0), 0);                 // straight
  // A bulge is the tangent of a quarter of the segment's angle, negative when clockwise. The angle
  // here is 90 degrees over a chord of 10, so the radius is 5 / sin(45 degrees), about 7.07, and
  // the centre is (25, -5).
  polyline->addVertexAt(2, AcGePoint2d(20, 0), -std::tan(kPi / 8));  // quarter, clockwise
  polyline->addVertexAt(3, AcGePoint2d(30, 0), 0);
  append(polyline);
  append(new AcDbLine(AcGePoint3d(0, 40, 0), AcGePoint3d(10, 40, 0)));
  // Both commands pick the straight segment at 15,0, so the location alone decides which arc is
  // measured. The radii follow from it: 25,12 is 17 from (25, -5), and 5,-9 is 9 from (5, 0).
  run(L"_DIMARC 15,0 25,12 ");
  run(L"_DIMARC 15,0 5,-9 ");
  const auto ids = arcDimensions();
  ASSERT_EQ(ids.size(), 2u);
  const double r = 10 * std::sqrt(0.5);
  const Expected expected[] = {
      {"clockwise quarter", r * kPi / 2, {25, -5, 0}, {30, 0, 0}, {20, 0, 0}, 17, false, L""},
      {"half circle", 5 * kPi, {5, 0, 0}, {0, 0, 0}, {10, 0, 0}, 9, false, L""},
  };
  for (std::size_t i = 0; i < ids.size(); ++i) expectDimension(ids[i], expected[i]);

  EXPECT_TRUE(fails(L"_DIMARC 5,40 "));  // a line
  EXPECT_TRUE(fails(L"_DIMARC  "));      // nothing picked
  // The refused commands must not leave a dimension behind.
  EXPECT_EQ(arcDimensions().size(), 2u);
}

}  // namespace
