// The zoom window widened by the zoom factor, and the window of an object in the current
// drawing, which is handed back before widening.
#include <gtest/gtest.h>

#include "autocad/reports/dczoomwindow.h"
#include "tests/autocad/compare/mergefixture.h"

namespace {

TEST(ZoomWindowWidening, EachSideGrowsByHalfTheExtraSize) {
  struct Case {
    double factor;
    AcGePoint3d one, two;
  };
  const AcGePoint3d lower(0, 0, 0), upper(10, 4, 0);
  for (const Case& c : {Case{1, lower, upper}, Case{-3, lower, upper}, Case{2, {-5, -2, 0}, {15, 6, 0}},
                        Case{0.5, {2.5, 1, 0}, {7.5, 3, 0}}}) {
    AcGePoint3d one = lower, two = upper;
    WidenZoomWindow(one, two, c.factor);
    EXPECT_EQ(one, c.one) << c.factor;
    EXPECT_EQ(two, c.two) << c.factor;
  }
  AcGePoint3d reversedOne(10, 0, 3), reversedTwo(0, 0, 3);
  WidenZoomWindow(reversedOne, reversedTwo, 3);
  EXPECT_EQ(reversedOne, AcGePoint3d(0, 0, 3)) << "the distance counts, not its sign; flat axes stay flat";
  EXPECT_EQ(reversedTwo, AcGePoint3d(10, 0, 3));
}

class ZoomToObject : public mergefixture::MergeDrawings {};

TEST_F(ZoomToObject, GivesTheObjectsWindowBeforeWidening) {
  AcDbEntity* circle = Open(two_, twoHandles_.circle);
  ASSERT_NE(circle, nullptr);
  AcGePoint3d window[2];
  EXPECT_EQ(GetZoomWindowForObject(circle, 2, window), 1);
  circle->close();
  EXPECT_EQ(window[0], AcGePoint3d(18, 18, 0));
  EXPECT_EQ(window[1], AcGePoint3d(22, 22, 0));
  EXPECT_EQ(GetZoomWindowForObject(nullptr, 2, window), 0) << "no extents";
}

}  // namespace
