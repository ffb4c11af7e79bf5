// The check for a newer build in the server folder, driven through nwhost from the default
// set-up: it runs when the first COMMANDLINE command ends, asking before an update (the custom
// settings' default: check for new versions, no automatic update).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/buildsigning.h"
#include "tests/support/defaultsetup.h"
#include "tests/support/testenv.h"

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

// Answered Yes, the newer build is copied into the client's builds folder, which a client set
// up afresh does not have yet (the shell's copy makes the folders on the way), and is switched
// to only when the publisher signed both its programs: an unsigned build is refused, naming the
// file. (Before, the copy failed: "Can not copy new build files from server!!!".)
TEST(BuildCheck, AnsweredYesCopiesTheBuildAndSwitchesOnlyToASignedOne) {
  const nwtest::BuildSigner publisher;
  struct Case {
    const char* name;
    const nwtest::BuildSigner* signer;
    std::string refusal;  // the box that refuses the build; empty for a build switched to
  };
  const std::vector<Case> cases = {
      {"unsigned", nullptr, "failed the signature check"},
      {"signed by the publisher", &publisher, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const nwtest::DefaultSetup setup;
    const fs::path config = setup / "server/config/AutoCAD.cfg";
    nwtest::writeText(config, nwtest::readText(config) + "_NORMWRIGHT_BUILD_PUBLICKEY=" +
                                  std::string(publisher.publicHex.begin(), publisher.publicHex.end()) + "\n");
    const std::string product = "bin/AutoCAD 2020 - English/990000";
    nwtest::MakeBuild(setup / "server" / product, c.signer);
    const fs::path copied = setup / "client" / product;
    // The switch is sent to the current drawing.
    const auto run = setup.host({"-c", "COMMANDLINE", setup.corpusCopy("colors.dxf").string()},
                                "msgbox yes \"New version available(990000). Do you want to update ?\"\n" +
                                    (c.refusal.empty() ? "" : "msgbox ok \"" + c.refusal + "\"\n"));
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(nwtest::namesIn(copied), nwtest::namesIn(setup / "server" / product));
    const bool switched = run.out.find("Normwright build: " + copied.string()) != std::string::npos;
    EXPECT_EQ(switched, c.refusal.empty()) << run.out;
  }
}

}  // namespace
