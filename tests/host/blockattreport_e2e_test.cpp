// The block attribute report driven through nwhost from the default set-up: the demo user makes
// a report over drawings with attributed blocks (tests/checks/attributed_blocks_dxf.py), selects
// every block and attribute, runs it and exports the viewer's lists to Excel; the output file is
// read back as text and the workbook with openpyxl. A Run without a report, over a report without
// drawings, or whose output would replace its report file or one of its drawings, fails the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/defaultsetup.h"
#include "tests/support/pgstandard.h"
#include "tests/support/testenv.h"

namespace {

namespace fs = std::filesystem;

// Writes in/NAME with the block, tag and one reference per value; its path.
fs::path AttributedDrawing(const nwtest::DefaultSetup& setup, const std::string& name, const std::string& block,
                           const std::string& tag, const std::vector<std::string>& values) {
  const fs::path drawing = setup / ("in/" + name);
  std::vector<std::string> args = {drawing.string(), block, tag};
  args.insert(args.end(), values.begin(), values.end());
  const auto written = nwtest::runPython(nwtest::sourceDir() / "tests/checks/attributed_blocks_dxf.py", args);
  EXPECT_EQ(written.exitCode, 0) << written.err;
  return drawing;
}

// A hand-written settings file text: the report `report` over the one drawing with its DOOR NUM
// pair selected, its output `output`.
std::string SettingsText(const std::string& report, const std::string& drawing, const std::string& output) {
  return "<BlockAttReportSetting><SettingsFileName>" + report + "</SettingsFileName>\r\n<FilesToProcess><File>" +
         drawing +
         "</File>\r\n</FilesToProcess>\r\n<BlockAttributes><BlockAttDef><BlockName>DOOR</BlockName>\r\n"
         "<AttributeName>NUM</AttributeName>\r\n<DoProcess>1</DoProcess>\r\n<AttributeFiles><AttFile>" +
         drawing + "</AttFile>\r\n</AttributeFiles>\r\n</BlockAttDef>\r\n</BlockAttributes>\r\n<OutputFileName>" +
         output + "</OutputFileName>\r\n</BlockAttReportSetting>\r\n";
}

// The report out/attributes/doors.attrpt over the drawings with every pair selected, run; then
// the viewer's steps.
nwtest::RunResult RunReport(const nwtest::DefaultSetup& setup, const std::vector<fs::path>& drawings,
                            const std::string& viewerSteps) {
  fs::create_directories(setup / "out/attributes");
  std::string files;
  for (const fs::path& drawing : drawings) files += " \"" + drawing.string() + "\"";
  return setup.host({"-c", "QVSDBCONNECT", "-c", "QVSATTRIBUTEREPORT"},
                    setup.loginAnswers() + "window 5488\nselect 4162 0\nfile \"" +
                        (setup / "out/attributes/doors.attrpt").string() +
                        "\"\nclick 5480\nwindow 5481\nclick 4208\nfile" + files +
                        "\nclose\nwindow 5488\nclick 5490\nclick 4181\nwindow 5492\n" + viewerSteps);
}

// Block names and attribute tags are one name whatever their letter case, in a drawing as in the
// report's list of blocks, which takes the second drawing's DOOR NUM as the first's Door num:
// the run gives the second drawing's references their rows too, instead of none.
TEST(BlockAttReportE2E, ABlockNamedInAnotherCaseInAnotherDrawingGetsItsRows) {
  const nwtest::DefaultSetup setup;
  const fs::path first = AttributedDrawing(setup, "first.dxf", "Door", "num", {"D1"});
  const fs::path second = AttributedDrawing(setup, "second.dxf", "DOOR", "NUM", {"D2", "D3"});
  const auto run = RunReport(setup, {first, second}, "close\n");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const std::string output = nwtest::readText(setup / "out/attributes/doors.attout");
  for (const char* value : {"D1", "D2", "D3"})
    EXPECT_NE(output.find(std::string("<AttributeValue>") + value + "</AttributeValue>"), std::string::npos)
        << value << " in\n" << output;
  EXPECT_EQ(output.find("<AttIsMissing>true"), std::string::npos) << output;
}

// A pair the user unticks, then an output file chosen: the list keeps the tick as the user left
// it and the run reports no row of that pair, instead of the chooser ticking it again and the
// run reporting what the user took out.
TEST(BlockAttReportE2E, ChoosingTheOutputFileKeepsThePairsAsTheUserTickedThem) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = AttributedDrawing(setup, "doors.dxf", "DOOR", "NUM", {"D1"});
  fs::create_directories(setup / "out/attributes");
  const fs::path output = setup / "out/attributes/chosen.attout";
  const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSATTRIBUTEREPORT"},
                              setup.loginAnswers() + "window 5488\nselect 4162 0\nfile \"" +
                                  (setup / "out/attributes/doors.attrpt").string() +
                                  "\"\nclick 5480\nwindow 5481\nclick 4208\nfile \"" + drawing.string() +
                                  "\"\nclose\nwindow 5488\nclick 5490\nuncheck 5489 0\nclick 4147\nfile \"" +
                                  output.string() + "\"\nshow\nclick 4181\nwindow 5492\nclose\nwindow 5488\nclose\n");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("0 [ ] \"DOOR\" | \"NUM\""), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("0 [x] \"DOOR\""), std::string::npos) << run.out;
  EXPECT_EQ(nwtest::readText(output).find("<AttributeValue>"), std::string::npos) << nwtest::readText(output);
}

// A double click in the results of a drawing renamed since the run, on an attribute row or on its
// block count: the box says the drawing is not available, as before, and the run fails, instead
// of ending as a finished run.
TEST(BlockAttReportE2E, ADoubleClickIntoADrawingGoneSinceTheRunFailsTheRun) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = AttributedDrawing(setup, "doors.dxf", "DOOR", "NUM", {"D1"});
  ASSERT_EQ(RunReport(setup, {drawing}, "close\nwindow 5488\nclose\n").exitCode, 0);
  fs::rename(drawing, setup / "in/renamed.dxf");
  const std::string box = "File not available !!!";
  const fs::path text = setup.corpusCopy("text.dxf");
  for (const char* steps : {"dblclick 5493 1\n", "select 5509 1\ndblclick 5508 1\n"}) {
    SCOPED_TRACE(steps);
    const std::string open = "window 5488\nclick 5465\nmenu \"Open Output File...\"\nfile \"";
    const auto run = setup.host({text.string(), "-c", "QVSDBCONNECT", "-c", "QVSATTRIBUTEREPORT"},
                                setup.loginAnswers() + open + (setup / "out/attributes/doors.attout").string() +
                                    "\"\nwindow 5492\n" + steps + "msgbox ok \"" + box + "\"\n");
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.err.find("nwhost: command \"(idle)\" in text.dxf: " + box), std::string::npos) << run.err;
  }
}

// A block with a constant attribute (which has no attribute of its own in a reference) and two
// attributes of one tag, every pair selected: each reference's rows give the constant's text and
// both attributes of the shared tag, in the reference's order, instead of the constant reported
// missing and the first of the two left out.
TEST(BlockAttReportE2E, AConstantAttributeAndTwoAttributesOfOneTagAreReportedWithTheirTexts) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup / "in/kinds.dxf";
  const auto written = nwtest::runPython(nwtest::sourceDir() / "tests/checks/attribute_kinds_dxf.py", {drawing.string()});
  ASSERT_EQ(written.exitCode, 0) << written.err;
  const auto run = RunReport(setup, {drawing}, "close\nwindow 5488\nclose\n");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const std::string output = nwtest::readText(setup / "out/attributes/doors.attout");
  const std::regex row("<AttributeName>([^<]*)</AttributeName>\\s*<AttributeValue>([^<]*)</AttributeValue>");
  std::vector<std::string> rows;
  for (auto it = std::sregex_iterator(output.begin(), output.end(), row); it != std::sregex_iterator(); ++it)
    rows.push_back((*it)[1].str() + "=" + (*it)[2].str());
  EXPECT_EQ(rows, (std::vector<std::string>{"DUP=first-1", "DUP=second-1", "MAKER=ACME", "NUM=D1", "DUP=first-2",
                                            "DUP=second-2", "MAKER=ACME", "NUM=D2"}))
      << output;
  EXPECT_EQ(output.find("<AttIsMissing>true"), std::string::npos) << output;
}

// Texts the attributes hold that a spreadsheet would take for a formula or a number ("-" for no
// value, a signed figure, "=1+1") are the cells' texts in the exported workbook as the drawing
// holds them, with no apostrophe in them: the apostrophe the export puts before them is the
// cells' prefix, which keeps them text when the user edits them, as in Excel. A value that
// begins with an apostrophe keeps it, where the cell took it for its prefix and showed the rest.
TEST(BlockAttReportE2E, TheExcelExportHoldsTheAttributeValuesAsTheDrawingHoldsThem) {
  const nwtest::DefaultSetup setup;
  const std::vector<std::string> values = {"-", "+45 1234", "=1+1", "@home", "'quoted", "D1"};
  const fs::path drawing = AttributedDrawing(setup, "doors.dxf", "DOOR", "NUM", values);
  const fs::path workbook = setup / "home/data/Normwright/temp.xlsx";
  const auto run = RunReport(setup, {drawing}, "click 5501\n");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const auto dump =
      nwtest::runPython(nwtest::sourceDir() / "tests/checks/xlsx_dump.py", {"--formulas", workbook.string()});
  ASSERT_EQ(dump.exitCode, 0) << dump.err;
  const std::size_t quotedAt = dump.out.find("\"quoted\": [");
  ASSERT_NE(quotedAt, std::string::npos) << dump.out;
  const std::string quoted = dump.out.substr(quotedAt, dump.out.find(']', quotedAt) - quotedAt);
  for (const std::string& value : values) {
    const std::size_t at = dump.out.find(": \"" + value + "\"");
    ASSERT_NE(at, std::string::npos) << value << " in\n" << dump.out;
    const std::size_t keyStart = dump.out.rfind('"', dump.out.rfind('"', at - 1) - 1);
    const std::string cell = dump.out.substr(keyStart, at - keyStart);
    EXPECT_EQ(quoted.find(cell) != std::string::npos, value != "D1") << value << " at " << cell << "\n" << dump.out;
  }
  // Only the value that begins with an apostrophe keeps one; the others' prefixes are no text.
  EXPECT_EQ(dump.out.find(": \"'"), dump.out.find(": \"'quoted\"")) << dump.out;
  EXPECT_EQ(dump.out.find("\"formulas\": [\n"), std::string::npos) << "a cell holds a formula\n" << dump.out;
}

// Attribute texts holding markup, their own row's closing tags or the escape's own texts: the
// output file read back in the viewer gives each whole (its Excel export read with openpyxl),
// instead of the value cut at "</AttributeValue>" and the rows after it lost. An output file of
// an earlier version, values unescaped, reads as it did.
TEST(BlockAttReportE2E, AttributeTextsHoldingMarkupReadBackWholeFromTheOutputFile) {
  const nwtest::DefaultSetup setup;
  const std::vector<std::string> values = {"a</AttributeValue>b", "</BlockRefAttData></FileAttData>c", "R&amp;D &lt;",
                                           "<x> & y", "D1"};
  const fs::path drawing = AttributedDrawing(setup, "doors.dxf", "DOOR", "NUM", values);
  ASSERT_EQ(RunReport(setup, {drawing}, "close\nwindow 5488\nclose\n").exitCode, 0);
  const fs::path output = setup / "out/attributes/doors.attout", earlier = setup / "out/attributes/earlier.attout";
  std::string old = nwtest::readText(output);
  for (const char* written : {"&lt;", "&amp;"})
    for (std::size_t at = old.find(written); at != std::string::npos; at = old.find(written))
      old.replace(at, std::string(written).size(), written[1] == 'l' ? "[" : "+");
  nwtest::writeText(earlier, old);
  const fs::path workbook = setup / "home/data/Normwright/temp.xlsx";
  struct Case {
    fs::path file;
    std::vector<std::string> values;
  };
  for (const Case& c : {Case{output, values}, Case{earlier, {"a[/AttributeValue>b", "[/BlockRefAttData>[/FileAttData>c",
                                                             "R+amp;D +lt;", "[x> & y", "D1"}}}) {
    SCOPED_TRACE(c.file);
    fs::remove(workbook);
    const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSATTRIBUTEREPORT"},
                                setup.loginAnswers() + "window 5488\nclick 5465\nmenu \"Open Output File...\"\nfile \"" +
                                    c.file.string() + "\"\nwindow 5492\nclick 5501\nclose\nwindow 5488\nclose\n");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    const auto cells = nwtest::runProgram(
        "/usr/bin/python3", {"-c",
                             "import sys, openpyxl\n"
                             "for row in openpyxl.load_workbook(sys.argv[1]).worksheets[0].iter_rows(values_only=True):\n"
                             "  print('|'.join('' if v is None else str(v) for v in row))\n",
                             workbook.string()});
    ASSERT_EQ(cells.exitCode, 0) << cells.err;
    for (const std::string& value : c.values)
      EXPECT_NE(cells.out.find("|" + value + "|"), std::string::npos) << value << "\n" << cells.out;
  }
}

// A report file whose output file is the report file itself (as a report named with the extension
// in capitals got it from the earlier extension swap): Run refuses to write the output over the
// report, which stays byte for byte, and fails the run, instead of replacing the report's settings
// with its results.
TEST(BlockAttReportE2E, RunNeverWritesTheOutputOverTheReportFile) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = AttributedDrawing(setup, "doors.dxf", "DOOR", "NUM", {"D1"});
  fs::create_directories(setup / "out/attributes");
  const std::string report = (setup / "out/attributes/DOORS.ATTRPT").string(), file = drawing.string();
  const std::string text = SettingsText(report, file, report);
  nwtest::writeText(report, text);
  const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSATTRIBUTEREPORT"},
                              setup.loginAnswers() + "window 5488\nselect 4162 1\nfile \"" + report +
                                  "\"\nclick 4181\nmsgbox ok \"Output file '" + report +
                                  "' is the report file itself. Please choose another output file.\"\nclose\n");
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_NE(run.err.find(report), std::string::npos) << run.err;
  EXPECT_EQ(nwtest::readText(report), text);
}

// A report whose output names its own drawing, as a hand-edited settings file writes it, in
// another spelling or through a link, or as the output chooser sets it: Run refuses it with the
// text report's words before anything is read or written and fails the run; the drawing and the
// standard stay as they were and no viewer opens. Before, the results were written over the
// drawing.
TEST(BlockAttReportE2E, RunNeverWritesTheOutputOverItsDrawings) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = AttributedDrawing(setup, "doors.dxf", "DOOR", "NUM", {"D1"});
  const std::string drawingBytes = nwtest::readText(drawing), standard = nwtest::standardsDump(setup);
  fs::create_symlink(drawing, setup / "in/link.dxf");
  fs::create_directories(setup / "out/attributes");
  const std::string report = (setup / "out/attributes/doors.attrpt").string();
  const std::string opened = "window 5488\nselect 4162 1\nfile \"" + report + "\"\n";
  const std::string chosen = "window 5488\nselect 4162 0\nfile \"" + report +
                             "\"\nclick 5480\nwindow 5481\nclick 4208\nfile \"" + drawing.string() +
                             "\"\nclose\nwindow 5488\nclick 4147\nfile \"" + drawing.string() +
                             "\"\nmsgbox yes \"doors.dxf already exists.\"\n";
  struct Case {
    fs::path output;
    std::string steps;  // up to the Run
  };
  for (const Case& c : std::vector<Case>{{drawing, opened},
                                         {setup / "in/./doors.dxf", opened},
                                         {setup / "in/link.dxf", opened},
                                         {drawing, chosen}}) {
    SCOPED_TRACE(c.output.string() + (c.steps == chosen ? " (chosen)" : ""));
    fs::remove(report);
    nwtest::writeText(drawing, drawingBytes);  // each case meets the drawing whole
    if (c.steps == opened) nwtest::writeText(report, SettingsText(report, drawing.string(), c.output.string()));
    const std::string refusal =
        "Output file '" + c.output.string() + "' is a drawing of the report. Please choose another output file.";
    const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSATTRIBUTEREPORT"},
                                setup.loginAnswers() + c.steps + "click 4181\nmsgbox ok \"" + refusal + "\"\nclose\n");
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.err.find("nwhost: command \"(idle)\": " + refusal), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("window 5492"), std::string::npos) << run.out;
    const std::string now = nwtest::readText(drawing);
    EXPECT_TRUE(now == drawingBytes) << "the drawing now begins: " << now.substr(0, 80);
  }
  EXPECT_EQ(nwtest::standardsDump(setup), standard);
}

// Run before any report is opened or made: the box says there is none, as before, and the run
// fails with it, instead of ending as a finished run.
TEST(BlockAttReportE2E, RunWithoutAReportFailsTheRun) {
  const nwtest::DefaultSetup setup;
  const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSATTRIBUTEREPORT"},
                              setup.loginAnswers() +
                                  "window 5488\nclick 4181\nmsgbox ok \"Active report settings not defined.\"\nclose\n");
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_NE(run.err.find("nwhost: command \"(idle)\": Active report settings not defined."), std::string::npos) << run.err;
}

// Run over a report that lists no drawing: it is refused with the report settings' own text and
// fails the run; the output of an earlier run stays as it was and no viewer opens, instead of an
// empty report written over it as a finished run.
TEST(BlockAttReportE2E, RunOverAReportWithoutDrawingsIsRefusedAndKeepsTheEarlierOutput) {
  const nwtest::DefaultSetup setup;
  fs::create_directories(setup / "out/attributes");
  const std::string report = (setup / "out/attributes/doors.attrpt").string();
  const fs::path output = setup / "out/attributes/doors.attout";
  nwtest::writeText(report, "<BlockAttReportSetting><SettingsFileName>" + report +
                                "</SettingsFileName>\r\n<FilesToProcess></FilesToProcess>\r\n<BlockAttributes>"
                                "</BlockAttributes>\r\n<OutputFileName>" +
                                output.string() + "</OutputFileName>\r\n</BlockAttReportSetting>\r\n");
  const std::string earlier = "<InputReportSettings>earlier run</InputReportSettings>\r\n";
  nwtest::writeText(output, earlier);
  const std::string refusal = "Your file list is empty. You need to include at least one file.";
  const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSATTRIBUTEREPORT"},
                              setup.loginAnswers() + "window 5488\nselect 4162 1\nfile \"" + report +
                                  "\"\nclick 4181\nmsgbox ok \"" + refusal + "\"\nclose\n");
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_NE(run.err.find(refusal), std::string::npos) << run.err;
  EXPECT_EQ(run.out.find("window 5492"), std::string::npos) << run.out;
  EXPECT_EQ(nwtest::readText(output), earlier);
}

// A report or an output file that does not read: Open of a report that is a folder or cut short
// in its pairs, Open Output File of a file that holds no report or of a run's output cut short in
// its rows (the cut files opened as a report without pairs or rows). The box says it cannot be
// read, as before, no viewer opens, and the run fails naming the file.
TEST(BlockAttReportE2E, AReportOrOutputFileThatDoesNotReadFailsTheRun) {
  const nwtest::DefaultSetup setup;
  const fs::path folder = setup / "in/folder.attrpt", damaged = setup / "in/damaged.attout",
                 cut = setup / "in/cut.attout", cutReport = setup / "in/cut.attrpt";
  fs::create_directories(folder);
  nwtest::writeText(damaged, "no report here\n");
  const fs::path drawing = AttributedDrawing(setup, "doors.dxf", "DOOR", "NUM", {"D1", "D2", "D3"});
  ASSERT_EQ(RunReport(setup, {drawing}, "close\nwindow 5488\nclose\n").exitCode, 0);
  const std::string output = nwtest::readText(setup / "out/attributes/doors.attout");
  ASSERT_NE(output.find(">D3<"), std::string::npos) << output;
  nwtest::writeText(cut, output.substr(0, output.find(">D3<")));
  const std::size_t settings = output.find("<BlockAttReportSetting>");
  nwtest::writeText(cutReport, output.substr(settings, output.find("<AttributeName>") - settings));
  struct Case {
    const char* name;
    std::string steps;  // in the settings window, up to the file dialog
    fs::path file;
    std::string box;
  };
  const std::vector<Case> cases = {
      {"report", "select 4162 \"Open...\"\n", folder, "Cannot read file " + folder.string() + "."},
      {"cut report", "select 4162 \"Open...\"\n", cutReport, "Cannot read file " + cutReport.string() + "."},
      {"output", "click 5465\nmenu \"Open Output File...\"\n", damaged, "Error reading file " + damaged.string() + "."},
      {"cut output", "click 5465\nmenu \"Open Output File...\"\n", cut, "Error reading file " + cut.string() + "."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSATTRIBUTEREPORT"},
                                setup.loginAnswers() + "window 5488\n" + c.steps + "file \"" + c.file.string() +
                                    "\"\nmsgbox ok \"" + c.box + "\"\nclose\n");
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.err.find("nwhost: command \"(idle)\": " + c.box), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("window 5492"), std::string::npos) << run.out;
  }
}

// A run over a report whose drawings include a file that is no drawing and a folder: each is
// named in its box, as before, the drawing that reads is reported and the viewer opens, and the
// run fails naming the first file not read, instead of ending as a finished run.
TEST(BlockAttReportE2E, ADrawingThatDoesNotReadFailsTheRunAfterTheOthersAreReported) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = AttributedDrawing(setup, "doors.dxf", "DOOR", "NUM", {"D1"});
  const fs::path damaged = setup / "in/damaged.dxf", folder = setup / "in/folder.dxf";
  nwtest::writeText(damaged, "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n");
  fs::create_directories(folder);
  fs::create_directories(setup / "out/attributes");
  const std::string report = (setup / "out/attributes/doors.attrpt").string();
  const fs::path output = setup / "out/attributes/doors.attout";
  std::string files, attFile = "<AttFile>" + drawing.string() + "</AttFile>\r\n";
  for (const fs::path& file : {drawing, damaged, folder}) files += "<File>" + file.string() + "</File>\r\n";
  nwtest::writeText(report, "<BlockAttReportSetting><SettingsFileName>" + report +
                                "</SettingsFileName>\r\n<FilesToProcess>" + files +
                                "</FilesToProcess>\r\n<BlockAttributes><BlockAttDef><BlockName>DOOR</BlockName>\r\n"
                                "<AttributeName>NUM</AttributeName>\r\n<DoProcess>1</DoProcess>\r\n<AttributeFiles>" +
                                attFile + "</AttributeFiles>\r\n</BlockAttDef>\r\n</BlockAttributes>\r\n<OutputFileName>" +
                                output.string() + "</OutputFileName>\r\n</BlockAttReportSetting>\r\n");
  const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSATTRIBUTEREPORT"},
                              setup.loginAnswers() + "window 5488\nselect 4162 1\nfile \"" + report +
                                  "\"\nclick 4181\nmsgbox ok \"Can not read file :" + damaged.string() +
                                  "\"\nmsgbox ok \"Can not read file :" + folder.string() +
                                  "\"\nwindow 5492\nshow\nclose\nwindow 5488\nclose\n");
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_NE(run.err.find("Can not read file :" + damaged.string()), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("step"), std::string::npos) << run.err;
  EXPECT_NE(nwtest::readText(output).find("<AttributeValue>D1</AttributeValue>"), std::string::npos) << nwtest::readText(output);
}

}  // namespace
