// The terminal progress bar draws count and item, and a cancel step reaches its pump.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/ui/progress.h"
#include "platform/ui/scripteddriver.h"

namespace {

TEST(ProgressTest, DrawsTheBarWithCountAndItem) {
  std::ostringstream out;
  {
    // The inner scope destroys the bar before its text is read, so the checks see the complete
    // output.
    nw::ui::TerminalProgress progress(&out);
    progress.start(4, L"Checking drawings");
    progress.step(L"a.dxf");
    progress.step(L"b.dxf");
  }
  const std::string text = out.str();
  EXPECT_EQ(text.rfind("Checking drawings\n", 0), 0u) << text;
  // Two of four steps fill half of the 30 columns: 15 signs, then 15 blanks.
  EXPECT_NE(text.find("\r[###############               ] 2/4 b.dxf"), std::string::npos) << text;
  EXPECT_EQ(text.back(), '\n');
}

TEST(ProgressTest, CancelStepReachesThePumpAtItsStep) {
  nw::ui::ScriptedDriver driver{"cancel 3"};
  nw::ui::ScopedUiDriver installed(driver);
  nw::ui::TerminalProgress progress(nullptr);
  progress.start(10, L"");
  int processed = 0;
  // The bound of ten ends the loop even if no cancel arrives. Counting before the step leaves 3
  // when the third step cancels.
  while (!progress.cancelled() && processed < 10) {
    ++processed;
    progress.step(L"item");
  }
  EXPECT_EQ(processed, 3);
  driver.finish();
}

}  // namespace
