// Drafting in the default set-up as the administrator does it: QVSDRAFT opens the palette of
// the demo table, a click on a feature sends its keyins through the demo commands mapping, and
// the host's commands draw the entity with the feature's symbology, checked with ezdxf in the
// saved drawing. A command the host does not know names the mapping line that sent it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/checkscripts.h"
#include "tests/support/defaultsetup.h"
#include "tests/support/testenv.h"

namespace {

namespace fs = std::filesystem;

// The login, the table selection of QVSDRAFT, then for each feature: its palette row clicked
// and the answers of what it asks.
std::string draftingAnswers(const nwtest::DefaultSetup& setup, const std::vector<std::string>& features) {
  std::string answers = setup.loginAnswers("admin") + "window 4003\nclick IDOK\n";
  for (const std::string& feature : features) answers += "window \"Normwright Draft\"\n" + feature;
  return answers;
}

// nwhost's arguments: the palette takes one click at each idle, so every feature after the first
// gets an empty command (REDRAW) that lets the host go idle once more.
std::vector<std::string> draftingArguments(const std::filesystem::path& drawing, std::size_t features,
                                           const std::filesystem::path& saveTo) {
  std::vector<std::string> args{drawing.string(), "-c", "QVSDBCONNECT", "-c", "QVSDRAFT"};
  for (std::size_t i = 1; i < features; ++i) args.insert(args.end(), {"-c", "REDRAW"});
  args.insert(args.end(), {"--save-as", saveTo.string()});
  return args;
}

TEST(Drafting, EveryDemoFeatureKindDrawsWithItsSymbology) {
  const nwtest::DefaultSetup setup;
  const auto drawing = setup.newDrawing("drafted.dxf");
  // The demo standard defines the layers, linetypes and text style the features use, so
  // drafting asks only for the points and the text.
  const std::vector<std::string> features = {
      "click IDOK 2\nprompt \"0,20\"\nprompt \"10,20\"\nprompt \"\"\n",
      "click IDOK 3\nprompt \"0,0\"\nprompt \"20,0\"\nprompt \"20,10\"\nprompt \"0,10\"\nprompt \"C\"\n",
      "click IDOK 4\nprompt \"2,30\"\nprompt \"12,35\"\nprompt \"Hello\"\nprompt \"\"\n",
      "click IDOK 5\nprompt \"5,5\"\nprompt \"\"\n",
      "click IDOK 6\nprompt \"30,30\"\n",
  };
  const auto saved = setup / "out/drafted";
  const auto result = setup.host(draftingArguments(drawing, features.size(), saved), draftingAnswers(setup, features));
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;

  const auto entities = nwtest::dxfEntities(saved / "drafted.dxf");
  EXPECT_EQ(entities.exitCode, 0) << entities.out << entities.err;
  for (const char* expected : {
           "LINE layer=WALLS color=1 linetype=DASHED ltscale=1 lineweight=50\n",
           "LWPOLYLINE layer=BOUNDARY color=3 linetype=HIDDEN ltscale=2 lineweight=35\n",
           "MTEXT layer=NOTES color=5 linetype=BYLAYER ltscale=1 lineweight=-1 style=NOTES height=2.5\n",
           "HATCH layer=HATCH color=8 linetype=BYLAYER ltscale=1 lineweight=-1 pattern=ANSI31 angle=45 scale=2\n",
           "INSERT layer=SYMBOLS color=2 linetype=BYLAYER ltscale=1 lineweight=-1 block=VALVE xscale=2 rotation=90\n",
       })
    EXPECT_NE(entities.out.find(expected), std::string::npos) << expected << "in:\n" << entities.out;
}

// The boundary feature's closed polyline, then the hatch feature ("Concrete") inside it.
const std::vector<std::string> kHatchedBoundary = {
    "click IDOK 3\nprompt \"0,0\"\nprompt \"20,0\"\nprompt \"20,10\"\nprompt \"0,10\"\nprompt \"C\"\n",
    "click IDOK 5\nprompt \"5,5\"\nprompt \"\"\n",
};

// What the demo user's quick check of a drawing shows: "N of M conforming feature."
std::string QuickCheckFigures(const nwtest::DefaultSetup& setup, const fs::path& drawing) {
  const auto check = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSQUICKCHECK", drawing.string()}, setup.loginAnswers());
  const std::size_t end = check.out.find(" conforming feature.");
  if (end == std::string::npos) return check.out + check.err;
  return check.out.substr(check.out.rfind('\n', end) + 1, end - check.out.rfind('\n', end) - 1);
}

// Another program that reads the drawing and saves it again (ezdxf keeps a hatch's pattern
// angle, scale and double flag only when the hatch holds its pattern's definition lines).
void ResaveWithEzdxf(const fs::path& from, const fs::path& to) {
  const auto saved = nwtest::runProgram(
      "/usr/bin/python3", {"-c", "import sys, ezdxf; ezdxf.readfile(sys.argv[1]).saveas(sys.argv[2])", from.string(), to.string()});
  ASSERT_EQ(saved.exitCode, 0) << saved.out << saved.err;
}

// A drafted hatch is the same hatch after another program re-saves the drawing: its pattern,
// angle and scale read back as drafted and both quick checks find every feature conforming;
// its definition lines are those of the host's metric pattern file at that angle and scale.
TEST(Drafting, ADraftedHatchReadsBackTheSameAfterAnotherProgramSavesTheDrawing) {
  const nwtest::DefaultSetup setup;
  const auto drawing = setup.newDrawing("hatched.dxf");
  const auto saved = setup / "out/drafted";
  const auto result =
      setup.host(draftingArguments(drawing, kHatchedBoundary.size(), saved), draftingAnswers(setup, kHatchedBoundary));
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  const auto drafted = saved / "hatched.dxf";
  const auto resaved = setup / "out/resaved.dxf";
  ResaveWithEzdxf(drafted, resaved);

  const std::string hatch = "HATCH layer=HATCH color=8 linetype=BYLAYER ltscale=1 lineweight=-1 pattern=ANSI31 angle=45 scale=2\n";
  for (const fs::path& file : {drafted, resaved}) {
    SCOPED_TRACE(file.string());
    const auto entities = nwtest::dxfEntities(file);
    EXPECT_NE(entities.out.find(hatch), std::string::npos) << entities.out << entities.err;
    EXPECT_EQ(QuickCheckFigures(setup, file), "2 of 2");
  }
  // ANSI31 of acadiso.pat ("45, 0,0, 0,3.175") turned by 45 degrees and scaled by 2.
  const auto lines = nwtest::runProgram(
      "/usr/bin/python3", {"-c",
                           "import sys, ezdxf\n"
                           "h = ezdxf.readfile(sys.argv[1]).modelspace().query('HATCH')[0]\n"
                           "print([(round(l.angle, 6), round(l.offset.x, 6) + 0, round(l.offset.y, 6) + 0, l.dash_length_items)"
                           " for l in h.pattern.lines] if h.pattern else None)",
                           resaved.string()});
  EXPECT_EQ(lines.out, "[(90.0, -6.35, 0.0, [])]\n") << lines.err;
}

// The hatch scale a standard stores, or the spacing of a user-defined hatch, is the drafted
// hatch's, however many decimals it has and however small it is, and the quick check finds the
// drafted hatch conforming.
TEST(Drafting, TheDraftedHatchHasTheScaleOrSpacingTheStandardStores) {
  struct Case {
    std::string keyins;   // in place of the demo hatch's pattern, angle and scale
    std::string written;  // pattern type, scale (a user-defined pattern's spacing) and line family distance, by Python
  };
  const std::vector<Case> cases = {
      {"hatch_pattern ANSI31;hatch_angle 45;hatch_scale 0.0000004;", "1 4e-07 1.27e-06"},
      {"hatch_pattern ANSI31;hatch_angle 45;hatch_scale 2.123456789;", "1 2.123456789 6.74197530507"},
      {"hatch_type 0;hatch_angle 45;hatch_spacing 0.0000004;", "0 4e-07 4e-07"},
      {"hatch_type 0;hatch_angle 45;hatch_spacing 2.123456789;", "0 2.123456789 2.123456789"},
  };
  for (const auto& [keyins, written] : cases) {
    SCOPED_TRACE(keyins);
    const nwtest::DefaultSetup setup;
    setup.standardsSql("UPDATE Table_Demo SET UserKeyin1 = replace(UserKeyin1, 'hatch_pattern ANSI31;hatch_angle 45;hatch_scale 2;', '" +
                       keyins + "') WHERE Feature = 'Concrete';");
    const auto drawing = setup.newDrawing("hatched.dxf");
    const auto saved = setup / "out/drafted";
    const auto result =
        setup.host(draftingArguments(drawing, kHatchedBoundary.size(), saved), draftingAnswers(setup, kHatchedBoundary));
    ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
    const auto read = nwtest::runProgram(
        "/usr/bin/python3", {"-c",
                             "import sys, ezdxf\n"
                             "h = ezdxf.readfile(sys.argv[1]).modelspace().query('HATCH')[0]\n"
                             "print(h.dxf.pattern_type, repr(h.dxf.pattern_scale), float('%.12g' % h.pattern.lines[0].offset.magnitude))",
                             (saved / "hatched.dxf").string()});
    EXPECT_EQ(read.out, written + "\n") << read.err;
    EXPECT_EQ(QuickCheckFigures(setup, saved / "hatched.dxf"), "2 of 2");
  }
}

// The linetype scale a standard stores is the drafted polyline's, however small it is (six
// decimals sent 0.000123 for 0.0001234), and the quick check finds the polyline conforming.
TEST(Drafting, TheDraftedPolylineHasTheLinetypeScaleTheStandardStores) {
  const nwtest::DefaultSetup setup;
  setup.standardsSql("UPDATE Table_Demo SET UserKeyin1 = replace(UserKeyin1, 'linestyle scale 2', 'linestyle scale "
                     "0.0001234') WHERE Feature = 'Boundaries';");
  const auto drawing = setup.newDrawing("drafted.dxf");
  const auto saved = setup / "out/drafted";
  const auto result = setup.host(draftingArguments(drawing, 1, saved), draftingAnswers(setup, {kHatchedBoundary[0]}));
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  const auto read = nwtest::runProgram(
      "/usr/bin/python3", {"-c", "import sys, ezdxf\nprint(repr(ezdxf.readfile(sys.argv[1]).modelspace().query('LWPOLYLINE')[0].dxf.ltscale))",
                           (saved / "drafted.dxf").string()});
  EXPECT_EQ(read.out, "0.0001234\n") << read.err;
  EXPECT_EQ(QuickCheckFigures(setup, saved / "drafted.dxf"), "1 of 1");
}

// A mapping section whose key names run past the profile functions' usual buffer of 4096
// characters is read whole: the keys after that point still send their commands.
TEST(Drafting, AMappingSectionOfManyKeysIsReadWhole) {
  const nwtest::DefaultSetup setup;
  const auto drawing = setup.newDrawing("drafted.dxf");
  const auto mapping = setup / "server/config/commands.mapping";
  std::string text = nwtest::readText(mapping);
  const std::string section = "[MappingCommands]\n";
  ASSERT_NE(text.find(section), std::string::npos);
  std::string fillers;
  for (int i = 0; i < 300; ++i) fillers += "retired keyin " + std::to_string(1000 + i) + " = not used\n";
  text.insert(text.find(section) + section.size(), fillers);
  nwtest::writeText(mapping, text);

  const auto saved = setup / "out/drafted";
  const auto result = setup.host(draftingArguments(drawing, 1, saved),
                                 draftingAnswers(setup, {"click IDOK 2\nprompt \"0,20\"\nprompt \"10,20\"\nprompt \"\"\n"}));
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  const auto entities = nwtest::dxfEntities(saved / "drafted.dxf");
  EXPECT_NE(entities.out.find("LINE layer=WALLS color=1 linetype=DASHED ltscale=1 lineweight=50\n"), std::string::npos)
      << entities.out << entities.err;
}

TEST(Drafting, AnUnknownCommandNamesTheMappingLineThatSentIt) {
  const nwtest::DefaultSetup setup;
  const auto drawing = setup.newDrawing("drafted.dxf");
  const auto mapping = setup / "server/config/commands.mapping";
  std::string text = nwtest::readText(mapping);
  const std::string line = "place line = _line";
  ASSERT_NE(text.find(line), std::string::npos);
  text.replace(text.find(line), line.size(), "place line = _nosuchline");
  nwtest::writeText(mapping, text);

  const auto result = setup.host(draftingArguments(drawing, 1, setup / "out/drafted"),
                                 draftingAnswers(setup, {"click IDOK 2\n"}));
  EXPECT_NE(result.exitCode, 0);
  EXPECT_NE(result.out.find("Unknown command \"NOSUCHLINE\" was sent by the commands mapping line \"place line = "
                            "_nosuchline\""),
            std::string::npos)
      << result.out << result.err;
}

// A block feature that names no block, only its library: drafting it lets the user choose the
// block of that library in Select Block, and the chosen block is inserted with the feature's
// symbology, scale and angle.
TEST(Drafting, ABlockFeatureWithoutABlockNameInsertsTheBlockChosenInSelectBlock) {
  const nwtest::DefaultSetup setup;
  setup.standardsSql("INSERT INTO Table_Demo SELECT 'Any valve', Description, Flags, Type, 8, ParentId, Match_Types, "
                     "Special_Flags, ElmType_Info, Extra_Info, replace(UserKeyin1, 'active cell VALVE;attach library "
                     "DemoBlocks;', 'attach library DemoBlocks;normwright draftcmd selectcell;'), UserKeyin2, UserKeyin3, "
                     "UserKeyin4, Icon_Name FROM Table_Demo WHERE Feature = 'Valves';");
  const auto drawing = setup.newDrawing("drafted.dxf");
  const auto saved = setup / "out/drafted";
  const auto result =
      setup.host(draftingArguments(drawing, 1, saved),
                 draftingAnswers(setup, {"click IDOK 7\nwindow 4082\nselect 4161 \"VALVE\"\nclick IDOK\nprompt \"30,30\"\n"}));
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  const auto entities = nwtest::dxfEntities(saved / "drafted.dxf");
  EXPECT_NE(entities.out.find("INSERT layer=SYMBOLS color=2 linetype=BYLAYER ltscale=1 lineweight=-1 block=VALVE xscale=2 "
                              "rotation=90\n"),
            std::string::npos)
      << entities.out << entities.err;
}

// A block chosen in Select Block that the drawing already defines differently is the library's
// only after the user's Yes to replacing it, as for a block the feature names: the question is
// asked while the library is no longer held open by the dialog, and No inserts the drawing's own
// definition.
TEST(Drafting, ABlockChosenInSelectBlockThatTheDrawingDefinesOtherwiseIsReplacedOnlyAfterYes) {
  const nwtest::DefaultSetup setup;
  setup.standardsSql("INSERT INTO Table_Demo SELECT 'Any valve', Description, Flags, Type, 8, ParentId, Match_Types, "
                     "Special_Flags, ElmType_Info, Extra_Info, replace(UserKeyin1, 'active cell VALVE;attach library "
                     "DemoBlocks;', 'attach library DemoBlocks;normwright draftcmd selectcell;'), UserKeyin2, UserKeyin3, "
                     "UserKeyin4, Icon_Name FROM Table_Demo WHERE Feature = 'Valves';");
  const auto drawing = setup.newDrawing("own.dxf");
  const auto made = nwtest::runProgram(
      "/usr/bin/python3", {"-c", "import sys, ezdxf\nd = ezdxf.readfile(sys.argv[1])\nd.blocks.new('VALVE').add_circle((0, 0), 3)\n"
                           "d.saveas(sys.argv[1])", drawing.string()});
  ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
  // The library's VALVE is four lines.
  for (const auto& [answer, definition] : std::vector<std::pair<std::string, std::string>>{
           {"yes", "['LINE', 'LINE', 'LINE', 'LINE']\n"}, {"no", "['CIRCLE']\n"}}) {
    SCOPED_TRACE(answer);
    const auto saved = setup / ("out/" + answer);
    const auto result = setup.host(
        draftingArguments(drawing, 1, saved),
        draftingAnswers(setup, {"click IDOK 7\nwindow 4082\nselect 4161 \"VALVE\"\nclick IDOK\nmsgbox " + answer +
                                    " \"already defined\"\nprompt \"30,30\"\n"}));
    ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
    const auto blocks = nwtest::runProgram(
        "/usr/bin/python3", {"-c",
                             "import sys, ezdxf\nd = ezdxf.readfile(sys.argv[1])\n"
                             "print([e.dxf.name for e in d.modelspace().query('INSERT')])\n"
                             "print([e.dxftype() for e in d.blocks['VALVE']])",
                             (saved / "own.dxf").string()});
    EXPECT_EQ(blocks.out, "['VALVE']\n" + definition) << blocks.err;
  }
}

// A block feature that lets the user choose its block in Select Block, drafted after a valve:
// when the user cancels the dialog, or its library cannot be read (OK on "No Blocks Found"), no
// block is chosen and nothing is inserted, not the valve inserted before.
TEST(Drafting, ABlockFeatureWhoseSelectBlockChoosesNothingInsertsNothing) {
  const nwtest::DefaultSetup setup;
  const fs::path broken = setup / "in/Broken.dxf";
  nwtest::writeText(broken, "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\nnot a number\n");
  const std::pair<std::string, std::string> cases[] = {
      {"DemoBlocks", "click IDCANCEL\n"},
      {broken.string(), "select 4161 \"No Blocks Found\"\nclick IDOK\n"},
  };
  for (const auto& [library, choice] : cases) {
    SCOPED_TRACE(library);
    setup.standardsSql("DELETE FROM Table_Demo WHERE Feature = 'Any valve';"
                       "INSERT INTO Table_Demo SELECT 'Any valve', Description, Flags, Type, 8, ParentId, Match_Types, "
                       "Special_Flags, ElmType_Info, Extra_Info, replace(UserKeyin1, 'active cell VALVE;attach library "
                       "DemoBlocks;', 'attach library " + library + ";normwright draftcmd selectcell;'), UserKeyin2, "
                       "UserKeyin3, UserKeyin4, Icon_Name FROM Table_Demo WHERE Feature = 'Valves';");
    const auto drawing = setup.newDrawing("drafted.dxf");
    const auto saved = setup / "out/drafted";
    fs::remove_all(saved);
    const auto result = setup.host(draftingArguments(drawing, 2, saved),
                                   draftingAnswers(setup, {"click IDOK 6\nprompt \"30,30\"\n",
                                                           "click IDOK 7\nwindow 4082\n" + choice}));
    ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
    const auto inserts = nwtest::runProgram(
        "/usr/bin/python3", {"-c", "import sys, ezdxf\nd = ezdxf.readfile(sys.argv[1])\n"
                                   "print([(e.dxf.name, e.dxf.insert.x) for e in d.modelspace().query('INSERT')])",
                             (saved / "drafted.dxf").string()});
    EXPECT_EQ(inserts.out, "[('VALVE', 30.0)]\n") << inserts.err;
  }
}

// Select Block's OK while a filter hides every row chooses nothing: the dialog stays open and the
// block highlighted before the filter is not loaded into the drawing.
TEST(Drafting, SelectBlockOkWithEveryBlockFilteredOutLoadsNothing) {
  const nwtest::DefaultSetup setup;
  const auto drawing = setup.newDrawing("chosen.dxf");
  const auto saved = setup / "out/chosen";
  const auto result = setup.host({drawing.string(), "-c", "QVSSELECTBLOCK\nDemoBlocks\n", "--save-as", saved.string()},
                                 "window 4082\nselect 4161 \"VALVE\"\nset 4201 \"zzz\"\nclick IDOK\nshow\nclick IDCANCEL\n");
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  // Shown by the step after OK: the dialog is still open.
  EXPECT_NE(result.out.find("4205 Static \"Visible: 0, Total: 2.\""), std::string::npos) << result.out;
  const auto blocks = nwtest::runProgram(
      "/usr/bin/python3", {"-c", "import sys, ezdxf\nprint('VALVE' in ezdxf.readfile(sys.argv[1]).blocks)",
                           (saved / "chosen.dxf").string()});
  EXPECT_EQ(blocks.out, "False\n") << blocks.err;
}

// What the palettes remember for the user (favorites, the history of drafted features, the
// torn-off folders) is rewritten at every feature drafted; a disk that cannot take the new lists
// keeps the ones the user had, not emptied or cut files.
TEST(Drafting, PaletteListsThatCannotBeWrittenKeepTheEarlierOnes) {
  const nwtest::DefaultSetup setup;
  const auto drawing = setup.newDrawing("drafted.dxf");
  const std::string line = "click IDOK 2\nprompt \"0,20\"\nprompt \"10,20\"\nprompt \"\"\n";
  const std::vector<std::string> args{drawing.string(), "-c", "QVSDBCONNECT", "-c", "QVSDRAFT"};
  // A first drafting session fills the user's cache folder, as for any user who drafted before.
  const auto first = setup.host(args, draftingAnswers(setup, {line}));
  ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
  const fs::path cache = setup / "home/data/Kelnor Software/Normwright Client/AutoCAD/Cache/admin/Standards";
  const std::map<std::string, std::string> kept = {
      {"favorites", "featuretable=Demo,feature=5\r\nfeaturetable=Demo,feature=6\r\n"},
      {"history", "featuretable=Demo,feature=6\r\n"},
      {"features.tof", "featuretable=Demo\r\n"},
  };
  for (const nwtest::WriteFault& fault : nwtest::writeFaults(40)) {
    SCOPED_TRACE(fault.name);
    for (const auto& [name, text] : kept) nwtest::writeText(cache / name, text);
    const auto result = setup.host(args, draftingAnswers(setup, {line}), fault.conditions);
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    for (const auto& [name, text] : kept) EXPECT_EQ(nwtest::readText(cache / name), text) << name;
  }
}

// The favorites, the history and the torn-off folders hold features of every table the user
// drafts from; a session that opens another table (the standard's second table "Site" stays
// closed here) keeps the closed table's lines when it writes the lists again, at a feature
// drafted and at its end.
TEST(Drafting, TheListsOfATableNotOpenedStayWhenAnotherIsDraftedFrom) {
  const nwtest::DefaultSetup setup;
  setup.standardsSql("CREATE TABLE Table_Site AS SELECT * FROM Table_Demo; UPDATE Table_Site SET Feature = 'Site' "
                     "WHERE Id = 0; CREATE TABLE iTable_Site AS SELECT * FROM iTable_Demo;");
  const auto drawing = setup.newDrawing("drafted.dxf");
  const std::string line = "click IDOK 2\nprompt \"0,20\"\nprompt \"10,20\"\nprompt \"\"\n";
  const std::vector<std::string> args{drawing.string(), "-c", "QVSDBCONNECT", "-c", "QVSDRAFT"};
  // A first session makes the user's cache folder, as for any user who drafted before.
  const auto first = setup.host(args, draftingAnswers(setup, {line}));
  ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
  const fs::path cache = setup / "home/data/Kelnor Software/Normwright Client/AutoCAD/Cache/admin/Standards";
  nwtest::writeText(cache / "favorites", "featuretable=Demo,feature=5\r\nfeaturetable=Site,feature=6\r\n");
  nwtest::writeText(cache / "history", "featuretable=Site,feature=4\r\n");
  nwtest::writeText(cache / "features.tof", "featuretable=Demo\r\nfeaturetable=Site\r\nfeature=4\r\n");
  const auto result = setup.host(args, draftingAnswers(setup, {line}));
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_EQ(nwtest::readText(cache / "favorites"), "featuretable=Demo,feature=5\r\nfeaturetable=Site,feature=6\r\n");
  EXPECT_EQ(nwtest::readText(cache / "history"), "featuretable=Demo,feature=3\r\nfeaturetable=Site,feature=4\r\n");
  EXPECT_EQ(nwtest::readText(cache / "features.tof"), "featuretable=Demo\r\nfeaturetable=Site\r\nfeature=4\r\n");
}

// The drafting palette stays open while the feature table editor saves the table with a feature
// deleted and a copy of Walls added after it (Boundaries 4 -> 5, Notes 5 -> 6) and Walls in another colour: drafting
// from the palette afterwards draws Walls as saved, and its history and favorites name the
// features by their saved Ids, not the Ids they had when the palette opened.
TEST(Drafting, AnOpenPaletteFollowsAnEditorSaveThatRenumbersItsTable) {
  const nwtest::DefaultSetup setup;
  const fs::path cache = setup / "home/data/Kelnor Software/Normwright Client/AutoCAD/Cache/admin/Standards";
  fs::create_directories(cache);
  nwtest::writeText(cache / "history", "featuretable=Demo,feature=4\r\n");
  nwtest::writeText(cache / "favorites", "featuretable=Demo,feature=5\r\n");
  const auto drawing = setup.newDrawing("drafted.dxf");
  const auto saved = setup / "out/drafted";
  const std::string answers = setup.loginAnswers("admin") +
                              "window 4003\nclick IDOK\n"
                              "window 4003\nclick IDOK\nwindow 4020\n"
                              "select 4052 \"Demo\" \"Concrete\"\ncommand 40025\nmsgbox yes \"delete selected\"\n"
                              "select 4052 \"Demo\" \"Walls\"\nselect 4064 \"3\"\ncommand 4053\n"
                              "command 40022\nwindow 4090\nclick IDOK\nwindow 4020\nclose\n"
                              "window \"Normwright Draft\"\nclick IDOK 2\nprompt \"0,20\"\nprompt \"10,20\"\nprompt \"\"\n";
  const auto result = setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "QVSDRAFT", "-c", "QVSFTETABLEEDIT", "-c",
                                  "REDRAW", "--save-as", saved.string()},
                                 answers);
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  ASSERT_EQ(setup.standardsSql("SELECT Feature || '=' || Id FROM Table_Demo WHERE Feature IN ('Boundaries', 'Notes') ORDER BY Id;"),
            "Boundaries=5\nNotes=6\n");
  EXPECT_EQ(nwtest::readText(cache / "history"), "featuretable=Demo,feature=5\r\nfeaturetable=Demo,feature=3\r\n");
  EXPECT_EQ(nwtest::readText(cache / "favorites"), "featuretable=Demo,feature=6\r\n");
  const auto entities = nwtest::dxfEntities(saved / "drafted.dxf");
  EXPECT_NE(entities.out.find("LINE layer=WALLS color=3 "), std::string::npos) << entities.out << entities.err;
}

// The torn-off folders come back at the next session from the user's file; a line there naming a
// feature that is not a folder (Boundaries) or no feature at all (99) opens no empty palette of
// its own and is not written back, while the folder it also names (Pipes, holding Valves) opens
// with its row.
TEST(Drafting, OnlyFoldersTheTableHoldsComeBackTornOff) {
  const nwtest::DefaultSetup setup;
  setup.standardsSql("INSERT INTO Table_Demo (Feature, Description, Flags, Type, Id, ParentId) "
                     "VALUES ('Pipes', '', 8, NULL, 8, 0); UPDATE Table_Demo SET ParentId = 8 WHERE Id = 7;");
  const fs::path cache = setup / "home/data/Kelnor Software/Normwright Client/AutoCAD/Cache/admin/Standards";
  fs::create_directories(cache);
  nwtest::writeText(cache / "features.tof", "featuretable=Demo\r\nfeature=8\r\nfeature=4\r\nfeature=99\r\n");
  const auto result = setup.host({setup.newDrawing("drafted.dxf").string(), "-c", "QVSDBCONNECT", "-c", "QVSDRAFT"},
                                 setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow \"Pipes\"\nshow\n");
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  const std::string pipes = result.out.substr(result.out.find("window 0 \"Pipes\""));
  EXPECT_NE(pipes.find("1 rows, 0 selected"), std::string::npos) << pipes;
  EXPECT_NE(pipes.find("0 \"Valves\""), std::string::npos) << pipes;
  EXPECT_EQ(nwtest::readText(cache / "features.tof"), "featuretable=Demo\r\nfeature=8\r\n");
  EXPECT_TRUE(fs::exists(cache / "Demo 8.xml"));
  for (const char* layout : {"Demo 4.xml", "Demo 99.xml", "Demo 0.xml"}) EXPECT_FALSE(fs::exists(cache / layout)) << layout;
}

// History and favorites lines naming a feature the loaded table no longer holds (99) show no
// empty row, and the lists written at the next feature drafted hold the features that are there.
TEST(Drafting, HistoryAndFavoritesLeaveOutFeaturesTheTableNoLongerHolds) {
  const nwtest::DefaultSetup setup;
  const fs::path cache = setup / "home/data/Kelnor Software/Normwright Client/AutoCAD/Cache/admin/Standards";
  fs::create_directories(cache);
  nwtest::writeText(cache / "history", "featuretable=Demo,feature=99\r\nfeaturetable=Demo,feature=4\r\n");
  nwtest::writeText(cache / "favorites", "featuretable=Demo,feature=5\r\nfeaturetable=Demo,feature=99\r\n");
  const auto drawing = setup.newDrawing("drafted.dxf");
  const auto result =
      setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "QVSDRAFT", "-c", "REDRAW", "-c", "REDRAW"},
                 setup.loginAnswers("admin") +
                     "window 4003\nclick IDOK\nwindow \"Normwright Draft\"\nclick 59392 \"History\"\n"
                     "window \"Normwright History\"\nshow\nwindow \"Normwright Draft\"\nclick 59392 \"Favorites\"\n"
                     "window \"Normwright Favorites\"\nshow\n"
                     "window \"Normwright Draft\"\nclick IDOK 2\nprompt \"0,20\"\nprompt \"10,20\"\nprompt \"\"\n");
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  const std::string history = result.out.substr(result.out.find("window 0 \"Normwright History\""));
  EXPECT_NE(history.find("1 rows, 0 selected"), std::string::npos) << history;
  EXPECT_NE(history.find("0 \"Demo:Boundaries\""), std::string::npos) << history;
  const std::string favorites = result.out.substr(result.out.find("window 0 \"Normwright Favorites\""));
  EXPECT_NE(favorites.find("1 rows, 0 selected"), std::string::npos) << favorites;
  EXPECT_NE(favorites.find("0 \"Demo:Notes\""), std::string::npos) << favorites;
  EXPECT_EQ(nwtest::readText(cache / "history"), "featuretable=Demo,feature=4\r\nfeaturetable=Demo,feature=3\r\n");
  EXPECT_EQ(nwtest::readText(cache / "favorites"), "featuretable=Demo,feature=5\r\n");
}

// A history longer than the palette keeps (another program's, or one edited by hand) keeps its
// newest ten entries, the last lines, as drafting keeps them: its oldest were taken and the
// features drafted last were lost. The next feature drafted drops the oldest again.
TEST(Drafting, AHistoryOfMoreThanTenLinesKeepsItsNewestTen) {
  const nwtest::DefaultSetup setup;
  const fs::path cache = setup / "home/data/Kelnor Software/Normwright Client/AutoCAD/Cache/admin/Standards";
  fs::create_directories(cache);
  std::string lines;
  for (int i = 0; i < 10; ++i) lines += "featuretable=Demo,feature=1\r\n";
  nwtest::writeText(cache / "history", lines + "featuretable=Demo,feature=4\r\nfeaturetable=Demo,feature=5\r\n");
  const auto result =
      setup.host({setup.newDrawing("drafted.dxf").string(), "-c", "QVSDBCONNECT", "-c", "QVSDRAFT", "-c", "REDRAW"},
                 setup.loginAnswers("admin") +
                     "window 4003\nclick IDOK\nwindow \"Normwright Draft\"\nclick 59392 \"History\"\n"
                     "window \"Normwright History\"\nshow\n"
                     "window \"Normwright Draft\"\nclick IDOK 2\nprompt \"0,20\"\nprompt \"10,20\"\nprompt \"\"\n");
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  const std::string history = result.out.substr(result.out.find("window 0 \"Normwright History\""));
  EXPECT_NE(history.find("10 rows, 0 selected"), std::string::npos) << history;
  EXPECT_NE(history.find("7 \"Demo:Lines on 0\""), std::string::npos) << history;
  EXPECT_NE(history.find("8 \"Demo:Boundaries\""), std::string::npos) << history;
  EXPECT_NE(history.find("9 \"Demo:Notes\""), std::string::npos) << history;
  std::string kept;
  for (int i = 0; i < 7; ++i) kept += "featuretable=Demo,feature=1\r\n";
  EXPECT_EQ(nwtest::readText(cache / "history"),
            kept + "featuretable=Demo,feature=4\r\nfeaturetable=Demo,feature=5\r\nfeaturetable=Demo,feature=3\r\n");
}

// The palettes' files as an editor saves them again, with a UTF-8 byte-order mark or as UTF-16:
// the torn-off folder and the history they hold come back as from the files the palettes write.
TEST(Drafting, PaletteFilesAnEditorSavedWithAByteOrderMarkOrAsUtf16AreRead) {
  const nwtest::DefaultSetup setup;
  setup.standardsSql("INSERT INTO Table_Demo (Feature, Description, Flags, Type, Id, ParentId) "
                     "VALUES ('Pipes', '', 8, NULL, 8, 0); UPDATE Table_Demo SET ParentId = 8 WHERE Id = 7;");
  const fs::path cache = setup / "home/data/Kelnor Software/Normwright Client/AutoCAD/Cache/admin/Standards";
  fs::create_directories(cache);
  const std::string tornOff = "featuretable=Demo\r\nfeature=8\r\n";
  const std::string history = "featuretable=Demo,feature=4\r\n";
  for (const nwtest::EditorSavedForm& form : nwtest::kEditorSavedForms) {
    SCOPED_TRACE(form.name);
    nwtest::writeText(cache / "features.tof", form.saved(tornOff));
    nwtest::writeText(cache / "history", form.saved(history));
    nwtest::writeText(cache / "history.sta", "\x01");
    const auto result = setup.host({setup.newDrawing("drafted.dxf").string(), "-c", "QVSDBCONNECT", "-c", "QVSDRAFT"},
                                   setup.loginAnswers("admin") +
                                       "window 4003\nclick IDOK\nwindow \"Pipes\"\nshow\n"
                                       "window \"Normwright History\"\nshow\nclose\n");
    ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
    const std::string pipes = result.out.substr(result.out.find("window 0 \"Pipes\""));
    EXPECT_NE(pipes.find("0 \"Valves\""), std::string::npos) << pipes;
    const std::string shown = result.out.substr(result.out.find("window 0 \"Normwright History\""));
    EXPECT_NE(shown.find("0 \"Demo:Boundaries\""), std::string::npos) << shown;
    EXPECT_EQ(nwtest::readText(cache / "features.tof"), tornOff);
  }
}

// A multileader feature drafted from the palette gives its arrowhead to the multileader its
// command drew, however quickly the drafter answers; a multileader the drafter draws later with
// the host's own command is left as the host made it, the feature being done with.
TEST(Drafting, AMultileaderFeatureGivesItsArrowheadToTheMultileaderItDrewOnly) {
  const nwtest::DefaultSetup setup;
  setup.standardsSql("INSERT INTO Table_Demo VALUES('Callouts','',2,72,8,0,'72',258,'','',"
                     "'active level NOTES;active color 5;mlead_lead_arrow _Dot;place multileader','','','','');");
  const fs::path script = setup / "arrows.py";
  nwtest::writeText(script, "import sys, ezdxf\ndoc = ezdxf.readfile(sys.argv[1])\n"
                            "for leader in doc.modelspace().query('MULTILEADER'):\n"
                            "    arrow = doc.entitydb.get(leader.dxf.get('arrow_head_handle', '0'))\n"
                            "    print(leader.dxf.layer, arrow.dxf.name if arrow else None)\n");
  const std::string drafted = "click IDOK 7\nprompt \"0,0\"\nprompt \"5,5\"\nprompt \"Note\"\nprompt \"\"\n";
  struct Case {
    bool ownLeaderAfter;
    std::string arrows;
  };
  for (const Case& c : {Case{false, "NOTES _Dot\n"}, Case{true, "NOTES _Dot\nNOTES None\n"}}) {
    SCOPED_TRACE(c.ownLeaderAfter ? "with the drafter's own multileader after" : "alone");
    std::vector<std::string> args = {setup.newDrawing("drafted.dxf").string(), "-c", "QVSDBCONNECT", "-c", "QVSDRAFT"};
    std::string answers = draftingAnswers(setup, {drafted});
    if (c.ownLeaderAfter) {
      args.insert(args.end(), {"-c", "_mleader"});
      answers += "wait 600\nprompt \"20,0\"\nprompt \"25,5\"\nprompt \"Own\"\nprompt \"\"\n";
    }
    args.insert(args.end(), {"--save-as", (setup / "out").string()});
    const auto result = setup.host(args, answers);
    ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_EQ(nwtest::runPython(script, {(setup / "out/drafted.dxf").string()}).out, c.arrows);
    const auto audit = nwtest::dxfAudit(setup / "out/drafted.dxf");
    EXPECT_EQ(audit.exitCode, 0) << audit.out;
  }
}

// A multileader feature whose drafting stops before its command (the box for a layer the
// standard does not define answered Cancel): the multileader the drafter then draws with the
// host's own command is left as the host made it.
TEST(Drafting, AMultileaderFeatureStoppedBeforeItsCommandGivesNothingToTheDraftersOwn) {
  const nwtest::DefaultSetup setup;
  setup.standardsSql("INSERT INTO Table_Demo VALUES('Callouts','',2,72,8,0,'72',258,'','',"
                     "'active level UNDEFINED;active color 5;mlead_lead_arrow _Dot;place multileader','','','','');");
  const fs::path script = setup / "arrows.py";
  nwtest::writeText(script, "import sys, ezdxf\ndoc = ezdxf.readfile(sys.argv[1])\n"
                            "for leader in doc.modelspace().query('MULTILEADER'):\n"
                            "    arrow = doc.entitydb.get(leader.dxf.get('arrow_head_handle', '0'))\n"
                            "    print(leader.dxf.layer, arrow.dxf.name if arrow else None)\n");
  const std::vector<std::string> args = {setup.newDrawing("drafted.dxf").string(), "-c", "QVSDBCONNECT", "-c", "QVSDRAFT",
                                         "-c", "_mleader", "--save-as", (setup / "out").string()};
  const std::string answers =
      draftingAnswers(setup, {"click IDOK 7\nmsgbox cancel \"Could not find a definition for the layer\"\n"}) +
      "wait 600\nprompt \"20,0\"\nprompt \"25,5\"\nprompt \"Own\"\nprompt \"\"\n";
  const auto result = setup.host(args, answers);
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_EQ(nwtest::runPython(script, {(setup / "out/drafted.dxf").string()}).out, "0 None\n");
  const auto audit = nwtest::dxfAudit(setup / "out/drafted.dxf");
  EXPECT_EQ(audit.exitCode, 0) << audit.out;
}

}  // namespace
