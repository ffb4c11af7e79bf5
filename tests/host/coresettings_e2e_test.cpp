// The plug-in core's own files as an administrator meets them, driven through nwhost from the
// default set-up: a client configuration file the start-up reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/defaultsetup.h"

namespace {

namespace fs = std::filesystem;

// The default set-up's client file names four of its keys: a start-up takes the defaults of the
// others without writing them into the file (they would hold the client folder of today after
// the installation moved).
TEST(ClientConfiguration, AStartUpWritesNoKeyTheFileLacks) {
  const nwtest::DefaultSetup setup;
  const fs::path client = setup / "client/config/AutoCAD_Client.cfg";
  const std::string before = nwtest::readText(client);
  const auto run = setup.host({"-c", "QVSDBCONNECT"}, setup.loginAnswers("demo"));
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(nwtest::readText(client), before);
}

}  // namespace
