// The feature table editor as the administrator drives it from the default set-up: a feature
// saved without edits keeps every column the standards database stores for it; a save changes in
// the standards database exactly what the user edited (compared as dumps before and after); a
// changed element type shows the new type's option tabs at once (read from the window as shown);
// two users saving the same table, on the default set-up's SQLite and on PostgreSQL; texts wider
// than their column in a save, an import or a Memorize end the same on SQLite and on PostgreSQL;
// icons the server's icons file cannot take leave it as it was and fail the save; the feature
// preview keeps one temporary drawing and no backup of it; the dictionary and CSV exports give
// back every name whole and refuse what they cannot write whole; the layer state, tool palette,
// drawing and CSV imports and Memorize take the file's own names whole, in its encoding, and name
// what they leave out; a synchronised drawing stays listed; a close whose save does not happen
// keeps the editor open with its edits; the panel and the type tab show the linetype, style and
// font a feature stores; typed ranges keep their values or are refused; a cancelled block library
// picker keeps the feature's block; the options caption follows a rename; number fields refuse
// "nan" and "inf"; a dictionary file that ends inside its rows is not imported in part, and one
// marked read-only is not replaced by an export; a table without its root row shows every
// feature.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "platform/mfc/afxfile.h"
#include "tests/support/defaultsetup.h"
#include "tests/support/hostterminal.h"
#include "tests/support/pgstandard.h"
#include "tests/support/testenv.h"

namespace {

// Every stored column of the demo table's feature, "Column=value" each with SQL's quoting (so
// NULL and '' differ), one a line.
std::string storedRow(const nwtest::DefaultSetup& setup, const std::string& feature) {
  std::istringstream columns(setup.standardsSql("SELECT name FROM pragma_table_info('Table_Demo');"));
  std::string select;
  for (std::string column; std::getline(columns, column);)
    select += (select.empty() ? "" : " || char(10) || ") + ("'" + column + "=' || quote(\"" + column + "\")");
  return setup.standardsSql("SELECT " + select + " FROM Table_Demo WHERE Feature = '" + feature + "';");
}

TEST(FeatureTableEditorE2E, SavingAnUneditedFeatureOfEachKindKeepsEveryStoredColumn) {
  const nwtest::DefaultSetup setup;
  // One feature of each kind the demo table holds: line, polyline, text, hatch, block.
  const std::vector<std::string> features = {"Lines on 0", "Boundaries", "Texts on 0", "Notes", "Concrete", "Valves"};
  std::vector<std::string> before;
  std::string answers = setup.loginAnswers("admin") + "window 4003\nclick IDOK\n";
  for (const std::string& feature : features) {
    before.push_back(storedRow(setup, feature));
    ASSERT_NE(before.back(), "") << feature;
    answers += "window 4020\nselect 4052 \"Demo\" \"" + feature + "\"\ncommand 40022\nwindow 4090\nclick IDOK\n";
  }
  const auto result = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"}, answers);
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  for (std::size_t i = 0; i < features.size(); ++i) EXPECT_EQ(storedRow(setup, features[i]), before[i]) << features[i];
}

// Text typed into a drop-down list (the layer list 4062) cannot act on it: the step fails with its
// line, and the table is left as it was.
TEST(FeatureTableEditorE2E, TextTypedIntoADropDownListIsRefusedWithItsLine) {
  const nwtest::DefaultSetup setup;
  const std::string before = storedRow(setup, "Walls");
  const auto result = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                                 setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 4020\n"
                                                               "select 4052 \"Demo\" \"Walls\"\nset 4062 \"BLUE\"\n"
                                                               "command 40022\nwindow 4090\nclick IDOK\n");
  EXPECT_EQ(result.exitCode, 1) << result.out << result.err;
  EXPECT_NE(result.err.find("step 'set 4062 \"BLUE\"': ComboBox 4062 is a drop-down list: select an item"),
            std::string::npos) << result.err;
  EXPECT_EQ(storedRow(setup, "Walls"), before);
}

// The lines of the standards database's dump.
std::vector<std::string> dumpLines(const nwtest::DefaultSetup& setup) {
  std::istringstream dump(setup.standardsSql(".dump"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(dump, line);) lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  return lines;
}

// What a change did to the dump: the lines it lost ("-…") and the lines it gained ("+…"),
// leaving out the one history row every save adds (which must be there).
std::vector<std::string> dumpChange(const std::vector<std::string>& before, const std::vector<std::string>& after) {
  std::vector<std::string> lost, gained, change;
  std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(lost));
  std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(gained));
  const auto history = std::find_if(gained.begin(), gained.end(), [](const std::string& line) {
    return line.starts_with("INSERT INTO iTable_Demo VALUES(2,'admin',") && line.find(",'Export',") != std::string::npos;
  });
  EXPECT_NE(history, gained.end()) << "no history row for the save";
  if (history != gained.end()) gained.erase(history);
  for (const std::string& line : lost) change.push_back("-" + line);
  for (const std::string& line : gained) change.push_back("+" + line);
  return change;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

constexpr const char* kWalls =
    "INSERT INTO Table_Demo VALUES('Walls','',2,3,3,0,'3',258,'','','active level WALLS;active color %;"
    "active style DASHED;active weight 50;place line','','','','');";

std::string walls(const std::string& colour) {
  std::string line = kWalls;
  return line.replace(line.find('%'), 1, colour);
}

const std::string kTextsOnZero =
    "INSERT INTO Table_Demo VALUES('Texts on 0','',2,7,2,0,'7',258,'','','active level 0;active color ByLevel;"
    "wordprocessor place text icon','','','','');";

// The editor's steps that save the table and close the editor.
const std::string kSaveAndClose = "command 40022\nwindow 4090\nclick IDOK\nwindow 4020\nclose\n";

std::string editorAnswers(const nwtest::DefaultSetup& setup, const std::string& steps) {
  return setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 4020\n" + steps + kSaveAndClose;
}

// Makes the feature table `name` beside Demo, with its columns and history and only its root
// (which carries the table's own name).
void addTableBesideDemo(const nwtest::DefaultSetup& setup, const std::string& name) {
  std::string schema = setup.standardsSql(".schema");
  for (std::size_t at = schema.find("_Demo"); at != std::string::npos; at = schema.find("_Demo", at + name.size()))
    schema.replace(at, 5, "_" + name);
  setup.standardsSql(schema + "INSERT INTO Table_" + name + " SELECT '" + name + "',Description,Flags,Type,Id,ParentId,"
                     "Match_Types,Special_Flags,ElmType_Info,Extra_Info,UserKeyin1,UserKeyin2,UserKeyin3,UserKeyin4,"
                     "Icon_Name FROM Table_Demo WHERE Id = 0;INSERT INTO iTable_" + name + " SELECT * FROM iTable_Demo;");
}

// A colour changed on one feature and another feature deleted: the save writes those two rows
// and leaves every other row as it was read (Ids, flags, key-ins and empty texts included).
TEST(FeatureTableEditorE2E, ASaveChangesOnlyTheRowsTheUserEdited) {
  const nwtest::DefaultSetup setup;
  const std::vector<std::string> before = dumpLines(setup);
  const auto result = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                                 editorAnswers(setup, "select 4052 \"Demo\" \"Texts on 0\"\ncommand 40025\nmsgbox yes \"delete selected\"\n"
                                                      "select 4052 \"Demo\" \"Walls\"\nselect 4064 \"3\"\n"));
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_EQ(joined(dumpChange(before, dumpLines(setup))), joined({"-" + kTextsOnZero, "-" + walls("1"), "+" + walls("3")}));
}

// A description holding a line feed, which the standards database holds but a dictionary file
// cannot: the table opens without a word and an edit of another feature saves that row alone,
// on SQLite and on PostgreSQL, and so again once the table was saved. Before, every load told
// that the dictionary cache could not be written, and every save failed on that row.
TEST(FeatureTableEditorE2E, ATableHoldingALineFeedTheDictionaryCacheCannotHoldOpensAndSaves) {
  if (auto reason = nwtest::pgUnavailableReason()) GTEST_SKIP() << *reason;
  const nwtest::DefaultSetup sqlite, postgres;
  const nwtest::PostgresStandard standard(postgres);
  const auto describe = [](const std::string& character) {
    return "UPDATE \"Table_Demo\" SET \"Description\" = 'two' || " + character + "(10) || 'lines' WHERE \"Feature\" = 'Walls';";
  };
  sqlite.standardsSql(describe("char"));
  standard.psql(describe("chr"));
  const std::string before = nwtest::standardsDump(sqlite);
  ASSERT_EQ(standard.dump(), before);
  ASSERT_NE(before.find("'two\nlines'"), std::string::npos) << before;
  const auto notes = [](const std::string& colour) {
    return "table_demo: 'Notes'|''|2|17|5|0|'7,17'|258|''|''|'active level NOTES;active color " + colour +
           ";active style ByLevel;active weight ByLevel;linestyle scale 1;textstyle active NOTES;active txheight "
           "2.5;wordprocessor place text icon'|''|''|''|''\n";
  };
  for (const nwtest::DefaultSetup* setup : {&sqlite, &postgres}) {
    for (const char* colour : {"3", "4"}) {
      const auto result = setup->host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                                      editorAnswers(*setup, std::string("select 4052 \"Demo\" \"Notes\"\nselect 4064 \"") +
                                                                colour + "\"\n"));
      ASSERT_EQ(result.exitCode, 0) << colour << result.out << result.err;
    }
  }
  std::string expected = before;
  expected.replace(expected.find(notes("5")), notes("5").size(), notes("4"));
  // Every dump line but the two history rows the saves added.
  const auto rows = [](const std::string& dump) {
    std::istringstream lines(dump);
    std::string kept;
    for (std::string line; std::getline(lines, line);)
      if (line.find("'Export'") == std::string::npos) kept += line + "\n";
    return kept;
  };
  EXPECT_EQ(rows(nwtest::standardsDump(sqlite)), rows(expected));
  EXPECT_EQ(rows(standard.dump()), rows(expected));
}

// A table that lacks its root row (made outside the system, or whose creation stopped part-way):
// the tree shows every feature under the table, as for any table (its first feature was taken
// for the root and the others were not shown, so nothing could be edited or saved), and a
// colour changed and saved writes that row alone, adding no root.
TEST(FeatureTableEditorE2E, ATableWithoutItsRootRowShowsEveryFeatureAndSavesOnlyTheEdit) {
  const nwtest::DefaultSetup setup;
  setup.standardsSql("DELETE FROM Table_Demo WHERE Id = 0;");
  const std::vector<std::string> before = dumpLines(setup);
  const auto result = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                                 editorAnswers(setup, "show\nselect 4052 \"Demo\" \"Walls\"\nselect 4064 \"3\"\n"));
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_NE(result.out.find("4052 SysTreeView32 8 items"), std::string::npos) << result.out;
  EXPECT_EQ(joined(dumpChange(before, dumpLines(setup))), joined({"-" + walls("1"), "+" + walls("3")}));
}

// The demo's commands mapping maps no colours or weights: a feature's colour and lineweight
// ranges stand as stored, as its single colour and weight do, a wide range of lineweights
// whole. A layer range added on the Allowed Ranges tab saves the ranges the user did not touch
// as they were.
TEST(FeatureTableEditorE2E, RangesTheMappingDoesNotNameStayAsStoredWhenAnotherRangeIsSaved) {
  const nwtest::DefaultSetup setup;
  const std::vector<std::pair<std::string, std::string>> ranges = {
      {"Walls", "active color 1-5,7;active weight 0,25,35-50,ByLevel;"}, {"Boundaries", "active weight 0-100;"}};
  std::string steps;
  for (const auto& [feature, range] : ranges) {
    setup.standardsSql("UPDATE Table_Demo SET Extra_Info = 'range:" + range + "' WHERE Feature = '" + feature + "';");
    steps += "select 4052 \"Demo\" \"" + feature + "\"\nwindow 4033\nselect 4113 2\nwindow 4034\nshow\ncheck 4061\n"
             "set 4118 \"WALLS,A-WALL\"\nwindow 4020\n";
  }
  const auto result = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"}, editorAnswers(setup, steps));
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  // The tab shows them in the drawing's terms.
  EXPECT_NE(result.out.find("4119 Edit \"1-5,7\""), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("4120 Edit \"0-100\""), std::string::npos) << result.out;
  for (const auto& [feature, range] : ranges)
    EXPECT_EQ(setup.standardsSql("SELECT Extra_Info FROM Table_Demo WHERE Feature = '" + feature + "';"),
              "range:active level WALLS,A-WALL;" + range + "\n");
}

// Colour and lineweight ranges typed high to low keep their values ("9-7" is 7 to 9, where the
// range was dropped and an empty range saved); a colour range piece that is no colour index is
// refused with the tab's "Invalid input!!!" (before, "-1" was saved as the range 0 to 1).
TEST(FeatureTableEditorE2E, TypedRangesKeepTheirValuesOrAreRefused) {
  struct Case {
    const char* row;     // the row's check box and edit
    const char* typed;
    const char* box;     // the steps the save's box takes, if any
    const char* stored;  // Walls' Extra_Info after the save
  };
  const Case cases[] = {{"4115\nset 4119", "9-7,5-5", "", "range:active color 5,7-9;"},
                        {"4115\nset 4119", "-1", "msgbox ok \"Invalid input!!!\"\n", "range:active color ;"},
                        {"4067\nset 4120", "50-25,ByLayer", "", "range:active weight 25-50,ByLevel;"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const nwtest::DefaultSetup setup;
    const auto result = setup.host(
        {"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
        setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 4020\nselect 4052 \"Demo\" \"Walls\"\n"
            "window 4033\nselect 4113 2\nwindow 4034\ncheck " + c.row + " \"" + c.typed + "\"\nwindow 4020\n"
            "command 40022\n" + c.box + "window 4090\nclick IDOK\nwindow 4020\nclose\n");
    ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_EQ(setup.standardsSql("SELECT Extra_Info FROM Table_Demo WHERE Feature = 'Walls';"), std::string(c.stored) + "\n");
  }
}

// An edit of a feature whose key-ins hold numbers: the save writes what the user changed (a
// colour, a hatch scale typed in, written with six decimals) and keeps every other number as it
// was stored: "45" is not rewritten "45.000000" nor 2.123456789 rounded to 2.123457. For a hatch,
// a polyline's linestyle scale, a multileader's sizes, a block's scale and angle, and a text
// whose colour is changed and set back.
TEST(FeatureTableEditorE2E, AnEditKeepsTheStoredTextOfTheNumbersTheUserDidNotChange) {
  const nwtest::DefaultSetup setup;
  struct Edited {
    std::string feature, type, id, keyins;  // the key-ins stored in place of the demo's
    std::string steps, saved;               // what the user does to the feature; its key-ins saved
  };
  const std::string hatch = "active level HATCH;active color 8;active style ByLevel;active weight ByLevel;linestyle "
                            "scale 1;hatch_pattern ANSI31;hatch_angle 45;hatch_scale %;hatch_spacing 0.5;hatch_draftby "
                            "1;place hatch";
  const auto with = [](std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
  };
  const std::vector<Edited> edited = {
      {"Concrete", "71", "6", with(hatch, "%", "2.123456789"), "select 4064 \"3\"\n",
       with(with(hatch, "%", "2.123456789"), "color 8", "color 3")},
      {"Lines on 0", "71", "1", with(hatch, "%", "2.123456789"),
       "window 4033\nselect 4113 0\nwindow 4048\nset 4817 \"3\"\nwindow 4020\n", with(hatch, "%", "3.000000")},
      {"Boundaries", "4", "4",
       "active level BOUNDARY;active color 3;active style HIDDEN;active weight 35;linestyle scale 2.75000001;place "
       "smartline", "select 4064 \"4\"\n",
       "active level BOUNDARY;active color 4;active style HIDDEN;active weight 35;linestyle scale 2.75000001;place "
       "smartline"},
      {"Texts on 0", "72", "2",
       "active level 0;active color 1;mlead_lead_arrowsize 0.18;mlead_lead_lenddist 8;mlead_txt_height 2.123456789;"
       "mlead_txt_landgap 1.25;place multileader", "select 4064 \"2\"\n",
       "active level 0;active color 2;mlead_lead_arrowsize 0.18;mlead_lead_lenddist 8;mlead_txt_height 2.123456789;"
       "mlead_txt_landgap 1.25;place multileader"},
      {"Valves", "2", "7",
       "active level SYMBOLS;active color 2;active cell VALVE;attach library DemoBlocks;active pattern scale 2;"
       "active angle 90.50;attribute dialog 0;place cell icon", "select 4064 \"5\"\n",
       "active level SYMBOLS;active color 5;active cell VALVE;attach library DemoBlocks;active pattern scale 2;"
       "active angle 90.50;attribute dialog 0;place cell icon"},
      // A colour changed and set back: the row stays as it was.
      {"Notes", "17", "5", "active level NOTES;active color 5;textstyle active NOTES;active txheight 2.50;wordprocessor "
       "place text icon", "select 4064 \"3\"\nselect 4064 \"5\"\n", "active level NOTES;active color 5;textstyle "
       "active NOTES;active txheight 2.50;wordprocessor place text icon"}};
  const auto row = [](const Edited& e, const std::string& keyins) {
    return "INSERT INTO Table_Demo VALUES('" + e.feature + "','',2," + e.type + "," + e.id + ",0,'" + e.type +
           "',258,'','','" + keyins + "','','','','');";
  };
  std::string steps;
  std::vector<std::string> lost, gained;
  for (const Edited& e : edited) {
    setup.standardsSql("UPDATE Table_Demo SET Type = " + e.type + ", Match_Types = '" + e.type + "', UserKeyin1 = '" +
                       e.keyins + "' WHERE Feature = '" + e.feature + "';");
    steps += "select 4052 \"Demo\" \"" + e.feature + "\"\n" + e.steps;
    if (e.saved == e.keyins) continue;
    lost.push_back("-" + row(e, e.keyins));
    gained.push_back("+" + row(e, e.saved));
  }
  const std::vector<std::string> before = dumpLines(setup);
  const auto result = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"}, editorAnswers(setup, steps));
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  std::sort(lost.begin(), lost.end());
  std::sort(gained.begin(), gained.end());
  lost.insert(lost.end(), gained.begin(), gained.end());
  EXPECT_EQ(joined(dumpChange(before, dumpLines(setup))), joined(lost));
}

// A hatch scale and spacing the user types are stored as typed: a small scale (0.0001234) or one
// with many digits (2.123456789) is not cut to six decimals (0.000123, 2.123457), which would make
// the standard hold another hatch than the one typed; a whole number keeps its six decimals.
// Opened again, the editor shows them as stored.
TEST(FeatureTableEditorE2E, TypedHatchNumbersAreStoredWithEveryDigitTheyHold) {
  const nwtest::DefaultSetup setup;
  const std::string stored = "active level HATCH;active color 8;active style ByLevel;active weight ByLevel;linestyle "
                             "scale 1;hatch_pattern ANSI31;hatch_angle 45;hatch_scale 2;hatch_draftby 1;place hatch";
  ASSERT_EQ(setup.standardsSql("SELECT UserKeyin1 FROM Table_Demo WHERE Feature = 'Concrete';"), stored + "\n");
  struct Typed {
    std::string scale, spacing, saved;  // the texts typed; the key-ins' numbers saved
  };
  for (const Typed& typed : std::vector<Typed>{{"0.0001234", "2.123456789", "hatch_scale 0.0001234;hatch_spacing 2.123456789"},
                                               {"3", "0.5", "hatch_scale 3.000000;hatch_spacing 0.500000"}}) {
    setup.standardsSql("UPDATE Table_Demo SET UserKeyin1 = '" + stored + "' WHERE Feature = 'Concrete';");
    const auto result = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                                   editorAnswers(setup, "select 4052 \"Demo\" \"Concrete\"\nwindow 4033\nselect 4113 0\n"
                                                        "window 4048\nset 4817 \"" + typed.scale + "\"\ncheck 4818\n"
                                                        "set 4819 \"" + typed.spacing + "\"\nwindow 4020\n"));
    ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
    std::string saved = stored;
    saved.replace(saved.find("hatch_scale 2"), 13, typed.saved);
    EXPECT_EQ(setup.standardsSql("SELECT UserKeyin1 FROM Table_Demo WHERE Feature = 'Concrete';"), saved + "\n")
        << typed.scale;
  }
  setup.standardsSql("UPDATE Table_Demo SET UserKeyin1 = '" + stored + "' WHERE Feature = 'Concrete';");
  setup.standardsSql("UPDATE Table_Demo SET UserKeyin1 = replace(UserKeyin1, 'hatch_scale 2', "
                     "'hatch_scale 0.0001234;hatch_spacing 2.123456789') WHERE Feature = 'Concrete';");
  const auto shown = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                                setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 4020\n"
                                    "select 4052 \"Demo\" \"Concrete\"\nwindow 4033\nselect 4113 0\nwindow 4048\nshow\n"
                                    "window 4020\nclose\n");
  ASSERT_EQ(shown.exitCode, 0) << shown.out << shown.err;
  for (const char* edit : {"4815 Edit \"45.000000\"", "4817 Edit \"0.0001234\"", "4819 Edit \"2.123456789\""})
    EXPECT_NE(shown.out.find(edit), std::string::npos) << edit;
}

// The sectioned CSV export of a hatch feature whose scale and spacing hold more than two decimals,
// imported back into the table (Yes to importing its features again) and saved: the imported
// feature has the same scale and spacing, not the export's two decimals (a scale of 0.0001234
// written " 0.00" came back as a hatch of scale 0, which no hatch command takes).
TEST(FeatureTableEditorE2E, ACsvExportImportedBackKeepsEveryDigitOfTheHatchNumbers) {
  const nwtest::DefaultSetup setup;
  const std::string keyins = "active level HATCH;active color 8;active style ByLevel;active weight ByLevel;linestyle "
                             "scale 1;hatch_pattern ANSI31;hatch_angle 22.5;hatch_scale 0.0001234;hatch_spacing "
                             "2.123456789;hatch_draftby 1;place hatch";
  setup.standardsSql("UPDATE Table_Demo SET UserKeyin1 = '" + keyins + "' WHERE Feature = 'Concrete';");
  std::filesystem::create_directories(setup / "out");
  const std::string file = (setup / "out/demo.csv").string();
  const auto result = setup.host(
      {"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
      editorAnswers(setup, "select 4052 \"Demo\" \"Concrete\"\ncommand 40032\nwindow 4334\nclick 4442\nfile \"" + file +
                               "\"\nclick 4441\nwindow 4020\nselect 4052 \"Demo\"\ncommand 40003\nwindow 4334\n"
                               "click 4442\nfile \"" + file + "\"\nclick 4441\nmsgbox yes \"already holds 7 feature(s)\"\n"
                               "window 4020\n"));
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  std::istringstream rows(setup.standardsSql("SELECT UserKeyin1 FROM Table_Demo WHERE Feature = 'Concrete' ORDER BY Id;"));
  std::vector<std::string> concrete;
  for (std::string row; std::getline(rows, row);) concrete.push_back(row);
  ASSERT_EQ(concrete.size(), 2u) << joined(concrete);
  EXPECT_EQ(concrete[0], keyins);
  for (const char* number : {"hatch_angle 22.5", "hatch_scale 0.0001234;", "hatch_spacing 2.123456789;"})
    EXPECT_NE(concrete[1].find(number), std::string::npos) << number << " in " << concrete[1];
}

// The editor's steps (window 4020, a feature of the table selected) that export its table as a
// sectioned CSV file.
std::string csvExport(const std::string& file) {
  return "command 40032\nwindow 4334\nclick 4442\nfile \"" + file + "\"\nclick 4441\nwindow 4020\n";
}

// The editor's steps that choose the sectioned CSV file to import under the selected group; the
// check runs on the choice and "Import Data" (4441) is the caller's step.
std::string csvImportChoice(const std::string& file) {
  return "command 40003\nwindow 4334\nclick 4442\nfile \"" + file + "\"\n";
}

// The Feature column of a table's rows, in Id order, one a line.
std::string featureNames(const nwtest::DefaultSetup& setup, const std::string& table, const std::string& where = "1") {
  return setup.standardsSql("SELECT Feature FROM Table_" + table + " WHERE " + where + " ORDER BY Id;");
}

// The sectioned CSV export of a table whose feature, its description and layer, and a layer of
// the standard with its description begin like spreadsheet formulas ("=", "+", "-", "@"), or with
// the apostrophe that protects them: no cell of the file (read with Python's csv module, as a
// spreadsheet splits it) begins a formula, and the file imported back (the layer deleted from
// the standard first, Yes to importing the features again) gives the names exactly as they were.
TEST(FeatureTableEditorE2E, ACsvExportStartsNoFormulaAndImportsBackEveryNameExactly) {
  const nwtest::DefaultSetup setup;
  setup.standardsSql("UPDATE Table_Demo SET Feature = '=1+1', Description = '@SUM(1)', UserKeyin1 = "
                     "replace(UserKeyin1, 'active level HATCH', 'active level +HATCH') WHERE Feature = 'Concrete';"
                     "UPDATE Layers_Demo SET Layer = '-HATCH', Description = '''=2' WHERE Layer = 'HATCH';");
  // The import writes the key-ins' numbers anew; the layer they name comes first.
  const std::string feature =
      "SELECT Description || '|' || substr(UserKeyin1, 1, 20) FROM Table_Demo WHERE Feature = '=1+1' ORDER BY Id;";
  const std::string layer = "SELECT Description FROM Layers_Demo WHERE Layer = '-HATCH';";
  const std::string stored = setup.standardsSql(feature);
  ASSERT_EQ(stored, "@SUM(1)|active level +HATCH;\n");
  std::filesystem::create_directories(setup / "out");
  const std::string file = (setup / "out/demo.csv").string();
  const auto exported = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                                   editorAnswers(setup, "select 4052 \"Demo\" \"Walls\"\n" + csvExport(file)));
  ASSERT_EQ(exported.exitCode, 0) << exported.out << exported.err;
  const std::filesystem::path check = setup / "cells.py";
  nwtest::writeText(check,
                    "import csv, re, sys\n"
                    "for row in csv.reader(open(sys.argv[1], newline='', encoding='latin-1')):\n"
                    "    for cell in row:\n"
                    "        if cell[:1] in ('=', '+', '@') or (cell[:1] == '-' and not re.fullmatch(r'-[0-9.]+', cell)):\n"
                    "            print('formula', repr(cell))\n");
  const auto cells = nwtest::runPython(check, {file});
  ASSERT_EQ(cells.exitCode, 0) << cells.err;
  EXPECT_EQ(cells.out, "") << nwtest::readText(file);

  setup.standardsSql("DELETE FROM Layers_Demo WHERE Layer = '-HATCH';");
  const auto imported = setup.host(
      {"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
      editorAnswers(setup, "select 4052 \"Demo\"\n" + csvImportChoice(file) +
                               "click 4441\nmsgbox yes \"already holds 7 feature(s)\"\nwindow 4020\n"));
  ASSERT_EQ(imported.exitCode, 0) << imported.out << imported.err;
  EXPECT_EQ(setup.standardsSql(feature), stored + stored);
  EXPECT_EQ(setup.standardsSql(layer), "'=2\n");
}

// Names and descriptions with blanks at their ends, or with separators and quotes: the sectioned
// CSV file holds each whole as one cell (read with Python's csv module), and imported back (Yes
// to importing the held features again) every feature comes back named and described exactly.
TEST(FeatureTableEditorE2E, ACsvExportImportedBackKeepsTheBlanksAtTheEndsOfNamesAndDescriptions) {
  const nwtest::DefaultSetup setup;
  setup.standardsSql("UPDATE Table_Demo SET Feature = '  Walls  ', Description = ' outer, inner ' WHERE Feature = 'Walls';"
                     "UPDATE Table_Demo SET Description = ' note ' WHERE Feature = 'Notes';"
                     "UPDATE Table_Demo SET Feature = ' a;b \"c\" ' WHERE Feature = 'Valves';");
  const std::string named = "SELECT '[' || Feature || '|' || Description || ']' FROM Table_Demo WHERE Id > 0 ORDER BY Id;";
  const std::string stored = setup.standardsSql(named);
  std::filesystem::create_directories(setup / "out");
  const std::string file = (setup / "out/demo.csv").string();
  const auto exported = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                                   editorAnswers(setup, "select 4052 \"Demo\" \"Boundaries\"\n" + csvExport(file)));
  ASSERT_EQ(exported.exitCode, 0) << exported.out << exported.err;
  const std::filesystem::path check = setup / "cells.py";
  nwtest::writeText(check,
                    "import csv, sys\n"
                    "for row in csv.reader(open(sys.argv[1], newline='', encoding='utf-8')):\n"
                    "    if len(row) > 49 and row[0].strip() in ('Walls', 'Notes', \"a;b ''c''\"): print('[' + row[0] + '|' + row[49] + ']')\n");
  const auto cells = nwtest::runPython(check, {file});
  ASSERT_EQ(cells.exitCode, 0) << cells.err;
  EXPECT_EQ(cells.out, "[  Walls  | outer, inner ]\n[Notes| note ]\n[ a;b ''c'' |]\n") << nwtest::readText(file);

  const auto imported = setup.host(
      {"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
      editorAnswers(setup, "select 4052 \"Demo\"\n" + csvImportChoice(file) +
                               "click 4441\nmsgbox yes \"feature(s) of the file\"\nwindow 4020\n"));
  ASSERT_EQ(imported.exitCode, 0) << imported.out << imported.err;
  const std::string after = setup.standardsSql(named);
  EXPECT_NE(after.find(stored + "[Demo|]\n"), std::string::npos) << after;
  EXPECT_EQ(after.substr(after.find("[Demo|]\n") + 8), stored);
}

// A name or description the sectioned CSV file would give back changed, as it reads each two
// single quotes as a double quote: the export is refused naming the feature and the column, and
// no file is written (it was, and imported back "5'' pipe" became 5" pipe). The file holds the
// stored table, so a rename not saved yet changes nothing to that. A text whose single quotes
// come back as they stand is exported.
TEST(FeatureTableEditorE2E, ACsvExportOfATextTheFileWouldGiveBackChangedIsRefused) {
  struct Case {
    std::string set;    // the SQL assignments to Walls' row
    std::string steps;  // the editor's steps before the export
    std::string named;  // the feature and column the refusal names, as an answers text; empty: written
  };
  const std::string renamed = "select 4052 \"Demo\" \"5'' pipe\"\nset 4056 \"pipe\"\n";
  const std::vector<Case> cases = {{"Feature = '5'''' pipe'", "", "5'' pipe) : Name"},
                                   {"Feature = '5'''' pipe'", renamed, "5'' pipe) : Name"},
                                   {"Feature = 'a''\"b'", "", "a'\\\"b) : Name"},
                                   {"Description = 'x''''y, z'", "", "Walls) : Description"},
                                   {"Feature = 'O''Brien \"A\"', Description = 'x''''y'", "", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set + c.steps);
    const nwtest::DefaultSetup setup;
    setup.standardsSql("UPDATE Table_Demo SET " + c.set + " WHERE Feature = 'Walls';");
    std::filesystem::create_directories(setup / "out");
    const std::filesystem::path file = setup / "out/demo.csv";
    const std::string refusal = "msgbox ok \"Feature table 'Demo' cannot be exported to CSV, as the file would give "
                                "back a text of it changed (two single quotes read as a double quote):\\r\\n(" +
                                c.named + "\"\n";
    const auto result = setup.host(
        {"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
        setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 4020\n" + c.steps +
            "select 4052 \"Demo\" \"Lines on 0\"\ncommand 40032\nwindow 4334\nclick 4442\nfile \"" + file.string() +
            "\"\nclick 4441\n" + (c.named.empty() ? "" : refusal) + "window 4020\nclose\n" +
            (c.steps.empty() ? "" : "msgbox no \"Save changes to Feature Table:\"\n"));
    if (c.named.empty()) {
      EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
      EXPECT_TRUE(std::filesystem::exists(file));
      continue;
    }
    EXPECT_EQ(result.exitCode, 1) << result.out << result.err;
    EXPECT_NE(result.err.find("could not be exported to " + file.string()), std::string::npos) << result.err;
    EXPECT_FALSE(std::filesystem::exists(file));
  }
}

// A feature of the sectioned CSV file with a text longer than the feature's field for it holds:
// a layer range (255 characters), a layer name (255) or a line style name (63), or a name longer
// than the standard's name column (255), which the table's save would refuse. The check names
// the feature and says why, so the file is not imported (as for any row the check refuses)
// rather than imported with the text cut to fit. So too a number cell holding "nan", which was
// imported as a value no feature holds ("active txheight nan"), and a layer name holding ";",
// which the saved feature's key-ins read back as the name's part before it.
TEST(FeatureTableEditorE2E, ACsvImportRefusesAFeatureWithATextTooLongForItsFieldAndNamesIt) {
  std::string range;  // the 60 layers L1001 to L1060 (359 characters)
  for (int i = 1; i <= 60; ++i) range += (i > 1 ? "," : "") + ("L" + std::to_string(1000 + i));
  struct Cell {
    std::string stored, typed;  // Walls' cell as exported, and as the file gives it
    std::string refused;        // the check's message, after the feature's name
  };
  const std::string name = "Walls" + std::string(251, 'S');
  const std::vector<Cell> cells = {
      {"WALLS", "WALLS[" + range + "]", "(Walls) : Layer range longer than 255 characters."},
      {"WALLS", std::string(300, 'W'), "(Walls) : Layer longer than 255 characters."},
      {"DASHED", "DASHED" + std::string(64, 'D'), "(Walls) : Line Style longer than 63 characters."},
      {"Walls", name, "(" + name + ") : Feature longer than 255 characters."},
      {"0.50", "nan", "(Walls) : Invalid Line Weight."},
      {"WALLS", "A;B", "(Walls) : Layer holds \\\";\\\", which ends a key-in."}};
  for (const Cell& cell : cells) {
    SCOPED_TRACE(cell.refused);
    const nwtest::DefaultSetup setup;
    addTableBesideDemo(setup, "Copy");
    std::filesystem::create_directories(setup / "out");
    const std::string file = (setup / "out/demo.csv").string();
    const auto exported = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                                     setup.loginAnswers("admin") + "window 4003\nselect 4015 \"Demo\"\nclick IDOK\n"
                                         "window 4020\nselect 4052 \"Demo\" \"Walls\"\n" + csvExport(file) + "close\n");
    ASSERT_EQ(exported.exitCode, 0) << exported.out << exported.err;
    std::string text = nwtest::readText(file);
    const std::size_t walls = text.find("\nWalls,");
    ASSERT_NE(walls, std::string::npos) << text;
    // The name is the row's first cell.
    const std::size_t at = cell.stored == "Walls" ? walls : text.find("," + cell.stored + ",", walls);
    ASSERT_LT(at, text.find('\n', walls + 1)) << text;
    nwtest::writeText(file, text.replace(at + 1, cell.stored.size(), cell.typed));

    const std::string before = setup.standardsSql(".dump");
    const auto imported = setup.host(
        {"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
        setup.loginAnswers("admin") + "window 4003\nselect 4015 \"Copy\"\nclick IDOK\nwindow 4020\n"
            "select 4052 \"Copy\"\n" + csvImportChoice(file) + "msgbox ok \"" + cell.refused + "\"\nshow\n"
            "click IDCANCEL\nwindow 4020\nclose\n");
    ASSERT_EQ(imported.exitCode, 0) << imported.out << imported.err;
    EXPECT_NE(imported.out.find("4501 Static \"There are errors. Please see details.\""), std::string::npos)
        << imported.out;
    EXPECT_NE(imported.out.find("4441 Button \"Import Data\" (disabled)"), std::string::npos) << imported.out;
    EXPECT_EQ(setup.standardsSql(".dump"), before);
  }
}

// The sectioned CSV import of the table's own export: the user is asked about the features the
// table holds already; No imports none of them again (the file's groups are imported, as the
// dictionary import does: here the group of the exported table's root).
TEST(FeatureTableEditorE2E, ImportingACsvOfFeaturesTheTableHoldsAsksAndNoLeavesThemOut) {
  const nwtest::DefaultSetup setup;
  std::filesystem::create_directories(setup / "out");
  const std::string file = (setup / "out/demo.csv").string();
  const std::string before = featureNames(setup, "Demo", "Flags & 8 = 0");
  const auto result = setup.host(
      {"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
      editorAnswers(setup, "select 4052 \"Demo\" \"Walls\"\n" + csvExport(file) + "select 4052 \"Demo\"\n" +
                               csvImportChoice(file) + "click 4441\nmsgbox no \"already holds 7 feature(s)\"\n"
                               "window 4020\n"));
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_EQ(featureNames(setup, "Demo", "Flags & 8 = 0"), before);
  EXPECT_EQ(featureNames(setup, "Demo", "Flags & 8 = 8"), "Demo\nDemo\n");
}

// A sectioned CSV import all of whose features the table holds, answered No, adds nothing: the
// table is left unchanged, so closing the editor asks nothing and the standard keeps every row
// (the import marked the table changed, and the close asked to save a new version of it).
TEST(FeatureTableEditorE2E, ACsvImportThatAddsNoFeatureLeavesTheTableUnchanged) {
  const nwtest::DefaultSetup setup;
  std::filesystem::create_directories(setup / "out");
  const std::string file = (setup / "out/demo.csv").string(), held = (setup / "out/held.csv").string();
  const auto exported = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                                   editorAnswers(setup, "select 4052 \"Demo\" \"Walls\"\n" + csvExport(file)));
  ASSERT_EQ(exported.exitCode, 0) << exported.out << exported.err;
  // The export without its one group, the table's root: every row left is a feature of Demo.
  ASSERT_EQ(setup.python("held.py",
                         "import sys\nlines = open(sys.argv[1], encoding='utf-8').read().split('\\n')\n"
                         "open(sys.argv[2], 'w', encoding='utf-8').write("
                         "'\\n'.join(l for l in lines if not l.startswith('Demo,0,')))\n",
                         {file, held}).err, "");
  const std::string tables = ".dump Table_Demo iTable_Demo";
  const std::string before = setup.standardsSql(tables);
  const auto result = setup.host(
      {"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
      setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 4020\nselect 4052 \"Demo\"\n" +
          csvImportChoice(held) + "click 4441\nmsgbox no \"already holds 7 feature(s)\"\nwindow 4020\nclose\n");
  EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_EQ(setup.standardsSql(tables), before);
}

// The editor and the feature tools' dialog open with their tree as it was closed: the feature
// selected at the close is the selected one when the window opens again.
TEST(FeatureTableEditorE2E, TheTreeWindowsOpenWithTheFeatureSelectedAtTheirClose) {
  struct TreeWindow {
    std::string name;
    std::vector<std::string> commands;
    bool onDrawing;    // opened over a copy of colors.dxf
    std::string open;  // the steps after the login that show the window
    std::string tree;  // the tree's control id
  };
  const std::vector<TreeWindow> windows = {
      {"editor", {"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"}, false, "window 4003\nclick IDOK\nwindow 4020\n", "4052"},
      {"tools", {"-c", "QVSDBCONNECT", "-c", "QVSCONFORM", "-c", "QVSTOOLSFEATUREIDENTIFY"}, true,
       "window 4003\nclick IDOK\nwindow 4012\nclose\nwindow 4017\n", "4146"}};
  for (const TreeWindow& window : windows) {
    SCOPED_TRACE(window.name);
    const nwtest::DefaultSetup setup;
    std::vector<std::string> commands = window.commands;
    if (window.onDrawing) commands.push_back(setup.corpusCopy("colors.dxf").string());
    const std::string open = setup.loginAnswers("admin") + window.open;
    const auto closed = setup.host(commands, open + "select " + window.tree + " \"Demo\" \"Valves\"\nclose\n");
    ASSERT_EQ(closed.exitCode, 0) << closed.out << closed.err;
    const auto opened = setup.host(commands, open + "show\nclose\n");
    ASSERT_EQ(opened.exitCode, 0) << opened.out << opened.err;
    const std::size_t tree = opened.out.find("  " + window.tree + " SysTreeView32 ");
    ASSERT_NE(tree, std::string::npos) << opened.out;
    const std::string line = opened.out.substr(tree, opened.out.find('\n', tree) - tree);
    EXPECT_NE(line.find("selected \"Valves\""), std::string::npos) << line;
  }
}

// Edits closed without saving leave the standard as it was; a rename and a pasted copy saved
// change the renamed row (its name, and the flag of a name made from the symbology) and add the
// copy after the feature it is pasted at, the rows after it one Id on; a multi edit of two
// features' colour changes those two rows. No other row is touched.
TEST(FeatureTableEditorE2E, UnsavedEditsChangeNothingAndSavedTreeEditsOnlyTheirRows) {
  const std::string row = "INSERT INTO Table_Demo VALUES(";
  const std::string concrete = "'',2,71,%,0,'71',258,'','','active level HATCH;active color 8;active style ByLevel;"
                               "active weight ByLevel;linestyle scale 1;hatch_pattern ANSI31;hatch_angle 45;hatch_scale "
                               "2;hatch_draftby 1;place hatch','','','','');";
  const std::string valves = "'',2,2,%,0,'2',258,'','','active level SYMBOLS;active color 2;active style ByLevel;active "
                             "weight ByLevel;linestyle scale 1;active cell VALVE;attach library DemoBlocks;active pattern "
                             "scale 2;active angle 90;attribute dialog 0;place cell icon','','','','');";
  const std::string boundaries = ",4,4,0,'4',258,'','','active level BOUNDARY;active color 3;active style HIDDEN;active "
                                 "weight 35;linestyle scale 2;place smartline','','','','');";
  const auto at = [](std::string values, int id) { return values.replace(values.find('%'), 1, std::to_string(id)); };
  const auto notes = [&row](const std::string& colour) {
    return row + "'Notes','',2,17,5,0,'7,17',258,'','','active level NOTES;active color " + colour +
           ";active style ByLevel;active weight ByLevel;linestyle scale 1;textstyle active NOTES;active txheight "
           "2.5;wordprocessor place text icon','','','','');";
  };
  struct Case {
    std::string name, steps;
    std::vector<std::string> change;  // empty: the dump stays as it was, without a history row
  };
  const std::vector<Case> cases = {
      {"closed unsaved", "select 4052 \"Demo\" \"Walls\"\nselect 4064 \"3\"\nclose\nmsgbox no \"Save changes\"\n", {}},
      {"renamed and pasted",
       "select 4052 \"Demo\" \"Boundaries\"\nset 4056 \"Borders\"\nselect 4052 \"Demo\" \"Walls\"\ncommand 57634\n"
       "select 4052 \"Demo\" \"Notes\"\ncommand 40029\n" + kSaveAndClose,
       {"-" + row + "'Boundaries',''," + "2" + boundaries, "-" + row + "'Concrete'," + at(concrete, 6),
        "-" + row + "'Valves'," + at(valves, 7), "+" + row + "'Borders',''," + "0" + boundaries,
        "+" + row + "'Concrete'," + at(concrete, 7), "+" + row + "'Valves'," + at(valves, 8),
        "+INSERT INTO Table_Demo VALUES('Walls','',2,3,6,0,'3',258,'','','active level WALLS;active color 1;active "
        "style DASHED;active weight 50;place line','','','','');"}},
      {"multi edited",
       "click 4052 \"Demo\" \"Walls\"\nclick 4052 \"Demo\" \"Notes\" +ctrl\ncommand 40059\nwindow 215\n"
       "click 4190 1 1\nselect 4901 \"Set Value\"\nkey 4901 RETURN\nwindow 4336\nselect 4495 \"3\"\nclick IDOK\n"
       "window 215\nclick IDOK\nwindow 4020\n" + kSaveAndClose,
       {"-" + notes("5"), "-" + walls("1"), "+" + notes("3"), "+" + walls("3")}}};
  for (const Case& edit : cases) {
    SCOPED_TRACE(edit.name);
    const nwtest::DefaultSetup setup;
    const std::vector<std::string> before = dumpLines(setup);
    const auto result = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                                   setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 4020\n" + edit.steps);
    ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
    if (edit.change.empty()) EXPECT_EQ(joined(dumpLines(setup)), joined(before));
    else EXPECT_EQ(joined(dumpChange(before, dumpLines(setup))), joined(edit.change));
  }
}

// Rows stored in forms the editor reads alike (NULL for an empty text, trailing blanks, reals
// written 0.1, 1e-3 or 45.0, a lineweight written 0.35 that reads as 0, names in small letters,
// key-ins split over two pieces, an Id gap): shown, they are written back as stored; edited,
// only the edit changes them. A colour changed in key-ins the database keeps in two pieces
// leaves no stale second piece.
TEST(FeatureTableEditorE2E, RowsStoredInOtherFormsChangeOnlyWhereTheUserEditedThem) {
  const nwtest::DefaultSetup setup;
  setup.standardsSql(
      "UPDATE Table_Demo SET Description = NULL WHERE Feature = 'Lines on 0';"
      "UPDATE Table_Demo SET Description = 'Walls of the plan  ', UserKeyin1 = 'active level WALLS;active color 1;"
      "active style dashed;active weight 50;place line' WHERE Feature = 'Walls';"
      "UPDATE Table_Demo SET UserKeyin1 = 'active level BOUNDARY;active color bylevel;active style hidden;active weight "
      "0.35;linestyle scale 0.1;place smartline', Icon_Name = NULL WHERE Feature = 'Boundaries';"
      "UPDATE Table_Demo SET UserKeyin1 = 'active level HATCH;active color 8;active style ByLevel;active weight ByLevel;"
      "linestyle scale 1e-3;hatch_pattern ANSI31;hatch_angle 45.0;hatch_scale 0.35;hatch_draftby 1;place hatch', "
      "ElmType_Info = NULL, Extra_Info = NULL WHERE Feature = 'Concrete';"
      "UPDATE Table_Demo SET Id = 9 WHERE Feature = 'Valves';"
      "UPDATE Table_Demo SET UserKeyin1 = 'active level 0;active color ByLevel;', "
      "UserKeyin2 = 'wordprocessor place text icon' WHERE Feature = 'Texts on 0';");
  const std::vector<std::string> before = dumpLines(setup);
  std::string steps;
  for (const char* feature : {"Lines on 0", "Walls", "Valves", "Notes"})
    steps += "select 4052 \"Demo\" \"" + std::string(feature) + "\"\n";
  steps += "select 4052 \"Demo\" \"Texts on 0\"\nselect 4064 \"4\"\nselect 4052 \"Demo\" \"Concrete\"\nselect 4064 \"4\"\n"
           "select 4052 \"Demo\" \"Boundaries\"\nselect 4062 \"WALLS\"\n";
  const auto result = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"}, editorAnswers(setup, steps));
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  const auto concrete = [](const std::string& colour) {
    return "INSERT INTO Table_Demo VALUES('Concrete','',2,71,6,0,'71',258,NULL,NULL,'active level HATCH;active color " +
           colour + ";active style ByLevel;active weight ByLevel;linestyle scale 1e-3;hatch_pattern ANSI31;"
           "hatch_angle 45.0;hatch_scale 0.35;hatch_draftby 1;place hatch','','','','');";
  };
  const auto boundaries = [](const std::string& layer) {
    return "INSERT INTO Table_Demo VALUES('Boundaries','',2,4,4,0,'4',258,'','','active level " + layer +
           ";active color bylevel;active style hidden;active weight 0.35;linestyle scale 0.1;place smartline','','','',"
           "NULL);";
  };
  const std::string texts = "INSERT INTO Table_Demo VALUES('Texts on 0','',2,7,2,0,'7',258,'','',";
  EXPECT_EQ(joined(dumpChange(before, dumpLines(setup))),
            joined({"-" + boundaries("BOUNDARY"), "-" + concrete("8"),
                    "-" + texts + "'active level 0;active color ByLevel;','wordprocessor place text icon','','','');",
                    "+" + boundaries("WALLS"), "+" + concrete("4"),
                    "+" + texts + "'active level 0;active color 4;wordprocessor place text icon','','','','');"}));
}

// A new feature inside the tree: the rows after it move one Id on (the Ids give the order) and
// change nothing else; the new row is the one added.
TEST(FeatureTableEditorE2E, ANewFeatureInTheTreeAddsItsRowAndMovesOnlyTheIdsAfterIt) {
  const nwtest::DefaultSetup setup;
  const std::vector<std::string> before = dumpLines(setup);
  const auto result = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                                 editorAnswers(setup, "select 4052 \"Demo\" \"Walls\"\ncommand 4053\n"));
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  // Before: the rows after Walls (Id 3); after: the same one Id on, and the duplicate of Walls
  // (its name, symbology, key-ins and match types; flags are not copied) in Id 4.
  struct Moved {
    std::string name;
    int id;
    std::string values;  // % stands for the Id
  };
  const std::vector<Moved> moved = {
      {"Boundaries", 4, "'',2,4,%,0,'4',258,'','','active level BOUNDARY;active color 3;active style HIDDEN;active weight 35;"
                     "linestyle scale 2;place smartline'"},
      {"Concrete", 6, "'',2,71,%,0,'71',258,'','','active level HATCH;active color 8;active style ByLevel;active weight "
                   "ByLevel;linestyle scale 1;hatch_pattern ANSI31;hatch_angle 45;hatch_scale 2;hatch_draftby 1;place hatch'"},
      {"Notes", 5, "'',2,17,%,0,'7,17',258,'','','active level NOTES;active color 5;active style ByLevel;active weight "
                "ByLevel;linestyle scale 1;textstyle active NOTES;active txheight 2.5;wordprocessor place text icon'"},
      {"Valves", 7, "'',2,2,%,0,'2',258,'','','active level SYMBOLS;active color 2;active style ByLevel;active weight "
                 "ByLevel;linestyle scale 1;active cell VALVE;attach library DemoBlocks;active pattern scale 2;active "
                 "angle 90;attribute dialog 0;place cell icon'"}};
  std::vector<std::string> lost, gained;
  for (const Moved& row : moved) {
    const std::string start = "INSERT INTO Table_Demo VALUES('" + row.name + "',";
    const std::size_t id = row.values.find('%');
    lost.push_back("-" + start + std::string(row.values).replace(id, 1, std::to_string(row.id)) + ",'','','','');");
    gained.push_back("+" + start + std::string(row.values).replace(id, 1, std::to_string(row.id + 1)) + ",'','','','');");
  }
  gained.insert(gained.begin() + 4, "+INSERT INTO Table_Demo VALUES('Walls','',0,3,4,0,'3',258,'','','active level WALLS;"
                                    "active color 1;active style DASHED;active weight 50;place line','','','','');");
  lost.insert(lost.end(), gained.begin(), gained.end());
  EXPECT_EQ(joined(dumpChange(before, dumpLines(setup))), joined(lost));
}

// A group copied, by Copy and Paste or by a drag with Ctrl, keeps its children in the order the
// tree shows them, which a drag into the group made other than their Ids' (the pasted copy took
// the Ids' order); the saved rows give the copy's features in the original's order.
TEST(FeatureTableEditorE2E, ACopiedGroupKeepsItsChildrenInTheTreesOrder) {
  // A group made first under the root, holding Notes before Walls (each drag puts the feature first).
  const std::string group =
      "select 4052 \"Demo\"\ncommand 4054\ndrag 4052 \"Demo\" \"Walls\" onto 4052 \"Demo\" \"Untitled Group 1\"\n"
      "drag 4052 \"Demo\" \"Notes\" onto 4052 \"Demo\" \"Untitled Group 1\"\n";
  const std::vector<std::pair<std::string, std::string>> copies = {
      {"pasted", "select 4052 \"Demo\" \"Untitled Group 1\"\ncommand 57634\nselect 4052 \"Demo\" \"Concrete\"\ncommand 40029\n"},
      {"dragged with Ctrl", "drag 4052 \"Demo\" \"Untitled Group 1\" onto 4052 \"Demo\" \"Concrete\" +ctrl\n"}};
  for (const auto& [name, copy] : copies) {
    SCOPED_TRACE(name);
    const nwtest::DefaultSetup setup;
    const auto result = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"}, editorAnswers(setup, group + copy));
    ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_EQ(setup.standardsSql("SELECT Id, ParentId, Feature FROM Table_Demo ORDER BY Id;"),
              "0|0|Demo\n1|0|Untitled Group 1\n2|1|Notes\n3|1|Walls\n4|0|Lines on 0\n5|0|Texts on 0\n6|0|Boundaries\n"
              "7|0|Concrete\n8|0|Untitled Group 1\n9|8|Notes\n10|8|Walls\n11|0|Valves\n");
  }
}

// Features cut or copied before a save are pasted after it: the save rebuilds the tree and
// renumbers the features, and the marks follow them (before, Paste found nothing marked and did
// nothing, so the second save kept the table as it was).
TEST(FeatureTableEditorE2E, FeaturesCutOrCopiedBeforeASaveArePastedAfterIt) {
  const std::string save = "command 40022\nwindow 4090\nclick IDOK\nwindow 4020\n";
  struct Case {
    const char* mark;    // Copy or Cut
    const char* stored;  // the features in Id order after the paste is saved
  };
  const Case cases[] = {{"57634", "Demo\nLines on 0\nTexts on 0\nWalls\nBoundaries\nNotes\nWalls\nConcrete\nValves\n"},
                        {"57635", "Demo\nLines on 0\nTexts on 0\nBoundaries\nNotes\nWalls\nConcrete\nValves\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mark);
    const nwtest::DefaultSetup setup;
    const auto result = setup.host(
        {"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
        editorAnswers(setup, std::string("select 4052 \"Demo\" \"Walls\"\ncommand ") + c.mark + "\n" + save +
                                 "select 4052 \"Demo\" \"Notes\"\ncommand 40029\n"));
    ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_EQ(setup.standardsSql("SELECT Feature FROM Table_Demo ORDER BY Id;"), c.stored);
  }
}

// An import rebuilds the tree as a save does: a feature copied before a dictionary import is
// still marked after it, so Paste pastes it (here: Walls copied and exported, the file imported
// after Walls, then Walls pasted after Notes).
TEST(FeatureTableEditorE2E, AFeatureCopiedBeforeADictionaryImportIsPastedAfterIt) {
  const nwtest::DefaultSetup setup;
  std::filesystem::create_directories(setup / "out");
  const std::string file = (setup / "out/walls.dict").string();
  const auto result = setup.host(
      {"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
      editorAnswers(setup, "select 4052 \"Demo\" \"Walls\"\ncommand 57634\ncommand 40024\nfile \"" + file +
                               "\"\nmsgbox ok \"exported successfully\"\ncommand 4058\nfile \"" + file +
                               "\"\nmsgbox yes \"Import them again\"\nmsgbox ok \"imported successfully\"\n"
                               "select 4052 \"Demo\" \"Notes\"\n"
                               "command 40029\n"));
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_EQ(setup.standardsSql("SELECT Feature FROM Table_Demo ORDER BY Id;"),
            "Demo\nLines on 0\nTexts on 0\nWalls\nWalls\nBoundaries\nNotes\nWalls\nConcrete\nValves\n");
}

// A group whose children a drag put in another order than their Ids', exported to a dictionary
// file unsaved, whole or as the selection, and imported into another table: the imported group
// holds its children in the order the tree showed (the file took the Ids' order); a feature
// selected inside a selected group is exported once, with the group.
TEST(FeatureTableEditorE2E, ADictionaryExportKeepsTheTreesOrderOfUnsavedMoves) {
  const std::string group =
      "select 4052 \"Demo\"\ncommand 4054\ndrag 4052 \"Demo\" \"Walls\" onto 4052 \"Demo\" \"Untitled Group 1\"\n"
      "drag 4052 \"Demo\" \"Notes\" onto 4052 \"Demo\" \"Untitled Group 1\"\nselect 4052 \"Demo\" \"Untitled Group 1\"\n";
  struct Case {
    std::string name, steps, imported;  // the steps after the group's; Copy's rows after the import
  };
  const std::string groupRows = "0|0|Copy\n1|0|Untitled Group 1\n2|1|Notes\n3|1|Walls\n";
  const std::vector<Case> cases = {
      {"selection", "command 40024\n", groupRows},
      {"group and its feature selected", "click 4052 \"Demo\" \"Untitled Group 1\" \"Walls\" +ctrl\ncommand 40024\n",
       groupRows},
      {"whole table", "command 40023\n",
       groupRows + "4|0|Lines on 0\n5|0|Texts on 0\n6|0|Boundaries\n7|0|Concrete\n8|0|Valves\n"}};
  for (const Case& run : cases) {
    SCOPED_TRACE(run.name);
    const nwtest::DefaultSetup setup;
    addTableBesideDemo(setup, "Copy");
    std::filesystem::create_directories(setup / "out");
    const std::string file = (setup / "out/group.dict").string();
    const auto exported = setup.host(
        {"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
        setup.loginAnswers("admin") + "window 4003\nselect 4015 \"Demo\"\nclick IDOK\nwindow 4020\n" + group +
            run.steps + "file \"" + file + "\"\nmsgbox ok \"exported successfully\"\n"
            "window 4020\nclose\nmsgbox no \"Save changes\"\n");
    ASSERT_EQ(exported.exitCode, 0) << exported.out << exported.err;
    const auto imported = setup.host(
        {"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
        setup.loginAnswers("admin") + "window 4003\nselect 4015 \"Copy\"\nclick IDOK\nwindow 4020\nselect 4052 \"Copy\"\n"
            "command 4058\nfile \"" + file + "\"\nmsgbox ok \"imported successfully\"\n" + kSaveAndClose);
    ASSERT_EQ(imported.exitCode, 0) << imported.out << imported.err;
    EXPECT_EQ(setup.standardsSql("SELECT Id, ParentId, Feature FROM Table_Copy ORDER BY Id;"), run.imported);
  }
}

// The drafting palettes remember features by table and Id (history, favorites, torn-off
// folders). A save that gives features new Ids (a feature deleted, another added) has them name
// the same features under their new Ids; the deleted feature's line goes, as its Id is another's
// now; other tables' lines stay.
TEST(FeatureTableEditorE2E, ThePalettesRememberedFeaturesFollowASaveThatRenumbersThem) {
  const nwtest::DefaultSetup setup;
  const auto cache = setup / "home/data/Kelnor Software/Normwright Client/AutoCAD/Cache/admin/Standards";
  std::filesystem::create_directories(cache);
  // Notes (5), Concrete (6), Boundaries (4) and Valves (7), and a table "Site" not open.
  nwtest::writeText(cache / "history", "featuretable=Demo,feature=5\r\nfeaturetable=Demo,feature=6\r\n"
                                       "featuretable=Site,feature=5\r\n");
  nwtest::writeText(cache / "favorites", "featuretable=Demo,feature=4\r\nfeaturetable=Demo,feature=7\r\n");
  const std::string tornOff = "featuretable=Demo\r\nfeature=0\r\nfeaturetable=Site\r\nfeature=5\r\n";
  nwtest::writeText(cache / "features.tof", tornOff);
  const auto result = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                                 editorAnswers(setup, "select 4052 \"Demo\" \"Concrete\"\ncommand 40025\n"
                                                      "msgbox yes \"delete selected\"\nselect 4052 \"Demo\" \"Walls\"\n"
                                                      "command 4053\n"));
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  ASSERT_EQ(setup.standardsSql("SELECT Feature || '=' || Id FROM Table_Demo WHERE Feature IN ('Boundaries', 'Notes', "
                               "'Valves') ORDER BY Id;"),
            "Boundaries=5\nNotes=6\nValves=7\n");
  EXPECT_EQ(nwtest::readText(cache / "history"), "featuretable=Demo,feature=6\r\nfeaturetable=Site,feature=5\r\n");
  EXPECT_EQ(nwtest::readText(cache / "favorites"), "featuretable=Demo,feature=5\r\nfeaturetable=Demo,feature=7\r\n");
  EXPECT_EQ(nwtest::readText(cache / "features.tof"), tornOff);
}

// The dictionary export writes the file named, and each feature's match types as stored: the
// line and polyline features that match one type each are not widened to every linear type.
TEST(FeatureTableEditorE2E, ADictionaryExportWritesTheNamedFileWithTheStoredMatchTypes) {
  const nwtest::DefaultSetup setup;
  std::filesystem::create_directories(setup / "out");
  const auto result = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                                 setup.loginAnswers("admin") +
                                     "window 4003\nclick IDOK\nwindow 4020\nselect 4052 \"Demo\" \"Walls\"\n"
                                     "command 40023\nfile \"" + (setup / "out/orig.dict").string() + "\"\nmsgbox ok \"exported successfully\"\n"
                                     "window 4020\nclose\n");
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_FALSE(std::filesystem::exists(setup / "out/orig.DICT"));
  std::istringstream file(nwtest::readText(setup / "out/orig.dict"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  // Each row's Match_Types line follows its ParentId line; the rows in Id order from the root.
  std::vector<std::string> matchTypes;
  for (std::size_t i = 0; i + 1 < lines.size(); ++i)
    if (lines[i] == "Lines on 0" || lines[i] == "Walls" || lines[i] == "Boundaries") matchTypes.push_back(lines[i + 6]);
  EXPECT_EQ(matchTypes, (std::vector<std::string>{"3-4,6,11-12,14-16,27,36", "3", "4"}));
}

// A dictionary export, of the whole table or of the selection, into a folder that cannot be
// made (its path runs through a regular file) says so and fails the run naming the file; the
// file in the way stays as it was.
TEST(FeatureTableEditorE2E, ADictionaryExportIntoAFolderThatCannotBeMadeSaysSoAndFails) {
  for (const char* command : {"40023", "40024"}) {
    const nwtest::DefaultSetup setup;
    const auto blocker = setup / "out/plan.txt";
    std::filesystem::create_directories(blocker.parent_path());
    nwtest::writeText(blocker, "not a folder\n");
    const std::string file = (blocker / "demo.dict").string();
    const auto result = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                                   setup.loginAnswers("admin") +
                                       "window 4003\nclick IDOK\nwindow 4020\nselect 4052 \"Demo\" \"Walls\"\n"
                                       "command " + command + "\nfile \"" + file + "\"\n"
                                       "msgbox ok \"Error during exporting.\"\nwindow 4020\nclose\n");
    EXPECT_EQ(result.exitCode, 1) << command << result.out << result.err;
    EXPECT_NE(result.err.find("The feature table could not be exported to " + file + "."), std::string::npos)
        << command << result.err;
    EXPECT_EQ(nwtest::readText(blocker), "not a folder\n");
  }
}

// A dictionary export, of the whole table or of the selection, over a file marked read-only: the
// file is not replaced (it was, once the overwrite question was answered Yes, and the export said
// it succeeded); the box names the file and why, and the run fails naming it.
TEST(FeatureTableEditorE2E, ADictionaryExportOverAReadOnlyFileKeepsItAndFails) {
  for (const char* command : {"40023", "40024"}) {
    SCOPED_TRACE(command);
    const nwtest::DefaultSetup setup;
    const auto target = setup / "out/kept.dict";
    std::filesystem::create_directories(target.parent_path());
    nwtest::writeText(target, "kept\n");
    std::filesystem::permissions(target, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    const auto result = setup.host(
        {"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
        setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 4020\nselect 4052 \"Demo\" \"Walls\"\ncommand " +
            command + "\nfile \"" + target.string() + "\"\nmsgbox ok \"ERROR: The dictionary file:\\n\\n'" +
            target.string() + "'\\n\\n can not be opened for writing (the file is read-only)\"\n"
            "msgbox ok \"Error during exporting.\"\nwindow 4020\nclose\n");
    EXPECT_EQ(result.exitCode, 1) << result.out << result.err;
    EXPECT_NE(result.err.find("The feature table could not be exported to " + target.string() + "."), std::string::npos)
        << result.err;
    EXPECT_EQ(nwtest::readText(target), "kept\n");
  }
}

// Exports the Demo table's Walls feature as a dictionary into `file` and imports that file back,
// answering No when asked about the features the table holds already.
nwtest::RunResult exportAndImportWalls(const nwtest::DefaultSetup& setup, const std::string& file) {
  return setup.host(
      {"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
      setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 4020\nselect 4052 \"Demo\" \"Walls\"\n"
          "command 40023\nfile \"" + file + "\"\nmsgbox ok \"exported successfully\"\n"
          "window 4020\ncommand 4058\nfile \"" + file + "\"\n"
          "msgbox no \"already holds 7 feature(s)\"\nmsgbox ok \"imported successfully\"\n"
          "window 4020\nclose\n");
}

// The dictionary export into a folder and a file named beyond ASCII writes that file, and the
// import reads it back.
TEST(FeatureTableEditorE2E, ADictionaryExportAndImportTakeAFileNamedBeyondAscii) {
  const nwtest::DefaultSetup setup;
  const std::filesystem::path folder = setup / "out/Zeichnungen für Jürgen 図面";
  std::filesystem::create_directories(folder);
  const std::string file = (folder / "Größe.dict").string();
  const auto result = exportAndImportWalls(setup, file);
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_NE(nwtest::readText(file).find("\nWalls\n"), std::string::npos);
}

// Importing the table's own export: the user is asked about the features the table holds
// already; No imports none of them again, and the standard stays as it was.
TEST(FeatureTableEditorE2E, ImportingFeaturesTheTableHoldsAsksAndNoLeavesThemOut) {
  const nwtest::DefaultSetup setup;
  std::filesystem::create_directories(setup / "out");
  const std::string file = (setup / "out/orig.dict").string();
  const std::vector<std::string> before = dumpLines(setup);
  const auto result = exportAndImportWalls(setup, file);
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_EQ(dumpLines(setup), before);
}

// A dictionary import of a file that is no dictionary says so and fails the run, instead of ending
// as if it had imported; the standard is left as it was.
TEST(FeatureTableEditorE2E, ADictionaryImportOfAFileThatIsNoDictionaryFailsTheRun) {
  const nwtest::DefaultSetup setup;
  const auto file = setup / "in/notes.dict";
  std::filesystem::create_directories(file.parent_path());
  nwtest::writeText(file, "These are notes, not a dictionary.\n");
  const std::string before = setup.standardsSql(".dump");
  const auto result = setup.host(
      {"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
      setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 4020\nselect 4052 \"Demo\"\ncommand 4058\n"
          "file \"" + file.string() + "\"\nmsgbox ok \"is not a valid dictionary file.\"\n"
          "msgbox ok \"File(s) not imported:\"\nwindow 4020\nclose\n");
  EXPECT_EQ(result.exitCode, 1) << result.out << result.err;
  EXPECT_NE(result.err.find(": The dictionary file " + file.string() + " could not be imported.\n"), std::string::npos)
      << result.err;
  EXPECT_EQ(result.err.find("left unused"), std::string::npos) << result.err;
  EXPECT_EQ(setup.standardsSql(".dump"), before);
}

// Exports the Demo table (Walls current) as a dictionary into `file`.
nwtest::RunResult exportDemoDictionary(const nwtest::DefaultSetup& setup, const std::string& file) {
  return setup.host(
      {"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
      setup.loginAnswers("admin") + "window 4003\nselect 4015 \"Demo\"\nclick IDOK\nwindow 4020\nselect 4052 \"Demo\" \"Walls\"\n"
          "command 40023\nfile \"" + file + "\"\nmsgbox ok \"exported successfully\"\nwindow 4020\nclose\n");
}

// A dictionary file that does not read as one: cut short or announcing more rows than it holds
// (the features read before the end stood in the table as the file's, "imported successfully"),
// another program's naming other columns (features with empty names) or one whose rows run past
// the count its header announces (only the announced rows). Each is refused with its reason and
// not imported, the run fails and the standard stays as it was; nothing imported leaves the
// editor unchanged, so it closes without asking to save.
TEST(FeatureTableEditorE2E, ADictionaryImportOfAFileThatDoesNotReadSaysWhyAndImportsNothing) {
  struct Case {
    std::string name, message;
    void (*damage)(std::string& text);
  };
  // The row count is the second little-endian word after the header's checksum line.
  static constexpr auto rowCountAt = [](const std::string& text) {
    return text.find('\n', text.find("Icon_Name\n") + 10) + 1 + 4;
  };
  const std::string lessData = "appears to be corrupt. It contains less data than expected.";
  const std::vector<Case> cases = {
      {"cut short", lessData, [](std::string& text) { text.resize(text.find("\nNotes\n") + 10); }},
      {"more rows announced", lessData,
       [](std::string& text) { text[rowCountAt(text)] = static_cast<char>(text[rowCountAt(text)] + 3); }},
      {"other columns", "is not a valid dictionary file.",
       [](std::string& text) {
         // The header's checksum line follows the last column name; a stored 0 is not checked.
         const std::size_t at = text.find("Icon_Name\n") + 10;
         text.replace(at, text.find('\n', at) - at, "0");
         text.replace(text.find("\nFeature\n"), 9, "\nName\n");
       }},
      {"fewer rows announced", "appears to be corrupt. It contains more data than expected.",
       [](std::string& text) { text[rowCountAt(text)] = static_cast<char>(text[rowCountAt(text)] - 3); }}};
  for (const Case& fault : cases) {
    SCOPED_TRACE(fault.name);
    const nwtest::DefaultSetup setup;
    addTableBesideDemo(setup, "Copy");
    std::filesystem::create_directories(setup / "out");
    const std::string file = (setup / "out/damaged.dict").string();
    const auto exported = exportDemoDictionary(setup, file);
    ASSERT_EQ(exported.exitCode, 0) << exported.out << exported.err;
    std::string text = nwtest::readText(file);
    fault.damage(text);
    nwtest::writeText(file, text);
    const std::string before = setup.standardsSql(".dump");
    const auto imported = setup.host(
        {"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
        setup.loginAnswers("admin") + "window 4003\nselect 4015 \"Copy\"\nclick IDOK\nwindow 4020\nselect 4052 \"Copy\"\n"
            "command 4058\nfile \"" + file + "\"\nmsgbox ok \"" + fault.message + "\"\nmsgbox ok \"File(s) not imported:\"\n"
            "window 4020\nclose\n");
    EXPECT_EQ(imported.exitCode, 1) << imported.out << imported.err;
    EXPECT_NE(imported.err.find(": The dictionary file " + file + " could not be imported.\n"), std::string::npos)
        << imported.err;
    EXPECT_EQ(imported.err.find("left unused"), std::string::npos) << imported.err;
    EXPECT_EQ(setup.standardsSql(".dump"), before);
  }
}

// Texts longer than the feature's fields (255 characters) that a dictionary file or the
// standards database may hold: a layer range of 60 layers, a layer key-in of 300 characters.
std::string rangeOfSixtyLayers() {
  std::string range;  // the 60 layers L1001 to L1060 (359 characters)
  for (int i = 1; i <= 60; ++i) range += (i > 1 ? "," : "") + ("L" + std::to_string(1000 + i));
  return range;
}

const std::string kLongLayer(300, 'W');
const std::string kLongName = "Walls" + std::string(251, 'S');

// A dictionary file whose Walls holds a text longer than the feature's field, or is named beyond
// the standard's name column, is refused whole, naming the feature and the field, rather than
// imported with the text cut to fit: the run fails and the standard stays as it was.
TEST(FeatureTableEditorE2E, ADictionaryImportRefusesAFileWithATextTooLongForItsFieldAndNamesIt) {
  struct Case {
    std::string name, message;
    void (*edit)(std::string& text, std::size_t walls);  // the file's text; where Walls starts
  };
  const std::vector<Case> cases = {
      {"layer range", "(Walls) : Layer range longer than 255 characters.",
       [](std::string& text, std::size_t at) {
         for (int line = 0; line < 10; ++line) at = text.find('\n', at + 1);  // to the end of Extra_Info's line
         text.insert(at, "range:active level " + rangeOfSixtyLayers() + ";");
       }},
      {"layer key-in", "(Walls) : active level key-in longer than 255 characters.",
       [](std::string& text, std::size_t at) {
         at = text.find("active level WALLS;", at);
         text.replace(at, 19, "active level " + kLongLayer + ";");
       }},
      // Beyond the standard's name column (255), which the save would refuse only later.
      {"feature name", "(" + kLongName + ") : Feature longer than 255 characters.",
       [](std::string& text, std::size_t at) { text.replace(at + 1, 5, kLongName); }}};
  for (const Case& fault : cases) {
    SCOPED_TRACE(fault.name);
    const nwtest::DefaultSetup setup;
    addTableBesideDemo(setup, "Copy");
    std::filesystem::create_directories(setup / "out");
    const std::string file = (setup / "out/long.dict").string();
    const auto exported = exportDemoDictionary(setup, file);
    ASSERT_EQ(exported.exitCode, 0) << exported.out << exported.err;
    std::string text = nwtest::readText(file);
    const std::size_t at = text.find("\nWalls\n");
    ASSERT_NE(at, std::string::npos) << text;
    fault.edit(text, at);
    nwtest::writeText(file, text);

    const std::string before = setup.standardsSql(".dump");
    const auto imported = setup.host(
        {"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
        setup.loginAnswers("admin") + "window 4003\nselect 4015 \"Copy\"\nclick IDOK\nwindow 4020\nselect 4052 \"Copy\"\n"
            "command 4058\nfile \"" + file + "\"\nmsgbox ok \"" + fault.message + "\"\n"
            "msgbox ok \"File(s) not imported:\"\nwindow 4020\nclose\n");
    EXPECT_EQ(imported.exitCode, 1) << imported.out << imported.err;
    EXPECT_NE(imported.err.find(": The dictionary file " + file + " could not be imported.\n"), std::string::npos)
        << imported.err;
    EXPECT_EQ(setup.standardsSql(".dump"), before);
  }
}

// A stored text longer than the feature's field, which SQLite keeps whole (a range, or a key-in
// over the two key-in pieces it fills): the editor says which feature and field it cannot hold
// whole and opens the table read-only, so no save writes the text cut; the standard stays as it
// was.
TEST(FeatureTableEditorE2E, ATableHoldingATextTooLongForItsFieldOpensReadOnlyAndNamesIt) {
  const std::string keyins = "active level " + kLongLayer + ";active color 1;place line";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Extra_Info = 'range:active level " + rangeOfSixtyLayers() + ";'",
       "(Walls) : Layer range longer than 255 characters."},
      {"UserKeyin1 = substr('" + keyins + "', 1, 254), UserKeyin2 = substr('" + keyins + "', 255)",
       "(Walls) : active level key-in longer than 255 characters."}};
  for (const auto& [stored, message] : cases) {
    SCOPED_TRACE(message);
    const nwtest::DefaultSetup setup;
    setup.standardsSql("UPDATE Table_Demo SET " + stored + " WHERE Feature = 'Walls';");
    const std::string before = setup.standardsSql(".dump");
    const auto result = setup.host(
        {"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
        setup.loginAnswers("admin") + "window 4003\nclick IDOK\nmsgbox ok \"" + message + "\"\nwindow 4020\n"
            "select 4052 \"Demo\" \"Walls\"\ncommand 40022\nwindow 4020\nclose\n");
    ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_EQ(setup.standardsSql(".dump"), before);
  }
}

// The exports of a table opened read-only as it holds a layer range longer than the feature's
// field: the dictionary export of the table or of the selection and the sectioned CSV export
// would write the range cut (to "...,L1042,L10"), which imported back is another range. Each is
// refused naming the feature, writes no file and fails the run.
TEST(FeatureTableEditorE2E, ExportsOfATableHoldingATextTooLongForItsFieldAreRefused) {
  const std::vector<std::pair<std::string, std::string>> exports = {
      {"dictionary", "command 40023\nfile \"<file>\"\n"},
      {"selection", "command 40024\nfile \"<file>\"\n"},
      {"csv", "command 40032\nwindow 4334\nclick 4442\nfile \"<file>\"\nclick 4441\n"}};
  for (const auto& [what, steps] : exports) {
    SCOPED_TRACE(what);
    const nwtest::DefaultSetup setup;
    setup.standardsSql("UPDATE Table_Demo SET Extra_Info = 'range:active level " + rangeOfSixtyLayers() +
                       ";' WHERE Feature = 'Walls';");
    const auto file = setup / ("out/demo." + what);
    std::filesystem::create_directories(file.parent_path());
    std::string exporting = steps;
    exporting.replace(exporting.find("<file>"), 6, file.string());
    const auto result = setup.host(
        {"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
        setup.loginAnswers("admin") + "window 4003\nclick IDOK\nmsgbox ok \"longer than its field\"\nwindow 4020\n"
            "select 4052 \"Demo\" \"Walls\"\n" + exporting +
            "msgbox ok \"cannot be exported, as it holds a text longer than its field:\\r\\n(Walls) : Layer range longer "
            "than 255 characters.\"\nwindow 4020\nclose\n");
    EXPECT_EQ(result.exitCode, 1) << result.out << result.err;
    EXPECT_NE(result.err.find("The feature table could not be exported to " + file.string() + "."), std::string::npos)
        << result.err;
    EXPECT_FALSE(std::filesystem::exists(file));
  }
}

// The rows of one feature table as the dump holds them, each with the table's name left out.
std::vector<std::string> tableRows(const std::vector<std::string>& dump, const std::string& table) {
  const std::string start = "INSERT INTO " + table + " VALUES(";
  std::vector<std::string> rows;
  for (const std::string& line : dump)
    if (line.starts_with(start)) rows.push_back(line.substr(start.size()));
  return rows;
}

// The Demo table's export imported into a second table (made beside it with the same columns
// and holding only its root): saved, the new table's rows are the Demo table's, feature for
// feature (names, flags, types, Ids, parents, match types, special flags, key-ins). Only the
// root differs, as every table's does: it carries the table's own name. The Ids agree because
// the import numbers the features on from the root, as the Demo table does.
TEST(FeatureTableEditorE2E, ARoundTripThroughADictionaryFileGivesBackTheSameRows) {
  const nwtest::DefaultSetup setup;
  addTableBesideDemo(setup, "Copy");
  std::filesystem::create_directories(setup / "out");
  const std::string file = (setup / "out/Demo.dict").string();
  const auto exported = exportDemoDictionary(setup, file);
  ASSERT_EQ(exported.exitCode, 0) << exported.out << exported.err;
  const auto imported = setup.host(
      {"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
      setup.loginAnswers("admin") + "window 4003\nselect 4015 \"Copy\"\nclick IDOK\nwindow 4020\nselect 4052 \"Copy\"\n"
          "command 4058\nfile \"" + file + "\"\nmsgbox ok \"imported successfully\"\n"
          "window 4020\ncommand 40022\nwindow 4090\nclick IDOK\nwindow 4020\nclose\n");
  ASSERT_EQ(imported.exitCode, 0) << imported.out << imported.err;
  const std::vector<std::string> dump = dumpLines(setup);
  std::vector<std::string> demo = tableRows(dump, "Table_Demo"), copy = tableRows(dump, "Table_Copy");
  const auto root = std::find_if(copy.begin(), copy.end(), [](const std::string& row) { return row.starts_with("'Copy',"); });
  ASSERT_NE(root, copy.end()) << joined(copy);
  root->replace(0, 7, "'Demo',");
  std::sort(copy.begin(), copy.end());
  EXPECT_EQ(joined(copy), joined(demo));
}

// The layer picker of the Allowed Ranges tab, over a drawing with the layers "Wall" and "Walls"
// and the feature's layer range "wall": it preselects the layer of that name (as layer names
// are compared, ignoring case), not every layer whose name begins with it.
TEST(FeatureTableEditorE2E, TheLayerPickerPreselectsTheLayerOfTheRangesName) {
  const nwtest::DefaultSetup setup;
  const auto drawing = setup.newDrawing("walls.dxf");
  std::string text = nwtest::readText(drawing);
  // Two more records in the layer table, after layer "0"'s, with handles below the seed; the
  // picker lists them in the drawing's order, so a search by prefix meets "Walls" first.
  const std::size_t layerZero = text.find("AcDbLayerTableRecord\n  2\n0\n");
  ASSERT_NE(layerZero, std::string::npos);
  const std::size_t tableEnd = text.find("  0\nENDTAB\n", layerZero);
  ASSERT_NE(tableEnd, std::string::npos);
  std::string layers;
  for (const auto& [name, handle] : {std::pair{"Walls", "3E"}, std::pair{"Wall", "3F"}})
    layers += std::string("  0\nLAYER\n  5\n") + handle + "\n330\n2\n100\nAcDbSymbolTableRecord\n100\n"
              "AcDbLayerTableRecord\n  2\n" + name + "\n 70\n0\n 62\n7\n  6\nContinuous\n370\n-3\n390\n0\n";
  text.insert(tableEnd, layers);
  nwtest::writeText(drawing, text);
  const auto result = setup.host(
      {"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT", drawing.string()},
      setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 4020\nselect 4052 \"Demo\" \"Walls\"\n"
          "window 4033\nselect 4113 2\nwindow 4034\ncheck 4061\nset 4118 \"wall\"\nclick 4124\nwindow 4036\nshow\n"
          "click IDCANCEL\nwindow 4020\nclose\nmsgbox no \"Save changes to Feature Table:\"\n");
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  const std::size_t list = result.out.find("4123 ListBox");
  ASSERT_NE(list, std::string::npos) << result.out;
  // The name list as shown: its rows, "*" before the selected ones, up to the next control.
  const std::string picker = result.out.substr(list, result.out.find("\n  4126 ", list) + 1 - list);
  EXPECT_EQ(picker, "4123 ListBox 3 rows, 1 selected\n        0 \"0\"\n        1 \"Walls\"\n      * 2 \"Wall\"\n")
      << result.out;
}

// Names picked for a layer, linetype or text style range that are longer together than the
// range's field holds warn before they are stored cut, as picked fonts do, naming the feature.
// A layer range naming a layer the drawing lacks: the picker lists that name too, chosen, so that
// OK keeps it (it was dropped: the list held the drawing's layers only), and a name taken off
// in the picker goes.
TEST(FeatureTableEditorE2E, ALayerPickerKeepsTheRangesLayersTheDrawingLacks) {
  struct Case {
    std::string name, steps, range;  // the steps in the picker (4036) before OK; the range saved
  };
  const std::vector<Case> cases = {{"unchanged", "", "WALLS,PIPES"},
                                   {"PIPES taken off", "click 4123 \"PIPES\" +ctrl\n", "WALLS"}};
  for (const Case& pick : cases) {
    SCOPED_TRACE(pick.name);
    const nwtest::DefaultSetup setup;
    const auto drawing = setup / "in/walls.dxf";
    std::filesystem::create_directories(drawing.parent_path());
    ASSERT_EQ(setup.python("walls.py", "import sys, ezdxf\ndoc = ezdxf.new('R2018')\ndoc.layers.add('WALLS')\n"
                                       "doc.saveas(sys.argv[1])\n", {drawing.string()}).err, "");
    setup.standardsSql("UPDATE Table_Demo SET Extra_Info = 'range:active level WALLS,PIPES;' WHERE Feature = 'Walls';");
    const auto result = setup.host(
        {"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT", drawing.string()},
        editorAnswers(setup, "select 4052 \"Demo\" \"Walls\"\nwindow 4033\nselect 4113 2\nwindow 4034\nclick 4124\n"
                             "window 4036\nshow\n" + pick.steps + "click IDOK\nwindow 4020\n"));
    ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
    const std::size_t list = result.out.find("4123 ListBox");
    ASSERT_NE(list, std::string::npos) << result.out;
    EXPECT_EQ(result.out.substr(list, result.out.find("\n  4126 ", list) + 1 - list),
              "4123 ListBox 4 rows, 2 selected\n        0 \"0\"\n        1 \"Defpoints\"\n      * 2 \"WALLS\"\n"
              "      * 3 \"PIPES\"\n");
    EXPECT_EQ(setup.standardsSql("SELECT Extra_Info FROM Table_Demo WHERE Feature = 'Walls';"),
              "range:active level " + pick.range + ";\n");
  }
}

TEST(FeatureTableEditorE2E, PickedNamesTooLongForTheRangeWarnAsPickedFontsDo) {
  struct Case {
    std::string feature, add, row, range;  // how the drawing gets a name; the tab's row
  };
  const std::vector<Case> cases = {
      {"Walls", "doc.layers.add(name)", "check 4061\nset 4118 \"SHEET_*\"\nclick 4124\n", "layer range"},
      {"Walls", "doc.linetypes.add(name, pattern=[0.5, 0.25, -0.25])",
       "check 4065\nset 4121 \"SHEET_*\"\nclick 4127\n", "linetype range"},
      {"Notes", "doc.styles.add(name, font='txt.shx')", "check 4132\nset 4131 \"SHEET_*\"\nclick 4133\n",
       "text style range"}};
  for (const Case& names : cases) {
    SCOPED_TRACE(names.range);
    const nwtest::DefaultSetup setup;
    const auto drawing = setup / "in/names.dxf";
    std::filesystem::create_directories(drawing.parent_path());
    // 30 names of 13 characters: 419 characters joined.
    ASSERT_EQ(setup.python("names.py",
                           "import sys, ezdxf\ndoc = ezdxf.new('R2018')\n"
                           "for i in range(30):\n    name = 'SHEET_NAME_%02d' % i\n"
                           "    " + names.add + "\ndoc.saveas(sys.argv[1])\n",
                           {drawing.string()}).err, "");
    const auto result = setup.host(
        {"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT", drawing.string()},
        setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 4020\nselect 4052 \"Demo\" \"" + names.feature +
            "\"\nwindow 4033\nselect 4113 2\nwindow 4034\n" + names.row + "window 4036\nclick IDOK\n"
            "msgbox ok \"Feature : " + names.feature + "\\r\\nExtra info(" + names.range + ") information is too "
            "long \\r\\nand will be truncated !!!\"\nwindow 4020\nclose\nmsgbox no \"Save changes to Feature Table:\"\n");
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
  }
}

// Deleting the selected feature leaves nothing selected; saving then still saves the table.
TEST(FeatureTableEditorE2E, SavingRightAfterADeleteSavesTheDelete) {
  const nwtest::DefaultSetup setup;
  const std::vector<std::string> before = dumpLines(setup);
  const auto result = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                                 editorAnswers(setup, "select 4052 \"Demo\" \"Texts on 0\"\ncommand 40025\nmsgbox yes \"delete selected\"\n"));
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_EQ(joined(dumpChange(before, dumpLines(setup))), joined({"-" + kTextsOnZero}));
}

// Linear to Text, saved: the name stays, the checks the user had stay and nothing else is
// ticked; the row takes the drafted text type (17), the types a text matches, the text's
// default settings (open element, line spacing "at least": special flags 0x1 and 0x4) and its
// drafting key-in.
TEST(FeatureTableEditorE2E, AChangedElementTypeKeepsTheNameAndTicksNothing) {
  const nwtest::DefaultSetup setup;
  const std::vector<std::string> before = dumpLines(setup);
  const auto result = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                                 editorAnswers(setup, "select 4052 \"Demo\" \"Lines on 0\"\nselect 4060 \"Text\"\n"));
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_EQ(joined(dumpChange(before, dumpLines(setup))),
            joined({"-INSERT INTO Table_Demo VALUES('Lines on 0','',2,3,1,0,'3-4,6,11-12,14-16,27,36',258,'','','active "
                    "level 0;active color ByLevel;place line','','','','');",
                    "+INSERT INTO Table_Demo VALUES('Lines on 0','',2,17,1,0,'7,17,37',263,'','','active level 0;active "
                    "color ByLevel;wordprocessor place text icon','','','','');"}));
}

// The text of one rendering of a window: from its "window ID" line to the next top-level window.
std::string rendering(const std::string& out, std::size_t from) {
  const std::size_t start = out.find("window 4020 ", from);
  if (start == std::string::npos) return {};
  return out.substr(start, out.find("\nwindow ", start + 1) - start);
}

TEST(FeatureTableEditorE2E, ChangingTheElementTypeShowsTheNewTypesOptionTabs) {
  const nwtest::DefaultSetup setup;
  const std::string before = storedRow(setup, "Lines on 0");
  const std::string answers = setup.loginAnswers("admin") +
                              "window 4003\nclick IDOK\nwindow 4020\nselect 4052 \"Demo\" \"Lines on 0\"\nshow\n"
                              "select 4060 \"Text\"\nshow\nclose\nmsgbox no \"Save changes to Feature Table:\"\n";
  const auto result = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"}, answers);
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  const std::string line = rendering(result.out, 0);
  const std::string text = rendering(result.out, result.out.find("window 4020 ") + 1);
  ASSERT_FALSE(text.empty()) << result.out;
  // The line's options: its drafting command, no text options.
  for (const char* shown : {"4060 ComboBox \"Linear\"", "4156 ComboBox \"_LINE\"", "4497 Button [ ] \"Font\" (hidden)",
                            "4132 Button [ ] \"Text Style\" (hidden)"})
    EXPECT_NE(line.find(shown), std::string::npos) << shown << "\n" << line;
  // After the change, without selecting the feature again: the text's command and options, none
  // of them ticked (only the user ticks checks).
  for (const char* shown : {"4060 ComboBox \"Text\"", "4156 ComboBox \"_MTEXT\"", "4497 Button [ ] \"Font\"\n",
                            "4132 Button [ ] \"Text Style\"\n", "4139 Button [ ] \"Text Height\"\n"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
  EXPECT_EQ(storedRow(setup, "Lines on 0"), before) << "the change was not saved";
}


// With no drawing open the layer box offers the standard's layers (its Layers table), not only
// the layers the features name.
TEST(FeatureTableEditorE2E, WithoutADrawingTheLayerBoxListsTheStandardsLayers) {
  const nwtest::DefaultSetup setup;
  setup.standardsSql("INSERT INTO Layers_Demo VALUES('KERB',0,'Kerbs',0,3,-3,'Continuous',0,0,'',0,0,1,0,0,1,'');");
  const auto result = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                                 setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 4020\n"
                                 "select 4052 \"Demo\" \"Walls\"\nshow\nclose\n");
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  const std::size_t box = result.out.find("4062 ComboBox");
  ASSERT_NE(box, std::string::npos) << result.out;
  const std::size_t first = result.out.find('\n', box);
  const std::string items = result.out.substr(first, result.out.find("4063 Button", first) - first);
  for (const char* layer : {"\"WALLS\"", "\"BOUNDARY\"", "\"NOTES\"", "\"KERB\""})
    EXPECT_NE(items.find(layer), std::string::npos) << layer << "\n" << items;
  EXPECT_EQ(items.find("\"WALLS\""), items.rfind("\"WALLS\"")) << "each layer once\n" << items;
}


// Renaming the feature in the name edit renames it in the options pane's caption too (which kept
// the old name until another feature was shown).
TEST(FeatureTableEditorE2E, TheOptionsCaptionNamesTheFeatureAsItIsRenamed) {
  const nwtest::DefaultSetup setup;
  const auto result = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                                 setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 4020\n"
                                 "select 4052 \"Demo\" \"Walls\"\nset 4056 \"Outer walls\"\nshow\nclose\n"
                                 "msgbox no \"Save changes to Feature Table:\"\n");
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_NE(result.out.find("window 4033 \"Options for: 'Outer walls'\" (child)"), std::string::npos) << result.out;
}

// Linetype lists are not sorted: with "DASHED2" listed before "DASHED", a feature storing
// DASHED shows DASHED (not the longer name that begins with it), and one storing none shows no
// entry. The symbology panel lists the drawing's linetypes and the features' (Lines on 0's
// DASHED2), the multileader group the drawing's.
TEST(FeatureTableEditorE2E, ALinetypeListShowsTheLinetypeTheFeatureStores) {
  struct Case {
    const char* walls;  // Walls' key-ins, after the layer, colour, style and weight
    const char* steps;  // where the list is shown
    const char* shown;  // the list's line as shown
  };
  const char* kMultileader = "mlead_lead_linetype %;place multileader";
  const Case cases[] = {{"place line", "show\n", "4066 ComboBox \"DASHED\" ("},
                        {kMultileader, "window 4048\nshow\nwindow 4020\n", "5007 ComboBox \"DASHED\" ("},
                        {kMultileader, "window 4048\nshow\nwindow 4020\n", "5007 ComboBox \"\" ("}};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.shown);
    const nwtest::DefaultSetup setup;
    const auto drawing = setup / "in/linetypes.dxf";
    std::filesystem::create_directories(drawing.parent_path());
    ASSERT_EQ(setup.python("linetypes.py",
                           "import sys, ezdxf\ndoc = ezdxf.new('R2018')\n"
                           "for name in ('DASHED2', 'DASHED'):\n    doc.linetypes.add(name, pattern=[0.5, 0.25, -0.25])\n"
                           "doc.saveas(sys.argv[1])\n",
                           {drawing.string()}).err, "");
    std::string walls = c.walls;
    if (const std::size_t at = walls.find('%'); at != std::string::npos) walls.replace(at, 1, i == 1 ? "DASHED" : "");
    const bool multileader = walls != "place line";
    setup.standardsSql("UPDATE Table_Demo SET UserKeyin1 = 'active level 0;active color ByLevel;active style DASHED2;"
                       "place line' WHERE Feature = 'Lines on 0';"
                       "UPDATE Table_Demo SET " + std::string(multileader ? "Type = 72, Match_Types = '72', " : "") +
                       "UserKeyin1 = 'active level WALLS;active color 1;active style DASHED;active weight 50;" + walls +
                       "' WHERE Feature = 'Walls';");
    const auto result = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT", drawing.string()},
                                   setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 4020\n"
                                   "select 4052 \"Demo\" \"Walls\"\n" + c.steps + "close\n");
    ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
    const std::size_t shown = result.out.find(c.shown);
    EXPECT_NE(shown, std::string::npos) << result.out;
    // Nothing selected in the list shown empty.
    if (shown != std::string::npos && i == 2) {
      EXPECT_EQ(result.out.substr(shown, result.out.find("\n  50", shown + 1) - shown).find("* "), std::string::npos);
    }
  }
}

// The mapping editor reached from the key-ins tab: typing "door" over "Door" on the Layers /
// Levels page and saving changes that one line of the commands mapping; the comments, the
// Version section and the order stay as read, and the feature table has nothing to save.
TEST(FeatureTableEditorE2E, AMappingEditorSaveChangesOnlyTheEditedEntry) {
  const nwtest::DefaultSetup setup;
  const std::filesystem::path mapping = setup / "server/config/commands.mapping";
  const std::string before = nwtest::readText(mapping) + "[Levels]\n; doors and windows\nWindow = W1\nDoor = D1\n";
  nwtest::writeText(mapping, before);
  const auto result = setup.host(
      {"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
      setup.loginAnswers("admin") +
          "window 4003\nclick IDOK\nwindow 4020\nselect 4052 \"Demo\" \"Lines on 0\"\nwindow 4033\nselect 4113 1\n"
          "window 4035\nclick 40031\nwindow 107\nselect 12320 3\nset 504 \"door\"\nset 505 \"D2\"\nclick 508\n"
          "click IDOK\nwindow 4020\nclose\n");
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  std::string expected = before;
  expected.replace(expected.find("Door = D1"), 9, "door = D2");
  EXPECT_EQ(nwtest::readText(mapping), expected);
}

// An installation whose commands mapping is a link to a mapping kept elsewhere: a mapping editor
// save writes the edit into the linked file and the link stays, instead of putting a file of its
// own in the link's place and leaving the shared mapping as it was.
TEST(FeatureTableEditorE2E, AMappingEditorSaveThroughALinkWritesTheLinkedMapping) {
  const nwtest::DefaultSetup setup;
  const std::filesystem::path mapping = setup / "server/config/commands.mapping";
  const std::filesystem::path shared = setup / "shared/commands.mapping";
  const std::string before = nwtest::readText(mapping) + "[Levels]\nDoor = D1\n";
  std::filesystem::create_directories(shared.parent_path());
  nwtest::writeText(shared, before);
  std::filesystem::remove(mapping);
  std::filesystem::create_symlink(shared, mapping);
  const auto result = setup.host(
      {"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
      setup.loginAnswers("admin") +
          "window 4003\nclick IDOK\nwindow 4020\nselect 4052 \"Demo\" \"Lines on 0\"\nwindow 4033\nselect 4113 1\n"
          "window 4035\nclick 40031\nwindow 107\nselect 12320 3\nset 504 \"Door\"\nset 505 \"D2\"\nclick 508\n"
          "click IDOK\nwindow 4020\nclose\n");
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_TRUE(std::filesystem::is_symlink(mapping)) << "the link was replaced";
  std::string expected = before;
  expected.replace(expected.find("Door = D1"), 9, "Door = D2");
  EXPECT_EQ(nwtest::readText(shared), expected);
}

// A commands mapping in one of the forms the plug-in reads it in (UTF-16 or UTF-8, with or without
// a byte-order mark, or 8-bit; CR LF or LF line ends): the mapping editor lists its entries as the
// plug-in reads them ("T\u00fcr", not its bytes one by one) and a save changes only the edited line,
// every other byte staying in the file's own form.
TEST(FeatureTableEditorE2E, AMappingEditorSaveKeepsTheMappingsEncodingAndLineEnds) {
  // Latin-1 text (each char one byte) in each of the file forms.
  const auto crlf = [](const std::string& text) {
    std::string out;
    for (const char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
  };
  const auto utf8 = [](const std::string& text) {
    std::string out;
    for (const char c : text) {
      const auto u = static_cast<unsigned char>(c);
      if (u < 0x80) {
        out += c;
      } else {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
      }
    }
    return out;
  };
  struct Case {
    const char* name;
    std::function<std::string(const std::string&)> form;
  };
  const std::vector<Case> cases = {
      {"UTF-16 with a byte-order mark, CR LF", [&](const std::string& t) { return nwtest::asUtf16(crlf(t)); }},
      {"UTF-8 with a byte-order mark, CR LF", [&](const std::string& t) { return "\xEF\xBB\xBF" + utf8(crlf(t)); }},
      {"UTF-8, LF", utf8},
      {"8-bit, CR LF", crlf},
  };
  const nwtest::DefaultSetup setup;
  const std::filesystem::path mapping = setup / "server/config/commands.mapping";
  const std::string text = nwtest::readText(mapping) + "[Levels]\nT\xFCr = T1\nDoor = D1\n";
  std::string edited = text;
  edited.replace(edited.find("Door = D1"), 9, "Door = D2");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nwtest::writeText(mapping, c.form(text));
    const auto result = setup.host(
        {"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
        setup.loginAnswers("admin") +
            "window 4003\nclick IDOK\nwindow 4020\nselect 4052 \"Demo\" \"Lines on 0\"\nwindow 4033\nselect 4113 1\n"
            "window 4035\nclick 40031\nwindow 107\nselect 12320 3\nshow\nset 504 \"Door\"\nset 505 \"D2\"\n"
            "click 508\nclick IDOK\nwindow 4020\nclose\n");
    ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
    const std::size_t list = result.out.find("510 SysListView32 2 rows");
    ASSERT_NE(list, std::string::npos) << result.out;
    EXPECT_NE(result.out.find("\"T\xC3\xBCr\"", list), std::string::npos) << result.out.substr(list, 400);
    EXPECT_EQ(nwtest::readText(mapping), c.form(edited));
  }
}

// A section header followed by a comment and an entry commented out with ";" read in the mapping
// editor as the plug-in reads them: the Layers / Levels page lists the one live entry, and a save
// of an edit to it changes that line only.
TEST(FeatureTableEditorE2E, AMappingEditorReadsHeadersAndCommentsAsThePluginDoes) {
  const nwtest::DefaultSetup setup;
  const std::filesystem::path mapping = setup / "server/config/commands.mapping";
  const std::string before = nwtest::readText(mapping) + "[Levels] ; layers and levels\nDoor = D1\n; Window = W1\n";
  nwtest::writeText(mapping, before);
  const auto result = setup.host(
      {"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
      setup.loginAnswers("admin") +
          "window 4003\nclick IDOK\nwindow 4020\nselect 4052 \"Demo\" \"Lines on 0\"\nwindow 4033\nselect 4113 1\n"
          "window 4035\nclick 40031\nwindow 107\nselect 12320 3\nshow\nset 504 \"Door\"\nset 505 \"D2\"\nclick 508\n"
          "click IDOK\nwindow 4020\nclose\n");
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  const std::size_t list = result.out.find("510 SysListView32 ");
  ASSERT_NE(list, std::string::npos) << result.out;
  EXPECT_EQ(result.out.substr(list, result.out.find("504 Edit", list) - list),
            "510 SysListView32 1 rows, 0 selected\n        columns: \"MicroStation\" | \"AutoCAD\"\n"
            "        0 \"Door\" | \"D1\"\n  ");
  std::string expected = before;
  expected.replace(expected.find("Door = D1"), 9, "Door = D2");
  EXPECT_EQ(nwtest::readText(mapping), expected);
}

// Keys the commands mapping cannot hold as typed: one holding "=" would read back as another key
// with another value ("lv=" as "lv"), one beginning with ";" as a comment and one beginning with
// "[" as a section header, which would take the section's later entries away from the plug-in.
// The save says which key and writes nothing; the user gives up the edit and the file stays.
TEST(FeatureTableEditorE2E, AMappingEditorSaveRefusesAKeyTheFileCannotHold) {
  const nwtest::DefaultSetup setup;
  const std::filesystem::path mapping = setup / "server/config/commands.mapping";
  const std::string before = nwtest::readText(mapping);
  for (const char* key : {"lv=", "; old level", "[Walls] level"}) {
    SCOPED_TRACE(key);
    nwtest::writeText(mapping, before);
    const auto result = setup.host(
        {"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
        setup.loginAnswers("admin") +
            "window 4003\nclick IDOK\nwindow 4020\nselect 4052 \"Demo\" \"Lines on 0\"\nwindow 4033\nselect 4113 1\n"
            "window 4035\nclick 40031\nwindow 107\nselect 12320 3\nset 504 \"" + key + "\"\nset 505 \"WALLS\"\n"
            "click 508\nclick IDOK\nmsgbox ok \"The key \\\"" + key + "\\\" cannot be written\"\nwindow 107\n"
            "click IDCANCEL\nmsgbox yes \"changes will be lost\"\nwindow 4020\nclose\n");
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_EQ(nwtest::readText(mapping), before);
  }
}

// A mapping editor save that the disk cannot take keeps the commands mapping as it was, whether
// or not the temporary folder is there: the editor says so, the user gives up the edit, the
// installation's mapping file is neither cut nor gone, and nothing is left in the folder.
TEST(FeatureTableEditorE2E, AMappingEditorSaveTheDiskCannotTakeKeepsTheMappingFile) {
  const nwtest::DefaultSetup setup;
  const std::filesystem::path mapping = setup / "server/config/commands.mapping";
  const std::string before = nwtest::readText(mapping) + "[Levels]\nDoor = D1\n";
  const std::filesystem::path temp = setup / "home/temp";
  std::filesystem::create_directories(temp);
  struct Case {
    const char* name;
    std::filesystem::path temp;
  };
  const std::vector<Case> cases = {{"a temporary folder", temp}, {"no temporary folder", setup / "home/none"}};
  // A first session fills the user's table cache, as for any user who opened the editor before.
  const auto first = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                                setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 4020\nclose\n");
  ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nwtest::writeText(mapping, before);
    const auto names = nwtest::namesIn(mapping.parent_path());
    const auto result = setup.host(
        {"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
        setup.loginAnswers("admin") +
            "window 4003\nclick IDOK\nwindow 4020\nselect 4052 \"Demo\" \"Lines on 0\"\nwindow 4033\nselect 4113 1\n"
            "window 4035\nclick 40031\nwindow 107\nselect 12320 3\nset 504 \"Door\"\nset 505 \"D2\"\nclick 508\n"
            "click IDOK\nmsgbox ok \"could not be saved\"\nwindow 107\nclick IDCANCEL\n"
            "msgbox yes \"changes will be lost\"\nwindow 4020\nclose\n",
        {{"NW_TEST_DISK_FREE=0", "TEMP=" + c.temp.string()}});
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_EQ(nwtest::readText(mapping), before);
    EXPECT_EQ(nwtest::namesIn(mapping.parent_path()), names);
    EXPECT_TRUE(nwtest::namesIn(temp).empty());
  }
}

// The editor's steps from the feature table editor to a mapping entry Door = D1 typed on the
// Layers / Levels page, and from its Save, which is refused naming `refusal`, to the end.
const std::string kMappingEditorOpenAndInsert =
    "window 4003\nclick IDOK\nwindow 4020\nselect 4052 \"Demo\" \"Lines on 0\"\nwindow 4033\nselect 4113 1\n"
    "window 4035\nclick 40031\nwindow 107\nselect 12320 3\nset 504 \"Door\"\nset 505 \"D1\"\nclick 508\n";
std::string MappingEditorRefusedSave(const std::string& refusal) {
  return "window 107\nclick IDOK\nmsgbox ok \"" + refusal +
         "\"\nwindow 107\nclick IDCANCEL\nmsgbox yes \"changes will be lost\"\nwindow 4020\nclose\n";
}

// A save merges the edits into the file as the editor read it, so it must not go over a file
// that is not that one: one another program held open for writing when the editor opened (the
// editor then showed empty lists, and the save left the file holding only Door = D1), and one
// another save changed while the editor was open (its change was dropped). The save says why it
// refuses, and the file keeps every mapping.
TEST(FeatureTableEditorE2E, AMappingEditorSaveDoesNotGoOverAMappingItDidNotRead) {
  const nwtest::DefaultSetup setup;
  const std::filesystem::path mapping = setup / "server/config/commands.mapping";
  const std::string before = nwtest::readText(mapping);
  {
    SCOPED_TRACE("held open by another program");
    CFile held;
    ASSERT_TRUE(held.Open(mapping.wstring().c_str(), CFile::modeWrite | CFile::shareDenyNone));
    const auto result = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                                   setup.loginAnswers("admin") + kMappingEditorOpenAndInsert +
                                       MappingEditorRefusedSave("It cannot be read"));
    held.Close();
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_EQ(nwtest::readText(mapping), before);
  }
  {
    SCOPED_TRACE("changed by another save");
    const std::string changed = before + "[Colors]\nred = 9\n";
    const nwtest::TerminalTurn otherSave{"Commands Mapping", [&] { nwtest::writeText(mapping, changed); },
                                         MappingEditorRefusedSave("changed by another save")};
    const auto run = nwtest::hostOnTerminal(setup, {"--interactive", "-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                                            setup.loginAnswers("admin") + kMappingEditorOpenAndInsert, &otherSave);
    EXPECT_NE(run.out.find("changed by another save since the editor read it"), std::string::npos) << run.out;
    EXPECT_EQ(nwtest::readText(mapping), changed);
  }
}

// A commands mapping marked read-only is not replaced by a save (the system refuses to write it,
// where before the save put a new file in its place): the save says so and the file stays.
TEST(FeatureTableEditorE2E, AMappingEditorSaveLeavesAReadOnlyMappingAsItIs) {
  const nwtest::DefaultSetup setup;
  const std::filesystem::path mapping = setup / "server/config/commands.mapping";
  const std::string before = nwtest::readText(mapping);
  std::filesystem::permissions(mapping, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                            std::filesystem::perms::others_read);
  const auto result = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                                 setup.loginAnswers("admin") + kMappingEditorOpenAndInsert +
                                     MappingEditorRefusedSave("could not be saved"));
  EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_EQ(nwtest::readText(mapping), before);
}

// A feature shown on its feature-type tab and then edited elsewhere (its colour): the save keeps
// what the feature stored, since showing a feature changes nothing in it: a block feature's
// mirrored scale or negative angle, a multiline feature's empty multiline style (the tab shows
// STANDARD for it).
TEST(FeatureTableEditorE2E, ShowingAFeatureOnItsTypeTabKeepsWhatItStores) {
  struct Case {
    const char* feature;
    const char* stored;  // the key-in the case stores in place of the demo's
    const char* demo;
  };
  const Case cases[] = {{"Valves", "active angle -45;", "active angle 90;"},
                        {"Valves", "active pattern scale -1;", "active pattern scale 2;"},
                        {"Walls", "mlinestyle edit style ;place mline", "place line"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    const nwtest::DefaultSetup setup;
    setup.standardsSql(std::string("UPDATE Table_Demo SET UserKeyin1 = replace(UserKeyin1, '") + c.demo + "', '" +
                       c.stored + "') WHERE Feature = '" + c.feature + "';");
    const auto result = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                                   editorAnswers(setup, std::string("select 4052 \"Demo\" \"") + c.feature +
                                                            "\"\nwindow 4033\nselect 4113 0\nwindow 4020\nselect 4064 \"3\"\n"));
    ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
    const std::string keyins =
        setup.standardsSql(std::string("SELECT UserKeyin1 FROM Table_Demo WHERE Feature = '") + c.feature + "';");
    EXPECT_NE(keyins.find(c.stored), std::string::npos) << keyins;
    EXPECT_NE(keyins.find("active color 3;"), std::string::npos) << keyins;
  }
}

// "nan" and "inf" read as numbers but are no value: typed into the hatch angle (a plain number),
// the hatch scale (a distance) or the block angle (an angle) of the type tab, or set as the text
// height of Multi Edit Symbology, they are refused, and the feature keeps its value (before,
// "hatch_angle nan" and "active txheight nan" were saved). So are values nothing can be drafted
// with: a negative text height, a linetype or hatch scale of 0 or less and a block scale of 0 (a
// negative one mirrors the block) (before, "active txheight -5" and "hatch_scale -2" were saved),
// and a linetype or hatch scale of 0 set in Multi Edit Symbology (before, saved as 0).
TEST(FeatureTableEditorE2E, NumberFieldsRefuseWhatIsNoUsableValue) {
  struct Case {
    const char* feature;
    std::string steps;  // after the feature is selected
  };
  const auto typeTab = [](const char* edit, const char* typed) {
    return std::string("window 4048\nset ") + edit + " \"" + typed + "\"\nwindow 4020\nselect 4052 \"Demo\" \"Walls\"\n"
           "msgbox ok \"Invalid input in number field !!!\"\n";
  };
  // Set Value on a row of Multi Edit Symbology (the text height of a text feature, the linetype
  // scale of a linear one, the hatch scale of a hatch one).
  const auto multiEdit = [](int row, const char* typed) {
    return "command 40059\nwindow 215\nclick 4190 " + std::to_string(row) +
           " 1\nselect 4901 \"Set Value\"\nkey 4901 RETURN\nwindow 4336\nset 4496 \"" + typed +
           "\"\nclick IDOK\nmsgbox ok \"Invalid input!!!\"\nwindow 215\nclick IDOK\nwindow 4020\n";
  };
  const Case cases[] = {{"Concrete", typeTab("4815", "nan")},
                        {"Concrete", typeTab("4817", "inf")},
                        {"Valves", typeTab("4216", "-inf")},
                        {"Notes", typeTab("4140", "-5")},
                        {"Notes", typeTab("4140", "1e400")},
                        {"Boundaries", typeTab("4164", "0")},
                        {"Concrete", typeTab("4817", "-2")},
                        {"Valves", typeTab("4169", "0")},
                        {"Valves", typeTab("4218", "0")},
                        {"Notes", multiEdit(6, "nan")},
                        {"Boundaries", multiEdit(5, "0")},
                        {"Concrete", multiEdit(8, "0")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    const nwtest::DefaultSetup setup;
    const std::string before = storedRow(setup, c.feature);
    const auto result = setup.host(
        {"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
        editorAnswers(setup, std::string("select 4052 \"Demo\" \"") + c.feature + "\"\n" + c.steps));
    ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_EQ(storedRow(setup, c.feature), before);
  }
}

// A text feature whose style or font is in use but empty shows the combo empty, not its first
// entry, and the key-in keeps the empty value: before, the first style was shown and a Tab
// through the combo stored it ("textstyle active NOTES"), and the first font was shown.
TEST(FeatureTableEditorE2E, AnEmptyStyleOrFontShowsNoneAndPassingThroughItStoresNothing) {
  struct Case {
    const char* steps;  // on the type tab of Notes, whose text style is stored empty
    const char* combo;  // the combo as shown
    const char* stored; // in the saved key-in
  };
  const Case cases[] = {{"key 4135 TAB\n", "4135 ComboBox \"\" (3 items)", "textstyle active ;"},
                        {"check 4497\n", "4498 ComboBox \"\" (", "active font ;"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    const nwtest::DefaultSetup setup;
    const auto drawing = setup / "in/styles.dxf";
    std::filesystem::create_directories(drawing.parent_path());
    ASSERT_EQ(setup.python("styles.py",
                           "import sys, ezdxf\ndoc = ezdxf.new('R2018')\n"
                           "for name in ('NOTES', 'TITLES'):\n    doc.styles.add(name, font='txt.shx')\n"
                           "doc.saveas(sys.argv[1])\n",
                           {drawing.string()}).err, "");
    setup.standardsSql("UPDATE Table_Demo SET UserKeyin1 = replace(UserKeyin1, 'textstyle active NOTES;', "
                       "'textstyle active ;') WHERE Feature = 'Notes';");
    const auto result = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT", drawing.string()},
                                   editorAnswers(setup, std::string("select 4052 \"Demo\" \"Notes\"\nwindow 4048\n") +
                                                            c.steps + "show\nwindow 4020\n"));
    ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_NE(result.out.find(c.combo), std::string::npos) << result.out;
    const std::string keyins = setup.standardsSql("SELECT UserKeyin1 FROM Table_Demo WHERE Feature = 'Notes';");
    EXPECT_NE(keyins.find(c.stored), std::string::npos) << keyins;
  }
}

// The block library picker of a block feature cancelled: the feature keeps its block, VALVE of
// DemoBlocks (before, the library was taken again and its first entry, the library's own name,
// became the block name, which the save wrote).
TEST(FeatureTableEditorE2E, ACancelledBlockLibraryPickerKeepsTheFeaturesBlock) {
  const nwtest::DefaultSetup setup;
  std::filesystem::copy_file(nwtest::binDir() / "Support/DemoBlocks.dxf", setup / "server/blocks/DemoBlocks.dxf");
  const auto drawing = setup.newDrawing("plan.dxf");
  const std::string before = storedRow(setup, "Valves");
  const auto result = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT", drawing.string()},
                                 editorAnswers(setup, "select 4052 \"Demo\" \"Valves\"\nwindow 4048\nclick 4107\n"
                                                      "file cancel\nwindow 4048\nshow\nwindow 4020\n"));
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_NE(result.out.find("4138 ComboBox \"VALVE\" (2 items)"), std::string::npos) << result.out;
  EXPECT_EQ(storedRow(setup, "Valves"), before);
}

// The User Commands tab's key-in text is the user's edit: a line taken out of it no longer sets
// its value when the table is saved (Walls without its colour), and an edit of it alone is asked
// about when the editor closes, and saved on Yes (Walls in colour 3).
TEST(FeatureTableEditorE2E, TheKeyinTextTypedIsWhatTheSaveOrTheCloseKeeps) {
  // The lines as the tab shows them, in the step language's quoting.
  const std::string layer = R"((command \"-layer\" \"s\" \"WALLS\" \"\")\r\n)";
  const std::string rest = R"((command \"-linetype\" \"s\" \"DASHED\" \"\")\r\n-lweight 0.50\r\n_line\r\n)";
  struct Case {
    std::string typed;   // the key-in text typed in place of the shown one
    std::string ending;  // the steps after it
    const char* keyins;  // Walls' key-ins stored then
  };
  const Case cases[] = {
      {layer + rest, "command 40022\nwindow 4090\nclick IDOK\nwindow 4020\nclose\n",
       "active level WALLS;active style DASHED;active weight 50;place line;"},
      {layer + R"(-color 3\r\n)" + rest,
       "close\nmsgbox yes \"Save changes to Feature Table:\"\nwindow 4090\nclick IDOK\n",
       "active level WALLS;active color 3;active style DASHED;active weight 50;place line;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyins);
    const nwtest::DefaultSetup setup;
    std::string expected = storedRow(setup, "Walls");
    const std::size_t keyins = expected.find("UserKeyin1='");
    ASSERT_NE(keyins, std::string::npos) << expected;
    const std::size_t end = expected.find('\'', keyins + 12);
    expected.replace(keyins + 12, end - keyins - 12, c.keyins);
    const auto result = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                                   setup.loginAnswers("admin") +
                                       "window 4003\nclick IDOK\nwindow 4020\nselect 4052 \"Demo\" \"Walls\"\n"
                                       "window 4033\nselect 4113 1\nset 4119 \"" + c.typed +
                                       "\"\nselect 4113 0\nwindow 4020\n" + c.ending);
    ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_EQ(storedRow(setup, "Walls"), expected);
  }
}

// The text styles of an interchange file replace the standard's as one step: a file whose
// styles the database refuses part-way (a name given twice, which the style table's unique
// index refuses) leaves the standard's text styles, and everything else, as they were, and the
// import says so and fails the command (it ended as done).
TEST(FeatureTableEditorE2E, ImportedTextStylesTheDatabaseRefusesPartWayLeaveTheStandardAsItWas) {
  const nwtest::DefaultSetup setup;
  std::filesystem::create_directories(setup / "out");
  const std::filesystem::path exported = setup / "out/demo.csv", edited = setup / "out/styles.csv";
  const std::string open = setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 4020\nselect 4052 \"Demo\" \"Walls\"\n";
  const auto exporting = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                                    open + "command 40032\nwindow 4334\nclick 4442\nfile \"" + exported.string() +
                                        "\"\nclick 4441\nwindow 4020\nclose\n");
  ASSERT_EQ(exporting.exitCode, 0) << exporting.out << exporting.err;
  // The standard's one text style, NOTES, given again after a new style and before another.
  std::string text = nwtest::readText(exported);
  const std::size_t notes = text.find("\nNOTES,", text.find("[TextStyles]"));
  ASSERT_NE(notes, std::string::npos) << text;
  const std::size_t end = text.find('\n', notes + 1);
  const std::string row = text.substr(notes + 1, end - notes);  // with its line end
  std::string added = row;
  added.replace(0, 5, "A-TITLE");
  std::string last = row;
  last.replace(0, 5, "Z-LABEL");
  text.replace(notes + 1, row.size(), added + row + row + last);
  nwtest::writeText(edited, text);
  const std::string before = setup.standardsSql(".dump");
  const auto imported = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                                   open + "command 40003\nwindow 4334\nclick 4442\nfile \"" + edited.string() +
                                       "\"\nclick 4441\nmsgbox yes \"already holds 7 feature(s)\"\n"
                                       "msgbox ok \"The database refused the TextStyles of the text; the "
                                       "standard keeps the ones it had.\"\nwindow 4020\nclose\n"
                                       "msgbox no \"Save changes to Feature Table:\"\n");
  EXPECT_EQ(imported.exitCode, 1) << imported.out << imported.err;
  EXPECT_NE(imported.err.find("The database refused the TextStyles of the text; the standard keeps the ones it had."),
            std::string::npos) << imported.err;
  EXPECT_EQ(setup.standardsSql(".dump"), before);
}

// The sectioned CSV export puts a copy of the workbook template beside the file, named as the file
// with ".xls": a workbook of that name already there (the user's own, or one filled since) is
// kept, not replaced by the empty template without a word; where there is none the copy is made.
TEST(FeatureTableEditorE2E, ACsvExportKeepsAWorkbookOfItsNameAndCopiesTheTemplateWhereThereIsNone) {
  const nwtest::DefaultSetup setup;
  std::filesystem::create_directories(setup / "client/Samples");
  nwtest::writeText(setup / "client/Samples/TemplateEng.xls", "the template");
  std::filesystem::create_directories(setup / "out");
  nwtest::writeText(setup / "out/demo.xls", "the user's workbook");
  std::string steps;
  for (const char* name : {"demo", "other"})
    steps += "command 40032\nwindow 4334\nclick 4442\nfile \"" + (setup / "out").string() + "/" + name +
             ".csv\"\nclick 4441\nwindow 4020\n";
  const auto result = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                                 setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 4020\n"
                                     "select 4052 \"Demo\" \"Walls\"\n" + steps + "close\n");
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_NE(nwtest::readText(setup / "out/demo.csv").find("[Features]"), std::string::npos);
  EXPECT_EQ(nwtest::readText(setup / "out/demo.xls"), "the user's workbook");
  EXPECT_EQ(nwtest::readText(setup / "out/other.xls"), "the template");
}

// The default set-up's samples folder, where its export templates lie, is the folder the
// configuration names for them (the client folder's "Samples"): a workbook template installed
// there is the one the sectioned CSV export copies beside the file.
TEST(FeatureTableEditorE2E, TheCsvExportTakesTheTemplateFromTheSetUpsSamplesFolder) {
  const nwtest::DefaultSetup setup;
  nwtest::writeText(setup / "client/samples/TemplateEng.xls", "the template");
  const auto result = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                                 setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 4020\n"
                                     "select 4052 \"Demo\" \"Walls\"\ncommand 40032\nwindow 4334\nclick 4442\nfile \"" +
                                     (setup / "out/demo.csv").string() + "\"\nclick 4441\nwindow 4020\nclose\n");
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_NE(nwtest::readText(setup / "out/demo.csv").find("[Features]"), std::string::npos);
  EXPECT_EQ(nwtest::readText(setup / "out/demo.xls"), "the template");
}

// The editor opened and closed with no drawing open: turning the display filter off, which goes
// to a drawing, is sent neither when it opens nor when it closes, so nothing is said to have failed.
TEST(FeatureTableEditorE2E, ClosingWithNoDrawingOpenSendsNoCommand) {
  const nwtest::DefaultSetup setup;
  const auto result = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                                 setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 4020\nclose\n");
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_EQ((result.out + result.err).find("Could not execute the command"), std::string::npos)
      << result.out << result.err;
}

// The feature preview draws each feature shown in one temporary drawing, saved over at every
// refresh: it holds the last feature's sample and no backup of the sample before it is left beside it.
TEST(FeatureTableEditorE2E, TheFeaturePreviewKeepsOneTemporaryDrawingAndNoBackupOfIt) {
  const nwtest::DefaultSetup setup;
  const auto drawing = setup.corpusCopy("colors.dxf");
  const auto result = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT", drawing.string()},
                                 setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 4020\n"
                                     "select 4052 \"Demo\" \"Walls\"\ncommand 40062\nwindow 4020\n"
                                     "select 4052 \"Demo\" \"Lines on 0\"\nwindow 4020\nclose\n");
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  const auto folder = setup / "home/data/Kelnor Software/Normwright Client/AutoCAD/FeaturePreview";
  std::vector<std::string> drawings;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() != ".bmp") drawings.push_back(entry.path().filename().string());
  EXPECT_EQ(drawings, std::vector<std::string>{"NormwrightTmp2020.dwg"});
  const auto layers = setup.python("layers.py",
                                   "import sys, ezdxf\n"
                                   "print(sorted({e.dxf.layer for e in ezdxf.readfile(sys.argv[1]).modelspace()}))\n",
                                   {(folder / "NormwrightTmp2020.dwg").string()});
  EXPECT_EQ(layers.out, "['0']\n") << layers.err;
}

// The tree leaves out the same features after a save as when the editor opened: the groups named
// "Tear off…" stay hidden, and a feature whose name begins "TearOff" stays shown (after the
// save's reload it vanished from the tree, so it could no longer be chosen, and "Tear off 1" came in).
TEST(FeatureTableEditorE2E, AfterASaveTheTreeShowsTheFeaturesItShowedAtOpen) {
  const nwtest::DefaultSetup setup;
  setup.standardsSql("INSERT INTO Table_Demo VALUES('Tear off 1','',2,3,8,0,'3',258,'','','active level WALLS;place "
                     "line','','','','');INSERT INTO Table_Demo VALUES('TearOffValve','',2,3,9,0,'3',258,'','','active "
                     "level WALLS;place line','','','','');");
  const auto result = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                                 editorAnswers(setup, "show\nselect 4052 \"Demo\" \"Walls\"\nselect 4064 \"3\"\n"
                                                      "command 40022\nwindow 4090\nclick IDOK\nwindow 4020\nshow\n"));
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  // The tree's rows as each show lists them, up to the next control.
  std::vector<std::string> trees;
  for (std::size_t at = result.out.find("4052 SysTreeView32"); at != std::string::npos;
       at = result.out.find("4052 SysTreeView32", at + 1))
    trees.push_back(result.out.substr(at, result.out.find("\n  4244 ", at) - at));
  ASSERT_EQ(trees.size(), 2u) << result.out;
  for (const std::string& tree : trees) {
    EXPECT_NE(tree.find("\"TearOffValve\""), std::string::npos) << tree;
    EXPECT_EQ(tree.find("\"Tear off 1\""), std::string::npos) << tree;
  }
}

// A drawing import of a file that holds no drawing says it cannot read the file and fails the
// run, instead of ending as if it had imported; the standard is left as it was.
TEST(FeatureTableEditorE2E, ADrawingImportOfAFileThatIsNoDrawingSaysSoAndFails) {
  const nwtest::DefaultSetup setup;
  const auto file = setup / "in/notes.dxf";
  std::filesystem::create_directories(file.parent_path());
  nwtest::writeText(file, "These are notes, not a drawing.\n");
  const std::string before = setup.standardsSql(".dump");
  const auto result = setup.host(
      {"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
      setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 4020\nselect 4052 \"Demo\"\ncommand 4060\n"
          "window 5550\nclick 5562\nfile \"" + file.string() + "\"\nclick IDOK\n"
          "msgbox ok \"Can not read the drawing file " + file.string() + ".\"\nwindow 4020\nclose\n");
  EXPECT_EQ(result.exitCode, 1) << result.out << result.err;
  EXPECT_NE(result.err.find("\": Can not read the drawing file " + file.string() + ".\n"), std::string::npos) << result.err;
  EXPECT_EQ(result.err.find("left unused"), std::string::npos) << result.err;
  EXPECT_EQ(setup.standardsSql(".dump"), before);
}

// A tool palette or layer state import of a file that does not read says so and fails the run,
// instead of ending as if it had imported (the palette import even marked the table changed, so
// closing asked to save an edit no one made); the standard is left as it was.
TEST(FeatureTableEditorE2E, APaletteOrLayerStateImportOfAFileThatDoesNotReadSaysSoAndFails) {
  struct Import {
    std::string command, file, message;
  };
  for (const Import& import : std::vector<Import>{{"40076", "tools.xtp", "Can not read the tool palette file "},
                                                  {"4062", "states.las", "Can not read the layer state file "}}) {
    SCOPED_TRACE(import.file);
    const nwtest::DefaultSetup setup;
    const auto drawing = setup.newDrawing("plan.dxf");
    const auto file = setup / "in" / import.file;
    nwtest::writeText(file, "These are notes, not an export.\n");
    const std::string before = setup.standardsSql(".dump");
    const std::string message = import.message + file.string() + ".";
    const auto result = setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                                   setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 4020\n"
                                       "select 4052 \"Demo\"\ncommand " + import.command + "\nfile \"" + file.string() +
                                       "\"\nmsgbox ok \"" + message + "\"\nwindow 4020\nclose\n");
    EXPECT_EQ(result.exitCode, 1) << result.out << result.err;
    EXPECT_NE(result.err.find(": " + message + "\n"), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("left unused"), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("no step left"), std::string::npos) << result.err;
    EXPECT_EQ(setup.standardsSql(".dump"), before);
  }
}

// An AutoCAD layer state file ("LAYERSTATEDICTIONARY") naming the layers, each line of `layers`
// one layer (its bytes as the file holds them), "0" first as AutoCAD writes it.
std::string layerStateFile(const std::vector<std::string>& layers) {
  std::string file = "  0\nLAYERSTATEDICTIONARY\n  0\nLAYERSTATE\n  1\nPlan\n 91\n2047\n301\n\n290\n0\n302\n*UNKNOWN\n";
  for (const std::string& layer : layers)
    file += "  8\n" + layer + "\n 90\n0\n 62\n3\n370\n-3\n  6\nContinuous\n  2\nColor_3\n440\n0\n";
  return file;
}

// A layer state imported into the editor and saved: `steps` answer what the import shows; the
// result and the saved features of the new group, "name|description|layer" each (the layer as
// the key-ins set it), in the table's order.
struct LayerStateImport {
  nwtest::RunResult result;
  std::string features;
};
LayerStateImport importLayerState(const nwtest::DefaultSetup& setup, const std::string& file, const std::string& steps) {
  const auto drawing = setup / "in/plan.dxf";
  std::filesystem::create_directories(drawing.parent_path());
  // A drawing whose layer WALLS holds a line, so the layer is in use.
  EXPECT_EQ(setup.python("plan.py",
                         "import sys, ezdxf\ndoc = ezdxf.new('R2018')\ndoc.layers.add('WALLS', color=1)\n"
                         "doc.modelspace().add_line((0, 0), (1, 1), dxfattribs={'layer': 'WALLS'})\n"
                         "doc.saveas(sys.argv[1])\n",
                         {drawing.string()}).err, "");
  const auto path = setup / "in/plan.las";
  nwtest::writeText(path, file);
  LayerStateImport import;
  import.result = setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                             setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 4020\nselect 4052 \"Demo\"\n"
                                 "command 4062\nfile \"" + path.string() + "\"\n" + steps + "window 4020\n" +
                                 kSaveAndClose);
  import.features = setup.standardsSql(
      "SELECT Feature || '|' || Description || '|' || substr(UserKeyin1, 14, instr(UserKeyin1, ';') - 14) "
      "FROM Table_Demo WHERE ParentId = (SELECT Id FROM Table_Demo WHERE Feature = 'Untitled Group 1') ORDER BY Id;");
  return import;
}

// A layer state import makes a feature of each layer the file names but "0", in the file's
// order (a name beyond ASCII in AutoCAD's "\U+XXXX" escape included), and of no other: the
// layers the open drawing's entities use (WALLS) are not the layer state's.
TEST(FeatureTableEditorE2E, ALayerStateImportMakesAFeatureOfEachLayerOfTheFileAndNoOther) {
  const nwtest::DefaultSetup setup;
  const auto import = importLayerState(setup, layerStateFile({"0", "DOORS", "W\\U+00E4nde"}), "");
  EXPECT_EQ(import.result.exitCode, 0) << import.result.out << import.result.err;
  EXPECT_EQ(import.features, "DOORS|DOORS|DOORS\nW\xC3\xA4nde|W\xC3\xA4nde|W\xC3\xA4nde\n");
}

// A layer state import of a layer whose name holds ";" (which AutoCAD never names a layer with,
// another program's file may) gives no feature of it, as its key-ins would read back only the
// name's part before the ";" (the saved "A;B" came back as layer A); it names the layer, and the
// other layers give their features.
TEST(FeatureTableEditorE2E, ALayerStateImportRefusesALayerWhoseNameHoldsASemicolon) {
  const nwtest::DefaultSetup setup;
  const auto import = importLayerState(
      setup, layerStateFile({"0", "A;B", "DOORS"}),
      "msgbox ok \"The layer \\\"A;B\\\" is not imported: Layer holds \\\";\\\", which ends a key-in.\"\n");
  EXPECT_EQ(import.result.exitCode, 0) << import.result.out << import.result.err;
  EXPECT_EQ(import.features, "DOORS|DOORS|DOORS\n");
}

// A layer state import of a folder named as a layer state file, with an edit not saved yet: the
// file is refused and the command fails, and the editor stays open with the edit, which its save
// writes (the read threw out of the command and ended the session, the edit lost).
TEST(FeatureTableEditorE2E, ALayerStateImportOfAFolderIsRefusedAndKeepsTheEditorsUnsavedEdits) {
  const nwtest::DefaultSetup setup;
  const auto folder = setup / "in/plan.las";
  std::filesystem::create_directories(folder);
  const auto result = setup.host(
      {"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
      editorAnswers(setup, "select 4052 \"Demo\" \"Walls\"\nselect 4064 \"3\"\nselect 4052 \"Demo\"\n"
                           "command 4062\nfile \"" + folder.string() + "\"\nmsgbox ok \"Can not read the layer state file " +
                               folder.string() + ".\"\nwindow 4020\n"));
  EXPECT_EQ(result.exitCode, 1) << result.out << result.err;
  EXPECT_NE(result.err.find("Can not read the layer state file " + folder.string() + "."), std::string::npos)
      << result.err;
  EXPECT_EQ(setup.standardsSql(".dump Table_Demo").find(walls("1")), std::string::npos);
  EXPECT_NE(setup.standardsSql(".dump Table_Demo").find(walls("3")), std::string::npos);
}

// A layer state import of a layer named beyond a feature's layer field (255 characters) gives no
// feature holding its name cut to fit, which would stand for another layer and which the save
// refused with the whole table; it names the layer once, as the drawing import does, and the
// other layers give their features, which the save keeps.
TEST(FeatureTableEditorE2E, ALayerStateImportRefusesALayerNamedBeyondItsFieldAndNamesIt) {
  const nwtest::DefaultSetup setup;
  const std::string longName = std::string(250, 'L') + "TAIL_OF_300" + std::string(39, 'X');
  const auto import = importLayerState(setup, layerStateFile({"0", "DOORS", longName}),
                                       "msgbox ok \"The layer \\\"" + std::string(40, 'L') +
                                           "\u2026\\\" is not imported: Layer longer than 255 characters.\"\n");
  EXPECT_EQ(import.result.exitCode, 0) << import.result.out << import.result.err;
  EXPECT_EQ(import.features, "DOORS|DOORS|DOORS\n");
}

// A tool palette export that holds no palette adds nothing: the table is left unchanged, so
// closing the editor asks nothing and the standard keeps every row (the import marked the table
// changed, and the close asked to save a new version of it).
TEST(FeatureTableEditorE2E, AToolPaletteImportOfAnExportWithoutPalettesLeavesTheTableUnchanged) {
  const nwtest::DefaultSetup setup;
  const auto file = setup / "in/empty.xtp";
  std::filesystem::create_directories(file.parent_path());
  nwtest::writeText(file, "<?xml version=\"1.0\"?><ToolPaletteExport><PaletteSets><PaletteSetData><PaletteSetContent>"
                          "<Palettes/></PaletteSetContent></PaletteSetData></PaletteSets></ToolPaletteExport>\n");
  const std::string tables = ".dump Table_Demo iTable_Demo";
  const std::string before = setup.standardsSql(tables);
  const auto result = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                                 setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 4020\n"
                                     "select 4052 \"Demo\" \"Walls\"\ncommand 40076\nfile \"" + file.string() +
                                     "\"\nwindow 4020\nclose\n");
  EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_EQ(setup.standardsSql(tables), before);
}

// A tool palette export written as UTF-8, as UTF-16 or as Windows-1252 (which its declaration
// names) gives its palette and tool the names and the layer the file holds, beyond ASCII too,
// instead of "Untitled" ones and no layer.
TEST(FeatureTableEditorE2E, AToolPaletteImportReadsNamesBeyondAsciiInTheFilesEncoding) {
  for (const char* encoding : {"utf-8", "utf-16", "windows-1252"}) {
    SCOPED_TRACE(encoding);
    const nwtest::DefaultSetup setup;
    const auto file = setup / "in/tools.xtp";
    std::filesystem::create_directories(file.parent_path());
    ASSERT_EQ(setup.python("tools.py",
                           "import sys\n"
                           "tool = ('<Tool><ToolType>1</ToolType><Properties><ItemName>W\\u00e4nde</ItemName>'\n"
                           "        '<Description>W\\u00e4nde tool</Description></Properties><Data><GeneralProperties>'\n"
                           "        '<Layer><BasicPropInfo><PropValue value=\"W\\u00c4NDE\" unspecified=\"FALSE\"/>'\n"
                           "        '</BasicPropInfo></Layer></GeneralProperties><Command><Macro>^C^C_LINE</Macro>'\n"
                           "        '</Command></Data></Tool>')\n"
                           "text = ('<?xml version=\"1.0\" encoding=\"' + sys.argv[2] + '\"?><ToolPaletteExport>'\n"
                           "        '<PaletteSets><PaletteSetData><PaletteSetContent><Palettes><Palette><PaletteData>'\n"
                           "        '<PaletteContent><Palette><Properties><ItemName>Gr\\u00f6\\u00dfe</ItemName>'\n"
                           "        '</Properties><Tools>' + tool + '</Tools></Palette></PaletteContent></PaletteData>'\n"
                           "        '</Palette></Palettes></PaletteSetContent></PaletteSetData></PaletteSets>'\n"
                           "        '</ToolPaletteExport>')\n"
                           "open(sys.argv[1], 'wb').write(text.encode(sys.argv[2]))\n",
                           {file.string(), encoding}).err, "");
    const auto result = setup.host(
        {"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
        setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 4020\nselect 4052 \"Demo\" \"Walls\"\n"
            "command 40076\nfile \"" + file.string() + "\"\nwindow 4020\n" + kSaveAndClose);
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    // The new rows, after the demo's seven: the palette's group and its tool with its layer.
    EXPECT_EQ(setup.standardsSql("SELECT Feature || '|' || Description || '|' || coalesce(substr(UserKeyin1, 14, "
                                 "instr(UserKeyin1, ';') - 14), '') FROM Table_Demo WHERE Id > 7 ORDER BY Id;"),
              "Gr\xC3\xB6\xC3\x9F" "e|Gr\xC3\xB6\xC3\x9F" "e|\nW\xC3\xA4nde|W\xC3\xA4nde tool|W\xC3\x84NDE\n");
  }
}

// A layer state of 1,500 layers gives every layer its feature, in the file's order, in a few
// seconds (each new row used to picture the whole tree again, which took minutes).
TEST(FeatureTableEditorE2E, ALayerStateOfManyLayersGivesEachItsFeatureInTheFilesOrder) {
  const nwtest::DefaultSetup setup;
  std::vector<std::string> layers{"0"};
  std::string expected;
  for (int i = 1; i <= 1500; ++i) {
    layers.push_back("L" + std::to_string(10000 + i));
    expected += layers.back() + "|" + layers.back() + "|" + layers.back() + "\n";
  }
  const auto import = importLayerState(setup, layerStateFile(layers), "");
  EXPECT_EQ(import.result.exitCode, 0) << import.result.out << import.result.err;
  EXPECT_EQ(import.features, expected);
}

// A tool palette export whose tool names a layer beyond a feature's layer field (255
// characters) gives no feature holding the layer cut to fit, which would stand for another layer
// and which the save kept as if whole, nor one of a layer holding ";", which its saved key-ins
// read back as the part before it; each tool is named, and the palette's other tools give their
// features.
TEST(FeatureTableEditorE2E, AToolPaletteImportRefusesAToolWithATextTooLongForItsFieldAndNamesIt) {
  const nwtest::DefaultSetup setup;
  const auto file = setup / "in/tools.xtp";
  std::filesystem::create_directories(file.parent_path());
  const auto tool = [](const std::string& name, const std::string& layer) {
    return "<Tool><ToolType>1</ToolType><Properties><ItemName>" + name + "</ItemName></Properties><Data>"
           "<GeneralProperties><Layer><BasicPropInfo><PropValue value=\"" + layer + "\" unspecified=\"FALSE\"/>"
           "</BasicPropInfo></Layer></GeneralProperties><Command><Macro>^C^C_LINE</Macro></Command></Data></Tool>";
  };
  nwtest::writeText(file, "<?xml version=\"1.0\"?><ToolPaletteExport><PaletteSets><PaletteSetData><PaletteSetContent>"
                          "<Palettes><Palette><PaletteData><PaletteContent><Palette><Properties><ItemName>Site"
                          "</ItemName></Properties><Tools>" + tool("Long", std::string(300, 'L')) + tool("Semi", "A;B") +
                              tool("Kerb", "KERB") +
                              "</Tools></Palette></PaletteContent></PaletteData></Palette></Palettes>"
                              "</PaletteSetContent></PaletteSetData></PaletteSets></ToolPaletteExport>");
  const auto result = setup.host(
      {"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
      setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 4020\nselect 4052 \"Demo\" \"Walls\"\n"
          "command 40076\nfile \"" + file.string() + "\"\n"
          "msgbox ok \"The tool \\\"Long\\\" is not imported: Layer longer than 255 characters.\\nThe tool "
          "\\\"Semi\\\" is not imported: Layer holds \\\";\\\", which ends a key-in.\"\n"
          "window 4020\n" + kSaveAndClose);
  EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_EQ(setup.standardsSql("SELECT Feature || '|' || coalesce(substr(UserKeyin1, 14, instr(UserKeyin1, ';') - 14), "
                               "'') FROM Table_Demo WHERE Id > 7 ORDER BY Id;"),
            "Site|\nKerb|KERB\n");
}

// A drawing memorised from a folder whose name holds ",(" is listed by "Synchronization data",
// as any other synchronised drawing: its history row was read back as naming no file, so the
// table counted as synchronised with nothing.
TEST(FeatureTableEditorE2E, TheSynchronisationDataNamesADrawingWhoseFolderHoldsACommaAndParenthesis) {
  const nwtest::DefaultSetup setup;
  const auto drawing = setup / "in/job,(2)/plan.dxf";
  std::filesystem::create_directories(drawing.parent_path());
  ASSERT_EQ(setup.python("plan.py",
                         "import sys, ezdxf\ndoc = ezdxf.new('R2018')\ndoc.layers.add('KERB', color=3)\n"
                         "doc.saveas(sys.argv[1])\n",
                         {drawing.string()}).err, "");
  const auto result = setup.host(
      {drawing.string(), "-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
      setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 4020\ncommand 4155\n"
          "msgbox yes \"Erase all previously saved\"\nmsgbox yes \"DEFAULT line weight\"\nwindow 4940\nclick IDOK\n"
          "window 4020\ncommand 4785\n"
          "window 4940\nshow\nclick IDOK\nwindow 4020\nclose\n");
  EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_NE(result.out.find(drawing.string() + " ("), std::string::npos) << result.out;
}

// The sectioned CSV export begins with UTF-8's byte-order mark, by which a spreadsheet program
// opening the file reads it as UTF-8 (without it, as the machine's code page, so "Wände 東京"
// showed and was saved back garbled); the file reads as UTF-8 whole, and imported back (Yes to
// importing the held features again) the name comes back exactly.
TEST(FeatureTableEditorE2E, ACsvExportIsMarkedAsUtf8AndImportsBackItsNamesBeyondAscii) {
  const nwtest::DefaultSetup setup;
  const std::string name = "W\xC3\xA4nde \xE6\x9D\xB1\xE4\xBA\xAC";
  setup.standardsSql("UPDATE Table_Demo SET Feature = '" + name + "' WHERE Feature = 'Walls';");
  std::filesystem::create_directories(setup / "out");
  const std::string file = (setup / "out/demo.csv").string();
  const auto exported = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                                   editorAnswers(setup, "select 4052 \"Demo\" \"Boundaries\"\n" + csvExport(file)));
  ASSERT_EQ(exported.exitCode, 0) << exported.out << exported.err;
  ASSERT_TRUE(nwtest::readText(file).starts_with("\xEF\xBB\xBF[General]\r\n")) << nwtest::readText(file).substr(0, 20);
  ASSERT_EQ(setup.python("cells.py",
                         "import csv, sys\n"
                         "rows = list(csv.reader(open(sys.argv[1], newline='', encoding='utf-8-sig')))\n"
                         "print(rows[0][0], sum(row[:1] == [sys.argv[2]] for row in rows))\n",
                         {file, name}).out, "[General] 1\n");
  const auto imported = setup.host(
      {"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
      editorAnswers(setup, "select 4052 \"Demo\"\n" + csvImportChoice(file) +
                               "click 4441\nmsgbox yes \"already holds 7 feature(s)\"\nwindow 4020\n"));
  ASSERT_EQ(imported.exitCode, 0) << imported.out << imported.err;
  EXPECT_EQ(featureNames(setup, "Demo", "Feature LIKE 'W%'"), name + "\n" + name + "\n");
}

// A second file chosen in the sectioned CSV import that does not read (a folder named as the
// file): the reason is shown, the preview holds nothing and the import is refused (the dialog
// kept the first file's rows, found them "All OK. Ready to import." and imported them under the
// name of the second); cancelled, the standard is as it was.
TEST(FeatureTableEditorE2E, ACsvImportFileThatDoesNotReadLeavesNothingToImport) {
  const nwtest::DefaultSetup setup;
  std::filesystem::create_directories(setup / "out/folder.csv");
  const std::string file = (setup / "out/demo.csv").string(), folder = (setup / "out/folder.csv").string();
  const auto exported = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                                   editorAnswers(setup, "select 4052 \"Demo\" \"Walls\"\n" + csvExport(file)));
  ASSERT_EQ(exported.exitCode, 0) << exported.out << exported.err;
  const std::string before = setup.standardsSql(".dump");
  const auto result = setup.host(
      {"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
      setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 4020\nselect 4052 \"Demo\"\n" +
          csvImportChoice(file) + "click 4442\nfile \"" + folder + "\"\nshow\nclick 4502\nmsgbox ok \"" + folder +
          ": Is a directory.\"\nwindow 4334\nclick IDCANCEL\nwindow 4020\nclose\n");
  EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_NE(result.out.find("4501 Static \"There are errors. Please see details.\""), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("4441 Button \"Import Data\" (disabled)"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("4440 SysListView32 0 rows"), std::string::npos) << result.out;
  EXPECT_EQ(setup.standardsSql(".dump"), before);
}

// A sectioned CSV file begins with a byte order mark, as the export writes it and a spreadsheet
// program saves it again as "CSV UTF-8": its import preview shows the table's name and version
// from the file's first section, which the mark hid.
TEST(FeatureTableEditorE2E, ACsvImportOfAFileBeginningWithAByteOrderMarkReadsItsFirstSection) {
  const nwtest::DefaultSetup setup;
  std::filesystem::create_directories(setup / "out");
  const std::string file = (setup / "out/demo.csv").string();
  const auto exported = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                                   editorAnswers(setup, "select 4052 \"Demo\" \"Boundaries\"\n" + csvExport(file)));
  ASSERT_EQ(exported.exitCode, 0) << exported.out << exported.err;
  ASSERT_TRUE(nwtest::readText(file).starts_with("\xEF\xBB\xBF"));
  const auto shown = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                                setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 4020\nselect 4052 \"Demo\"\n" +
                                    csvImportChoice(file) + "show\nclick IDCANCEL\nwindow 4020\nclose\n");
  EXPECT_EQ(shown.exitCode, 0) << shown.out << shown.err;
  EXPECT_NE(shown.out.find("4458 Edit \"Demo\""), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find("4459 Edit \"1.0\""), std::string::npos) << shown.out;
}

// A layer state import while the editor shows its list view is refused as the list view refuses
// a new group ("Please, switch to tree view …"), and nothing is imported, so closing asks no save:
// the features were made anyway, loose under the root without their group.
TEST(FeatureTableEditorE2E, ALayerStateImportInTheListViewIsRefusedAndImportsNothing) {
  const nwtest::DefaultSetup setup;
  const std::vector<std::string> before = dumpLines(setup);
  const auto path = setup / "in/plan.las";
  std::filesystem::create_directories(path.parent_path());
  nwtest::writeText(path, layerStateFile({"0", "DOORS"}));
  const auto result = setup.host(
      {setup.newDrawing("plan.dxf").string(), "-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
      setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 4020\nselect 4052 \"Demo\"\ncommand 40026\n"
          "command 4062\nfile \"" + path.string() + "\"\nmsgbox ok \"Please, switch to tree view to perform this "
          "operation.\"\nwindow 4020\ncommand 40026\nwindow 4020\nclose\n");
  EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_EQ(dumpLines(setup), before);
}

// The editor's Memorize and its drawing import, which replace the table's linetypes with the
// drawing's, name a linetype the standard cannot hold when they leave it out, as they name a
// layer left out, instead of dropping it unsaid: one whose definition is longer than the
// standard's column (255 characters), and one whose text holds a comma, which the definition
// would give back cut short (it was stored and gave drawings "GAS" on a style for a font
// " MAIN"); the drawing's other linetypes are memorised.
TEST(FeatureTableEditorE2E, ALinetypeTheStandardCannotHoldIsNamedWhenLeftOutOfTheStandard) {
  const struct {
    std::string make, reason;
  } linetypes[] = {
      {"doc.linetypes.add('MANYDASHES', pattern=[60.0] + [0.5, -0.25] * 40, description='Many')\n",
       "The linetype \\\"MANYDASHES\\\" is not imported: Definition longer than 255 characters."},
      {"doc.styles.add('ROMANS', font='romans.shx')\n"
       "doc.linetypes.add('GASDASH', pattern='A,.5,-.2,[\"GAS, MAIN\",ROMANS,S=.1],-.25', description='Gas')\n",
       "The linetype \\\"GASDASH\\\" is not imported: its text holds a comma or is empty, which the definition in "
       "the database cannot hold."}};
  for (const auto& linetype : linetypes) {
    for (const bool memorise : {true, false}) {
      SCOPED_TRACE(linetype.reason + (memorise ? " memorise" : " drawing import"));
      const std::string named = "msgbox ok \"" + linetype.reason + "\"\n";
      const nwtest::DefaultSetup setup;
      const auto drawing = setup / "in/source.dxf";
      std::filesystem::create_directories(drawing.parent_path());
      ASSERT_EQ(setup.python("source.py",
                             "import sys, ezdxf\ndoc = ezdxf.new('R2018')\n"
                             "doc.linetypes.add('SHORTDASH', pattern=[0.75, 0.5, -0.25], description='Short')\n" +
                                 linetype.make + "doc.saveas(sys.argv[1])\n",
                             {drawing.string()}).err, "");
      const std::string steps =
          memorise ? "command 4155\nmsgbox yes \"Erase all previously saved\"\nmsgbox yes \"DEFAULT line weight\"\n" +
                         named + "window 4940\nclick IDOK\nwindow 4020\nclose\n"
                   : "select 4052 \"Demo\"\ncommand 4060\nwindow 5550\nclick 5562\nfile \"" + drawing.string() +
                         "\"\nclick IDOK\nmsgbox yes \"DEFAULT line weight\"\n" + named +
                         "msgbox ok \"imported successfully\"\nwindow 4020\nclose\nmsgbox no \"Save changes\"\n";
      // Memorize takes the open drawing; the import reads one that is not open.
      std::vector<std::string> arguments{"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"};
      if (memorise) arguments.insert(arguments.begin(), drawing.string());
      const auto result =
          setup.host(arguments, setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 4020\n" + steps);
      EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
      EXPECT_EQ(setup.standardsSql("SELECT Linetype FROM Linetypes_Demo WHERE Linetype LIKE '%DASH%' ORDER BY 1;"),
                "SHORTDASH\n");
    }
  }
}

// The editor's Memorize and its drawing import with a drawing whose layer is on a linetype the
// drawing does not hold (a hand-edited file, its linetype renamed): the layer's definition is
// left out of the standard and named, where it was stored with no linetype, which made every
// drawing's layer of that name faulty beyond fixing; the drawing's other layer is memorised.
TEST(FeatureTableEditorE2E, ALayerOnALinetypeTheDrawingLacksIsNamedWhenLeftOutOfTheStandard) {
  const std::string named = "msgbox ok \"The layer \\\"PIPES\\\" is not imported: its linetype is not in the drawing.\"\n";
  for (const bool memorise : {true, false}) {
    SCOPED_TRACE(memorise ? "memorise" : "drawing import");
    const nwtest::DefaultSetup setup;
    const auto drawing = setup / "in/source.dxf";
    std::filesystem::create_directories(drawing.parent_path());
    ASSERT_EQ(setup.python("source.py",
                           "import sys, ezdxf\ndoc = ezdxf.new('R2018')\n"
                           "doc.linetypes.add('GONE', pattern=[0.5, 0.25, -0.25], description='Gone')\n"
                           "doc.layers.add('PIPES', color=4, linetype='GONE')\ndoc.layers.add('KERB', color=3)\n"
                           "doc.saveas(sys.argv[1])\n"
                           "text = open(sys.argv[1]).read().replace('\\nGONE\\n', '\\nKEPT\\n', 1)\n"
                           "open(sys.argv[1], 'w').write(text)\n",
                           {drawing.string()}).err, "");
    const std::string steps =
        memorise ? "command 4155\nmsgbox yes \"Erase all previously saved\"\nmsgbox yes \"DEFAULT line weight\"\n" +
                       named + "window 4940\nclick IDOK\nwindow 4020\nclose\n"
                 : "select 4052 \"Demo\"\ncommand 4060\nwindow 5550\nclick 5562\nfile \"" + drawing.string() +
                       "\"\nclick IDOK\nmsgbox yes \"DEFAULT line weight\"\n" + named +
                       "msgbox ok \"imported successfully\"\nwindow 4020\nclose\nmsgbox no \"Save changes\"\n";
    std::vector<std::string> arguments{"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"};
    if (memorise) arguments.insert(arguments.begin(), drawing.string());
    const auto result =
        setup.host(arguments, setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 4020\n" + steps);
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_EQ(setup.standardsSql("SELECT Layer FROM Layers_Demo WHERE Layer IN ('PIPES', 'KERB');"), "KERB\n");
  }
}

// The editor's Memorize keeping what the standard holds ("No" to erasing it first) with a drawing
// whose layer, linetype and text style Demo holds in other letters (Walls, Dashed, Notes beside
// WALLS, DASHED, NOTES): they are Demo's entries, as the drawing's tables name entries without
// case, and are not added beside them as second definitions; the drawing's new layer is.
TEST(FeatureTableEditorE2E, MemorisingKeepsAnEntryTheStandardHoldsInOtherLettersAsItIs) {
  const nwtest::DefaultSetup setup;
  const auto drawing = setup / "in/source.dxf";
  std::filesystem::create_directories(drawing.parent_path());
  ASSERT_EQ(setup.python("source.py",
                         "import sys, ezdxf\ndoc = ezdxf.new('R2018')\n"
                         "doc.linetypes.add('Dashed', pattern=[0.9, 0.6, -0.3], description='Other dashes')\n"
                         "doc.layers.add('Walls', color=4, lineweight=25)\ndoc.layers.add('KERB', color=3, lineweight=25)\n"
                         "doc.layers.get('Defpoints').dxf.lineweight = 25\n"
                         "doc.styles.add('Notes', font='romans.shx')\ndoc.saveas(sys.argv[1])\n",
                         {drawing.string()}).err, "");
  const auto result = setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                                 setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 4020\ncommand 4155\n"
                                     "msgbox no \"Erase all previously saved\"\nwindow 4940\nclick IDOK\n"
                                     "window 4020\nclose\n");
  EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_EQ(setup.standardsSql("SELECT Layer FROM Layers_Demo WHERE lower(Layer) IN ('walls', 'kerb') ORDER BY 1;"
                               "SELECT Linetype FROM Linetypes_Demo WHERE lower(Linetype) = 'dashed';"
                               "SELECT NAME FROM Txtstyles_Demo WHERE lower(NAME) = 'notes';"),
            "KERB\nWALLS\nDASHED\nNOTES\n");
}

// Memorize adding from a second drawing whose path differs from the first's in case only: on
// this platform those are two drawings, and "Synchronization data" lists both, where the second
// took the first's place as if it were the same file.
TEST(FeatureTableEditorE2E, MemorisingTwoDrawingsWhosePathsDifferInCaseKeepsBothSynchronised) {
  const nwtest::DefaultSetup setup;
  const auto upper = setup / "in/Plan.dxf", lower = setup / "in/plan.dxf";
  std::filesystem::create_directories(upper.parent_path());
  // Each drawing with a layer of its own, so each adds to the standard.
  for (const auto& [drawing, layer] : {std::pair{upper, "KERB"}, std::pair{lower, "DOORS"}})
    ASSERT_EQ(setup.python("plan.py",
                           "import sys, ezdxf\ndoc = ezdxf.new('R2018')\ndoc.layers.add(sys.argv[2], color=3)\n"
                           "doc.saveas(sys.argv[1])\n",
                           {drawing.string(), layer}).err, "");
  const auto memorise = [&setup](const std::filesystem::path& drawing, const std::string& erase,
                                 const std::string& more) {
    return setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                      setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 4020\ncommand 4155\nmsgbox " +
                          erase + " \"Erase all previously saved\"\nmsgbox yes \"DEFAULT line weight\"\n"
                          "window 4940\nclick IDOK\nwindow 4020\n" + more + "close\n");
  };
  ASSERT_EQ(memorise(upper, "yes", "").exitCode, 0);
  const auto result = memorise(lower, "no", "command 4785\nwindow 4940\nshow\nclick IDOK\nwindow 4020\n");
  EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_NE(result.out.find(upper.string() + " ("), std::string::npos) << result.out;
  EXPECT_NE(result.out.find(lower.string() + " ("), std::string::npos) << result.out;
}

// The editor's Memorize of a drawing whose path is too long for its synchronisation record in the
// history (255 characters) is refused before anything is written, naming the drawing, and fails
// the command, on SQLite as on PostgreSQL: SQLite kept the record beyond its column, and
// PostgreSQL refused it with an SQL error box.
TEST(FeatureTableEditorE2E, MemorisingADrawingWhosePathTheHistoryCannotHoldIsRefusedOnEitherDatabase) {
  if (auto reason = nwtest::pgUnavailableReason()) GTEST_SKIP() << *reason;
  const nwtest::DefaultSetup sqlite, postgres;
  const nwtest::PostgresStandard standard(postgres);
  const std::string before = nwtest::standardsDump(sqlite);
  for (const nwtest::DefaultSetup* setup : {&sqlite, &postgres}) {
    const auto drawing = *setup / ("in/" + std::string(100, 'd') + "/" + std::string(100, 'e') + "/plan.dxf");
    std::filesystem::create_directories(drawing.parent_path());
    ASSERT_EQ(setup->python("plan.py",
                            "import sys, ezdxf\ndoc = ezdxf.new('R2018')\ndoc.layers.add('KERB', color=3)\n"
                            "doc.saveas(sys.argv[1])\n",
                            {drawing.string()}).err, "");
    const std::string refusal = "The drawing " + drawing.string() + " cannot be memorised: Synchronisation record "
                                "longer than 255 characters.";
    const auto result = setup->host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                                    setup->loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 4020\n"
                                        "command 4155\nmsgbox ok \"" + refusal + "\"\nwindow 4020\nclose\n");
    EXPECT_EQ(result.exitCode, 1) << result.out << result.err;
    EXPECT_NE(result.err.find(refusal), std::string::npos) << result.err;
  }
  EXPECT_EQ(nwtest::standardsDump(sqlite), before);
  EXPECT_EQ(standard.dump(), before);
}

// A drawing imported into the editor replaces the table's layers, linetypes and styles with the
// drawing's as one step: a store the database refuses part-way (the dimension styles', whose index
// name another table holds) leaves every definition of the standard as it was, the text styles
// replaced before it included, and the user is told instead of "imported successfully"; the
// command fails (it ended as done), the features it made staying for the user to save or not.
TEST(FeatureTableEditorE2E, ADrawingImportTheDatabaseRefusesPartWayLeavesTheStandardAsItWas) {
  const nwtest::DefaultSetup setup;
  const auto drawing = setup.newDrawing("plan.dxf");
  setup.standardsSql("DROP INDEX IF EXISTS \"Dimstyles_Demo_idIndex\"; DROP TABLE IF EXISTS \"Dimstyles_Demo\";"
                     "CREATE TABLE \"Dimstyles_Demo_idIndex\" (\"Unrelated\" INT);");
  // The rows: a store missing is made (empty) whenever a session reads the standard.
  const auto rows = [&setup] {
    std::vector<std::string> inserts;
    for (const std::string& line : dumpLines(setup))
      if (line.starts_with("INSERT INTO ")) inserts.push_back(line);
    return joined(inserts);
  };
  const std::string before = rows();
  ASSERT_NE(before.find("INSERT INTO Txtstyles_Demo VALUES('NOTES'"), std::string::npos) << before;
  const auto result = setup.host(
      {"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
      setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 4020\nselect 4052 \"Demo\"\ncommand 4060\n"
          "window 5550\nclick 5562\nfile \"" + drawing.string() + "\"\nclick IDOK\n"
          "msgbox ok \"Import of MLeader styles failed: Cannot get MLeader Style dictionary.\"\n"
          "msgbox ok \"definitions of feature table Demo could not all be replaced; they were left as they were.\"\n"
          "window 4020\nclose\nmsgbox no \"Save changes to Feature Table:\"\n");
  EXPECT_EQ(result.exitCode, 1) << result.out << result.err;
  EXPECT_NE(result.err.find("could not all be replaced; they were left as they were."), std::string::npos) << result.err;
  EXPECT_EQ(rows(), before);
}

// A drawing imported into the editor whose layer's name is longer than a feature's layer field
// (255 characters) gives no feature for that layer nor for the lines drawn on it, instead of
// ones holding the name cut to fit, and says so once naming the layer; the other layers and
// their lines give their features as ever.
TEST(FeatureTableEditorE2E, ADrawingImportRefusesTheFeatureOfALayerNamedBeyondItsFieldAndNamesIt) {
  const nwtest::DefaultSetup setup;
  const auto drawing = setup / "in/layers.dxf";
  std::filesystem::create_directories(drawing.parent_path());
  const std::string longName = std::string(250, 'L') + "TAIL_OF_300" + std::string(39, 'X');
  ASSERT_EQ(setup.python("layers.py",
                         "import sys, ezdxf\ndoc = ezdxf.new('R2018')\ndoc.layers.add('SHORTLAYER')\n"
                         "doc.layers.add(sys.argv[2])\n"
                         "for layer, y in (('SHORTLAYER', 0), (sys.argv[2], 1), (sys.argv[2], 2)):\n"
                         "    doc.modelspace().add_line((0, y), (1, y), dxfattribs={'layer': layer, 'color': 3})\n"
                         "doc.saveas(sys.argv[1])\n",
                         {drawing.string(), longName}).err, "");
  const auto result = setup.host(
      {"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
      setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 4020\nselect 4052 \"Demo\"\ncommand 4060\n"
          "window 5550\nclick 5562\nfile \"" + drawing.string() + "\"\nclick IDOK\nmsgbox yes \"DEFAULT line weight\"\n"
          "msgbox ok \"The layer \\\"" + std::string(40, 'L') + "\u2026\\\" is not imported: "
          "Layer longer than 255 characters.\"\nmsgbox ok \"imported successfully\"\n"
          "window 4020\n" + kSaveAndClose);
  EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
  const std::string dump = setup.standardsSql(".dump Table_Demo");
  EXPECT_NE(dump.find("'active level SHORTLAYER;active color 3;"), std::string::npos) << dump;
  EXPECT_NE(dump.find("SHORTLAYER"), std::string::npos) << dump;
  EXPECT_EQ(dump.find(std::string(40, 'L')), std::string::npos) << dump;
}

// The same drawing import on the embedded SQLite standard and on PostgreSQL, whose VARCHAR(255)
// refuses what SQLite keeps whole: the layer named beyond its field gives neither a feature nor
// a layer definition on either, the layer is named, the drawing's other definitions replace the
// standard's, and both standards end the same.
TEST(FeatureTableEditorE2E, PostgresEndsAsSqliteAfterADrawingImportWithALayerNamedBeyondItsField) {
  if (auto reason = nwtest::pgUnavailableReason()) GTEST_SKIP() << *reason;
  const nwtest::DefaultSetup sqlite, postgres;
  const nwtest::PostgresStandard standard(postgres);
  const std::string longName = std::string(250, 'L') + "TAIL_OF_300" + std::string(39, 'X');
  for (const nwtest::DefaultSetup* setup : {&sqlite, &postgres}) {
    const auto drawing = *setup / "in/layers.dxf";
    ASSERT_EQ(setup->python("layers.py",
                            "import sys, ezdxf\ndoc = ezdxf.new('R2018')\ndoc.layers.add('SHORTLAYER')\n"
                            "doc.layers.add(sys.argv[2])\ndoc.saveas(sys.argv[1])\n",
                            {drawing.string(), longName}).err, "");
    const auto result = setup->host(
        {"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
        setup->loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 4020\nselect 4052 \"Demo\"\ncommand 4060\n"
            "window 5550\nclick 5562\nfile \"" + drawing.string() + "\"\nclick IDOK\nmsgbox yes \"DEFAULT line weight\"\n"
            "msgbox ok \"The layer \\\"" + std::string(40, 'L') + "\u2026\\\" is not imported: "
            "Layer longer than 255 characters.\"\nmsgbox ok \"imported successfully\"\nwindow 4020\nclose\n"
            "msgbox no \"Save changes to Feature Table:\"\n");
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
  }
  const std::string dump = nwtest::standardsDump(sqlite);
  EXPECT_NE(dump.find("layers_demo: 'SHORTLAYER'"), std::string::npos) << dump;
  EXPECT_EQ(dump.find(std::string(40, 'L')), std::string::npos) << dump;
  EXPECT_EQ(standard.dump(), dump);
}

// A feature renamed beyond the standard's name column (255 characters) and saved, on SQLite and
// on PostgreSQL (which refuses the row where SQLite keeps it whole): on both the save names the
// feature and the column, writes nothing and fails the run, so both standards stay as they were.
TEST(FeatureTableEditorE2E, PostgresEndsAsSqliteWhenAFeatureIsRenamedBeyondItsColumn) {
  if (auto reason = nwtest::pgUnavailableReason()) GTEST_SKIP() << *reason;
  const nwtest::DefaultSetup sqlite, postgres;
  const nwtest::PostgresStandard standard(postgres);
  const std::string before = nwtest::standardsDump(sqlite);
  ASSERT_EQ(standard.dump(), before);
  const std::string name = std::string(250, 'N') + "TAIL_OF_260";
  for (const nwtest::DefaultSetup* setup : {&sqlite, &postgres}) {
    const auto result = setup->host(
        {"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
        setup->loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 4020\nselect 4052 \"Demo\" \"Walls\"\n"
            "set 4056 \"" + name + "\"\ncommand 40022\nwindow 4090\nclick IDOK\n"
            "msgbox ok \"ERROR: Couldn't export table 'Demo'\\nThe feature \\\"" + std::string(40, 'N') +
            "\u2026\\\" is not saved: Feature longer than 255 characters.\"\nwindow 4020\nclose\n"
            "msgbox no \"Save changes to Feature Table:\"\n");
    EXPECT_EQ(result.exitCode, 1) << result.out << result.err;
    EXPECT_NE(result.err.find("Table 'Demo' could not be exported."), std::string::npos) << result.err;
  }
  EXPECT_EQ(nwtest::standardsDump(sqlite), before);
  EXPECT_EQ(standard.dump(), before);
}

// The editor's Memorize while another program holds the standards database (past the data
// source's wait) leaves the standard as it was, says so and fails the command (it ended with
// exit 0, as if the drawing had been memorised).
TEST(FeatureTableEditorE2E, AMemoriseTheDatabaseCannotTakeLeavesTheStandardAndFailsTheCommand) {
  const nwtest::DefaultSetup setup;
  std::ofstream(setup / "server/dsn/Standards.dsn", std::ios::app) << "TIMEOUT=500\n";
  const auto drawing = setup.corpusCopy("colors.dxf");
  const std::string before = setup.standardsSql(".dump");
  nwtest::RunResult result;
  {
    const nwtest::StandardsWriteHolder holder(setup);
    result = setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                        setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 4020\ncommand 4155\n"
                            "msgbox yes \"Erase all previously saved\"\nmsgbox yes \"DEFAULT line weight\"\n"
                            "msgbox ok \"The standards could not be locked for writing.\"\nwindow 4020\nclose\n");
  }
  EXPECT_EQ(result.exitCode, 1) << result.out << result.err;
  EXPECT_NE(result.err.find("The standards could not be locked for writing."), std::string::npos) << result.err;
  EXPECT_EQ(setup.standardsSql(".dump"), before);
}

// The editor's Memorize of a drawing whose linetype has a description wider than the linetypes'
// column, erasing the standard's definitions first or keeping them, on SQLite and on PostgreSQL
// (which refuses the row where SQLite kept it whole): on both the memorise is one step that the
// refused row undoes whole, the user is told, the standard stays as it was and the command fails.
TEST(FeatureTableEditorE2E, PostgresEndsAsSqliteWhenTheEditorsMemoriseHoldsAnEntryWiderThanItsColumn) {
  if (auto reason = nwtest::pgUnavailableReason()) GTEST_SKIP() << *reason;
  for (const char* erase : {"yes", "no"}) {
    SCOPED_TRACE(erase);
    const nwtest::DefaultSetup sqlite, postgres;
    const nwtest::PostgresStandard standard(postgres);
    const std::string before = nwtest::standardsDump(sqlite);
    for (const nwtest::DefaultSetup* setup : {&sqlite, &postgres}) {
      const auto drawing = *setup / "in/source.dxf";
      std::filesystem::create_directories(drawing.parent_path());
      ASSERT_EQ(setup->python("source.py",
                              "import sys, ezdxf\ndoc = ezdxf.new('R2018')\ndoc.layers.add('KERB', color=3)\n"
                              "doc.linetypes.add('WIDE', pattern=[0.5, 0.25, -0.25], description='W' * 300)\n"
                              "doc.saveas(sys.argv[1])\n",
                              {drawing.string()}).err, "");
      const auto result = setup->host(
          {drawing.string(), "-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
          setup->loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 4020\ncommand 4155\nmsgbox " + erase +
              " \"Erase all previously saved\"\nmsgbox yes \"DEFAULT line weight\"\n"
              "msgbox ok \"definitions of feature table Demo could not all be "
              "replaced; they were left as they were.\"\nwindow 4020\nclose\n");
      EXPECT_EQ(result.exitCode, 1) << result.out << result.err;
      EXPECT_NE(result.err.find("could not all be replaced"), std::string::npos) << result.err;
    }
    EXPECT_EQ(nwtest::standardsDump(sqlite), before);
    EXPECT_EQ(standard.dump(), before);
  }
}

// The editor's Memorize of a drawing with a layer named beyond the standard's layer column: the
// layer is left out and named, as the drawing import names it, and the drawing's other entries
// are memorised; erasing the standard's definitions first or keeping them.
TEST(FeatureTableEditorE2E, TheEditorsMemoriseNamesALayerNamedBeyondItsColumnAndTakesTheRest) {
  for (const char* erase : {"yes", "no"}) {
    SCOPED_TRACE(erase);
    const nwtest::DefaultSetup setup;
    const auto drawing = setup / "in/source.dxf";
    std::filesystem::create_directories(drawing.parent_path());
    ASSERT_EQ(setup.python("source.py",
                           "import sys, ezdxf\ndoc = ezdxf.new('R2018')\ndoc.layers.add('KERB', color=3)\n"
                           "doc.layers.add('L' * 300, color=4)\ndoc.saveas(sys.argv[1])\n",
                           {drawing.string()}).err, "");
    const auto result = setup.host(
        {drawing.string(), "-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
        setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 4020\ncommand 4155\nmsgbox " + erase +
            " \"Erase all previously saved\"\nmsgbox yes \"DEFAULT line weight\"\nmsgbox ok \"The layer \\\"" +
            std::string(40, 'L') + "\u2026\\\" is not imported: Layer longer than 255 characters.\"\n"
            "window 4940\nclick IDOK\nwindow 4020\nclose\n");
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_EQ(setup.standardsSql("SELECT Layer FROM Layers_Demo WHERE Layer IN ('KERB', 'WALLS') ORDER BY Layer;"),
              std::string(erase) == "yes" ? "KERB\n" : "KERB\nWALLS\n");
    EXPECT_EQ(setup.standardsSql("SELECT count(*) FROM Layers_Demo WHERE length(Layer) > 255;"), "0\n");
  }
}

// The key-ins of a key-in text, each a keyword and its value, a value that is a number read as
// one (so "2" and "2.000000" are one value) and the last word of a key-in without a number kept
// as its value ("place line").
std::vector<std::pair<std::string, std::variant<double, std::string>>> keyinValues(const std::string& keyins) {
  std::vector<std::pair<std::string, std::variant<double, std::string>>> values;
  std::istringstream items(keyins);
  for (std::string item; std::getline(items, item, ';');) {
    if (item.empty()) continue;
    const std::size_t blank = item.rfind(' ');
    const std::string keyword = item.substr(0, blank), value = blank == std::string::npos ? "" : item.substr(blank + 1);
    char* end = nullptr;
    const double number = std::strtod(value.c_str(), &end);
    if (!value.empty() && *end == '\0') values.emplace_back(keyword, number);
    else values.emplace_back(keyword, value);
  }
  return values;
}

// The demo table exported to an interchange file and imported back into itself (Yes to importing
// the features it holds again): each feature's copy has the feature's key-ins and values, the
// drafting command of the polyline feature (element type 4, a line string, which is no command
// feature) and numbers the file's fixed decimals would round (a hatch scale of 0.125, a text
// height of 0.09375) included.
TEST(FeatureTableEditorE2E, AnExportedTableImportedBackGivesEachFeatureItsKeyinsAgain) {
  const nwtest::DefaultSetup setup;
  setup.standardsSql("UPDATE Table_Demo SET UserKeyin1 = replace(replace(UserKeyin1, 'hatch_scale 2;', 'hatch_scale "
                     "0.125;'), 'active txheight 2.5;', 'active txheight 0.09375;');");
  std::filesystem::create_directories(setup / "out");
  const std::filesystem::path exported = setup / "out/demo.csv";
  const std::string open = setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 4020\nselect 4052 \"Demo\" \"Walls\"\n";
  const auto result = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                                 open + "command 40032\nwindow 4334\nclick 4442\nfile \"" + exported.string() +
                                     "\"\nclick 4441\nwindow 4020\ncommand 40003\nwindow 4334\nclick 4442\nfile \"" +
                                     exported.string() + "\"\nclick 4441\nmsgbox yes \"already holds 7 feature(s)\"\n"
                                     "window 4020\ncommand 40022\nwindow 4090\n"
                                     "click IDOK\nwindow 4020\nclose\n");
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  std::istringstream pairs(setup.standardsSql(
      "SELECT a.Feature || char(9) || a.UserKeyin1 || char(9) || b.UserKeyin1 FROM Table_Demo a JOIN Table_Demo b "
      "ON a.Feature = b.Feature AND a.Id < b.Id WHERE a.Type IS NOT NULL ORDER BY a.Id;"));
  int compared = 0;
  for (std::string line; std::getline(pairs, line); ++compared) {
    const std::size_t first = line.find('\t'), second = line.find('\t', first + 1);
    ASSERT_NE(second, std::string::npos) << line;
    EXPECT_EQ(keyinValues(line.substr(second + 1)), keyinValues(line.substr(first + 1, second - first - 1))) << line;
  }
  EXPECT_EQ(compared, 7);
}

// A save the standards database cannot take (a file-size limit below the database's size): the
// database stays as it was, the box says which table could not be written and the database's
// reason, and the edit is still there to save or give up when the editor closes; the run fails.
TEST(FeatureTableEditorE2E, ASaveTheDatabaseCannotTakeLeavesItAsItWasAndSaysWhy) {
  const nwtest::DefaultSetup setup;
  const std::string before = setup.standardsSql(".dump");
  const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                              setup.loginAnswers("admin") +
                                  "window 4003\nclick IDOK\nwindow 4020\nselect 4052 \"Demo\" \"Walls\"\n"
                                  "select 4064 \"3\"\ncommand 40022\nwindow 4090\nclick IDOK\n"
                                  "msgbox ok \"ERROR: Couldn't update Info table 'iTable_Demo'\\n[SQLite]\"\n"
                                  "window 4020\nclose\nmsgbox no \"Save changes to Feature Table:\"\n",
                              {{}, 8192});
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_NE(run.err.find("Table 'Demo' could not be exported."), std::string::npos) << run.err;
  EXPECT_EQ(setup.standardsSql(".dump"), before);
}

// Closing the editor's window, the user says Yes to saving, and the save does not happen: its
// version dialog is cancelled, or the database refuses it. The editor stays open with the edit
// (before, it closed and the edit was lost); a save then writes it.
TEST(FeatureTableEditorE2E, AnEditorCloseWhoseSaveDoesNotHappenKeepsTheEditorAndTheEdit) {
  const std::string closeAndSave = "window \"Feature Table: Demo\"\nclose\nmsgbox yes \"Save changes to Feature Table:\"\n"
                                   "window 4090\n";
  {
    SCOPED_TRACE("version dialog cancelled");
    const nwtest::DefaultSetup setup;
    const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                                setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 4020\n"
                                    "select 4052 \"Demo\" \"Walls\"\nselect 4064 \"3\"\n" + closeAndSave +
                                    "click IDCANCEL\nwindow 4020\ncommand 40022\nwindow 4090\nclick IDOK\n");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(storedRow(setup, "Walls").find("active color 3;"), std::string::npos) << storedRow(setup, "Walls");
  }
  {
    SCOPED_TRACE("save refused by the database");
    const nwtest::DefaultSetup setup;
    const std::string before = setup.standardsSql(".dump");
    const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                                setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 4020\n"
                                    "select 4052 \"Demo\" \"Walls\"\nselect 4064 \"3\"\n" + closeAndSave +
                                    "click IDOK\nmsgbox ok \"ERROR: Couldn't update Info table 'iTable_Demo'\"\n"
                                    "window 4020\nshow\nclose\nmsgbox no \"Save changes to Feature Table:\"\n",
                                {{}, 8192});
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.out.find("4064 ComboBox \"3\""), std::string::npos) << run.out;
    EXPECT_EQ(setup.standardsSql(".dump"), before);
  }
}

// A save while another program holds the standards database's write lock (past the data
// source's wait): the box says which row could not be written and the database's reason, the
// database stays as it was, and the edit is still there when the editor closes; the run fails.
TEST(FeatureTableEditorE2E, ASaveWhileAnotherProgramHoldsTheDatabaseLeavesItAsItWasAndSaysWhy) {
  const nwtest::DefaultSetup setup;
  {
    std::ofstream dsn(setup / "server/dsn/Standards.dsn", std::ios::app);
    dsn << "TIMEOUT=500\n";
  }
  const std::string before = setup.standardsSql(".dump");
  nwtest::RunResult run;
  {
    const nwtest::StandardsWriteHolder holder(setup);
    run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                     setup.loginAnswers("admin") +
                         "window 4003\nclick IDOK\nwindow 4020\nselect 4052 \"Demo\" \"Walls\"\n"
                         "select 4064 \"3\"\ncommand 40022\nwindow 4090\nclick IDOK\n"
                         "msgbox ok \"ERROR: Couldn't export table 'Demo'\\na changed feature\\n[SQLite]\"\n"
                         "window 4020\nclose\nmsgbox no \"Save changes to Feature Table:\"\n");
  }
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_NE(run.err.find("Table 'Demo' could not be exported."), std::string::npos) << run.err;
  EXPECT_EQ(setup.standardsSql(".dump"), before);
}

}  // namespace

namespace {

// nwhost in --interactive, fed steps while it runs, so that another session can act in between:
// send() types steps, waitFor() reads its output until a text shows, finish() ends the input and
// waits for its end.
class RunningHost {
 public:
  RunningHost(const nwtest::DefaultSetup& setup, const std::vector<std::string>& args) {
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) return;
    std::vector<std::string> argv{"--interactive"};
    argv.insert(argv.end(), args.begin(), args.end());
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      ::dup2(out[1], 2);
      ::close(in[1]);
      ::close(out[0]);
      setup.execHost(argv);
    }
    ::close(in[0]);
    ::close(out[1]);
    input_ = in[1];
    output_ = out[0];
  }
  ~RunningHost() { finish(); }
  RunningHost(const RunningHost&) = delete;
  RunningHost& operator=(const RunningHost&) = delete;

  void send(const std::string& steps) {
    for (std::size_t written = 0; written < steps.size();) {
      const ssize_t n = ::write(input_, steps.data() + written, steps.size() - written);
      if (n <= 0) return;
      written += static_cast<std::size_t>(n);
    }
  }
  // True once the output holds `text` after what earlier waits read; false after a minute.
  bool waitFor(const std::string& text) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (out_.find(text, seen_) == std::string::npos) {
      if (std::chrono::steady_clock::now() > until || !readSome(1000)) return false;
    }
    seen_ = out_.find(text, seen_) + text.size();
    return true;
  }
  nwtest::RunResult finish() {
    if (input_ >= 0) ::close(input_);
    input_ = -1;
    if (pid_ > 0) {
      while (readSome(60000)) {
      }
      int status = 0;
      ::waitpid(pid_, &status, 0);
      exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      pid_ = -1;
      ::close(output_);
    }
    return {exitCode_, out_, {}};
  }

 private:
  bool readSome(int milliseconds) {
    pollfd fd{output_, POLLIN, 0};
    if (::poll(&fd, 1, milliseconds) < 0) return false;
    if ((fd.revents & (POLLIN | POLLHUP | POLLERR)) == 0) return true;
    char buffer[4096];
    const ssize_t n = ::read(output_, buffer, sizeof buffer);
    if (n <= 0) return false;
    out_.append(buffer, static_cast<std::size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int input_ = -1, output_ = -1;
  int exitCode_ = -1;
  std::string out_;
  std::size_t seen_ = 0;
};

// The standard the set-up's data source "Standards" reaches: its own SQLite database, or the
// demo standard loaded into a PostgreSQL database through the PostgreSQL ODBC driver.
class StandardStore : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (GetParam() != "postgres") return;
    if (auto reason = nwtest::pgUnavailableReason()) GTEST_SKIP() << *reason;
    postgres.emplace(setup);
  }
  // The feature table's rows and its history, one a line, in Id and report order.
  std::string rows() const {
    if (!postgres)
      return setup.standardsSql("SELECT * FROM Table_Demo ORDER BY Id; SELECT * FROM iTable_Demo ORDER BY Report_Number;");
    return postgres->psql("SELECT t::text FROM \"Table_Demo\" t ORDER BY \"Id\";"
                          "SELECT h::text FROM \"iTable_Demo\" h ORDER BY \"Report_Number\";");
  }
  // The feature names in Id order, one a line.
  std::string names() const {
    return postgres ? postgres->psql("SELECT \"Feature\" FROM \"Table_Demo\" ORDER BY \"Id\";")
                    : setup.standardsSql("SELECT Feature FROM Table_Demo ORDER BY Id;");
  }
  std::string keyins(const std::string& feature) const {
    return postgres ? postgres->psql("SELECT \"UserKeyin1\" FROM \"Table_Demo\" WHERE \"Feature\" = '" + feature + "';")
                    : setup.standardsSql("SELECT UserKeyin1 FROM Table_Demo WHERE Feature = '" + feature + "';");
  }

  nwtest::DefaultSetup setup;
  std::optional<nwtest::PostgresStandard> postgres;
};

// Two administrators edit the table at once. The second opened it before the first saved a new
// feature, which moves the Ids of the features after it; the second then changes the colour of
// Valves, whose stored Id now names Concrete. That save is refused with a message and writes
// nothing: the table stays as the first user saved it (Concrete keeps its colour). A later
// session edits and saves the table as it now is.
TEST_P(StandardStore, ASaveOverAnotherUsersSaveIsRefusedAndLosesNothing) {
  const std::string login = setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 4020\n";
  RunningHost second(setup, {"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"});
  second.send(login + "select 4052 \"Demo\" \"Valves\"\nselect 4064 \"4\"\nshow\n");
  ASSERT_TRUE(second.waitFor("4064 ComboBox \"4\"")) << second.finish().out;

  const auto first = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                                editorAnswers(setup, "select 4052 \"Demo\" \"Walls\"\ncommand 4053\n"));
  ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
  const std::string saved = rows();
  ASSERT_EQ(names(), "Demo\nLines on 0\nTexts on 0\nWalls\nWalls\nBoundaries\nNotes\nConcrete\nValves\n");

  second.send("command 40022\nwindow 4090\nclick IDOK\n");
  EXPECT_TRUE(second.waitFor("The table was changed in the standards database after it was opened here; nothing was "
                             "saved. Open the table again to edit it as it now is."));
  second.send("msgbox ok\n");
  second.finish();
  EXPECT_EQ(rows(), saved);
  EXPECT_NE(keyins("Concrete").find("active color 8;"), std::string::npos) << keyins("Concrete");

  const auto later = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                                editorAnswers(setup, "select 4052 \"Demo\" \"Valves\"\nselect 4064 \"4\"\n"));
  ASSERT_EQ(later.exitCode, 0) << later.out << later.err;
  EXPECT_EQ(names(), "Demo\nLines on 0\nTexts on 0\nWalls\nWalls\nBoundaries\nNotes\nConcrete\nValves\n");
  EXPECT_NE(keyins("Valves").find("active color 4;"), std::string::npos) << keyins("Valves");
  EXPECT_NE(keyins("Concrete").find("active color 8;"), std::string::npos) << keyins("Concrete");
}

INSTANTIATE_TEST_SUITE_P(Stores, StandardStore, ::testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return info.param; });

// An icon given to a feature is saved with the table into the server's icons file. A second
// save whose icons file cannot be written (a file-size limit the longer icon name passes) keeps
// the icons file as the first save left it, says so and fails the command.
TEST(FeatureTableEditorE2E, IconsThatCannotBeWrittenKeepTheIconsFileAndFailTheSave) {
  const nwtest::DefaultSetup setup;
  const std::filesystem::path icons = setup / "server/config/FeatureIcons.ini";
  // Other tables' icons, so the file is larger than what else the save writes.
  nwtest::writeText(icons, "[Other_Table]\r\n1=" + std::string(4 << 20, 'x') + ".bmp\r\n");
  // The icon typed on the User Commands tab of "Walls", the table saved; `boxes` answer the save.
  const auto saveWithIcon = [&setup](const std::string& icon, const std::string& boxes,
                                     const nwtest::HostConditions& conditions) {
    return setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                      setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 4020\nselect 4052 \"Demo\" \"Walls\"\n"
                      "window 4033\nselect 4113 1\nwindow 4035\nset 4852 \"" + icon + "\"\nwindow 4020\n"
                      "command 40022\nwindow 4090\nclick IDOK\n" + boxes + "window 4020\nclose\n",
                      conditions);
  };
  const auto first = saveWithIcon("wall.bmp", "", {});
  ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
  const std::string saved = nwtest::readText(icons);
  ASSERT_NE(saved.find("[Standards_Demo]\r\n3=wall.bmp\r\n"), std::string::npos) << saved.substr(4 << 20);
  const auto second = saveWithIcon("a-much-longer-icon-name-than-before.bmp", "msgbox ok \"The icons file\"\n",
                                   {{}, saved.size()});
  EXPECT_EQ(second.exitCode, 1) << second.out << second.err;
  EXPECT_NE(second.err.find("Table 'Demo' could not be exported."), std::string::npos) << second.err;
  const std::string after = nwtest::readText(icons);
  EXPECT_TRUE(after == saved) << after.substr(std::min<std::size_t>(after.size(), 4 << 20));
}

// The feature tools keep the tables they loaded for the session. After the editor deleted a
// feature and saved the table, the next tools dialog lists the table as saved, without the
// deleted feature.
TEST(FeatureTableEditorE2E, TheFeatureToolsFollowAnEditorSaveOfTheirTable) {
  const nwtest::DefaultSetup setup;
  const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSCONFORM", "-c", "QVSTOOLSFEATUREIDENTIFY", "-c",
                               "QVSFTETABLEEDIT", "-c", "QVSTOOLSFEATUREIDENTIFY", setup.corpusCopy("colors.dxf").string()},
                              setup.loginAnswers("admin") +
                                  "window 4003\nclick IDOK\nwindow 4012\nclose\nwindow 4017\nclose\n"
                                  "window 4003\nclick IDOK\nwindow 4020\nselect 4052 \"Demo\" \"Concrete\"\n"
                                  "command 40025\nmsgbox yes \"delete selected\"\ncommand 40022\nwindow 4090\n"
                                  "click IDOK\nwindow 4020\nclose\nwindow 4017\nshow\nclose\n");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  ASSERT_EQ(setup.standardsSql("SELECT count(*) FROM Table_Demo WHERE Feature = 'Concrete';"), "0\n");
  const std::size_t tree = run.out.rfind("  4146 SysTreeView32 ");
  ASSERT_NE(tree, std::string::npos) << run.out;
  // The root and its features, Concrete no longer among them.
  const std::string shown = run.out.substr(tree, run.out.find("Static \"Locate Mode:\"", tree) - tree);
  EXPECT_NE(shown.find("4146 SysTreeView32 7 items"), std::string::npos) << shown;
  EXPECT_NE(shown.find("\"Demo\" (6 children)"), std::string::npos) << shown;
}

}  // namespace

// A sort's order is an edit like any other. Closed without saving it, or after a save the
// database refused (another program holding it), the stored table and every feature's picture
// stay as they were (the pictures had already moved to the sorted Ids, so each stored feature
// showed another's, and after the refusal the tree's rows named features by Ids they no longer
// had); saved, the rows take the sorted Ids and each feature's picture follows it.
TEST(FeatureTableEditorE2E, ASortedTableKeepsEachFeaturesPictureWhetherTheSortIsSavedOrNot) {
  const auto pictures = [](const nwtest::DefaultSetup& setup) {
    const auto folder = setup / "home/data/Kelnor Software/Normwright Client/AutoCAD/FeaturePreview/Standards_Demo";
    std::istringstream rows(setup.standardsSql("SELECT Id || '|' || Feature FROM Table_Demo ORDER BY Id;"));
    std::string text;
    for (std::string row; std::getline(rows, row);) {
      std::ifstream picture(folder / (row.substr(0, row.find('|')) + ".bmp"), std::ios::binary);
      text += row + " " + std::to_string(std::hash<std::string>{}({std::istreambuf_iterator<char>(picture), {}})) + "\n";
    }
    return text;
  };
  // Each feature's picture by name, whatever its Id.
  const auto byName = [](const std::string& text) {
    std::istringstream lines(text);
    std::vector<std::string> named;
    for (std::string line; std::getline(lines, line);) named.push_back(line.substr(line.find('|') + 1));
    std::sort(named.begin(), named.end());
    return joined(named);
  };
  const std::string sort = "command 40081\nwindow 5270\nselect 5271 \"ByName\"\nclick IDOK\nwindow 4020\n";
  const std::string unsaved = "window 4020\nclose\nmsgbox no \"Save changes\"\n";
  struct Case {
    std::string name, steps;
    bool locked, saved;
  };
  const std::vector<Case> cases = {
      {"closed unsaved", sort + unsaved, false, false},
      {"save refused", sort + "command 40022\nwindow 4090\nclick IDOK\nmsgbox ok \"ERROR: Couldn't export table 'Demo'\"\n"
                              "window 4020\nselect 4052 \"Demo\" \"Walls\"\nshow\n" + unsaved, true, false},
      {"saved", sort + kSaveAndClose, false, true}};
  for (const Case& run : cases) {
    SCOPED_TRACE(run.name);
    const nwtest::DefaultSetup setup;
    std::ofstream(setup / "server/dsn/Standards.dsn", std::ios::app) << "TIMEOUT=500\n";
    const auto drawing = setup.corpusCopy("colors.dxf");
    const auto generated = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT", drawing.string()},
                                      setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 4020\n"
                                                                    "command 40079\nwindow 4020\nclose\n");
    ASSERT_EQ(generated.exitCode, 0) << generated.out << generated.err;
    const std::vector<std::string> before = dumpLines(setup);
    const std::string picturesBefore = pictures(setup);
    nwtest::RunResult result;
    {
      std::optional<nwtest::StandardsWriteHolder> holder;
      if (run.locked) holder.emplace(setup);
      result = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT", drawing.string()},
                          setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 4020\n" + run.steps);
    }
    ASSERT_EQ(result.exitCode, run.locked ? 1 : 0) << result.out << result.err;
    // After the refusal the tree's rows still show their own features.
    if (run.locked) {
      EXPECT_NE(result.out.find("4056 Edit \"Walls\""), std::string::npos) << result.out;
    }
    if (!run.saved) {
      EXPECT_EQ(joined(dumpLines(setup)), joined(before));
      EXPECT_EQ(pictures(setup), picturesBefore);
      continue;
    }
    EXPECT_EQ(setup.standardsSql("SELECT Id || '|' || Feature FROM Table_Demo ORDER BY Id;"),
              "0|Demo\n1|Boundaries\n2|Concrete\n3|Lines on 0\n4|Notes\n5|Texts on 0\n6|Valves\n7|Walls\n");
    EXPECT_EQ(byName(pictures(setup)), byName(picturesBefore));
  }
}
