// The embedded default set-up as ./run.sh leaves it: the demo user logs in through nwhost and
// the quick check of a corpus drawing runs against the demo standard.
#include <gtest/gtest.h>

#include "tests/support/defaultsetup.h"

namespace {

TEST(DefaultSetup, DemoUserQuickChecksACorpusDrawing) {
  const nwtest::DefaultSetup setup;
  const auto drawing = setup.corpusCopy("colors.dxf");
  const auto result = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSQUICKCHECK", drawing.string()},
                                 setup.loginAnswers() + "window 4337\nclick IDOK\n");
  EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
}

}  // namespace
