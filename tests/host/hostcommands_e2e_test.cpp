// The host's commands that the plug-in sends about itself, driven from the default set-up: the
// "nonormwright" start-up switch unloads the plug-in's menu and the plug-in (MENUUNLOAD, ARX
// Unload), and the administrator's menu loads (KLNRLOADNWCUI: CUILOAD, WSCURRENT) and shows in
// the Customize User Interface window (CUI).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/checkscripts.h"
#include "tests/support/defaultsetup.h"
#include "tests/support/testenv.h"

namespace {

namespace fs = std::filesystem;

// Whether a drawing's registered applications hold "Normwright" (read with ezdxf).
std::string hasNormwrightApp(const fs::path& drawing) {
  return nwtest::runProgram("/usr/bin/python3",
                            {"-c", "import sys, ezdxf; print(ezdxf.readfile(sys.argv[1]).appids.has_entry('Normwright'))",
                             drawing.string()})
      .out;
}

// The Customize User Interface window with every customization file, shown and closed.
constexpr const char* kShowCui = "window 6200\nshow\nclick IDOK\n";

TEST(HostCommandsE2E, NoNormwrightUnloadsThePluginsMenuAndThePlugin) {
  const nwtest::DefaultSetup setup;
  const auto drawing = setup.corpusCopy("colors.dxf");
  // As it starts normally, the plug-in marks the drawing and its menu group is loaded.
  const auto normal = setup.host({"--save-as", (setup / "out").string(), "-c", "_cui", drawing.string()}, kShowCui);
  ASSERT_EQ(normal.exitCode, 0) << normal.out << normal.err;
  EXPECT_NE(normal.out.find("\"Normwright2017.cuix\""), std::string::npos) << normal.out;
  EXPECT_EQ(hasNormwrightApp(setup / "out/colors.dxf"), "True\n");

  fs::remove(setup / "out/colors.dxf");
  const auto unloaded = setup.host({"--switch", "nonormwright", "--save-as", (setup / "out").string(), "-c", "(princ)",
                                    "-c", "_arx ?", "-c", "_cui", drawing.string()},
                                   kShowCui);
  ASSERT_EQ(unloaded.exitCode, 0) << unloaded.out << unloaded.err;
  const std::string& out = unloaded.out;
  const std::size_t gone = out.find("NORMWRIGHT successfully unloaded.");
  ASSERT_NE(gone, std::string::npos) << out;
  EXPECT_EQ(out.find("normwright.so", gone), std::string::npos) << "ARX ? lists no plug-in\n" << out;
  EXPECT_EQ(out.find("Normwright2017.cuix"), std::string::npos) << "the menu group is unloaded\n" << out;
  EXPECT_EQ(hasNormwrightApp(setup / "out/colors.dxf"), "False\n");

  // Its commands went with it.
  const auto command = setup.host({"--switch", "nonormwright", "-c", "(princ)", "-c", "QVSDBCONNECT", drawing.string()});
  EXPECT_EQ(command.exitCode, 1);
  EXPECT_NE(command.err.find("Unknown command \"QVSDBCONNECT\""), std::string::npos) << command.out << command.err;
}

TEST(HostCommandsE2E, TheAdministratorsMenuLoadsAndShowsInTheCustomizeWindow) {
  const nwtest::DefaultSetup setup;
  const auto drawing = setup.corpusCopy("colors.dxf");
  const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "KLNRLOADNWCUI", "-c", "(princ)", "-c",
                               "(princ (strcat \"[\" (getvar \"WSCURRENT\") \"]\"))", "-c", "_cui", drawing.string()},
                              setup.loginAnswers("admin") + "window 6200\nselect 6201 \"Normwrightadmin.cui\"\nshow\nclick IDOK\n");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  // The queued "_wscurrent" with Enter keeps the workspace.
  EXPECT_NE(run.out.find("[Drafting & Annotation]"), std::string::npos) << run.out;
  const std::string shown = run.out.substr(run.out.find("window 6200 "));
  for (const char* line : {"* 3 \"Normwrightadmin.cui\"", "- \"NORMWRIGHTADMIN\"", "- \"Menus\"", "\"Normwright Admin\""})
    EXPECT_NE(shown.find(line), std::string::npos) << line << "\n" << shown;
  // The loaded file is the user's copy.
  bool copied = false;
  for (const auto& entry : fs::recursive_directory_iterator(setup.work()))
    copied = copied || (entry.path().filename() == "Normwrightadmin.cui" && entry.path().parent_path().filename() == "menus");
  EXPECT_TRUE(copied);
}

}  // namespace

// A drawing opened a second time is read-only in that document; saved under another name it is
// that file, writable: QSAVE then writes over it (keeping a backup) without asking for a name.
TEST(HostCommandsE2E, SaveAsMakesAReadOnlyDrawingWritable) {
  const nwtest::DefaultSetup setup;
  const auto drawing = setup.corpusCopy("colors.dxf");
  const auto renamed = setup / "renamed.dxf";
  const auto run = setup.host({"-c", "SAVEAS", "-c", "QSAVE", drawing.string(), drawing.string()},
                              "file \"" + renamed.string() + "\"\n");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_TRUE(fs::exists(renamed));
  EXPECT_TRUE(fs::exists(setup / "renamed.bak")) << "QSAVE wrote over the file SAVEAS made";
}

// A drawing whose file is read-only is not written over: QSAVE fails and leaves the file (and
// makes no backup), as writes to a read-only file fail for every user where the CAD host runs;
// SAVEAS under another name still saves it.
TEST(HostCommandsE2E, AReadOnlyDrawingIsNotWrittenOver) {
  const nwtest::DefaultSetup setup;
  const auto drawing = setup.corpusCopy("colors.dxf");
  const std::string bytes = nwtest::readText(drawing);
  fs::permissions(drawing, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const std::string line = "prompt \"0,0\"\nprompt \"5,5\"\nprompt \"\"\n";
  const auto refused = setup.host({"-c", "LINE", "-c", "QSAVE", drawing.string()}, line);
  EXPECT_NE(refused.exitCode, 0) << refused.out << refused.err;
  EXPECT_NE(refused.err.find(": the file is read-only"), std::string::npos) << refused.out << refused.err;
  EXPECT_TRUE(nwtest::readText(drawing) == bytes) << "the read-only drawing was written over";
  EXPECT_FALSE(fs::exists(fs::path(drawing).replace_extension(".bak")));

  const auto copy = setup / "out/copy.dxf";
  const auto saved = setup.host({"-c", "LINE", "-c", "SAVEAS", drawing.string()}, line + "file \"" + copy.string() + "\"\n");
  ASSERT_EQ(saved.exitCode, 0) << saved.out << saved.err;
  const auto lines = setup.python("lines.py",
                                  "import sys, ezdxf\nm = [len(ezdxf.readfile(p).modelspace().query('LINE')) for p in sys.argv[1:]]\n"
                                  "print(m[1] - m[0])\n",
                                  {drawing.string(), copy.string()});
  EXPECT_EQ(lines.out, "1\n") << lines.err;
}

// QSAVE of a drawing whose backup its user made read-only: the backup is not replaced, the save
// is refused naming it, and the drawing stays as it was (before, the backup was replaced).
TEST(HostCommandsE2E, AReadOnlyBackupIsNotWrittenOver) {
  const nwtest::DefaultSetup setup;
  const auto drawing = setup.corpusCopy("colors.dxf"), backup = fs::path(drawing).replace_extension(".bak");
  const std::string bytes = nwtest::readText(drawing);
  nwtest::writeText(backup, "kept\n");
  fs::permissions(backup, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const auto refused =
      setup.host({"-c", "LINE", "-c", "QSAVE", drawing.string()}, "prompt \"0,0\"\nprompt \"5,5\"\nprompt \"\"\n");
  EXPECT_NE(refused.exitCode, 0) << refused.out << refused.err;
  EXPECT_NE(refused.err.find(backup.string() + ": the backup is read-only"), std::string::npos) << refused.out << refused.err;
  EXPECT_EQ(nwtest::readText(backup), "kept\n");
  EXPECT_TRUE(nwtest::readText(drawing) == bytes) << "the drawing was written";
}

// A text style of fixed height gives TEXT and MTEXT its height: TEXT asks for none and leaves
// TEXTSIZE alone; with a style that fixes none, TEXT offers TEXTSIZE as its default.
TEST(HostCommandsE2E, ATextStyleOfFixedHeightGivesTextItsHeight) {
  const nwtest::DefaultSetup setup;
  const auto drawing = setup.newDrawing("texts.dxf");
  // -STYLE makes FIXED (height 7) current; TEXT and MTEXT under it; Standard again; TEXT with
  // Enter at the height prompt.
  const std::string answers =
      "prompt \"FIXED\"\nprompt \"txt\"\nprompt \"7\"\nprompt \"\"\nprompt \"\"\nprompt \"\"\nprompt \"\"\nprompt \"\"\n"
      "prompt \"0,0\"\nprompt \"\"\nprompt \"fixed\"\n"
      "prompt \"0,20\"\nprompt \"40,10\"\nprompt \"fixed mtext\"\nprompt \"\"\n"
      "prompt \"Standard\"\nprompt \"\"\nprompt \"\"\nprompt \"\"\nprompt \"\"\nprompt \"\"\nprompt \"\"\nprompt \"\"\n"
      "prompt \"0,40\"\nprompt \"\"\nprompt \"\"\nprompt \"free\"\n";
  const auto run = setup.host({"-v", "-c", "-STYLE", "-c", "TEXT", "-c", "MTEXT", "-c", "-STYLE", "-c", "TEXT", "-c", "QSAVE",
                               drawing.string()},
                              answers);
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("prompt \"Specify height <2.5000>:\""), std::string::npos) << run.out;
  const auto texts = setup.python("texts.py",
                                  "import sys, ezdxf\n"
                                  "d = ezdxf.readfile(sys.argv[1])\n"
                                  "for e in d.modelspace().query('TEXT MTEXT'):\n"
                                  "  h = e.dxf.height if e.dxftype() == 'TEXT' else e.dxf.char_height\n"
                                  "  print(e.dxftype(), e.dxf.style, h, e.plain_text() if e.dxftype() == 'MTEXT' else e.dxf.text)\n"
                                  "print('TEXTSIZE', d.header['$TEXTSIZE'])\n",
                                  {drawing.string()});
  EXPECT_EQ(texts.out,
            "TEXT FIXED 7.0 fixed\nMTEXT FIXED 7.0 fixed mtext\nTEXT Standard 2.5 free\nTEXTSIZE 2.5\n")
      << texts.err;
  EXPECT_EQ(nwtest::dxfAudit(drawing).exitCode, 0);
}

// EXPLODE turns a polyline into lines and arcs that keep its properties; a selection of which
// nothing can be exploded fails the command.
TEST(HostCommandsE2E, ExplodeTurnsAPolylineIntoLinesAndArcsWithItsProperties) {
  const nwtest::DefaultSetup setup;
  const auto drawing = setup / "in/kerb.dxf";
  // A polyline on KERB in colour 3, DASHED at scale 2 and 0.35 mm: a straight segment, a half
  // circle turning counter-clockwise and one turning clockwise; and a line.
  const auto made = setup.python("kerb.py",
                                 "import sys, ezdxf\n"
                                 "d = ezdxf.new('R2018', setup=True)\n"
                                 "d.layers.add('KERB')\n"
                                 "m = d.modelspace()\n"
                                 "p = m.add_lwpolyline([(0, 0, 0, 0, 0), (10, 0, 0, 0, 1), (10, 10, 0, 0, -1), (10, 20)],\n"
                                 "  dxfattribs={'layer': 'KERB', 'color': 3, 'linetype': 'DASHED', 'ltscale': 2, 'lineweight': 35})\n"
                                 "l = m.add_line((0, 30), (5, 30))\n"
                                 "d.saveas(sys.argv[1])\n"
                                 "print(p.dxf.handle, l.dxf.handle)\n",
                                 {drawing.string()});
  ASSERT_EQ(made.exitCode, 0) << made.err;
  const std::string polyline = made.out.substr(0, made.out.find(' '));
  const std::string line = made.out.substr(made.out.find(' ') + 1, made.out.find('\n') - made.out.find(' ') - 1);

  const auto refused = setup.host({"-c", "EXPLODE", "-c", "QSAVE", drawing.string()}, "pick " + line + "\n");
  EXPECT_NE(refused.exitCode, 0) << refused.out << refused.err;
  EXPECT_NE((refused.out + refused.err).find("1 could not be exploded."), std::string::npos) << refused.out << refused.err;

  const auto run = setup.host({"-c", "EXPLODE", "-c", "QSAVE", drawing.string()}, "pick " + polyline + "\n");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const auto parts = setup.python("parts.py",
                                  "import sys, ezdxf\n"
                                  "d = ezdxf.readfile(sys.argv[1])\n"
                                  "for e in d.modelspace().query('LWPOLYLINE LINE ARC'):\n"
                                  "  a = e.dxf\n"
                                  "  g = [tuple(round(c, 6) for c in a.start)[:2], tuple(round(c, 6) for c in a.end)[:2]] if e.dxftype() == 'LINE'"
                                  " else [tuple(round(c, 6) for c in a.center)[:2], round(a.radius, 6), round(a.start_angle % 360, 6), round(a.end_angle % 360, 6)]"
                                  " if e.dxftype() == 'ARC' else []\n"
                                  "  print(e.dxftype(), g, a.layer, a.color, a.linetype, a.ltscale, a.lineweight)\n",
                                  {drawing.string()});
  EXPECT_EQ(parts.out,
            "LINE [(0.0, 30.0), (5.0, 30.0)] 0 256 BYLAYER 1.0 -1\n"
            "LINE [(0.0, 0.0), (10.0, 0.0)] KERB 3 DASHED 2.0 35\n"
            "ARC [(10.0, 5.0), 5.0, 270.0, 90.0] KERB 3 DASHED 2.0 35\n"
            "ARC [(10.0, 15.0), 5.0, 90.0, 270.0] KERB 3 DASHED 2.0 35\n")
      << parts.err;
  EXPECT_EQ(nwtest::dxfAudit(drawing).exitCode, 0) << nwtest::dxfAudit(drawing).out;
}

// LEADER draws in the current dimension style, and its annotation takes that style's text
// style and text height (DIMTXT at DIMSCALE), as the dimension's own text does.
TEST(HostCommandsE2E, ALeaderAndItsAnnotationFollowTheCurrentDimensionStyle) {
  const nwtest::DefaultSetup setup;
  const auto drawing = setup / "in/notes.dxf";
  const auto made = setup.python("notes.py",
                                 "import sys, ezdxf\n"
                                 "d = ezdxf.new('R2018', setup=True)\n"
                                 "d.styles.add('NOTES', font='DejaVuSans.ttf')\n"
                                 "s = d.dimstyles.new('NOTES')\n"
                                 "s.dxf.dimtxt = 3.5\n"
                                 "s.dxf.dimscale = 2\n"
                                 "s.dxf.dimtxsty = 'NOTES'\n"
                                 "d.saveas(sys.argv[1])\n",
                                 {drawing.string()});
  ASSERT_EQ(made.exitCode, 0) << made.err;
  const auto run = setup.host({"-c", "-DIMSTYLE", "-c", "LEADER", "-c", "QSAVE", drawing.string()},
                              "prompt \"R\"\nprompt \"NOTES\"\n"
                              "prompt \"0,0\"\nprompt \"5,5\"\nprompt \"\"\nprompt \"kerb\"\nprompt \"\"\n");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const auto leader = setup.python("leader.py",
                                   "import sys, ezdxf\n"
                                   "d = ezdxf.readfile(sys.argv[1])\n"
                                   "for e in d.modelspace().query('LEADER MTEXT'):\n"
                                   "  a = e.dxf\n"
                                   "  print(e.dxftype(), a.dimstyle if e.dxftype() == 'LEADER' else (a.style, a.char_height, e.text))\n",
                                   {drawing.string()});
  EXPECT_EQ(leader.out, "LEADER NOTES\nMTEXT ('NOTES', 7.0, 'kerb')\n") << leader.err;
  EXPECT_EQ(nwtest::dxfAudit(drawing).exitCode, 0) << nwtest::dxfAudit(drawing).out;
}

// -HATCH options this host does not carry out (its layer, colour, origin ...) fail the command
// rather than take their answer and make the hatch without them.
TEST(HostCommandsE2E, AHatchOptionTheHostDoesNotCarryOutFailsTheCommand) {
  const nwtest::DefaultSetup setup;
  const auto drawing = setup.newDrawing("hatch.dxf");
  const auto run = setup.host({"-c", "RECTANG", "-c", "-HATCH", "-c", "QSAVE", drawing.string()},
                              "prompt \"0,0\"\nprompt \"10,10\"\nprompt \"LA\"\nprompt \"KERB\"\nprompt \"5,5\"\nprompt \"\"\n");
  EXPECT_NE(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.err.find("Hatch option \"LAyer\" is not available on this host."), std::string::npos) << run.out << run.err;
  const auto hatches = setup.python("hatches.py",
                                    "import sys, ezdxf\nprint(len(ezdxf.readfile(sys.argv[1]).modelspace().query('HATCH')))\n",
                                    {drawing.string()});
  EXPECT_EQ(hatches.out, "0\n") << hatches.err;
}

// A number the DXF reader refuses ("inf", "nan") typed at a prompt, or as a SETVAR value, is
// refused and asked again, as a number too large for a double already was, and so is a point
// that lies past the largest double from the last one; LISP's setvar is refused such a value.
TEST(HostCommandsE2E, ATypedNumberThatIsNoFiniteNumberIsAskedAgain) {
  const nwtest::DefaultSetup setup;
  const auto drawing = setup.newDrawing("typed.dxf");
  // LISP's arithmetic past the largest double sets no variable.
  const auto lisp = setup.host({"-c", "(setvar \"USERR1\" (* 1e308 10.0))", drawing.string()});
  EXPECT_NE((lisp.out + lisp.err).find("AutoCAD variable setting rejected: \"USERR1\""), std::string::npos) << lisp.out << lisp.err;

  const std::string typed =
      "prompt \"inf,0\"\nprompt \"1e308,0\"\nprompt \"@1e308,0\"\nprompt \"0,nan\"\nprompt \"5,5\"\nprompt \"\"\n"
      "prompt \"0,0\"\nprompt \"nan\"\nprompt \"-inf\"\nprompt \"3\"\n"
      "prompt \"LTSCALE\"\nprompt \"inf\"\nprompt \"2\"\n";
  const auto run = setup.host({"-c", "LINE", "-c", "CIRCLE", "-c", "SETVAR", "-c", "QSAVE", drawing.string()}, typed);
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  for (const char* refused : {"Invalid input \"inf,0\".", "Invalid input \"@1e308,0\".", "Invalid input \"0,nan\".",
                              "Invalid input \"nan\".", "Invalid input \"-inf\".", "Invalid value \"inf\" for LTSCALE."})
    EXPECT_NE((run.out + run.err).find(refused), std::string::npos) << refused << "\n" << run.out << run.err;
  const auto values = setup.python("values.py",
                                   "import sys, ezdxf\n"
                                   "d = ezdxf.readfile(sys.argv[1])\n"
                                   "for e in d.modelspace().query('LINE'): print('LINE', tuple(e.dxf.start), tuple(e.dxf.end))\n"
                                   "for e in d.modelspace().query('CIRCLE'): print('CIRCLE', e.dxf.radius)\n"
                                   "print('LTSCALE', d.header['$LTSCALE'])\n",
                                   {drawing.string()});
  EXPECT_EQ(values.out, "LINE (1e+308, 0.0, 0.0) (5.0, 5.0, 0.0)\nCIRCLE 3.0\nLTSCALE 2.0\n") << values.err;
}

// A number the drawing's own arithmetic makes that is no number DXF can hold (a line moved past
// the largest double) fails the save, naming the object, and leaves the file on disk as it was:
// written, the drawing could not be opened again.
TEST(HostCommandsE2E, ASaveOfANumberThatIsNoFiniteNumberFailsAndKeepsTheFile) {
  const nwtest::DefaultSetup setup;
  const auto drawing = setup / "in/far.dxf";
  const auto made = setup.python("far.py",
                                 "import sys, ezdxf\nd = ezdxf.new('R2018')\n"
                                 "print(d.modelspace().add_line((1e308, 0), (5, 5)).dxf.handle)\nd.saveas(sys.argv[1])\n",
                                 {drawing.string()});
  ASSERT_EQ(made.exitCode, 0) << made.err;
  const std::string line = made.out.substr(0, made.out.find('\n'));
  const std::string bytes = nwtest::readText(drawing);
  const auto namesBefore = nwtest::namesIn(drawing.parent_path());
  const auto refused = setup.host({"-c", "MOVE", "-c", "QSAVE", drawing.string()},
                                  "pick " + line + "\nprompt \"0,0\"\nprompt \"1e308,0\"\n");
  EXPECT_NE(refused.exitCode, 0) << refused.out << refused.err;
  EXPECT_NE(refused.err.find("the LINE (handle " + line + ") holds \"inf\" in group 10, which is no number; the drawing was not written"),
            std::string::npos)
      << refused.out << refused.err;
  EXPECT_TRUE(nwtest::readText(drawing) == bytes) << "the drawing on disk was written over";
  EXPECT_EQ(nwtest::namesIn(drawing.parent_path()), namesBefore) << "a temporary file or a backup was left";
}
