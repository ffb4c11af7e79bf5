// The PostgreSQL fixture of a test run (nwtest_pgserver start|stop FILE): after a run that was
// killed before its stop the next start stops the left server and replaces it; two runs of one
// build at once share the server until the last one's stop.
#include <gtest/gtest.h>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/support/pgserver.h"
#include "tests/support/testenv.h"

namespace {

namespace fs = std::filesystem;

std::string firstLine(const fs::path& file) {
  const std::string text = nwtest::readText(file);
  return text.substr(0, text.find('\n'));
}

// Whether the process still runs, a zombie counting as ended. pg_ctl's stop returns once the
// server removed its pid file, a moment before the process is gone.
bool endsSoon(pid_t pid) {
  for (int tries = 0; tries < 50; ++tries) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string number, name, state;
    if (!(stat >> number >> name >> state) || state == "Z") return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// A step of this process's run (the step's parent, as CTest is for a run's steps).
nwtest::RunResult fixture(const char* step, const fs::path& stateFile) {
  return nwtest::runProgram(nwtest::binDir() / "nwtest_pgserver", {step, stateFile.string()});
}

// A step of a run that has ended since: a shell that runs the step and exits.
nwtest::RunResult fixtureOfAnEndedRun(const char* step, const fs::path& stateFile) {
  return nwtest::runProgram("/bin/bash", {"-c", "\"$0\" \"$1\" \"$2\"; exit $?",
                                          (nwtest::binDir() / "nwtest_pgserver").string(), step, stateFile.string()});
}

TEST(PgServerFixture, AStartAfterAKilledRunStopsTheLeftServerAndAStopLeavesNothing) {
  if (const auto reason = nwtest::pgUnavailableReason()) GTEST_SKIP() << *reason;
  const nwtest::TempDir dir;
  const fs::path state = dir / "pgserver.state";

  // A state file whose folder went with a reboot, or that names no server folder of ours.
  for (const char* stale : {"/tmp/nwpg-gone\n", "/tmp\n"}) {
    nwtest::writeText(state, stale);
    ASSERT_EQ(fixture("start", state).exitCode, 0) << stale;
    ASSERT_EQ(fixture("stop", state).exitCode, 0);
  }
  EXPECT_TRUE(fs::exists("/tmp")) << "a folder that is not a server's is never removed";

  ASSERT_EQ(fixtureOfAnEndedRun("start", state).exitCode, 0);
  const fs::path left = firstLine(state);
  const pid_t leftServer = std::stoi(firstLine(left / "data" / "postmaster.pid"));
  // That run was killed before its stop.
  const nwtest::RunResult next = fixture("start", state);
  ASSERT_EQ(next.exitCode, 0) << next.err;
  const fs::path running = firstLine(state);
  EXPECT_NE(running, left);
  EXPECT_FALSE(fs::exists(left));
  EXPECT_TRUE(endsSoon(leftServer)) << "the left server still runs";
  EXPECT_TRUE(fs::exists(running / ".s.PGSQL.5432"));

  ASSERT_EQ(fixture("stop", state).exitCode, 0);
  EXPECT_FALSE(fs::exists(running));
  EXPECT_FALSE(fs::exists(state));
}

// A second CTest run of the same build starting while the first runs its tests: it joins the
// first run's server, and the server stops only with the later of the two stops, whichever run
// ends first (before, the second start stopped the first run's server under its tests).
TEST(PgServerFixture, TwoRunsOfOneBuildShareTheServerUntilTheLastStop) {
  if (const auto reason = nwtest::pgUnavailableReason()) GTEST_SKIP() << *reason;
  for (const bool firstEndsFirst : {true, false}) {
    SCOPED_TRACE(firstEndsFirst ? "the first run ends first" : "the second run ends first");
    const nwtest::TempDir dir;
    const fs::path state = dir / "pgserver.state";
    ASSERT_EQ(fixture("start", state).exitCode, 0);
    const fs::path server = firstLine(state);

    // The second run: a process of its own that starts, waits for its turn, stops and ends.
    int toSecond[2], fromSecond[2];
    ASSERT_EQ(::pipe(toSecond), 0);
    ASSERT_EQ(::pipe(fromSecond), 0);
    const pid_t second = ::fork();
    ASSERT_GE(second, 0);
    if (second == 0) {
      char step = fixture("start", state).exitCode == 0 ? 's' : 'f';
      if (::write(fromSecond[1], &step, 1) != 1 || ::read(toSecond[0], &step, 1) != 1) ::_exit(1);
      step = fixture("stop", state).exitCode == 0 ? 's' : 'f';
      ::_exit(::write(fromSecond[1], &step, 1) == 1 ? 0 : 1);
    }
    const auto secondStep = [&](bool letItStop) {
      char step = 'x';
      if (letItStop && ::write(toSecond[1], &step, 1) != 1) return 'x';
      return ::read(fromSecond[0], &step, 1) == 1 ? step : 'x';
    };
    ASSERT_EQ(secondStep(false), 's');
    EXPECT_EQ(firstLine(state), server) << "the second run joins the first's server";
    EXPECT_TRUE(fs::exists(server / ".s.PGSQL.5432"));

    if (firstEndsFirst) ASSERT_EQ(fixture("stop", state).exitCode, 0);
    else EXPECT_EQ(secondStep(true), 's');
    EXPECT_TRUE(fs::exists(server / ".s.PGSQL.5432")) << "the run still testing keeps its server";
    if (firstEndsFirst) EXPECT_EQ(secondStep(true), 's');
    else ASSERT_EQ(fixture("stop", state).exitCode, 0);
    EXPECT_FALSE(fs::exists(server)) << "the last stop stops it";
    EXPECT_FALSE(fs::exists(state));

    int status = 0;
    ::waitpid(second, &status, 0);
    for (const int fd : {toSecond[0], toSecond[1], fromSecond[0], fromSecond[1]}) ::close(fd);
  }
}

}  // namespace
