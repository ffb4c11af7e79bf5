// What a script sees of a run that did not do its work, driven through nwhost from the default
// set-up: a command refused for a missing login or privilege, a login refused for a locked
// users file, a command-line login that is refused, a verification that finds the certified
// drawing changed, a report specification that is missing or does not read, a tool command that
// cannot open its file, a block that cannot be loaded from its library, a default lineweight
// that is no lineweight, a User Manager save the users file cannot take, or a command that
// cannot reach the data source the drawing is branded with, end the run with exit status 1 and
// one line naming the command and why, and the run saves nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/checkscripts.h"
#include "tests/support/defaultsetup.h"
#include "tests/support/testenv.h"

namespace {

namespace fs = std::filesystem;

TEST(ExitStatusE2E, ARefusedCommandFailsTheRunAndSavesNothing) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.corpusCopy("colors.dxf");
  const fs::path out = setup / "out";
  const fs::path usersLock = setup / "server/users/normwright.plf";
  struct Case {
    const char* name;
    std::vector<std::string> commands;
    std::string answers;
    std::string line;
    bool usersFileLocked = false;  // a fresh lock file beside the users file
  };
  const std::string locked = "msgbox ok \"Password file is locked.\"\n";
  const std::vector<Case> cases = {
      {"no login", {"-c", "QVSREPORTEXECSILENT"}, "msgbox ok \"You must be logged in\"\n",
       "command \"QVSREPORTEXECSILENT\" in colors.dxf: You must be logged in to use Normwright."},
      {"no privilege", {"-c", "QVSDBCONNECT", "-c", "KLNRLOADNWCUI"},
       setup.loginAnswers() + "msgbox ok \"required 'Administrator' privilege\"\n",
       "command \"KLNRLOADNWCUI\" in colors.dxf: You do not currently have the required 'Administrator' privilege."},
      // Once at start-up, again for the login.
      {"users file locked", {"-c", "QVSDBCONNECT"}, locked + locked,
       "command \"QVSDBCONNECT\" in colors.dxf: Password file is locked.", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(out);
    if (c.usersFileLocked) nwtest::writeText(usersLock, "");
    else fs::remove(usersLock);
    std::vector<std::string> args = c.commands;
    args.insert(args.end(), {"--save-as", out.string(), drawing.string()});
    const auto run = setup.host(args, c.answers);
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.err.find(c.line), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(out / "colors.dxf"));
  }
}

// A tool command that cannot open what it is asked to, the help file that is not installed, a
// file or a program that is not there for the external launch, says so and fails the run.
TEST(ExitStatusE2E, AToolCommandThatCannotOpenItsFileFailsTheRun) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.corpusCopy("colors.dxf");
  const std::string missing = (setup / "in/missing.pdf").string(), program = (setup / "no-such-program").string();
  // The launch names the file as it used it, with the folder separators of the host's shell.
  std::string missingAsUsed = missing;
  std::replace(missingAsUsed.begin(), missingAsUsed.end(), '/', '\\');
  struct Case {
    const char* name;
    std::string command;
    std::string answers;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"help", "QVSHELP", "msgbox ok \"Help file not found\"\n",
       "command \"QVSHELP\" in colors.dxf: ERROR: Normwright for Autocad Help file not found."},
      {"launch a missing file", "QVSEXTERNLAUNCH\n" + missing + "\n\n", "",
       "command \"QVSEXTERNLAUNCH\" in colors.dxf: Could not open '" + missingAsUsed + "'."},
      {"launch a missing program", "QVSEXTERNLAUNCH\n" + drawing.string() + "\n" + program + "\n", "",
       "command \"QVSEXTERNLAUNCH\" in colors.dxf: Could not start '" + program + "'."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", c.command, drawing.string()}, setup.loginAnswers() + c.answers);
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.err.find(c.line), std::string::npos) << run.err;
  }
}

// A block feature's block loaded from its library (QVSINSNAME, then QVSLOADBLOCKFROMLIBRARY):
// a library that is not there, or one that does not hold the block, says so and fails the run,
// saving nothing. The drawing's own different definition of the block is replaced after a Yes
// and kept after a No, the user's choice, which ends the command quietly. The block named as its
// library file is the library's whole model space, so two libraries of that name from different
// drawings give two definitions.
TEST(ExitStatusE2E, ABlockThatCannotBeLoadedFromItsLibraryFailsTheRun) {
  const nwtest::DefaultSetup setup;
  const fs::path own = setup / "in/own/sample.dxf", library = setup / "in/library/sample.dxf";
  for (const auto& [copy, from] : {std::pair{own, "colors.dxf"}, std::pair{library, "visibility.dxf"}}) {
    fs::create_directories(copy.parent_path());
    fs::copy_file(setup.corpusCopy(from), copy);
  }
  const fs::path drawing = setup.newDrawing("plan.dxf");
  const auto load = [](const std::string& block, const fs::path& from) {
    return std::vector<std::string>{"-c", "QVSINSNAME\n" + block + "\n", "-c",
                                    "QVSLOADBLOCKFROMLIBRARY\n" + from.string() + "\n"};
  };
  std::vector<std::string> first = load("sample", own);
  first.insert(first.end(), {"--save-as", drawing.parent_path().string(), drawing.string()});
  const auto loaded = setup.host(first);
  ASSERT_EQ(loaded.exitCode, 0) << loaded.out << loaded.err;

  const fs::path missing = setup / "in/missing.dxf", out = setup / "out";
  struct Case {
    const char* name;
    std::vector<std::string> commands;
    std::string answers;
    std::string failure;  // empty: the run passes
    bool replaced;
  };
  const std::vector<Case> cases = {
      {"no library", load("sample", missing), "", "Can not load sample block from " + missing.string() + " library.",
       false},
      {"not in the library", load("NOSUCH", library), "",
       "Can not load NOSUCH block from " + library.string() + " library.", false},
      {"No to the replacement", load("sample", library), "msgbox no \"The block named sample is already defined\"\n",
       "", false},
      {"Yes to the replacement", load("sample", library), "msgbox yes \"The block named sample is already defined\"\n",
       "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(out);
    std::vector<std::string> args = c.commands;
    args.insert(args.end(), {"--save-as", out.string(), drawing.string()});
    const auto run = setup.host(args, c.answers);
    if (!c.failure.empty()) {
      EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
      EXPECT_NE(run.err.find("command \"QVSLOADBLOCKFROMLIBRARY\" in plan.dxf: " + c.failure), std::string::npos)
          << run.err;
      EXPECT_NE(run.out.find(c.failure), std::string::npos) << run.out;
      EXPECT_FALSE(fs::exists(out / "plan.dxf"));
      continue;
    }
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    const auto compared = nwtest::dxfCompare(drawing, out / "plan.dxf");
    EXPECT_EQ(compared.exitCode, c.replaced ? 1 : 0) << compared.out << compared.err;
  }
}

// QVSSETDEFAULTWEIGHT: a reply that is a lineweight (in millimetres, or ByLayer, ByBlock)
// becomes the drawing's lineweight for new objects, read back with ezdxf; one that is no
// lineweight leaves it, says so and fails the run, saving nothing.
TEST(ExitStatusE2E, ADefaultLineweightThatIsNoLineweightFailsTheRun) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.newDrawing("plan.dxf"), out = setup / "out";
  const fs::path script = setup / "celweight.py";
  nwtest::writeText(script, "import sys, ezdxf\nprint(ezdxf.readfile(sys.argv[1]).header.get('$CELWEIGHT'))\n");
  struct Case {
    const char* reply;
    std::string celweight;  // empty: the run fails
  };
  for (const Case& c : {Case{"0.35", "35"}, Case{"byblock", "-2"}, Case{"7", ""}, Case{"0.33", ""}}) {
    SCOPED_TRACE(c.reply);
    fs::remove_all(out);
    const auto run = setup.host({"-c", std::string("QVSSETDEFAULTWEIGHT\n") + c.reply + "\n", "--save-as", out.string(),
                                 drawing.string()});
    if (c.celweight.empty()) {
      EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
      EXPECT_NE(run.err.find("command \"QVSSETDEFAULTWEIGHT\" in plan.dxf: Error : Invalid lineweight"),
                std::string::npos) << run.err;
      EXPECT_FALSE(fs::exists(out / "plan.dxf"));
      continue;
    }
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(nwtest::runPython(script, {(out / "plan.dxf").string()}).out, c.celweight + "\n");
  }
}

// The User Manager's save of an edited user meets a full disk or a file-size limit: the users
// file stays byte for byte with nothing beside it, the window says the edits are kept, and the
// run fails saying the file was not written.
TEST(ExitStatusE2E, AUserManagerSaveTheUsersFileCannotTakeFailsTheRun) {
  const nwtest::DefaultSetup setup;
  const fs::path users = setup / "server/users/normwright.pwl";
  const std::string before = nwtest::readText(users);
  for (const nwtest::WriteFault& c : nwtest::writeFaults(100)) {
    SCOPED_TRACE(c.name);
    const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSDBUSERS"},
                                setup.loginAnswers("admin") +
                                    "window 4002\nset 4088 \"Site Administrator\"\nclick 4008\n"
                                    "msgbox ok \"The users file could not be written; your changes are kept.\"\n",
                                c.conditions);
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.err.find("nwhost: command \"(idle)\": The users file " + users.string() + " could not be written"),
              std::string::npos) << run.err;
    EXPECT_EQ(nwtest::readText(users), before);
    EXPECT_EQ(nwtest::namesIn(users.parent_path()), std::vector<std::string>{"normwright.pwl"});
  }
}

// The User Manager's export of the password list over an earlier export meets a full disk or a
// file-size limit: the earlier list stays byte for byte, the window says so, and the run fails
// naming the file, also when the window is then closed.
TEST(ExitStatusE2E, AUserManagerExportTheDiskCannotTakeFailsTheRun) {
  const nwtest::DefaultSetup setup;
  const fs::path list = setup / "out/users.pwl";
  const std::string exportList = "window 4002\ncommand 4756\nfile \"" + list.string() + "\"\n";
  const auto first = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSDBUSERS"},
                                setup.loginAnswers("admin") + exportList + "window 4002\nclick IDRETRY\n");
  ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
  const std::string earlier = nwtest::readText(list);
  ASSERT_FALSE(earlier.empty());
  for (const nwtest::WriteFault& c : nwtest::writeFaults(100)) {
    SCOPED_TRACE(c.name);
    const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSDBUSERS"},
                                setup.loginAnswers("admin") + exportList + "msgbox yes \"already exists\"\n"
                                    "msgbox ok \"Error exporting password list!\"\nwindow 4002\nclick IDRETRY\n",
                                c.conditions);
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.err.find("The password list " + list.string() + " could not be written."), std::string::npos)
        << run.err;
    EXPECT_EQ(nwtest::readText(list), earlier);
  }
}

// The command-line login of a script refused: a wrong password, a data source that is not
// there, no user name. The run stops there, saves nothing and names the login's failure.
TEST(ExitStatusE2E, ARefusedCommandLineLoginFailsTheRunAndSavesNothing) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.corpusCopy("colors.dxf");
  const fs::path out = setup / "out";
  const std::string password = setup.password("demo");
  struct Case {
    const char* name;
    std::string replies;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"wrong password", "demo\nnot-" + password + "\nStandards", "Normwright could not log you on."},
      {"no such data source", "demo\n" + password + "\nElsewhere", "Failed to connect to the database 'Elsewhere'."},
      {"no user name", "\n", "Invalid username during silent connect."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(out);
    const auto run = setup.host({"-c", "QVSDBSILENTCONNECT\n" + c.replies, "-c", "QVSTEST", "--save-as",
                                 out.string(), drawing.string()});
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.err.find("command \"QVSDBSILENTCONNECT\" in colors.dxf: " + c.line), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find(password), std::string::npos) << "no password shown";
    EXPECT_FALSE(fs::exists(out / "colors.dxf"));
  }
}

// Both report commands given a specification that is not there, or one that is no report
// specification: the interactive one says so in its box, the silent one on the command line, and
// either fails the run naming the file.
TEST(ExitStatusE2E, AReportSpecificationThatDoesNotReadFailsTheRun) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.corpusCopy("colors.dxf");
  const fs::path missing = setup / "out/missing.rpt", damaged = setup / "out/damaged.rpt";
  nwtest::writeText(damaged, "<normwright-report><files>\n");
  const std::string cannotOpen = "Can't open the report specification file '" + missing.string() + "'";
  const std::string notValid = "'" + damaged.string() + "' is not a valid report specification file.";
  struct Case {
    const char* command;
    const fs::path& spec;
    std::string message;
    bool box;
  };
  const std::vector<Case> cases = {
      {"QVSSIMPLEREPORT", missing, cannotOpen, true},
      {"QVSSIMPLEREPORT", damaged, notValid, true},
      {"QVSREPORTEXECSILENT", missing, cannotOpen, false},
      {"QVSREPORTEXECSILENT", damaged, notValid, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.spec.filename().string());
    const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", std::string(c.command) + "\n" + c.spec.string(),
                                 drawing.string()},
                                setup.loginAnswers() + (c.box ? "msgbox ok \"" + c.message + "\"\n" : ""));
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.err.find("command \"" + std::string(c.command)), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    if (!c.box) {
      EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
    }
  }
}

// A drawing branded with a data source that cannot be reached: each command that chooses its
// feature tables from the brand asks to switch, says it failed to connect and fails the run
// instead of ending as if the user had declined; the answer No is the user's choice and ends the
// command as before.
TEST(ExitStatusE2E, ACommandThatCannotReachTheBrandsDataSourceFailsTheRun) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.newDrawing("elsewhere.dxf");
  const auto branding = setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "QVSBRAND", "--save-as",
                                    drawing.parent_path().string()},
                                   setup.loginAnswers("admin") + "window 4091\nclick 4191\nmsgbox yes \"Place a brand\"\nclick IDOK\n");
  ASSERT_EQ(branding.exitCode, 0) << branding.out << branding.err;
  std::string text = nwtest::readText(drawing);
  const std::string brand = "KnBrand\n  1\nStandards\n";
  ASSERT_NE(text.find(brand), std::string::npos) << "the brand names the connected data source";
  text.replace(text.find(brand), brand.size(), "KnBrand\n  1\nElsewhere\n");
  nwtest::writeText(drawing, text);
  const fs::path out = setup / "out";
  const std::string failed = "Failed to connect to database 'Elsewhere'.";
  for (const char* command : {"QVSQUICKCHECK", "QVSCONFORM", "QVSDRAFT", "_watermark Create"}) {
    for (const bool switching : {true, false}) {
      SCOPED_TRACE(std::string(command) + (switching ? " switching" : " declining"));
      fs::remove_all(out);
      const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", command, "--save-as", out.string(), drawing.string()},
                                  setup.loginAnswers("admin") + (switching ? "msgbox yes \"switch databases\"\nmsgbox ok \"" + failed + "\"\n"
                                                                    : "msgbox no \"switch databases\"\n"));
      const std::string name = std::string(command).substr(0, std::string(command).find(' '));
      if (switching) {
        EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
        EXPECT_NE(run.err.find("command \"" + name + "\" in elsewhere.dxf: " + failed), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(out / "elsewhere.dxf"));
      } else {
        EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
      }
    }
  }
}

}  // namespace
