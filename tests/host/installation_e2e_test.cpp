// The default set-up as a whole installation, tried as its administrator through nwhost: the
// feature table editor's HTML export runs the build's report printer (an export that cannot be
// written keeps the page exported before and fails the run, as one without the printer fails it),
// the command-mapping editor is found in the build's folder and imports a remap file from its
// File menu, the hatch pattern list shows the shipped patterns only, and the shipped LISP file
// defines the functions the plug-in calls.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/defaultsetup.h"

namespace {

namespace fs = std::filesystem;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The administrator logs in and opens the feature table editor over the demo table; `more`
// answers what follows.
nwtest::RunResult InTheEditor(const nwtest::DefaultSetup& setup, const std::string& more) {
  return setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT", setup.corpusCopy("colors.dxf").string()},
                    setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 4020\n" + more);
}

// A feature whose name reads as markup and holds a comma is shown by its name, as text.
TEST(Installation, TheFeatureTableEditorExportsItsTableToHtml) {
  const nwtest::DefaultSetup setup;
  setup.standardsSql("UPDATE Table_Demo SET Feature = '<i>Walls</i>, DN<100 & co' WHERE Feature = 'Walls';");
  const fs::path page = setup / "out/demo.html";
  const auto run = InTheEditor(setup, "command 4052\nfile \"" + page.string() + "\"\n");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const auto cells = nwtest::runPython(nwtest::sourceDir() / "tests/tools/dictprint/pagecells.py", {page.string()});
  ASSERT_EQ(cells.exitCode, 0) << cells.err;
  EXPECT_TRUE(Has(cells.out, "td Demo\n")) << cells.out;
  EXPECT_TRUE(Has(cells.out, "td Lines on 0\n")) << cells.out;
  EXPECT_TRUE(Has(cells.out, "td <i>Walls</i>, DN<100 & co\n")) << cells.out;
}

// A feature named with quotes, markup characters, separators and letters beyond ASCII: the page,
// read as a browser reads it, shows the name exactly as the table holds it.
TEST(Installation, AnHtmlExportShowsAnOddlyNamedFeatureAsItIsNamed) {
  const nwtest::DefaultSetup setup;
  const std::string name = "12\" Wände & <Größe>, x; 図面 'A'";
  setup.standardsSql("UPDATE Table_Demo SET Feature = '" + std::string("12\" Wände & <Größe>, x; 図面 ''A''") +
                     "' WHERE Feature = 'Walls';");
  const fs::path page = setup / "out/demo.html";
  const auto run = InTheEditor(setup, "command 4052\nfile \"" + page.string() + "\"\n");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const auto cells = nwtest::runPython(nwtest::sourceDir() / "tests/tools/dictprint/pagecells.py", {page.string()});
  ASSERT_EQ(cells.exitCode, 0) << cells.err;
  EXPECT_TRUE(Has(cells.out, "td " + name + "\n")) << cells.out;
}

// Key-in phrases holding markup characters ("&" among them, which the page writes as an entity
// ending in ";", the key-in's own phrase separator) are shown whole, as text.
TEST(Installation, AnHtmlExportShowsKeyinPhrasesHoldingAnAmpersandWhole) {
  const nwtest::DefaultSetup setup;
  setup.standardsSql("UPDATE Table_Demo SET UserKeyin1 = 'active level WALLS;active color 1;active class R&D <main>;"
                     "place line' WHERE Feature = 'Walls';"
                     "UPDATE Table_Demo SET UserKeyin1 = 'active level HATCH;active color 8;hatch_pattern A&B \"x\";"
                     "hatch_angle 45;hatch_scale 2;place hatch' WHERE Feature = 'Concrete';");
  const fs::path page = setup / "out/demo.html";
  const auto run = InTheEditor(setup, "command 4052\nfile \"" + page.string() + "\"\n");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const auto cells = nwtest::runPython(nwtest::sourceDir() / "tests/tools/dictprint/pagecells.py", {page.string()});
  ASSERT_EQ(cells.exitCode, 0) << cells.err;
  EXPECT_THAT(cells.out, testing::HasSubstr("td Class: R&D <main>\n"));
  EXPECT_THAT(cells.out, testing::HasSubstr("td A&B \"x\"\ntd 45\ntd 2\n"));
  // Escaped once, in the page's own text.
  EXPECT_THAT(nwtest::readText(page), testing::HasSubstr(">Class: R&amp;D &lt;main&gt;<"));
  // The export leaves the standard's key-ins as they were typed.
  EXPECT_EQ(setup.standardsSql("SELECT UserKeyin1 FROM Table_Demo WHERE Feature IN ('Walls', 'Concrete') ORDER BY Id;"),
            "active level WALLS;active color 1;active class R&D <main>;place line\n"
            "active level HATCH;active color 8;hatch_pattern A&B \"x\";hatch_angle 45;hatch_scale 2;place hatch\n");
}

// The export speaks AutoCAD's colour numbers: a leader feature whose leader lines take colour 5
// shows that colour's blue swatch in the Leaders table, not the violet of MicroStation's colour
// table.
TEST(Installation, AnHtmlExportShowsALeadersColourInAutocadColours) {
  const nwtest::DefaultSetup setup;
  setup.standardsSql("insert into Table_Demo (Feature, Description, Flags, Type, Id, ParentId, Match_Types, "
                     "Special_Flags, UserKeyin1) values ('Callouts', '', 2, 47, 8, 0, '47', 258, "
                     "'active level NOTES;active color 1;leader_linecolor 5;place leader')");
  const fs::path page = setup / "out/demo.html";
  const auto run = InTheEditor(setup, "command 4052\nfile \"" + page.string() + "\"\n");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const std::string text = nwtest::readText(page);
  const std::size_t leaders = text.find(">Leaders</TD></TR></TABLE>");
  ASSERT_NE(leaders, std::string::npos) << text;
  const std::string table = text.substr(leaders);
  EXPECT_NE(table.find("bgcolor='#0000ff'"), std::string::npos) << table;
  EXPECT_EQ(table.find("bgcolor='#ff00ff'"), std::string::npos) << table;
}

// A folder that holds a style.css of its own (a web site's, say): the export keeps it as it
// was, and the page carries the report's style sheet in its head instead of linking that file.
TEST(Installation, AnHtmlExportKeepsTheFoldersOwnStyleSheet) {
  const nwtest::DefaultSetup setup;
  const fs::path page = setup / "out/demo.html";
  const fs::path own = setup / "out/style.css";
  nwtest::writeText(own, "body { color: teal }\n");
  const auto run = InTheEditor(setup, "command 4052\nfile \"" + page.string() + "\"\n");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(nwtest::readText(own), "body { color: teal }\n");
  const std::string text = nwtest::readText(page);
  EXPECT_EQ(text.find("<link"), std::string::npos) << text;
  EXPECT_NE(text.find("<HEAD><META charset=\"utf-8\"><TITLE>Normwright File</TITLE>\r\n<style>\r\n@page jpage"), std::string::npos) << text;
  EXPECT_NE(text.find("</style>\r\n</HEAD>"), std::string::npos) << text;
}

// The HTML export made again over the page of a first one, on a full disk (its CSV cannot be
// written) or past a file-size limit (the report printer cannot write the page): the run fails
// naming the page, which stays as the first export wrote it, with nothing beside it; the CSV
// in the per-user cache stays as the first export wrote it too.
TEST(Installation, AnHtmlExportThatCannotBeWrittenKeepsThePreviousPageAndFailsTheRun) {
  const nwtest::DefaultSetup setup;
  const fs::path page = setup / "out/demo.html";
  const std::string exportSteps = "command 4052\nfile \"" + page.string() + "\"\n";
  const auto first = InTheEditor(setup, exportSteps);
  ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
  const std::string previous = nwtest::readText(page);
  const auto written = nwtest::namesIn(setup / "out");
  // The table's CSV the printer read, in the per-user cache.
  fs::path csv;
  for (const auto& entry : fs::recursive_directory_iterator(setup.work()))
    if (entry.path().filename() == "temp.csv") csv = entry.path();
  ASSERT_FALSE(csv.empty());
  const std::string previousCsv = nwtest::readText(csv);
  ASSERT_FALSE(previousCsv.empty());
  struct Case {
    const char* name;
    nwtest::HostConditions conditions;
    std::string box;
  };
  const std::vector<Case> cases = {
      {"full disk", {{"NW_TEST_DISK_FREE=0"}}, ""},
      {"file-size limit", {{}, 4000}, "msgbox ok \"The HTML report could not be written.\"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT", (setup / "in/colors.dxf").string()},
                                setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 4020\n" + exportSteps +
                                    "msgbox yes \"replace\"\n" + c.box,
                                c.conditions);
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_TRUE(Has(run.err, "The HTML report " + page.string() + " could not be written")) << run.err;
    EXPECT_EQ(nwtest::readText(page), previous);
    EXPECT_EQ(nwtest::namesIn(setup / "out"), written);
    EXPECT_EQ(nwtest::readText(csv), previousCsv);
  }
}

// The HTML export with the report printer missing where the configuration names it says so and
// fails the run, instead of ending as done with no page.
TEST(Installation, AnHtmlExportWithoutItsReportPrinterFailsTheRun) {
  const nwtest::DefaultSetup setup;
  const fs::path config = setup / "client/config/AutoCAD_Client.cfg";
  std::string text = nwtest::readText(config);
  const std::size_t line = text.find("HTMLReportEXE=");
  ASSERT_NE(line, std::string::npos) << text;
  text.replace(line, text.find('\n', line) - line, "HTMLReportEXE=" + (setup / "missing/dictprint").string());
  nwtest::writeText(config, text);
  const std::string message = "ERROR: Executable file not found at Executable Location defined in config.";
  const auto run = InTheEditor(setup, "command 4052\nmsgbox ok \"" + message + "\"\nwindow 4020\nclose\n");
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_TRUE(Has(run.err, ": " + message + "\n")) << run.err;
  EXPECT_FALSE(Has(run.err, "left unused")) << run.err;
}

// The editor's dictionary export and its sectioned CSV export made again over a first one on a
// full disk: the run fails naming the file, which stays as the first export wrote it, with
// nothing beside it.
TEST(Installation, AnExportOverAnEarlierOneThatCannotBeWrittenKeepsItAndFailsTheRun) {
  const nwtest::DefaultSetup setup;
  const fs::path dictionary = setup / "out/Demo.dict", sectioned = setup / "out/demo.csv";
  struct Case {
    const char* name;
    fs::path file;
    std::string steps;  // the export up to the file being written
    std::string boxes;  // what the failed write shows
  };
  const std::vector<Case> cases = {
      {"dictionary", dictionary, "command 40023\nfile \"" + dictionary.string() + "\"\n",
       "msgbox ok \"can not be written\"\nmsgbox ok \"Error during exporting.\"\n"},
      {"sectioned CSV", sectioned, "command 40032\nwindow 4334\nclick 4442\nfile \"" + sectioned.string() + "\"\nclick 4441\n",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto first = InTheEditor(setup, c.steps + (c.file == dictionary ? "msgbox ok \"exported successfully\"\n" : ""));
    ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
    const std::string previous = nwtest::readText(c.file);
    ASSERT_FALSE(previous.empty());
    const auto written = nwtest::namesIn(setup / "out");
    const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT", (setup / "in/colors.dxf").string()},
                                setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 4020\n" + c.steps +
                                    "msgbox yes \"already exists\"\n" + c.boxes,
                                {{"NW_TEST_DISK_FREE=0"}});
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_TRUE(Has(run.err, c.file.string())) << run.err;
    EXPECT_EQ(nwtest::readText(c.file), previous);
    EXPECT_EQ(nwtest::namesIn(setup / "out"), written);
  }
}

// An export named as a named pipe (a program's input, say): the editor's dictionary export and
// sheetpull's dictionary are refused naming it, and the pipe stays a pipe, instead of being
// replaced by a file of the export (as root, /dev/null would be too).
TEST(Installation, AnExportNamedAsAPipeIsRefusedAndLeavesIt) {
  const nwtest::DefaultSetup setup;
  const fs::path pipe = setup / "out/pipe.dict";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const auto run = InTheEditor(setup, "command 40023\nfile \"" + pipe.string() + "\"\nmsgbox yes \"already exists\"\n"
                                      "msgbox ok \"can not be written\"\nmsgbox ok \"Error during exporting.\"\n");
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_TRUE(Has(run.err, pipe.string())) << run.err;
  EXPECT_TRUE(fs::is_fifo(pipe));

  const fs::path sheet = setup / "in/sheet.csv", pulled = setup / "out/pulled.csv";
  nwtest::writeText(sheet, "Title\nFeature,Type of Feature,Level Name,Color,Weight,Style (LC)\nRoads\nMain road,Linear,Roads,3,2,0\n");
  ASSERT_EQ(::mkfifo(pulled.c_str(), 0600), 0);
  const auto pulledRun = nwtest::runProgram(nwtest::binDir() / "sheetpull", {sheet.string(), pulled.string()});
  EXPECT_EQ(pulledRun.exitCode, 4) << pulledRun.out << pulledRun.err;
  EXPECT_TRUE(Has(pulledRun.err, "Could not create " + pulled.string() + ": ")) << pulledRun.err;
  EXPECT_TRUE(fs::is_fifo(pulled));
}

// sheetpull's dictionary marked read-only (write bits off; as root its open would succeed),
// named as the output or, for an output named as a log, the "_out.csv" the run writes beside it:
// refused naming it, the file kept as it was, instead of replaced with exit 0.
TEST(Installation, ASheetpullOutputMarkedReadOnlyIsRefusedAndKept) {
  const nwtest::DefaultSetup setup;
  const fs::path sheet = setup / "in/sheet.csv";
  nwtest::writeText(sheet, "Title\nFeature,Type of Feature,Level Name,Color,Weight,Style (LC)\nRoads\nMain road,Linear,Roads,3,2,0\n");
  struct Case {
    fs::path output, dictionary;
  };
  for (const Case& c : {Case{setup / "out/pulled.csv", setup / "out/pulled.csv"},
                        Case{setup / "out/named.log", setup / "out/named_out.csv"}}) {
    SCOPED_TRACE(c.output);
    nwtest::writeText(c.dictionary, "an earlier dictionary\n");
    fs::permissions(c.dictionary, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const auto run = nwtest::runProgram(nwtest::binDir() / "sheetpull", {sheet.string(), c.output.string()});
    EXPECT_EQ(run.exitCode, 4) << run.out << run.err;
    EXPECT_TRUE(Has(run.err, "Could not create " + c.dictionary.string() + ": the file is read-only")) << run.err;
    EXPECT_EQ(nwtest::readText(c.dictionary), "an earlier dictionary\n");
  }
}

// The report printer's page where it cannot be written: marked read-only (as root its open would
// succeed), in a folder that is not there, or named as a folder. The editor's export over a
// read-only page fails the run and keeps the page; the printer itself says why, exits non-zero
// and writes nothing, the style sheet beside the page included.
TEST(Installation, AReportPrinterPageThatCannotBeWrittenIsRefusedAndKept) {
  const nwtest::DefaultSetup setup;
  const fs::path page = setup / "out/demo.html";
  nwtest::writeText(page, "an earlier page\n");
  fs::permissions(page, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const auto run = InTheEditor(setup, "command 4052\nfile \"" + page.string() +
                                          "\"\nmsgbox yes \"replace\"\nmsgbox ok \"The HTML report could not be written.\"\n");
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_TRUE(Has(run.err, "The HTML report " + page.string() + " could not be written")) << run.err;
  EXPECT_EQ(nwtest::readText(page), "an earlier page\n");
  EXPECT_FALSE(fs::exists(setup / "out/style.css"));

  const fs::path folder = setup / "out/folder.html";
  fs::create_directory(folder);
  struct Case {
    fs::path page;
    std::string why;
  };
  const std::vector<Case> cases = {
      {page, "the file is read-only"},
      {setup / "out/missing/demo.html", "No such file or directory"},
      {folder, "it is a folder, not a regular file"},
  };
  // The table's CSV the editor gave the printer, in the per-user cache.
  fs::path csv;
  for (const auto& entry : fs::recursive_directory_iterator(setup.work()))
    if (entry.path().filename() == "temp.csv") csv = entry.path();
  ASSERT_FALSE(csv.empty());
  const fs::path config = setup / "out/report.cfg";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    nwtest::writeText(config, ",\n;\n\"\n1.0,1.0\nDemo,Export,admin,today,1.0,1," + csv.string() + "\nout=" +
                                  c.page.string() + "\n");
    const auto written = nwtest::namesIn(setup / "out");
    const auto printed = nwtest::runProgram(nwtest::binDir() / "dictprint", {config.string(), "1"});
    EXPECT_NE(printed.exitCode, 0) << printed.out << printed.err;
    EXPECT_TRUE(Has(printed.out, "Could not create " + c.page.string() + ": " + c.why + ". Exit")) << printed.out;
    EXPECT_EQ(nwtest::namesIn(setup / "out"), written);
  }
  EXPECT_EQ(nwtest::readText(page), "an earlier page\n");
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_TRUE(fs::is_empty(folder));
}

// The editor's dictionary export (".DICT") and its sectioned CSV export, each named in a report
// configuration: the report printer lists the table's features under the categories of their
// element types.
TEST(Installation, TheReportPrinterListsTheFeaturesOfTheEditorsExports) {
  const nwtest::DefaultSetup setup;
  const fs::path dictionary = setup / "out/Demo.dict";
  const fs::path sectioned = setup / "out/demo.csv";
  const auto run = InTheEditor(setup, "command 40023\nfile \"" + dictionary.string() +
                                          "\"\nmsgbox ok \"Feature table exported successfully.\"\n"
                                          "command 40032\nwindow 4334\nclick 4442\nfile \"" + sectioned.string() +
                                          "\"\nclick 4441\n");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  // The export writes the file the user named, its name as typed.
  const fs::path written = dictionary;
  ASSERT_TRUE(fs::exists(written));
  for (const fs::path& exported : {written, sectioned}) {
    const fs::path page = setup / ("out/" + exported.filename().string() + ".html");
    const fs::path config = setup / "out/report.cfg";
    nwtest::writeText(config, ",\n;\n\"\n1.0,1.0\nDemo,Export,admin,today,1.0,7," + exported.string() + "\nout=" +
                                  page.string() + "\nimg=noimages\n");
    const auto printed = nwtest::runProgram(nwtest::binDir() / "dictprint", {config.string(), "1"});
    ASSERT_EQ(printed.exitCode, 0) << exported << printed.out << printed.err;
    const auto cells = nwtest::runPython(nwtest::sourceDir() / "tests/tools/dictprint/pagecells.py", {page.string()});
    ASSERT_EQ(cells.exitCode, 0) << cells.err;
    // The summary's row (symbols, linear, annotation, dimensions, solids, hatches, ...), then
    // the features in their categories' tables; a symbol feature of the dictionary file, known
    // by its key-ins only, is shown by its block library.
    const std::string summary = cells.out.substr(cells.out.find("td Demo\n"));
    EXPECT_EQ(summary.rfind("td Demo\ntd 1.0\ntd 1\ntd 3\ntd 2\ntd 0\ntd 0\ntd 1\n", 0), 0u) << exported << cells.out;
    for (const char* shown : {"td Symbols\n", "td Lines on 0\n", "td Walls\n", "td Boundaries\n", "td Texts on 0\n",
                              "td Notes\n", "td Concrete\n", exported == sectioned ? "td Valves\n" : "td DemoBlocks\n"})
      EXPECT_THAT(cells.out, ::testing::HasSubstr(shown)) << exported << cells.out;
  }
}

TEST(Installation, TheMappingEditorOpensFromTheFeatureTableEditorAndImportsARemapFile) {
  const nwtest::DefaultSetup setup;
  const fs::path remap = setup / "in/remap.csv";
  nwtest::writeText(remap, "%section,Levels\nLevel,DWGOutputLayer\n12,DOORS\n");
  // A feature's options, the User Commands tab, Edit Command Mappings; the editor's File menu
  // imports the remap table and Save writes the mapping file of the installation.
  const auto run = InTheEditor(setup, "select 4052 \"Demo\" \"Lines on 0\"\nwindow 4033\nselect 4113 1\nwindow 4035\n"
                                      "click 40031\nwindow 107\ncommand \"MicroStation v8 Mapping Table\"\nfile \"" +
                                          remap.string() + "\"\nclick IDOK\n"
                                      // The feature's key-ins were parsed again: saving the table
                                      // leaves nothing to ask when the drawing closes.
                                      "window 4020\ncommand 4710\nwindow 4090\nclick IDOK\n");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_TRUE(Has(nwtest::readText(setup / "server/config/commands.mapping"), "\n12 = DOORS\n"));
}

// Rules imported into pages not looked at yet are changes like typed ones: Cancel asks before it
// drops them, and No keeps the editor open, whose Save then writes them.
TEST(Installation, TheMappingEditorAsksBeforeCancelDropsAnImport) {
  const nwtest::DefaultSetup setup;
  const fs::path remap = setup / "in/remap.csv";
  nwtest::writeText(remap, "%section,Levels\nLevel,DWGOutputLayer\n12,DOORS\n");
  const fs::path mapping = setup / "server/config/commands.mapping";
  const auto run = InTheEditor(setup, "select 4052 \"Demo\" \"Lines on 0\"\nwindow 4033\nselect 4113 1\nwindow 4035\n"
                                      "click 40031\nwindow 107\ncommand \"MicroStation v8 Mapping Table\"\nfile \"" +
                                          remap.string() + "\"\nclick IDCANCEL\nmsgbox no \"Your changes will be lost\"\n"
                                          "click IDOK\nwindow 4020\ncommand 4710\nwindow 4090\nclick IDOK\n");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_TRUE(Has(nwtest::readText(mapping), "\n12 = DOORS\n"));
}

TEST(Installation, TheHatchPatternListHoldsThePatternsOfTheShippedFile) {
  const nwtest::DefaultSetup setup;
  // The demo standard's hatch feature: its pattern list is read from the host's acad.pat.
  const auto run = InTheEditor(setup, "select 4052 \"Demo\" \"Concrete\"\nwindow 4048\nselect 4813 \"NAME\"\n");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(Has(run.err, "step 'select 4813 \"NAME\"': has no item \"NAME\"")) << "none made from a comment: " << run.err;
  // The refused step shows the window: the list holds the file's patterns.
  EXPECT_THAT(run.out, ::testing::ContainsRegex("4813 ComboBox \"ANSI31\" \\(9 items\\).*\n *0 \"SOLID\"\n"))
      << run.out;
  EXPECT_TRUE(Has(run.out, "8 \"BRICK\"\n")) << run.out;
}

TEST(Installation, TheLispFileDefinesTheFunctionsThePluginCalls) {
  const nwtest::DefaultSetup setup;
  const std::string lisp = "\"" + (nwtest::binDir() / "normwright.lsp").string() + "\"";
  const std::string folder = "\"" + nwtest::binDir().string() + "\"";
  // As the Layer Filter palette asks for the workspaces, and as a version switch and a change of
  // standard call the file.
  const auto run = setup.host({"-c", "(load " + lisp + " )", "-c", "(c:nwxworkspaces  )", "-c",
                               "(normwrightversionswitch " + folder + " " + folder + ")", "-c",
                               "(onstandardchange \"Standards\")", setup.corpusCopy("colors.dxf").string()});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_FALSE(Has(run.out + run.err, "no function definition")) << run.out << run.err;
  // The palette reads the names from the command-line log, between its first two empty lines.
  std::string log;
  for (const auto& entry : fs::recursive_directory_iterator(setup / "home"))
    if (entry.path().extension() == ".log") log += nwtest::readText(entry.path());
  EXPECT_THAT(log, ::testing::ContainsRegex("\n[ \t]*\nDrafting & Annotation\n[ \t]*\n")) << log;
}

}  // namespace
