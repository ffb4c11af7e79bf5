// Drawings of R12 to R14 through the flows that save them in a newer version, driven from the
// default set-up: the file written is sound in its version (ezdxf's strict audit, every object's
// handle and owner, dimension styles' arrowheads by handle, LibreCAD draws it) and keeps what the
// old drawing showed (layers, linetypes, text styles, dimension styles, entities, attributes).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/checkscripts.h"
#include "tests/support/defaultsetup.h"

namespace {

namespace fs = std::filesystem;

// in/r12.dxf made by ezdxf as R12: layers with colours and a linetype, a text style, dimension
// styles naming arrowheads in R12's way (ARCH's the built-in open one, whose block the dimension
// brings along), a dimension, a block with an attribute definition and its insert with an
// attribute, a polyline and a text.
fs::path MakeR12Drawing(const nwtest::DefaultSetup& setup) {
  const fs::path drawing = setup / "in/r12.dxf";
  const auto made = setup.python("make_r12.py",
                                 "import sys, ezdxf\n"
                                 "doc = ezdxf.new('R12', setup=['linetypes'])\n"
                                 "doc.layers.add('R12WALLS', color=3, linetype='DASHED')\n"
                                 "doc.layers.add('R12NOTES', color=5)\n"
                                 "doc.styles.add('ROMAN', font='romans.shx')\n"
                                 "arch = doc.dimstyles.add('ARCH')\n"
                                 "arch.dxf.dimtxt, arch.dxf.dimasz, arch.dxf.dimclrd, arch.dxf.dimblk = 5.0, 2.5, 1, 'OPEN'\n"
                                 "doc.dimstyles.add('TICKS').dxf.dimtsz = 1.5\n"
                                 "door = doc.blocks.new('DOOR')\n"
                                 "door.add_line((0, 0), (1, 0))\n"
                                 "door.add_attdef('TAG', (0, 0), dxfattribs={'height': 0.5, 'prompt': 'Tag?'})\n"
                                 "msp = doc.modelspace()\n"
                                 "msp.add_line((0, 0), (10, 0), dxfattribs={'layer': 'R12WALLS'})\n"
                                 "msp.add_polyline2d([(0, 0), (5, 0), (5, 5)], dxfattribs={'layer': 'R12WALLS', 'color': 4})\n"
                                 "msp.add_text('Hello', dxfattribs={'layer': 'R12NOTES', 'style': 'ROMAN', 'height': 2})\n"
                                 "msp.add_blockref('DOOR', (3, 3)).add_attrib('TAG', 'D1', (3, 3))\n"
                                 "msp.add_linear_dim(base=(0, 5), p1=(0, 0), p2=(10, 0), dimstyle='ARCH').render()\n"
                                 "doc.saveas(sys.argv[1])\n",
                                 {drawing.string()});
  EXPECT_EQ(made.exitCode, 0) << made.out << made.err;
  return drawing;
}

// What a user sees of the original's layers, text styles, dimension styles and entities, and of
// the blocks named, read with ezdxf from `file`: the same lines for the original and a sound save
// of it. An arrowhead is named as the CAD program names it (R12 writes "OPEN", a later version
// the block "_OPEN").
std::string Seen(const nwtest::DefaultSetup& setup, const fs::path& original, const fs::path& file,
                 const std::string& blocks = "'DOOR', '_OPEN'") {
  const auto seen = setup.python(
      "seen.py",
      "import sys, ezdxf\n"
      "from ezdxf import recover\n"
      "old, new = recover.readfile(sys.argv[1])[0], ezdxf.readfile(sys.argv[2])\n"
      "for layer in old.layers:\n"
      "    l = new.layers.get(layer.dxf.name)\n"
      "    print('layer', l.dxf.name, l.dxf.color, l.dxf.linetype)\n"
      "for style in old.styles:\n"
      "    print('style', style.dxf.name, new.styles.get(style.dxf.name).dxf.font)\n"
      "for style in old.dimstyles:\n"
      "    d = new.dimstyles.get(style.dxf.name)\n"
      "    arrows = [str(d.dxf.get(a) or '').lstrip('_').upper() for a in ('dimblk', 'dimblk1', 'dimblk2')]\n"
      "    print('dimstyle', d.dxf.name, [d.dxf.get(v) for v in ('dimtxt', 'dimasz', 'dimclrd', 'dimtsz', 'dimsah')], arrows)\n"
      "for e in old.modelspace():\n"
      "    n = new.entitydb.get(e.dxf.handle)\n"
      "    print(n.dxftype(), n.dxf.layer, n.dxf.get('color'), n.dxf.get('linetype'),\n"
      "          [(a.dxf.tag, a.dxf.text) for a in n.attribs] if n.dxftype() == 'INSERT' else '',\n"
      "          n.dxf.dimstyle if n.dxftype() == 'DIMENSION' else '',\n"
      "          [tuple(v.dxf.location) for v in n.vertices] if n.dxftype() == 'POLYLINE' else '')\n"
      "for name in (" + blocks + ",):\n"
      "    print('block', name, sorted(e.dxftype() for e in new.blocks.get(name)))\n",
      {original.string(), file.string()});
  EXPECT_EQ(seen.exitCode, 0) << seen.err;
  return seen.out;
}

// The saved drawing is sound in its version and LibreCAD draws it.
void ExpectSound(const fs::path& saved) {
  const auto layout = nwtest::runPython(nwtest::checkScript("layout_r2000_dxf.py"), {saved.string()});
  EXPECT_EQ(layout.out, "ok\n") << layout.err;
  const auto audit = nwtest::dxfAudit(saved);
  EXPECT_EQ(audit.exitCode, 0) << audit.out;
  const fs::path pdf = fs::path(saved).replace_extension(".pdf");
  const auto converted = nwtest::librecadPdf(saved, pdf);
  EXPECT_EQ(converted.exitCode, 0) << converted.out << converted.err;
  EXPECT_TRUE(fs::exists(pdf));
}

// An R12 drawing saved in a newer version by each flow that saves: the host's SAVEAS, batch
// conform's chosen save format, branding, the certification's marker and drafting. Each file
// names every object's owner (R12 has none) and ARCH's arrowhead by its block's handle (R12
// names it in a group later readers no longer take), and shows what the original showed.
TEST(OldDrawingsE2E, AnR12DrawingSavedInANewerVersionIsSoundAndKeepsWhatItShowed) {
  struct Flow {
    const char* name;
    std::vector<std::string> args;
    std::string answers;  // after the administrator's login; none for SAVEAS
    fs::path saved;
  };
  const nwtest::DefaultSetup setup;
  const fs::path original = setup / "r12-original.dxf", drawing = setup / "in/r12.dxf";
  fs::copy_file(MakeR12Drawing(setup), original);
  const std::string expected = Seen(setup, original, original);
  ASSERT_NE(expected.find("dimstyle ARCH [5.0, 2.5, 1, 0.0, 0] ['OPEN', '', '']"), std::string::npos) << expected;
  // Batch conform over a report listing the drawing (a new drawing open, as reports need one),
  // fixing nothing but saving in the 2013 format.
  const auto spec = nwtest::runPython(nwtest::sourceDir() / "data/demo/write_spec.py",
                                      {(setup / "in/batch.rpt").string(), (setup / "out/batch.csv").string(), "Standards",
                                       "Demo", drawing.string()});
  ASSERT_EQ(spec.exitCode, 0) << spec.out << spec.err;
  const std::string connect = "QVSDBCONNECT";
  const Flow flows[] = {
      {"SAVEAS", {"-c", "SAVEAS", drawing.string()}, "", setup / "out/saved.dxf"},
      {"batch conform",
       {"-c", connect, "-c", "QVSBATCHCONFORM", setup.newDrawing("open.dxf").string()},
       "prompt \"\"\nwindow 5464\nselect 4162 \"Open...\"\nfile \"" + (setup / "in/batch.rpt").string() +
           "\"\nclick 4181\nwindow 218\ncheck 5513\nselect 5514 \"2013 dwg format\"\nclick IDOK\n"
           "window 5515\nclick IDCANCEL\n",
       drawing},
      // Start, the tables' fixes taken (the standard's linetype DASHED differs), then closed.
      {"conform", {"--save-as", (setup / "out/conformed").string(), "-c", connect, "-c", "QVSCONFORM", drawing.string()},
       "window 4003\nclick IDOK\nwindow 4012\nclick 3\nwindow 4088\nclick IDOK\nwindow 4012\nclose\n",
       setup / "out/conformed/r12.dxf"},
      {"brand", {"--save-as", (setup / "out/branded").string(), "-c", connect, "-c", "QVSBRAND", drawing.string()},
       "window 4091\nclick 4191\nmsgbox yes \"Place a brand\"\nclick IDOK\n", setup / "out/branded/r12.dxf"},
      {"certification marker",
       {"--save-as", (setup / "out/marked").string(), "-c", connect, "-c", "_watermark", drawing.string()},
       "prompt \"Add\"\nprompt \"200,20\"\nprompt \"\"\nprompt \"\"\nprompt \"\"\n", setup / "out/marked/r12.dxf"},
      // Last: the palette it opens would open again at the next run.
      {"drafting", {"--save-as", (setup / "out/drafted").string(), "-c", connect, "-c", "QVSDRAFT", drawing.string()},
       "window 4003\nclick IDOK\nwindow \"Normwright Draft\"\nclick IDOK 2\nprompt \"0,20\"\nprompt \"10,20\"\nprompt \"\"\n",
       setup / "out/drafted/r12.dxf"},
  };
  for (const Flow& flow : flows) {
    SCOPED_TRACE(flow.name);
    fs::copy_file(original, drawing, fs::copy_options::overwrite_existing);
    const std::string answers =
        flow.answers.empty() ? "file \"" + flow.saved.string() + "\"\n" : setup.loginAnswers("admin") + flow.answers;
    const auto run = setup.host(flow.args, answers);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    // R12 has no block records: giving its blocks theirs is no repair to note.
    EXPECT_EQ(run.out.find("block record"), std::string::npos) << run.out;
    const std::string version = flow.name == std::string("batch conform") ? "AC1027" : "AC1032";
    ASSERT_NE(nwtest::readText(flow.saved).find("$ACADVER\n  1\n" + version + "\n"), std::string::npos) << run.out;
    ExpectSound(flow.saved);
    EXPECT_EQ(Seen(setup, original, flow.saved), expected);
  }
}

// An R12 drawing written without handles ($HANDLING 0): a dimension style's group 5 names its
// arrowhead, not its handle, even where the name reads as one ("1"): two styles naming the same
// arrowhead are no handle used twice, and each keeps its arrowhead saved as R2018.
TEST(OldDrawingsE2E, AnR12DimensionStyleWithoutAHandleKeepsTheArrowheadItNames) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup / "in/plain.dxf", saved = setup / "out/plain.dxf";
  const auto made = setup.python(
      "make_plain.py",
      "import sys, io, ezdxf\ndoc = ezdxf.new('R12')\n"
      "doc.blocks.new('1').add_line((0, 0), (-1, 0.2))\n"
      "for name in ('S1', 'S2'):\n    doc.dimstyles.add(name).dxf.dimblk = '1'\n"
      "doc.modelspace().add_line((0, 0), (1, 1))\n"
      "text = io.StringIO()\ndoc.write(text)\nlines = text.getvalue().split('\\n')\n"
      "# Handles left out: 105 everywhere, 5 but in the dimension styles (where it is DIMBLK).\n"
      "out, kind = [], ''\n"
      "for code, value in zip(lines[0::2], lines[1::2]):\n"
      "    if code.strip() == '0':\n        kind = value\n"
      "    if code.strip() == '105' or (code.strip() == '5' and kind not in ('DIMSTYLE', 'SECTION', 'TABLE') and out[-1:] != ['$HANDSEED']):\n"
      "        continue\n"
      "    out += [code, value]\n"
      "open(sys.argv[1], 'w').write('\\n'.join(out + ['']).replace('$HANDLING\\n 70\\n1', '$HANDLING\\n 70\\n0'))\n",
      {drawing.string()});
  ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
  const auto run = setup.host({"-c", "SAVEAS", drawing.string()}, "file \"" + saved.string() + "\"\n");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(run.out.find("note:"), std::string::npos) << run.out;
  ExpectSound(saved);
  const auto read = setup.python("read_plain.py",
                                 "import sys, ezdxf\ndoc = ezdxf.readfile(sys.argv[1])\n"
                                 "for name in ('S1', 'S2'):\n    print(name, doc.dimstyles.get(name).dxf.dimblk)\n",
                                 {saved.string()});
  EXPECT_EQ(read.out, "S1 1\nS2 1\n") << read.err;
}

// The corpus's R13 and R14 drawings saved as R2018: their dimension styles' empty arrowhead
// names, obsolete in R2018, are left out, and the rest is kept.
TEST(OldDrawingsE2E, R13AndR14DrawingsSavedAsR2018AreSoundAndKeepWhatTheyShowed) {
  const nwtest::DefaultSetup setup;
  for (const char* name : {"small_r13.dxf", "small_r14.dxf"}) {
    SCOPED_TRACE(name);
    const fs::path drawing = setup.corpusCopy(name), saved = setup / "out" / name;
    const auto run = setup.host({"-c", "SAVEAS", drawing.string()}, "file \"" + saved.string() + "\"\n");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    ExpectSound(saved);
    EXPECT_EQ(Seen(setup, drawing, saved, "'*Model_Space'"), Seen(setup, drawing, drawing, "'*Model_Space'"));
  }
}

}  // namespace
