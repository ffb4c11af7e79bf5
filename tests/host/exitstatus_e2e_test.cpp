// What a script sees of a run that did not do its work, driven through nwhost from the default
// set-up: a command refused for a missing login or privilege, and a verification that finds the
// certified drawing changed, end the run with exit status 1 and one line naming the command and
// why, and the run saves nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/defaultsetup.h"

namespace {

namespace fs = std::filesystem;

TEST(ExitStatusE2E, ARefusedCommandFailsTheRunAndSavesNothing) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.corpusCopy("colors.dxf");
  const fs::path out = setup / "out";
  struct Case {
    const char* name;
    std::vector<std::string> commands;
    std::string answers;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"no login", {"-c", "QVSREPORTEXECSILENT"}, "msgbox ok \"You must be logged in\"\n",
       "command \"QVSREPORTEXECSILENT\" in colors.dxf: You must be logged in to use Normwright."},
      {"no privilege", {"-c", "QVSDBCONNECT", "-c", "KLNRLOADNWCUI"},
       setup.loginAnswers() + "msgbox ok \"required 'Administrator' privilege\"\n",
       "command \"KLNRLOADNWCUI\" in colors.dxf: You do not currently have the required 'Administrator' privilege."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(out);
    std::vector<std::string> args = c.commands;
    args.insert(args.end(), {"--save-as", out.string(), drawing.string()});
    const auto run = setup.host(args, c.answers);
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.err.find(c.line), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(out / "colors.dxf"));
  }
}

}  // namespace
