// The drawing-settings checks and fixes as a user meets them from the default set-up, on
// drawings written with ezdxf: what the checks list and count, and what a fix changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/checkscripts.h"
#include "tests/support/defaultsetup.h"
#include "tests/support/pgstandard.h"

namespace {

namespace fs = std::filesystem;

// in/<name>: a drawing of the given layers ("NAME|COLOR|LINETYPE|LINEWEIGHT|DESCRIPTION") with the
// standard's linetypes.
fs::path LayersDrawing(const nwtest::DefaultSetup& setup, const std::string& name, std::vector<std::string> layers) {
  const fs::path drawing = setup / "in" / name;
  fs::create_directories(drawing.parent_path());
  layers.insert(layers.begin(), drawing.string());
  const auto made = nwtest::runPython(nwtest::sourceDir() / "tests/checks/settings_layers_dxf.py", layers);
  EXPECT_EQ(made.exitCode, 0) << made.out << made.err;
  return drawing;
}

// The quick check's four faulty counts (layers, line types, text styles, dimension styles) as the
// results window shows them.
std::string FaultyCounts(int layers, int linetypes, int textStyles, int dimStyles) {
  return "\\r\\n\\r\\n\\r\\n\\r\\n\\r\\n\\r\\n" + std::to_string(layers) + "\\r\\n" + std::to_string(linetypes) + "\\r\\n" +
         std::to_string(textStyles) + "\\r\\n" + std::to_string(dimStyles) + "\\r\\n\"";
}

// Runs `makeSource` (Python with sys and ezdxf, saving the standard's source drawing as
// sys.argv[1]), memorises the standard from it, and makes in/dimension.dxf, in/leader.dxf and
// in/r12.dxf (read from R12), whose dimension style ARCH and multileader style CALLOUT differ.
void MemoriseStandardAndMakePlans(const nwtest::DefaultSetup& setup, const std::string& makeSource) {
  const fs::path script = setup / "make.py", source = setup / "in/source.dxf";
  nwtest::writeText(script,
                    "import sys, ezdxf\n" + makeSource +
                        "plan = ezdxf.new('R2018')\nplan.dimstyles.add('ARCH').dxf.dimtxt = 5.0\n"
                        "plan.modelspace().add_line((0, 0), (1, 1))\nplan.saveas(sys.argv[2])\n"
                        "plan = ezdxf.new('R2018')\n"
                        "plan.mleader_styles.duplicate_entry('Standard', 'CALLOUT').dxf.char_height = 7.0\n"
                        "plan.modelspace().add_line((0, 0), (1, 1))\nplan.saveas(sys.argv[3])\n"
                        "plan = ezdxf.new('R12')\nplan.dimstyles.add('ARCH').dxf.dimtxt = 5.0\n"
                        "plan.modelspace().add_line((0, 0), (1, 1))\nplan.saveas(sys.argv[4])\n");
  fs::create_directories(source.parent_path());
  const auto made = nwtest::runPython(script, {source.string(), (setup / "in/dimension.dxf").string(),
                                               (setup / "in/leader.dxf").string(), (setup / "in/r12.dxf").string()});
  ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
  setup.memoriseStandardFrom(source);
}

std::string QuickCheck(const nwtest::DefaultSetup& setup, const fs::path& drawing) {
  const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSQUICKCHECK", drawing.string()},
                              setup.loginAnswers() + "window 4337\nshow\nclick IDOK\n");
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  return run.out;
}

// Batch conform's Fix Layers and Styles over the drawing, saved into out/; the results window shown.
// A drawing whose elements all conform leaves nothing to conform: the run first says it is done.
// `failure`: the answers to the box of a run whose fixes failed in part; the run then fails.
std::string FixLayersAndStyles(const nwtest::DefaultSetup& setup, const fs::path& drawing, bool allConform = false,
                               const std::string& failure = "") {
  const auto run = setup.host({"--save-as", (setup / "out").string(), "-c", "QVSDBCONNECT", "-c",
                               "QVSBATCHCONFORM\ncurrentdwg", drawing.string()},
                              setup.loginAnswers("admin") +
                                  "window 4003\nclick IDOK\nwindow 218\ncheck 4721\nclick IDOK\n" + failure +
                                  (allConform ? "msgbox ok \"Batch Conform : Done !!!\"\n" : "") +
                                  "window 5515\nshow\nclick IDCANCEL\n");
  EXPECT_EQ(run.exitCode != 0, !failure.empty()) << run.out << run.err;
  return run.out;
}

// Conform's Start checks the layers against the standard and lists each faulty layer's lines in
// its question. Where one layer's name ends another's (WALLS, EXT-WALLS), each line is still
// listed: a line is left out only when the very same line is there already.
TEST(DrawingSettingsE2E, ConformListsEveryFaultyLayerWhateverItsName) {
  const nwtest::DefaultSetup setup;
  // EXT-WALLS before WALLS in the standard.
  setup.standardsSql(
      "DELETE FROM Layers_Demo WHERE Layer = 'WALLS';"
      "INSERT INTO Layers_Demo VALUES('EXT-WALLS',6,'External walls',8,1,50,'DASHED',0,0,'',0,0,1,0,0,1,'');"
      "INSERT INTO Layers_Demo VALUES('WALLS',1,'Walls',8,1,50,'DASHED',0,0,'',0,0,1,0,0,1,'');");
  const fs::path drawing =
      LayersDrawing(setup, "walls.dxf", {"WALLS|1|DASHED|50|Inner", "EXT-WALLS|1|DASHED|50|Outer"});
  const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSCONFORM", drawing.string()},
                              setup.loginAnswers("admin") +
                                  "window 4003\nclick IDOK\nwindow 4012\nclick 3\nwindow 4088\nshow\n"
                                  "click IDCANCEL\nwindow 4012\nclose\n");
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  // The question's edit as shown, its line breaks escaped.
  EXPECT_NE(run.out.find("incorrect settings for 2 layers.  \\r\\nThe errors are listed below.\\r\\n\\r\\n "
                         "Do you wish to fix these problems now?\\r\\n\\r\\n"
                         "EXT-WALLS : Wrong layer description.\\r\\nWALLS : Wrong layer description.\\r\\n\""),
            std::string::npos)
      << run.out;
}

// A standard row holding a value no layer can hold (a colour beyond 255 or by block, a lineweight
// between the standard ones): the fix leaves that value as the drawing has it, names the layer and
// the value and fails the run, instead of writing white or the odd weight and counting the layer
// fixed while the check still finds it faulty.
TEST(DrawingSettingsE2E, AStandardLayerValueNoLayerCanHoldIsNamedAndNotCountedFixed) {
  const nwtest::DefaultSetup setup;
  setup.standardsSql("UPDATE Layers_Demo SET Color = 300 WHERE Layer = 'WALLS';"
                     "UPDATE Layers_Demo SET Color = 0 WHERE Layer = 'BOUNDARY';"
                     "UPDATE Layers_Demo SET Lineweight = 26 WHERE Layer = 'NOTES';");
  const fs::path drawing = LayersDrawing(setup, "plan.dxf",
                                         {"WALLS|2|DASHED|50|Walls", "BOUNDARY|4|HIDDEN|35|Boundaries",
                                          "NOTES|5|Continuous|30|Notes"});
  EXPECT_NE(QuickCheck(setup, drawing).find(FaultyCounts(3, 0, 0, 0)), std::string::npos);
  const fs::path entities = nwtest::sourceDir() / "tests/checks/dxf_entities.py";
  const auto before = nwtest::runPython(entities, {drawing.string()});
  const std::string fix =
      FixLayersAndStyles(setup, drawing, false, "msgbox ok \"Batch Conform : Error during processing\"\n");
  for (const char* named : {"Could not fix layer WALLS: the standard's colour 300 is no colour a layer can hold.",
                            "Could not fix layer BOUNDARY: the standard's colour 0 is no colour a layer can hold.",
                            "Could not fix layer NOTES: the standard's lineweight 26 is no lineweight a layer can hold."})
    EXPECT_NE(fix.find(named), std::string::npos) << named << "\n" << fix;
  // The failed run saves nothing: the drawing stays as the user left it.
  EXPECT_FALSE(fs::exists(setup / "out/plan.dxf"));
  const auto after = nwtest::runPython(entities, {drawing.string()});
  ASSERT_EQ(after.exitCode, 0) << after.out << after.err;
  EXPECT_EQ(after.out, before.out);
  // Conform's Start fixes the same way after the user's Yes, and names what it could not fix.
  const auto conform = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSCONFORM", drawing.string()},
                                  setup.loginAnswers("admin") +
                                      "window 4003\nclick IDOK\nwindow 4012\nclick 3\nwindow 4088\nclick IDOK\n"
                                      "msgbox ok \"Could not fix layer\"\nwindow 4012\nclose\n");
  EXPECT_EQ(conform.exitCode, 1) << conform.out << conform.err;
  EXPECT_NE(conform.err.find("Could not fix layer WALLS: the standard's colour 300"), std::string::npos) << conform.err;
}

// The same for text styles whose standard row holds a width factor of 0, an obliquing angle of 89
// degrees or a negative height: each is named with its value and not counted fixed, and the
// drawing's styles keep their own values.
TEST(DrawingSettingsE2E, AStandardTextStyleValueNoStyleCanHoldIsNamedAndNotCountedFixed) {
  const nwtest::DefaultSetup setup;
  setup.standardsSql("UPDATE Txtstyles_Demo SET XSCALE = 0 WHERE NAME = 'NOTES';"
                     "INSERT INTO Txtstyles_Demo VALUES('TITLE',0,'DejaVuSans.ttf','',0,0,0,'DejaVu Sans',0,0,0,34,89,0,1);"
                     "INSERT INTO Txtstyles_Demo VALUES('LABEL',0,'DejaVuSans.ttf','',0,0,0,'DejaVu Sans',0,0,0,34,0,-1,1);");
  const fs::path drawing = setup / "in/styles.dxf";
  const auto made = setup.python("make.py",
                                 "import sys, ezdxf\ndoc = ezdxf.new('R2018')\n"
                                 "for name in ('NOTES', 'TITLE', 'LABEL'):\n"
                                 "    doc.styles.add(name, font='txt.shx').dxf.width = 1.3\n"
                                 "doc.modelspace().add_text('a', dxfattribs={'style': 'NOTES'})\n"
                                 "doc.saveas(sys.argv[1])\n",
                                 {drawing.string()});
  ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
  EXPECT_NE(QuickCheck(setup, drawing).find(FaultyCounts(0, 0, 3, 0)), std::string::npos);
  const std::string fix =
      FixLayersAndStyles(setup, drawing, false, "msgbox ok \"Batch Conform : Error during processing\"\n");
  for (const char* named :
       {"Could not fix text style NOTES: the standard's width factor 0 is no value a text style can hold.",
        "Could not fix text style TITLE: the standard's obliquing angle 89 is no value a text style can hold.",
        "Could not fix text style LABEL: the standard's height -1 is no value a text style can hold."})
    EXPECT_NE(fix.find(named), std::string::npos) << named << "\n" << fix;
  EXPECT_FALSE(fs::exists(setup / "out/styles.dxf"));
}

// Batch conform's Fix Layers and Styles changes what the settings check finds faulty and counts
// what it changed: the quick check finds one faulty layer (NOTES is off), the fix counts one fixed
// layer, and a description that differs from the standard's only in case (boundaries), which the
// check accepts, stays as the user wrote it. The saved drawing is read back with ezdxf.
TEST(DrawingSettingsE2E, FixingLayersChangesAndCountsWhatTheCheckFindsFaulty) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = LayersDrawing(setup, "plan.dxf",
                                         {"WALLS|1|DASHED|50|Walls", "BOUNDARY|3|HIDDEN|35|boundaries",
                                          "NOTES|-5|Continuous|25|Notes"});
  const std::string check = QuickCheck(setup, drawing);
  EXPECT_NE(check.find(FaultyCounts(1, 0, 0, 0)), std::string::npos) << check;
  const std::string fix = FixLayersAndStyles(setup, drawing);
  EXPECT_NE(fix.find("plan.dxf\" | \"\" | \"\" | \"\" | \"\" | \"\" | \"\" | \"1\" | \"\""), std::string::npos) << fix;
  const auto before = nwtest::runPython(nwtest::sourceDir() / "tests/checks/dxf_entities.py", {drawing.string()});
  const auto after =
      nwtest::runPython(nwtest::sourceDir() / "tests/checks/dxf_entities.py", {(setup / "out/plan.dxf").string()});
  ASSERT_EQ(after.exitCode, 0) << after.out << after.err;
  std::string expected = before.out;
  const std::string off = "layer NOTES color=-5 ";
  ASSERT_NE(expected.find(off), std::string::npos) << expected;
  expected.replace(expected.find(off), off.size(), "layer NOTES color=5 ");
  EXPECT_EQ(after.out, expected);
}

// A drawing's text style spelled "notes" is the standard's NOTES (the drawing's tables find names
// without case, so the drafting tools use it for NOTES): the quick check finds it faulty when its
// font is not the standard's, and the fix gives it the standard's font, keeping its spelling.
TEST(DrawingSettingsE2E, AStyleSpelledInAnotherCaseIsCheckedAndFixedAsTheStandards) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup / "in/notes.dxf";
  fs::create_directories(drawing.parent_path());
  const fs::path script = setup / "make_notes.py";
  nwtest::writeText(script,
                    "import sys, ezdxf\ndoc = ezdxf.new('R2018')\n"
                    "doc.styles.add('notes', font='arial.ttf').dxf.height = 2.5\n"
                    "doc.modelspace().add_text('x', dxfattribs={'style': 'notes'})\ndoc.saveas(sys.argv[1])\n");
  const auto made = nwtest::runPython(script, {drawing.string()});
  ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
  const std::string check = QuickCheck(setup, drawing);
  EXPECT_NE(check.find(FaultyCounts(0, 0, 1, 0)), std::string::npos) << check;

  const std::string fix = FixLayersAndStyles(setup, drawing);
  EXPECT_NE(fix.find("notes.dxf\" | \"\" | \"\" | \"\" | \"\" | \"\" | \"\" | \"\" | \"\" | \"1\" | \"\""),
            std::string::npos)
      << fix;
  const fs::path fixed = setup / "out/notes.dxf";
  nwtest::writeText(script, "import sys, ezdxf\nfor s in ezdxf.readfile(sys.argv[1]).styles:\n"
                            "    print(s.dxf.name, s.dxf.font, s.dxf.height)\n");
  const auto styles = nwtest::runPython(script, {fixed.string()});
  EXPECT_NE(styles.out.find("notes DejaVuSans.ttf 0.0\n"), std::string::npos) << styles.out << styles.err;
  EXPECT_NE(QuickCheck(setup, fixed).find(FaultyCounts(0, 0, 0, 0)), std::string::npos);
}

// A dimension style and a multileader style whose text style the drawing lacks: Fix Layers and
// Styles brings the text style from the same standard before it writes each style, so the fixed
// styles name it (rather than falling back on Standard, or on none, and staying faulty). The standard's styles are memorised from a
// drawing through the Feature Table Manager; the fixed drawing is read back with ezdxf and checked
// again.
TEST(DrawingSettingsE2E, FixingAStyleBringsItsTextStyleAlong) {
  const nwtest::DefaultSetup setup;
  const fs::path script = setup / "make.py";
  // The source of the standard, and one drawing of each kind whose style differs and lacks TITLE.
  MemoriseStandardAndMakePlans(setup,
                    "source = ezdxf.new('R2018')\n"
                    "title = source.styles.add('TITLE', font='DejaVuSans.ttf')\ntitle.dxf.height = 5.0\n"
                    "style = source.dimstyles.add('ARCH')\nstyle.dxf.dimtxsty = 'TITLE'\nstyle.dxf.dimtxt = 3.5\n"
                    "leader = source.mleader_styles.duplicate_entry('Standard', 'CALLOUT')\n"
                    "leader.dxf.text_style_handle = title.dxf.handle\nleader.dxf.char_height = 3.5\n"
                    "source.saveas(sys.argv[1])\n");
  if (HasFatalFailure()) return;
  EXPECT_EQ(setup.standardsSql("SELECT NAME, DIMTXSTY FROM Dimstyles_Demo WHERE NAME = 'ARCH';"
                               "SELECT NAME, TEXTSTYLEID FROM Mleaderstyles_Demo WHERE NAME = 'CALLOUT';"),
            "ARCH|TITLE\nCALLOUT|TITLE\n");

  struct Case {
    const char* drawing;
    std::string fixedCounts;  // the results row's fixed dimension and multileader styles
    const char* read;         // the fixed style's text style and text height, as ezdxf reads them
  };
  const Case cases[] = {
      {"dimension.dxf", "\"1\" | \"\" | \"\"",
       "style = doc.dimstyles.get('ARCH')\nprint(style.dxf.dimtxsty, style.dxf.dimtxt)\n"},
      {"leader.dxf", "\"\" | \"1\" | \"\"",
       "style = doc.mleader_styles.get('CALLOUT')\n"
       "print(doc.entitydb.get(style.dxf.text_style_handle).dxf.name, style.dxf.char_height)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drawing);
    const std::string fix = FixLayersAndStyles(setup, setup / "in" / c.drawing, true);
    EXPECT_NE(fix.find(std::string(c.drawing) + "\" | \"\" | \"\" | \"\" | \"\" | \"\" | \"\" | \"\" | \"\" | \"\" | " +
                       c.fixedCounts),
              std::string::npos)
        << fix;
    nwtest::writeText(script, std::string("import sys, ezdxf\ndoc = ezdxf.readfile(sys.argv[1])\n") + c.read +
                                  "title = doc.styles.get('TITLE')\nprint(title.dxf.font, title.dxf.height)\n");
    const auto read = nwtest::runPython(script, {(setup / "out" / c.drawing).string()});
    EXPECT_EQ(read.out, "TITLE 3.5\nDejaVuSans.ttf 5.0\n") << read.err;
  }
  // The dimension style, faulty before, is right after the fix.
  EXPECT_NE(QuickCheck(setup, setup / "in/dimension.dxf").find(FaultyCounts(0, 0, 0, 1)), std::string::npos);
  EXPECT_NE(QuickCheck(setup, setup / "out/dimension.dxf").find(FaultyCounts(0, 0, 0, 0)), std::string::npos);
}

// A dimension style that names no text style (ezdxf writes none) uses the drawing's Standard one:
// memorised so, fixed so and checked so, the quick check finds the fixed style right, also where
// the standard holds no text style for it.
TEST(DrawingSettingsE2E, AStyleWithoutATextStyleIsRightOnceFixed) {
  const nwtest::DefaultSetup setup;
  const fs::path script = setup / "make.py";
  MemoriseStandardAndMakePlans(setup,
                               "source = ezdxf.new('R2018')\nsource.dimstyles.add('ARCH').dxf.dimtxt = 3.5\n"
                               "source.saveas(sys.argv[1])\n");
  if (HasFatalFailure()) return;
  EXPECT_EQ(setup.standardsSql("SELECT NAME, DIMTXSTY FROM Dimstyles_Demo WHERE NAME = 'ARCH';"), "ARCH|Standard\n");
  nwtest::writeText(script, "import sys, ezdxf\nstyle = ezdxf.readfile(sys.argv[1]).dimstyles.get('ARCH')\n"
                            "print(style.dxf.dimtxsty, style.dxf.dimtxt)\n");
  struct Case {
    const char* name;
    const char* change;  // SQL run on the standard before the fix
  };
  const Case cases[] = {{"as memorised", ""},
                        {"stored without a text style", "UPDATE Dimstyles_Demo SET DIMTXSTY = '' WHERE NAME = 'ARCH';"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (*c.change) setup.standardsSql(c.change);
    const std::string fix = FixLayersAndStyles(setup, setup / "in/dimension.dxf", true);
    EXPECT_NE(fix.find("dimension.dxf\" | \"\" | \"\" | \"\" | \"\" | \"\" | \"\" | \"\" | \"\" | \"\" | \"1\" | \"\""),
              std::string::npos)
        << fix;
    const auto read = nwtest::runPython(script, {(setup / "out/dimension.dxf").string()});
    EXPECT_EQ(read.out, "Standard 3.5\n") << read.err;
    EXPECT_NE(QuickCheck(setup, setup / "in/dimension.dxf").find(FaultyCounts(0, 0, 0, 1)), std::string::npos);
    EXPECT_NE(QuickCheck(setup, setup / "out/dimension.dxf").find(FaultyCounts(0, 0, 0, 0)), std::string::npos);
  }
}

// A dimension style whose linetypes (DIMLTYPE, DIMLTEX1) and built-in arrowheads (DIMBLK,
// DIMBLK2) the drawing lacks, and a multileader style whose leader linetype and arrowhead it lacks:
// Fix Layers and Styles brings the linetype from the same standard and makes the arrowheads'
// blocks, so each fixed style names them (not none and the default arrowhead, still faulty) and
// the saved drawing names nothing it lacks: ezdxf's strict audit is clean and LibreCAD converts
// it; the quick check finds the dimension style right.
TEST(DrawingSettingsE2E, FixingAStyleBringsItsLinetypesAndArrowheadsAlong) {
  const nwtest::DefaultSetup setup;
  const fs::path script = setup / "make.py";
  MemoriseStandardAndMakePlans(setup,
                    "source = ezdxf.new('R2018')\n"
                    "dash = source.linetypes.add('DIMDASH', pattern=[0.5, 0.25, -0.25], description='Dim dash __ __')\n"
                    "style = source.dimstyles.add('ARCH')\nstyle.dxf.dimtxt = 3.5\n"
                    "style.dxf.dimtxsty = 'Standard'\nstyle.set_arrows(blk='ARCHTICK', blk2='DOT')\n"
                    "style.dxf.dimltype = 'DIMDASH'\nstyle.dxf.dimltex1 = 'DIMDASH'\n"
                    "leader = source.mleader_styles.duplicate_entry('Standard', 'CALLOUT')\n"
                    "leader.dxf.leader_linetype_handle = dash.dxf.handle\nleader.dxf.char_height = 3.5\n"
                    "leader.dxf.arrow_head_handle = source.blocks.get('_DOT').block_record_handle\n"
                    "source.saveas(sys.argv[1])\n");
  if (HasFatalFailure()) return;

  struct Case {
    const char* drawing;
    std::string fixedCounts;  // the results row's fixed dimension and multileader styles
    const char* read;         // the fixed style's linetypes and arrowheads, as ezdxf reads them
    const char* expected;
  };
  const Case cases[] = {
      {"dimension.dxf", "\"1\" | \"\"",
       "style = doc.dimstyles.get('ARCH')\n"
       "for name in ('dimltype', 'dimltex1', 'dimblk', 'dimblk2'):\n"
       "    print(name, style.dxf.get(name))\n",
       "dimltype DIMDASH\ndimltex1 DIMDASH\ndimblk _ARCHTICK\ndimblk2 _DOT\n"},
      // A drawing read from R12, whose styles name their arrowheads in R12's way too (its
      // Standard differs from the standard's as well).
      {"r12.dxf", "\"2\" | \"\"",
       "style = doc.dimstyles.get('ARCH')\n"
       "for name in ('dimltype', 'dimltex1', 'dimblk', 'dimblk2'):\n"
       "    print(name, style.dxf.get(name))\n",
       "dimltype DIMDASH\ndimltex1 DIMDASH\ndimblk _ARCHTICK\ndimblk2 _DOT\n"},
      {"leader.dxf", "\"\" | \"1\"",
       "style = doc.mleader_styles.get('CALLOUT')\n"
       "for name in ('leader_linetype_handle', 'arrow_head_handle'):\n"
       "    print(name, doc.entitydb.get(style.dxf.get(name, '0')).dxf.name)\n",
       "leader_linetype_handle DIMDASH\narrow_head_handle _DOT\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drawing);
    const std::string fix = FixLayersAndStyles(setup, setup / "in" / c.drawing, true);
    EXPECT_NE(fix.find(std::string(c.drawing) + "\" | \"\" | \"\" | \"\" | \"\" | \"\" | \"\" | \"\" | \"\" | \"\" | " +
                       c.fixedCounts),
              std::string::npos)
        << fix;
    const fs::path fixed = setup / "out" / c.drawing;
    nwtest::writeText(script, std::string("import sys, ezdxf\ndoc = ezdxf.readfile(sys.argv[1])\n") + c.read +
                                  "print('DIMDASH', doc.linetypes.get('DIMDASH').dxf.description)\n"
                                  "for block in doc.blocks:\n"
                                  "    if block.name.startswith('_'):\n"
                                  "        print(block.name, sorted(e.dxftype() for e in block))\n");
    const auto read = nwtest::runPython(script, {fixed.string()});
    EXPECT_EQ(read.out, std::string(c.expected) + "DIMDASH Dim dash __ __\n" +
                            (c.drawing != std::string("leader.dxf") ? "_ARCHTICK ['LWPOLYLINE']\n" : "") +
                            "_DOT ['LINE', 'LWPOLYLINE']\n")
        << read.err;
    const auto audit = nwtest::dxfAudit(fixed);
    EXPECT_EQ(audit.exitCode, 0) << audit.out;
    const fs::path pdf = fs::path(fixed).replace_extension(".pdf");
    const auto converted = nwtest::librecadPdf(fixed, pdf);
    EXPECT_EQ(converted.exitCode, 0) << converted.out << converted.err;
    EXPECT_TRUE(fs::exists(pdf));
  }
  EXPECT_NE(QuickCheck(setup, setup / "out/dimension.dxf").find(FaultyCounts(0, 0, 0, 0)), std::string::npos);
}

// A dimension style and a multileader style whose arrowhead is a block of the user's (TICK), which
// the drawing lacks: the standard holds no block definitions, so Fix Layers and Styles takes the
// block from the drawing the standard was memorised from. When that drawing no longer reads, the
// style is left as it was, named as not fixed, not counted fixed with the default arrowhead.
TEST(DrawingSettingsE2E, AStyleWhoseArrowheadIsAUserBlockTakesItFromTheStandardsDrawingOrIsNotFixed) {
  const nwtest::DefaultSetup setup;
  const fs::path script = setup / "make.py";
  MemoriseStandardAndMakePlans(setup,
                               "source = ezdxf.new('R2018')\n"
                               "tick = source.blocks.new('TICK')\ntick.add_line((-0.5, -0.5), (0.5, 0.5))\n"
                               "style = source.dimstyles.add('ARCH')\nstyle.dxf.dimtxt = 3.5\n"
                               "style.dxf.dimtxsty = 'Standard'\nstyle.set_arrows(blk='TICK')\n"
                               "leader = source.mleader_styles.duplicate_entry('Standard', 'CALLOUT')\n"
                               "leader.dxf.char_height = 3.5\n"
                               "leader.dxf.arrow_head_handle = tick.block_record_handle\n"
                               "source.saveas(sys.argv[1])\n");
  if (HasFatalFailure()) return;
  EXPECT_EQ(setup.standardsSql("SELECT DIMBLK FROM Dimstyles_Demo WHERE NAME = 'ARCH';"
                               "SELECT ARROWSYMBOLID FROM Mleaderstyles_Demo WHERE NAME = 'CALLOUT';"),
            "TICK\nTICK\n");

  struct Case {
    const char* drawing;
    const char* kind;         // the style's kind as the failure names it
    const char* name;
    std::string fixedCounts;  // the results row's fixed dimension and multileader styles
    const char* read;         // the style's arrowhead and text height, as ezdxf reads them
  };
  const Case cases[] = {
      {"dimension.dxf", "dimension style", "ARCH", "\"1\" | \"\"",
       "style = doc.dimstyles.get('ARCH')\nprint(style.dxf.get('dimblk'), style.dxf.dimtxt)\n"},
      {"leader.dxf", "multileader style", "CALLOUT", "\"\" | \"1\"",
       "style = doc.mleader_styles.get('CALLOUT')\n"
       "arrow = doc.entitydb.get(style.dxf.get('arrow_head_handle', '0'))\n"
       "print(arrow.dxf.name if arrow else None, style.dxf.char_height)\n"},
  };
  for (const bool sourceThere : {true, false}) {
    if (!sourceThere) {
      // The memorised drawing no longer reads, while its file date is the one the standard holds.
      nwtest::writeText(script, "import os, sys\nstat = os.stat(sys.argv[1])\nopen(sys.argv[1], 'w').write('0\\n')\n"
                                "os.utime(sys.argv[1], ns=(stat.st_atime_ns, stat.st_mtime_ns))\n");
      const auto broken = nwtest::runPython(script, {(setup / "in/source.dxf").string()});
      ASSERT_EQ(broken.exitCode, 0) << broken.err;
    }
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.drawing) + (sourceThere ? ", memorised drawing there" : ", memorised drawing unreadable"));
      fs::remove_all(setup / "out");
      const std::string fix = FixLayersAndStyles(setup, setup / "in" / c.drawing, true,
                                                 sourceThere ? "" : "msgbox ok \"Batch Conform : Error during processing\"\n");
      const fs::path fixed = setup / "out" / c.drawing;
      nwtest::writeText(script, std::string("import sys, ezdxf\ndoc = ezdxf.readfile(sys.argv[1])\n") + c.read +
                                    "print(sorted(e.dxftype() for e in doc.blocks.get('TICK') or []))\n");
      if (sourceThere) {
        EXPECT_NE(fix.find(std::string(c.drawing) + "\" | \"\" | \"\" | \"\" | \"\" | \"\" | \"\" | \"\" | \"\" | \"\" | " +
                           c.fixedCounts),
                  std::string::npos)
            << fix;
        const auto read = nwtest::runPython(script, {fixed.string()});
        EXPECT_EQ(read.out, "TICK 3.5\n['LINE']\n") << read.err;
        const auto audit = nwtest::dxfAudit(fixed);
        EXPECT_EQ(audit.exitCode, 0) << audit.out;
        if (c.drawing == std::string("dimension.dxf")) {
          EXPECT_NE(QuickCheck(setup, setup / "in" / c.drawing).find(FaultyCounts(0, 0, 0, 1)), std::string::npos);
          EXPECT_NE(QuickCheck(setup, fixed).find(FaultyCounts(0, 0, 0, 0)), std::string::npos);
        }
      } else {
        EXPECT_NE(fix.find(std::string("Could not fix ") + c.kind + " " + c.name + ": an arrowhead block it names"),
                  std::string::npos)
            << fix;
        EXPECT_EQ(fix.find(std::string(c.drawing) + "\" | \"\" | \"\" | \"\" | \"\" | \"\" | \"\" | \"\" | \"\" | \"\" | " +
                           c.fixedCounts),
                  std::string::npos)
            << fix;
      }
    }
  }
  // Conform's Start fixes the same way after the user's Yes, and says what it could not fix.
  const auto conform = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSCONFORM", (setup / "in/dimension.dxf").string()},
                                  setup.loginAnswers("admin") +
                                      "window 4003\nclick IDOK\nwindow 4012\nclick 3\nwindow 4088\nclick IDOK\n"
                                      "msgbox ok \"Could not fix dimension style ARCH\"\nwindow 4012\nclose\n");
  EXPECT_EQ(conform.exitCode, 1) << conform.out << conform.err;
  EXPECT_NE(conform.err.find("Could not fix dimension style ARCH: an arrowhead block"), std::string::npos)
      << conform.err;
}

// A dimension style read from R12 names its arrowhead by the block's name (ARCH: "OPEN", the
// built-in open arrowhead, whose block "_OPEN" the drawing holds): the editor's drawing import
// memorises that arrowhead, and the quick check finds the style right against a standard holding
// it (as one memorised from a later version does).
TEST(DrawingSettingsE2E, TheArrowheadAnR12StyleNamesIsTheOneMemorisedAndChecked) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup / "in/r12.dxf";
  const auto made = setup.python("make.py",
                                 "import sys, ezdxf\ndoc = ezdxf.new('R12')\n"
                                 "doc.dimstyles.add('ARCH').dxf.dimblk = 'OPEN'\n"
                                 "doc.modelspace().add_linear_dim(base=(0, 5), p1=(0, 0), p2=(10, 0), dimstyle='ARCH').render()\n"
                                 "doc.saveas(sys.argv[1])\n",
                                 {drawing.string()});
  ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
  setup.memoriseStandardFrom(drawing);
  EXPECT_EQ(setup.standardsSql("SELECT NAME, DIMBLK, DIMBLK1, DIMBLK2 FROM Dimstyles_Demo WHERE NAME = 'ARCH';"),
            "ARCH|_OPEN|.|.\n");
  setup.standardsSql("UPDATE Dimstyles_Demo SET DIMBLK = '_OPEN' WHERE NAME = 'ARCH';");
  const std::string check = QuickCheck(setup, drawing);
  EXPECT_NE(check.find(FaultyCounts(0, 0, 0, 0)), std::string::npos) << check;
}

// A dimension style changed in the standard by another program, which leaves the history as it
// was, is seen by the next quick check however soon it comes (the style cache is read again),
// and so is the change put back; on SQLite and on PostgreSQL alike.
TEST(DrawingSettingsE2E, AStyleChangedOutsideTheSystemIsSeenByTheNextQuickCheck) {
  const nwtest::DefaultSetup sqlite, postgres;
  std::optional<nwtest::PostgresStandard> standard;
  const auto reason = nwtest::pgUnavailableReason();
  if (!reason) standard.emplace(postgres);
  for (const nwtest::DefaultSetup* setup : {&sqlite, &postgres}) {
    const bool onPostgres = setup == &postgres;
    if (onPostgres && reason) GTEST_SKIP() << *reason;
    SCOPED_TRACE(onPostgres ? "postgres" : "sqlite");
    MemoriseStandardAndMakePlans(*setup, "source = ezdxf.new('R2018')\nsource.dimstyles.add('ARCH').dxf.dimtxt = 5.0\n"
                                         "source.saveas(sys.argv[1])\n");
    if (HasFatalFailure()) return;
    const auto dump = [&] { return onPostgres ? standard->dump() : nwtest::standardsDump(*setup); };
    const auto history = [](const std::string& all) {
      std::string kept;
      std::istringstream lines(all);
      for (std::string line; std::getline(lines, line);)
        if (line.starts_with("itable_demo:")) kept += line + "\n";
      return kept;
    };
    const std::string before = history(dump());
    ASSERT_FALSE(before.empty());
    struct Case {
      const char* name;
      const char* change;  // an update of ARCH's text height, or none
      int faultyDimStyles;
    };
    const Case cases[] = {{"as memorised", "", 0}, {"text height changed", "2.5", 1}, {"changed back", "5.0", 0}};
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      if (*c.change) {
        const std::string sql = std::string("UPDATE \"Dimstyles_Demo\" SET \"DIMTXT\" = ") + c.change +
                                " WHERE \"NAME\" = 'ARCH';";
        if (onPostgres) standard->psql(sql);
        else setup->standardsSql(sql);
      }
      const std::string check = QuickCheck(*setup, *setup / "in/dimension.dxf");
      EXPECT_NE(check.find(FaultyCounts(0, 0, 0, c.faultyDimStyles)), std::string::npos) << check;
    }
    EXPECT_EQ(history(dump()), before);
  }
}
// A multileader style whose content is a block of the user's (TAG), which the drawing lacks:
// Fix Layers and Styles takes the block from the drawing the standard was memorised from, as it
// takes an arrowhead, so the fixed style shows TAG, where it was written naming no block.
TEST(DrawingSettingsE2E, AMultileaderStyleFixedTakesItsContentBlockFromTheStandardsDrawing) {
  const nwtest::DefaultSetup setup;
  MemoriseStandardAndMakePlans(setup,
                               "source = ezdxf.new('R2018')\ntag = source.blocks.new('TAG')\n"
                               "tag.add_circle((0, 0), 1)\n"
                               "leader = source.mleader_styles.duplicate_entry('Standard', 'CALLOUT')\n"
                               "leader.dxf.char_height = 3.5\nleader.dxf.content_type = 1\n"
                               "leader.dxf.block_record_handle = tag.block_record_handle\n"
                               "source.saveas(sys.argv[1])\n");
  if (HasFatalFailure()) return;
  const std::string fix = FixLayersAndStyles(setup, setup / "in/leader.dxf", true);
  EXPECT_NE(fix.find("leader.dxf\" | \"\" | \"\" | \"\" | \"\" | \"\" | \"\" | \"\" | \"\" | \"\" | \"\" | \"1\""),
            std::string::npos)
      << fix;
  const fs::path fixed = setup / "out/leader.dxf";
  const fs::path script = setup / "read.py";
  nwtest::writeText(script, "import sys, ezdxf\ndoc = ezdxf.readfile(sys.argv[1])\n"
                            "style = doc.mleader_styles.get('CALLOUT')\n"
                            "block = doc.entitydb.get(style.dxf.get('block_record_handle', '0'))\n"
                            "print(block.dxf.name if block else None, style.dxf.char_height)\n"
                            "print(sorted(e.dxftype() for e in doc.blocks.get('TAG') or []))\n");
  const auto read = nwtest::runPython(script, {fixed.string()});
  EXPECT_EQ(read.out, "TAG 3.5\n['CIRCLE']\n") << read.err;
  const auto audit = nwtest::dxfAudit(fixed);
  EXPECT_EQ(audit.exitCode, 0) << audit.out;
}
}  // namespace
