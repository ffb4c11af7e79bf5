// The Layer Filter palette as the administrator drives it from the default set-up: opened from
// the drafting palette's tool bar, it switches the drawing to a discipline of the site's
// DisciplinePicker.cfg, which the default set-up ships (the template's layers and layer groups of
// the discipline copied in), and
// its filter tree makes a group the drawing's current layer filter; both read back with ezdxf. A
// switch that cannot be made fails the command; a layer's linetype comes with its whole text.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/defaultsetup.h"

namespace {

std::string layersAndFilters(const std::filesystem::path& drawing) {
  const auto listed =
      nwtest::runPython(nwtest::sourceDir() / "tests/checks/layer_groups_dxf.py", {"list", drawing.string()});
  EXPECT_EQ(listed.exitCode, 0) << listed.err;
  return listed.out;
}

TEST(LayerFilterE2E, TheDisciplineCopiesItsLayersAndGroupsAndTheTreeMakesOneCurrent) {
  const nwtest::DefaultSetup setup;
  const auto drawing = setup.corpusCopy("colors.dxf");
  const std::string draft = setup.loginAnswers("admin") + "window 4003\nclick IDOK\n";

  // The palette opens from the tool bar; the discipline menu's command switches to Architecture.
  const auto switched = setup.host({"--save-as", (setup / "out").string(), "-c", "QVSDBCONNECT", "-c", "QVSDRAFT",
                                    "-c", "QVSSWITCHDISCIPLINE 0", drawing.string()},
                                   draft + "window \"Normwright Draft\"\nclick 59392 \"Layer Filter\"\n"
                                           "window \"Layer Filter\"\nshow\n");
  ASSERT_EQ(switched.exitCode, 0) << switched.out << switched.err;
  for (const char* shown : {"window 0 \"Layer Filter\"", "1003 Edit \"All\"", "Switching to discipline Architecture ...",
                            "2 layers(s) copied, 0 layers overwritten ...",
                            "2 layer filters(s) copied, 0 layer filter(s) overwritten ..."})
    EXPECT_NE(switched.out.find(shown), std::string::npos) << shown << "\n" << switched.out;
  const auto saved = setup / "out/colors.dxf";
  const std::string first = layersAndFilters(saved);
  for (const char* line : {"layer A-DOOR\n", "layer A-WALL\n", "layer RED\n", "filter Arch layers=A-DOOR\n",
                           "filter Arch/Doors layers=A-DOOR\n"})
    EXPECT_NE(first.find(line), std::string::npos) << line << "\n" << first;
  for (const char* line : {"layer S-BEAM", "layer M-DUCT", "filter Struct", "current "})
    EXPECT_EQ(first.find(line), std::string::npos) << line << "\n" << first;

  // The palette was open, so the drafting palettes bring it back; its tree chooses Doors.
  const auto chosen = setup.host({"--save-as", (setup / "out2").string(), "-c", "QVSDBCONNECT", "-c", "QVSDRAFT",
                                  saved.string()},
                                 draft + "window \"Layer Filter\"\nclick 1004\nwindow 220\n"
                                         "select 1005 \"All\" \"Arch\" \"Doors\"\nwindow \"Layer Filter\"\nshow\n");
  ASSERT_EQ(chosen.exitCode, 0) << chosen.out << chosen.err;
  EXPECT_NE(chosen.out.find("1003 Edit \"Doors\""), std::string::npos) << chosen.out;
  const std::string second = layersAndFilters(setup / "out2/colors.dxf");
  EXPECT_NE(second.find("current Arch/Doors\n"), std::string::npos) << second;
  EXPECT_NE(second.find("filter Arch/Doors layers=A-DOOR\n"), std::string::npos) << second;
}

// The default set-up's second discipline, from a run that closes the palette it opened: the
// same answers replayed give the same outcome.
TEST(LayerFilterE2E, TheDefaultSetUpSwitchesToStructureAndAReplayedRunDoesTheSame) {
  const nwtest::DefaultSetup setup;
  const std::string answers = setup.loginAnswers("admin") +
                              "window 4003\nclick IDOK\nwindow \"Normwright Draft\"\nclick 59392 \"Layer Filter\"\n"
                              "window \"Layer Filter\"\nshow\nclose\n";
  for (const char* out : {"out", "out2"}) {
    SCOPED_TRACE(out);
    const auto run = setup.host({"--save-as", (setup / out).string(), "-c", "QVSDBCONNECT", "-c", "QVSDRAFT", "-c",
                                 "QVSSWITCHDISCIPLINE 1", setup.corpusCopy("colors.dxf").string()},
                                answers);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("Switching to discipline Structure ..."), std::string::npos) << run.out;
    const std::string saved = layersAndFilters(setup / out / "colors.dxf");
    for (const char* line : {"layer S-BEAM\n", "filter Struct layers=S-BEAM\n"})
      EXPECT_NE(saved.find(line), std::string::npos) << line << "\n" << saved;
    EXPECT_EQ(saved.find("layer A-DOOR"), std::string::npos) << saved;
  }
}

// A switch that cannot be made fails the command and saves nothing: a reply that is no index
// (after its box), a valid index while no Layer Filter palette is open to carry it out, and, with
// the palette open, an index of no discipline the set-up lists (it lists two).
TEST(LayerFilterE2E, ASwitchThatCannotBeMadeFailsTheCommand) {
  const nwtest::DefaultSetup setup;
  const auto drawing = setup.corpusCopy("colors.dxf");
  const std::vector<std::string> openPalette = {"-c", "QVSDBCONNECT", "-c", "QVSDRAFT"};
  const std::string draft = setup.loginAnswers("admin") + "window 4003\nclick IDOK\n";
  // The palette opened from the tool bar once comes back with the drafting palettes after.
  const std::string paletteAnswers = draft + "window \"Normwright Draft\"\nclick 59392 \"Layer Filter\"\n";
  struct Case {
    const char* command;
    bool paletteOpen;
    std::string answers;
    std::string said;
  };
  const std::vector<Case> cases = {
      {"QVSSWITCHDISCIPLINE 1x", false, "msgbox ok \"Invalid index entry !!!\"\n", "Invalid index entry !!!"},
      {"QVSSWITCHDISCIPLINE 0", false, "", "the Layer Filter palette is not open"},
      {"QVSSWITCHDISCIPLINE 2", true, paletteAnswers, "there is no discipline of index 2."},
      {"QVSSWITCHDISCIPLINE -1", true, draft, "there is no discipline of index -1."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    std::vector<std::string> args = c.paletteOpen ? openPalette : std::vector<std::string>{};
    args.insert(args.end(), {"--save-as", (setup / "out").string(), "-c", c.command, drawing.string()});
    const auto run = setup.host(args, c.answers);
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.err.find("command \"QVSSWITCHDISCIPLINE\" in colors.dxf: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("Switching to discipline"), std::string::npos) << run.out;
    EXPECT_FALSE(std::filesystem::exists(setup / "out/colors.dxf"));
  }
}

// A discipline whose template drawing cannot be read: after its box the switch fails the run (the
// idle step that carried it out), copies nothing and saves nothing, instead of passing.
TEST(LayerFilterE2E, ADisciplineWhoseTemplateCannotBeReadFailsTheRun) {
  const nwtest::DefaultSetup setup;
  const auto drawing = setup.corpusCopy("colors.dxf");
  std::filesystem::rename(setup / "server/config/disciplines.dxf", setup / "server/config/disciplines-moved.dxf");
  const auto run = setup.host({"--save-as", (setup / "out").string(), "-c", "QVSDBCONNECT", "-c", "QVSDRAFT", "-c",
                               "QVSSWITCHDISCIPLINE 0", drawing.string()},
                              setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow \"Normwright Draft\"\n"
                                                            "click 59392 \"Layer Filter\"\nwindow \"Layer Filter\"\nshow\n"
                                                            "msgbox ok \"Can not read discipline template file.\"\n");
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_NE(run.err.find("Can not read discipline template file."), std::string::npos) << run.err;
  EXPECT_EQ(run.out.find("Coping layer from template file"), std::string::npos) << run.out;
  EXPECT_FALSE(std::filesystem::exists(setup / "out/colors.dxf"));
}

// A discipline switches only what it names: the default set-up's disciplines name no profile,
// workspace or tool palette group, and the drafter's workspace stays as it was (in the session
// and in the profile the next session reads). A profile or palette group the host does not have
// is named and fails the run, while the layers and the workspace it names are still switched.
TEST(LayerFilterE2E, ASwitchSetsOnlyWhatItsDisciplineNamesAndFailsOverWhatTheHostLacks) {
  const nwtest::DefaultSetup setup;
  const std::string answers = setup.loginAnswers("admin") +
                              "window 4003\nclick IDOK\nwindow \"Normwright Draft\"\nclick 59392 \"Layer Filter\"\n"
                              "window \"Layer Filter\"\nshow\nclose\n";
  const auto run = [&](const char* out) {
    return setup.host({"--save-as", (setup / out).string(), "-c", "QVSDBCONNECT", "-c", "QVSDRAFT", "-c",
                       "QVSSWITCHDISCIPLINE 0", "-c", "(princ (strcat \"[\" (getvar \"WSCURRENT\") \"]\"))",
                       setup.corpusCopy("colors.dxf").string()},
                      answers);
  };
  const auto plain = run("out");
  ASSERT_EQ(plain.exitCode, 0) << plain.out << plain.err;
  EXPECT_NE(plain.out.find("2 layers(s) copied"), std::string::npos) << plain.out;
  EXPECT_NE(plain.out.find("[Drafting & Annotation]"), std::string::npos) << plain.out;
  const auto workspace = [&] { return setup.host({"-c", "(princ (strcat \"[\" (getvar \"WSCURRENT\") \"]\"))"}).out; };
  EXPECT_NE(workspace().find("[Drafting & Annotation]"), std::string::npos) << "the next session";

  nwtest::writeText(setup / "server/config/DisciplinePicker.cfg",
                    "<?xml version=\"1.0\"?>\n<picker>\n<disciplinelayersfile>" +
                        (setup / "server/config/disciplines.dxf").string() +
                        "</disciplinelayersfile>\n<disciplines>\n<pipe><name>Pipework</name><profile>Plumbing</profile>"
                        "<workspace>Piping</workspace><toolpalettegroup>Pipes</toolpalettegroup>"
                        "<layerkeywords>A-</layerkeywords></pipe>\n</disciplines>\n</picker>\n");
  const auto lacking = run("out2");
  EXPECT_EQ(lacking.exitCode, 1) << lacking.out << lacking.err;
  EXPECT_NE(lacking.err.find("Discipline Pipework: could not switch to profile \"Plumbing\", tool palette group \"Pipes\"."),
            std::string::npos)
      << lacking.err;
  EXPECT_NE(lacking.out.find("2 layers(s) copied"), std::string::npos) << lacking.out;
  EXPECT_NE(workspace().find("[Piping]"), std::string::npos) << "the next session";
}

// A discipline's layer on a linetype whose embedded text holds a comma ("GAS, MAIN"): the switch
// copies the linetype with its whole text on a style of its font, where it came as "GAS" on a
// style made for a font " MAIN" (the copy went through the standard's definition text, which
// cannot hold the comma).
TEST(LayerFilterE2E, ADisciplineLayersLinetypeComesWithItsWholeText) {
  const nwtest::DefaultSetup setup;
  const auto disciplines = setup / "server/config/disciplines.dxf";
  ASSERT_EQ(setup.python("gas.py",
                         "import sys, ezdxf\ndoc = ezdxf.readfile(sys.argv[1])\n"
                         "doc.styles.add('ROMANS', font='romans.shx')\n"
                         "doc.linetypes.add('GASDASH', pattern='A,.5,-.2,[\"GAS, MAIN\",ROMANS,S=.1],-.25', "
                         "description='Gas')\n"
                         "doc.layers.get('A-WALL').dxf.linetype = 'GASDASH'\ndoc.saveas(sys.argv[1])\n",
                         {disciplines.string()}).err, "");
  const auto run = setup.host({"--save-as", (setup / "out").string(), "-c", "QVSDBCONNECT", "-c", "QVSDRAFT", "-c",
                               "QVSSWITCHDISCIPLINE 0", setup.corpusCopy("colors.dxf").string()},
                              setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow \"Normwright Draft\"\n"
                                  "click 59392 \"Layer Filter\"\nwindow \"Layer Filter\"\nclose\n");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const auto read = setup.python("read.py",
                                 "import sys, ezdxf\ndoc = ezdxf.readfile(sys.argv[1])\n"
                                 "print(doc.layers.get('A-WALL').dxf.linetype)\n"
                                 "tags = doc.linetypes.get('GASDASH').pattern_tags.tags\n"
                                 "print([t.value for t in tags if t.code == 9])\n"
                                 "handle = next(t.value for t in tags if t.code == 340)\n"
                                 "print(doc.entitydb.get(handle).dxf.font)\n",
                                 {(setup / "out/colors.dxf").string()});
  EXPECT_EQ(read.out, "GASDASH\n['GAS, MAIN']\nromans.shx\n") << read.err;
}

}  // namespace
