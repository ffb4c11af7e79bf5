// The Conform window as the administrator drives it from the default set-up: its menu bar's
// commands reach the window, the items that stand for a button are greyed as the button is, and
// the windows of other subsystems it opens come up; a change it cannot write is not reported as
// made; suggested features reach the standard only by their export, from a drawing in a deep
// folder on PostgreSQL as on SQLite, and their review names each suggestion's user. Closed
// mid-run it gives back the layout Start found; its Undo never takes back what the user drew
// outside it. Conform by Ranges offers the standard's names the drawing lacks and keeps what of
// the element lies within the ranges. Features the tools add while the feature table editor is
// open are saved by the editor.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/checkscripts.h"
#include "tests/support/defaultsetup.h"
#include "tests/support/pgstandard.h"

namespace {

TEST(ConformE2E, MenuCommandsReachTheWindowAndDeleteIsGreyedLikeItsButton) {
  const nwtest::DefaultSetup setup;
  const auto drawing = setup.corpusCopy("colors.dxf");
  // "Scan criteria" shows its window (a step on it fails while it is hidden); before Start,
  // Delete is greyed as Change is, so choosing it is refused.
  const std::string answers = setup.loginAnswers("admin") +
                              "window 4003\nclick IDOK\n"
                              "window 4012\ncommand \"Scan criteria\"\n"
                              "window 4028\nuncheck 4850 6\n"
                              "window 4012\ncommand \"Delete\"\n";
  const auto result = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSCONFORM", drawing.string()}, answers);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("the menu command \"&Delete\" is greyed"), std::string::npos) << result.out << result.err;
  EXPECT_EQ(result.err.find("uncheck"), std::string::npos) << result.err;
}


// Start's file-name check renames a drawing whose name breaks the convention to a name the user
// types; a file of that name is overwritten only once the drawing is saved in its place. A save
// that fails (past a file-size limit) keeps that file as it was and fails the run naming why.
TEST(ConformE2E, RenamingOverAnExistingFileKeepsItWhenTheSaveFails) {
  const nwtest::DefaultSetup setup;
  const auto config = setup / "server/config/AutoCAD.cfg";
  nwtest::writeText(config, nwtest::readText(config) + "_NORMWRIGHT_CONVENTION_FILENAME=PLAN-*.dxf\n");
  const auto drawing = setup.corpusCopy("colors.dxf");
  const auto existing = setup / "in/PLAN-1.dxf";
  nwtest::writeText(existing, "the plan drawn before\n");
  const std::string rename = setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 4012\nclick 3\n"
                             "select 4044 \"PLAN-*.dxf\"\nclick 7\nwindow 4942\nset 4970 \"PLAN-1.dxf\"\nclick IDOK\n"
                             "msgbox yes \"exists\"\n";
  const auto failed = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSCONFORM", drawing.string()},
                                 rename + "msgbox ok \"The drawing could not be saved as\"\nwindow 4012\nclose\n",
                                 {{}, 4000});
  EXPECT_EQ(failed.exitCode, 1) << failed.out << failed.err;
  EXPECT_NE(failed.err.find("The drawing could not be saved as " + existing.string()), std::string::npos)
      << failed.err;
  EXPECT_EQ(nwtest::readText(existing), "the plan drawn before\n");

  const auto renamed =
      setup.host({"-c", "QVSDBCONNECT", "-c", "QVSCONFORM", drawing.string()}, rename + "window 4012\nclose\n");
  EXPECT_EQ(renamed.exitCode, 0) << renamed.out << renamed.err;
  const std::string saved = nwtest::readText(existing);
  EXPECT_TRUE(saved.starts_with("  0\nSECTION\n") && saved.find("\nRED\n") != std::string::npos)
      << "the drawing was saved under its new name";
  EXPECT_TRUE(std::filesystem::exists(setup / "in/PLAN-1.bak")) << "the file it replaced is kept as its backup";
}

// Writes in/part.dxf, a blue line off the standard, and in/host.dxf, which attaches it as an
// xref stored under `storedPath`; conform asks whether to analyse xrefs, and the drawing-scale
// window takes a scale no annotation scale has.
void XrefDrawings(const nwtest::DefaultSetup& setup, const std::string& storedPath) {
  const auto config = setup / "server/config/AutoCAD.cfg";
  nwtest::writeText(config, nwtest::readText(config) + "_NORMWRIGHT_CHECK_XREF_INCONFORM=1\n"
                                                 "_NORMWRIGHT_DRAWINGSCALE_USE_DEFAULT=2\n");
  const auto in = setup / "in";
  const auto made = setup.python("make_xref.py",
                                 "import sys, ezdxf\n"
                                 "part = ezdxf.new('R2018')\npart.layers.add('BLUE', color=5)\n"
                                 "part.modelspace().add_line((0, 0), (10, 0), dxfattribs={'layer': 'BLUE'})\n"
                                 "part.saveas(sys.argv[1] + '/part.dxf')\n"
                                 "host = ezdxf.new('R2018')\nhost.add_xref_def(sys.argv[2], 'PART')\n"
                                 "host.modelspace().add_blockref('PART', (0, 0))\nhost.saveas(sys.argv[1] + '/host.dxf')\n",
                                 {in.string(), storedPath});
  ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
}

// Start asks whether to analyse the xrefs and conforms their elements first, for an xref stored
// by its full path and for one stored by its file name alone, which lies beside the drawing.
TEST(ConformE2E, StartConformsTheXrefsElementsWhateverPathTheXrefIsStoredUnder) {
  for (const std::string stored : {"full path", "part.dxf"}) {
    SCOPED_TRACE(stored);
    const nwtest::DefaultSetup setup;
    XrefDrawings(setup, stored == "full path" ? (setup / "in/part.dxf").string() : stored);
    const auto result = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSCONFORM", (setup / "in/host.dxf").string()},
                                   setup.loginAnswers() + "window 4012\nclick 3\nmsgbox yes \"following xref files\"\n"
                                   "msgbox ok \"Fixing in xref files first\"\nwindow 4012\nshow\nclose\n");
    ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_NE(result.out.find("Unmatched Linear feature"), std::string::npos) << result.out;
  }
}

// Conform over a drawing and its xref: the Drawing Scale command on an element of the xref, a
// drawing that is not open, edits that drawing's scale. The xref's file is saved (with a backup)
// only when the dialog wrote a scale to it; cancelled without a change, it stays as it was. A
// save that fails (past a file-size limit) keeps the file and fails the run naming it.
TEST(ConformE2E, DrawingScaleOnAnXrefsElementSavesTheXrefOnlyWhenItWroteToIt) {
  struct Case {
    const char* name;
    std::string steps;  // on the drawing-scale window
    nwtest::HostConditions conditions;
    bool saved;
  };
  const std::vector<Case> cases = {
      {"cancelled", "close\n", {}, false},
      {"scale saved", "set 4660 \"50\"\nclick 4043\nclose\n", {}, true},
      {"scale saved, the save fails", "set 4660 \"50\"\nclick 4043\nclose\nmsgbox ok \"could not be saved\"\n",
       {{}, 4000}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const nwtest::DefaultSetup setup;
    const auto in = setup / "in", part = in / "part.dxf";
    XrefDrawings(setup, part.string());
    const std::string before = nwtest::readText(part);
    const auto result = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSCONFORM", (in / "host.dxf").string()},
                                   setup.loginAnswers() + "window 4012\nclick 3\nmsgbox yes \"following xref files\"\n"
                                   "msgbox ok \"Fixing in xref files first\"\n"
                                   "command \"Drawing Scale\"\nwindow 4008\nshow\n" + c.steps + "window 4012\nclose\n",
                                   c.conditions);
    EXPECT_EQ(result.exitCode, c.conditions.fileSizeLimit == 0 ? 0 : 1) << result.out << result.err;
    EXPECT_NE(result.out.find("window 4008 \"part.dxf\""), std::string::npos) << "the xref's scale\n" << result.out;
    if (c.conditions.fileSizeLimit != 0) {
      EXPECT_NE(result.err.find("The drawing scale could not be saved in " + part.string()), std::string::npos)
          << result.err;
    }
    EXPECT_EQ(std::filesystem::exists(in / "part.bak"), c.saved);
    if (c.saved) {
      EXPECT_EQ(nwtest::dxfNamedObject(part, "KnDrawingScale").out.rfind("KnDrawingScale 40=50 ", 0), 0u);
    } else {
      EXPECT_EQ(nwtest::readText(part), before);
    }
  }
}

// Start's file-name check renames the drawing within its folder: a name that matches the
// convention but holds a folder part ("*" matching "../") is not accepted, so the drawing is not
// saved above its folder.
TEST(ConformE2E, RenamingKeepsTheDrawingInItsFolder) {
  const nwtest::DefaultSetup setup;
  const auto config = setup / "server/config/AutoCAD.cfg";
  nwtest::writeText(config, nwtest::readText(config) + "_NORMWRIGHT_CONVENTION_FILENAME=*PLAN-*.dxf\n");
  const auto drawing = setup.corpusCopy("colors.dxf");
  // As the answers file spells them, with a backslash doubled.
  for (const std::string typed : {"../PLAN-1.dxf", "..\\\\PLAN-1.dxf"}) {
    SCOPED_TRACE(typed);
    const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSCONFORM", drawing.string()},
                                setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 4012\nclick 3\n"
                                "select 4044 \"*PLAN-*.dxf\"\nclick 7\nwindow 4942\nset 4970 \"" + typed +
                                "\"\nshow\nclick IDCANCEL\nwindow 4012\nclose\n");
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("IDOK Button \"OK\" (disabled)"), std::string::npos) << run.out;
    EXPECT_FALSE(std::filesystem::exists(setup / "PLAN-1.dxf"));
  }
}

// The table selection hides the tables the configuration disallows by their whole names: a
// disallowed Table_Demos leaves the table Demo listed, a disallowed Table_Demo hides it.
TEST(ConformE2E, TheTableSelectionHidesOnlyTheTablesDisallowedByName) {
  for (const auto& [disallowed, listed] : {std::pair{"Table_Demos, Table_Roads", true}, std::pair{"table_demo", false}}) {
    SCOPED_TRACE(disallowed);
    const nwtest::DefaultSetup setup;
    const auto config = setup / "server/config/AutoCAD.cfg";
    nwtest::writeText(config,
                      nwtest::readText(config) + "_NORMWRIGHT_DISALLOWED_TABLE_NAMES=" + disallowed + "\n");
    const auto drawing = setup.corpusCopy("colors.dxf");
    const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSCONFORM", drawing.string()},
                                setup.loginAnswers("admin") + "window 4003\nshow\nclick IDCANCEL\n");
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find(listed ? "4015 SysListView32 1 rows" : "4015 SysListView32 0 rows"), std::string::npos)
        << run.out;
  }
}

// Start shows the OFF and frozen layers that hold unmatched elements. A run that ends with the
// window still open closes the drawing first: the window, closed after it, leaves the layers of
// the drawing that is gone alone, and the run ends as it went, with exit status 0.
TEST(ConformE2E, AWindowLeftOpenOverShownHiddenLayersClosesAfterItsDrawing) {
  const nwtest::DefaultSetup setup;
  const auto drawing = setup / "in/hidden.dxf";
  const auto made = setup.python("make_hidden.py",
                                 "import sys, ezdxf\n"
                                 "d = ezdxf.new('R2018')\nd.layers.add('HIDDEN', color=3).off()\n"
                                 "d.layers.add('FROZEN', color=4).freeze()\n"
                                 "for y, layer in ((0, 'HIDDEN'), (5, 'FROZEN')):\n"
                                 "    d.modelspace().add_line((0, y), (10, y), dxfattribs={'layer': layer})\n"
                                 "d.saveas(sys.argv[1])\n",
                                 {drawing.string()});
  ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
  const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSCONFORM", drawing.string()},
                              setup.loginAnswers() + "window 4012\nclick 3\nshow\n");
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("Layer: HIDDEN"), std::string::npos) << "the OFF layer's line is conformed\n" << run.out;
  EXPECT_EQ(run.out.find("ACCESS_VIOLATION"), std::string::npos) << run.out;
}

// A feature suggested for an unmatched group reaches the standards database only by the export
// offered at the window's end: declined, the database is as a conform without a suggestion left
// it (no suggestion table is made); accepted, the table holds the suggestion.
TEST(ConformE2E, ASuggestionReachesTheStandardOnlyWhenItsExportIsAccepted) {
  for (const bool exported : {false, true}) {
    SCOPED_TRACE(exported ? "accepted" : "declined");
    const nwtest::DefaultSetup setup;
    const auto drawing = setup.corpusCopy("colors.dxf");
    // The first conform makes the standard's missing style tables.
    const auto plain = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSCONFORM", drawing.string()},
                                  setup.loginAnswers() + "window 4012\nclick 3\nclose\n");
    ASSERT_EQ(plain.exitCode, 0) << plain.out << plain.err;
    const std::string before = setup.standardsSql(".dump");
    const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSCONFORM", drawing.string()},
                                setup.loginAnswers() + "window 4012\nclick 3\nclick 11\nwindow 4920\n"
                                    "set 4922 \"Red lines\"\nclick IDOK\nwindow 4012\nclose\n" +
                                    (exported ? "msgbox yes \"export suggested features\"\nwindow 4090\nclick IDOK\n"
                                              : "msgbox no \"export suggested features\"\n"));
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    if (exported)
      EXPECT_EQ(setup.standardsSql("SELECT Feature FROM Table_Suggested_Features WHERE Type IS NOT NULL;"), "Red lines\n");
    else
      EXPECT_EQ(setup.standardsSql(".dump"), before);
  }
}

// The review lists each suggestion with the user who made it: suggestions of the demo user and
// of the administrator show each their own user row's name in the User column.
TEST(ConformE2E, TheReviewOfSuggestionsNamesTheUserOfEachSuggestion) {
  const nwtest::DefaultSetup setup;
  const auto drawing = setup.corpusCopy("colors.dxf");
  const std::string suggest = "window 4012\nclick 3\nclick 11\nwindow 4920\nset 4922 \"";
  const std::string exported = "\"\nclick IDOK\nwindow 4012\nclose\nmsgbox yes \"export suggested features\"\n"
                               "window 4090\nclick IDOK\n";
  const auto byDemo = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSCONFORM", drawing.string()},
                                 setup.loginAnswers() + suggest + "Red lines" + exported);
  ASSERT_EQ(byDemo.exitCode, 0) << byDemo.out << byDemo.err;
  const auto byAdmin = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSCONFORM", drawing.string()},
                                  setup.loginAnswers("admin") + "msgbox no \"review these suggested features\"\n"
                                      "window 4003\nclick IDOK\n" + suggest + "Blue lines" + exported);
  ASSERT_EQ(byAdmin.exitCode, 0) << byAdmin.out << byAdmin.err;
  const auto review = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                                 setup.loginAnswers("admin") + "msgbox yes \"review these suggested features\"\n"
                                     "window 4931\nshow\nclick IDCANCEL\nwindow 4003\nclick IDCANCEL\n");
  ASSERT_EQ(review.exitCode, 0) << review.out << review.err;
  const std::string users = setup.standardsSql(
      "SELECT u.Feature FROM Table_Suggested_Features s JOIN Table_Suggested_Features l ON l.Id = s.ParentId "
      "JOIN Table_Suggested_Features d ON d.Id = l.ParentId JOIN Table_Suggested_Features u ON u.Id = d.ParentId "
      "WHERE s.Type IS NOT NULL ORDER BY s.Feature DESC;");
  std::istringstream names(users);
  std::string demo, admin;
  ASSERT_TRUE(std::getline(names, demo) && std::getline(names, admin)) << users;
  EXPECT_NE(demo, admin);
  EXPECT_NE(review.out.find("\"Demo\" | \"Red lines\" | \"" + demo + "\"\n"), std::string::npos) << review.out;
  EXPECT_NE(review.out.find("\"Demo\" | \"Blue lines\" | \"" + admin + "\"\n"), std::string::npos) << review.out;
}

// A suggestion made on a drawing in a deep folder, whose path names the suggestion's drawing row:
// a path longer than 64 characters, the name column's width on PostgreSQL before, is exported
// on SQLite and on PostgreSQL alike, and both standards end the same.
TEST(ConformE2E, PostgresEndsAsSqliteAfterExportingASuggestionOfADrawingInADeepFolder) {
  if (auto reason = nwtest::pgUnavailableReason()) GTEST_SKIP() << *reason;
  const nwtest::DefaultSetup sqlite, postgres;
  const nwtest::PostgresStandard standard(postgres);
  const std::string folder = "in/Projects 2026/Client site with a long name/Drawings/Architectural";
  std::vector<std::string> dumps;
  for (const nwtest::DefaultSetup* setup : {&sqlite, &postgres}) {
    const auto drawing = *setup / (folder + "/colors.dxf");
    std::filesystem::create_directories(drawing.parent_path());
    std::filesystem::copy_file(setup->corpusCopy("colors.dxf"), drawing);
    const auto run = setup->host({"-c", "QVSDBCONNECT", "-c", "QVSCONFORM", drawing.string()},
                                 setup->loginAnswers() + "window 4012\nclick 3\nclick 11\nwindow 4920\n"
                                     "set 4922 \"Red lines\"\nclick IDOK\nwindow 4012\nclose\n"
                                     "msgbox yes \"export suggested features\"\nwindow 4090\nclick IDOK\n");
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    std::string dump = setup == &sqlite ? nwtest::standardsDump(*setup) : standard.dump();
    // The rows name the set-up's folder and the time.
    const std::string work = setup->work().string();
    for (std::size_t at = dump.find(work); at != std::string::npos; at = dump.find(work)) dump.replace(at, work.size(), "WORK");
    std::string kept;
    std::istringstream lines(dump);
    for (std::string line; std::getline(lines, line);)
      if (!line.starts_with("itable_")) kept += line + "\n";
    dumps.push_back(kept);
  }
  EXPECT_NE(dumps[0].find("table_suggested_features: 'WORK/" + folder + "/colors.dxf'"), std::string::npos) << dumps[0];
  EXPECT_NE(dumps[0].find("table_suggested_features: 'Red lines'"), std::string::npos) << dumps[0];
  EXPECT_EQ(dumps[1], dumps[0]);
}
}  // namespace

// The windows of higher subsystems that interactive conform opens through the services the
// plug-in core installs at start-up: the Feature Table Manager's Settings button shows the
// plug-in core's program settings, the conform window's Drawing Scale command branding's
// drawing-scale dialog.
TEST(ConformE2E, SettingsAndDrawingScaleOpenTheirOwnersWindows) {
  const nwtest::DefaultSetup setup;
  const auto drawing = setup.corpusCopy("colors.dxf");
  const std::string answers = setup.loginAnswers("admin") +
                              "window 4003\nclick 4662\nwindow 216\nshow\nclick IDOK\n"
                              "window 4003\nclick IDOK\n"
                              "window 4012\ncommand \"Drawing Scale\"\nwindow 4008\nshow\nclose\n"
                              "window 4012\nclose\n";
  const auto result = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSCONFORM", drawing.string()}, answers);
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  const std::size_t settings = result.out.find("window 216 \"Settings\" (modal)");
  ASSERT_NE(settings, std::string::npos) << result.out;
  EXPECT_NE(result.out.find("\"Server_Dir\" | \"" + (setup / "server").string() + "\"", settings), std::string::npos)
      << result.out;
  const std::size_t scale = result.out.find("window 4008 \"colors.dxf\" (modal)", settings);
  ASSERT_NE(scale, std::string::npos) << result.out;
  EXPECT_NE(result.out.find("\"Apply Scale\"", scale), std::string::npos) << result.out;
}

// The feature tools' dialog works on a drafting menu made for it by the drafting tools (through
// the tools services): after conform's table selection its tree holds the chosen table.
TEST(ConformE2E, TheToolsDialogListsTheSessionTablesOfItsDraftingMenu) {
  const nwtest::DefaultSetup setup;
  const auto drawing = setup.corpusCopy("colors.dxf");
  const std::string answers = setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 4012\nclose\n" +
                              "window 4017\nshow\nclose\n";
  const auto result =
      setup.host({"-c", "QVSDBCONNECT", "-c", "QVSCONFORM", "-c", "QVSTOOLSFEATUREIDENTIFY", drawing.string()}, answers);
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  const std::size_t tools = result.out.find("window 4017 \"Normwright Tools\" (modal)");
  ASSERT_NE(tools, std::string::npos) << result.out;
  EXPECT_NE(result.out.find("+ \"Demo\" (", tools), std::string::npos) << "the table with its features\n" << result.out;
}

// Change on a valve whose feature checks the block definition, while the feature's block library
// cannot be read: the definition cannot be compared, so nothing is fixed. The window and the
// failed command say why instead of "Feature changed", the closing counts name it as not fixed,
// and the run saves nothing.
TEST(ConformE2E, ACheckedBlockDefinitionALibraryCannotGiveIsNotFixed) {
  const nwtest::DefaultSetup setup;
  const std::filesystem::path drawing = setup.newDrawing("valves.dxf");
  const auto drafted = setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "QVSDRAFT", "--save-as",
                                   (setup / "in").string()},
                                  setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow \"Normwright Draft\"\n"
                                                                "click IDOK 6\nprompt \"30,30\"\n");
  ASSERT_EQ(drafted.exitCode, 0) << drafted.out << drafted.err;
  const std::string before = nwtest::readText(drawing);
  const std::filesystem::path broken = setup / "in/Broken.dxf";
  nwtest::writeText(broken, "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\nnot a number\n");
  setup.standardsSql("UPDATE Table_Demo SET Special_Flags = Special_Flags | 1024, UserKeyin1 = replace(UserKeyin1, "
                     "'attach library DemoBlocks', 'attach library " + broken.string() +
                     "') WHERE Feature = 'Valves';");

  // Start (the new drawing has no multileader styles to check), then Change.
  const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSCONFORM", "--save-as", (setup / "out").string(),
                               drawing.string()},
                              setup.loginAnswers("admin") +
                                  "window 4003\nclick IDOK\nwindow 4012\nclick 3\nclick 7\nshow\nclick 4\nshow\n"
                                  "close\n");
  const std::string reason = "Can not execute writeToElement inDemo.Error code : 2.";
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_NE(run.err.find("nwhost: command \"(idle)\" in valves.dxf: Conform: " + reason), std::string::npos) << run.err;
  EXPECT_NE(run.out.find("4042 Edit \"" + reason + "\\r\\n\\r\\nPress <Next> to continue\""), std::string::npos)
      << run.out;
  // The closing counts do not take the failed Change for a conformed feature.
  EXPECT_NE(run.out.find("4042 Edit \"End of Drawing File.\\r\\n\\r\\n1 unmatched features\\r\\n\\r\\n0 were conformed\\r\\n"
                         "0 were ignored\\r\\n0 were deleted\\r\\n0 were added\\r\\n1 could not be fixed\""),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.find("Feature changed to"), std::string::npos) << run.out;
  EXPECT_FALSE(std::filesystem::exists(setup / "out/valves.dxf")) << "a failed run saves nothing";
  EXPECT_TRUE(nwtest::readText(drawing) == before);
}

// Change on one of two valves whose block the drawing defines otherwise than the library, while the
// feature checks the block definition: the definition becomes the library's for both, and the
// other valve, which the user did not change, keeps its own scale (3) rather than being set to 1.
TEST(ConformE2E, AChangeThatReplacesABlockDefinitionLeavesItsOtherReferencesAsTheyWere) {
  const nwtest::DefaultSetup setup;
  const std::filesystem::path drawing = setup.newDrawing("valves.dxf");
  const auto drafted = setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "QVSDRAFT", "-c", "REDRAW",
                                   "--save-as", (setup / "in").string()},
                                  setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow \"Normwright Draft\"\n"
                                                                "click IDOK 6\nprompt \"30,30\"\nwindow \"Normwright Draft\"\n"
                                                                "click IDOK 6\nprompt \"60,60\"\n");
  ASSERT_EQ(drafted.exitCode, 0) << drafted.out << drafted.err;
  const auto changed = setup.python("own_valve.py",
                                    "import sys, ezdxf\ndoc = ezdxf.readfile(sys.argv[1])\n"
                                    "valve = doc.blocks.get('VALVE')\n"
                                    "for e in list(valve):\n    valve.delete_entity(e)\n"
                                    "valve.add_circle((0, 0), 1)\n"
                                    "other = doc.modelspace().query('INSERT')[1]\n"
                                    "other.dxf.xscale = other.dxf.yscale = other.dxf.zscale = 3\n"
                                    "doc.saveas(sys.argv[1])\n",
                                    {drawing.string()});
  ASSERT_EQ(changed.exitCode, 0) << changed.out << changed.err;
  setup.standardsSql("UPDATE Table_Demo SET Special_Flags = Special_Flags | 1024 WHERE Feature = 'Valves';");

  // Start, the first valve's target, then Change.
  const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSCONFORM", "--save-as", (setup / "out").string(),
                               drawing.string()},
                              setup.loginAnswers("admin") +
                                  "window 4003\nclick IDOK\nwindow 4012\nclick 3\nclick 7\nshow\nclick 4\nshow\nclose\n");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("Feature changed to \\r\\n'Valves'"), std::string::npos) << run.out;
  const auto read = setup.python("read_valves.py",
                                 "import sys, ezdxf\ndoc = ezdxf.readfile(sys.argv[1])\n"
                                 "print([(e.dxf.insert.x, e.dxf.xscale) for e in doc.modelspace().query('INSERT')])\n"
                                 "print([e.dxftype() for e in doc.blocks.get('VALVE')])\n",
                                 {(setup / "out/valves.dxf").string()});
  EXPECT_EQ(read.out, "[(30.0, 2.0), (60.0, 3.0)]\n['LINE', 'LINE', 'LINE', 'LINE']\n") << read.err;
}

namespace {
// The layers' OFF and frozen flags and the entities' invisibility of a DXF file, one a line.
std::string DisplayFlags(const nwtest::DefaultSetup& setup, const std::filesystem::path& drawing) {
  const auto result = setup.python("display_flags.py",
                                   "import sys, ezdxf\ndoc = ezdxf.readfile(sys.argv[1])\n"
                                   "for layer in doc.layers:\n"
                                   "    print('layer', layer.dxf.name, 'off' if layer.is_off() else 'on',\n"
                                   "          'frozen' if layer.is_frozen() else 'thawed')\n"
                                   "for entity in doc.modelspace():\n"
                                   "    print(entity.dxf.handle, entity.dxf.layer, 'invisible', entity.dxf.invisible)\n",
                                   {drawing.string()});
  EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
  return result.out;
}

// in/layers.dxf: two lines on the layer SHOWN, one on the OFF layer OFFL, one on the frozen
// layer FROZ, and a line on SHOWN the user made invisible; its path.
std::filesystem::path LayersDrawing(const nwtest::DefaultSetup& setup) {
  const auto drawing = setup / "in/layers.dxf";
  const auto made = setup.python("make_layers.py",
                                 "import sys, ezdxf\ndoc = ezdxf.new('R2018')\n"
                                 "doc.layers.add('SHOWN', color=3)\n"
                                 "doc.layers.add('OFFL', color=1).off()\n"
                                 "doc.layers.add('FROZ', color=5).freeze()\n"
                                 "msp = doc.modelspace()\n"
                                 "for layer, y in (('SHOWN', 0), ('SHOWN', 5), ('OFFL', 10), ('FROZ', 15)):\n"
                                 "    msp.add_line((0, y), (10, y), dxfattribs={'layer': layer})\n"
                                 "hidden = msp.add_line((0, 20), (10, 20), dxfattribs={'layer': 'SHOWN'}).dxf.handle\n"
                                 "doc.saveas(sys.argv[1])\n"
                                 // A line the user made invisible (ezdxf leaves its group 60 out, so it is put in).
                                 "text = open(sys.argv[1]).read()\n"
                                 "at = text.index('\\n  8\\nSHOWN\\n', text.index('\\n  5\\n' + hidden + '\\n')) + 11\n"
                                 "open(sys.argv[1], 'w').write(text[:at] + ' 60\\n1\\n' + text[at:])\n",
                                 {drawing.string()});
  EXPECT_EQ(made.exitCode, 0) << made.out << made.err;
  const std::string flags = DisplayFlags(setup, drawing);
  EXPECT_NE(flags.find("layer OFFL off thawed"), std::string::npos) << flags;
  EXPECT_NE(flags.find("layer FROZ on frozen"), std::string::npos) << flags;
  EXPECT_NE(flags.find("SHOWN invisible 1"), std::string::npos) << flags;
  return drawing;
}

// Each model-space entity of a DXF file with its symbology, one a line.
std::string EntitySymbology(const nwtest::DefaultSetup& setup, const std::filesystem::path& drawing) {
  const auto result = setup.python("entity_symbology.py",
                                   "import sys, ezdxf\ndoc = ezdxf.readfile(sys.argv[1])\n"
                                   "for e in doc.modelspace():\n"
                                   "    print(e.dxf.handle, e.dxf.layer, e.dxf.color, e.dxf.linetype, e.dxf.lineweight)\n",
                                   {drawing.string()});
  EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
  return result.out;
}
}  // namespace

// Saves while the Conform window shows the OFF and frozen layers that hold errors and hides the
// entities of the other groups (a line the user made invisible stays so throughout): each file written (QSAVE twice, then --save-as under another
// name) keeps the layers and entities as the user left them, the window goes on showing its
// state between the saves, UNDO Back after them takes back the Hide as it does without them,
// and the window closes after its drawing at the end of the run.
TEST(ConformE2E, SavingWhileTheWindowShowsHiddenLayersAndHidesEntitiesWritesTheUsersState) {
  const nwtest::DefaultSetup setup;
  const auto drawing = LayersDrawing(setup);
  const std::string original = DisplayFlags(setup, drawing);

  const std::string state =
      "(progn (princ \"\\nstate\") (foreach n '(\"OFFL\" \"FROZ\") (princ (list n (cdr (assoc 62 (tblsearch \"LAYER\" n))) "
      "(cdr (assoc 70 (tblsearch \"LAYER\" n)))))) (setq e (entnext)) (while e (princ (list (cdr (assoc 8 (entget e))) "
      "(cdr (assoc 60 (entget e))))) (setq e (entnext e))) (princ))";
  const auto result = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSCONFORM", "-c", "QSAVE", "-c", state, "-c", "QSAVE",
                                  "-c", "UNDO Back", "-c", state, "--save-as", (setup / "out").string(),
                                  drawing.string()},
                                 setup.loginAnswers() + "window 4012\nclick 3\nclick 9\nshow\n");
  EXPECT_EQ(result.exitCode, 0) << "the window closes after its drawing saved elsewhere\n" << result.out << result.err;
  EXPECT_EQ(DisplayFlags(setup, setup / "in/layers.bak"), original) << "the first save";
  EXPECT_EQ(DisplayFlags(setup, drawing), original) << "the second save";
  EXPECT_EQ(DisplayFlags(setup, setup / "out/layers.dxf"), original) << "the end of the run's save";
  // Between the saves: both layers on and thawed, the two lines outside the current group hidden,
  // the line the user made invisible still so.
  const std::size_t shown = result.out.find("state(OFFL 1 0)(FROZ 5 0)(SHOWN nil)(SHOWN nil)(OFFL 1)(FROZ 1)(SHOWN 1)");
  EXPECT_NE(shown, std::string::npos) << result.out;
  // UNDO Back takes back the Hide the saves came after.
  EXPECT_NE(result.out.find("state(OFFL 1 0)(FROZ 5 0)(SHOWN nil)(SHOWN nil)(OFFL nil)(FROZ nil)(SHOWN 1)", shown),
            std::string::npos)
      << result.out;
}

// The tools' display filter over a line the user made invisible: closing it, right away or after
// Display Chosen Features (with none chosen it hides every line) or Select All, shows again only
// what the filter hid, so the saved drawing keeps the user's invisible line; a save while the
// filter still hides the lines writes them as the user left them.
TEST(ConformE2E, TheDisplayFilterShowsAgainOnlyWhatItHid) {
  const struct {
    const char* name;
    const char* steps;
  } cases[] = {
      {"closed right away", "close\n"},
      {"after Display Chosen Features", "click IDABORT\nclose\n"},
      {"after Select All", "click IDABORT\nclick IDRETRY\nclose\n"},
      {"left hiding every line at the save", "click IDABORT\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const nwtest::DefaultSetup setup;
    const auto drawing = LayersDrawing(setup);
    const std::string original = DisplayFlags(setup, drawing);
    const auto result = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSTOOLSFEATUREIDENTIFY", "-c", "QVSTOOLSDISPLAYON",
                                    "--save-as", (setup / "out").string(), drawing.string()},
                                   setup.loginAnswers() + "window 4017\nclose\nwindow 4013\n" + c.steps);
    ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_EQ(DisplayFlags(setup, setup / "out/layers.dxf"), original);
  }
}

// A second Start while the window shows the OFF and frozen layers the first one turned on: the
// layers stay the user's hidden ones, so the close puts them back OFF and frozen, and a rename
// the second Start makes writes them so.
TEST(ConformE2E, ASecondStartKeepsTheLayersTheUserHadHidden) {
  struct Case {
    const char* name;
    std::string convention;  // a line of the configuration
    std::string steps;       // on the Conform window
    std::string written;     // the file the test reads
  };
  const std::vector<Case> cases = {
      {"Start twice, then close", "", "click 3\nclick 3\nclose\n", "out/layers.dxf"},
      {"a rename at the second Start", "_NORMWRIGHT_CONVENTION_FILENAME=PLAN-*.dxf\n",
       "click 3\nclick 5\nclick 3\nselect 4044 \"PLAN-*.dxf\"\nclick 7\nwindow 4942\nset 4970 \"PLAN-1.dxf\"\n"
       "click IDOK\nwindow 4012\nclose\n",
       "in/PLAN-1.dxf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const nwtest::DefaultSetup setup;
    const auto config = setup / "server/config/AutoCAD.cfg";
    nwtest::writeText(config, nwtest::readText(config) + c.convention);
    const auto drawing = LayersDrawing(setup);
    const std::string original = DisplayFlags(setup, drawing);
    const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSCONFORM", "--save-as", (setup / "out").string(),
                                 drawing.string()},
                                setup.loginAnswers() + "window 4012\n" + c.steps);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(DisplayFlags(setup, setup / c.written), original);
  }
}

// SAVEAS while the window is open: the window conforms the drawing under its new name, so a
// Change after it is made in the open drawing (the next QSAVE writes it into the new file), and
// the file the drawing was read from stays as it was.
TEST(ConformE2E, AfterSaveAsTheWindowChangesTheDrawingUnderItsNewName) {
  const nwtest::DefaultSetup setup;
  const auto drawing = LayersDrawing(setup);
  const std::string before = nwtest::readText(drawing);
  const std::string symbology = EntitySymbology(setup, drawing);
  std::filesystem::create_directories(setup / "out");
  const auto renamed = setup / "out/renamed.dxf";
  const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSCONFORM", "-c", "SAVEAS", "-c", "QSAVE",
                               drawing.string()},
                              setup.loginAnswers() + "window 4012\nclick 3\nfile \"" + renamed.string() +
                                  "\"\nwindow 4012\nclick 7\nshow\n");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("Feature changed to"), std::string::npos) << run.out;
  EXPECT_TRUE(nwtest::readText(drawing) == before) << "the file the drawing was read from";
  EXPECT_FALSE(std::filesystem::exists(setup / "in/layers.bak"));
  EXPECT_NE(EntitySymbology(setup, renamed), symbology) << "the change is in the drawing saved under its new name";
  // Both saves wrote the layers the window shows as the user had them.
  const std::string flags = DisplayFlags(setup, renamed);
  EXPECT_NE(flags.find("layer OFFL off thawed"), std::string::npos) << flags;
  EXPECT_NE(flags.find("layer FROZ on frozen"), std::string::npos) << flags;
}

// The compare's Save File One As of the drawing the Conform window conforms: the window goes on
// with the drawing under its new name, so a Change after it is made in the open drawing (the
// run's end writes it under the new name) and the file the drawing was read from stays as it
// was, with no backup.
TEST(ConformE2E, AfterTheComparesSaveAsTheWindowChangesTheDrawingUnderItsNewName) {
  const nwtest::DefaultSetup setup;
  const auto drawing = LayersDrawing(setup);
  const auto other = setup / "in/other.dxf";
  std::filesystem::copy_file(drawing, other);
  const std::string before = nwtest::readText(drawing);
  std::filesystem::create_directories(setup / "out");
  const auto renamed = setup / "out/renamed.dxf";
  const auto run = setup.host(
      {"-c", "QVSDBCONNECT", "-c", "QVSCONFORM", "-c", "QVSDWGCMP", "--save-as", (setup / "end").string(),
       drawing.string()},
      setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 4012\nclick 3\nwindow 237\nclick 5173\nfile \"" +
          drawing.string() + "\"\nclick 5174\nfile \"" + other.string() + "\"\nclick IDOK\nwindow 5170\nclick 5230\n" +
          "menu \"Save File One As ...\"\nfile \"" + renamed.string() + "\"\nwindow 4012\nclick 7\nshow\n");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("Feature changed to"), std::string::npos) << run.out;
  EXPECT_TRUE(nwtest::readText(drawing) == before) << "the file the drawing was read from";
  EXPECT_FALSE(std::filesystem::exists(setup / "in/layers.bak"));
  EXPECT_NE(EntitySymbology(setup, setup / "end/renamed.dxf"), EntitySymbology(setup, renamed))
      << "the change is in the drawing under its new name";
}

// A rename at Start of a drawing the compare window shows (its file two, current after the
// compare opened both): the compare goes on with the drawing under its new name, so its Save File
// Two writes the renamed file and shows its name, and the file renamed away from stays as it
// was, with no backup.
TEST(ConformE2E, AfterARenameAtStartTheCompareSavesTheDrawingUnderItsNewName) {
  const nwtest::DefaultSetup setup;
  const auto config = setup / "server/config/AutoCAD.cfg";
  nwtest::writeText(config, nwtest::readText(config) + "_NORMWRIGHT_CONVENTION_FILENAME=PLAN-*.dxf\n");
  const auto drawing = LayersDrawing(setup);
  const auto other = setup / "in/other.dxf";
  std::filesystem::copy_file(drawing, other);
  const std::string before = nwtest::readText(drawing);
  const auto renamed = setup / "in/PLAN-1.dxf";
  const auto run = setup.host(
      {"-c", "QVSDBCONNECT", "-c", "QVSDWGCMP", "-c", "QVSCONFORM", drawing.string()},
      setup.loginAnswers("admin") + "click 5173\nfile \"" + other.string() + "\"\nclick 5174\nfile \"" +
          drawing.string() + "\"\nclick IDOK\nwindow 5170\nwindow 4003\nclick IDOK\nwindow 4012\nclick 3\n" +
          "select 4044 \"PLAN-*.dxf\"\nclick 7\nwindow 4942\nset 4970 \"PLAN-1.dxf\"\nclick IDOK\n" +
          "window 5170\nclick 5230\nmenu \"Save File Two\"\nwindow 5170\nshow\n");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("5172 Edit \"" + renamed.string() + "\""), std::string::npos) << run.out;
  EXPECT_TRUE(std::filesystem::exists(setup / "in/PLAN-1.bak")) << "Save File Two did not save the renamed file";
  EXPECT_TRUE(nwtest::readText(drawing) == before) << "the file renamed away from";
  EXPECT_FALSE(std::filesystem::exists(setup / "in/layers.bak"));
}

// A save of the conformed drawing that cannot be written, while the window shows the hidden
// layers and hides entities: the save fails the run naming why, the file on disk stays as it
// was (no backup made), and the window, its state put back after the save, closes after its
// drawing without a fault.
TEST(ConformE2E, ASaveThatCannotBeWrittenLeavesTheDrawingOnDiskAsItWas) {
  for (const nwtest::WriteFault& fault : nwtest::writeFaults(4000)) {
    SCOPED_TRACE(fault.name);
    const nwtest::DefaultSetup setup;
    const auto drawing = LayersDrawing(setup);
    const std::string before = nwtest::readText(drawing);
    // A first run writes the feature table's cache, so that the save is the write that fails.
    const auto cached = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSCONFORM", drawing.string()},
                                   setup.loginAnswers() + "window 4012\nclose\n");
    ASSERT_EQ(cached.exitCode, 0) << cached.out << cached.err;
    const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSCONFORM", "-c", "QSAVE", drawing.string()},
                                setup.loginAnswers() + "window 4012\nclick 3\nclick 9\n", fault.conditions);
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.err.find("command \"QSAVE\" in layers.dxf"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(fault.cause), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("ACCESS_VIOLATION"), std::string::npos) << run.out;
    EXPECT_TRUE(nwtest::readText(drawing) == before);
    EXPECT_FALSE(std::filesystem::exists(setup / "in/layers.bak"));
  }
}

// Suggested features the close cannot export (another program holds the standards database's
// write lock throughout the run): the window says why, and the run, which loses them with the
// window, fails naming the table instead of ending as done.
TEST(ConformE2E, SuggestedFeaturesTheCloseCannotExportFailTheRun) {
  const nwtest::DefaultSetup setup;
  const auto dsn = setup / "server/dsn/Standards.dsn";
  nwtest::writeText(dsn, nwtest::readText(dsn) + "Timeout=200\n");
  const auto drawing = setup.corpusCopy("colors.dxf");
  const auto locked = setup / "locked";
  const auto runEnded = setup / "run-ended";
  std::thread holder([&] {
    const auto held = setup.python("hold_during_run.py",
                                   "import os, sqlite3, sys, time\n"
                                   "db = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                                   "db.execute('BEGIN IMMEDIATE')\n"
                                   "open(sys.argv[2], 'w').close()\n"
                                   "while not os.path.exists(sys.argv[3]):\n"
                                   "    time.sleep(0.05)\n",
                                   {(setup / "server/standards.db").string(), locked.string(), runEnded.string()});
    EXPECT_EQ(held.exitCode, 0) << held.out << held.err;
  });
  // The lock is taken before the run starts; a holder that never takes it fails the test, not hangs it.
  for (int waited = 0; !std::filesystem::exists(locked) && waited < 500; ++waited)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  if (!std::filesystem::exists(locked)) {
    nwtest::writeText(runEnded, "");
    holder.join();
    FAIL() << "the standards database was not locked";
  }
  const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSCONFORM", drawing.string()},
                              setup.loginAnswers() +
                                  "window 4012\nclick 3\nclick 11\nwindow 4920\nclick IDOK\n"
                                  "window 4012\nclose\nmsgbox yes \"export suggested features\"\n"
                                  "window 4090\nclick IDOK\nmsgbox ok \"Couldn't export table 'Suggested_Features'\"\n");
  nwtest::writeText(runEnded, "");
  holder.join();
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_NE(run.err.find("The suggested features were not exported to the table Suggested_Features."),
            std::string::npos)
      << run.err;
}

// The window's drawing saved while another drawing is current (the compare opened one): the file
// written keeps the layers the window shows OFF and frozen, and the entities it hides visible,
// as the user had them.
TEST(ConformE2E, SavingTheWindowsDrawingWhileAnotherIsCurrentWritesTheUsersState) {
  const nwtest::DefaultSetup setup;
  const auto drawing = LayersDrawing(setup);
  const auto other = setup.corpusCopy("colors.dxf");
  const std::string original = DisplayFlags(setup, drawing);
  const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSCONFORM", "-c", "QVSDWGCMP", "--save-as",
                               (setup / "out").string(), drawing.string()},
                              setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 4012\nclick 3\nclick 9\n"
                                  "window 237\nclick 5173\nfile \"" + drawing.string() + "\"\nclick 5174\nfile \"" +
                                  other.string() + "\"\nclick IDOK\nwindow 5170\nclose\n");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(DisplayFlags(setup, setup / "out/layers.dxf"), original);
}

// Start's file-name check after a rename checks the name the drawing was saved under: the
// renamed drawing passes and is analysed, instead of being asked for a new name again, and a
// Change then goes into the renamed drawing (QSAVE writes it), the old file staying as it was.
// The document is the renamed file from then on: the run's end saves it under the new name.
TEST(ConformE2E, AfterARenameStartGoesOnWithTheNewName) {
  const nwtest::DefaultSetup setup;
  const auto config = setup / "server/config/AutoCAD.cfg";
  nwtest::writeText(config, nwtest::readText(config) + "_NORMWRIGHT_CONVENTION_FILENAME=PLAN-*.dxf\n");
  const auto drawing = setup.corpusCopy("colors.dxf");
  const std::string before = nwtest::readText(drawing);
  const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSCONFORM", "-c", "QSAVE", "--save-as",
                               (setup / "out").string(), drawing.string()},
                              setup.loginAnswers() + "window 4012\nclick 3\nselect 4044 \"PLAN-*.dxf\"\nclick 7\n"
                                                     "window 4942\nset 4970 \"PLAN-1.dxf\"\nclick IDOK\n"
                                                     "window 4012\nshow\nclick 7\n");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_TRUE(nwtest::readText(drawing) == before) << "the file renamed away from";
  const auto renamed = setup / "in/PLAN-1.dxf";
  EXPECT_NE(EntitySymbology(setup, renamed), EntitySymbology(setup, drawing)) << "the Change is in the renamed drawing";
  // The window as the step after the rename shows it.
  EXPECT_EQ(run.out.find("Invalid design file name"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("4042 Edit \"Unmatched"), std::string::npos) << run.out;
  EXPECT_TRUE(std::filesystem::exists(setup / "out/PLAN-1.dxf"));
  EXPECT_FALSE(std::filesystem::exists(setup / "out/colors.dxf"));
}

namespace {
// A feature "Callouts" whose multileader arrowhead is `arrow`, and in/callout.dxf with one
// multileader on NOTES that names none; Conform's Start and Change on it, saved into out/.
// The saved multileader's arrowhead block and that block's entities, as ezdxf reads them.
std::string ChangeCalloutArrowhead(const nwtest::DefaultSetup& setup, const std::string& arrow) {
  setup.standardsSql("INSERT INTO Table_Demo VALUES('Callouts','',2,72,8,0,'72',258,'','',"
                     "'active level NOTES;active color 5;mlead_lead_arrow " + arrow + ";place multileader','','','','');");
  const std::filesystem::path drawing = setup / "in/callout.dxf", script = setup / "callout.py";
  std::filesystem::create_directories(drawing.parent_path());
  nwtest::writeText(script, "import sys, ezdxf\nfrom ezdxf.math import Vec2\nfrom ezdxf.render.mleader import ConnectionSide\n"
                            "doc = ezdxf.new('R2018')\n"
                            "doc.layers.add('NOTES', color=5).description = 'Notes'\n"
                            "leader = doc.modelspace().add_multileader_mtext('Standard', dxfattribs={'layer': 'NOTES'})\n"
                            "leader.set_content('Note')\nleader.add_leader_line(ConnectionSide.left, [Vec2(0, 0)])\n"
                            "leader.build(insert=Vec2(5, 5))\ndoc.saveas(sys.argv[1])\n");
  const auto made = nwtest::runPython(script, {drawing.string()});
  EXPECT_EQ(made.exitCode, 0) << made.out << made.err;
  const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSCONFORM", "--save-as", (setup / "out").string(),
                               drawing.string()},
                              setup.loginAnswers() + "window 4012\nclick 3\nclick 7\nshow\nclose\n");
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("multileader arrow head type (" + arrow + ")\""), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Feature changed to \\r\\n'Callouts'"), std::string::npos) << run.out;

  const std::filesystem::path saved = setup / "out/callout.dxf";
  nwtest::writeText(script, "import sys, ezdxf\ndoc = ezdxf.readfile(sys.argv[1])\n"
                            "leader = doc.modelspace().query('MULTILEADER')[0]\n"
                            "arrow = doc.entitydb.get(leader.dxf.get('arrow_head_handle', '0'))\n"
                            "print(arrow.dxf.name if arrow else None, sorted(e.dxftype() for e in doc.blocks.get('" +
                                arrow + "') or []))\n");
  const auto audit = nwtest::dxfAudit(saved);
  EXPECT_EQ(audit.exitCode, 0) << audit.out;
  return nwtest::runPython(script, {saved.string()}).out;
}
}  // namespace

// Change on a multileader whose feature asks for the built-in "_Dot" arrowhead, in a drawing that
// holds no block of it: the arrowhead's block is made, as the CAD host makes it, and the saved
// multileader shows it; the drawing is sound for ezdxf's strict audit and for LibreCAD.
TEST(ConformE2E, AChangeToABuiltInArrowheadTheDrawingLacksMakesItsBlock) {
  const nwtest::DefaultSetup setup;
  EXPECT_EQ(ChangeCalloutArrowhead(setup, "_Dot"), "_Dot ['LINE', 'LWPOLYLINE']\n");
  const auto pdf = nwtest::librecadPdf(setup / "out/callout.dxf", setup / "out/callout.pdf");
  EXPECT_EQ(pdf.exitCode, 0) << pdf.out << pdf.err;
  EXPECT_TRUE(std::filesystem::exists(setup / "out/callout.pdf"));
}

// The same with an arrowhead that is a block of the user's (TICK), which the standard's memorised
// drawing holds and the drawing does not: the block is copied from that drawing, so the Change
// succeeds instead of failing to write the multileader.
TEST(ConformE2E, AChangeToAUserBlockArrowheadTheDrawingLacksTakesItFromTheMemorisedDrawing) {
  const nwtest::DefaultSetup setup;
  const std::filesystem::path source = setup / "in/source.dxf";
  std::filesystem::create_directories(source.parent_path());
  const auto made = setup.python("source.py",
                                 "import sys, ezdxf\ndoc = ezdxf.new('R2018')\n"
                                 "doc.blocks.new('TICK').add_line((-0.5, -0.5), (0.5, 0.5))\n"
                                 "doc.saveas(sys.argv[1])\n",
                                 {source.string()});
  ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
  setup.memoriseStandardFrom(source);
  EXPECT_EQ(ChangeCalloutArrowhead(setup, "TICK"), "TICK ['LINE']\n");
}

// Change on a dimension whose feature asks for a dimension style the drawing lacks: the style comes
// from the standard with the linetypes (DIMLTYPE, DIMLTEX1) and built-in arrowheads (DIMBLK,
// DIMBLK2) it names, so the saved style names nothing the drawing lacks (rather than none and the
// default arrowhead); the dimension takes the style, and the drawing is sound for ezdxf's strict
// audit and for LibreCAD.
TEST(ConformE2E, AChangeToADimensionStyleTheDrawingLacksBringsWhatTheStyleNames) {
  const nwtest::DefaultSetup setup;
  const std::filesystem::path source = setup / "in/source.dxf", drawing = setup / "in/dims.dxf",
                              script = setup / "dims.py";
  std::filesystem::create_directories(drawing.parent_path());
  nwtest::writeText(script, "import sys, ezdxf\n"
                            "source = ezdxf.new('R2018')\n"
                            "source.linetypes.add('DIMDASH', pattern=[0.5, 0.25, -0.25], description='Dim dash')\n"
                            "style = source.dimstyles.add('ARCH')\nstyle.dxf.dimtxt = 3.5\n"
                            "style.dxf.dimtxsty = 'Standard'\nstyle.set_arrows(blk='ARCHTICK', blk2='DOT')\n"
                            "style.dxf.dimltype = 'DIMDASH'\nstyle.dxf.dimltex1 = 'DIMDASH'\n"
                            "source.saveas(sys.argv[1])\n"
                            "doc = ezdxf.new('R2018')\n"
                            "doc.modelspace().add_linear_dim(base=(0, 3), p1=(0, 0), p2=(10, 0)).render()\n"
                            "doc.saveas(sys.argv[2])\n");
  const auto made = nwtest::runPython(script, {source.string(), drawing.string()});
  ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
  setup.memoriseStandardFrom(source);
  setup.standardsSql("INSERT INTO Table_Demo VALUES('Dims','',2,33,8,0,'33',258,'','',"
                     "'active level 0;dimstyle active ARCH','','','','');");
  const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSCONFORM", "--save-as", (setup / "out").string(),
                               drawing.string()},
                              setup.loginAnswers() + "window 4012\nclick 3\nclick 7\nshow\nclose\n");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("Difference:       dimension style (ARCH)\""), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Feature changed to \\r\\n'Dims'"), std::string::npos) << run.out;

  const std::filesystem::path saved = setup / "out/dims.dxf";
  nwtest::writeText(script, "import sys, ezdxf\ndoc = ezdxf.readfile(sys.argv[1])\n"
                            "print([e.dxf.dimstyle for e in doc.modelspace().query('DIMENSION')])\n"
                            "style = doc.dimstyles.get('ARCH')\n"
                            "for name in ('dimltype', 'dimltex1', 'dimblk', 'dimblk2'):\n"
                            "    print(name, style.dxf.get(name))\n"
                            "print(doc.linetypes.get('DIMDASH').dxf.description)\n");
  const auto read = nwtest::runPython(script, {saved.string()});
  EXPECT_EQ(read.out, "['ARCH']\ndimltype DIMDASH\ndimltex1 DIMDASH\ndimblk _ARCHTICK\ndimblk2 _DOT\nDim dash\n")
      << read.err;
  const auto audit = nwtest::dxfAudit(saved);
  EXPECT_EQ(audit.exitCode, 0) << audit.out;
  const auto pdf = nwtest::librecadPdf(saved, setup / "out/dims.pdf");
  EXPECT_EQ(pdf.exitCode, 0) << pdf.out << pdf.err;
  EXPECT_TRUE(std::filesystem::exists(setup / "out/dims.pdf"));
}

// A dimension whose style names no text style uses the drawing's Standard one, so its font is
// Standard's: a feature asking for that font finds the dimension right, and one asking for
// another font still finds the difference.
TEST(ConformE2E, ADimensionWithoutATextStyleHasTheStandardStylesFont) {
  const nwtest::DefaultSetup setup;
  const std::filesystem::path drawing = setup / "in/dims.dxf", script = setup / "dims.py";
  std::filesystem::create_directories(drawing.parent_path());
  nwtest::writeText(script, "import sys, ezdxf\n"
                            "doc = ezdxf.new('R2018')\ndoc.styles.get('Standard').dxf.font = 'romans.shx'\n"
                            "doc.dimstyles.add('ARCH').dxf.dimtxt = 3.5\n"
                            "doc.modelspace().add_linear_dim(base=(0, 3), p1=(0, 0), p2=(10, 0), dimstyle='ARCH').render()\n"
                            "doc.saveas(sys.argv[1])\n"
                            "doc = ezdxf.readfile(sys.argv[1])\n"
                            "print(doc.dimstyles.get('ARCH').dxf.get('dimtxsty'),\n"
                            "      doc.modelspace().query('DIMENSION')[0].has_xdata('ACAD'))\n");
  const auto made = nwtest::runPython(script, {drawing.string()});
  ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
  ASSERT_EQ(made.out, "None False\n");  // neither the style nor the dimension (no overrides) names a text style
  struct Case {
    const char* font;   // the feature's dimension font
    const char* shown;  // what Start finds
  };
  const Case cases[] = {{"romans.shx", "4042 Edit \"End of Drawing File.\\r\\n\\r\\n0 unmatched features\\r\\n"},
                        {"isocp.shx", "Difference:       dimension font (isocp.shx)\""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.font);
    setup.standardsSql("DELETE FROM Table_Demo WHERE Feature = 'Dims';");
    setup.standardsSql(std::string("INSERT INTO Table_Demo VALUES('Dims','',2,33,8,0,'33',258,'','',"
                                   "'active level 0;dimension font ") +
                       c.font + "','','','','');");
    const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSCONFORM", drawing.string()},
                                setup.loginAnswers() + "window 4012\nclick 3\nshow\nclose\n");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find(c.shown), std::string::npos) << run.out;
  }
}

// Start over the demo user's locked table after it was renamed in the standard: the analysis
// cannot load it, so Start says which table is missing and the run fails, instead of ending at
// "End of Drawing File." with no element unmatched; the drawing is not written.
TEST(ConformE2E, StartOverAFeatureTableThatIsGoneSaysSoAndFails) {
  const nwtest::DefaultSetup setup;
  setup.standardsSql("ALTER TABLE Table_Demo RENAME TO Table_Roads;");
  const auto drawing = setup.corpusCopy("colors.dxf");
  const std::string before = nwtest::readText(drawing);
  const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSCONFORM", "--save-as", (setup / "out").string(),
                               drawing.string()},
                              setup.loginAnswers() + "window 4012\nclick 3\nmsgbox ok \"The feature table 'Demo' is "
                                                     "missing from the standards database or cannot be read.\"\n"
                                                     "window 4012\nshow\nclose\n");
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_EQ(run.err.find("left unused"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(": The feature table 'Demo' is missing"), std::string::npos) << run.err;
  EXPECT_EQ(run.out.find("End of Drawing File."), std::string::npos) << run.out;
  EXPECT_EQ(nwtest::readText(drawing), before);
}

// Change to "Walls" (colour 1, lineweight 0.50) with the ranges colour 1-5,255-258 and lineweight
// 25-60, taking the Conform by Ranges dialog as it opens, which offers the colours up to ByLayer
// (256) and the seven lineweights from 0.25 to 0.60 mm (not every hundredth between): a wall of
// colour 7 gets the feature's colour;
// its lineweight, already within the range, stays as it was (where the dialog offered the
// feature's 0.50 and the change rewrote a value that conformed); a lineweight outside the range
// gets the feature's.
TEST(ConformE2E, ConformByRangesKeepsTheValuesOfTheElementThatLieWithinTheRanges) {
  const nwtest::DefaultSetup setup;
  setup.standardsSql("UPDATE Table_Demo SET Extra_Info = 'range:active color 1-5,255-258;active weight 25-60;' "
                     "WHERE Feature = 'Walls';");
  const std::filesystem::path drawing = setup / "in/walls.dxf", script = setup / "walls.py";
  std::filesystem::create_directories(drawing.parent_path());
  const struct {
    int weight;
    const char* offered;
    const char* saved;
  } cases[] = {{35, "0.35 mm", "1 35\n"}, {70, "0.50 mm", "1 50\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.weight);
    nwtest::writeText(script, "import sys, ezdxf\ndoc = ezdxf.new('R2018')\ndoc.layers.add('WALLS', color=1)\n"
                              "doc.linetypes.add('DASHED', pattern=[0.6, 0.5, -0.1])\n"
                              "doc.modelspace().add_line((0, 0), (10, 0), dxfattribs={'layer': 'WALLS', 'color': 7, "
                              "'linetype': 'DASHED', 'lineweight': " + std::to_string(c.weight) + "})\n"
                              "doc.saveas(sys.argv[1])\n");
    const auto made = nwtest::runPython(script, {drawing.string()});
    ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
    const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSCONFORM", "--save-as", (setup / "out").string(),
                                 drawing.string()},
                                setup.loginAnswers() + "window 4012\nclick 3\nwindow 4088\nclick IDCANCEL\n"
                                                       "window 4088\nclick IDCANCEL\nwindow 4012\nclick 7\n"
                                                       "window 235\nshow\nclick IDOK\nwindow 4012\nshow\nclose\n");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    // Only lineweights a drawing can hold: 0.26 mm would be written as a weight ezdxf's audit
    // removes.
    EXPECT_NE(run.out.find("4068 ComboBox \"" + std::string(c.offered) + "\" (7 items)"), std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("\"0.26 mm\""), std::string::npos) << run.out;
    // Only colours a drawing can hold: 257 and 258 would be stored as ByBlock.
    EXPECT_NE(run.out.find("4064 ComboBox \"1\" (7 items)"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Feature changed to \\r\\n'Walls'"), std::string::npos) << run.out;
    nwtest::writeText(script, "import sys, ezdxf\nline = ezdxf.readfile(sys.argv[1]).modelspace().query('LINE')[0]\n"
                              "print(line.dxf.color, line.dxf.lineweight)\n");
    const auto read = nwtest::runPython(script, {(setup / "out/walls.dxf").string()});
    EXPECT_EQ(read.out, c.saved) << read.err;
  }
}

// The same Change with "Allow Ranges" off in the Scan Criteria: the window compares without
// ranges, so a value chosen from a range would be counted conformed and found faulty again at the
// next Start. The Change takes the feature's own values without the ranges dialog, and the next
// Start finds nothing left.
TEST(ConformE2E, WithoutRangesAChangeTakesTheFeaturesOwnValues) {
  const nwtest::DefaultSetup setup;
  setup.standardsSql("UPDATE Table_Demo SET Extra_Info = 'range:active color 1-5;active weight 25-60;' "
                     "WHERE Feature = 'Walls';");
  const std::filesystem::path drawing = setup / "in/walls.dxf", script = setup / "walls.py";
  std::filesystem::create_directories(drawing.parent_path());
  nwtest::writeText(script, "import sys, ezdxf\ndoc = ezdxf.new('R2018')\ndoc.layers.add('WALLS', color=1)\n"
                            "doc.linetypes.add('DASHED', pattern=[0.6, 0.5, -0.1])\n"
                            "doc.modelspace().add_line((0, 0), (10, 0), dxfattribs={'layer': 'WALLS', 'color': 7, "
                            "'linetype': 'DASHED', 'lineweight': 35})\ndoc.saveas(sys.argv[1])\n");
  ASSERT_EQ(nwtest::runPython(script, {drawing.string()}).exitCode, 0);
  const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSCONFORM", "--save-as", (setup / "out").string(),
                               drawing.string()},
                              setup.loginAnswers() + "window 4012\ncommand \"Scan criteria\"\nwindow 4028\nuncheck 4088\n"
                                                     "window 4012\nclick 3\nwindow 4088\nclick IDCANCEL\n"
                                                     "window 4088\nclick IDCANCEL\nwindow 4012\nclick 7\nclick 4\n"
                                                     "show\nclick 3\nshow\nclose\n");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const std::size_t first = run.out.find("1 were conformed");
  ASSERT_NE(first, std::string::npos) << run.out;
  EXPECT_NE(run.out.find("End of Drawing File.\\r\\n\\r\\n0 unmatched features", first), std::string::npos) << run.out;
  nwtest::writeText(script, "import sys, ezdxf\nline = ezdxf.readfile(sys.argv[1]).modelspace().query('LINE')[0]\n"
                            "print(line.dxf.color, line.dxf.lineweight)\n");
  EXPECT_EQ(nwtest::runPython(script, {(setup / "out/walls.dxf").string()}).out, "1 50\n");
}

// WORK/in/walls.dxf (ezdxf): layer WALLS in red with `lines` white lines on it, 10 long, one
// above the other.
std::filesystem::path WallsDrawing(const nwtest::DefaultSetup& setup, int lines) {
  const std::filesystem::path drawing = setup / "in/walls.dxf", script = setup / "walls.py";
  std::filesystem::create_directories(drawing.parent_path());
  nwtest::writeText(script, "import sys, ezdxf\ndoc = ezdxf.new('R2018')\ndoc.layers.add('WALLS', color=1)\n"
                            "for y in range(int(sys.argv[2])):\n"
                            "    doc.modelspace().add_line((0, y), (10, y), dxfattribs={'layer': 'WALLS', 'color': 7})\n"
                            "doc.saveas(sys.argv[1])\n");
  EXPECT_EQ(nwtest::runPython(script, {drawing.string(), std::to_string(lines)}).exitCode, 0);
  return drawing;
}

// "Change Feature Tables" in the middle of a run ends it: the window is back at "Press <Start>"
// with nothing to act on, so Change, Delete and the other steps of the run ended are greyed (where
// a Change asked to open the drawing "()" again) until a new Start, which then conforms as ever.
TEST(ConformE2E, ChangingTheFeatureTablesMidRunLeavesNothingToActOnUntilTheNextStart) {
  const nwtest::DefaultSetup setup;
  const std::filesystem::path drawing = WallsDrawing(setup, 1), script = setup / "walls.py";
  const std::string start = "window 4012\nclick 3\nwindow 4088\nclick IDCANCEL\nwindow 4012\n";
  const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSCONFORM", "--save-as", (setup / "out").string(),
                               drawing.string()},
                              setup.loginAnswers("admin") + "window 4003\nclick IDOK\n" + start + "show\n" +
                                  "command \"Change Feature Tables\"\nwindow 4003\nclick IDOK\nwindow 4012\nshow\n" +
                                  start + "click 7\nshow\nclose\n");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const std::size_t reset = run.out.find("Press <Start> to begin.", run.out.find("Unmatched Linear feature"));
  ASSERT_NE(reset, std::string::npos) << run.out;
  const std::string shown = run.out.substr(reset, run.out.find("Scan Criteria", reset) - reset);
  for (const char* greyed : {"IDIGNORE Button \"&Ignore\" (disabled)", "IDYES Button \"Ignore All\" (disabled)",
                             "IDNO Button \"&Change\" (disabled)", "IDCLOSE Button \"Change &All\" (disabled)",
                             "11 Button \"Su&ggest\" (disabled)", "4199 Edit \"\" (disabled)"})
    EXPECT_NE(shown.find(greyed), std::string::npos) << greyed << "\n" << shown;
  const std::size_t menu = run.out.rfind("menu:", reset);
  EXPECT_LT(run.out.find("\"&Delete\" 40057 (disabled)", menu), reset) << run.out.substr(menu, reset - menu);
  EXPECT_NE(run.out.find("Feature changed to \\r\\n'Walls'", reset), std::string::npos) << run.out;
  nwtest::writeText(script, "import sys, ezdxf\nprint(ezdxf.readfile(sys.argv[1]).modelspace().query('LINE')[0].dxf.color)\n");
  EXPECT_EQ(nwtest::runPython(script, {(setup / "out/walls.dxf").string()}).out, "1\n");
}

// Undo All at the end of the drawing takes every change back, so the window goes back to the
// first element (where it stayed at "End of Drawing File." with every step greyed, the walls
// faulty again and nothing left to conform them with); conforming them again saves them so.
TEST(ConformE2E, UndoAllAtTheEndOfTheDrawingGoesBackToTheFirstElement) {
  const nwtest::DefaultSetup setup;
  const std::filesystem::path drawing = WallsDrawing(setup, 3), script = setup / "walls.py";
  const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSCONFORM", "--save-as", (setup / "out").string(),
                               drawing.string()},
                              setup.loginAnswers() + "window 4012\nclick 3\nwindow 4088\nclick IDCANCEL\nwindow 4012\n"
                                                     "click 8\nclick 4\nshow\nclick 4444\nshow\nclick 8\nclick 4\nshow\nclose\n");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const std::size_t undone = run.out.find("End of Drawing File.\\r\\n\\r\\n3 unmatched features");
  ASSERT_NE(undone, std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Element 1 of 3 elements in current symbology.", undone), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("End of Drawing File.\\r\\n\\r\\n3 unmatched features\\r\\n\\r\\n3 were conformed", undone + 1),
            std::string::npos)
      << run.out;
  nwtest::writeText(script, "import sys, ezdxf\n"
                            "print([l.dxf.color for l in ezdxf.readfile(sys.argv[1]).modelspace().query('LINE')])\n");
  EXPECT_EQ(nwtest::runPython(script, {(setup / "out/walls.dxf").string()}).out, "[1, 1, 1]\n");
}

// Undo right after a Suggest, or after its Next, takes back the suggestion alone: the window is
// back at the suggested element, the Change made before it stays (where the Undo took it back
// and left the suggestion). Undo All takes back the Change and the suggestion. Either way the
// close offers no export, as nothing is left to export.
TEST(ConformE2E, UndoAfterASuggestionTakesBackTheSuggestionAlone) {
  const struct {
    const char* name;
    const char* steps;  // after the Suggest
    const char* element;
    const char* colours;
  } cases[] = {
      {"Undo right after the Suggest", "click 4443\n", "Element 2 of 3", "[1, 7, 7]\n"},
      {"Undo after its Next", "click 4\nclick 4443\n", "Element 2 of 3", "[1, 7, 7]\n"},
      {"Undo All", "click 4444\n", "Element 1 of 3", "[7, 7, 7]\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const nwtest::DefaultSetup setup;
    const std::filesystem::path drawing = WallsDrawing(setup, 3), script = setup / "walls.py";
    const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSCONFORM", "--save-as", (setup / "out").string(),
                                 drawing.string()},
                                setup.loginAnswers() + "window 4012\nclick 3\nwindow 4088\nclick IDCANCEL\nwindow 4012\n"
                                    "click 7\nclick 4\nclick 11\nwindow 4920\nset 4922 \"Grey walls\"\nclick IDOK\n"
                                    "window 4012\n" + std::string(c.steps) + "show\nclose\n");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find(std::string(c.element) + " elements in current symbology."), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("export suggested features"), std::string::npos) << run.out;
    nwtest::writeText(script, "import sys, ezdxf\n"
                              "print([l.dxf.color for l in ezdxf.readfile(sys.argv[1]).modelspace().query('LINE')])\n");
    EXPECT_EQ(nwtest::runPython(script, {(setup / "out/walls.dxf").string()}).out, c.colours);
    EXPECT_EQ(setup.standardsSql("SELECT count(*) FROM sqlite_master WHERE name = 'Table_Suggested_Features';"), "0\n");
  }
}

// A run started in a paper layout shows model space's elements first; closing the window before
// the end gives the user the layout they worked in back, as the end of the drawing does (where
// the close left Model current).
TEST(ConformE2E, ClosingTheWindowMidRunMakesTheLayoutItStartedInCurrentAgain) {
  const struct {
    const char* name;
    const char* steps;  // after Start
  } cases[] = {
      {"closed at model space's element", ""},
      {"closed at the end of the drawing", "click 7\nclick 4\nclick 7\nclick 4\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const nwtest::DefaultSetup setup;
    const std::filesystem::path drawing = setup / "in/walls.dxf", script = setup / "walls.py";
    std::filesystem::create_directories(drawing.parent_path());
    nwtest::writeText(script, "import sys, ezdxf\ndoc = ezdxf.new('R2018')\ndoc.layers.add('WALLS', color=1)\n"
                              "for space in (doc.modelspace(), doc.layout('Layout1')):\n"
                              "    space.add_line((0, 0), (10, 0), dxfattribs={'layer': 'WALLS', 'color': 7})\n"
                              "doc.layouts.set_active_layout('Layout1')\ndoc.header['$TILEMODE'] = 0\n"
                              "doc.saveas(sys.argv[1])\n");
    ASSERT_EQ(nwtest::runPython(script, {drawing.string()}).exitCode, 0);
    const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSCONFORM", "--save-as", (setup / "out").string(),
                                 drawing.string()},
                                setup.loginAnswers() + "window 4012\nclick 3\nwindow 4088\nclick IDCANCEL\nwindow 4012\n" +
                                    c.steps + "show\nclose\n");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    nwtest::writeText(script, "import sys, ezdxf\ndoc = ezdxf.readfile(sys.argv[1])\n"
                              "print(doc.header['$TILEMODE'], doc.layouts.active_layout().name)\n");
    EXPECT_EQ(nwtest::runPython(script, {(setup / "out/walls.dxf").string()}).out, "0 Layout1\n");
  }
}

// The window's Undo and Undo All take back the drawing's own undo steps, newest first: a line
// the user drew after the run's last Change (with LINE, the window open), or a variable AutoLISP
// set, is one of them. Such an undo is refused with a box saying why, the user's change and the
// run's kept (where both were taken back); an Undo that stops before the user's line still takes
// back its Change alone, and a save in between leaves nothing of the user's to take back.
TEST(ConformE2E, UndoNeverTakesBackWhatTheUserDrewOutsideTheWindow) {
  // A variable set by AutoLISP at the command line, between two ZOOMs (the window's own kind of
  // command) whose questions make it run mid-run.
  const std::vector<std::string> lispSetvar = {"ZOOM", "(setvar \"USERI1\" 5)", "ZOOM"};
  const struct {
    const char* name;
    const char* before;   // steps of the window before the command
    std::vector<std::string> commands;  // the user's, while the window is open
    const char* after;    // steps of the window after it
    const char* saved;    // the walls' colours, the lines on 0 (start and end x) and USERI1
  } cases[] = {
      {"Undo after the Change", "click 7\n", {"LINE"}, "click 4443\nmsgbox ok \"changed outside\"\n",
       "[1, 7, 7] [(20.0, 30.0)] 0\n"},
      {"Undo All", "click 7\n", {"LINE"}, "click 4444\nmsgbox ok \"changed outside\"\n",
       "[1, 7, 7] [(20.0, 30.0)] 0\n"},
      {"Undo of a Change after the line", "click 7\nclick 4\n", {"LINE"}, "click 7\nclick 4443\n",
       "[1, 7, 7] [(20.0, 30.0)] 0\n"},
      {"Undo after AutoLISP set a variable", "click 7\n", lispSetvar, "click 4443\nmsgbox ok \"changed outside\"\n",
       "[1, 7, 7] [] 5\n"},
      {"Undo after a save", "click 7\n", {"SAVEAS"}, "click 4443\n", "[7, 7, 7] [] 0\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const nwtest::DefaultSetup setup;
    const std::filesystem::path drawing = WallsDrawing(setup, 3), script = setup / "walls.py";
    std::string input;
    std::vector<std::string> arguments = {"-c", "QVSDBCONNECT", "-c", "QVSCONFORM"};
    for (const std::string& command : c.commands) {
      arguments.insert(arguments.end(), {"-c", command});
      if (command == "LINE") input += "prompt \"20,0\"\nprompt \"30,0\"\nprompt \"\"\n";
      if (command == "SAVEAS") input += "file \"" + (setup / "in/saved.dxf").string() + "\"\n";
      if (command == "ZOOM") input += "prompt \"E\"\n";
    }
    arguments.insert(arguments.end(), {"--save-as", (setup / "out").string(), drawing.string()});
    const auto run = setup.host(arguments,
                                setup.loginAnswers() + "window 4012\nclick 3\nwindow 4088\nclick IDCANCEL\nwindow 4012\n" +
                                    c.before + input + "window 4012\n" + c.after + "show\nclose\n");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    nwtest::writeText(script, "import sys, ezdxf, glob\ndoc = ezdxf.readfile(glob.glob(sys.argv[1])[0])\n"
                              "msp = doc.modelspace()\n"
                              "print([l.dxf.color for l in msp.query('LINE[layer==\"WALLS\"]')],\n"
                              "      [(l.dxf.start.x, l.dxf.end.x) for l in msp.query('LINE[layer==\"0\"]')],\n"
                              "      doc.header.get('$USERI1', 0))\n");
    EXPECT_EQ(nwtest::runPython(script, {(setup / "out/*.dxf").string()}).out, c.saved);
  }
}

// Conform by Ranges over a layer range "BOUNDARY,A-*" of which the drawing holds only A-WALL: the
// dialog offers the standard's BOUNDARY too (it offered the drawing's layers alone, so no choice
// could reach a standard layer the drawing lacked). Choosing it, and colour 3 from "1-5", changes
// that one line onto BOUNDARY as the standard defines it; the conforming wall and the circle the
// run leaves unmatched stay as they were. Undo after the Change gives back the drawing as read.
TEST(ConformE2E, ConformByRangesOffersTheStandardsLayersTheDrawingLacks) {
  const nwtest::DefaultSetup setup;
  setup.standardsSql("UPDATE Table_Demo SET Extra_Info = 'range:active level BOUNDARY,A-*;active color 1-5;"
                     "active weight 25-60;' WHERE Feature = 'Walls';");
  const std::filesystem::path drawing = setup / "in/walls.dxf", script = setup / "walls.py";
  std::filesystem::create_directories(drawing.parent_path());
  nwtest::writeText(script, "import sys, ezdxf\ndoc = ezdxf.new('R2018')\ndoc.layers.add('WALLS', color=1)\n"
                            "doc.layers.add('A-WALL', color=2)\n"
                            "doc.linetypes.add('DASHED', pattern=[0.6, 0.5, -0.1])\nmsp = doc.modelspace()\n"
                            "msp.add_line((0, 0), (10, 0), dxfattribs={'layer': 'A-WALL', 'color': 9, "
                            "'linetype': 'DASHED', 'lineweight': 50})\n"
                            "msp.add_line((0, 1), (10, 1), dxfattribs={'layer': 'WALLS', 'color': 1, "
                            "'linetype': 'DASHED', 'lineweight': 50})\n"
                            "msp.add_circle((0, 0), 3, dxfattribs={'color': 4})\ndoc.saveas(sys.argv[1])\n");
  ASSERT_EQ(nwtest::runPython(script, {drawing.string()}).exitCode, 0);
  const std::string read = "import sys, ezdxf\ndoc = ezdxf.readfile(sys.argv[1])\n"
                           "for e in doc.modelspace():\n"
                           "    print(e.dxftype(), e.dxf.layer, e.dxf.color, e.dxf.get('linetype'), "
                           "e.dxf.get('lineweight'))\n"
                           "print(sorted((l.dxf.name, l.dxf.color, l.dxf.linetype) for l in doc.layers))\n";
  nwtest::writeText(script, read);
  const auto before = nwtest::runPython(script, {drawing.string()});
  ASSERT_EQ(before.exitCode, 0) << before.err;
  const struct {
    const char* after;  // the steps after the Change
    std::string saved;
  } cases[] = {
      {"", "LINE BOUNDARY 3 DASHED 50\nLINE WALLS 1 DASHED 50\nCIRCLE 0 4 None None\n"
           "[('0', 7, 'Continuous'), ('A-WALL', 2, 'Continuous'), ('BOUNDARY', 3, 'HIDDEN'), "
           "('Defpoints', 7, 'Continuous'), ('WALLS', 1, 'Continuous')]\n"},
      {"click 4443\n", before.out},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.after);
    std::filesystem::remove_all(setup / "out");
    const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSCONFORM", "--save-as", (setup / "out").string(),
                                 drawing.string()},
                                setup.loginAnswers() + "window 4012\ncommand \"Scan criteria\"\nwindow 4028\n"
                                                       "check 4088\nwindow 4012\nclick 3\nwindow 4088\nclick IDCANCEL\n"
                                                       "window 4088\nclick IDCANCEL\nwindow 4012\nclick 7\n"
                                                       "window 235\nshow\nselect 4062 \"BOUNDARY\"\nselect 4064 \"3\"\n"
                                                       "click IDOK\nwindow 4012\n" +
                                                       c.after + "show\nclose\n");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("4062 ComboBox \"A-WALL\" (2 items)"), std::string::npos) << run.out;
    EXPECT_EQ(nwtest::runPython(script, {(setup / "out/walls.dxf").string()}).out, c.saved);
  }
}

// Conform by Ranges of a text whose style ROMANS lies within the text style range "NOTES,ROM*"
// but whose height 1.5 is not the feature's 2.5: the dialog starts at ROMANS and the Change
// gives the text the feature's height alone, where it also replaced the conforming style by
// NOTES.
TEST(ConformE2E, ConformByRangesKeepsAStyleNameOfTheElementThatLiesWithinTheRange) {
  const nwtest::DefaultSetup setup;
  setup.standardsSql("UPDATE Table_Demo SET Extra_Info = 'range:textstyle active NOTES,ROM*;' "
                     "WHERE Feature = 'Notes';");
  const std::filesystem::path drawing = setup / "in/notes.dxf", script = setup / "notes.py";
  std::filesystem::create_directories(drawing.parent_path());
  nwtest::writeText(script, "import sys, ezdxf\ndoc = ezdxf.new('R2018')\ndoc.layers.add('NOTES', color=5)\n"
                            "doc.styles.add('ROMANS', font='romans.shx')\n"
                            "doc.modelspace().add_text('Hello', height=1.5, dxfattribs={'layer': 'NOTES', 'color': 5, "
                            "'style': 'ROMANS'})\ndoc.saveas(sys.argv[1])\n");
  ASSERT_EQ(nwtest::runPython(script, {drawing.string()}).exitCode, 0);
  const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSCONFORM", "--save-as", (setup / "out").string(),
                               drawing.string()},
                              setup.loginAnswers() + "window 4012\ncommand \"Scan criteria\"\nwindow 4028\ncheck 4088\n"
                                                     "window 4012\nclick 3\nwindow 4088\nclick IDCANCEL\n"
                                                     "window 4012\nclick 7\nwindow 235\nshow\nclick IDOK\n"
                                                     "window 4012\nshow\nclose\n");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("4135 ComboBox \"ROMANS\""), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Feature changed to \\r\\n'Notes'"), std::string::npos) << run.out;
  nwtest::writeText(script, "import sys, ezdxf\nfor e in ezdxf.readfile(sys.argv[1]).modelspace():\n"
                            "    print(e.dxftype(), e.dxf.layer, e.dxf.color, e.dxf.height, e.dxf.style)\n");
  EXPECT_EQ(nwtest::runPython(script, {(setup / "out/notes.dxf").string()}).out, "TEXT NOTES 5 2.5 ROMANS\n");
}

// The same for a text height within the height range "1.0-2.0,2.5": a text in the drawing's
// Standard style keeps its height and takes the feature's style NOTES, where the change gave it
// the feature's 2.5 too (5 at a drawing scale of 2). At that scale a text 3 high is 1.5 to the
// range, and keeps its 3.
TEST(ConformE2E, ConformByRangesKeepsATextHeightOfTheElementThatLiesWithinTheRange) {
  const struct {
    const char* height;
    std::string scale;  // the steps of the drawing-scale window, before the conform
    const char* shown;  // the height the ranges dialog starts at
    const char* saved;
  } cases[] = {{"1.5", "", "1.5000", "TEXT NOTES 5 1.5 NOTES\n"},
               {"3", "window 4008\ncheck 4033\nset 4660 \"2\"\nclick 4043\nclose\n", "1.5000",
                "TEXT NOTES 5 3.0 NOTES\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height);
    const nwtest::DefaultSetup setup;
    const auto config = setup / "server/config/AutoCAD.cfg";
    nwtest::writeText(config, nwtest::readText(config) + "_NORMWRIGHT_DRAWINGSCALE_USE_DEFAULT=2\n");
    setup.standardsSql("UPDATE Table_Demo SET Extra_Info = 'range:active txheight 1.0-2.0,2.5;' "
                       "WHERE Feature = 'Notes';");
    const std::filesystem::path drawing = setup / "in/notes.dxf", script = setup / "notes.py";
    std::filesystem::create_directories(drawing.parent_path());
    nwtest::writeText(script, std::string("import sys, ezdxf\ndoc = ezdxf.new('R2018')\n"
                                          "doc.layers.add('NOTES', color=5)\n"
                                          "doc.modelspace().add_text('Hello', height=") +
                                  c.height + ", dxfattribs={'layer': 'NOTES', 'color': 5, 'style': 'Standard'})\n"
                                  "doc.saveas(sys.argv[1])\n");
    ASSERT_EQ(nwtest::runPython(script, {drawing.string()}).exitCode, 0);
    std::vector<std::string> args = {"-c", "QVSDBCONNECT"};
    if (!c.scale.empty()) args.insert(args.end(), {"-c", "QVSDRAWINGSCALE"});
    args.insert(args.end(), {"-c", "QVSCONFORM", "--save-as", (setup / "out").string(), drawing.string()});
    const auto run = setup.host(args, setup.loginAnswers() + c.scale +
                                          "window 4012\ncommand \"Scan criteria\"\nwindow 4028\ncheck 4088\n"
                                          "window 4012\nclick 3\nwindow 4088\nclick IDCANCEL\n"
                                          "window 4012\nclick 7\nwindow 235\nshow\nclick IDOK\n"
                                          "window 4012\nshow\nclose\n");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find(std::string("4123 Edit \"") + c.shown + "\""), std::string::npos) << run.out;
    nwtest::writeText(script, "import sys, ezdxf\nfor e in ezdxf.readfile(sys.argv[1]).modelspace():\n"
                              "    print(e.dxftype(), e.dxf.layer, e.dxf.color, e.dxf.height, e.dxf.style)\n");
    EXPECT_EQ(nwtest::runPython(script, {(setup / "out/notes.dxf").string()}).out, c.saved);
  }
}

// The tools' "Add Features from DWG" while the feature table editor is open: the two features
// made from a circle and a text reach the editor, whose save writes them into the standard (the
// editor showed and saved the table without them, so they were lost while the tools said they
// were added), on SQLite and on PostgreSQL alike.
TEST(ConformE2E, PostgresEndsAsSqliteAfterTheEditorSavesTheFeaturesTheToolsAdded) {
  const nwtest::DefaultSetup sqlite, postgres;
  std::optional<nwtest::PostgresStandard> standard;
  const auto pgMissing = nwtest::pgUnavailableReason();
  if (!pgMissing) standard.emplace(postgres);
  const std::string rows = "SELECT Id, ParentId, Type FROM Table_Demo ORDER BY Id;";
  const std::string before = sqlite.standardsSql(rows);
  std::vector<std::string> dumps;
  for (const nwtest::DefaultSetup* setup : {&sqlite, &postgres}) {
    if (setup == &postgres && pgMissing) break;
    const auto run = setup->host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT", "-c", "QVSTOOLSFEATUREADD",
                                  setup->corpusCopy("colors.dxf").string()},
                                 setup->loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 4017\n"
                                     "select 4146 \"Demo\"\nclick 4147\npick 219 23B\nwindow 4017\nclose\n"
                                     "window 4020\nshow\ncommand 40022\nwindow 4090\nclick IDOK\nwindow 4020\nclose\n");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("4052 SysTreeView32 10 items"), std::string::npos) << run.out;
    // The history rows hold the time of the save.
    std::string kept;
    std::istringstream lines(setup == &sqlite ? nwtest::standardsDump(*setup) : standard->dump());
    for (std::string line; std::getline(lines, line);)
      if (!line.starts_with("itable_")) kept += line + "\n";
    dumps.push_back(kept);
  }
  EXPECT_EQ(sqlite.standardsSql(rows), before + "8|0|16\n9|0|7\n");
  EXPECT_EQ(sqlite.standardsSql("SELECT Num_Features, Table_Version FROM iTable_Demo ORDER BY Report_Number DESC "
                                "LIMIT 1;"),
            "10|1.1\n");
  if (pgMissing) GTEST_SKIP() << *pgMissing;
  EXPECT_EQ(dumps[1], dumps[0]);
}
