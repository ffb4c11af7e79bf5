// The Conform window as the administrator drives it from the default set-up: its menu bar's
// commands reach the window, and the items that stand for a button are greyed as the button is.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/defaultsetup.h"

namespace {

TEST(ConformE2E, MenuCommandsReachTheWindowAndDeleteIsGreyedLikeItsButton) {
  const nwtest::DefaultSetup setup;
  const auto drawing = setup.corpusCopy("colors.dxf");
  // "Scan criteria" shows its window (a step on it fails while it is hidden); before Start,
  // Delete is greyed as Change is, so choosing it is refused.
  const std::string answers = setup.loginAnswers("admin") +
                              "window 4003\nclick IDOK\n"
                              "window 4012\ncommand \"Scan criteria\"\n"
                              "window 4028\nuncheck 4850 6\n"
                              "window 4012\ncommand \"Delete\"\n";
  const auto result = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSCONFORM", drawing.string()}, answers);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("the menu command \"&Delete\" is greyed"), std::string::npos) << result.out << result.err;
  EXPECT_EQ(result.err.find("uncheck"), std::string::npos) << result.err;
}

}  // namespace
