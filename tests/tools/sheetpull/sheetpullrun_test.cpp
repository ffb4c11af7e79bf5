// A Sheetpull run in-process: the progress accounting, the three threads ending with the exit
// codes, and Cancel (button, close box, driver cancel step, interrupt) winning over a conversion
// that finishes at the same time. The platform clock is manual, so the polling runs instantly.
#include "tools/sheetpull/sheetpullrun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/ui/scripteddriver.h"
#include "platform/win/clock.h"
#include "tests/support/testenv.h"
#include "tools/sheetpull/conversion.h"

namespace {

namespace fs = std::filesystem;
using namespace nw::sheetpull;

const char kSheet[] =
    "Standard features,,,\r\n"
    "Feature,Type of Feature,Level Name,Color\r\n"
    "Roads,,,\r\n"
    "Main road,Linear,Roads,3\r\n"
    "Labels,,,\r\n"
    "Label,Text,Txt,2\r\n";

class SheetpullRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    nw::Clock::useManual();
    nwtest::writeText(path("sheet.csv"), kSheet);
  }
  void TearDown() override { nw::Clock::useReal(); }
  std::string path(const std::string& name) const { return (folder_ / name).string(); }

  nwtest::TempDir folder_;
};

TEST(SheetpullProgress, OnePercentPerFileNeverAbove99AndNoStepPastAHundredFiles) {
  struct Case {
    int startPercent;
    int calls;
    int percent;
    int filesTouched;
    int step;
  };
  const Case cases[] = {
      {0, 0, 0, 3, 1},      // the counter starts at 3
      {0, 1, 1, 4, 1},      // one percent per file
      {0, 88, 88, 91, 1},   // past 90 files the step is 100 / counter, still 1
      {0, 97, 97, 100, 1},  // the counter reaches 100
      {0, 98, 97, 101, 0},  // beyond 100 files the step is 0: the bar stays
      {0, 300, 97, 303, 0},
      {97, 2, 99, 5, 1},    // never above 99
      {97, 5, 99, 8, 1},
  };
  for (const Case& c : cases) {
    RunState state;
    state.ProgressPercent = c.startPercent;
    for (int call = 0; call < c.calls; ++call) AdvanceProgress(state);
    EXPECT_EQ(state.ProgressPercent, c.percent) << c.startPercent << " + " << c.calls;
    EXPECT_EQ(state.FilesTouched, c.filesTouched) << c.startPercent << " + " << c.calls;
    EXPECT_EQ(state.ProgressStep, c.step) << c.startPercent << " + " << c.calls;
  }
}

TEST_F(SheetpullRunTest, TheConversionAdvancesAtEveryFileAndEveryTable) {
  RunState state;
  ASSERT_EQ(ConvertXlsToCsv(path("sheet.csv"), path("dict.csv"), state), kConverted);
  // Input, output probe, log, dictionary, and the two tables.
  EXPECT_EQ(state.FilesTouched, 3 + 4 + 2);
  // One step before the conversion, then one per file.
  EXPECT_EQ(state.ProgressPercent, 1 + 6);
}

TEST_F(SheetpullRunTest, ARunEndsWithItsExitCode) {
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    int exitCode;
    bool barFull;
  };
  const Case cases[] = {
      {"converted", {path("sheet.csv"), path("dict.csv")}, 0, true},
      {"one path converts nothing", {path("sheet.csv")}, 0, true},
      {"no arguments", {}, 0, true},
      {"input unreadable", {path("missing.csv"), path("out.csv")}, kInputUnreadable, false},
  };
  for (const Case& c : cases) {
    std::ostringstream bar;
    RunOptions options;
    options.bar = &bar;
    int decided = -100;
    options.decided = [&decided](int code) {
      if (decided == -100) decided = code;
    };
    EXPECT_EQ(RunSheetpull(c.arguments, options), c.exitCode) << c.what;
    EXPECT_EQ(decided, c.exitCode) << c.what;
    EXPECT_EQ(bar.str().find("] 100/100") != std::string::npos, c.barFull) << c.what << ": " << bar.str();
  }
  EXPECT_NE(nwtest::readText(path("dict.csv")).find("Main road,3,"), std::string::npos);
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(folder_.path())) files.push_back(entry.path().filename().string());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"dict.csv", "dict.log", "sheet.csv"}))
      << "the single path and the failed run wrote nothing";
}

TEST_F(SheetpullRunTest, CancelWinsEvenWhenTheConversionFinishesInTheSamePeriod) {
  struct Case {
    const char* what;
    std::vector<std::string> steps;
    bool interrupt;
  };
  const Case cases[] = {
      {"Cancel button", {"window 129", "click IDCANCEL"}, false},
      {"close box", {"window 129", "close"}, false},
      {"driver's cancel step", {"cancel"}, false},
      {"interrupt", {}, true},
  };
  for (const Case& c : cases) {
    std::atomic<bool> interrupt{c.interrupt};
    std::ostringstream bar;
    RunOptions options;
    options.bar = &bar;
    options.interrupt = &interrupt;
    // The conversion moves the bar to 1 %, then finishes right after the Cancel, before the main
    // thread polls again.
    bool sawCancel = false;
    options.convert = [&sawCancel](const std::string&, const std::string&, RunState& state) {
      AdvanceProgress(state);
      for (int wait = 0; wait < 10'000 && !state.CancelRequested; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      sawCancel = state.CancelRequested;
      return static_cast<int>(kConverted);
    };
    nw::ui::ScriptedDriver driver{};
    for (const std::string& step : c.steps) driver.add(step);
    {
      nw::ui::ScopedUiDriver installed(driver);
      EXPECT_EQ(RunSheetpull({path("sheet.csv"), path("dict.csv")}, options), 1) << c.what;
    }
    EXPECT_TRUE(sawCancel) << c.what;
    EXPECT_EQ(bar.str().find("100/100"), std::string::npos) << c.what << ": the bar stops at Cancel";
    driver.finish();
  }
}

}  // namespace
