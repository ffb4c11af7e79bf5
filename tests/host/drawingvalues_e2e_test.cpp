// Drawings read as values, driven through nwhost from the default set-up: what a quick check
// finds depends on what the entities are, never on how the program that wrote the file spelled
// or stored them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/defaultsetup.h"

namespace {

// Writes in/<name>.dxf with ezdxf from the lines of a script that fills `msp` (model space).
std::filesystem::path EzdxfDrawing(const nwtest::DefaultSetup& setup, const std::string& name, const std::string& body) {
  const auto script = setup / ("make_" + name + ".py");
  nwtest::writeText(script, "import sys, ezdxf\ndoc = ezdxf.new('R2018')\nmsp = doc.modelspace()\n" + body +
                                "doc.saveas(sys.argv[1])\n");
  const auto drawing = setup / "in" / (name + ".dxf");
  std::filesystem::create_directories(drawing.parent_path());
  const auto made = nwtest::runPython(script, {drawing.string()});
  EXPECT_EQ(made.exitCode, 0) << made.out << made.err;
  return drawing;
}

// The demo feature "Lines on 0" narrowed to lines and polylines, as a standard may have it.
void AcceptOnlyLinesAndPolylines(const nwtest::DefaultSetup& setup) {
  const auto changed = nwtest::runProgram(
      "/usr/bin/sqlite3", {(setup / "server/standards.db").string(),
                           "UPDATE Table_Demo SET Match_Types = '3-4' WHERE Feature = 'Lines on 0';"});
  ASSERT_EQ(changed.exitCode, 0) << changed.err;
}

// The quick check of a drawing with the terminal driver, which prints each window it is asked a
// step for: the report (4337), whose conformance link opens the not-matched elements (213).
std::string QuickCheckWindows(const nwtest::DefaultSetup& setup, const std::filesystem::path& drawing) {
  const auto result = nwtest::runProgram(nwtest::binDir() / "nwhost",
                                         {"--interactive", "-c", "QVSDBCONNECT", "-c", "QVSQUICKCHECK", drawing.string()},
                                         setup.environment(),
                                         setup.loginAnswers() + "window 4337\nclick 4675\nwindow 213\nclose\n");
  EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
  return result.out;
}

// Construction lines and rays are curves ("any other curve"), not unsupported entities: against
// a feature of lines and polylines only they are faults (each its own symbology), and the line
// beside them is not.
TEST(DrawingValues, QuickCheckFindsXlinesAndRaysFaultyAgainstLinesOnly) {
  const nwtest::DefaultSetup setup;
  AcceptOnlyLinesAndPolylines(setup);
  const auto drawing = EzdxfDrawing(setup, "construction", R"(msp.add_line((0, 0), (10, 0))
msp.add_xline((0, 0), (1, 1))
msp.add_ray((0, 0), (0, 1))
)");
  const std::string shown = QuickCheckWindows(setup, drawing);
  EXPECT_NE(shown.find("1 of 3 conforming feature"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Total elements : 2"), std::string::npos) << shown;
}

// The demo feature "Walls" (colour 1, lineweight 0.50) with allowed colour and lineweight ranges,
// which the demo's commands mapping does not translate: a wall of colour 3 and lineweight 0.35
// lies within them and conforms, one of colour 7 does not. So also once the mapping gives the
// colour keyword an alias, after the ranges were written with the keyword itself.
TEST(DrawingValues, QuickCheckTakesTheRangesTheMappingDoesNotName) {
  const nwtest::DefaultSetup setup;
  setup.standardsSql("UPDATE Table_Demo SET Extra_Info = 'range:active color 1-5;active weight 25-60;' "
                     "WHERE Feature = 'Walls';");
  const auto drawing = EzdxfDrawing(setup, "walls", R"(doc.layers.add('WALLS', color=1)
doc.linetypes.add('DASHED', pattern=[0.6, 0.5, -0.1])
for colour, weight in ((3, 35), (7, 50)):
    msp.add_line((0, 0), (10, 0), dxfattribs={'layer': 'WALLS', 'color': colour, 'linetype': 'DASHED', 'lineweight': weight})
)");
  const std::filesystem::path mapping = setup / "server/config/commands.mapping";
  for (const std::string aliases : {"", "[Aliases]\nactive color = co\n"}) {
    SCOPED_TRACE(aliases);
    nwtest::writeText(mapping, nwtest::readText(mapping) + aliases);
    const std::string shown = QuickCheckWindows(setup, drawing);
    EXPECT_NE(shown.find("1 of 2 conforming feature."), std::string::npos) << shown;
  }
}

// A linetype written "ByLayer", "bylayer" or left out (as ezdxf leaves out "BYLAYER", its
// default) is one value, so lines that differ only in that spelling are one symbology. The
// inquiry of unmatched elements lists them group by group: the blue line, written between them,
// comes after all four, where reading spellings would have put it second.
TEST(DrawingValues, ByLayerSpellingsGroupAsOneSymbologyInTheUnmatchedElements) {
  const nwtest::DefaultSetup setup;
  const auto drawing = EzdxfDrawing(setup, "spellings", R"(doc.layers.add('WALL')
def line(y, **attribs):
    msp.add_line((0, y), (10, y), dxfattribs=dict(layer='WALL', **attribs))
line(0, linetype='ByLayer')
line(1, color=5)
line(2)
line(3, linetype='BYLAYER')
line(4, linetype='bylayer')
)");
  std::string steps = "window 4337\nclick 4675\nwindow 213\n";
  for (int next = 1; next < 5; ++next) steps += "click 4622\n";
  const auto result = nwtest::runProgram(
      nwtest::binDir() / "nwhost", {"--interactive", "-c", "QVSDBCONNECT", "-c", "QVSQUICKCHECK", drawing.string()},
      setup.environment(), setup.loginAnswers() + steps + "close\n");
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  // The symbology the viewer shows at each index, as the terminal driver prints the window.
  std::vector<std::string> listed;
  for (int index = 1; index <= 5; ++index) {
    const auto at = result.out.find("4627 Edit \"" + std::to_string(index) + "\"");
    const auto symbology = result.out.find("4631 Edit \"", at);
    ASSERT_NE(symbology, std::string::npos) << index << "\n" << result.out;
    const auto begin = symbology + std::string("4631 Edit \"").size();
    listed.push_back(result.out.substr(begin, result.out.find('"', begin) - begin));
  }
  const std::string byLayer = "active level WALL;active color ByLevel;active style ByLevel;";
  for (int index = 0; index < 4; ++index) EXPECT_TRUE(listed[index].starts_with(byLayer)) << index + 1 << ": " << listed[index];
  EXPECT_TRUE(listed[4].starts_with("active level WALL;active color 5;")) << listed[4];
}

// A paper layout's model space faults are looked for through each of its viewports onto the
// model; the layout's own overall viewport (numbered 1) is no such viewport. ezdxf writes a layout
// without it unless asked, and then the first viewport onto the model is looked through as well:
// both layouts show the two viewports and the two faulty circles, one seen through each.
TEST(DrawingValues, QuickCheckLooksThroughEveryViewportOntoTheModel) {
  const nwtest::DefaultSetup setup;
  for (const char* overall : {"", "layout.reset_main_viewport()\n"}) {
    SCOPED_TRACE(overall);
    const auto drawing = EzdxfDrawing(setup, "viewports", std::string(R"(doc.layers.add('RED', color=1)
doc.layers.add('BLUE', color=5)
msp.add_circle((5, 5), 2, dxfattribs={'layer': 'RED'})
msp.add_circle((50, 50), 2, dxfattribs={'layer': 'BLUE'})
layout = doc.layouts.get('Layout1')
)") + overall + R"(layout.add_viewport(center=(100, 100), size=(100, 100), view_center_point=(5, 5), view_height=20)
layout.add_viewport(center=(250, 100), size=(100, 100), view_center_point=(50, 50), view_height=20)
doc.layouts.set_active_layout('Layout1')
doc.header['$TILEMODE'] = 0
)");
    const auto check = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSQUICKCHECK", drawing.string()},
                                  setup.loginAnswers() + "window 4337\nshow\nclick IDOK\n");
    EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
    EXPECT_NE(check.out.find("Unconformed model space features in 2 viewports  : 2"), std::string::npos) << check.out;
  }
}

// The quick check's viewer of unmatched elements over a drawing with a line and a circle the user
// made invisible (the circle is not in the viewer's list): blinking the invisible line, and the
// display filter's choices and their end, leave both invisible as the user had them, where the
// viewer made them visible and the drawing was saved so.
TEST(DrawingValues, TheElementViewerLeavesWhatTheUserMadeInvisibleInvisible) {
  const nwtest::DefaultSetup setup;
  const auto script = setup / "make_hidden.py";
  nwtest::writeText(script, R"(import sys, ezdxf
doc = ezdxf.new('R2018')
doc.layers.add('WALL')
msp = doc.modelspace()
msp.add_line((0, 0), (10, 0), dxfattribs={'layer': 'WALL', 'color': 5})
hidden = [msp.add_line((0, 1), (10, 1), dxfattribs={'layer': 'WALL', 'color': 5}).dxf.handle,
          msp.add_circle((0, 0), 3).dxf.handle]
doc.saveas(sys.argv[1])
# ezdxf writes no invisible flag (group 60): it goes after the layer of those two.
lines, out, handle = open(sys.argv[1]).read().split('\n'), [], None
for i, line in enumerate(lines):
    out.append(line)
    if i and lines[i - 1].strip() == '5':
        handle = line.strip()
    if i and lines[i - 1].strip() == '8' and handle in hidden:
        out += [' 60', '1']
        handle = None
open(sys.argv[1], 'w').write('\n'.join(out))
)");
  const auto drawing = setup / "in/hidden.dxf";
  std::filesystem::create_directories(drawing.parent_path());
  ASSERT_EQ(nwtest::runPython(script, {drawing.string()}).exitCode, 0);
  const auto read = setup / "read_hidden.py";
  nwtest::writeText(read, "import sys, ezdxf\nfor e in ezdxf.readfile(sys.argv[1]).modelspace():\n"
                          "    print(e.dxftype(), e.dxf.invisible)\n");
  ASSERT_EQ(nwtest::runPython(read, {drawing.string()}).out, "LINE 0\nLINE 1\nCIRCLE 1\n");
  const struct {
    const char* name;
    const char* steps;
  } cases[] = {{"blinking the invisible line", "click 4622\nwait 1200\n"},
               {"only the listed, then all", "click 4629\nclick 4628\n"},
               {"only the others, then closed", "click 4630\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSQUICKCHECK", "--save-as", (setup / "out").string(),
                                 drawing.string()},
                                setup.loginAnswers() + "window 4337\nclick 4675\nwindow 213\n" + c.steps + "close\n");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(nwtest::runPython(read, {(setup / "out/hidden.dxf").string()}).out, "LINE 0\nLINE 1\nCIRCLE 1\n");
  }
}

// The feature table editor's viewer of the elements matching "Walls", left showing only the
// others while a QSAVE writes the drawing: the two walls it hides are written visible, as the user
// had them, where the save wrote them invisible into the user's file.
TEST(DrawingValues, ASaveWhileTheEditorsViewerHidesElementsWritesThemAsTheUserLeftThem) {
  const nwtest::DefaultSetup setup;
  const auto drawing = EzdxfDrawing(setup, "walls", R"(doc.layers.add('WALLS', color=1)
doc.linetypes.add('DASHED', pattern=[0.6, 0.5, -0.1])
for y in (0, 1):
    msp.add_line((0, y), (10, y), dxfattribs={'layer': 'WALLS', 'color': 1, 'linetype': 'DASHED', 'lineweight': 50})
msp.add_line((0, 5), (10, 5), dxfattribs={'layer': 'WALLS', 'color': 7})
)");
  const auto read = setup / "read_walls.py";
  nwtest::writeText(read, "import sys, ezdxf\nfor e in ezdxf.readfile(sys.argv[1]).modelspace():\n"
                          "    print(e.dxf.color, e.dxf.invisible)\n");
  const std::string before = nwtest::runPython(read, {drawing.string()}).out;
  ASSERT_EQ(before, "1 0\n1 0\n7 0\n");
  const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT", "-c", "QSAVE", drawing.string()},
                              setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 4020\n"
                                                            "select 4052 \"Demo\" \"Walls\"\ncommand 40054\n"
                                                            "window 213\nclick 4630\n");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(nwtest::runPython(read, {drawing.string()}).out, before);
}

}  // namespace
