// The feature table editor as the administrator drives it from the default set-up: a feature
// saved without edits keeps every column the standards database stores for it; a save changes in
// the standards database exactly what the user edited (compared as dumps before and after); a
// changed element type shows the new type's option tabs at once (read from the window as shown).
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/defaultsetup.h"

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

std::string editorAnswers(const nwtest::DefaultSetup& setup, const std::string& steps) {
  return setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 4020\n" + steps +
         "command 40022\nwindow 4090\nclick IDOK\nwindow 4020\nclose\n";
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

// Deleting the selected feature leaves nothing selected; saving then still saves the table.
TEST(FeatureTableEditorE2E, SavingRightAfterADeleteSavesTheDelete) {
  const nwtest::DefaultSetup setup;
  const std::vector<std::string> before = dumpLines(setup);
  const auto result = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                                 editorAnswers(setup, "select 4052 \"Demo\" \"Texts on 0\"\ncommand 40025\nmsgbox yes \"delete selected\"\n"));
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_EQ(joined(dumpChange(before, dumpLines(setup))), joined({"-" + kTextsOnZero}));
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
  // After the change, without selecting the feature again: the text's command and options.
  for (const char* shown : {"4060 ComboBox \"Text\"", "4156 ComboBox \"_MTEXT\"", "4497 Button [x] \"Font\"\n",
                            "4132 Button [x] \"Text Style\"\n", "4139 Button [x] \"Text Height\"\n"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
  EXPECT_EQ(storedRow(setup, "Lines on 0"), before) << "the change was not saved";
}

}  // namespace
