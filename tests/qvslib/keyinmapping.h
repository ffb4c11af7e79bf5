// A commands mapping in the standard's keyin vocabulary, loaded into GlobalCommands for the
// keyin tests (features take their vocabulary from GlobalCommands), and features bound to it.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "autocad/common/commands.h"
#include "platform/win/codepage.h"
#include "qvslib/src/ftm/feature.h"
#include "tests/support/cstringprint.h"
#include "tests/support/testenv.h"

namespace keyintest {

// One [MappingCommands] section with CRLF line ends and, where a command takes a value, a %s in
// its text. MappingCommandsSection appends more entries straight after the last line, so that line
// must keep its line break and no other section may be opened here.
inline const std::string kCommands =
    "[MappingCommands]\r\n"
    "active level = -layer s %s\r\n"
    "active color = -color %s\r\n"
    "active weight = -lweight %s\r\n"
    "active style = -linetype s %s\r\n"
    "linestyle scale = celtscale %s\r\n"
    "active txwidth = not used\r\n"
    "active txheight = textsize %s\r\n"
    "active txsize = textsize %s\r\n"
    "textstyle active = -style %s\r\n"
    "active line space = not used\r\n"
    "place cell icon = _qvsinsert\r\n"
    "place smartline = _pline\r\n"
    "place shape = _rectang\r\n"
    "place line = _line\r\n"
    "wordprocessor place text icon = _mtext\r\n"
    "dimstyle active = -dimstyle r %s\r\n"
    "dimension element = _qdim\r\n"
    "mlinestyle edit style = cmlstyle %s\r\n"
    "mlinestyle justify = cmljust %s\r\n"
    "mlinestyle set lsscale = cmlscale %s\r\n"
    "place mline = _mline\r\n"
    "place hatch = _hatch\r\n"
    "place note = _leader\r\n"
    "place multileader = _mleader\r\n";

// The setting keywords of features, known to the mapping without a command of their own.
inline const char* const kSettingKeywords[] = {
    "active fill", "active font", "active cell", "attach library", "active pattern scale",
    "active pattern scalex", "active pattern scaley", "active pattern scalez", "active angle", "attribute dialog",
    "dimension color", "dimension weight", "dimension level", "dimension font", "dimension text color",
    "dimension text weight", "dimension extension color", "dimension extension weight", "dimension extension offset",
    "dimension extension extent", "dimension text height", "dimension text margin", "dimension text location",
    "hatch_type", "hatch_pattern", "hatch_angle", "hatch_scale", "hatch_spacing", "hatch_double", "hatch_draftby",
    "leader_dimstyle", "leader_type", "leader_arrowtype", "leader_arrowsize", "leader_lineweight",
    "leader_linecolor", "leader_txtoffset", "leader_txtsize", "leader_txtpos", "dimension scale"};

// Builds the full section by adding one line per setting keyword to a copy of kCommands, e.g.
// "active fill = internal". The added lines carry no header of their own and belong to
// [MappingCommands] only because they follow kCommands directly.
inline std::string MappingCommandsSection() {
  std::string section = kCommands;
  // The conversion to std::string is needed: a char pointer and a literal cannot be joined with +.
  for (const char* keyword : kSettingKeywords) section += std::string(keyword) + " = internal\r\n";
  return section;
}

// Four value tables, each under its own header, so the text can follow the commands without ending
// up among them. Weight 1 is paired with 25 and colour 2 with 5, while colours 1 and 3 keep their
// numbers.
inline const std::string kVocabulary =
    "[Levels]\r\nWalls = A-WALL\r\n"
    "[Weights]\r\n0 = 0\r\n1 = 25\r\n2 = 35\r\nByLevel = ByLayer\r\nByCell = ByBlock\r\n"
    "[LineStyles]\r\n0 = Continuous\r\n2 = DASHED\r\n"
    "[Colors]\r\n1 = 1\r\n2 = 5\r\n3 = 3\r\nUNKNOWN = 7\r\n";

inline const std::string kAliases = "[Aliases]\r\nactive level = lv\r\n";

// GlobalCommands with the mapping (with or without aliases) for the test's life.
class KeyinTest : public ::testing::Test {
 protected:
  // SetUp has already loaded the mapping without aliases, so a test that wants them calls this
  // again with true, which writes the same file name and loads from it. A failed assertion here
  // returns from this function only; a test body that called it runs on.
  void LoadMapping(bool withAliases) {
    nwtest::writeText(dir_ / "commands.mapping", (withAliases ? kAliases : std::string()) + MappingCommandsSection() + kVocabulary);
    ASSERT_TRUE(GlobalCommands.CreateMapping(L"File", CString(nw::fromAnsi((dir_ / "commands.mapping").string()))));
  }
  void SetUp() override { LoadMapping(false); }
  // GlobalCommands outlives the single test, so its mapping and the profile's privileges are put
  // back here; otherwise the next test in the process would start with them.
  void TearDown() override {
    GlobalCommands.mapping.reset();
    GlobalCommands.state.userProfile.privileges = 0;
  }

  // A feature of the class bound to GlobalCommands, with every check and value cleared.
  static void Prepare(Feature& feature, int elementClass, const wchar_t* keyins = L"") {
    // The whole symbology is replaced first and the class set after it; in the other order the
    // class would be lost. Members not named in this function, such as Flags, stay as the caller
    // left them.
    feature.Symbology = FeatureSymbology();
    feature.Symbology.iElementClass = elementClass;
    // Only the address is stored, so the feature sees a mapping loaded later, and none once
    // TearDown has reset it.
    feature.Commands = &GlobalCommands;
    feature.Keyins = keyins;
  }

  nwtest::TempDir dir_;
};

}  // namespace keyintest
