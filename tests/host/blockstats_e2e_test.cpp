// The block statistics and the open-polyline check of a report run, driven through nwhost from
// the default set-up and read from the run's result archive: each named block's counts and
// nesting; the open polylines on the layers the settings list.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/host/demoreport.h"
#include "tests/support/checkscripts.h"
#include "tests/support/defaultsetup.h"

namespace {

namespace fs = std::filesystem;

// The text of element `tag` in an archived record; "?" when missing.
std::string Leaf(const std::wstring& record, const std::wstring& tag) {
  const std::size_t at = record.find(L"<" + tag + L">");
  if (at == std::wstring::npos) return "?";
  const std::size_t from = at + tag.size() + 2;
  std::string narrow;
  for (const wchar_t c : record.substr(from, record.find(L"</" + tag + L">", from) - from))
    narrow += c < 0x80 ? static_cast<char>(c) : '?';
  return narrow;
}

// The archive's block records, by block name: "refs nested total inBlock depth path".
std::map<std::string, std::string> ArchivedBlocks(const fs::path& archive) {
  std::map<std::string, std::string> blocks;
  for (const std::wstring& record : demoreport::ArchivedElements(archive, L"BlockRecordInfo"))
    blocks[Leaf(record, L"BlockName")] = Leaf(record, L"BlockRefCount") + " " + Leaf(record, L"NestedBlocks") + " " +
                                         Leaf(record, L"TotalEntCount") + " " + Leaf(record, L"InBlockEntCount") + " " +
                                         Leaf(record, L"NestedDepth") + " " + Leaf(record, L"NestedPath");
  return blocks;
}

// The silent report over `drawing` from the default set-up whose server settings gain `setting`;
// the run's archive WORK/out/<name>.ccr.
fs::path ReportWithSetting(const nwtest::DefaultSetup& setup, const fs::path& drawing, const std::string& setting) {
  const auto config = setup / "server/config/AutoCAD.cfg";
  nwtest::writeText(config, nwtest::readText(config) + setting + "\n");
  const std::string name = drawing.stem().string();
  const fs::path rpt = setup / ("in/" + name + ".rpt");
  EXPECT_EQ(nwtest::runPython(nwtest::sourceDir() / "data/demo/write_spec.py",
                              {rpt.string(), (setup / ("out/" + name + ".csv")).string(), "Standards", "Demo",
                               drawing.string()})
                .exitCode,
            0);
  const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSREPORTEXECSILENT\n" + rpt.string()}, setup.loginAnswers());
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  return setup / ("out/" + name + ".ccr");
}

// Blocks that nest each other in a loop (A holds B, B holds A) or hold themselves, as a
// damaged drawing may: the run walks each block down to the first block met again, counts what
// it met on the way and ends, where it recursed until the host crashed.
TEST(BlockStatsE2E, BlocksNestingEachOtherInALoopAreWalkedOnce) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup / "in/loop.dxf";
  const auto made = setup.python("loop.py",
                                 "import sys, ezdxf\n"
                                 "doc = ezdxf.new('R2018')\n"
                                 "a, b, own = doc.blocks.new('A'), doc.blocks.new('B'), doc.blocks.new('OWN')\n"
                                 "a.add_line((0, 0), (1, 0)); a.add_blockref('B', (0, 0))\n"
                                 "b.add_line((0, 0), (0, 1)); b.add_blockref('A', (1, 1))\n"
                                 "own.add_line((0, 0), (1, 1)); own.add_blockref('OWN', (2, 2))\n"
                                 "doc.modelspace().add_blockref('A', (0, 0))\n"
                                 "doc.saveas(sys.argv[1])\n",
                                 {drawing.string()});
  ASSERT_EQ(made.exitCode, 0) << made.err;
  const fs::path archive = ReportWithSetting(setup, drawing, "_NORMWRIGHT_BLOCKSTAT_REPORTING=1");
  EXPECT_EQ(ArchivedBlocks(archive), (std::map<std::string, std::string>{
                                         {"A", "2 2 4 2 1 A,B"},
                                         {"B", "1 2 4 2 1 B,A"},
                                         {"OWN", "1 1 2 1 0 "},
                                     }));
}

// The open-polyline check over layers listed with blanks after the commas, in other letters:
// each listed layer's open polylines (lightweight, 2D and 3D) are found and the closed ones and
// those on other layers are not, where a name after a blank matched no layer.
TEST(OpenPolylinesE2E, EachListedLayersOpenPolylinesAreFound) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup / "in/plines.dxf";
  const auto made = setup.python("plines.py",
                                 "import sys, ezdxf\n"
                                 "doc = ezdxf.new('R2018')\nmsp = doc.modelspace()\n"
                                 "for name in ('WALLS', 'DOORS', 'NOTES'): doc.layers.add(name)\n"
                                 "msp.add_lwpolyline([(0, 0), (5, 0), (5, 5)], dxfattribs={'layer': 'WALLS'})\n"
                                 "msp.add_lwpolyline([(0, 0), (5, 0), (5, 5)], close=True, dxfattribs={'layer': 'WALLS'})\n"
                                 "msp.add_polyline2d([(0, 0), (5, 0), (5, 5)], dxfattribs={'layer': 'DOORS'})\n"
                                 "msp.add_polyline3d([(0, 0, 0), (5, 0, 1)], dxfattribs={'layer': 'DOORS'})\n"
                                 "msp.add_lwpolyline([(0, 0), (5, 0)], dxfattribs={'layer': 'NOTES'})\n"
                                 "doc.saveas(sys.argv[1])\n",
                                 {drawing.string()});
  ASSERT_EQ(made.exitCode, 0) << made.err;
  std::vector<std::string> found;
  for (const std::wstring& item : demoreport::ArchivedElements(
           ReportWithSetting(setup, drawing, "_NORMWRIGHT_CHECKOPENPLINE_LAYER=walls, Doors"), L"PlineItem"))
    found.push_back(Leaf(item, L"Layer"));
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{"DOORS", "DOORS", "WALLS"}));
}

// Open polylines in drawings another program wrote: one naming a layer its layer table lacks
// (a DXF does not ask for the entry), and an R12 drawing, which holds no layouts. Each open
// polyline on the listed layer is found under its layer's name, where the check passed over
// the first and looked at no space of the second.
TEST(OpenPolylinesE2E, OpenPolylinesOfDrawingsWrittenElsewhereAreFound) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup / "in/plines.dxf";
  for (const char* version : {"R2018", "R12"}) {
    SCOPED_TRACE(version);
    const auto made = setup.python("plines.py",
                                   "import sys, ezdxf\n"
                                   "doc = ezdxf.new(sys.argv[2])\nmsp = doc.modelspace()\n"
                                   "msp.add_polyline2d([(0, 0), (5, 0), (5, 5)], dxfattribs={'layer': 'Pipes'})\n"
                                   "msp.add_polyline2d([(0, 0), (5, 0), (5, 5)], close=True, dxfattribs={'layer': 'Pipes'})\n"
                                   "doc.saveas(sys.argv[1])\n"
                                   "assert 'Pipes' not in ezdxf.readfile(sys.argv[1]).layers\n",
                                   {drawing.string(), version});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    std::vector<std::string> found;
    for (const std::wstring& item : demoreport::ArchivedElements(
             ReportWithSetting(setup, drawing, "_NORMWRIGHT_CHECKOPENPLINE_LAYER=PIPES"), L"PlineItem")) {
      found.push_back(Leaf(item, L"Layer"));
      EXPECT_NE(item.find(L"<Layout>Model</Layout>"), std::wstring::npos);
    }
    EXPECT_EQ(found, (std::vector<std::string>{"PIPES"}));
  }
}

// An R12 drawing holds no layouts; it is given "Model" and "Layout1" as the CAD program gives
// every drawing it opens, so the open polylines of its paper space are found in Layout1, as
// ezdxf places them, where only the model space was looked at. Saved through the host, ezdxf
// finds each entity in the layout it was in.
TEST(OpenPolylinesE2E, AnR12DrawingsPaperSpacePolylinesAreFoundInItsPaperLayout) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup / "in/paper12.dxf", saved = setup / "out/paper12-saved.dxf";
  // With "make", writes the drawing first; then prints "open LAYOUT HANDLE" for each open
  // polyline on PIPES and "layout LAYOUT TYPE…" for each layout, as ezdxf reads the file.
  const std::string script =
      "import sys, ezdxf\n"
      "if len(sys.argv) > 2:\n"
      "    doc = ezdxf.new('R12')\n"
      "    msp, psp = doc.modelspace(), doc.layout('Layout1')\n"
      "    msp.add_polyline2d([(0, 0), (5, 0), (5, 5)], dxfattribs={'layer': 'PIPES'})\n"
      "    for size in (6, 7):\n"
      "        psp.add_polyline2d([(0, 0), (size, 0), (size, size)], dxfattribs={'layer': 'PIPES'})\n"
      "    psp.add_polyline2d([(0, 0), (8, 0), (8, 8)], close=True, dxfattribs={'layer': 'PIPES'})\n"
      "    psp.add_line((0, 0), (1, 1), dxfattribs={'layer': 'PIPES'})\n"
      "    doc.saveas(sys.argv[1])\n"
      "doc = ezdxf.readfile(sys.argv[1])\n"
      "for name in doc.layout_names():\n"
      "    layout = doc.layouts.get(name)\n"
      "    print('layout', name, *sorted(e.dxftype() for e in layout))\n"
      "    for e in layout.query('POLYLINE[layer==\"PIPES\"]'):\n"
      "        if not e.is_closed:\n"
      "            print('open', name, e.dxf.handle)\n";
  const auto made = setup.python("paper12.py", script, {drawing.string(), "make"});
  ASSERT_EQ(made.exitCode, 0) << made.err;
  std::vector<std::string> expected, layouts;
  std::istringstream lines(made.out);
  for (std::string line; std::getline(lines, line);) (line.rfind("open ", 0) == 0 ? expected : layouts).push_back(line);
  ASSERT_EQ(expected.size(), 3u) << made.out;

  std::vector<std::string> found;
  for (const std::wstring& item : demoreport::ArchivedElements(
           ReportWithSetting(setup, drawing, "_NORMWRIGHT_CHECKOPENPLINE_LAYER=PIPES"), L"PlineItem"))
    found.push_back("open " + Leaf(item, L"Layout") + " " + Leaf(item, L"Handle"));
  std::sort(found.begin(), found.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(found, expected);

  const auto run = setup.host({"-c", "SAVEAS", drawing.string()}, "file \"" + saved.string() + "\"\n");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const auto again = setup.python("paper12.py", script, {saved.string()});
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(again.out, made.out);
  EXPECT_EQ(nwtest::dxfAudit(saved).exitCode, 0);
}

}  // namespace
