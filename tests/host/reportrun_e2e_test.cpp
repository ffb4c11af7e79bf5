// A report run over several drawings, driven through nwhost from the default set-up. The run keeps
// the standard's tables from one drawing to the next, yet reports each drawing as a run over it
// alone does: its line of the CSV summary, and its symbology groups in the result archive with
// their element counts, handles and matches, none carried into another drawing's. The report
// settings' Run refuses, and fails the run, when it cannot run or would write over the report,
// and their Open fails the command on a file that is no report; the files dialog takes a drawing
// listed in another spelling as one entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "tests/host/demoreport.h"
#include "tests/support/checkscripts.h"
#include "tests/support/defaultsetup.h"

namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The CSV summary's line of each drawing, by the drawing's path (the line's first cell).
std::map<std::string, std::string> DrawingLines(const nwtest::DefaultSetup& setup) {
  std::map<std::string, std::string> lines;
  std::ifstream csv(setup / "out/report.csv");
  const std::string drawings = (setup / "in").string();
  for (std::string line; std::getline(csv, line);)
    if (line.starts_with(drawings)) lines[line.substr(0, line.find(','))] = line;
  return lines;
}

// The symbology groups the result archive holds, each "<FeatureSummaryCnt>" to its end, sorted.
std::vector<std::wstring> SummaryGroups(const nwtest::DefaultSetup& setup) {
  std::vector<std::wstring> groups = demoreport::ArchivedElements(setup / "out/report.ccr", L"FeatureSummaryCnt");
  std::sort(groups.begin(), groups.end());
  return groups;
}

TEST(ReportRunE2E, EachDrawingOfARunIsReportedAsARunOverItAloneReportsIt) {
  const nwtest::DefaultSetup setup;
  const fs::path rows = setup / "in/rows.dxf", formulas = demoreport::FormulaNamesDrawing(setup);
  for (const auto& [script, drawing] : {std::pair{"error_rows_dxf.py", rows}, std::pair{"hostile_names_dxf.py", formulas}}) {
    const auto made = nwtest::runPython(nwtest::sourceDir() / "tests/checks" / script, {drawing.string()});
    ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
  }
  const std::vector<fs::path> drawings = {rows, formulas, setup.corpusCopy("text.dxf"), setup.corpusCopy("hatches_1.dxf")};
  // A first run brings the standard's table cache up to date, so the runs below read the tables
  // alike.
  ASSERT_EQ(demoreport::ReportOver(setup, {drawings.back()}).exitCode, 0);

  const auto together = demoreport::ReportOver(setup, drawings);
  ASSERT_EQ(together.exitCode, 0) << together.out << together.err;
  const std::map<std::string, std::string> lines = DrawingLines(setup);
  const std::vector<std::wstring> groups = SummaryGroups(setup);
  ASSERT_EQ(lines.size(), drawings.size());

  std::vector<std::wstring> groupsAlone;
  for (const fs::path& drawing : drawings) {
    SCOPED_TRACE(drawing.string());
    const auto alone = demoreport::ReportOver(setup, {drawing});
    ASSERT_EQ(alone.exitCode, 0) << alone.out << alone.err;
    const std::map<std::string, std::string> line = DrawingLines(setup);
    ASSERT_EQ(line.size(), 1u);
    ASSERT_EQ(lines.count(drawing.string()), 1u);
    EXPECT_EQ(lines.at(drawing.string()), line.begin()->second);
    const std::vector<std::wstring> own = SummaryGroups(setup);
    EXPECT_FALSE(own.empty());
    groupsAlone.insert(groupsAlone.end(), own.begin(), own.end());
  }
  std::sort(groupsAlone.begin(), groupsAlone.end());
  EXPECT_EQ(groups, groupsAlone);
}

// Writes in/<name> with ezdxf: one text of the demo standard's "Notes" (layer, colour, style) of
// the given height and linetype scale.
fs::path NoteDrawing(const nwtest::DefaultSetup& setup, const std::string& name, const std::string& height,
                     const std::string& linetypeScale) {
  const fs::path drawing = setup / "in" / name;
  const auto made = setup.python("make_note.py",
                                 "import sys, ezdxf\ndoc = ezdxf.new('R2018')\ndoc.layers.add('NOTES')\n"
                                 "doc.styles.add('NOTES', font='txt.shx')\n"
                                 "doc.modelspace().add_text('Note', height=" + height +
                                     ", dxfattribs={'layer': 'NOTES', 'color': 5, 'style': 'NOTES', 'ltscale': " +
                                     linetypeScale + "})\n"
                                 "doc.saveas(sys.argv[1])\n",
                                 {drawing.string()});
  EXPECT_EQ(made.exitCode, 0) << made.out << made.err;
  return drawing;
}

// A drawing with no drawing scale of its own is checked at the scale the run began with, not at
// the scale of a drawing the run read before it: a drawing given the scale 50 and the allowed
// scale 25 ahead of it leaves its line of the summary as a run over it alone gives it.
TEST(ReportRunE2E, ADrawingWithoutADrawingScaleIsNotCheckedAtTheScaleOfTheOneBefore) {
  const nwtest::DefaultSetup setup;
  const fs::path scaled = NoteDrawing(setup, "a-scaled.dxf", "62.5", "25"),
                 plain = NoteDrawing(setup, "b-plain.dxf", "2.5", "1");
  setup.giveDrawingScale(scaled);
  ASSERT_EQ(nwtest::dxfNamedObject(scaled, "KnDrawingScale").out.rfind("KnDrawingScale 40=50 ", 0), 0u);
  ASSERT_EQ(demoreport::ReportOver(setup, {plain}).exitCode, 0);

  const auto alone = demoreport::ReportOver(setup, {plain});
  ASSERT_EQ(alone.exitCode, 0) << alone.out << alone.err;
  const std::string lineAlone = DrawingLines(setup).at(plain.string());
  ASSERT_NE(lineAlone.find(", 100.00,"), std::string::npos) << "alone it conforms at the scale 1: " << lineAlone;
  const auto together = demoreport::ReportOver(setup, {scaled, plain});
  ASSERT_EQ(together.exitCode, 0) << together.out << together.err;
  const std::map<std::string, std::string> lines = DrawingLines(setup);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines.at(plain.string()), lineAlone);
  // The drawing with the scale conforms at its own scale: its text 25 times the standard's height.
  EXPECT_EQ(lines.at(scaled.string()), scaled.string() + lineAlone.substr(plain.string().size()));
}

// Writes in/<name> with ezdxf: the demo standard's layer NOTES as the standard has it but in the
// given colour, holding a text.
fs::path NotesLayerDrawing(const nwtest::DefaultSetup& setup, const std::string& name, int colour) {
  const fs::path script = setup / "make_notes_layer.py", drawing = setup / "in" / name;
  nwtest::writeText(script, "import sys, ezdxf\ndoc = ezdxf.new('R2018')\n"
                            "doc.layers.add('NOTES', color=int(sys.argv[2]), lineweight=25).description = 'Notes'\n"
                            "doc.modelspace().add_text('Note', height=2.5, dxfattribs={'layer': 'NOTES'})\n"
                            "doc.saveas(sys.argv[1])\n");
  fs::create_directories(drawing.parent_path());
  const auto made = nwtest::runPython(script, {drawing.string(), std::to_string(colour)});
  EXPECT_EQ(made.exitCode, 0) << made.out << made.err;
  return drawing;
}

// The global settings errors of a drawing's line of the CSV summary (its second cell).
int SettingsErrors(const std::string& line) {
  const std::size_t first = line.find(',');
  return first == std::string::npos ? -1 : std::stoi(line.substr(first + 1));
}

// A run reads the standard's layers once for all its drawings, yet checks each drawing's own
// layers against them, and a run after the standard was changed (a save adds a history row)
// checks every drawing against the changed standard: the drawing whose NOTES layer had the
// standard's colour has one settings error more, the other one less.
TEST(ReportRunE2E, EachRunChecksEveryDrawingsSettingsAgainstTheStandardAsItStandsThen) {
  const nwtest::DefaultSetup setup;
  const fs::path blue = NotesLayerDrawing(setup, "a-blue.dxf", 5), green = NotesLayerDrawing(setup, "b-green.dxf", 3);
  ASSERT_EQ(setup.standardsSql("SELECT Color FROM Layers_Demo WHERE Layer = 'NOTES';"), "5\n");
  const auto first = demoreport::ReportOver(setup, {blue, green});
  ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
  const std::map<std::string, std::string> before = DrawingLines(setup);
  ASSERT_EQ(before.size(), 2u);
  const int blueBefore = SettingsErrors(before.at(blue.string())), greenBefore = SettingsErrors(before.at(green.string()));
  EXPECT_EQ(greenBefore, blueBefore + 1) << before.at(blue.string()) << "\n" << before.at(green.string());

  setup.standardsSql("UPDATE Layers_Demo SET Color = 3 WHERE Layer = 'NOTES';"
                     "INSERT INTO iTable_Demo SELECT Report_Number + 1, 'admin', Action_Date, 'Save', Num_Features, "
                     "Table_Version, Table_Info FROM iTable_Demo ORDER BY Report_Number DESC LIMIT 1;");
  const auto second = demoreport::ReportOver(setup, {blue, green});
  ASSERT_EQ(second.exitCode, 0) << second.out << second.err;
  const std::map<std::string, std::string> after = DrawingLines(setup);
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(SettingsErrors(after.at(blue.string())), blueBefore + 1) << after.at(blue.string());
  EXPECT_EQ(SettingsErrors(after.at(green.string())), greenBefore - 1) << after.at(green.string());
}

// After a report over a drawing at the scale 50, the drawing the user works in, which has no
// drawing scale of its own, is still checked at the scale it had: the quick check finds its text
// of the standard's height conforming.
TEST(ReportRunE2E, TheDrawingWorkedOnKeepsItsScaleAfterAReportOverAnother) {
  const nwtest::DefaultSetup setup;
  const fs::path scaled = NoteDrawing(setup, "a-scaled.dxf", "62.5", "25"),
                 plain = NoteDrawing(setup, "b-plain.dxf", "2.5", "1");
  setup.giveDrawingScale(scaled);
  ASSERT_EQ(demoreport::ReportOver(setup, {scaled}).exitCode, 0);
  const auto checked = setup.host({plain.string(), "-c", "QVSDBCONNECT", "-c",
                                   "QVSREPORTEXECSILENT\n" + (setup / "out/report.rpt").string(), "-c", "QVSQUICKCHECK"},
                                  setup.loginAnswers() + "window 4337\nshow\nclick IDOK\n");
  ASSERT_EQ(checked.exitCode, 0) << checked.out << checked.err;
  EXPECT_EQ(DrawingLines(setup).at(scaled.string()), scaled.string() + ", 2, 1, 0, 100.00,\r") << "the report ran";
  EXPECT_NE(checked.out.find("1 of 1 conforming feature"), std::string::npos) << checked.out;
}

}  // namespace

namespace {

// A new report in a folder whose name holds ".rpt": its output file is the report's own name
// with the extension ".ccr", in the same folder, and the run writes it there.
TEST(ReportRunE2E, ANewReportsOutputReplacesOnlyTheReportFilesExtension) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.corpusCopy("colors.dxf");
  const fs::path folder = setup / "out/weekly.rpt.d";
  fs::create_directories(folder);
  const auto result = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSSIMPLEREPORTEDIT", drawing.string()},
                                 setup.loginAnswers("admin") + "window 5464\nselect 4162 \"New...\"\nfile \"" +
                                     (folder / "demo.rpt").string() + "\"\nclick 5480\nclick 4208\nfile \"" +
                                     drawing.string() + "\"\nclose\nwindow 5464\nshow\nclick 4181\nwindow 205\nclose\n");
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_NE(result.out.find("\"" + (folder / "demo.ccr").string() + "\""), std::string::npos) << result.out;
  EXPECT_TRUE(fs::exists(folder / "demo.ccr"));
  EXPECT_FALSE(fs::exists(setup / "out/weekly.ccr.d"));
}

// The silent report over a summary in a folder whose name holds ".ccr": the result archive and
// the CSV summary are written side by side in that folder, only the file's extension differing.
TEST(ReportRunE2E, TheSilentReportsSummaryReplacesOnlyTheArchivesExtension) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.corpusCopy("colors.dxf");
  const fs::path folder = setup / "out/weekly.ccr.d", rpt = setup / "out/weekly.rpt";
  fs::create_directories(folder);
  CReportSpec spec;
  spec.database = L"Standards";
  spec.featureTables = {L"Demo"};
  spec.summaryFile = CString((folder / "demo.csv").wstring().c_str());
  spec.files[CString(nw::wideFromPath(drawing).c_str())] = {};
  ASSERT_TRUE(spec.SaveToXml(CString(rpt.wstring().c_str())));
  const auto result = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSREPORTEXECSILENT\n" + rpt.string(), drawing.string()},
                                 setup.loginAnswers());
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_TRUE(fs::exists(folder / "demo.ccr"));
  EXPECT_NE(Contents(folder / "demo.csv").find("colors.dxf"), std::string::npos);
}

}  // namespace

namespace {

// A report specification kept as its author wrote it (a comment, tabs, one element on a line):
// opening it in the settings window and running it leaves the file byte for byte as it was, so
// a run is no change in a shared or versioned folder; an edit before the run is saved.
TEST(ReportRunE2E, RunningAnOpenedReportRewritesItsFileOnlyWhenSomethingWasEdited) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.corpusCopy("colors.dxf");
  const fs::path rpt = setup / "out/weekly.rpt";
  const std::string written =
      "<?xml version=\"1.0\"?>\n<!-- weekly check of the site plans -->\n<normwright-report>\n"
      "\t<version>7.7</version>\n\t<standard>\n\t\t<branding useForStandard=\"no\" skipIfNotPresent=\"no\"/>\n"
      "\t\t<database type=\"name\">Standards</database>\n\t\t<feature-tables><table name=\"Demo\"/></feature-tables>\n"
      "\t</standard>\n\t<files>\n\t\t<file path=\"" + drawing.string() + "\"/>\n\t</files>\n"
      "\t<results>\n\t\t<summaryfile>" + (setup / "out/weekly.ccr").string() + "</summaryfile>\n"
      "\t\t<conform-statistics/>\n\t</results>\n\t<ScanType codes=\"0,1\"/>\n"
      "\t<AcadSysVarChecking checksysvar=\"0\" sysvarlist=\"\"/>\n</normwright-report>\n";
  struct Case {
    const char* name;
    std::string edit;  // steps in the settings window before Run
    bool rewritten;
  };
  const std::vector<Case> cases = {
      {"nothing edited", "", false},
      {"the drawing's branding chosen", "check 4148\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nwtest::writeText(rpt, written);
    fs::remove(setup / "out/weekly.ccr");
    const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSSIMPLEREPORTEDIT", drawing.string()},
                                setup.loginAnswers("admin") + "window 5464\nselect 4162 \"Open...\"\nfile \"" +
                                    rpt.string() + "\"\n" + c.edit + "click 4181\nwindow 205\nclose\n");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(fs::exists(setup / "out/weekly.ccr"));
    const std::string now = Contents(rpt);
    if (!c.rewritten) {
      EXPECT_EQ(now, written);
    } else {
      EXPECT_NE(now.find("useForStandard=\"yes\""), std::string::npos) << now;
      EXPECT_NE(now.find("codes=\"0,1\""), std::string::npos) << now;
    }
  }
}

// The report settings palette (the settings window of the earlier version): a scan type ticked
// off in its list, as the space bar does it, makes the report edited, so Save is offered and
// writes the file with only that setting changed, instead of Save staying unavailable and the
// tick being lost when another report is chosen; opening the report is no edit.
TEST(ReportRunE2E, AScanTypeTickedOffInThePaletteIsAnEditSaveWrites) {
  const nwtest::DefaultSetup setup;
  const auto config = setup / "server/config/AutoCAD.cfg";
  nwtest::writeText(config, nwtest::readText(config) + "_NORMWRIGHT_REPORTSETTINGS_NEWVERSION=0\n");
  CReportSpec spec;
  spec.database = L"Standards";
  spec.featureTables = {L"Demo"};
  spec.scanTypes = {0, 1, 3, 6, 7, 8, 9};
  spec.summaryFile = CString((setup / "out/weekly.ccr").wstring().c_str());
  spec.files[CString(setup.corpusCopy("colors.dxf").wstring().c_str())] = {};
  const fs::path rpt = setup / "out/weekly.rpt";
  ASSERT_TRUE(spec.SaveToXml(CString(rpt.wstring().c_str())));
  const std::string before = Contents(rpt);
  const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSSIMPLEREPORTEDIT"},
                              setup.loginAnswers("admin") + "window 4095\nselect 4162 \"Open...\"\nfile \"" +
                                  rpt.string() + "\"\nshow\nuncheck 4738 5\nclick 4179\nwindow \"Normwright Reports\"\nclose\n");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  // Opened and shown, the report is not yet edited.
  EXPECT_NE(run.out.find("4179 Button \"SAVEBMP|Save changes\" (disabled)"), std::string::npos) << run.out;
  std::string expected = before;
  const std::string codes = "codes=\"0,1,3,6,7,8,9\"";
  ASSERT_NE(expected.find(codes), std::string::npos) << expected;
  expected.replace(expected.find(codes), codes.size(), "codes=\"0,1,3,6,7,9\"");
  EXPECT_EQ(Contents(rpt), expected);
}

// A report whose output file is the report file itself, as a report named "WEEKLY.RPT" got it
// from the earlier case-sensitive extension swap, or a drawing the report checks: Run refuses,
// naming the file, and the run fails, instead of asking to overwrite the "output file" and
// writing the results over the report or the drawing.
TEST(ReportRunE2E, RunNeverWritesTheResultsOverTheReportFile) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.corpusCopy("colors.dxf");
  const std::string drawingBytes = Contents(drawing);
  const fs::path rpt = setup / "out/WEEKLY.RPT";
  struct Case {
    const char* name;
    fs::path output;
    const char* refusal;
  };
  for (const Case& c : {Case{"the report", rpt, "' is the report file itself."},
                        Case{"a drawing", drawing, "' is a drawing of the report."}}) {
    SCOPED_TRACE(c.name);
    const auto spec = nwtest::runPython(nwtest::sourceDir() / "data/demo/write_spec.py",
                                        {rpt.string(), c.output.string(), "Standards", "Demo", drawing.string()});
    ASSERT_EQ(spec.exitCode, 0) << spec.out << spec.err;
    const std::string written = Contents(rpt);
    const std::string refusal = "Output file '" + c.output.string() + c.refusal;
    const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSSIMPLEREPORTEDIT", drawing.string()},
                                setup.loginAnswers("admin") + "window 5464\nselect 4162 \"Open...\"\nfile \"" +
                                    rpt.string() + "\"\nclick 4181\nmsgbox ok \"" + refusal + "\"\nclose\n");
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.err.find("nwhost: command \"(idle)\" in colors.dxf: " + refusal), std::string::npos) << run.err;
    EXPECT_EQ(Contents(rpt), written);
    EXPECT_EQ(Contents(drawing), drawingBytes);
    EXPECT_EQ(nwtest::namesIn(setup / "out"), std::vector<std::string>{"WEEKLY.RPT"});
  }
}

// A report listing a drawing in a spelling other than the one the files dialog shows (a folder
// written with "//", as a script joining paths gives it): Remove takes the drawing out of the
// list and the saved report, instead of leaving both as they were, and Add File(s) of the
// drawing adds nothing, instead of a second entry the run scans again.
TEST(ReportRunE2E, ADrawingListedInAnotherSpellingIsOneEntryOfTheFilesDialog) {
  const nwtest::DefaultSetup setup;
  const fs::path colors = setup.corpusCopy("colors.dxf"), text = setup.corpusCopy("text.dxf");
  const fs::path rpt = setup / "out/site.rpt";
  const std::string doubled = (setup / "in").string() + "//colors.dxf";
  struct Case {
    const char* name;
    std::string steps;  // in the files dialog
    const char* rows;   // the dialog's list after them
    int listed;         // times the saved report names colors.dxf
  };
  const std::vector<Case> cases = {
      {"remove", "select 4176 0\nclick 4154\n", "4176 SysListView32 1 rows", 0},
      {"add", "click 4208\nfile \"" + colors.string() + "\"\n", "4176 SysListView32 2 rows", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto spec = nwtest::runPython(nwtest::sourceDir() / "data/demo/write_spec.py",
                                        {rpt.string(), (setup / "out/site.ccr").string(), "Standards", "Demo", doubled,
                                         text.string()});
    ASSERT_EQ(spec.exitCode, 0) << spec.out << spec.err;
    const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSSIMPLEREPORTEDIT", colors.string()},
                                setup.loginAnswers("admin") + "window 5464\nselect 4162 \"Open...\"\nfile \"" +
                                    rpt.string() + "\"\nclick 5480\nwindow 5481\n" + c.steps +
                                    "show\nclose\nwindow 5464\nclick 4179\n");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find(c.rows), std::string::npos) << run.out;
    const std::string saved = Contents(rpt);
    int listed = 0;
    for (std::size_t at = saved.find("colors.dxf"); at != std::string::npos; at = saved.find("colors.dxf", at + 1))
      ++listed;
    EXPECT_EQ(listed, c.listed) << saved;
    EXPECT_NE(saved.find(text.string()), std::string::npos) << saved;
  }
}

// Run refused in the report settings, for no report, a report without drawings or no drawing
// open (reports read the drawings through an open one): the box says why, as before, and the run
// fails with it, instead of ending as a finished run that wrote nothing.
TEST(ReportRunE2E, ARefusedRunFailsTheRun) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.corpusCopy("colors.dxf");
  const fs::path rpt = setup / "out/site.rpt", empty = setup / "out/empty.rpt";
  for (const auto& [path, files] : {std::pair{rpt, std::vector<std::string>{drawing.string()}},
                                    std::pair{empty, std::vector<std::string>{}}}) {
    std::vector<std::string> args = {path.string(), (setup / "out/site.ccr").string(), "Standards", "Demo"};
    args.insert(args.end(), files.begin(), files.end());
    const auto spec = nwtest::runPython(nwtest::sourceDir() / "data/demo/write_spec.py", args);
    ASSERT_EQ(spec.exitCode, 0) << spec.out << spec.err;
  }
  struct Case {
    const char* name;
    std::vector<std::string> drawings;  // opened in the host
    std::string open;                   // steps choosing the report
    std::string refusal;
  };
  const std::vector<Case> cases = {
      {"no report", {drawing.string()}, "", "Run failed. No report file specification is present."},
      {"no drawings", {drawing.string()}, "select 4162 \"Open...\"\nfile \"" + empty.string() + "\"\n",
       "Your file list is empty. You need to include at least one file."},
      {"no drawing open", {}, "select 4162 \"Open...\"\nfile \"" + rpt.string() + "\"\n",
       "There is no active drawing."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"-c", "QVSDBCONNECT", "-c", "QVSSIMPLEREPORTEDIT"};
    args.insert(args.end(), c.drawings.begin(), c.drawings.end());
    const auto run = setup.host(args, setup.loginAnswers("admin") + "window 5464\n" + c.open + "click 4181\nmsgbox ok \"" +
                                          c.refusal + "\"\nclose\n");
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.err.find(c.refusal), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("step"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(setup / "out/site.ccr"));
  }
}

// "Open..." in the report settings of a file that is no report: its box says it is invalid, as
// before, the window stays open without it, and the command fails naming the file, as a report
// given to a command does, instead of ending as a finished run.
TEST(ReportRunE2E, OpeningAFileThatIsNoReportFailsTheCommand) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.corpusCopy("colors.dxf"), bad = setup / "in/bad.rpt";
  nwtest::writeText(bad, "<normwright-report><files>\n");
  const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSSIMPLEREPORTEDIT", drawing.string()},
                              setup.loginAnswers("admin") + "window 5464\nselect 4162 \"Open...\"\nfile \"" +
                                  bad.string() + "\"\nmsgbox ok \"Invalid report file.\"\nwindow 5464\nshow\nclose\n");
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_NE(run.err.find("Invalid report file. " + bad.string()), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("step"), std::string::npos) << run.err;
  const std::size_t shown = run.out.rfind("window 5464");
  ASSERT_NE(shown, std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("bad.rpt", shown), std::string::npos) << run.out;
}

// Run whose output cannot be written, in a folder that is not there or with a folder where its
// result file goes: the box names the file, as before, and the run fails with it, instead of
// ending as a finished run that wrote no results.
TEST(ReportRunE2E, ARunThatCannotWriteItsOutputFailsTheRun) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.corpusCopy("colors.dxf");
  const fs::path nowhere = setup / "out/no such folder/site.csv", blocked = setup / "out/site.csv";
  fs::create_directories(setup / "out/site.ccr");
  struct Case {
    const char* name;
    fs::path output;
    std::string refusal;
  };
  const std::vector<Case> cases = {
      {"missing folder", nowhere, "Can't open output file '" + nowhere.string() + "'"},
      {"result file a folder", blocked, "Cannot write the report results " + (setup / "out/site.ccr").string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path rpt = setup / "in/site.rpt";
    const auto spec = nwtest::runPython(nwtest::sourceDir() / "data/demo/write_spec.py",
                                        {rpt.string(), c.output.string(), "Standards", "Demo", drawing.string()});
    ASSERT_EQ(spec.exitCode, 0) << spec.out << spec.err;
    const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSSIMPLEREPORTEDIT", drawing.string()},
                                setup.loginAnswers("admin") + "window 5464\nselect 4162 \"Open...\"\nfile \"" +
                                    rpt.string() + "\"\nclick 4181\nmsgbox ok \"" + c.refusal + "\"\nclose\n");
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.err.find("nwhost: command \"(idle)\" in colors.dxf: " + c.refusal), std::string::npos) << run.err;
    EXPECT_EQ(nwtest::namesIn(setup / "out"), std::vector<std::string>{"site.ccr"});
    EXPECT_TRUE(fs::is_empty(setup / "out/site.ccr"));
  }
}

// Run over a report naming a feature table the standard does not hold, or a data source the run
// cannot switch to: the box names it, the results still show the drawing's status, and the run
// fails naming it, as the silent run does, instead of ending as a finished run.
TEST(ReportRunE2E, ARunOverAFeatureTableThatIsNotThereFailsTheRun) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.corpusCopy("colors.dxf");
  const fs::path rpt = setup / "in/site.rpt";
  struct Case {
    const char *dataSource, *table;
    std::string failure, status;
  };
  for (const Case& c :
       {Case{"Standards", "NoSuch", "The feature table 'NoSuch' is missing from the standards database or cannot be read.",
             "Can Not Find Standard"},
        Case{"Nowhere", "Demo", "Can not switch to standard :Nowhere", "Can Not Login To Standard"}}) {
    SCOPED_TRACE(c.failure);
    const auto spec = nwtest::runPython(nwtest::sourceDir() / "data/demo/write_spec.py",
                                        {rpt.string(), (setup / "out/site.ccr").string(), c.dataSource, c.table,
                                         drawing.string()});
    ASSERT_EQ(spec.exitCode, 0) << spec.out << spec.err;
    fs::remove(setup / "out/site.ccr");
    const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSSIMPLEREPORTEDIT", drawing.string()},
                                setup.loginAnswers("admin") + "window 5464\nselect 4162 \"Open...\"\nfile \"" +
                                    rpt.string() + "\"\nclick 4181\nmsgbox ok \"" + c.failure +
                                    "\"\nwindow 205\nshow\nclose\nwindow 5464\nclose\n");
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.err.find("nwhost: command \"(idle)\" in colors.dxf: " + c.failure), std::string::npos) << run.err;
    EXPECT_NE(run.out.find(c.status), std::string::npos) << run.out;
  }
}

// The report run from the command line, silent or not, over a report without drawings, without
// an output file, or naming a data source the run cannot switch to: the first two are refused
// before anything is checked, as the report settings' Run refuses the first (the box of the run
// that shows boxes), and nothing is written; the third writes the drawing's results with their
// status, says which standard it could not use, and fails, as a feature table that is not there
// does. Each ended as a finished run before.
TEST(ReportRunE2E, ACommandLineRunOverNoDrawingsNoOutputOrAStandardItCannotReachFails) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.corpusCopy("colors.dxf");
  const std::string output = (setup / "out/site.csv").string();
  struct Case {
    const char* name;
    const char* command;
    std::vector<std::string> spec;  // after the report's path: output, data source, tables, drawings
    std::string steps;              // answering the run's boxes
    std::string failure;
    bool writes;  // the results and the summary
  };
  const std::string empty = "Your file list is empty. You need to include at least one file.";
  const std::string unreachable = "Can not switch to standard :Nowhere";
  const std::vector<Case> cases = {
      {"silent, no drawings", "QVSREPORTEXECSILENT", {output, "Standards", "Demo"}, "", empty, false},
      {"no drawings", "QVSSIMPLEREPORT", {output, "Standards", "Demo"}, "msgbox ok \"" + empty + "\"\n", empty, false},
      {"silent, no output", "QVSREPORTEXECSILENT", {"", "Standards", "Demo", drawing.string()}, "",
       "The report names no output file: nothing was written.", false},
      {"silent, no such standard", "QVSREPORTEXECSILENT", {output, "Nowhere", "Demo", drawing.string()}, "",
       unreachable, true},
      {"no such standard", "QVSSIMPLEREPORT", {output, "Nowhere", "Demo", drawing.string()}, "", unreachable, true},
  };
  const fs::path rpt = setup / "in/site.rpt";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(output);
    fs::remove(setup / "out/site.ccr");
    std::vector<std::string> args = {rpt.string()};
    args.insert(args.end(), c.spec.begin(), c.spec.end());
    ASSERT_EQ(nwtest::runPython(nwtest::sourceDir() / "data/demo/write_spec.py", args).exitCode, 0);
    const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", std::string(c.command) + "\n" + rpt.string()},
                                setup.loginAnswers() + c.steps);
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.err.find(c.failure), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("step"), std::string::npos) << run.err;
    EXPECT_EQ(fs::exists(output), c.writes);
    if (c.writes) {
      EXPECT_NE(run.out.find("colors.dxf: Can Not Login To Standard"), std::string::npos) << run.out;
    }
  }
}

// The command-line text report over a report whose output file is the report file itself, or a
// drawing the report checks (named in another spelling too): refused before anything is checked,
// naming the file, as the report settings' Run refuses it, and the run fails; report and drawing
// stay byte for byte. Before, the text report was written over either, as a finished run.
TEST(ReportRunE2E, ATextReportNeverWritesOverTheReportOrItsDrawings) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.corpusCopy("colors.dxf"), rpt = setup / "in/site.rpt";
  const std::string drawingBytes = Contents(drawing);
  struct Case {
    const char* name;
    std::string output;
    const char* refusal;
  };
  const std::vector<Case> cases = {
      {"the report", rpt.string(), "' is the report file itself. Please choose another output file."},
      {"a drawing", drawing.string(), "' is a drawing of the report. Please choose another output file."},
      {"a drawing in another spelling", (setup / "in/./colors.dxf").string(),
       "' is a drawing of the report. Please choose another output file."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(nwtest::runPython(nwtest::sourceDir() / "data/demo/write_spec.py",
                                {rpt.string(), c.output, "Standards", "Demo", drawing.string()})
                  .exitCode,
              0);
    const std::string written = Contents(rpt);
    const std::string refusal = "Output file '" + c.output + c.refusal;
    const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSSIMPLEREPORT\n" + rpt.string()},
                                setup.loginAnswers() + "msgbox ok \"" + refusal + "\"\n");
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.err.find(refusal), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("colors.dxf: Ok"), std::string::npos) << "nothing is checked\n" << run.out;
    EXPECT_EQ(Contents(rpt), written);
    EXPECT_EQ(Contents(drawing), drawingBytes);
  }
}

// The figures of a run over a drawing one element short of 100 % (20,000 of 20,001 conforming):
// the command line, the CSV summary and the text report show it cut to two decimals, 99.99,
// never 100.00.
TEST(ReportRunE2E, AFigureShortOf100PercentNeverShows100) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = demoreport::OneElementShortDrawing(setup);
  const struct {
    const char* command;
    const char* output;
    std::vector<std::string> lines;  // in the output file
  } cases[] = {
      {"QVSREPORTEXECSILENT", "out/plan.csv", {drawing.string() + ", 0, 20001, 1, 99.99,"}},
      {"QVSSIMPLEREPORT",
       "out/plan.txt",
       {drawing.string() + ",0,20001,20000,99.99%,2,", "SUMMARY,0,20001,20000,99.99%,2", "Model,20001,20000,99.99%,",
        "SUM,20001,20000,99.99"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const fs::path rpt = setup / "in/plan.rpt", output = setup / c.output;
    ASSERT_EQ(nwtest::runPython(nwtest::sourceDir() / "data/demo/write_spec.py",
                                {rpt.string(), output.string(), "Standards", "Demo", drawing.string()})
                  .exitCode,
              0);
    const auto run =
        setup.host({"-c", "QVSDBCONNECT", "-c", std::string(c.command) + "\n" + rpt.string()}, setup.loginAnswers());
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find(drawing.string() + ": Ok, conformance 99.99%, 1 element errors"), std::string::npos)
        << run.out;
    const std::string text = nwtest::readText(output);
    for (const std::string& line : c.lines) EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  }
}

// A report that asks for system-variable checks from a list that cannot be read (not there, a
// folder, a file that is no check list: not XML, cut short, nested beyond reading, empty,
// another document): the run
// writes the drawing's results, says the list was not read, and fails, instead of passing for a
// run with the checks done.
TEST(ReportRunE2E, ASystemVariableCheckListThatCannotBeReadFailsTheRun) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.corpusCopy("colors.dxf"), rpt = setup / "in/site.rpt";
  const std::string output = (setup / "out/site.csv").string();
  fs::create_directories(setup / "in/folder.xml");
  nwtest::writeText(setup / "in/garbage.xml", "LTSCALE INT = 1\n");
  nwtest::writeText(setup / "in/cut.xml",
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<AutoCADSystemVariableCheck>\n<AcadCheckRecord>"
                    "<VariableName>LTSCALE</VariableName><VariableType>REAL</VariableType>"
                    "<CompareOperation>=</CompareOperation><CompareTo>1</CompareTo><Importance>3</Importance>"
                    "</AcadCheckRecord>\n<AcadCheckRecord><VariableName>LUP");
  std::string deep = "<?xml version=\"1.0\"?>\n<AutoCADSystemVariableCheck>\n<AcadCheckRecord>"
                     "<VariableName>LTSCALE</VariableName><VariableType>REAL</VariableType>"
                     "<CompareOperation>=</CompareOperation><CompareTo>1</CompareTo><Importance>3</Importance>"
                     "</AcadCheckRecord>\n<Notes>";
  for (int i = 0; i < 20000; ++i) deep += "<n>";
  for (int i = 0; i < 20000; ++i) deep += "</n>";
  nwtest::writeText(setup / "in/deep.xml", deep + "</Notes>\n</AutoCADSystemVariableCheck>\n");
  nwtest::writeText(setup / "in/empty.xml", "");
  ASSERT_EQ(nwtest::runPython(nwtest::sourceDir() / "data/demo/write_spec.py",
                              {rpt.string(), output, "Standards", "Demo", drawing.string()})
                .exitCode,
            0);
  const std::string written = nwtest::readText(rpt);
  for (const std::string command : {"QVSREPORTEXECSILENT", "QVSSIMPLEREPORT"}) {
    for (const fs::path& list : {setup / "in/gone.xml", setup / "in/folder.xml", setup / "in/garbage.xml",
                                 setup / "in/cut.xml", setup / "in/deep.xml", setup / "in/empty.xml", rpt}) {
      SCOPED_TRACE(command + " " + list.string());
      std::string text = written;
      const std::string off = "checksysvar=\"0\" sysvarlist=\"\"";
      ASSERT_NE(text.find(off), std::string::npos) << text;
      nwtest::writeText(rpt, text.replace(text.find(off), off.size(),
                                          "checksysvar=\"1\" sysvarlist=\"" + list.string() + "\""));
      fs::remove(output);
      const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", command + "\n" + rpt.string()}, setup.loginAnswers());
      EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
      EXPECT_NE(run.err.find("Cannot read the system variable check list " + list.string() + "."), std::string::npos)
          << run.err;
      EXPECT_TRUE(fs::exists(output));
    }
  }
  // A list written by hand without the XML declaration is still a list, and so is one saved in
  // UTF-16 (as Windows editors save "Unicode") or declared in Windows-1252.
  const std::string list = "<AutoCADSystemVariableCheck><AcadCheckRecord><VariableName>LTSCALE</VariableName>"
                           "<VariableType>REAL</VariableType><CompareOperation>=</CompareOperation>"
                           "<CompareTo>1</CompareTo><Importance>3</Importance></AcadCheckRecord>"
                           "</AutoCADSystemVariableCheck>";
  std::string utf16 = "\xFF\xFE";
  for (const char c : "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n" + list) utf16 += {c, '\0'};
  const std::vector<std::pair<fs::path, std::string>> lists = {
      {setup / "in/plain.xml", list},
      {setup / "in/unicode.xml", utf16},
      {setup / "in/ansi.xml", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<!-- r\xE9vis\xE9 -->\n" + list},
  };
  for (const auto& [file, bytes] : lists) {
    SCOPED_TRACE(file.string());
    nwtest::writeText(file, bytes);
    std::string text = written;
    const std::string off = "checksysvar=\"0\" sysvarlist=\"\"";
    nwtest::writeText(rpt, text.replace(text.find(off), off.size(),
                                        "checksysvar=\"1\" sysvarlist=\"" + file.string() + "\""));
    const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSREPORTEXECSILENT\n" + rpt.string()}, setup.loginAnswers());
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  }
}

}  // namespace
