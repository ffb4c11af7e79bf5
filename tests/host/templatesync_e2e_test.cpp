// Bringing a drawing in line with a template (QVSSYNCWITHFILE) from the default set-up: a kind
// that cannot be compared is reported so in the comparison and fails the command, rather than
// passing for a kind with nothing missing; a template that is no drawing fails it naming the
// file; a template equal to the drawing passes, and so does the host's own template, which has
// no multileader styles; a name in another case is the drawing's own entry, and a template
// spelling one name twice is named and not written; a dimension style brings the linetypes and
// arrowhead blocks it names; a multileader style brought in keeps its colours as the template
// writes them; an R12 template leaves the values it cannot hold as the drawing has them; a
// linetype whose text holds a comma comes whole, a layer on a linetype the template lacks is
// named, and a multileader style brings its blocks; with no drawing open it says so and fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/checkscripts.h"
#include "tests/support/defaultsetup.h"

namespace {

namespace fs = std::filesystem;

constexpr char kShowComparison[] = "window 4943\nshow\nclick IDOK\n";

// Makes in/template.dxf and in/plan.dxf with the ezdxf script `make` (given the two paths in that
// order), then brings the drawing in line with the template through the comparison, saving it in
// out/; a script that fails gives its own run, which the caller's exit-status check shows.
nwtest::RunResult SyncMadeDrawing(const nwtest::DefaultSetup& setup, const std::string& make,
                                  const std::string& outcome = "msgbox ok \"Synchronization completed successfully.\"\n") {
  const fs::path script = setup / "make.py", templateDrawing = setup / "in/template.dxf",
                 drawing = setup / "in/plan.dxf";
  nwtest::writeText(script, make);
  fs::create_directories(drawing.parent_path());
  const auto made = nwtest::runPython(script, {templateDrawing.string(), drawing.string()});
  if (made.exitCode != 0) return made;
  return setup.host({drawing.string(), "-c", "QVSSYNCWITHFILE", "--save-as", (setup / "out").string()},
                    "file \"" + templateDrawing.string() + "\"\n" + kShowComparison + outcome);
}

TEST(TemplateSyncE2E, AKindThatCannotBeComparedFailsTheCommand) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.corpusCopy("colors.dxf");
  const fs::path equal = setup / "in/equal.dxf";
  fs::copy_file(drawing, equal);
  const auto same = setup.host({drawing.string(), "-c", "QVSSYNCWITHFILE"},
                               "file \"" + equal.string() + "\"\n" + kShowComparison);
  EXPECT_EQ(same.exitCode, 0) << same.out << same.err;
  EXPECT_EQ(same.out.find("Not compared"), std::string::npos) << same.out;

  // A template of no tables and no dictionaries: none of its tables can be read; it holds no
  // multileader style, as a drawing without their dictionary holds none.
  const fs::path empty = setup / "in/empty.dxf";
  nwtest::writeText(empty, "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n");
  const auto run = setup.host({drawing.string(), "-c", "QVSSYNCWITHFILE"},
                              "file \"" + empty.string() + "\"\n" + kShowComparison);
  EXPECT_NE(run.exitCode, 0) << run.out << run.err;
  for (const char* shown : {"Linetypes\n\tNot compared : Can not get template dwg linetype definitions.",
                            "MLeader styles\n\tMissing : \n"})
    EXPECT_NE(run.out.find(shown), std::string::npos) << shown << "\n" << run.out;
  EXPECT_NE(run.err.find("QVSSYNCWITHFILE"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("Layers: Can not get template dwg layer definitions."), std::string::npos) << run.err;
}

// A template file that holds no drawing: the command says it cannot read it and fails, and the
// drawing is not saved.
TEST(TemplateSyncE2E, ATemplateThatCannotBeReadFailsTheCommandNamingIt) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.corpusCopy("colors.dxf");
  const fs::path damaged = setup / "in/damaged.dxf";
  nwtest::writeText(damaged, "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\nnot a number\n");
  const auto run = setup.host({drawing.string(), "-c", "QVSSYNCWITHFILE", "--save-as", (setup / "out").string()},
                              "file \"" + damaged.string() + "\"\n");
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_NE(run.err.find("command \"QVSSYNCWITHFILE\" in colors.dxf: Can not read the template file " +
                         damaged.string()),
            std::string::npos)
      << run.err;
  EXPECT_FALSE(fs::exists(setup / "out/colors.dxf"));
}

// The host's metric template, which holds no multileader style dictionary (so no multileader
// styles), as the template of a drawing that has multileader styles (and another Standard text
// and dimension style, which the sync then takes from the template) and of one made from that
// template: the multileader styles are compared (none missing) and the command succeeds. The
// template is a copy of the installed one: the sync reads its template unshared, so the same test
// in another run at that moment would make it unreadable.
TEST(TemplateSyncE2E, TheHostsTemplateHasNoMultileaderStylesToBringIn) {
  const nwtest::DefaultSetup setup;
  const fs::path hostTemplate = setup / "acadiso.dxf";
  fs::copy_file(nwtest::binDir() / "Template/acadiso.dxf", hostTemplate);
  const std::vector<std::pair<fs::path, std::string>> cases = {
      {setup.corpusCopy("colors.dxf"), "msgbox ok \"Synchronization completed successfully.\"\n"},
      {setup.newDrawing("plan.dxf"), ""}};
  for (const auto& [drawing, outcome] : cases) {
    SCOPED_TRACE(drawing.filename().string());
    const auto run = setup.host({drawing.string(), "-c", "QVSSYNCWITHFILE"},
                                "file \"" + hostTemplate.string() + "\"\n" + kShowComparison + outcome);
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(run.out.find("Not compared"), std::string::npos) << run.out;
  }
}

// A template layer spelled Walls is the drawing's WALLS, as the drawing's layer table finds names
// without case: the comparison lists it as different (its colour and spelling), not as missing,
// and the sync gives that one layer the template's definition, the drawing's line staying on it.
TEST(TemplateSyncE2E, ANameSpelledInAnotherCaseIsTheDrawingsOwnEntry) {
  const nwtest::DefaultSetup setup;
  const auto run = SyncMadeDrawing(setup,
      "import sys, ezdxf\n"
      "t = ezdxf.new('R2018')\nt.layers.add('Walls', color=4)\nt.saveas(sys.argv[1])\n"
      "d = ezdxf.new('R2018')\nd.layers.add('WALLS', color=2)\n"
      "d.modelspace().add_line((0, 0), (1, 1), dxfattribs={'layer': 'WALLS'})\nd.saveas(sys.argv[2])\n");
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("Layers\n\tMissing : \n\n\tDifferent : \n\t1.Walls\n"), std::string::npos) << run.out;
  const auto saved = nwtest::runPython(nwtest::sourceDir() / "tests/checks/dxf_entities.py", {(setup / "out/plan.dxf").string()});
  EXPECT_EQ(saved.exitCode, 0) << saved.out << saved.err;
  EXPECT_NE(saved.out.find("LINE layer=Walls "), std::string::npos) << saved.out;
  EXPECT_NE(saved.out.find("layer Walls color=4 "), std::string::npos) << saved.out;
  EXPECT_EQ(saved.out.find("layer WALLS"), std::string::npos) << saved.out;
}

// A hand-edited template holding both WALLS and Walls names the drawing's one layer twice, with
// two definitions: the sync writes neither over the drawing's WALLS, brings in the rest, and
// ends saying which names clash instead of claiming success (else every later sync would list
// the other spelling again).
TEST(TemplateSyncE2E, TemplateNamesThatDifferOnlyInCaseAreNamedAndLeftAsTheDrawingHasThem) {
  const nwtest::DefaultSetup setup;
  const auto run = SyncMadeDrawing(setup,
      "import sys, ezdxf\n"
      "t = ezdxf.new('R2018')\nt.layers.add('WALLS', color=4)\nt.layers.add('WALLZ', color=5)\n"
      "t.layers.add('DOORS', color=3)\nt.saveas(sys.argv[1])\n"
      "text = open(sys.argv[1]).read().replace('\\nWALLZ\\n', '\\nWalls\\n')\n"
      "open(sys.argv[1], 'w').write(text)\n"
      "d = ezdxf.new('R2018')\nd.layers.add('WALLS', color=2)\n"
      "d.modelspace().add_line((0, 0), (1, 1), dxfattribs={'layer': 'WALLS'})\nd.saveas(sys.argv[2])\n",
      "msgbox ok \"Layers: The template holds names that differ only in case: WALLS, Walls.\"\n");
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("Layers\n\tMissing : \n\t1.DOORS\n"), std::string::npos) << run.out;
  const auto saved = nwtest::runPython(nwtest::sourceDir() / "tests/checks/dxf_entities.py", {(setup / "out/plan.dxf").string()});
  EXPECT_EQ(saved.exitCode, 0) << saved.out << saved.err;
  for (const char* kept : {"layer WALLS color=2 ", "layer DOORS color=3 ", "LINE layer=WALLS "})
    EXPECT_NE(saved.out.find(kept), std::string::npos) << kept << "\n" << saved.out;
  EXPECT_EQ(saved.out.find("layer Walls"), std::string::npos) << saved.out;
}

// With no drawing open there is nothing to bring in line: the command says so before it asks
// for a template and fails, instead of ending as if it had done its work.
TEST(TemplateSyncE2E, WithNoDrawingOpenTheCommandSaysSoAndFails) {
  const nwtest::DefaultSetup setup;
  const auto run = setup.host({"-c", "QVSSYNCWITHFILE"}, "msgbox ok \"There is no active drawing.\"\n");
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_NE(run.err.find("command \"QVSSYNCWITHFILE\": There is no active drawing."), std::string::npos) << run.err;
}

// A template's dimension style whose extension line linetype (DIMLTEX1) and arrowheads (DIMBLK, a
// block of the template's own; DIMBLK2, a built-in one) the drawing lacks: the sync brings the
// linetype and the template's arrowhead blocks along, so the synchronised style names them and the
// saved drawing is sound for ezdxf's strict audit and for LibreCAD.
TEST(TemplateSyncE2E, ADimensionStyleBringsItsLinetypesAndArrowheadBlocksAlong) {
  const nwtest::DefaultSetup setup;
  const auto run = SyncMadeDrawing(setup,
      "import sys, ezdxf\n"
      "t = ezdxf.new('R2018')\n"
      "t.linetypes.add('EXTDASH', pattern=[0.5, 0.25, -0.25], description='Ext dash __ __')\n"
      "t.blocks.new('MYARROW').add_line((-1, 0), (0, 0))\n"
      "style = t.dimstyles.add('ARCH')\nstyle.dxf.dimtxt = 3.5\nstyle.dxf.dimtxsty = 'Standard'\n"
      "style.set_arrows(blk='MYARROW', blk2='OPEN30')\nstyle.dxf.dimltex1 = 'EXTDASH'\n"
      "t.saveas(sys.argv[1])\n"
      "d = ezdxf.new('R2018')\nd.dimstyles.add('ARCH').dxf.dimtxt = 5.0\n"
      "d.modelspace().add_line((0, 0), (1, 1))\nd.saveas(sys.argv[2])\n");
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;

  const fs::path saved = setup / "out/plan.dxf";
  const fs::path script = setup / "read.py";
  nwtest::writeText(script, "import sys, ezdxf\ndoc = ezdxf.readfile(sys.argv[1])\n"
                            "style = doc.dimstyles.get('ARCH')\n"
                            "for name in ('dimltex1', 'dimblk', 'dimblk2'):\n"
                            "    print(name, style.dxf.get(name))\n"
                            "print('EXTDASH', doc.linetypes.get('EXTDASH').dxf.description)\n"
                            "for name in ('MYARROW', '_OPEN30'):\n"
                            "    print(name, sorted(e.dxftype() for e in doc.blocks.get(name)))\n");
  const auto read = nwtest::runPython(script, {saved.string()});
  EXPECT_EQ(read.out,
            "dimltex1 EXTDASH\ndimblk MYARROW\ndimblk2 _OPEN30\nEXTDASH Ext dash __ __\n"
            "MYARROW ['LINE']\n_OPEN30 ['LINE', 'LWPOLYLINE']\n")
      << read.err;
  const auto audit = nwtest::dxfAudit(saved);
  EXPECT_EQ(audit.exitCode, 0) << audit.out;
  const auto pdf = nwtest::librecadPdf(saved, setup / "out/plan.pdf");
  EXPECT_EQ(pdf.exitCode, 0) << pdf.out << pdf.err;
  EXPECT_TRUE(fs::exists(setup / "out/plan.pdf"));
}

// A template's multileader style the drawing lacks, its text by block, its leader line red and its
// block content green: the style the sync adds holds the three colours as the template writes
// them, as the signed 32-bit numbers their groups hold (a strict reader refuses others).
TEST(TemplateSyncE2E, AMultileaderStyleBroughtInKeepsItsColoursAsTheTemplateWritesThem) {
  const nwtest::DefaultSetup setup;
  const auto run = SyncMadeDrawing(setup,
      "import sys, ezdxf\n"
      "t = ezdxf.new('R2018')\nstyle = t.mleader_styles.duplicate_entry('Standard', 'CALLOUT')\n"
      "style.dxf.text_color = -1056964608\nstyle.dxf.leader_line_color = -1023410175\n"
      "style.dxf.block_color = -1023410173\nt.saveas(sys.argv[1])\n"
      "d = ezdxf.new('R2018')\nd.modelspace().add_line((0, 0), (1, 1))\nd.saveas(sys.argv[2])\n");
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("MLeader styles\n\tMissing : \n\t1.CALLOUT\n"), std::string::npos) << run.out;
  const fs::path script = setup / "read.py";
  nwtest::writeText(script, "import sys, ezdxf\nstyle = ezdxf.readfile(sys.argv[1]).mleader_styles.get('CALLOUT')\n"
                            "print(style.dxf.text_color, style.dxf.leader_line_color, style.dxf.block_color)\n");
  const auto read = nwtest::runPython(script, {(setup / "out/plan.dxf").string()});
  EXPECT_EQ(read.out, "-1056964608 -1023410175 -1023410173\n") << read.err;
}

// A template's multileader style that names no text style (as ezdxf may write one): the style
// the sync adds uses the drawing's Standard text style, as the CAD program reads such a style,
// instead of pointing at none (which a strict audit repairs), and the next comparison finds the
// drawing's style alike.
TEST(TemplateSyncE2E, AMultileaderStyleNamingNoTextStyleIsBroughtInOnStandard) {
  const nwtest::DefaultSetup setup;
  const auto run = SyncMadeDrawing(setup,
      "import sys, ezdxf\n"
      "t = ezdxf.new('R2018')\nstyle = t.mleader_styles.duplicate_entry('Standard', 'CALLOUT')\n"
      "style.dxf.discard('text_style_handle')\nt.saveas(sys.argv[1])\n"
      "d = ezdxf.new('R2018')\nd.modelspace().add_line((0, 0), (1, 1))\nd.saveas(sys.argv[2])\n");
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("MLeader styles\n\tMissing : \n\t1.CALLOUT\n"), std::string::npos) << run.out;
  const fs::path saved = setup / "out/plan.dxf";
  const fs::path script = setup / "read.py";
  nwtest::writeText(script, "import sys, ezdxf\ndoc = ezdxf.readfile(sys.argv[1])\n"
                            "handle = doc.mleader_styles.get('CALLOUT').dxf.get('text_style_handle')\n"
                            "style = doc.entitydb.get(handle)\nprint(style.dxf.name if style else handle)\n");
  const auto read = nwtest::runPython(script, {saved.string()});
  EXPECT_EQ(read.out, "Standard\n") << read.err;
  const auto audit = nwtest::dxfAudit(saved);
  EXPECT_EQ(audit.exitCode, 0) << audit.out;
  const auto again = setup.host({saved.string(), "-c", "QVSSYNCWITHFILE"},
                                "file \"" + (setup / "in/template.dxf").string() + "\"\n" + kShowComparison);
  EXPECT_EQ(again.exitCode, 0) << again.out << again.err;
  EXPECT_NE(again.out.find("MLeader styles\n\tMissing : \n\n\tDifferent : \n\n"), std::string::npos) << again.out;
}

// An R12 template, which holds no lineweight, description or plot flag of a layer and none of the
// dimension variables later versions added (decimals, separator, the text style): the drawing's
// layer and dimension style take what the template holds (a colour, a text height) and keep their
// own values where the template holds none, instead of the reader's defaults; the next comparison
// finds them alike.
TEST(TemplateSyncE2E, AnR12TemplateLeavesWhatItCannotHoldAsTheDrawingHasIt) {
  const nwtest::DefaultSetup setup;
  const auto run = SyncMadeDrawing(setup,
      "import sys, ezdxf\n"
      "t = ezdxf.new('R12')\nt.layers.add('WALLS', color=4)\n"
      "t.dimstyles.add('ARCH').dxf.dimtxt = 4.0\nt.saveas(sys.argv[1])\n"
      "d = ezdxf.new('R2018')\nd.styles.add('NOTES', font='romans.shx')\n"
      "walls = d.layers.add('WALLS', color=2, lineweight=50)\nwalls.description = 'Outer'\n"
      "style = d.dimstyles.add('ARCH')\nstyle.dxf.dimtxt = 2.5\nstyle.dxf.dimdec = 2\n"
      "style.dxf.dimdsep = 44\nstyle.dxf.dimtxsty = 'NOTES'\n"
      "d.modelspace().add_line((0, 0), (1, 1), dxfattribs={'layer': 'WALLS'})\nd.saveas(sys.argv[2])\n");
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  const fs::path saved = setup / "out/plan.dxf";
  const fs::path script = setup / "read.py";
  nwtest::writeText(script, "import sys, ezdxf\ndoc = ezdxf.readfile(sys.argv[1])\n"
                            "walls = doc.layers.get('WALLS')\n"
                            "print(walls.dxf.color, walls.dxf.lineweight, walls.description)\n"
                            "style = doc.dimstyles.get('ARCH')\n"
                            "print(style.dxf.dimtxt, style.dxf.dimdec, style.dxf.dimdsep, style.dxf.dimtxsty)\n");
  const auto read = nwtest::runPython(script, {saved.string()});
  EXPECT_EQ(read.out, "4 50 Outer\n4.0 2 44 NOTES\n") << read.err;
  const auto again = setup.host({saved.string(), "-c", "QVSSYNCWITHFILE"},
                                "file \"" + (setup / "in/template.dxf").string() + "\"\n" + kShowComparison);
  EXPECT_EQ(again.exitCode, 0) << again.out << again.err;
  for (const char* kind : {"Layers", "Dimension Styles"})
    EXPECT_NE(again.out.find(std::string(kind) + "\n\tMissing : \n\n\tDifferent : \n\n"), std::string::npos)
        << kind << "\n" << again.out;
}

// A template's linetype whose embedded text holds a comma ("GAS, MAIN"), which the linetype
// definition text cannot hold: the linetype the sync adds carries the whole text on the
// template's text style, where it carried "GAS" on a style made for a font " MAIN", and the
// next comparison finds it alike instead of listing it again at every sync.
TEST(TemplateSyncE2E, ALinetypeWhoseTextHoldsACommaIsBroughtInWhole) {
  const nwtest::DefaultSetup setup;
  const auto run = SyncMadeDrawing(setup,
      "import sys, ezdxf\n"
      "t = ezdxf.new('R2018')\nt.styles.add('ROMANS', font='romans.shx')\n"
      "t.linetypes.add('GASLINE', pattern='A,.5,-.2,[\"GAS, MAIN\",ROMANS,S=.1,R=0.5,X=-0.1,Y=-.05],-.25',\n"
      "                description='Gas main')\nt.saveas(sys.argv[1])\n"
      "d = ezdxf.new('R2018')\nd.modelspace().add_line((0, 0), (1, 1))\nd.saveas(sys.argv[2])\n");
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("Linetypes\n\tMissing : \n\t1.GASLINE\n"), std::string::npos) << run.out;
  const fs::path saved = setup / "out/plan.dxf";
  const fs::path script = setup / "read.py";
  nwtest::writeText(script, "import sys, ezdxf\ndoc = ezdxf.readfile(sys.argv[1])\n"
                            "tags = doc.linetypes.get('GASLINE').pattern_tags.tags\n"
                            "print([t.value for t in tags if t.code in (9, 46, 50, 44, 45)])\n"
                            "handle = next(t.value for t in tags if t.code == 340)\n"
                            "print(doc.entitydb.get(handle).dxf.font)\n"
                            "print(sorted({style.dxf.font for style in doc.styles}))\n");
  const auto read = nwtest::runPython(script, {saved.string()});
  EXPECT_EQ(read.out, "[0.1, 0.5, -0.1, -0.05, 'GAS, MAIN']\nromans.shx\n['romans.shx', 'txt']\n")
      << read.err;
  const auto audit = nwtest::dxfAudit(saved);
  EXPECT_EQ(audit.exitCode, 0) << audit.out;
  const auto again = setup.host({saved.string(), "-c", "QVSSYNCWITHFILE"},
                                "file \"" + (setup / "in/template.dxf").string() + "\"\n" + kShowComparison);
  EXPECT_EQ(again.exitCode, 0) << again.out << again.err;
  EXPECT_NE(again.out.find("Linetypes\n\tMissing : \n\n\tDifferent : \n\n"), std::string::npos) << again.out;
}

// A template's layer on a linetype the template does not hold (a hand-edited file, its linetype
// renamed): the sync gives the drawing's new layer the template's other values and names the
// layer whose linetype it could not give, instead of claiming success while every later
// comparison lists the layer again; a layer whose linetype the template holds brings it along.
TEST(TemplateSyncE2E, ATemplateLayerOnALinetypeTheTemplateLacksIsNamedAsNotBroughtInWhole) {
  const nwtest::DefaultSetup setup;
  const auto run = SyncMadeDrawing(setup,
      "import sys, ezdxf\n"
      "t = ezdxf.new('R2018')\n"
      "t.linetypes.add('GONE', pattern=[0.5, 0.25, -0.25], description='Gone')\n"
      "t.linetypes.add('DASH2', pattern=[0.5, 0.25, -0.25], description='Dash')\n"
      "t.layers.add('WALLS', color=4, linetype='GONE')\nt.layers.add('DOORS', color=3, linetype='DASH2')\n"
      "t.saveas(sys.argv[1])\n"
      "text = open(sys.argv[1]).read().replace('\\nGONE\\n', '\\nKEPT\\n', 1)\n"
      "open(sys.argv[1], 'w').write(text)\n"
      "d = ezdxf.new('R2018')\nd.modelspace().add_line((0, 0), (1, 1))\nd.saveas(sys.argv[2])\n",
      "msgbox ok \"Layers: The template's layer WALLS names a linetype the template does not hold.\"\n");
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  const auto saved = nwtest::runPython(nwtest::sourceDir() / "tests/checks/dxf_entities.py", {(setup / "out/plan.dxf").string()});
  EXPECT_EQ(saved.exitCode, 0) << saved.out << saved.err;
  for (const char* layer : {"layer WALLS color=4 linetype=Continuous ", "layer DOORS color=3 linetype=DASH2 "})
    EXPECT_NE(saved.out.find(layer), std::string::npos) << layer << "\n" << saved.out;
}

// A template's multileader style whose content is a block of the template's own (TAG) and whose
// arrowhead is another (MYARROW): the sync brings both blocks along, so the style the drawing
// gains shows the template's block and arrowhead, where it named no block and the default
// arrowhead and every later comparison listed it again.
TEST(TemplateSyncE2E, AMultileaderStyleBringsItsContentBlockAndArrowheadAlong) {
  const nwtest::DefaultSetup setup;
  const auto run = SyncMadeDrawing(setup,
      "import sys, ezdxf\n"
      "t = ezdxf.new('R2018')\ntag = t.blocks.new('TAG')\ntag.add_circle((0, 0), 1)\n"
      "arrow = t.blocks.new('MYARROW')\narrow.add_line((-1, 0), (0, 0))\n"
      "style = t.mleader_styles.duplicate_entry('Standard', 'CALLOUT')\nstyle.dxf.content_type = 1\n"
      "style.dxf.block_record_handle = tag.block_record.dxf.handle\n"
      "style.dxf.arrow_head_handle = arrow.block_record.dxf.handle\nt.saveas(sys.argv[1])\n"
      "d = ezdxf.new('R2018')\nd.modelspace().add_line((0, 0), (1, 1))\nd.saveas(sys.argv[2])\n");
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  const fs::path saved = setup / "out/plan.dxf";
  const fs::path script = setup / "read.py";
  nwtest::writeText(script, "import sys, ezdxf\ndoc = ezdxf.readfile(sys.argv[1])\n"
                            "style = doc.mleader_styles.get('CALLOUT')\n"
                            "for key in ('block_record_handle', 'arrow_head_handle'):\n"
                            "    record = doc.entitydb.get(style.dxf.get(key))\n"
                            "    name = record.dxf.name if record is not None else None\n"
                            "    print(name, sorted(e.dxftype() for e in doc.blocks.get(name)) if name else None)\n");
  const auto read = nwtest::runPython(script, {saved.string()});
  EXPECT_EQ(read.out, "TAG ['CIRCLE']\nMYARROW ['LINE']\n") << read.err;
  const auto audit = nwtest::dxfAudit(saved);
  EXPECT_EQ(audit.exitCode, 0) << audit.out;
  const auto again = setup.host({saved.string(), "-c", "QVSSYNCWITHFILE"},
                                "file \"" + (setup / "in/template.dxf").string() + "\"\n" + kShowComparison);
  EXPECT_EQ(again.exitCode, 0) << again.out << again.err;
  EXPECT_NE(again.out.find("MLeader styles\n\tMissing : \n\n\tDifferent : \n\n"), std::string::npos) << again.out;
}

}  // namespace
