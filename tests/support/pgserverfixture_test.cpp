// The PostgreSQL fixture of a test run (nwtest_pgserver start|stop FILE) after a run that was
// killed before its stop: the next start stops the left server and replaces it.
#include <gtest/gtest.h>

#include <sys/types.h>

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

nwtest::RunResult fixture(const char* step, const fs::path& stateFile) {
  return nwtest::runProgram(nwtest::binDir() / "nwtest_pgserver", {step, stateFile.string()});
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

  ASSERT_EQ(fixture("start", state).exitCode, 0);
  const fs::path left = firstLine(state);
  const pid_t leftServer = std::stoi(firstLine(left / "data" / "postmaster.pid"));
  // The run is killed here, before its stop.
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

}  // namespace
