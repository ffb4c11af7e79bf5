// The feature table editor as the administrator drives it from the default set-up: a feature
// saved without edits keeps every column the standards database stores for it.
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

}  // namespace
