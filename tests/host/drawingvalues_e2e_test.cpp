// Drawings read as values, driven through nwhost from the default set-up: what a quick check
// finds depends on what the entities are, never on how the program that wrote the file spelled
// or stored them.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/support/defaultsetup.h"

namespace {

// Writes in/<name>.dxf with ezdxf from the lines of a script that fills `msp` (model space); what
// the script prints goes to `printed`.
std::filesystem::path EzdxfDrawing(const nwtest::DefaultSetup& setup, const std::string& name, const std::string& body,
                                   std::string* printed = nullptr) {
  const auto script = setup / ("make_" + name + ".py");
  nwtest::writeText(script, "import sys, ezdxf\ndoc = ezdxf.new('R2018')\nmsp = doc.modelspace()\n" + body +
                                "doc.saveas(sys.argv[1])\n");
  const auto drawing = setup / "in" / (name + ".dxf");
  std::filesystem::create_directories(drawing.parent_path());
  const auto made = nwtest::runPython(script, {drawing.string()});
  EXPECT_EQ(made.exitCode, 0) << made.out << made.err;
  if (printed) *printed = made.out;
  return drawing;
}

// The demo feature "Lines on 0" narrowed to lines and polylines, as a standard may have it.
void AcceptOnlyLinesAndPolylines(const nwtest::DefaultSetup& setup) {
  const auto changed = nwtest::runProgram(
      "/usr/bin/sqlite3", {(setup / "server/standards.db").string(),
                           "UPDATE Table_Demo SET Match_Types = '3-4' WHERE Feature = 'Lines on 0';"});
  ASSERT_EQ(changed.exitCode, 0) << changed.err;
}

// The quick check's not-matched list ("Inquire Not Matched: n" and the handles).
std::string NotMatched(const nwtest::DefaultSetup& setup, const std::filesystem::path& drawing) {
  const auto result = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSQUICKCHECK", drawing.string()},
                                 setup.loginAnswers() + "window 4337\nclick 4675\n");
  EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
  const auto at = result.out.find("Inquire Not Matched");
  return at == std::string::npos ? result.out : result.out.substr(at);
}

// Construction lines and rays are curves ("any other curve"), not unsupported entities: against
// a feature of lines and polylines only they are faults, and the line beside them is not.
TEST(DrawingValues, QuickCheckFindsXlinesAndRaysFaultyAgainstLinesOnly) {
  const nwtest::DefaultSetup setup;
  AcceptOnlyLinesAndPolylines(setup);
  std::string handles;
  const auto drawing = EzdxfDrawing(setup, "construction", R"(line = msp.add_line((0, 0), (10, 0)))
xline = msp.add_xline((0, 0), (1, 1))
ray = msp.add_ray((0, 0), (0, 1))
print(line.dxf.handle, xline.dxf.handle, ray.dxf.handle)
)", &handles);
  std::istringstream words(handles);
  std::string line, xline, ray;
  words >> line >> xline >> ray;
  const std::string listed = NotMatched(setup, drawing);
  EXPECT_EQ(listed.rfind("Inquire Not Matched: 2\n" + xline + "\n" + ray + "\n", 0), 0u) << listed;
}

// An entity without a linetype and one whose file spells "ByLayer" have the same symbology:
// they fall into one group, so the faults are listed in drawing order.
TEST(DrawingValues, ByLayerSpelledAnyWayIsOneSymbology) {
  const nwtest::DefaultSetup setup;
  std::string handles;
  const auto drawing = EzdxfDrawing(setup, "bylayer", R"(doc.layers.add('SKETCH')
first = msp.add_line((0, 0), (10, 0), dxfattribs={'layer': 'SKETCH'})
second = msp.add_line((0, 1), (10, 1), dxfattribs={'layer': 'SKETCH', 'linetype': 'ByLayer'})
third = msp.add_line((0, 2), (10, 2), dxfattribs={'layer': 'sketch', 'linetype': 'BYLAYER'})
print(first.dxf.handle, second.dxf.handle, third.dxf.handle)
)", &handles);
  std::istringstream words(handles);
  std::string first, second, third;
  words >> first >> second >> third;
  const std::string listed = NotMatched(setup, drawing);
  EXPECT_EQ(listed.rfind("Inquire Not Matched: 3\n" + first + "\n" + second + "\n" + third + "\n", 0), 0u) << listed;
}

}  // namespace
