// The window gallery: the system's windows driven through nwhost from the default set-up, each
// in a typical state, with their snapshots kept under the build folder (gallery/<flow>/) for a
// person to look at. Every picture passes the snapshot's checks (no control outside its window
// or its rectangle, no picture name as text, no item lines of a closed combo box or a tab
// control, no password in clear), and a few are compared pixel for pixel with the references in
// tests/host/gallery/.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/host/galleryflow.h"
#include "tests/host/samepixels.h"
#include "tests/support/defaultsetup.h"

namespace {

namespace fs = std::filesystem;
using nwtest::DefaultSetup;

fs::path galleryDir() { return nwtest::binDir().parent_path() / "gallery"; }

using Flow = nwtest::GalleryFlow;

// Paths in the answers are inside the set-up's work folder `work`.
std::vector<Flow> flows(const fs::path& work) {
  const std::string in = (work / "in").string(), out = (work / "out").string();
  return {
      {"login", {"-c", "QVSDBCONNECT"}, "colors.dxf", "", {"4000"}},
      {"fte",
       {"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"}, "colors.dxf",
       "window 4003\nclick IDOK\nwindow 4020\nselect 4052 \"Demo\" \"Walls\"\nselect 4064 \"3\"\n"
       "command 40022\nwindow 4090\nclick IDOK\nwindow 4020\n"
       // The table's export preview: its bold tabs over the rows of the features.
       "command 40032\nwindow 4334\nshow\nclick IDCANCEL\nwindow 4020\nclose\n",
       {"4003", "4020", "4090", "4334"},
       // The table selection's menu bar with its File menu.
       "window 4003 \"Feature Table Manager: Select Tables\" (modal)\n  menu:\n    \"&File\"\n"
       "      \"Layers, Linetypes && Styles\"\n        \"Memorize Layers, Linetypes && Styles\" 4946\n"},
      // The table selection's reports: the synchronisation report, its heading bold and underlined
      // over lines in Courier, and the program settings.
      {"sync",
       {"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"}, "colors.dxf",
       "window 4003\nclick 4993\nwindow 4940\nshow\nclick IDOK\n"
       // The program settings viewer: its rows in their colours under their grey headings.
       "window 4003\nclick 4662\nwindow 216\nshow\nclick IDOK\nwindow 4003\nclick IDCANCEL\n",
       {"4003", "4940", "216"}},
      // The editor beside its feature preview, a window of its own that draws the feature's
      // sample.
      {"fte-preview",
       {"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"}, "colors.dxf",
       "window 4003\nclick IDOK\nwindow 4020\nselect 4052 \"Demo\" \"Lines on 0\"\ncommand 40062\nwindow 4020\nshow\n"
       "window 50001\nshow\nwindow 4020\nclose\n",
       {"4020", "50001"}},
      // Each option page of the editor in its tab control.
      {"fte-pages",
       {"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"}, "colors.dxf",
       "window 4003\nclick IDOK\nwindow 4020\nselect 4052 \"Demo\" \"Walls\"\n"
       "window 4033\nselect 4113 1\nwindow 4020\nshow\nwindow 4033\nselect 4113 2\nwindow 4020\nshow\n"
       "window 4033\nselect 4113 3\nwindow 4020\nshow\nclose\n",
       {"4020", "4033"}},
      {"compare",
       {"-c", "QVSDBCONNECT", "-c", "QVSDWGCMP"}, "colors.dxf",
       "click 5173\nfile \"" + in + "/colors.dxf\"\nclick 5174\nfile \"" + in + "/colors-changed.dxf\"\nclick IDOK\n"
       "window 5170\nselect 5201 \"Merge\"\nselect 5217 0\n"
       // The group view's colours for the common layouts.
       "select 5201 \"Layouts\"\nselect 5176 \"Common layouts\"\nclick 5231\nwindow 5240\nclick IDCANCEL\nwindow 5170\nclose\n",
       {"237", "5170", "5240"}},
      {"batch",
       {"-c", "QVSDBCONNECT", "-c", "QVSBATCHCONFORM"}, "colors.dxf",
       "prompt \"currentdwg\"\nwindow 4003\nclick IDOK\nwindow 218\nselect 1000 \"RED (14)\"\nclick 4956\n"
       "click 4956\nselect 4044 \"WALLS\"\nclick 4208\ncheck 4721\nclick IDOK\nwindow 5515\nclick IDCANCEL\n",
       {"4003", "218", "5515"}},
      {"report",
       {"-c", "QVSDBCONNECT", "-c", "QVSSIMPLEREPORTEDIT"}, "colors.dxf",
       "window 5464\nselect 4162 \"New...\"\nfile \"" + out + "/demo.rpt\"\nclick 5480\nclick 4208\n"
       "file \"" + in + "/colors.dxf\"\nclose\nwindow 5464\nclick 4181\nwindow 205\nselect 4235 \"Open Pline\"\n"
       // The workbook export's options.
       "click 5383\nwindow 238\nclick IDCANCEL\nwindow 205\nclose\n",
       {"5464", "5481", "205", "238"}},
      // The system-variable check list editor over a list longer than its rows: all five columns
      // seen beside the vertical scroll bar, the first check selected and in the edit group.
      {"sysvarcheck",
       {"-c", "QVSDBCONNECT", "-c", "QVSSIMPLEREPORTEDIT"}, "colors.dxf",
       "window 5464\nselect 4162 \"New...\"\nfile \"" + out + "/checks.rpt\"\nset 5377 \"" + in +
           "/checks.xml\"\nclick 5378\nwindow 5384\nshow\nclick IDCANCEL\nwindow 5464\nclose\n",
       {"5384"}},
      // The quick check's report, then the elements behind its conformance link.
      {"quickcheck", {"-c", "QVSDBCONNECT", "-c", "QVSQUICKCHECK"}, "colors.dxf",
       "window 4003\nclick IDOK\nwindow 4337\nclick 4675\nwindow 213\nclose\n", {"4337", "213"}},
      // Select Block over the installation's block library, as it opens.
      {"selectblock", {"-c", "QVSDBCONNECT", "-c", "QVSSELECTBLOCK\nDemoBlocks\n"}, "colors.dxf",
       "window 4082\nshow\nclick IDCANCEL\n", {"4082"}},
      {"about", {"-c", "QVSDBCONNECT", "-c", "QVSABOUT"}, "colors.dxf", "window 4042\nclick IDOK\n", {"4042"}},
      {"conform", {"-c", "QVSDBCONNECT", "-c", "QVSCONFORM"}, "colors.dxf", "window 4003\nclick IDOK\nwindow 4012\nclick 3\ncommand 40078\nclose\n", {"4012"}},
      {"brand",
       {"-c", "QVSDBCONNECT", "-c", "QVSBRAND"}, "colors.dxf",
       "window 4091\nclick 4191\nmsgbox yes \"Place a brand\"\nset 4175 \"50\"\nclick IDOK\nmsgbox ok \"Replace the brand\"\n",
       {"4091"}},
      // The conform's question on the drawing's faulty layer settings, in lines.
      {"settings",
       {"-c", "QVSDBCONNECT", "-c", "QVSCONFORM"},
       "rows.dxf",
       "window 4003\nclick IDOK\nwindow 4012\nclick 3\nwindow 4088\nclick IDCANCEL\nwindow 4012\nclose\n",
       {"4088"}},
      // The User Manager with its File menu of the password lists.
      {"users", {"-c", "QVSDBCONNECT", "-c", "QVSDBUSERS"}, "colors.dxf", "window 4002\nselect 4014 \"admin\"\nclick IDRETRY\n", {"4002"},
       "window 4002 \"User Manager\"\n  menu:\n    \"File\"\n      \"Import Password List\" 4754\n      ----\n"
       "      \"Export Password List\" 4756\n"},
      {"drafting", {"-c", "QVSDBCONNECT", "-c", "QVSDRAFT"}, "colors.dxf", "window 4003\nclick IDOK\nwindow \"Normwright Draft\"\nshow\n", {}},
      // The command-mapping editor over the set-up's mapping, opened from the editor's key-in
      // page, on its first page.
      {"mapping",
       {"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"}, "colors.dxf",
       "window 4003\nclick IDOK\nwindow 4020\nselect 4052 \"Demo\" \"Lines on 0\"\nwindow 4033\nselect 4113 1\n"
       "window 4035\nclick 40031\nwindow 107\nshow\nclick IDCANCEL\nwindow 4020\nclose\n",
       {"107"}},
      // The custom report over one drawing with one section of two checks (in/checks.ini), up to
      // its results.
      {"customreport",
       {"-c", "QVSDBCONNECT", "-c", "QVSCUSTOMREPORT"}, "colors.dxf",
       "window 5735\nclick 5739\nwindow 5481\nclick 4208\nfile \"" + in + "/colors.dxf\"\nclose\n"
       "window 5735\nclick 5742\nfile \"" + in + "/checks.ini\"\n"
       "click 5736\nmsgbox ok \"You must save report settings file before you run check.\"\n"
       "file \"" + out + "/demo.crs\"\nwindow 5700\nshow\nselect 5702 \"Details\"\n",
       {"5735", "5700"}},
      // A result's details: the check's name and result bold under their taller labels, the
      // heading underlined, the tabs of its comment and further information semibold.
      {"customreport-inspect",
       {"-c", "QVSDBCONNECT", "-c", "QVSCUSTOMREPORT"}, "colors.dxf",
       "window 5735\nclick 5739\nwindow 5481\nclick 4208\nfile \"" + in + "/colors.dxf\"\nclose\n"
       "window 5735\nclick 5742\nfile \"" + in + "/details.ini\"\n"
       "click 5736\nmsgbox ok \"You must save report settings file before you run check.\"\n"
       "file \"" + out + "/details.crs\"\nwindow 5700\ndblclick 5701 0 2\nwindow 5717\nshow\nclose\n",
       {"5717"}},
  };
}

// The second drawing of the compare: `drawing` with its first circle made green.
void writeChangedDrawing(const fs::path& drawing, const fs::path& changed) {
  const nwtest::RunResult made =
      nwtest::runPython(nwtest::sourceDir() / "tests/checks/dxf_recolour_first.py", {drawing.string(), changed.string(), "3"});
  ASSERT_EQ(made.exitCode, 0) << made.err;
}

// One test, holding the gallery's lock, so that no two runs write the gallery's folders at once.
TEST(Gallery, EveryWindowIsDrawnPassesTheChecksAndMatchesItsReference) {
  const nwtest::FileLock lock = nwtest::lockGallery(galleryDir());
  const DefaultSetup setup;
  // The login's reference shows one bullet per character of the set-up's password.
  ASSERT_EQ(setup.password("admin").size(), 24u) << "the set-up draws passwords of another length";
  writeChangedDrawing(setup.corpusCopy("colors.dxf"), setup / "in/colors-changed.dxf");
  const nwtest::RunResult rows =
      nwtest::runPython(nwtest::sourceDir() / "tests/checks/error_rows_dxf.py", {(setup / "in/rows.dxf").string()});
  ASSERT_EQ(rows.exitCode, 0) << rows.err;
  nwtest::writeText(setup / "in/checks.lsp",
                    "(defun c:nwdrawingname ( / ) (setvar \"USERS3\" (strcase (getvar \"DWGNAME\"))) (princ))\n"
                    "(defun c:nwecho ( / ) (setvar \"USERS3\" \"Echo\") (princ))\n");
  nwtest::writeText(setup / "in/checks.ini", "[general]\nReportName=Demo checks\n[customcheckdef]\nDrawing;SECTION_HEADER\n"
                                             "Drawing name;" + (setup / "in/checks.lsp").string() + ";nwdrawingname;\n"
                                             "Echo;" + (setup / "in/checks.lsp").string() + ";nwecho;\n");
  nwtest::writeText(setup / "in/details.lsp",
                    "(defun c:nwdrawingname ( / ) (setvar \"USERS3\" (strcase (getvar \"DWGNAME\")))\n"
                    "  (setvar \"USERS4\" \"<comment>Named</comment><moreinformation>DWGNAME,DWGPREFIX</moreinformation>\")"
                    " (princ))\n");
  nwtest::writeText(setup / "in/details.ini", "[general]\nReportName=Demo details\n[customcheckdef]\nDrawing;SECTION_HEADER\n"
                                              "Drawing name;" + (setup / "in/details.lsp").string() + ";nwdrawingname;\n");
  std::string checks = "<?xml version=\"1.0\"?>\n<AutoCADSystemVariableCheck>\n";
  for (const char* name : {"DIMSCALE", "LTSCALE", "PSLTSCALE", "MEASUREMENT", "LUNITS", "LUPREC", "AUNITS", "INSUNITS",
                           "TEXTSIZE", "DIMASZ", "DIMTXT", "LWDISPLAY"})
    checks += std::string("<AcadCheckRecord><VariableName>") + name + "</VariableName><VariableType>INT</VariableType>"
              "<CompareOperation>&#60;=</CompareOperation><CompareTo>12</CompareTo><Importance>2</Importance>"
              "</AcadCheckRecord>\n";
  nwtest::writeText(setup / "in/checks.xml", checks + "</AutoCADSystemVariableCheck>\n");
  const std::vector<Flow> all = flows(setup.work());
  for (const Flow& flow : all) {
    SCOPED_TRACE(flow.name);
    const nwtest::GalleryFlowRun run = nwtest::runFlow(setup, flow, galleryDir() / flow.name);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(nwtest::faultLines(run.transcript), std::vector<std::string>{}) << run.folder;
    std::set<std::string> shown;
    for (const auto& entry : fs::directory_iterator(run.folder)) {
      const std::string name = entry.path().filename().string();
      if (entry.path().extension() == ".png") shown.insert(name.substr(5, name.find('-', 5) - 5));
    }
    EXPECT_FALSE(shown.empty());
    for (const std::string& window : flow.windows) EXPECT_TRUE(shown.contains(window)) << window;
    EXPECT_NE(run.transcript.find(flow.shows), std::string::npos) << flow.shows;
  }
  // The pictures a change to the drawing of any control family shows in.
  struct Picture {
    std::string reference, flow, file;
    std::vector<std::pair<int, int>> skipped = {};
  };
  const std::vector<Picture> pictures = {
      {"login", "login", "0004-4000-after.png"},
      {"fte", "fte", "0012-4020-after.png"},
      // The editor with its feature preview open: the preview, a window of its own, is not drawn
      // over the editor's tree and pages.
      {"fte-preview", "fte-preview", "0015-4020-after.png"},
      // The Allowed Ranges page: its help text inside its group box.
      {"fte-ranges", "fte-pages", "0021-4020-after.png"},
      // The version to export under: each number with its spin button.
      {"fte-version", "fte", "0014-4090-after.png"},
      // The export preview: its tabs bold, its rows teal, the file path's label dark blue.
      {"fte-export", "fte", "0018-4334-after.png", {{52, 124}}},  // the export's times
      // Its counts bold, the fixed one green.
      {"compare", "compare", "0011-5170-shown.png", {{40, 92}}},  // the drawings' paths
      // The merge list's rows under their group's header, and the zoom's link.
      {"compare-merge", "compare", "0013-5170-after.png", {{40, 92}}},
      // The group view's colour swatches, each a bar of its colour.
      {"compare-colors", "compare", "0016-5240-shown.png"},
      // The viewer's last tab, past its tab control's end, brought into view under the scroll arrows;
      // the summaries in their rich text's bold, sizes and colours.
      {"report", "report", "0017-205-after.png", {{71, 98}, {129, 145}}},  // the report's and the drawing's paths
      // The run's totals in a fixed-pitch face, lined up in their columns; the counts centred in
      // theirs.
      {"batch-results", "batch", "0020-5515-after.png", {{196, 214}}},  // the drawing's path
      // The mode title bold in dark blue, and Run with its picture beside its text.
      {"report-settings", "report", "0015-5464-after.png", {{50, 73}}},  // the settings file's path
      // The report's and results file's names bold in dark blue, the hint bold, the tabs bold and
      // taller, the selected drawing's label in dark blue, the links underlined in blue.
      {"customreport", "customreport", "0018-5700-after.png", {{72, 86}, {92, 106}, {152, 166}}},  // the date, paths
      // The settings: the report's title bold over its folder.
      {"customreport-settings", "customreport", "0016-5735-after.png", {{43, 57}, {148, 168}}},  // the paths
      // The details page: the check list's rows on pale grey, its section's row bold.
      {"customreport-details", "customreport", "0019-5700-after.png", {{72, 86}, {92, 106}, {152, 166}}},
      // A result's details: bold titles, the underlined heading, the semibold tabs.
      {"customreport-inspect", "customreport-inspect", "0020-5717-shown.png"},
      // Select Block: its list and preview inside the Blocks frame, the clear-filter button's
      // picture as the button paints it.
      {"selectblock", "selectblock", "0008-4082-after.png"},
      // The system-variable check list: its five columns beside the vertical scroll bar, with no
      // horizontal one.
      {"sysvarcheck", "sysvarcheck", "0011-5384-after.png", {{33, 54}}},  // the list's path
      // A window with a menu: its bar between the title and the controls; its link underlined in blue.
      {"conform", "conform", "0011-4012-after.png"},
      // The User Manager's menu bar over its list, boxes and privilege pages.
      {"users", "users", "0008-4002-after.png"},
      // A rich text's report: its default face Courier, its heading bold and underlined.
      {"sync", "sync", "0010-4940-after.png"},
      // The conform's question: its lines in an edit with its vertical scroll bar.
      {"settings", "settings", "0012-4088-after.png"},
      // The command-mapping editor: its page's controls placed and written in the pages' Verdana
      // 10 inside the tab control's frame, as a property sheet sizes itself around its page, under
      // the taller tabs; its tabs and buttons in the sheet's own font; the help area and the
      // bottom row placed in pixels from the window's edges, the help text in the sheet's font.
      {"mapping", "mapping", "0018-107-after.png"},
      // A palette set: its tab strip over the palette's tool bar and rows.
      {"drafting", "drafting", "0010-0-shown.png"},
  };
  for (const auto& [name, flow, file, skipped] : pictures) {
    const fs::path drawn = galleryDir() / flow / file;
    const fs::path reference = nwtest::sourceDir() / "tests/host/gallery" / (name + ".png");
    EXPECT_TRUE(nwtest::samePixels(drawn, reference, skipped)) << drawn << " differs from " << reference
                                              << " (copy it there when the change is meant)";
  }
}

}  // namespace
