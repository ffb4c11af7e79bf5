// Drawing compare as the administrator runs it from the default set-up: two drawings made with
// ezdxf, chosen in the file selection window, and the total the result window shows; a drawing
// that cannot be read fails the compare, rather than showing no differences.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "tests/support/defaultsetup.h"

namespace {

namespace fs = std::filesystem;

// Writes a drawing of lines in model space, each given as "x1,y1,x2,y2".
void WriteLines(const fs::path& file, const std::string& lines) {
  const std::string script =
      "import sys, ezdxf\n"
      "doc = ezdxf.new('R2018')\n"
      "for line in sys.argv[2].split():\n"
      "    x1, y1, x2, y2 = map(float, line.split(','))\n"
      "    doc.modelspace().add_line((x1, y1), (x2, y2))\n"
      "doc.saveas(sys.argv[1])\n";
  const auto written = nwtest::runProgram("/usr/bin/python3", {"-c", script, file.string(), lines});
  ASSERT_EQ(written.exitCode, 0) << written.err;
}

// Lines that start at the same point share their key: each is still compared. Drawing two
// keeps the first line, changes the second and adds a third, all starting at the origin.
TEST(CompareE2E, LinesStartingAtOnePointAreEachCompared) {
  const nwtest::DefaultSetup setup;
  const fs::path one = setup / "in/one.dxf";
  const fs::path two = setup / "in/two.dxf";
  WriteLines(one, "0,0,10,0 0,0,5,5 20,0,30,0");
  WriteLines(two, "0,0,10,0 0,0,7,7 0,0,0,9 20,0,30,0");
  const std::string answers = setup.loginAnswers("admin") + "click 5173\nfile \"" + one.string() +
                              "\"\nclick 5174\nfile \"" + two.string() +
                              "\"\nclick IDOK\nwindow 5170\nselect 5201 \"Merge\"\nshow\nclose\n";
  const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSDWGCMP", one.string()}, answers);
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("TOTAL ISSUES : 2\""), std::string::npos) << run.out;
}

// Either drawing of the pair damaged: the compare says which file it could not process and
// fails, and shows no result window, whose zero issues would pass for two equal drawings.
TEST(CompareE2E, ADrawingThatCannotBeReadFailsTheCompareNamingIt) {
  const nwtest::DefaultSetup setup;
  const fs::path good = setup / "in/good.dxf";
  const fs::path damaged = setup / "in/damaged.dxf";
  WriteLines(good, "0,0,10,0");
  nwtest::writeText(damaged, "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\nnot a number\n");
  for (const auto& [one, two] : {std::pair{good, damaged}, std::pair{damaged, good}}) {
    SCOPED_TRACE(one.filename().string() + " with " + two.filename().string());
    const std::string line = "Can not process file " + damaged.string() + ".";
    const std::string answers = setup.loginAnswers("admin") + "click 5173\nfile \"" + one.string() +
                                "\"\nclick 5174\nfile \"" + two.string() + "\"\nclick IDOK\nmsgbox ok \"" + line +
                                "\"\n";
    const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSDWGCMP", good.string()}, answers);
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.err.find("nwhost: command \"QVSDWGCMP\" in good.dxf: " + line), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("left unused"), std::string::npos) << run.err;
  }
}

}  // namespace
