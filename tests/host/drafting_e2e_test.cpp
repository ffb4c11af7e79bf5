// Drafting in the default set-up as the administrator does it: QVSDRAFT opens the palette of
// the demo table, a click on a feature sends its keyins through the demo commands mapping, and
// the host's commands draw the entity with the feature's symbology, checked with ezdxf in the
// saved drawing. A command the host does not know names the mapping line that sent it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/checkscripts.h"
#include "tests/support/defaultsetup.h"

namespace {

namespace fs = std::filesystem;

// The login, the table selection of QVSDRAFT, then for each feature: its palette row clicked
// and the answers of what it asks.
std::string draftingAnswers(const nwtest::DefaultSetup& setup, const std::vector<std::string>& features) {
  std::string answers = setup.loginAnswers("admin") + "window 4003\nclick IDOK\n";
  for (const std::string& feature : features) answers += "window \"Normwright Draft\"\n" + feature;
  return answers;
}

// nwhost's arguments: the palette takes one click at each idle, so every feature after the first
// gets an empty command (REDRAW) that lets the host go idle once more.
std::vector<std::string> draftingArguments(const std::filesystem::path& drawing, std::size_t features,
                                           const std::filesystem::path& saveTo) {
  std::vector<std::string> args{drawing.string(), "-c", "QVSDBCONNECT", "-c", "QVSDRAFT"};
  for (std::size_t i = 1; i < features; ++i) args.insert(args.end(), {"-c", "REDRAW"});
  args.insert(args.end(), {"--save-as", saveTo.string()});
  return args;
}

TEST(Drafting, EveryDemoFeatureKindDrawsWithItsSymbology) {
  const nwtest::DefaultSetup setup;
  const auto drawing = setup.newDrawing("drafted.dxf");
  // The demo standard defines the layers, linetypes and text style the features use, so
  // drafting asks only for the points and the text.
  const std::vector<std::string> features = {
      "click IDOK 2\nprompt \"0,20\"\nprompt \"10,20\"\nprompt \"\"\n",
      "click IDOK 3\nprompt \"0,0\"\nprompt \"20,0\"\nprompt \"20,10\"\nprompt \"0,10\"\nprompt \"C\"\n",
      "click IDOK 4\nprompt \"2,30\"\nprompt \"12,35\"\nprompt \"Hello\"\nprompt \"\"\n",
      "click IDOK 5\nprompt \"5,5\"\nprompt \"\"\n",
      "click IDOK 6\nprompt \"30,30\"\n",
  };
  const auto saved = setup / "out/drafted";
  const auto result = setup.host(draftingArguments(drawing, features.size(), saved), draftingAnswers(setup, features));
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;

  const auto entities = nwtest::dxfEntities(saved / "drafted.dxf");
  EXPECT_EQ(entities.exitCode, 0) << entities.out << entities.err;
  for (const char* expected : {
           "LINE layer=WALLS color=1 linetype=DASHED ltscale=1 lineweight=50\n",
           "LWPOLYLINE layer=BOUNDARY color=3 linetype=HIDDEN ltscale=2 lineweight=35\n",
           "MTEXT layer=NOTES color=5 linetype=BYLAYER ltscale=1 lineweight=-1 style=NOTES height=2.5\n",
           "HATCH layer=HATCH color=8 linetype=BYLAYER ltscale=1 lineweight=-1 pattern=ANSI31 angle=45 scale=2\n",
           "INSERT layer=SYMBOLS color=2 linetype=BYLAYER ltscale=1 lineweight=-1 block=VALVE xscale=2 rotation=90\n",
       })
    EXPECT_NE(entities.out.find(expected), std::string::npos) << expected << "in:\n" << entities.out;
}

TEST(Drafting, AnUnknownCommandNamesTheMappingLineThatSentIt) {
  const nwtest::DefaultSetup setup;
  const auto drawing = setup.newDrawing("drafted.dxf");
  const auto mapping = setup / "server/config/commands.mapping";
  std::string text = nwtest::readText(mapping);
  const std::string line = "place line = _line";
  ASSERT_NE(text.find(line), std::string::npos);
  text.replace(text.find(line), line.size(), "place line = _nosuchline");
  nwtest::writeText(mapping, text);

  const auto result = setup.host(draftingArguments(drawing, 1, setup / "out/drafted"),
                                 draftingAnswers(setup, {"click IDOK 2\n"}));
  EXPECT_NE(result.exitCode, 0);
  EXPECT_NE(result.out.find("Unknown command \"NOSUCHLINE\" was sent by the commands mapping line \"place line = "
                            "_nosuchline\""),
            std::string::npos)
      << result.out << result.err;
}

// What the palettes remember for the user (favorites, the history of drafted features, the
// torn-off folders) is rewritten at every feature drafted; a disk that cannot take the new lists
// keeps the ones the user had, not emptied or cut files.
TEST(Drafting, PaletteListsThatCannotBeWrittenKeepTheEarlierOnes) {
  const nwtest::DefaultSetup setup;
  const auto drawing = setup.newDrawing("drafted.dxf");
  const std::string line = "click IDOK 2\nprompt \"0,20\"\nprompt \"10,20\"\nprompt \"\"\n";
  const std::vector<std::string> args{drawing.string(), "-c", "QVSDBCONNECT", "-c", "QVSDRAFT"};
  // A first drafting session fills the user's cache folder, as for any user who drafted before.
  const auto first = setup.host(args, draftingAnswers(setup, {line}));
  ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
  const fs::path cache = setup / "home/data/Kelnor Software/Normwright Client/AutoCAD/Cache/admin/Standards";
  const std::map<std::string, std::string> kept = {
      {"favorites", "featuretable=Demo,feature=5\r\nfeaturetable=Demo,feature=6\r\n"},
      {"history", "featuretable=Demo,feature=6\r\n"},
      {"features.tof", "featuretable=Demo\r\n"},
  };
  for (const nwtest::WriteFault& fault : nwtest::writeFaults(40)) {
    SCOPED_TRACE(fault.name);
    for (const auto& [name, text] : kept) nwtest::writeText(cache / name, text);
    const auto result = setup.host(args, draftingAnswers(setup, {line}), fault.conditions);
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    for (const auto& [name, text] : kept) EXPECT_EQ(nwtest::readText(cache / name), text) << name;
  }
}

}  // namespace
