// The custom report commands of a report run, driven through nwhost from the default set-up: LISP
// functions of the configured file, evaluated on each drawing and written into the run's CSV
// summary under their names.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/checkscripts.h"
#include "tests/support/defaultsetup.h"

namespace {

namespace fs = std::filesystem;

// The CSV line that starts with `start`; empty when there is none.
std::string LineStartingWith(const std::string& text, const std::string& start) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (line.starts_with(start)) return line.ends_with("\r") ? line.substr(0, line.size() - 1) : line;
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return {};
}

// Every command is evaluated in each drawing it checks, its value written by its result type;
// the header names the commands even when the first drawing of the run could not be read, whose
// line has no results. The drawings stay as they were.
TEST(CustomCommandsE2E, EachDrawingsResultsStandUnderTheCommandsNames) {
  const nwtest::DefaultSetup setup;
  const fs::path lisp = setup / "in/checks.lsp";
  nwtest::writeText(lisp,
                    "(defun nwlines () (sslength (ssget \"X\" '((0 . \"LINE\")))))\n"
                    "(defun nwname () (getvar \"DWGNAME\"))\n"
                    "(defun nwscale () (getvar \"LTSCALE\"))\n"
                    "(defun nwmany () (> (sslength (ssget \"X\")) 1))\n");
  const auto config = setup / "server/config/AutoCAD.cfg";
  nwtest::writeText(config, nwtest::readText(config) +
                                "_NORMWRIGHT_REPORT_CUSTOM_COMMANDS=Lines,nwlines,1;Name,nwname,3;Scale,nwscale,2;"
                                "Many,nwmany,0;Gone,nwgone,3\n_NORMWRIGHT_REPORT_CUSTOM_FILE=" +
                                lisp.string() + "\n");
  const fs::path one = setup / "in/one.dxf", three = setup / "in/three.dxf", gone = setup / "in/0gone.dxf";
  const auto made = setup.python("lines.py",
                                 "import sys, ezdxf\n"
                                 "for path, count, scale in ((sys.argv[1], 1, 1), (sys.argv[2], 3, 2.5)):\n"
                                 "    doc = ezdxf.new('R2018')\n"
                                 "    for i in range(count): doc.modelspace().add_line((0, 0), (1, i))\n"
                                 "    doc.header['$LTSCALE'] = scale\n"
                                 "    doc.saveas(path)\n",
                                 {one.string(), three.string()});
  ASSERT_EQ(made.exitCode, 0) << made.err;
  const std::string oneBefore = nwtest::readText(one), threeBefore = nwtest::readText(three);
  const fs::path rpt = setup / "in/commands.rpt", csv = setup / "out/commands.csv";
  ASSERT_EQ(nwtest::runPython(nwtest::sourceDir() / "data/demo/write_spec.py",
                              {rpt.string(), csv.string(), "Standards", "Demo", gone.string(), one.string(),
                               three.string()})
                .exitCode,
            0);
  const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSREPORTEXECSILENT\n" + rpt.string()}, setup.loginAnswers());
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const std::string text = nwtest::readText(csv);
  EXPECT_EQ(LineStartingWith(text, "File,"),
            "File,Global Settings Errors,Total Entities,Total Errors,% Compliance,Branded with,Lines,Name,Scale,Many,Gone,")
      << text;
  EXPECT_EQ(LineStartingWith(text, gone.string()), gone.string() + ", 0, 0, 0, File Not Found,") << text;
  EXPECT_EQ(LineStartingWith(text, one.string()), one.string() + ", 0, 1, 0, 100.00,,1,one.dxf,1.000000,No,,") << text;
  EXPECT_EQ(LineStartingWith(text, three.string()), three.string() + ", 0, 3, 0, 100.00,,3,three.dxf,2.500000,Yes,,")
      << text;
  EXPECT_TRUE(nwtest::readText(one) == oneBefore);
  EXPECT_TRUE(nwtest::readText(three) == threeBefore);
}

// A command written as a LISP expression is evaluated as one, as the LISP file is loaded; a bare
// name is still called as a function. The expression "(nwlines)" was called as a function of
// that name and always failed, its line empty.
TEST(CustomCommandsE2E, ACommandWrittenAsAnExpressionIsEvaluated) {
  const nwtest::DefaultSetup setup;
  const fs::path lisp = setup / "in/checks.lsp";
  nwtest::writeText(lisp, "(defun nwlines () (sslength (ssget \"X\" '((0 . \"LINE\")))))\n");
  const auto config = setup / "server/config/AutoCAD.cfg";
  nwtest::writeText(config, nwtest::readText(config) +
                                "_NORMWRIGHT_REPORT_CUSTOM_COMMANDS=Call,(nwlines),1;Sum,( + 2 (nwlines) ),1;"
                                "Named,nwlines,1;Name,(strcase (getvar \"DWGNAME\")),3\n"
                                "_NORMWRIGHT_REPORT_CUSTOM_FILE=" + lisp.string() + "\n");
  const fs::path two = setup / "in/two.dxf";
  const auto made = setup.python("lines.py",
                                 "import sys, ezdxf\n"
                                 "doc = ezdxf.new('R2018')\n"
                                 "for i in range(2): doc.modelspace().add_line((0, 0), (1, i))\n"
                                 "doc.saveas(sys.argv[1])\n",
                                 {two.string()});
  ASSERT_EQ(made.exitCode, 0) << made.err;
  const fs::path rpt = setup / "in/commands.rpt", csv = setup / "out/commands.csv";
  ASSERT_EQ(nwtest::runPython(nwtest::sourceDir() / "data/demo/write_spec.py",
                              {rpt.string(), csv.string(), "Standards", "Demo", two.string()})
                .exitCode,
            0);
  const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSREPORTEXECSILENT\n" + rpt.string()}, setup.loginAnswers());
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const std::string text = nwtest::readText(csv);
  EXPECT_EQ(LineStartingWith(text, two.string()), two.string() + ", 0, 2, 0, 100.00,,2,4,2,TWO.DXF,") << text;
}

// A LISP file of the commands that cannot be loaded (missing, or holding an unclosed
// expression), or a missing INI file of custom checks, fails the run, naming the file: the
// commands failed on every drawing, or no check ran, with the run ending as done.
TEST(CustomCommandsE2E, ACommandFileThatCannotBeLoadedFailsTheRun) {
  const nwtest::DefaultSetup setup;
  const fs::path plan = setup.newDrawing("plan.dxf");
  const fs::path rpt = setup / "in/commands.rpt", csv = setup / "out/commands.csv";
  ASSERT_EQ(nwtest::runPython(nwtest::sourceDir() / "data/demo/write_spec.py",
                              {rpt.string(), csv.string(), "Standards", "Demo", plan.string()})
                .exitCode,
            0);
  const auto config = setup / "server/config/AutoCAD.cfg";
  const std::string settings = nwtest::readText(config);
  const fs::path broken = setup / "in/broken.lsp";
  nwtest::writeText(broken, "(defun nwlines () (sslength (ssget \"X\"))\n");
  for (const fs::path& lisp : {setup / "in/none.lsp", broken, setup / "in/none.ini"}) {
    SCOPED_TRACE(lisp.filename().string());
    nwtest::writeText(config, settings + "_NORMWRIGHT_REPORT_CUSTOM_COMMANDS=Lines,nwlines,1\n"
                                         "_NORMWRIGHT_REPORT_CUSTOM_FILE=" + lisp.string() + "\n");
    const auto run =
        setup.host({"-c", "QVSDBCONNECT", "-c", "QVSREPORTEXECSILENT\n" + rpt.string()}, setup.loginAnswers());
    EXPECT_NE(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.err.find("Cannot load the custom command file " + lisp.string() + "."), std::string::npos)
        << run.out << run.err;
    EXPECT_TRUE(LineStartingWith(nwtest::readText(csv), plan.string()).starts_with(plan.string() + ", 0, 0, 0, 100.00,"));
  }
}

}  // namespace
