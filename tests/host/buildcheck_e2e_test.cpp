// The check for a newer build in the server folder, driven through nwhost from the default
// set-up: it runs when the first COMMANDLINE command ends, asking before an update (the custom
// settings' default: check for new versions, no automatic update).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/defaultsetup.h"

namespace {

namespace fs = std::filesystem;

// The server's builds folder holds a newer build and, beside it, folders that hold none (an
// archive and a build whose copy stopped half-way), named above every build: the check offers
// the newer build, and answered No copies nothing.
TEST(BuildCheck, OffersTheNewestFolderThatHoldsABuild) {
  const nwtest::DefaultSetup setup;
  const fs::path builds = setup / "server/bin/AutoCAD 2020 - English";
  for (const char* folder : {"990000", "Archive", "half-copied/win64"}) fs::create_directories(builds / folder);
  for (const char* file : {"normwright.so", "libkelnorlib.so"}) nwtest::writeText(builds / "990000" / file, "program");
  nwtest::writeText(builds / "Archive/notes.txt", "old builds");
  nwtest::writeText(builds / "half-copied/win64/normwright.so", "program");
  const auto run = setup.host({"-c", "COMMANDLINE"},
                              "msgbox no \"New version available(990000). Do you want to update ?\"\n");
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(run.err.find("left unused"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(setup / "client/bin")) << "nothing is copied";
}

}  // namespace
