// procprobe's exit codes: 1 when a running executable has the asked base name (any case).
#include <gtest/gtest.h>

#include "tests/support/testenv.h"

namespace {

TEST(Procprobe, ExitCodeTellsWhetherTheProgramRuns) {
  const auto probe = nwtest::binDir() / "procprobe";
  struct Case {
    std::vector<std::string> args;
    int exitCode;
  } cases[] = {
      {{"test_procprobe"}, 1},             // this test process
      {{"TEST_Procprobe"}, 1},             // case does not count
      {{"procprobe"}, 1},                  // the probe finds itself
      {{"test_procprobe.exe"}, 0},         // the name must match whole
      {{probe.string()}, 0},               // only base names are compared
      {{"no-such-program-running"}, 0},
      {{""}, 0},
  };
  for (const auto& c : cases) {
    const auto result = nwtest::runProgram(probe, c.args);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.args[0];
    EXPECT_EQ(result.out, "");
  }
}

TEST(Procprobe, HelpAndWrongCallsPrintTheUsage) {
  const auto probe = nwtest::binDir() / "procprobe";
  const struct {
    std::vector<std::string> args;
    int exitCode;
  } calls[] = {{{}, 0}, {{"--help"}, 0}, {{"-h"}, 0}, {{"a", "b"}, 2}, {{"--name"}, 2}};
  for (const auto& call : calls) {
    const auto result = nwtest::runProgram(probe, call.args);
    EXPECT_EQ(result.exitCode, call.exitCode) << call.args.size();
    EXPECT_NE((call.exitCode == 0 ? result.out : result.err).find("usage: procprobe NAME"), std::string::npos);
  }
}

}  // namespace
