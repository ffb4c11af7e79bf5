// The zoom sliders' scale meets its fixed points.
#include "autocad/compare/dczoomslider.h"

#include <gtest/gtest.h>

namespace {

TEST(ZoomSlider, FixedPointsBothWays) {
  struct Case {
    int position;
    double factor;
  };
  for (const Case& c : {Case{50, 1.0}, Case{0, 10.0}, Case{100, 0.3}, Case{10, 8.2}, Case{75, 0.65}}) {
    EXPECT_NEAR(ZoomFactorFromSlider(c.position), c.factor, 1e-12) << c.position;
    EXPECT_EQ(SliderFromZoomFactor(ZoomFactorFromSlider(c.position)), c.position) << c.position;
  }
  EXPECT_EQ(SliderFromZoomFactor(2.0), 44) << "truncated toward zero";
}

}  // namespace
