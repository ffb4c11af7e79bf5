// The custom report as the demo user runs it from the default set-up: drawings and a check
// definition file chosen in the settings dialog, Run (which asks to save the settings first),
// the results window, and its Excel export into a copy of the installed template (its sheets and
// labels kept, the macro-enabled type too), read with openpyxl. Settings, results or an export
// that cannot be written fail the run; an earlier export is kept.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/checkscripts.h"
#include "tests/support/defaultsetup.h"
#include "tests/support/testenv.h"

namespace {

// Two LISP checks: one reports the drawing's name with details, one echoes its argument.
constexpr const char* kChecks =
    "(defun c:nwdrawingname ( / )\n"
    "  (setvar \"USERS3\" (strcase (getvar \"DWGNAME\")))\n"
    "  (setvar \"USERS4\" \"<comment>Named</comment><moreinformation>DWGNAME</moreinformation>\")\n"
    "  (princ))\n"
    "(defun c:nwecho (given / )\n"
    "  (setvar \"USERS3\" (strcat \"Echo \" given))\n"
    "  (princ))\n";

std::string checkDefinitions(const std::string& folder) {
  return "[general]\nReportName=Demo checks\n[foldershortcuts]\n%CHECKS%=" + folder +
         "\n[customcheckdef]\nDrawing;SECTION_HEADER\n"
         "Drawing name;%CHECKS%/checks.lsp;nwdrawingname;\n"
         "Echo;%CHECKS%/checks.lsp;nwecho;\"x\"\n";
}

// The demo checks written into the set-up's input folder; their definitions file.
std::filesystem::path writeDemoChecks(const nwtest::DefaultSetup& setup) {
  nwtest::writeText(setup / "in/checks.lsp", kChecks);
  nwtest::writeText(setup / "in/checks.ini", checkDefinitions((setup / "in").string()));
  return setup / "in/checks.ini";
}

// The custom report run over two drawings with the checks `definitions` defines, up to the
// results window shown, the settings saved to `settings` when Run asks for them. The steps in
// that window follow.
std::string runToResults(const nwtest::DefaultSetup& setup, const std::filesystem::path& first,
                         const std::filesystem::path& second, const std::filesystem::path& definitions,
                         const std::filesystem::path& settings) {
  return setup.loginAnswers() +
         // The drawings: Add File(s) takes existing files without asking.
         "window 5735\nclick 5739\nwindow 5481\nclick 4208\n"
         "file \"" + first.string() + "\" \"" + second.string() + "\"\nclose\n"
         "window 5735\nclick 5742\nfile \"" + definitions.string() + "\"\n"
         // Run asks for the settings file first.
         "click 5736\nmsgbox ok \"You must save report settings file before you run check.\"\n"
         "file \"" + settings.string() + "\"\nwindow 5700\nshow\n";
}

// Lists every cell comment and every right border of a workbook's first sheet, one a line.
std::string commentsAndBorders(const std::filesystem::path& workbook) {
  return nwtest::runProgram("/usr/bin/python3",
                            {"-c",
                             "import sys, openpyxl\n"
                             "sheet = openpyxl.load_workbook(sys.argv[1], keep_vba=True).worksheets[0]\n"
                             "for row in sheet.iter_rows():\n"
                             "  for c in row:\n"
                             "    if c.comment: print('comment', c.coordinate, c.comment.text)\n"
                             "    if c.border.right.style: print('border', c.coordinate, c.border.right.style)\n",
                             workbook.string()})
      .out;
}

TEST(CustomReportE2E, RunSavesTheSettingsShowsTheResultsAndExportsThemIntoTheTemplate) {
  const nwtest::DefaultSetup setup;
  const auto colors = setup.corpusCopy("colors.dxf");
  const auto text = setup.corpusCopy("text.dxf");
  const auto settings = setup / "out/demo.crs";
  const auto workbook = setup / "out/demo.xlsm";
  const std::string answers =
      runToResults(setup, colors, text, writeDemoChecks(setup), settings) + "click 5763\nfile \"" + workbook.string() + "\"\n";
  const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSCUSTOMREPORT"}, answers);
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const std::string settingsText = nwtest::readText(settings);
  EXPECT_FALSE(settingsText.empty());
  const auto shown = run.out.substr(run.out.find("window 5700 \"Custom report results\""));
  for (const char* line : {"5708 Static \"Demo checks\"", "5762 Static \"demo.crs (in ",
                           "columns: \"File name\" | \"\" | \"Drawing name\" | \"Echo\"",
                           "\"colors.dxf\" {", "\"text.dxf\" {", "\"Echo x\" {"})
    EXPECT_NE(shown.find(line), std::string::npos) << line << "\n" << shown;

  const nwtest::RunResult dump = nwtest::xlsxDump(workbook);
  ASSERT_EQ(dump.exitCode, 0) << dump.err;
  const std::string& json = dump.out;
  const std::size_t second = json.find("\"name\"", json.find("\"name\"") + 1);
  ASSERT_NE(second, std::string::npos) << json;
  const std::string results = json.substr(0, second), details = json.substr(second);
  // The template's sheets and labels, filled.
  EXPECT_EQ(results.find("\"name\": \"Summary\""), results.find("\"name\"")) << results;
  EXPECT_NE(details.find("\"name\": \"Details\""), std::string::npos) << details;
  for (const std::string& cell : std::vector<std::string>
       {"\"C1\": \"Report name\"", "\"C4\": \"Settings file\"", "\"D1\": \"Demo checks\"", "\"D4\": \"" + settings.string() + "\"", "\"B6\": \"Drawing\"",
        "\"A7\": \"File name\"", "\"B7\": \"Drawing name\"", "\"C7\": \"Echo\"", "\"A8\": \"colors.dxf\"",
        "\"B8\": \"COLORS.DXF\"", "\"C8\": \"Echo x\"", "\"A9\": \"text.dxf\"",
        "\"B9\": \"TEXT.DXF\"", "\"C9\": \"Echo x\"", "\"merged\": [\n    \"B6:C6\"\n   ]"})
    EXPECT_NE(results.find(cell), std::string::npos) << cell << "\n" << results;
  for (const std::string& cell : std::vector<std::string>
       {"\"A7\": \"Drawing\"", "\"A8\": \"" + colors.string() + "\"",
        "\"B8\": \"<comment>Named</comment><moreinformation>DWGNAME</moreinformation>\"",
        "\"A9\": \"" + text.string() + "\""})
    EXPECT_NE(details.find(cell), std::string::npos) << cell << "\n" << details;
  const auto types = nwtest::runProgram(
      "/usr/bin/python3", {"-c", "import sys, zipfile; print(b'macroEnabled.main+xml' in zipfile.ZipFile(sys.argv[1]).read('[Content_Types].xml'))",
                           workbook.string()});
  EXPECT_EQ(types.out, "True\n") << types.err;
  const std::string marks = commentsAndBorders(workbook);
  for (const std::string& mark : std::vector<std::string>{"comment A8 " + colors.string(), "comment A9 " + text.string(), "border C6 thin",
                                 "border C1024 thin"})
    EXPECT_NE(marks.find(mark), std::string::npos) << mark << "\n" << marks;
}

// Drawings with long names, one holding letters outside Latin-1: the export sizes the file name
// column to its widest name and then twice that, up to the widest column a sheet holds, so the
// workbook is written with each name whole, instead of the export failing with "could not be
// filled" and no workbook once a name passes about 116 characters.
TEST(CustomReportE2E, AnExportOfDrawingsWithLongNamesIsWrittenWithTheNamesWhole) {
  const nwtest::DefaultSetup setup;
  const std::string longName = "T\u00fcr \u6771\u4eac " + std::string(130, 'L') + ".dxf";
  const std::string shorter = std::string(120, 'A') + ".dxf";
  const auto first = setup / ("in/" + longName), second = setup / ("in/" + shorter);
  std::filesystem::copy_file(setup.corpusCopy("colors.dxf"), first);
  std::filesystem::copy_file(setup.corpusCopy("text.dxf"), second);
  const auto workbook = setup / "out/demo.xlsm";
  const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSCUSTOMREPORT"},
                              runToResults(setup, first, second, writeDemoChecks(setup), setup / "out/demo.crs") +
                                  "click 5763\nfile \"" + workbook.string() + "\"\n");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const auto cells = nwtest::runProgram(
      "/usr/bin/python3", {"-c",
                           "import sys, openpyxl\n"
                           "sheet = openpyxl.load_workbook(sys.argv[1], keep_vba=True).worksheets[0]\n"
                           "print(sheet['A8'].value); print(sheet['A9'].value); print(sheet.column_dimensions['A'].width)\n",
                           workbook.string()});
  ASSERT_EQ(cells.exitCode, 0) << cells.err;
  EXPECT_EQ(cells.out, shorter + "\n" + longName + "\n255.0\n");
}

// A check that keeps an entity name in a global from the first drawing and reads it in the next,
// after the first was closed: the name is refused with AutoLISP's error for a bad entity name,
// the host goes on, and the results show the check's outcome for both drawings.
TEST(CustomReportE2E, AnEntityNameKeptFromAClosedDrawingIsABadArgumentNotACrash) {
  const nwtest::DefaultSetup setup;
  const auto colors = setup.corpusCopy("colors.dxf");
  const auto text = setup.corpusCopy("text.dxf");
  const auto in = (setup / "in").string();
  nwtest::writeText(setup / "in/kept.lsp",
                    "(defun c:nwkeptname ( / )\n"
                    "  (setvar \"USERS3\" \"Kept\")\n"
                    "  (if *nwkept* (setvar \"USERS3\" (if (entget *nwkept*) \"Read\" \"Gone\")))\n"
                    "  (setq *nwkept* (entlast))\n"
                    "  (princ))\n");
  nwtest::writeText(setup / "in/kept.ini", "[general]\nReportName=Kept names\n[foldershortcuts]\n%CHECKS%=" + in +
                                               "\n[customcheckdef]\nKept name;%CHECKS%/kept.lsp;nwkeptname;\n");
  const std::string answers = runToResults(setup, colors, text, setup / "in/kept.ini", setup / "out/kept.crs");
  const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSCUSTOMREPORT"}, answers);
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("; error: bad argument type: lentityp <Entity name: "), std::string::npos) << run.out;
  const auto shown = run.out.substr(run.out.find("window 5700 \"Custom report results\""));
  EXPECT_NE(shown.find("\"colors.dxf\" {"), std::string::npos) << shown;
  EXPECT_NE(shown.find("\"text.dxf\" {"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("\"Read\""), std::string::npos) << shown;
}

// Results saved and opened again show the same drawings with their results, also for drawings
// in a folder whose name holds a comma.
TEST(CustomReportE2E, SavedResultsOpenAgainWithTheirDrawings) {
  const nwtest::DefaultSetup setup;
  const auto folder = setup / "in/Plans, 2024";
  std::filesystem::create_directories(folder);
  const auto colors = folder / "colors.dxf";
  std::filesystem::copy_file(setup.corpusCopy("colors.dxf"), colors);
  const auto text = setup.corpusCopy("text.dxf");
  const auto results = setup / "out/demo.crr";
  const std::string answers = runToResults(setup, colors, text, writeDemoChecks(setup), setup / "out/demo.crs") + "click 5757\nfile \"" +
                              results.string() + "\"\n";
  const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSCUSTOMREPORT"}, answers);
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const auto reopened = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSCUSTOMREPORT"},
                                   setup.loginAnswers() + "window 5735\nclick 5748\nmenu \"Open Existing Report Results\"\n"
                                   "file \"" + results.string() + "\"\nwindow 5700\nshow\n");
  ASSERT_EQ(reopened.exitCode, 0) << reopened.out << reopened.err;
  const auto grid = [](const std::string& out) {
    const auto at = out.find("  5701 ");
    return out.substr(at, out.find("\n  57", at + 1) - at);
  };
  // The results grid: the drawings with each check's result.
  EXPECT_EQ(grid(reopened.out), grid(run.out));
  // The selected row in the list's own selection colours, every cell of it.
  EXPECT_NE(grid(run.out).find("\"colors.dxf\" | \"\" | \"COLORS.DXF\" | \"Echo x\" {colour #4A4A4A background #C8C8FF}"),
            std::string::npos)
      << grid(run.out);
}

// Saved results whose drawing was renamed since: stepping through the entities a check found
// says in a box that the drawing cannot be opened, as the report viewer does, and the command
// fails, instead of the step doing nothing and the run ending as done.
TEST(CustomReportE2E, SteppingToAnEntityOfADrawingGoneSinceTheRunNamesItAndFails) {
  const nwtest::DefaultSetup setup;
  nwtest::writeText(setup / "in/lines.lsp",
                    "(defun c:nwfirstline ( / lines)\n"
                    "  (setq lines (ssget \"_X\" '((0 . \"LINE\"))))\n"
                    "  (setvar \"USERS3\" \"Lines\")\n"
                    "  (setvar \"USERS4\" (strcat \"<handle>\" (cdr (assoc 5 (entget (ssname lines 0)))) \"</handle>\"))\n"
                    "  (princ))\n");
  const auto definitions = setup / "in/lines.ini";
  nwtest::writeText(definitions, "[general]\nReportName=Lines\n[customcheckdef]\nFirst line;" +
                                     (setup / "in/lines.lsp").string() + ";nwfirstline;\n");
  const auto drawing = setup.corpusCopy("text.dxf");
  const auto results = setup / "out/lines.crr";
  const auto run = setup.host(
      {"-c", "QVSDBCONNECT", "-c", "QVSCUSTOMREPORT"},
      setup.loginAnswers() + "window 5735\nclick 5739\nwindow 5481\nclick 4208\nfile \"" + drawing.string() +
          "\"\nclose\nwindow 5735\nclick 5742\nfile \"" + definitions.string() +
          "\"\nclick 5736\nmsgbox ok \"You must save report settings file before you run check.\"\nfile \"" +
          (setup / "out/lines.crs").string() + "\"\nwindow 5700\nclick 5757\nfile \"" + results.string() + "\"\n");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  std::filesystem::rename(drawing, setup / "in/renamed.dxf");
  const std::string box = "Can not activate document :" + drawing.string() + ".";
  const auto stepped = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSCUSTOMREPORT"},
                                  setup.loginAnswers() + "window 5735\nclick 5748\nmenu \"Open Existing Report Results\"\n"
                                  "file \"" + results.string() + "\"\nwindow 5700\ndblclick 5701 0 1\nwindow 5717\n"
                                  "select 5718 \"Entities\"\nclick 5729\nmsgbox ok \"" + box + "\"\nwindow 5717\nshow\n");
  EXPECT_EQ(stepped.exitCode, 1) << stepped.out << stepped.err;
  EXPECT_NE(stepped.err.find("nwhost: command \"(idle)\": " + box), std::string::npos) << stepped.err;
  EXPECT_NE(stepped.out.find("5744 Static \"\""), std::string::npos) << "no entity shown\n" << stepped.out;
}

// A check whose result and details hold the results file's own markers: the saved results open
// again with the same grid and details, instead of every result reading "Error"; a results file
// of an earlier version, its details unescaped, reads as it did.
TEST(CustomReportE2E, SavedResultsHoldingTheFilesMarkersOpenAgainAsTheyWere) {
  const nwtest::DefaultSetup setup;
  nwtest::writeText(setup / "in/marks.lsp",
                    "(defun c:nwmarks ( / )\n"
                    "  (setvar \"USERS3\" \"a</result></checkdata></mapitem>b &lt;\")\n"
                    "  (setvar \"USERS4\" \"<comment>x</xmlresult></checkdata>y</comment>\")\n"
                    "  (princ))\n");
  const auto definitions = setup / "in/marks.ini";
  nwtest::writeText(definitions, "[general]\nReportName=Marks <&>\n[customcheckdef]\nMarks;" +
                                     (setup / "in/marks.lsp").string() + ";nwmarks;\n");
  const auto drawing = setup.corpusCopy("text.dxf");
  const auto results = setup / "out/marks.crr";
  const auto run = setup.host(
      {"-c", "QVSDBCONNECT", "-c", "QVSCUSTOMREPORT"},
      setup.loginAnswers() + "window 5735\nclick 5739\nwindow 5481\nclick 4208\nfile \"" + drawing.string() +
          "\"\nclose\nwindow 5735\nclick 5742\nfile \"" + definitions.string() +
          "\"\nclick 5736\nmsgbox ok \"You must save report settings file before you run check.\"\nfile \"" +
          (setup / "out/marks.crs").string() + "\"\nwindow 5700\nclick 5757\nfile \"" + results.string() + "\"\n");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const std::string earlier = (setup / "out/earlier.crr").string();
  nwtest::writeText(earlier, nwtest::asUtf16(
      "<reportname>Old</reportname>\r\n<dwgfiles>" + drawing.string() + "</dwgfiles>\r\n<checkitem><item><title>Marks"
      "</title>\r\n<type>LSP</type>\r\n<sectionheader>false</sectionheader>\r\n<loaded>true</loaded>\r\n</item>\r\n"
      "</checkitem>\r\n<batchresults><mapresult><mapitem><filename>" + drawing.string() +
      "</filename>\r\n<checkdata><name>Marks</name>\r\n<result>plain</result>\r\n<xmlresult><comment>Named</comment>"
      "</xmlresult>\r\n<checksuccess>true</checksuccess>\r\n<sectionheader>false</sectionheader>\r\n</checkdata>\r\n"
      "</mapitem>\r\n</mapresult>\r\n</batchresults>\r\n"));
  struct Case {
    std::string file, cell, comment;
  };
  for (const Case& c : {Case{results.string(), "\"a</result></checkdata></mapitem>b &lt;\"", "x</xmlresult></checkdata>y"},
                        Case{earlier, "\"plain\"", "Named"}}) {
    SCOPED_TRACE(c.file);
    const auto reopened = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSCUSTOMREPORT"},
                                     setup.loginAnswers() + "window 5735\nclick 5748\nmenu \"Open Existing Report Results\"\n"
                                     "file \"" + c.file + "\"\nwindow 5700\nshow\ndblclick 5701 0 1\nwindow 5717\nshow\nclose\n");
    ASSERT_EQ(reopened.exitCode, 0) << reopened.out << reopened.err;
    EXPECT_NE(reopened.out.find("\"text.dxf\" | " + c.cell), std::string::npos) << reopened.out;
    EXPECT_NE(reopened.out.find("5719 Edit \"" + c.comment + "\""), std::string::npos) << reopened.out;
  }
}

// Folder shortcuts of which one is the start of another (DIR and DIR2): a check line naming DIR2
// takes DIR2's folder, so its module loads and the check runs, instead of DIR's folder followed
// by "2", where no module is.
TEST(CustomReportE2E, AFolderShortcutThatStartsAnotherLeavesTheLongerOneItsFolder) {
  const nwtest::DefaultSetup setup;
  writeDemoChecks(setup);
  const auto definitions = setup / "in/shortcuts.ini";
  nwtest::writeText(definitions, "[general]\nReportName=Shortcuts\n[foldershortcuts]\nDIR=" + (setup / "nowhere").string() +
                                     "\nDIR2=" + (setup / "in").string() +
                                     "\n[customcheckdef]\nEcho;DIR2/checks.lsp;nwecho;\"x\"\n");
  const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSCUSTOMREPORT"},
                              runToResults(setup, setup.corpusCopy("colors.dxf"), setup.corpusCopy("text.dxf"),
                                           definitions, setup / "out/shortcuts.crs"));
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const auto shown = run.out.substr(run.out.find("window 5700 \"Custom report results\""));
  EXPECT_NE(shown.find("\"Echo x\" {"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("\"Error\" {"), std::string::npos) << shown;
}

// A run in which no drawing opens (settings naming a drawing that is gone) saves its results,
// and those results open again: no row, and the drawing among the files not loaded with why,
// instead of "Error reading result file" for a file the system wrote itself.
TEST(CustomReportE2E, ResultsOfARunThatOpenedNoDrawingOpenAgain) {
  const nwtest::DefaultSetup setup;
  const auto gone = setup / "in/gone.dxf", settings = setup / "out/gone.crs", results = setup / "out/gone.crr";
  const std::string text = "<customreportsettings><dwgfiles><file>" + gone.string() +
                           "</file>\r\n</dwgfiles>\r\n<checkdefinitionfile>" + writeDemoChecks(setup).string() +
                           "</checkdefinitionfile>\r\n</customreportsettings>\r\n";
  nwtest::writeText(settings, nwtest::asUtf16(text));  // the paths are ASCII
  const std::string open = setup.loginAnswers() + "window 5735\nclick 5748\n";
  const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSCUSTOMREPORT"},
                              open + "menu \"Open Custom Report Settings File\"\nfile \"" + settings.string() +
                                  "\"\nclick 5736\nwindow 5700\nclick 5757\nfile \"" + results.string() + "\"\n");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const auto reopened = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSCUSTOMREPORT"},
                                   open + "menu \"Open Existing Report Results\"\nfile \"" + results.string() +
                                       "\"\nwindow 5700\nshow\nclick 5705\nshow\nclose\n");
  EXPECT_EQ(reopened.exitCode, 0) << reopened.out << reopened.err;
  EXPECT_EQ(reopened.out.find("Error reading result file"), std::string::npos) << reopened.out;
  EXPECT_NE(reopened.out.find("5701 SysListView32 0 rows"), std::string::npos) << reopened.out;
  EXPECT_NE(reopened.out.find(gone.string() + " : Cannot open file"), std::string::npos) << reopened.out;
}

}  // namespace

namespace {

// Two drawings whose names differ only in case are both added to a custom report and both
// checked; a second spelling that has no file of its own adds nothing.
TEST(CustomReportE2E, DrawingsWhoseNamesDifferOnlyInCaseAreEachChecked) {
  struct Case {
    const char* name;
    bool secondFile;                // in/Colors.dxf is a drawing of its own
    std::vector<std::string> rows;  // the drawings of the results grid
    std::vector<std::string> absent;
  };
  const std::vector<Case> cases = {
      {"two drawings", true, {"\"colors.dxf\" {", "\"Colors.dxf\" {"}, {}},
      {"one drawing in two spellings", false, {"\"colors.dxf\" {"}, {"\"Colors.dxf\" {"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const nwtest::DefaultSetup setup;
    const auto colors = setup.corpusCopy("colors.dxf");
    const auto second = setup / "in/Colors.dxf";
    if (c.secondFile) std::filesystem::rename(setup.corpusCopy("text.dxf"), second);
    const auto settings = setup / "out/demo.crs";
    const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSCUSTOMREPORT"},
                                runToResults(setup, colors, second, writeDemoChecks(setup), settings));
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    const auto shown = run.out.substr(run.out.find("window 5700 \"Custom report results\""));
    for (const std::string& row : c.rows) EXPECT_NE(shown.find(row), std::string::npos) << row << "\n" << shown;
    for (const std::string& row : c.absent) EXPECT_EQ(shown.find(row), std::string::npos) << row << "\n" << shown;
    // The settings file (UTF-16) keeps the second drawing only when it is one of its own.
    std::string listed;
    for (char ch : second.string()) listed += std::string{ch, '\0'};
    EXPECT_EQ(nwtest::readText(settings).find(listed) != std::string::npos, c.secondFile);
  }
}

// The settings saved with one drawing, then a second drawing added: Run asks to save the change
// first, so the results and the settings file they name hold the same drawings; cancelled, it
// runs nothing and the file keeps what it held.
TEST(CustomReportE2E, RunAfterEditsSavesThemFirstOrRunsNothing) {
  struct Case {
    const char* answer;
    bool runs;
  };
  for (const Case& c : {Case{"ok", true}, Case{"cancel", false}}) {
    SCOPED_TRACE(c.answer);
    const nwtest::DefaultSetup setup;
    const auto colors = setup.corpusCopy("colors.dxf");
    const auto text = setup.corpusCopy("text.dxf");
    const auto settings = setup / "out/demo.crs";
    const std::string answers =
        setup.loginAnswers() + "window 5735\nclick 5739\nwindow 5481\nclick 4208\nfile \"" + colors.string() +
        "\"\nclose\nwindow 5735\nclick 5742\nfile \"" + writeDemoChecks(setup).string() +
        "\"\nclick 5748\nmenu 5753\nfile \"" + settings.string() +
        "\"\nclick 5739\nwindow 5481\nclick 4208\nfile \"" + text.string() +
        "\"\nclose\nwindow 5735\nclick 5736\nmsgbox " + c.answer + " \"have changed since they were saved\"\n" +
        (c.runs ? "window 5700\nshow\n" : "close\n");
    const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSCUSTOMREPORT"}, answers);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    const std::size_t results = run.out.find("window 5700 \"Custom report results\"");
    EXPECT_EQ(results != std::string::npos, c.runs) << run.out;
    if (c.runs) {
      EXPECT_NE(run.out.find("\"text.dxf\" {", results), std::string::npos) << run.out.substr(results);
    }
    // The settings file is UTF-16.
    std::string listed;
    for (char ch : text.string()) listed += std::string{ch, '\0'};
    EXPECT_EQ(nwtest::readText(settings).find(listed) != std::string::npos, c.runs);
  }
}

// The custom report's settings (which Run saves first) and its results meet a full disk or a
// file-size limit: the boxes say the file was not written as before, no cut or empty file is
// left, and the run fails naming the file and the cause.
TEST(CustomReportE2E, SettingsOrResultsThatCannotBeWrittenFailTheRun) {
  const nwtest::DefaultSetup setup;
  const auto colors = setup.corpusCopy("colors.dxf");
  const auto text = setup.corpusCopy("text.dxf");
  const auto definitions = writeDemoChecks(setup);
  const auto folder = setup / "out/custom";
  const auto settings = folder / "demo.crs", results = folder / "demo.crr";
  const std::string refused = "msgbox ok \"cannot write\"\nmsgbox ok \"Cannot save file.\"\n";
  struct Case {
    std::string name;
    nwtest::HostConditions conditions;
    std::string cause;
    std::string afterRun;  // the steps after Run's settings file was chosen
    std::filesystem::path file;
  };
  std::vector<Case> cases;
  for (const nwtest::WriteFault& c : nwtest::writeFaults(100))
    cases.push_back({std::string(c.name) + " settings", c.conditions, c.cause, refused + "close\n", settings});
  // The settings fit under the limit, the results of two drawings do not.
  cases.push_back({"file-size limit results", {{}, 1000}, "File too large",
                   "window 5700\nclick 5757\nfile \"" + results.string() + "\"\n" + refused + "close\n", results});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::string answers = runToResults(setup, colors, text, definitions, settings);
    answers = answers.substr(0, answers.rfind("window 5700\nshow\n")) + c.afterRun;
    const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSCUSTOMREPORT"}, answers, c.conditions);
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.err.find(c.file.string() + "\": " + c.cause), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(c.file));
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      EXPECT_EQ(entry.path(), settings) << "only the settings written before are left";
  }
}

// The Excel export chosen over an earlier export that the disk cannot take again: the earlier
// workbook stays whole (not the empty template), the user is told, and the command fails.
TEST(CustomReportE2E, AnExportOverAnEarlierWorkbookThatCannotBeWrittenKeepsIt) {
  const nwtest::DefaultSetup setup;
  const auto colors = setup.corpusCopy("colors.dxf");
  const auto text = setup.corpusCopy("text.dxf");
  const auto definitions = writeDemoChecks(setup);
  const auto workbook = setup / "out/demo.xlsm";
  const auto first = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSCUSTOMREPORT"},
                                runToResults(setup, colors, text, definitions, setup / "out/first.crs") + "click 5763\nfile \"" +
                                    workbook.string() + "\"\n");
  ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
  const std::string earlier = nwtest::readText(workbook);
  // The limit lets the settings file and the template (about 5 KB) through, but not the filled
  // workbook (about 11 KB). (A full disk stops the run before, at its settings file.)
  const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSCUSTOMREPORT"},
                              runToResults(setup, colors, text, definitions, setup / "out/second.crs") + "click 5763\nfile \"" +
                                  workbook.string() + "\"\nmsgbox yes \"already exists\"\nmsgbox ok \"Can not save file\"\n",
                              {{}, 8000});
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_NE(run.err.find("Can not save file: cannot write \"" + workbook.string() + "\""),
            std::string::npos)
      << run.err;
  EXPECT_TRUE(nwtest::readText(workbook) == earlier) << "the earlier workbook was changed";
  EXPECT_EQ(nwtest::namesIn(setup / "out"), (std::vector<std::string>{"demo.xlsm", "first.crs", "second.crs"}));
}

// The Excel export chosen over the installed template it fills: refused, the template stays as
// installed, and the command fails.
TEST(CustomReportE2E, AnExportOverItsOwnTemplateIsRefused) {
  const nwtest::DefaultSetup setup;
  const auto workbookTemplate = setup / "client/samples/customreporttemplate.xlsm";
  const std::string installed = nwtest::readText(workbookTemplate);
  const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSCUSTOMREPORT"},
                              runToResults(setup, setup.corpusCopy("colors.dxf"), setup.corpusCopy("text.dxf"),
                                           writeDemoChecks(setup), setup / "out/demo.crs") +
                                  "click 5763\nfile \"" + workbookTemplate.string() + "\"\nmsgbox yes \"already exists\"\n"
                                  "msgbox ok \"The export cannot be saved over its template\"\n");
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_NE(run.err.find("The export cannot be saved over its template " + workbookTemplate.string()), std::string::npos)
      << run.err;
  EXPECT_TRUE(nwtest::readText(workbookTemplate) == installed) << "the template was changed";
}

// A settings file or saved results that cannot be read (a FIFO, a folder) are named in a box,
// the window keeps what it showed, and the command fails naming the file and the cause.
TEST(CustomReportE2E, SettingsOrResultsThatCannotBeReadAreNamedAndFailTheCommand) {
  const struct {
    const char* name;
    const char* menu;
    bool fifo;
    const char* cause;
  } cases[] = {
      {"demo.crs", "Open Custom Report Settings File", true, "it is a FIFO, not a regular file"},
      {"demo.crs", "Open Custom Report Settings File", false, "it is a folder, not a regular file"},
      {"demo.crr", "Open Existing Report Results", true, "it is a FIFO, not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.fifo ? " as a FIFO" : " as a folder"));
    const nwtest::DefaultSetup setup;
    const auto file = setup / "out" / c.name;
    std::filesystem::create_directories(file.parent_path());
    if (c.fifo) {
      ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
    } else {
      std::filesystem::create_directory(file);
    }
    const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSCUSTOMREPORT"},
                                setup.loginAnswers() + "window 5735\nclick 5748\nmenu \"" + c.menu + "\"\nfile \"" +
                                    file.string() + "\"\nmsgbox ok \"Cannot read file " + file.string() +
                                    ".\"\nwindow 5735\nshow\nclose\n");
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.err.find(file.string() + "\": " + c.cause), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("Custom Report Settings"), std::string::npos) << run.out;
  }
}

// Run over settings that name no drawing, no check definition file, or one that is not there:
// the box says what is missing, as before (the settings window stays for the first two), no
// results are shown, and the command fails with it instead of ending as a finished report (the
// last ran no check at all and showed empty results).
TEST(CustomReportE2E, RunOverSettingsWithoutDrawingsOrChecksIsRefusedAndFailsTheCommand) {
  const nwtest::DefaultSetup setup;
  const std::string checks = writeDemoChecks(setup).string(), drawing = setup.corpusCopy("colors.dxf").string();
  const std::string gone = (setup / "in/gone.ini").string(), noChecks = "msgbox ok \"Invalid file. No checks definition.\"\n";
  struct Case {
    std::string drawings, definitions, opened /* the steps answering the open */, refusal, after;
  };
  const std::string file = "<file>" + drawing + "</file>\r\n", stays = "window 5735\nclose\n";
  for (const Case& c : {Case{"", checks, "", "You must select dwg files.", stays},
                        Case{file, "", noChecks, "You must select check definition file.", stays},
                        Case{file, gone, noChecks, "Can not find file : " + gone, ""}}) {
    SCOPED_TRACE(c.refusal);
    const auto settings = setup / "out/site.crs";
    const std::string text = "<customreportsettings><dwgfiles>" + c.drawings + "</dwgfiles>\r\n<checkdefinitionfile>" +
                             c.definitions + "</checkdefinitionfile>\r\n</customreportsettings>\r\n";
    nwtest::writeText(settings, nwtest::asUtf16(text));  // the paths are ASCII
    const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSCUSTOMREPORT"},
                                setup.loginAnswers() + "window 5735\nclick 5748\nmenu \"Open Custom Report Settings "
                                                       "File\"\nfile \"" + settings.string() + "\"\n" + c.opened +
                                    "click 5736\nmsgbox ok \"" + c.refusal + "\"\n" + c.after);
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.err.find("nwhost: command \"QVSCUSTOMREPORT\": " + c.refusal), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("step"), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("Custom report results"), std::string::npos) << run.out;
  }
}

}  // namespace
