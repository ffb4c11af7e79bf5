// The parts loaded on first use (pictures, window snapshots, workbooks, the sealing of a
// remembered password and the login's password hash) in an installation that lacks one: nwhost starts, logs in and connects
// without them, and the work that needs one fails the run with a line naming the module's file
// and the cause, never a crash or a run that looks done. Each case runs the build's binaries from a private folder without that module.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/defaultsetup.h"

namespace {

namespace fs = std::filesystem;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The build's installation (nwhost, its libraries and modules, the folders beside them) in
// `folder`, linked rather than copied where the file system allows, without `left out`.
void InstallWithout(const fs::path& folder, const std::string& leftOut) {
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(nwtest::binDir())) {
    const fs::path relative = fs::relative(entry.path(), nwtest::binDir());
    const std::string name = relative.filename().string();
    if (entry.is_directory()) {
      fs::create_directories(folder / relative);
      continue;
    }
    if (name == leftOut || name.starts_with("test_") || name.starts_with("fuzz_") || name.ends_with("_bench")) continue;
    std::error_code linked;
    fs::create_hard_link(entry.path(), folder / relative, linked);
    if (linked) fs::copy_file(entry.path(), folder / relative);
  }
}

TEST(ModulesE2E, WorkThatNeedsAMissingModuleFailsTheRunNamingItAndTheCause) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.corpusCopy("colors.dxf");
  const fs::path spec = setup / "out/report.rpt";
  ASSERT_EQ(nwtest::runProgram("/usr/bin/python3", {(nwtest::sourceDir() / "data/demo/write_spec.py").string(),
                                                     spec.string(), (setup / "out/report.csv").string(), "Standards",
                                                     "Demo", drawing.string()})
                .exitCode,
            0);
  const fs::path workbook = setup / "out/review.xlsx", snapshots = setup / "out/snapshots";
  const std::string viewer = "window 5464\nclick 5465\nmenu \"Open Output File...\"\nfile \"" +
                             (setup / "out/report.ccr").string() + "\"\nwindow 205\n";
  struct Case {
    const char* module;
    std::vector<std::string> args;
    std::string answers;
    fs::path notMade;
    std::string beforeLogin;              // steps in the login dialog before it is confirmed
    std::function<void()> prepare = {};  // run with the whole installation first
  };
  const std::vector<Case> cases = {
      {"libnwworkbook.so", {drawing.string(), "-c", "QVSDBCONNECT", "-c", "QVSSIMPLEREPORTEDIT"},
       viewer + "click 5383\nwindow 238\nclick 5173\nfile \"" + workbook.string() +
           "\"\nclick IDOK\nmsgbox ok \"libnwworkbook.so\"\n",
       workbook, ""},
      {"libnwpicture.so", {"-c", "QVSDBCONNECT", "-c", "QVSCONFORM", drawing.string()},
       "window 4012\nclick 3\ncommand 40078\nclose\n", {}, ""},
      {"libnwsnapshot.so", {"--snapshots", snapshots.string(), "-c", "QVSDBCONNECT"}, "", snapshots / "0004-4000-after.png", ""},
      // The demo user (allowed to below) ticks "Remember my password": the login seals it.
      {"libnwcrypto.so", {"-c", "QVSDBCONNECT"}, "", {}, "check 4005\n",
       [&] { setup.allowRememberedPasswords("demo"); }},
  };
  // The report the viewer opens, made with the whole installation.
  const auto report = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSREPORTEXECSILENT\n" + spec.string()}, setup.loginAnswers());
  ASSERT_EQ(report.exitCode, 0) << report.out << report.err;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.module);
    if (c.prepare) c.prepare();
    const nwtest::TempDir installation;
    InstallWithout(installation.path(), c.module);
    std::string login = setup.loginAnswers();
    login.insert(login.rfind("click IDOK\n"), c.beforeLogin);
    nwtest::writeText(setup / "module.answers", login + c.answers);
    std::vector<std::string> args = {"--answers", (setup / "module.answers").string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto run = nwtest::runProgram(installation.path() / "nwhost", args, setup.environment());
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_TRUE(Has(run.err, "cannot load the module " + (installation.path() / c.module).string() +
                                 ": cannot open shared object file: No such file or directory"))
        << run.err;
    if (!c.notMade.empty()) {
      EXPECT_FALSE(fs::exists(c.notMade)) << c.notMade;
    }
  }
}

}  // namespace

// The login's password hash is the crypto module's, and without the module Nettle's: the demo
// user's stored hash still lets the right password in, through the login dialog and the
// command-line login, and still refuses a wrong one.
TEST(ModulesE2E, WithoutTheCryptoModuleTheLoginStillChecksThePassword) {
  const nwtest::DefaultSetup setup;
  const nwtest::TempDir installation;
  InstallWithout(installation.path(), "libnwcrypto.so");
  const fs::path nwhost = installation.path() / "nwhost";
  nwtest::writeText(setup / "login.answers", setup.loginAnswers());
  const auto dialog = nwtest::runProgram(nwhost, {"--answers", (setup / "login.answers").string(), "-c", "QVSDBCONNECT"},
                                         setup.environment());
  EXPECT_EQ(dialog.exitCode, 0) << dialog.out << dialog.err;
  const std::string password = setup.password("demo");
  for (const std::string& typed : {password, "not-" + password}) {
    SCOPED_TRACE(typed == password ? "right password" : "wrong password");
    const auto run =
        nwtest::runProgram(nwhost, {"-c", "QVSDBSILENTCONNECT\ndemo\n" + typed + "\nStandards"}, setup.environment());
    EXPECT_EQ(run.exitCode, typed == password ? 0 : 1) << run.out << run.err;
    EXPECT_EQ(Has(run.err, "Normwright could not log you on."), typed != password) << run.err;
  }
}
