// The block hash dumps driven from the default set-up: a block library that cannot be read is
// named and fails the command. The one-library dump (QVSLIBBLOCKHASH) then leaves the drawing and
// the results of the last dump as they were; the feature-table dump (QVSFTBLOCKHASH) leaves that
// library out and still dumps the others and gives its totals. A library, block or name that is
// not there fails the one-block checksum and the dumps. The dumps leave the user's drawing as it
// was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/checkscripts.h"
#include "tests/support/defaultsetup.h"

namespace {

namespace fs = std::filesystem;

struct DumpCase {
  const char* name;
  const char* command;
  const char* totals;  // a line the dump still prints, or empty
};

TEST(BlockHashE2E, ALibraryThatCannotBeReadIsNamedAndFailsTheDump) {
  const DumpCase cases[] = {
      {"one library", "QVSLIBBLOCKHASH", ""},
      {"feature table", "QVSFTBLOCKHASH", " Feature table Demo: \n Total elements = "},
  };
  for (const DumpCase& c : cases) {
    SCOPED_TRACE(c.name);
    const nwtest::DefaultSetup setup;
    const fs::path drawing = setup.corpusCopy("colors.dxf");
    const fs::path broken = setup / "in/Broken.dxf";
    nwtest::writeText(broken, "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\nnot a number\n");
    const fs::path temporary = setup / "tmp";
    fs::create_directories(temporary);
    const fs::path results = std::string(c.command) == "QVSLIBBLOCKHASH" ? temporary / "LibHashData.txt"
                                                                           : setup / "out/hashes.txt";
    nwtest::writeText(results, "earlier results\r\n");
    std::string answers;
    std::vector<std::string> args{drawing.string(), "--save-as", (setup / "out/saved").string()};
    if (std::string(c.command) == "QVSLIBBLOCKHASH") {
      answers = "prompt \"" + broken.string() + "\"\n";
    } else {
      // A feature after the valves that attaches the library that cannot be read.
      setup.standardsSql("INSERT INTO Table_Demo SELECT 'Broken valves', Description, Flags, Type, 8, ParentId, "
                         "Match_Types, Special_Flags, ElmType_Info, Extra_Info, replace(UserKeyin1, "
                         "'attach library DemoBlocks', 'attach library " + broken.string() + "'), UserKeyin2, "
                         "UserKeyin3, UserKeyin4, Icon_Name FROM Table_Demo WHERE Feature = 'Valves';");
      args.insert(args.end(), {"-c", "QVSDBCONNECT"});
      answers = setup.loginAnswers() + "prompt \"Demo\"\nprompt \"" + results.string() + "\"\n";
    }
    args.insert(args.end(), {"-c", c.command});
    const auto run = setup.host(args, answers, {{"TMPDIR=" + temporary.string()}, 0});
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.err.find("Can not read the block library " + broken.string()), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(setup / "out/saved/colors.dxf")) << "a failed dump saves nothing";
    if (*c.totals == '\0') {
      EXPECT_EQ(nwtest::readText(results), "earlier results\r\n");
    } else {
      EXPECT_NE(run.out.find(c.totals), std::string::npos) << run.out;
    }
  }
}

// The one-block checksum and the dumps asked for what is not there: a library name that resolves
// to no library, a library that cannot be read, a block the library does not hold, an empty
// table or results file name. Each says so on the command line and fails the run; the checksum
// of a block the library holds is printed and the run passes.
TEST(BlockHashE2E, ALibraryOrBlockThatIsNotThereFailsTheCommand) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.corpusCopy("colors.dxf");
  const fs::path broken = setup / "in/Broken.dxf";
  nwtest::writeText(broken, "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\nnot a number\n");
  // QVSBLOCKHASH opens its library exclusively: a copy of its own, so that other runs reading the
  // installation's library at the same time cannot refuse it.
  const fs::path library = setup / "in/DemoBlocks.dxf";
  fs::copy_file(nwtest::binDir() / "Support/DemoBlocks.dxf", library);
  struct Case {
    const char* name;
    const char* command;
    std::string replies;
    std::string line;  // the failure named, or empty for a run that passes
  };
  const std::vector<Case> cases = {
      {"no such library", "QVSBLOCKHASH", "NoSuchLibrary\n", "Error : Invalid library name"},
      {"library not read", "QVSBLOCKHASH", broken.string() + "\nVALVE\n", "Can not read the block library " + broken.string()},
      {"no such block", "QVSBLOCKHASH", library.string() + "\nNoSuchBlock\n", "Error : Invalid block name"},
      {"the block's checksum", "QVSBLOCKHASH", library.string() + "\nVALVE\n", ""},
      {"dump of no such library", "QVSLIBBLOCKHASH", "NoSuchLibrary\n", "Error : Invalid library name"},
      {"no table name", "QVSFTBLOCKHASH", "\n", "Error : Invalid library name"},
      {"no results file", "QVSFTBLOCKHASH", "Demo\n\n", "Error : Invalid file name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto run = setup.host({drawing.string(), "-c", std::string(c.command) + "\n" + c.replies});
    if (c.line.empty()) {
      EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
      EXPECT_NE(run.out.find("checksum(hash) = "), std::string::npos) << run.out;
    } else {
      EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
      EXPECT_NE(run.err.find("command \"" + std::string(c.command) + "\" in colors.dxf: " + c.line), std::string::npos)
          << run.err;
    }
  }
}

}  // namespace

namespace {

// A dump whose results cannot be written whole (a full disk, a file-size limit below one line):
// the dump names the results file and fails the run instead of passing with results cut short.
TEST(BlockHashE2E, ResultsThatCannotBeWrittenWholeFailTheDump) {
  for (const nwtest::WriteFault& fault : nwtest::writeFaults(40)) {
    for (const char* command : {"QVSLIBBLOCKHASH", "QVSFTBLOCKHASH"}) {
      SCOPED_TRACE(std::string(fault.name) + " " + command);
      const nwtest::DefaultSetup setup;
      const fs::path drawing = setup.corpusCopy("colors.dxf");
      const fs::path temporary = setup / "tmp";
      fs::create_directories(temporary);
      const bool oneLibrary = std::string(command) == "QVSLIBBLOCKHASH";
      const std::string results = oneLibrary ? "c:\\LibHashData.txt" : (setup / "out/hashes.txt").string();
      const std::vector<std::string> args{"-c", "QVSDBCONNECT", "-c", command, drawing.string()};
      const std::string answers =
          setup.loginAnswers() + (oneLibrary ? "prompt \"DemoBlocks\"\n" : "prompt \"Demo\"\nprompt \"" + results + "\"\n");
      nwtest::HostConditions conditions = fault.conditions;
      if (oneLibrary) {
        conditions.environment.push_back("TMPDIR=" + temporary.string());
      } else {
        // The table's dictionary cache is written at its first load: a run before the fault's.
        ASSERT_EQ(setup.host(args, answers).exitCode, 0);
      }
      const auto run = setup.host(args, answers, conditions);
      EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
      EXPECT_NE(run.err.find("command \"" + std::string(command) + "\" in colors.dxf: Can not write: " + results),
                std::string::npos)
          << run.err;
    }
  }
}

}  // namespace

namespace {

// A results file named as a library of the table or as the drawing itself: the dump is refused
// before anything is written, naming both, and the file stays byte for byte.
TEST(BlockHashE2E, ResultsNamedAsALibraryOrTheDrawingAreRefused) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.corpusCopy("colors.dxf");
  const fs::path library = setup / "in/MyBlocks.dxf";
  fs::copy_file(nwtest::binDir() / "Support/DemoBlocks.dxf", library);
  // A feature after the valves that attaches the copied library.
  setup.standardsSql("INSERT INTO Table_Demo SELECT 'My valves', Description, Flags, Type, 8, ParentId, Match_Types, "
                     "Special_Flags, ElmType_Info, Extra_Info, replace(UserKeyin1, 'attach library DemoBlocks', "
                     "'attach library " + library.string() + "'), UserKeyin2, UserKeyin3, UserKeyin4, Icon_Name "
                     "FROM Table_Demo WHERE Feature = 'Valves';");
  const struct {
    const char* name;
    fs::path results;
    std::string line;
  } cases[] = {
      {"a library", library, ": it is the block library " + library.string()},
      {"the drawing", drawing, ": it is the drawing " + drawing.string()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string before = nwtest::readText(c.results);
    const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTBLOCKHASH", drawing.string()},
                                setup.loginAnswers() + "prompt \"Demo\"\nprompt \"" + c.results.string() + "\"\n");
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.err.find("command \"QVSFTBLOCKHASH\" in colors.dxf: Can not open: " + c.results.string() + c.line),
              std::string::npos)
        << run.err;
    EXPECT_TRUE(nwtest::readText(c.results) == before);
  }
}

}  // namespace

namespace {

// The dumps copy the libraries' blocks into a drawing of their own: the user's drawing, with
// entities and blocks of its own (some named like the library's), is saved as it was, the
// standard is untouched, and the results are those of the same dump in a new drawing (the
// demo library's block, pinned, with equal digests).
TEST(BlockHashE2E, TheDumpsLeaveTheUsersDrawingAsItWas) {
  const nwtest::DefaultSetup setup;
  const fs::path temporary = setup / "tmp";
  fs::create_directories(temporary);
  const fs::path library = setup / "in/Library.dxf";
  fs::copy_file(nwtest::corpusDir() / "colors.dxf", library);
  const fs::path feature = setup / "out/hashes.txt";
  const struct {
    const char* name;
    const char* command;
    std::string replies;
    fs::path results;
    std::string expected;  // the results, or empty when only compared with the new drawing's
  } cases[] = {
      {"one library", "QVSLIBBLOCKHASH", "prompt \"DemoBlocks\"\n", temporary / "LibHashData.txt",
       "VALVE\tDemoBlocks\t3F6FB9B8, 7B5A97A3, E5ECB1FF, 30944C91, E89F83C2\t"
       "3F6FB9B8, 7B5A97A3, E5ECB1FF, 30944C91, E89F83C2\r\n"},
      {"one library with the drawing's block names", "QVSLIBBLOCKHASH", "prompt \"" + library.string() + "\"\n",
       temporary / "LibHashData.txt", ""},
      {"feature table", "QVSFTBLOCKHASH", "prompt \"Demo\"\nprompt \"" + feature.string() + "\"\n", feature, ""},
  };
  const std::string standard = setup.standardsSql(".dump");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string results[2];  // in the new drawing, in the user's
    const fs::path drawings[2] = {setup.newDrawing("new.dxf"), setup.corpusCopy("colors.dxf")};
    for (int i = 0; i < 2; ++i) {
      const fs::path saved = setup / ("out/saved" + std::to_string(i));
      const auto run =
          setup.host({"-c", "QVSDBCONNECT", "-c", c.command, "--save-as", saved.string(), drawings[i].string()},
                     setup.loginAnswers() + c.replies, {{"TMPDIR=" + temporary.string()}, 0});
      ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
      results[i] = nwtest::readText(c.results);
      const auto before = nwtest::dxfEntities(drawings[i]);
      const auto after = nwtest::dxfEntities(saved / drawings[i].filename());
      EXPECT_EQ(after.exitCode, 0) << after.out << after.err;
      EXPECT_TRUE(after.out == before.out) << "the saved drawing differs from the user's:\n" << after.out;
      fs::remove_all(saved);
    }
    EXPECT_EQ(results[1], results[0]);
    EXPECT_FALSE(results[1].empty());
    if (!c.expected.empty()) {
      EXPECT_EQ(results[1], c.expected);
    }
  }
  EXPECT_EQ(setup.standardsSql(".dump"), standard);
}

}  // namespace
