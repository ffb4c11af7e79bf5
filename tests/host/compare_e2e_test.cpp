// Drawing compare as the administrator runs it from the default set-up: two drawings made with
// ezdxf, chosen in the file selection window, and the total the result window shows; a drawing
// that cannot be read fails the compare, rather than showing no differences. Merges copy the
// rows chosen on the Merge page and the Save menu writes them, read back with ezdxf, also into a
// drawing saved under a new name by the compare or by the host's SAVEAS.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/checkscripts.h"
#include "tests/support/defaultsetup.h"
#include "tests/support/pgstandard.h"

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

// Block checksums the user asks for on the Blocks page (Scan) count in that compare, also after
// its Rescan; the next compare of the same drawings follows the settings again, which leave
// them out.
TEST(CompareE2E, BlockChecksumsAskedForInOneCompareStayInIt) {
  const nwtest::DefaultSetup setup;
  const fs::path one = setup / "in/one.dxf";
  const fs::path two = setup / "in/two.dxf";
  const std::string script =
      "import sys, ezdxf\n"
      "for path, end in ((sys.argv[1], 1), (sys.argv[2], 2)):\n"
      "    doc = ezdxf.new('R2018')\n"
      "    doc.blocks.new('Door').add_line((0, 0), (end, 0))\n"
      "    doc.modelspace().add_blockref('Door', (5, 5))\n"
      "    doc.saveas(path)\n";
  ASSERT_EQ(nwtest::runProgram("/usr/bin/python3", {"-c", script, one.string(), two.string()}).exitCode, 0);
  const std::string answers = setup.loginAnswers("admin") + "click 5173\nfile \"" + one.string() + "\"\nclick 5174\nfile \"" +
                              two.string() + "\"\nclick IDOK\nwindow 5170\nselect 5201 \"Blocks\"\nclick 5206\nclick 5200\nshow\n" +
                              "close\nclick IDOK\nwindow 5170\nselect 5201 \"Blocks\"\nshow\nclose\n";
  const auto run =
      setup.host({"-c", "QVSDBCONNECT", "-c", "QVSDWGCMP", "-c", "QVSDWGCMP", one.string()}, answers);
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const std::size_t second = run.out.find("window 5170", run.out.find("window 5170") + 1);
  ASSERT_NE(second, std::string::npos) << run.out;
  const std::string scanned = run.out.substr(0, second);
  const std::string next = run.out.substr(second);
  EXPECT_NE(scanned.find("TOTAL ISSUES : 1\""), std::string::npos) << scanned;
  EXPECT_NE(scanned.find("\"Block checksum calculated\""), std::string::npos) << scanned;
  EXPECT_NE(next.find("TOTAL ISSUES : 0\""), std::string::npos) << next;
  EXPECT_NE(next.find("\"Block checksum not calculated\""), std::string::npos) << next;
}

// The system variables the settings name (CalcSysVar, a blank after a comma is no part of a
// name) are each drawing's own, also for a drawing read from its file while another is the
// current one.
TEST(CompareE2E, SystemVariablesAreEachDrawingsOwn) {
  const nwtest::DefaultSetup setup;
  const fs::path one = setup / "in/one.dxf";
  const fs::path two = setup / "in/two.dxf";
  const fs::path current = setup / "in/current.dxf";
  const std::string script =
      "import sys, ezdxf\n"
      "for path, scale in zip(sys.argv[1:], (2, 5, 1)):\n"
      "    doc = ezdxf.new('R2018')\n"
      "    doc.header['$LTSCALE'] = scale\n"
      "    doc.header['$TEXTSIZE'] = scale * 2\n"
      "    doc.modelspace().add_line((0, 0), (scale, 0))\n"
      "    doc.saveas(path)\n";
  ASSERT_EQ(nwtest::runProgram("/usr/bin/python3", {"-c", script, one.string(), two.string(), current.string()}).exitCode, 0);
  const fs::path settings = setup / "server/config/DcCompare.cfg";
  nwtest::writeText(settings, nwtest::readText(settings) + "CalcSysVar=LTSCALE, TEXTSIZE\n");
  const std::string answers = setup.loginAnswers("admin") + "click 5173\nfile \"" + one.string() + "\"\nclick 5174\nfile \"" +
                              two.string() + "\"\nclick IDOK\nwindow 5170\nshow\nclose\n";
  for (const fs::path& opened : {current, one}) {
    SCOPED_TRACE(opened.filename().string() + " current");
    const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSDWGCMP", opened.string()}, answers);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("\"LTSCALE\" | \"2.000000\" | \"5.000000\"\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"TEXTSIZE\" | \"4.000000\" | \"10.000000\"\n"), std::string::npos) << run.out;
  }
}

// A merge that cannot be made says so and fails the run: drawing one's only paper layout
// "Sheet1" (drawing two has "Layout1" instead) cannot be deleted, as a drawing keeps one.
TEST(CompareE2E, AMergeThatCannotBeMadeSaysSoAndFailsTheRun) {
  const nwtest::DefaultSetup setup;
  const fs::path one = setup / "in/one.dxf";
  const fs::path two = setup / "in/two.dxf";
  const std::string script =
      "import sys, ezdxf\n"
      "for path, layout in ((sys.argv[1], 'Sheet1'), (sys.argv[2], 'Layout1')):\n"
      "    doc = ezdxf.new('R2018')\n"
      "    if layout != 'Layout1': doc.layouts.rename('Layout1', layout)\n"
      "    doc.layouts.get(layout).add_line((0, 0), (5, 5))\n"
      "    doc.saveas(path)\n";
  ASSERT_EQ(nwtest::runProgram("/usr/bin/python3", {"-c", script, one.string(), two.string()}).exitCode, 0);
  const std::string line = "Can not delete layout 'Sheet1'.";
  const std::string answers = setup.loginAnswers("admin") + "click 5173\nfile \"" + one.string() + "\"\nclick 5174\nfile \"" +
                              two.string() + "\"\nclick IDOK\nwindow 5170\nselect 5201 \"Merge\"\nselect 5217 0\n" +
                              "click 5216\nmsgbox ok \"" + line + "\"\nwindow 5170\nshow\nclose\n";
  const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSDWGCMP", one.string()}, answers);
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_NE(run.err.find(".dxf: " + line), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("left unused"), std::string::npos) << run.err;
  EXPECT_NE(run.out.find("TOTAL FIXED : 0\""), std::string::npos) << run.out;
}

// Layouts whose names differ only in case are one layout to the host: the compare takes them
// as one, lists their differing element and copies it into the other's layout of that name.
TEST(CompareE2E, LayoutsNamedAlikeButForCaseCompareAsOne) {
  const nwtest::DefaultSetup setup;
  const fs::path one = setup / "in/one.dxf";
  const fs::path two = setup / "in/two.dxf";
  const fs::path before = setup / "out/one-before.dxf";
  const std::string script =
      "import sys, ezdxf\n"
      "for path, name, end in ((sys.argv[1], 'Layout1', 5), (sys.argv[2], 'LAYOUT1', 7)):\n"
      "    doc = ezdxf.new('R2018')\n"
      "    doc.layouts.rename('Layout1', 'Sheet')\n"
      "    doc.layouts.rename('Sheet', name)\n"
      "    doc.layouts.get(name).add_line((0, 0), (5, 5))\n"
      "    doc.layouts.get(name).add_line((10, 0), (end, 9))\n"
      "    doc.saveas(path)\n";
  ASSERT_EQ(nwtest::runProgram("/usr/bin/python3", {"-c", script, one.string(), two.string()}).exitCode, 0);
  fs::copy_file(one, before);
  const std::string answers = setup.loginAnswers("admin") + "click 5173\nfile \"" + one.string() + "\"\nclick 5174\nfile \"" +
                              two.string() + "\"\nclick IDOK\nwindow 5170\nselect 5201 \"Merge\"\nshow\nselect 5217 0\n" +
                              "click 5215\nclick 5230\nmenu \"Save File One\"\nmsgbox yes \"Saving file\"\nwindow 5170\n" +
                              "show\nclose\n";
  const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSDWGCMP", one.string()}, answers);
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("TOTAL ISSUES : 1\""), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("TOTAL FIXED : 1\""), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("LAYOUT1"), std::string::npos) << run.out;
  EXPECT_EQ(nwtest::dxfCompare(before, one).out,
            "entity #30 (LINE in *Paper_Space) is missing from the saved file\n"
            "entity #35 (LINE in *Paper_Space) is new in the saved file\n"
            "appids record 'Normwright' is new in the saved file\n");
  const std::string lines =
      "import sys, ezdxf\n"
      "doc = ezdxf.readfile(sys.argv[1])\n"
      "print(doc.layouts.names_in_taborder())\n"
      "for line in doc.layouts.get('Layout1').query('LINE'): print(line.dxf.end)\n";
  const auto saved = nwtest::runProgram("/usr/bin/python3", {"-c", lines, one.string()});
  ASSERT_EQ(saved.exitCode, 0) << saved.err;
  EXPECT_EQ(saved.out, "['Model', 'Layout1']\n(5.0, 5.0, 0.0)\n(7.0, 9.0, 0.0)\n");
}

// Drawing one: a line on layer A and a circle on SHARED (red-ish 2). Drawing two: the same line,
// a line on its own layer B and a circle elsewhere on its SHARED of another colour. The Merge
// page lists layers A, SHARED, B (rows 0 to 2), then one's circle, two's circle and two's line
// (rows 3 to 5).
void WriteMergePair(const fs::path& one, const fs::path& two) {
  const std::string script =
      "import sys, ezdxf\n"
      "def drawing(layers, entities, path):\n"
      "    doc = ezdxf.new('R2018')\n"
      "    for name, colour in layers: doc.layers.add(name, color=colour)\n"
      "    for add in entities: add(doc.modelspace())\n"
      "    doc.saveas(path)\n"
      "drawing([('A', 1), ('SHARED', 2)], [lambda m: m.add_line((0, 0), (10, 0), dxfattribs={'layer': 'A'}),\n"
      "    lambda m: m.add_circle((5, 5), 3, dxfattribs={'layer': 'SHARED'})], sys.argv[1])\n"
      "drawing([('B', 3), ('SHARED', 5)], [lambda m: m.add_line((0, 0), (10, 0), dxfattribs={'layer': 'A'}),\n"
      "    lambda m: m.add_line((0, 10), (10, 10), dxfattribs={'layer': 'B'}),\n"
      "    lambda m: m.add_circle((50, 5), 3, dxfattribs={'layer': 'SHARED'})], sys.argv[2])\n";
  const auto written = nwtest::runProgram("/usr/bin/python3", {"-c", script, one.string(), two.string()});
  ASSERT_EQ(written.exitCode, 0) << written.err;
}

// The answers up to the result window, then two's line and two's circle copied into drawing
// one, then `save`: the Save menu's steps.
// The administrator opens the compare of drawings one and two and goes to its Merge page, where
// `steps` follow.
std::string CompareAnswers(const nwtest::DefaultSetup& setup, const fs::path& one, const fs::path& two,
                           const std::string& steps) {
  return setup.loginAnswers("admin") + "click 5173\nfile \"" + one.string() + "\"\nclick 5174\nfile \"" +
         two.string() + "\"\nclick IDOK\nwindow 5170\nselect 5201 \"Merge\"\n" + steps;
}

// Copies the Merge page's row into drawing one and saves drawing one.
std::string CopyRowAndSaveOne(int row) {
  return "select 5217 " + std::to_string(row) +
         "\nclick 5215\nclick 5230\nmenu \"Save File One\"\nmsgbox yes \"Saving file\"\nwindow 5170\n";
}

std::string MergeAnswers(const nwtest::DefaultSetup& setup, const fs::path& one, const fs::path& two,
                         const std::string& save) {
  return CompareAnswers(setup, one, two,
                        "select 5217 5\nclick 5215\nselect 5217 4\nclick 5215\nclick 5230\n" + save +
                            "window 5170\nclose\n");
}

// The saved drawing one holds the two copied entities and the layer B one of them needs, and
// nothing else changed: its own SHARED keeps its colour, every other object its handle.
TEST(CompareE2E, ASavedMergeAddsOnlyTheChosenElementsAndTheLayerTheyNeed) {
  const nwtest::DefaultSetup setup;
  const fs::path one = setup / "in/one.dxf";
  const fs::path two = setup / "in/two.dxf";
  const fs::path before = setup / "out/one-before.dxf";
  WriteMergePair(one, two);
  fs::copy_file(one, before);
  const std::string twoText = nwtest::readText(two);
  const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSDWGCMP", one.string()},
                              MergeAnswers(setup, one, two, "menu \"Save File One\"\nmsgbox yes \"Saving file\"\n"));
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const auto changes = nwtest::dxfCompare(before, one);
  EXPECT_EQ(changes.out,
            "entity #37 (LINE in *Model_Space) is new in the saved file\n"
            "entity #39 (CIRCLE in *Model_Space) is new in the saved file\n"
            "*Model_Space: CIRCLE on layer SHARED: 1 before, 2 after\n"
            "*Model_Space: LINE on layer B: 0 before, 1 after\n"
            "appids record 'Normwright' is new in the saved file\n"
            "layers record 'B' is new in the saved file\n");
  EXPECT_EQ(nwtest::readText(two), twoText);
}

// A layer or a layout copied into drawing one and undone leaves drawing one as it was, the
// drawing's own USERI1 (7) too, which the merge counts its steps in; saved, only the
// application's name is new.
TEST(CompareE2E, AnUndoneLayerOrLayoutCopyLeavesTheDrawingAsItWas) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"layer SHARED", "select 5217 1\n"},
      {"layout Sheet9", "select 5217 4\n"},
  };
  for (const auto& [name, row] : cases) {
    SCOPED_TRACE(name);
    const nwtest::DefaultSetup setup;
    const fs::path one = setup / "in/one.dxf";
    const fs::path two = setup / "in/two.dxf";
    const fs::path before = setup / "out/one-before.dxf";
    WriteMergePair(one, two);
    const std::string script =
        "import sys, ezdxf\n"
        "one = ezdxf.readfile(sys.argv[1])\n"
        "one.header['$USERI1'] = 7\n"
        "one.saveas(sys.argv[1])\n"
        "two = ezdxf.readfile(sys.argv[2])\n"
        "two.layers.add('L9', color=4)\n"
        "two.layouts.new('Sheet9').add_circle((1, 1), 1, dxfattribs={'layer': 'L9'})\n"
        "two.saveas(sys.argv[2])\n";
    ASSERT_EQ(nwtest::runProgram("/usr/bin/python3", {"-c", script, one.string(), two.string()}).exitCode, 0);
    fs::copy_file(one, before);
    const std::string answers = setup.loginAnswers("admin") + "click 5173\nfile \"" + one.string() +
                                "\"\nclick 5174\nfile \"" + two.string() +
                                "\"\nclick IDOK\nwindow 5170\nselect 5201 \"Merge\"\n" + row +
                                "click 5215\nclick 4443\nclick 5230\nmenu \"Save File One\"\nwindow 5170\nshow\nclose\n";
    const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSDWGCMP", one.string()}, answers);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("TOTAL FIXED : 0\""), std::string::npos) << run.out;
    EXPECT_EQ(nwtest::dxfCompare(before, one).out, "appids record 'Normwright' is new in the saved file\n");
    const std::string header =
        "import sys, ezdxf\n"
        "doc = ezdxf.readfile(sys.argv[1])\n"
        "print(doc.header['$USERI1'], doc.header['$TILEMODE'], doc.layouts.names_in_taborder())\n";
    const auto saved = nwtest::runProgram("/usr/bin/python3", {"-c", header, one.string()});
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    EXPECT_EQ(saved.out, "7 1 ['Model', 'Layout1']\n");
  }
}

// A layout deleted from drawing one and undone is the drawing's layout again: its record is
// owned by the layout dictionary that lists it (a reader's audit mends an owner that is not),
// and it holds its circle.
TEST(CompareE2E, AnUndoneLayoutDeletionLeavesTheLayoutInItsDictionary) {
  const nwtest::DefaultSetup setup;
  const fs::path one = setup / "in/one.dxf";
  const fs::path two = setup / "in/two.dxf";
  WriteMergePair(one, two);
  const std::string sheets =
      "import sys, ezdxf\n"
      "doc = ezdxf.readfile(sys.argv[1])\n"
      "doc.layouts.new('Sheet1').add_circle((1, 1), 1)\n"
      "doc.saveas(sys.argv[1])\n";
  ASSERT_EQ(nwtest::runProgram("/usr/bin/python3", {"-c", sheets, one.string()}).exitCode, 0);
  const auto run = setup.host(
      {"-c", "QVSDBCONNECT", "-c", "QVSDWGCMP", one.string()},
      CompareAnswers(setup, one, two,
                     "select 5217 3\nclick 5216\nclick 4443\nclick 5230\nmenu \"Save File One\"\nwindow 5170\nshow\nclose\n"));
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("TOTAL FIXED : 0\""), std::string::npos) << run.out;
  const std::string check =
      "import sys, ezdxf\n"
      "doc = ezdxf.readfile(sys.argv[1])\n"
      "print(sorted((n, [e.dxftype() for e in doc.layouts.get(n)]) for n in doc.layouts.names()),\n"
      "      [f.message for f in doc.audit().fixes])\n";
  const auto saved = nwtest::runProgram("/usr/bin/python3", {"-c", check, one.string()});
  ASSERT_EQ(saved.exitCode, 0) << saved.err;
  EXPECT_EQ(saved.out, "[('Layout1', []), ('Model', ['LINE', 'CIRCLE']), ('Sheet1', ['CIRCLE'])] []\n");
}

// A copy into a paper layout undone after the compare showed another paper layout (which the
// drawing then shows, as a view, not a change) leaves every layout with its own elements: a
// circle in Layout1 and a line in Sheet1 of drawing one, a circle and a line in Layout1 and
// Sheet2 of drawing two. The copy is two's circle over one's, or two's layout Sheet2.
// Drawings one and two with a circle in Layout1 (radius 1 and 2) and a line in a layout of their
// own (Sheet1, Sheet2); the Merge page's rows: one's layout Sheet1, two's layout Sheet2, the
// circles of Layout1.
void WriteLayoutPair(const fs::path& one, const fs::path& two) {
  const std::string script =
      "import sys, ezdxf\n"
      "for path, size in ((sys.argv[1], 1), (sys.argv[2], 2)):\n"
      "    doc = ezdxf.new('R2018')\n"
      "    doc.layouts.get('Layout1').add_circle((5, 5), size)\n"
      "    doc.layouts.new('Sheet%d' % size).add_line((0, 0), (size, size))\n"
      "    doc.saveas(path)\n";
  ASSERT_EQ(nwtest::runProgram("/usr/bin/python3", {"-c", script, one.string(), two.string()}).exitCode, 0);
}

// Drawing one's layouts with their entity types (a circle's with its radius), and what ezdxf's
// audit mends.
std::string LayoutsOf(const fs::path& drawing) {
  const std::string check =
      "import sys, ezdxf\n"
      "doc = ezdxf.readfile(sys.argv[1])\n"
      "name = lambda e: e.dxftype() + ('%g' % e.dxf.radius if e.dxftype() == 'CIRCLE' else '')\n"
      "print(sorted((n, [name(e) for e in doc.layouts.get(n)]) for n in doc.layouts.names()),\n"
      "      [f.message for f in doc.audit().fixes])\n";
  const auto saved = nwtest::runProgram("/usr/bin/python3", {"-c", check, drawing.string()});
  EXPECT_EQ(saved.exitCode, 0) << saved.err;
  return saved.out;
}

// The two copies of the layout tests: two's circle over one's, two's layout Sheet2.
const std::vector<std::pair<std::string, std::string>> kLayoutCopies = {
    {"an element", "select 5217 2\nclick 5215\n"},
    {"a layout", "select 5217 1\nclick 5215\n"},
};

// A copy into a paper layout undone after the compare showed another paper layout (which the
// drawing then shows, as a view, not a change) leaves every layout with its own elements and
// drawing one as it was.
TEST(CompareE2E, AnUndoAfterShowingAnotherLayoutLeavesEachLayoutItsElements) {
  for (const auto& [name, copy] : kLayoutCopies) {
    SCOPED_TRACE(name);
    const nwtest::DefaultSetup setup;
    const fs::path one = setup / "in/one.dxf";
    const fs::path two = setup / "in/two.dxf";
    const fs::path before = setup / "out/one-before.dxf";
    WriteLayoutPair(one, two);
    fs::copy_file(one, before);
    const auto run = setup.host(
        {"-c", "QVSDBCONNECT", "-c", "QVSDWGCMP", one.string()},
        CompareAnswers(setup, one, two,
                       copy + "select 5217 0\nclick 4443\nclick 5230\nmenu \"Save File One\"\nwindow 5170\nshow\nclose\n"));
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("TOTAL FIXED : 0\""), std::string::npos) << run.out;
    EXPECT_EQ(LayoutsOf(one), "[('Layout1', ['CIRCLE1']), ('Model', []), ('Sheet1', ['LINE'])] []\n");
    EXPECT_EQ(nwtest::dxfCompare(before, one).out, "appids record 'Normwright' is new in the saved file\n");
  }
}

// The same copies taken back by the host's own UNDO after the compare showed layout Sheet1:
// each layout keeps its own elements.
TEST(CompareE2E, TheHostsUndoAfterShowingAnotherLayoutLeavesEachLayoutItsElements) {
  for (const auto& [name, copy] : kLayoutCopies) {
    SCOPED_TRACE(name);
    const nwtest::DefaultSetup setup;
    const fs::path one = setup / "in/one.dxf";
    const fs::path two = setup / "in/two.dxf";
    WriteLayoutPair(one, two);
    const auto run = setup.host(
        {"-c", "QVSDBCONNECT", "-c", "QVSDWGCMP", "-c", "UNDO", one.string()},
        CompareAnswers(setup, one, two,
                       copy + "select 5217 0\nprompt \"1\"\nwindow 5170\nclick 5230\nmenu \"Save File One\"\n"
                              "msgbox yes \"Saving file\"\nwindow 5170\nclose\n"));
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(LayoutsOf(one), "[('Layout1', ['CIRCLE1']), ('Model', []), ('Sheet1', ['LINE'])] []\n");
  }
}

// The host's REDO right after its UNDO of a copy takes that undo back, whatever rows the compare
// showed before or in between (which zooms, or shows another paper layout as a view): the copy
// (two's line, which brought layer B along; two's circle over one's in Layout1; two's layout
// Sheet2) is in the saved drawing one again, and nothing in it needs mending. ZOOM's prompt
// holds the compare's later steps until REDO has run.
TEST(CompareE2E, TheHostsRedoAfterItsUndoOfACopyBringsTheCopyBack) {
  struct Case {
    const char* name;
    void (*write)(const fs::path&, const fs::path&);
    std::string copy;     // the copy and the rows shown before the host's UNDO
    std::string between;  // the rows shown between UNDO and REDO
    const char* layouts;
  };
  const std::vector<Case> cases = {
      {"an element in model space", WriteMergePair, "select 5217 5\nclick 5215\n", "window 5170\nselect 5217 4\n",
       "[('Layout1', []), ('Model', ['LINE', 'CIRCLE3', 'LINE'])] []\n"},
      {"an element in a layout, another shown before", WriteLayoutPair, kLayoutCopies[0].second + "select 5217 0\n", "",
       "[('Layout1', ['CIRCLE2']), ('Model', []), ('Sheet1', ['LINE'])] []\n"},
      {"an element in a layout, another shown between", WriteLayoutPair, kLayoutCopies[0].second,
       "window 5170\nselect 5217 0\n", "[('Layout1', ['CIRCLE2']), ('Model', []), ('Sheet1', ['LINE'])] []\n"},
      {"a layout, another shown between", WriteLayoutPair, kLayoutCopies[1].second, "window 5170\nselect 5217 0\n",
       "[('Layout1', ['CIRCLE1']), ('Model', []), ('Sheet1', ['LINE']), ('Sheet2', ['LINE'])] []\n"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const nwtest::DefaultSetup setup;
    const fs::path one = setup / "in/one.dxf";
    const fs::path two = setup / "in/two.dxf";
    test.write(one, two);
    const std::string steps = test.copy + "prompt \"1\"\n" + test.between +
                              "prompt \"Extents\"\nwindow 5170\nclick 5230\nmenu \"Save File One\"\n"
                              "msgbox yes \"Saving file\"\nwindow 5170\nclose\n";
    const auto run = setup.host(
        {"-c", "QVSDBCONNECT", "-c", "QVSDWGCMP", "-c", "UNDO", "-c", "REDO", "-c", "ZOOM", one.string()},
        CompareAnswers(setup, one, two, steps));
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(run.out.find("Nothing to redo"), std::string::npos) << run.out;
    EXPECT_EQ(LayoutsOf(one), test.layouts);
  }
}

// An undo that cannot step the drawing back says so and fails the run: the host's UNDO took the
// layer copy back and its SETVAR then set USERI1, which counts the merge's steps, below the
// copy's number, so the copy stays counted as fixed and is not reported undone.
TEST(CompareE2E, AnUndoThatCannotBeMadeSaysSoAndFailsTheRun) {
  const nwtest::DefaultSetup setup;
  const fs::path one = setup / "in/one.dxf";
  const fs::path two = setup / "in/two.dxf";
  WriteMergePair(one, two);
  const std::string line = "Can not undo layer 'SHARED'.";
  const std::string answers = setup.loginAnswers("admin") + "click 5173\nfile \"" + one.string() + "\"\nclick 5174\nfile \"" +
                              two.string() + "\"\nclick IDOK\nwindow 5170\nselect 5201 \"Merge\"\nselect 5217 1\n" +
                              "click 5215\nprompt \"1\"\nprompt \"USERI1\"\nprompt \"-5\"\nwindow 5170\nclick 4443\nmsgbox ok \"" + line +
                              "\"\nwindow 5170\nshow\nclose\n";
  const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSDWGCMP", "-c", "UNDO", "-c", "SETVAR", one.string()}, answers);
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_NE(run.err.find(".dxf: " + line), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("left unused"), std::string::npos) << run.err;
  EXPECT_NE(run.out.find("TOTAL FIXED : 1\""), std::string::npos) << run.out;
}

// The compare's Undo steps the host's undo back, so it must not reach past what was done in the
// drawing after the merge. Two's line copied into drawing one, then:
// - the user draws a LINE there: the Undo is refused, the run fails and the saved drawing one
//   keeps both the copy and the user's line;
// - the user draws a LINE and takes it back with the host's UNDO: the Undo takes the copy back;
// - the compare only shows other rows, zooms, and shows a row of another layout (both drawings
//   have a Sheet9 with a circle, row 6): the Undo takes the copy back;
// - two's circle is copied too: two Undos take both copies back.
TEST(CompareE2E, TheCompareUndoLeavesEditsMadeAfterTheMergeAlone) {
  const std::string refusal = "Can not undo element 'acdbline': one.dxf was changed after it. Undo those changes first.";
  struct Case {
    const char* name;
    std::vector<std::string> commands;  // host commands after the compare
    std::string afterCopy;              // steps between the copy and the Undo
    std::string afterUndo;              // steps after the Undo, before the Save menu
    int exitCode;
    const char* lines;  // drawing one's saved lines, start and end
  };
  const std::vector<Case> cases = {
      {"the user's line", {"-c", "LINE"}, "prompt \"20,20\"\nprompt \"30,30\"\nprompt \"\"\nwindow 5170\n",
       "msgbox ok \"" + refusal + "\"\nwindow 5170\n", 1, "0,0-10,0 0,10-10,10 20,20-30,30"},
      {"the user's line undone", {"-c", "LINE", "-c", "UNDO"},
       "prompt \"20,20\"\nprompt \"30,30\"\nprompt \"\"\nprompt \"1\"\nwindow 5170\n", "", 0, "0,0-10,0"},
      {"the compare's own views", {}, "select 5217 3\nclick 5224\nclick 5224\nselect 5217 6\n", "", 0, "0,0-10,0"},
      {"a second copy", {}, "select 5217 4\nclick 5215\n", "click 4443\n", 0, "0,0-10,0"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const nwtest::DefaultSetup setup;
    const fs::path one = setup / "in/one.dxf";
    const fs::path two = setup / "in/two.dxf";
    WriteMergePair(one, two);
    const std::string sheets =
        "import sys, ezdxf\n"
        "for path, radius in ((sys.argv[1], 1), (sys.argv[2], 2)):\n"
        "    doc = ezdxf.readfile(path)\n"
        "    doc.layouts.new('Sheet9').add_circle((1, 1), radius)\n"
        "    doc.saveas(path)\n";
    ASSERT_EQ(nwtest::runProgram("/usr/bin/python3", {"-c", sheets, one.string(), two.string()}).exitCode, 0);
    const std::string saving = test.exitCode == 0 ? "" : "msgbox yes \"Saving file\"\n";
    const std::string answers = setup.loginAnswers("admin") + "click 5173\nfile \"" + one.string() +
                                "\"\nclick 5174\nfile \"" + two.string() +
                                "\"\nclick IDOK\nwindow 5170\nselect 5201 \"Merge\"\nselect 5217 5\nclick 5215\n" +
                                test.afterCopy + "click 4443\n" + test.afterUndo + "click 5230\nmenu \"Save File One\"\n" +
                                saving + "window 5170\nshow\nclose\n";
    std::vector<std::string> arguments = {"-c", "QVSDBCONNECT", "-c", "QVSDWGCMP"};
    arguments.insert(arguments.end(), test.commands.begin(), test.commands.end());
    arguments.push_back(one.string());
    const std::string standard = nwtest::standardsDump(setup);
    const auto run = setup.host(arguments, answers);
    EXPECT_EQ(run.exitCode, test.exitCode) << run.out << run.err;
    EXPECT_EQ(nwtest::standardsDump(setup), standard) << "the compare leaves the standard alone";
    EXPECT_EQ(run.err.find("left unused"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find(refusal) != std::string::npos, test.exitCode != 0) << run.err;
    const std::string script =
        "import sys, ezdxf\n"
        "ends = lambda p: '%g,%g' % (p.x, p.y)\n"
        "lines = ezdxf.readfile(sys.argv[1]).modelspace().query('LINE')\n"
        "print(' '.join(sorted(ends(l.dxf.start) + '-' + ends(l.dxf.end) for l in lines)))\n";
    const auto saved = nwtest::runProgram("/usr/bin/python3", {"-c", script, one.string()});
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    EXPECT_EQ(saved.out, std::string(test.lines) + "\n");
  }
}

// Drawing one saved under a new name stays drawing one: a later copy goes into it and Save File
// One writes the new file, which then holds both copies; the original file is as it was. The
// document is the new file: the run's end saves it under the new name.
TEST(CompareE2E, AMergeGoesOnInTheDrawingSavedUnderANewName) {
  const nwtest::DefaultSetup setup;
  const fs::path one = setup / "in/one.dxf";
  const fs::path two = setup / "in/two.dxf";
  const fs::path copy = setup / "out/merged.dxf";
  WriteMergePair(one, two);
  const std::string oneText = nwtest::readText(one);
  const std::string answers = setup.loginAnswers("admin") + "click 5173\nfile \"" + one.string() + "\"\nclick 5174\nfile \"" +
                              two.string() + "\"\nclick IDOK\nwindow 5170\nselect 5201 \"Merge\"\nselect 5217 5\nclick 5215\n" +
                              "click 5230\nmenu \"Save File One As ...\"\nmsgbox yes \"Saving file\"\nfile \"" + copy.string() +
                              "\"\nwindow 5170\nselect 5217 4\nclick 5215\nclick 5230\nmenu \"Save File One\"\n" +
                              "msgbox yes \"Saving file\"\nwindow 5170\nshow\nclose\n";
  const auto run = setup.host(
      {"-c", "QVSDBCONNECT", "-c", "QVSDWGCMP", "--save-as", (setup / "end").string(), one.string()}, answers);
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("5171 Edit \"" + copy.string() + "\""), std::string::npos) << run.out;
  EXPECT_TRUE(fs::exists(setup / "end/merged.dxf"));
  EXPECT_FALSE(fs::exists(setup / "end/one.dxf"));
  EXPECT_NE(run.out.find("TOTAL FIXED : 2\""), std::string::npos) << run.out;
  fs::path original = setup / "out/one-before.dxf";
  nwtest::writeText(original, oneText);
  EXPECT_EQ(nwtest::dxfCompare(original, copy).out,
            "entity #37 (LINE in *Model_Space) is new in the saved file\n"
            "entity #39 (CIRCLE in *Model_Space) is new in the saved file\n"
            "*Model_Space: CIRCLE on layer SHARED: 1 before, 2 after\n"
            "*Model_Space: LINE on layer B: 0 before, 1 after\n"
            "appids record 'Normwright' is new in the saved file\n"
            "layers record 'B' is new in the saved file\n");
  EXPECT_EQ(nwtest::readText(one), oneText);
}

// The host's SAVEAS of drawing one while the compare window is open: drawing one is the new file
// for the compare too, so a later copy goes into it and Save File One writes the new file, which
// then holds the copies and shows in the window; a copy made before the SAVEAS is still undone
// in it. The original file is as it was, with no backup.
TEST(CompareE2E, AfterTheHostsSaveAsTheCompareSavesTheDrawingUnderItsNewName) {
  struct Case {
    const char* name;
    const char* afterSaveAs;  // steps of the compare window before the second copy
    const char* changes;      // the new file against the original
  };
  const std::vector<Case> cases = {
      {"both copies", "",
       "entity #37 (LINE in *Model_Space) is new in the saved file\n"
       "entity #39 (CIRCLE in *Model_Space) is new in the saved file\n"
       "*Model_Space: CIRCLE on layer SHARED: 1 before, 2 after\n"
       "*Model_Space: LINE on layer B: 0 before, 1 after\n"
       "appids record 'Normwright' is new in the saved file\n"
       "layers record 'B' is new in the saved file\n"},
      {"the first copy undone", "click 4443\n",
       "entity #37 (CIRCLE in *Model_Space) is new in the saved file\n"
       "*Model_Space: CIRCLE on layer SHARED: 1 before, 2 after\n"
       "appids record 'Normwright' is new in the saved file\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const nwtest::DefaultSetup setup;
    const fs::path one = setup / "in/one.dxf";
    const fs::path two = setup / "in/two.dxf";
    const fs::path renamed = setup / "out/renamed.dxf";
    WriteMergePair(one, two);
    const std::string oneText = nwtest::readText(one);
    const std::string answers = setup.loginAnswers("admin") + "click 5173\nfile \"" + one.string() +
                                "\"\nclick 5174\nfile \"" + two.string() +
                                "\"\nclick IDOK\nwindow 5170\nselect 5201 \"Merge\"\nselect 5217 5\nclick 5215\n" +
                                "file \"" + renamed.string() + "\"\nwindow 5170\n" + c.afterSaveAs +
                                "select 5217 4\nclick 5215\nclick 5230\n"
                                "menu \"Save File One\"\nmsgbox yes \"Saving file\"\nwindow 5170\nshow\nclose\n";
    const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSDWGCMP", "-c", "SAVEAS", one.string()}, answers);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("5171 Edit \"" + renamed.string() + "\""), std::string::npos) << run.out;
    fs::path original = setup / "out/one-before.dxf";
    nwtest::writeText(original, oneText);
    EXPECT_EQ(nwtest::dxfCompare(original, renamed).out, c.changes);
    EXPECT_EQ(nwtest::readText(one), oneText);
    EXPECT_FALSE(fs::exists(setup / "in/one.bak"));
  }
}

// A merged drawing that cannot be written, saved in place or under a new name: the box says the
// save failed and why, the run fails naming the file, and the drawings on disk are as they were.
TEST(CompareE2E, AMergeThatCannotBeSavedSaysSoAndFailsTheRun) {
  const nwtest::DefaultSetup setup;
  const fs::path one = setup / "in/one.dxf";
  const fs::path two = setup / "in/two.dxf";
  const fs::path copy = setup / "out/merged.dxf";
  WriteMergePair(one, two);
  const std::string oneText = nwtest::readText(one);
  const std::vector<std::pair<std::string, std::string>> saves = {
      {"Save File One", "menu \"Save File One\"\nmsgbox yes \"Saving file\"\n"},
      {"Save File One As", "menu \"Save File One As ...\"\nmsgbox yes \"Saving file\"\nfile \"" + copy.string() + "\"\n"},
  };
  for (const nwtest::WriteFault& fault : nwtest::writeFaults(12000))
    for (const auto& [name, save] : saves) {
      SCOPED_TRACE(std::string(fault.name) + ", " + name);
      const fs::path target = name == "Save File One" ? one : copy;
      const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSDWGCMP", one.string()},
                                  MergeAnswers(setup, one, two, save + "msgbox ok \"" + fault.cause + "\"\n"),
                                  fault.conditions);
      EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
      const std::string line = "Error during attempt to save file: cannot write \"" + target.string() + "\"";
      EXPECT_NE(run.err.find(line), std::string::npos) << run.err;
      EXPECT_NE(run.err.find(fault.cause), std::string::npos) << run.err;
      EXPECT_EQ(nwtest::readText(one), oneText);
      EXPECT_FALSE(fs::exists(copy));
    }
}

// A save that does not happen leaves the merges undoable: Save File One As cancelled in its file
// dialog, or refused because the name chosen is drawing two's (open in the compare), and the
// copy is then undone. Drawing one saved afterwards is as it was, drawing two untouched.
TEST(CompareE2E, ASaveThatDoesNotHappenKeepsTheMergesUndoable) {
  struct Case {
    const char* name;
    bool twosName;  // the file chosen is drawing two's, else the dialog is cancelled
    int exitCode;
  };
  for (const Case& test : {Case{"cancelled", false, 0}, Case{"drawing two's name", true, 1}}) {
    SCOPED_TRACE(test.name);
    const nwtest::DefaultSetup setup;
    const fs::path one = setup / "in/one.dxf";
    const fs::path two = setup / "in/two.dxf";
    const fs::path before = setup / "out/one-before.dxf";
    WriteMergePair(one, two);
    fs::copy_file(one, before);
    const std::string twoText = nwtest::readText(two);
    const std::string chosen =
        test.twosName ? "file \"" + two.string() + "\"\nmsgbox yes \"already exists\"\nmsgbox ok \"the drawing is open\"\n"
                      : std::string("file cancel\n");
    const auto run = setup.host(
        {"-c", "QVSDBCONNECT", "-c", "QVSDWGCMP", one.string()},
        CompareAnswers(setup, one, two,
                       "select 5217 5\nclick 5215\nclick 5230\nmenu \"Save File One As ...\"\nmsgbox yes \"Saving file\"\n" +
                           chosen + "window 5170\nclick 4443\nclick 5230\nmenu \"Save File One\"\nwindow 5170\nshow\nclose\n"));
    EXPECT_EQ(run.exitCode, test.exitCode) << run.out << run.err;
    EXPECT_NE(run.out.find("TOTAL FIXED : 0\""), std::string::npos) << run.out;
    EXPECT_EQ(nwtest::dxfCompare(before, one).out, "appids record 'Normwright' is new in the saved file\n");
    EXPECT_EQ(nwtest::readText(two), twoText);
  }
}

// An element of a class no application here knows (kept as a proxy) copied into a drawing that
// has no such class: the saved drawing lists the class as drawing two does, as a reader needs
// every object's class to read it.
TEST(CompareE2E, AnElementOfAnUnknownClassTakesItsClassAlong) {
  const nwtest::DefaultSetup setup;
  const fs::path one = setup / "in/one.dxf";
  const fs::path two = setup / "in/two.dxf";
  const std::string script =
      "import sys, ezdxf\n"
      "from ezdxf.entities.dxfclass import DXFClass\n"
      "ezdxf.new('R2018').saveas(sys.argv[1])\n"
      "doc = ezdxf.new('R2018')\n"
      "cls = DXFClass.new(doc=doc)\n"
      "cls.update_dxf_attribs({'name': 'PIPERUN', 'cpp_class_name': 'PipeRun', 'app_name': 'PipeApp', 'flags': 1,\n"
      "                        'was_a_proxy': 0, 'is_an_entity': 1})\n"
      "doc.classes.register(cls)\n"
      "handle = doc.modelspace().add_line((5, 5), (6, 6)).dxf.handle\n"
      "doc.saveas(sys.argv[2])\n"
      "text = open(sys.argv[2]).read().replace('  0\\nLINE\\n  5\\n%s\\n' % handle, '  0\\nPIPERUN\\n  5\\n%s\\n' % handle)\n"
      "open(sys.argv[2], 'w').write(text.replace('AcDbLine\\n 10\\n5.0', 'PipeRun\\n 10\\n5.0'))\n";
  ASSERT_EQ(nwtest::runProgram("/usr/bin/python3", {"-c", script, one.string(), two.string()}).exitCode, 0);
  const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSDWGCMP", one.string()},
                              CompareAnswers(setup, one, two, CopyRowAndSaveOne(0) + "close\n"));
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const std::string check =
      "import sys, ezdxf\n"
      "for path in sys.argv[1:]:\n"
      "    doc = ezdxf.readfile(path)\n"
      "    print([e.dxftype() for e in doc.modelspace()],\n"
      "          [(c.dxf.cpp_class_name, c.dxf.app_name, c.dxf.flags, c.dxf.is_an_entity) for c in doc.classes\n"
      "           if c.dxf.name == 'PIPERUN'])\n";
  const auto saved = nwtest::runProgram("/usr/bin/python3", {"-c", check, one.string(), two.string()});
  ASSERT_EQ(saved.exitCode, 0) << saved.err;
  EXPECT_EQ(saved.out, "['PIPERUN'] [('PipeRun', 'PipeApp', 1, 1)]\n['PIPERUN'] [('PipeRun', 'PipeApp', 1, 1)]\n");
}

// A dimension copied into a drawing that has dimensions of its own brings its picture as a new
// anonymous block; the drawing's own dimensions keep theirs. Each drawing's dimension (style
// MYDIM) draws its dimension lines in its own colour, 1 in drawing one and 3 in drawing two.
TEST(CompareE2E, ACopiedDimensionLeavesTheTargetsDimensionsTheirPictures) {
  const nwtest::DefaultSetup setup;
  const fs::path one = setup / "in/one.dxf";
  const fs::path two = setup / "in/two.dxf";
  const std::string script =
      "import sys, ezdxf\n"
      "for path, end, colour in ((sys.argv[1], 10, 1), (sys.argv[2], 20, 3)):\n"
      "    doc = ezdxf.new('R2018', setup=True)\n"
      "    doc.dimstyles.new('MYDIM', dxfattribs={'dimclrd': colour})\n"
      "    doc.modelspace().add_linear_dim(base=(0, 5), p1=(0, 0), p2=(end, 0), dimstyle='MYDIM').render()\n"
      "    doc.saveas(path)\n";
  ASSERT_EQ(nwtest::runProgram("/usr/bin/python3", {"-c", script, one.string(), two.string()}).exitCode, 0);
  const auto run = setup.host(
      {"-c", "QVSDBCONNECT", "-c", "QVSDWGCMP", one.string()},
      CompareAnswers(setup, one, two, CopyRowAndSaveOne(1) + "close\n"));
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  // Each dimension by its measured end: the colours of its picture's lines.
  const std::string pictures =
      "import sys, ezdxf\n"
      "doc = ezdxf.readfile(sys.argv[1])\n"
      "for dim in sorted(doc.modelspace().query('DIMENSION'), key=lambda d: d.dxf.defpoint3.x):\n"
      "    block = doc.blocks.get(dim.dxf.geometry)\n"
      "    print(dim.dxf.defpoint3.x, sorted({e.dxf.color for e in block.query('LINE') if e.dxf.color != 256}))\n";
  const auto saved = nwtest::runProgram("/usr/bin/python3", {"-c", pictures, one.string()});
  ASSERT_EQ(saved.exitCode, 0) << saved.err;
  EXPECT_EQ(saved.out, "10.0 [1]\n20.0 [3]\n");
}

// Block references that differ only in an attribute's value differ: the compare lists the
// reference, and copying it over gives drawing one drawing two's value, still one reference.
TEST(CompareE2E, ReferencesDifferingInAnAttributeValueDiffer) {
  const nwtest::DefaultSetup setup;
  const fs::path one = setup / "in/one.dxf";
  const fs::path two = setup / "in/two.dxf";
  const std::string script =
      "import sys, ezdxf\n"
      "for path, number in ((sys.argv[1], 'A-101'), (sys.argv[2], 'A-102')):\n"
      "    doc = ezdxf.new('R2018')\n"
      "    title = doc.blocks.new('TITLE')\n"
      "    title.add_line((0, 0), (40, 0))\n"
      "    title.add_attdef('NUMBER', (1, 1))\n"
      "    doc.modelspace().add_blockref('TITLE', (0, 0)).add_attrib('NUMBER', number, (1, 1))\n"
      "    doc.saveas(path)\n";
  ASSERT_EQ(nwtest::runProgram("/usr/bin/python3", {"-c", script, one.string(), two.string()}).exitCode, 0);
  const auto run = setup.host(
      {"-c", "QVSDBCONNECT", "-c", "QVSDWGCMP", one.string()},
      CompareAnswers(setup, one, two, CopyRowAndSaveOne(0) + "show\nclose\n"));
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("TOTAL ISSUES : 1\""), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\"•\" | \"•\" | \"•\" | \"acdbblockreference\""), std::string::npos) << run.out;
  const std::string values =
      "import sys, ezdxf\n"
      "doc = ezdxf.readfile(sys.argv[1])\n"
      "print([[a.dxf.text for a in ref.attribs] for ref in doc.modelspace().query('INSERT')])\n";
  const auto saved = nwtest::runProgram("/usr/bin/python3", {"-c", values, one.string()});
  ASSERT_EQ(saved.exitCode, 0) << saved.err;
  EXPECT_EQ(saved.out, "[['A-102']]\n");
}

// Polylines and meshes made of vertices (2D and 3D polylines, a polyface and a polygon mesh)
// that differ only past their first vertex differ.
TEST(CompareE2E, PolylinesDifferingInALaterVertexDiffer) {
  const nwtest::DefaultSetup setup;
  const fs::path one = setup / "in/one.dxf";
  const fs::path two = setup / "in/two.dxf";
  const std::string script =
      "import sys, ezdxf\n"
      "for path, y in ((sys.argv[1], 5), (sys.argv[2], 7)):\n"
      "    doc = ezdxf.new('R2018')\n"
      "    doc.modelspace().add_polyline2d([(0, 0), (10, 0), (10, y)])\n"
      "    doc.modelspace().add_polyline3d([(0, 20, 0), (10, 20, 0), (10, 20, y)])\n"
      "    doc.modelspace().add_polyface().append_face([(0, 40, 0), (5, 40, 0), (5, 40 + y, 0)])\n"
      "    mesh = doc.modelspace().add_polymesh((2, 2))\n"
      "    for m in range(2):\n"
      "        for n in range(2):\n"
      "            mesh.set_mesh_vertex((m, n), (20 + 5 * m, 60 + 5 * n, m * n * y))\n"
      "    doc.saveas(path)\n";
  ASSERT_EQ(nwtest::runProgram("/usr/bin/python3", {"-c", script, one.string(), two.string()}).exitCode, 0);
  const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSDWGCMP", one.string()},
                              CompareAnswers(setup, one, two, "show\nclose\n"));
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("TOTAL ISSUES : 4\""), std::string::npos) << run.out;
  for (const char* type : {"acdb2dpolyline", "acdb3dpolyline", "acdbpolyfacemesh", "acdbpolygonmesh"})
    EXPECT_NE(run.out.find(std::string("\"•\" | \"•\" | \"\" | \"") + type + "\""), std::string::npos)
        << type << "\n" << run.out;
}

// A copy over an element with an extension dictionary takes the dictionary away with the
// element it replaces: the saved drawing holds no dictionary or record owned by an element that
// is gone (which a reader's audit deletes as damage).
TEST(CompareE2E, ACopyOverAnElementTakesItsExtensionDictionaryAlong) {
  const nwtest::DefaultSetup setup;
  const fs::path one = setup / "in/one.dxf";
  const fs::path two = setup / "in/two.dxf";
  const std::string script =
      "import sys, ezdxf\n"
      "for path, end in ((sys.argv[1], 10), (sys.argv[2], 12)):\n"
      "    doc = ezdxf.new('R2018')\n"
      "    line = doc.modelspace().add_line((0, 0), (end, 0))\n"
      "    if end == 10: line.new_extension_dict().add_xrecord('NOTE').reset([(1, 'checked')])\n"
      "    doc.saveas(path)\n";
  ASSERT_EQ(nwtest::runProgram("/usr/bin/python3", {"-c", script, one.string(), two.string()}).exitCode, 0);
  const auto run = setup.host(
      {"-c", "QVSDBCONNECT", "-c", "QVSDWGCMP", one.string()},
      CompareAnswers(setup, one, two, CopyRowAndSaveOne(0) + "close\n"));
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const std::string check =
      "import sys, ezdxf\n"
      "doc = ezdxf.readfile(sys.argv[1])\n"
      "print([tuple(line.dxf.end) for line in doc.modelspace().query('LINE')],\n"
      "      [o.dxftype() for o in doc.objects if o.dxftype() == 'XRECORD'],\n"
      "      [fix.message for fix in doc.audit().fixes])\n";
  const auto saved = nwtest::runProgram("/usr/bin/python3", {"-c", check, one.string()});
  ASSERT_EQ(saved.exitCode, 0) << saved.err;
  EXPECT_EQ(saved.out, "[(12.0, 0.0, 0.0)] [] []\n");
}

// A copy over a grouped element: the saved group lists what is in the drawing, the other
// member and not the element the copy replaced (read from the file's own member handles, as a
// reader that drops unknown members would hide one).
TEST(CompareE2E, ACopyOverAGroupedElementLeavesTheGroupListingWhatIsThere) {
  const nwtest::DefaultSetup setup;
  const fs::path one = setup / "in/one.dxf";
  const fs::path two = setup / "in/two.dxf";
  const std::string script =
      "import sys, ezdxf\n"
      "for path, end in ((sys.argv[1], 10), (sys.argv[2], 12)):\n"
      "    doc = ezdxf.new('R2018')\n"
      "    line = doc.modelspace().add_line((0, 0), (end, 0))\n"
      "    circle = doc.modelspace().add_circle((5, 5), 3)\n"
      "    doc.groups.new('PAIR').extend([line, circle])\n"
      "    doc.saveas(path)\n";
  ASSERT_EQ(nwtest::runProgram("/usr/bin/python3", {"-c", script, one.string(), two.string()}).exitCode, 0);
  const auto run = setup.host(
      {"-c", "QVSDBCONNECT", "-c", "QVSDWGCMP", one.string()},
      CompareAnswers(setup, one, two, CopyRowAndSaveOne(0) + "close\n"));
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const std::string check =
      "import sys, ezdxf\n"
      "lines = open(sys.argv[1]).read().splitlines()\n"
      "tags = [(lines[i].strip(), lines[i + 1].strip()) for i in range(0, len(lines) - 1, 2)]\n"
      "handles = {v: tags[i - 1][1] for i, (c, v) in enumerate(tags) if c == '5'}\n"
      "members, inside = [], False\n"
      "for c, v in tags:\n"
      "    if c == '0': inside = v == 'GROUP'\n"
      "    elif inside and c == '340': members.append(handles.get(v, 'nothing'))\n"
      "doc = ezdxf.readfile(sys.argv[1])\n"
      "print(members, [tuple(l.dxf.end) for l in doc.modelspace().query('LINE')], [f.message for f in doc.audit().fixes])\n";
  const auto saved = nwtest::runProgram("/usr/bin/python3", {"-c", check, one.string()});
  ASSERT_EQ(saved.exitCode, 0) << saved.err;
  EXPECT_EQ(saved.out, "['CIRCLE'] [(12.0, 0.0, 0.0)] []\n");
}

// An associative hatch copied without the polyline it was made from is a plain hatch in drawing
// one that still shows its loop: it names no object that is not there, and a reader's audit
// finds nothing to mend.
TEST(CompareE2E, AnAssociativeHatchCopiedWithoutItsBoundaryIsAPlainHatch) {
  const nwtest::DefaultSetup setup;
  const fs::path one = setup / "in/one.dxf";
  const fs::path two = setup / "in/two.dxf";
  const std::string script =
      "import sys, ezdxf\n"
      "ezdxf.new('R2018').saveas(sys.argv[1])\n"
      "doc = ezdxf.new('R2018')\n"
      "square = doc.modelspace().add_lwpolyline([(0, 0), (10, 0), (10, 10), (0, 10)], close=True)\n"
      "hatch = doc.modelspace().add_hatch(color=1)\n"
      "hatch.associate(hatch.paths.add_polyline_path(square.get_points('xyb'), is_closed=True), [square])\n"
      "doc.saveas(sys.argv[2])\n";
  ASSERT_EQ(nwtest::runProgram("/usr/bin/python3", {"-c", script, one.string(), two.string()}).exitCode, 0);
  const auto run = setup.host(
      {"-c", "QVSDBCONNECT", "-c", "QVSDWGCMP", one.string()},
      CompareAnswers(setup, one, two, "show\n" + CopyRowAndSaveOne(1) + "close\n"));
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const std::string check =
      "import sys, ezdxf\n"
      "doc = ezdxf.readfile(sys.argv[1])\n"
      "for hatch in doc.modelspace().query('HATCH'):\n"
      "    print(hatch.dxf.associative, [(len(p.vertices), p.source_boundary_objects) for p in hatch.paths])\n"
      "print([e.dxftype() for e in doc.modelspace()], [f.message for f in doc.audit().fixes])\n";
  const auto saved = nwtest::runProgram("/usr/bin/python3", {"-c", check, one.string()});
  ASSERT_EQ(saved.exitCode, 0) << saved.err;
  EXPECT_EQ(saved.out, "0 [(4, [])]\n['HATCH'] []\n") << run.out;
}

}  // namespace
