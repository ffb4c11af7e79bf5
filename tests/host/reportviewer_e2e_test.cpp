// From the report viewer into the windows of other subsystems, driven through nwhost from the
// default set-up: the demo user runs a report over a drawing, opens its result in the viewer
// and double-clicks a faulty element, which opens the object display of interactive conform at
// that element (the service the plug-in core installs for the reports at start-up).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/host/demoreport.h"
#include "tests/support/defaultsetup.h"

namespace {

namespace fs = std::filesystem;

TEST(ReportViewerE2E, ADoubleClickedElementOpensTheObjectDisplayAtIt) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = demoreport::FormulaNamesDrawing(setup);
  const auto run = demoreport::ReportOverFormulaNames(setup);
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  ASSERT_TRUE(fs::exists(setup / "out/report.ccr"));

  // The viewer opened from the report settings (Options, "Open Output File..."); the Model tab
  // lists the layout's faulty elements and a double click on the second opens the object display.
  const std::string answers = setup.loginAnswers() + "window 5464\nclick 5465\nmenu \"Open Output File...\"\nfile \"" +
                              (setup / "out/report.ccr").string() +
                              "\"\nwindow 205\nselect 4235 \"Model\"\ndblclick 4188 1\nwindow 4338\nshow\nclose\n";
  const auto viewed = setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "QVSSIMPLEREPORTEDIT"}, answers);
  ASSERT_EQ(viewed.exitCode, 0) << viewed.out << viewed.err;
  const std::size_t shown = viewed.out.find("window 4338 \"Display ACAD object(s)\"");
  ASSERT_NE(shown, std::string::npos) << viewed.out;
  const std::string display = viewed.out.substr(shown);
  EXPECT_NE(display.find("\"File : formulas.dxf\""), std::string::npos) << display;
  EXPECT_NE(display.find("Handle:36\\r\\nType:AcDbBlockReference"), std::string::npos) << "at the double-clicked element\n" << display;
  EXPECT_NE(display.find("tab \"Model (2)\""), std::string::npos) << "with both faulty elements of the layout\n" << display;
}

// The quick check's groups stay its own: a report run after it in the same session writes the
// same result as a run alone (the archive's size; its dates differ from run to run).
TEST(ReportViewerE2E, AQuickCheckBeforeTheReportAddsNothingToItsResult) {
  const nwtest::DefaultSetup setup;
  const fs::path result = setup / "out/report.ccr";
  ASSERT_EQ(demoreport::ReportOverFormulaNames(setup).exitCode, 0);
  const auto alone = fs::file_size(result);
  fs::remove(result);
  const auto after = demoreport::ReportOverFormulaNames(
      setup, {demoreport::FormulaNamesDrawing(setup).string(), "-c", "QVSQUICKCHECK"}, "window 4337\nclick IDOK\n");
  ASSERT_EQ(after.exitCode, 0) << after.out << after.err;
  EXPECT_NE(after.out.find("conforming feature"), std::string::npos) << "the quick check ran first\n" << after.out;
  EXPECT_EQ(fs::file_size(result), alone);
}

}  // namespace
