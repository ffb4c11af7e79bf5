// The feature table editor as the administrator drives it from the default set-up: a feature
// saved without edits keeps every column the standards database stores for it; a changed element
// type shows the new type's option tabs at once (read from the window as shown).
#include <gtest/gtest.h>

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
