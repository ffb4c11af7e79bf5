// Files and names from outside as a user meets them, driven through nwhost and the main job from
// the default set-up: server files that are no regular files (a FIFO, a folder), a drawing whose
// bad line holds control characters, a drawing whose name is not UTF-8, drawings in code pages
// other than Windows-1252, and a password list imported with lines that are no users. Nothing waits, the messages name the file, and what
// they quote is shown escaped.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/checkscripts.h"
#include "tests/support/defaultsetup.h"

namespace {

namespace fs = std::filesystem;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// nwhost in the set-up with the login's answers, ended after `seconds` (exit status 124) if it
// waits.
nwtest::RunResult HostWithin(const nwtest::DefaultSetup& setup, int seconds, std::vector<std::string> args) {
  const fs::path answers = setup / "login-answers.txt";
  nwtest::writeText(answers, setup.loginAnswers());
  args.insert(args.begin(), {std::to_string(seconds), (nwtest::binDir() / "nwhost").string(), "--answers", answers.string()});
  return nwtest::runProgram("/usr/bin/timeout", args, setup.environment());
}

// The User Manager's Import of a password list holding lines that are no users of a list (a
// user's line edited by hand, so its check value no longer matches, or a file that is no list at
// all): a box says how many lines were left out of which file, the run fails with it, and the
// users shown stay those of the users file.
TEST(UsersImport, LinesThatAreNoUsersAreNamedAndFailTheRun) {
  const nwtest::DefaultSetup setup;
  const std::string stored = nwtest::readText(setup / "server/users/normwright.pwl");
  std::string edited = stored.substr(stored.find("demo;"));
  edited = edited.substr(0, edited.find('\n') + 1);
  ASSERT_NE(edited.find(";Demo user;"), std::string::npos) << edited;
  edited.replace(edited.find(";Demo user;"), 11, ";Site manager;");
  struct Case {
    const char* name;
    std::string text;
  };
  const std::vector<Case> cases = {{"a user's line edited by hand", edited}, {"no password list", "not a list\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path list = setup / "out/imported.pwl";
    nwtest::writeText(list, c.text);
    const std::string line = "1 line(s) of " + list.string() + " are no users of a password list: they were not imported.";
    const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSDBUSERS"},
                                setup.loginAnswers("admin") + "window 4002\ncommand 4754\nfile \"" + list.string() +
                                    "\"\nmsgbox ok \"" + line + "\"\nshow\n");
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_TRUE(Has(run.err, "nwhost: command \"(idle)\": " + line)) << run.err;
    EXPECT_FALSE(Has(run.err, "left unused")) << run.err;
    EXPECT_TRUE(Has(run.out, "4014 SysListView32 2 rows")) << run.out;
    EXPECT_EQ(nwtest::readText(setup / "server/users/normwright.pwl"), stored);
  }
}

// A users file, the main settings file or the standard's file data source that is a FIFO or a
// folder is refused at once, with its name.
TEST(ServerFiles, ThatAreNoRegularFilesAreRefusedByName) {
  struct Case {
    const char* file;  // in the set-up
    bool fifo;         // else a folder
  } cases[] = {
      {"server/users/normwright.pwl", true},
      {"server/users/normwright.pwl", false},
      {"server/config/AutoCAD.cfg", true},
      {"server/dsn/Standards.dsn", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + (c.fifo ? " as a FIFO" : " as a folder"));
    nwtest::DefaultSetup setup;
    const fs::path file = setup / c.file;
    fs::remove(file);
    if (c.fifo) {
      ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
    } else {
      fs::create_directory(file);
    }
    const auto run = HostWithin(setup, 20, {"-c", "QVSDBCONNECT"});
    const std::string said = run.out + run.err;
    EXPECT_NE(run.exitCode, 124) << "nwhost waited on the file: " << said;
    EXPECT_TRUE(Has(said, file.filename().string())) << said;
    EXPECT_TRUE(Has(said, c.fifo ? "a FIFO, not a regular file" : "a folder, not a regular file")) << said;
    EXPECT_FALSE(Has(said, "basic_filebuf")) << said;
  }
}

// The one-line error of a drawing whose bad line holds an escape sequence, CR, VT and NUL shows
// them escaped: nothing reaches the terminal raw, and the line is whole.
TEST(DrawingInput, ControlCharactersInAnErrorAreShownEscaped) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup / "in/hostile.dxf";
  fs::create_directories(drawing.parent_path());
  nwtest::writeText(drawing, std::string("  0\nSECTION\n  2\nHEADER\n\x1b[2J\x1b[31mred\rcut\x0bsplit\0end\n  0\nENDSEC\n  0\nEOF\n", 69));
  const auto run = setup.host({"--summary", drawing.string()});
  EXPECT_NE(run.exitCode, 0);
  const std::string said = run.out + run.err;
  for (const char raw : {'\x1b', '\r', '\x0b', '\0'}) EXPECT_EQ(said.find(raw), std::string::npos) << said;
  EXPECT_TRUE(Has(run.err, "hostile.dxf line 5: expected a group code, found \"\\x1b[2J\\x1b[31mred\\rcut\\vsplit\\0end\"\n"))
      << run.err;
}

// A drawing whose name is not UTF-8 opens, is summarised and saved under its own bytes, and its
// name is shown escaped; the main job reports it and goes on.
TEST(DrawingInput, NameThatIsNotUtf8OpensAndIsShownEscaped) {
  const nwtest::DefaultSetup setup;
  const std::string name = "\xff\xfe\x80name.dxf";
  const fs::path drawing = setup / ("drawings/" + name);
  fs::create_directories(drawing.parent_path());
  fs::copy_file(nwtest::corpusDir() / "colors.dxf", drawing);

  const auto run = setup.host({"--summary", "--save-as", (setup / "out").string(), drawing.string()});
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_TRUE(Has(run.out, "\\xff\\xfe\\x80name.dxf: DXF ")) << run.out;
  EXPECT_TRUE(fs::is_regular_file(setup / ("out/" + name)));

  const auto job = setup.mainJob({drawing.string(), (nwtest::corpusDir() / "text.dxf").string()});
  EXPECT_EQ(job.exitCode, 0) << job.out << job.err;
  EXPECT_FALSE(Has(job.out + job.err, "Traceback")) << job.err;
  EXPECT_TRUE(Has(job.out, "  " + name + ":\n    QuickCheck to 'Demo':")) << job.out;
  EXPECT_TRUE(Has(job.out, "  text.dxf:\n    QuickCheck to 'Demo':")) << job.out;
}

// A drawing before R2007 keeps its texts in its own code page ($DWGCODEPAGE): a Cyrillic or a
// Japanese drawing saved by the host keeps its layer name, texts and XDATA strings as they were,
// and its code page, as ezdxf reads them; a Western one stays as it was too.
TEST(DrawingInput, TextsInTheDrawingsOwnCodePageSurviveASave) {
  const nwtest::DefaultSetup setup;
  fs::create_directories(setup / "in");
  for (const std::string codec : {"cp1251", "cp932", "cp1252"}) {
    SCOPED_TRACE(codec);
    const fs::path drawing = setup / ("in/" + codec + ".dxf");
    const auto made = nwtest::runPython(nwtest::checkScript("codepage_dxf.py"), {drawing.string(), codec});
    ASSERT_EQ(made.exitCode, 0) << made.out << made.err;

    const auto run = setup.host({"--save-as", (setup / "out").string(), drawing.string()});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    const fs::path saved = setup / ("out/" + codec + ".dxf");
    const auto before = nwtest::runPython(nwtest::checkScript("codepage_dxf.py"), {"--show", drawing.string()});
    const auto after = nwtest::runPython(nwtest::checkScript("codepage_dxf.py"), {"--show", saved.string()});
    ASSERT_EQ(after.exitCode, 0) << after.out << after.err;
    EXPECT_EQ(after.out, before.out);
    // Nothing else changed; the plug-in registers its application name in every drawing.
    EXPECT_EQ(nwtest::dxfCompare(drawing, saved).out, "appids record 'Normwright' is new in the saved file\n");
  }
}

}  // namespace
