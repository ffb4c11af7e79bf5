// The commands mapping file, key-in parsing and the vocabulary translations, through the
// host-operations object as the plug-in uses them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "autocad/common/commandline.h"
#include "autocad/common/commands.h"
#include "platform/ui/scripteddriver.h"
#include "platform/win/codepage.h"
#include "platform/win/pathresolve.h"
#include "qvslib/src/base/serverfile.h"
#include "tests/support/testenv.h"

namespace {

// Turns wide text into UTF-8, so a failed comparison prints readable text.
std::string u8(const CString& text) { return nw::toUtf8(std::wstring_view(text)); }

// The entries are chosen for their edge cases: a key without a value, an alias item that starts
// with an equals sign, a value of one character, a command that is the beginning of another, and a
// built-in key that the file sets itself.
constexpr const char* kMapping =
    "[Version]\r\nv = 1.2\r\nw =\r\n"
    "[Aliases]\r\nstyle = ls;linestyle=x;=eq\r\none = z\r\n"
    "[MappingCommands]\r\nA = LINE %s\r\nA B = PLINE %s\r\nstyle = -LINETYPE S %s\r\nco = -COLOR %s\r\n"
    "ZOOM W = _ZOOM W %s\r\nlv = internal\r\nMLEAD_TXT_STYLE = KEEP\r\n"
    "[Levels]\r\nWalls = A-WALL\r\nEmpty =\r\n"
    "[Weights]\r\n0 = 0\r\n1 = 25\r\nByLevel = ByLayer\r\nByCell = ByBlock\r\n"
    "[LineStyles]\r\n0 = Continuous\r\n2 = DASHED\r\nByLevel = ByLayer\r\n"
    "[Colors]\r\n1 = 1\r\n2 = 5\r\nByLevel = ByLayer\r\nByCell = ByBlock\r\n";

class MappingTest : public ::testing::Test {
 protected:
  // The file has to exist before the mapping is created. A failed assertion here keeps the test
  // body from running, so the tests may use the mapping without checking it for null.
  void SetUp() override {
    nwtest::writeText(dir_ / "commands.mapping", kMapping);
    ASSERT_TRUE(commands_.CreateMapping(L"file", path()));
  }
  CString path() const { return CString(nw::fromAnsi((dir_ / "commands.mapping").string())); }

  // The folder is declared before the commands object and so outlives it.
  nwtest::TempDir dir_;
  Commands commands_;
};

TEST_F(MappingTest, LoadsTheSectionsByTheFileRules) {
  const ICommandsMapping& m = *commands_.mapping;
  EXPECT_EQ(m.version, CString(L"1.2"));
  CString value;
  // Aliases are stored the other way round, from the item to the name on the left of the line. An
  // item is cut at an equals sign, so linestyle=x gives linestyle, but a leading one belongs to
  // the item, so =eq stays whole.
  for (const wchar_t* item : {L"ls", L"linestyle", L"=eq"}) {
    ASSERT_TRUE(StringMapLookup(m.aliases, item, value)) << item;
    EXPECT_EQ(value, CString(L"style"));
  }
  EXPECT_FALSE(StringMapLookup(m.aliases, L"z", value)) << "a one-character value adds nothing";
  ASSERT_TRUE(StringMapLookup(m.commands, L"a b", value));
  EXPECT_EQ(value, CString(L"pline %s")) << "commands are lower-cased";
  // The index relies on the pairs keeping the order of the file, where A B is the second command.
  EXPECT_EQ(m.commands.pairs()[1].first, CString(L"A B")) << "keys keep their case";
  ASSERT_TRUE(StringMapLookup(m.commands, L"mlead_txt_style", value));
  EXPECT_EQ(value, CString(L"keep")) << "a built-in key the file lists keeps its entry";
  ASSERT_TRUE(StringMapLookup(m.commands, L"cell_maxsize", value));
  EXPECT_TRUE(value.IsEmpty());
  // Seven commands come from the file. The other 24 are built-in keys the file does not list,
  // added with an empty value as cell_maxsize shows.
  EXPECT_EQ(m.commands.GetCount(), 7 + 24);
  EXPECT_FALSE(StringMapLookup(m.levels, L"Empty", value)) << "empty values stay unmapped";
}

TEST_F(MappingTest, ParsesKeyins) {
  struct Case {
    const wchar_t* keyin;
    bool found;
    const wchar_t* matched;
    const wchar_t* arguments;
  };
  // The longest key wins: "A B 3" matches A B although A is a key too, while "A X 3" falls back to
  // A. Runs of blanks shrink to one, and the matched text keeps the spelling that was typed. An
  // alias is recognised only with the equals sign directly after it, so "ls =DASHED" finds
  // nothing.
  const Case cases[] = {
      {L"A B 3", true, L"A B", L"3"},
      {L"  a   b  3   4 ", true, L"a b", L"3 4"},
      {L"A X 3", true, L"A", L"X 3"},
      {L"ZOOM W 1,1", true, L"ZOOM W", L"1,1"},
      {L"nothing here", false, L"", L""},
      {L"ls=DASHED", true, L"style", L"DASHED"},
      {L"ls =DASHED", false, L"", L""},
      {L"ls=", true, L"style", L""},
      {L"=ls", true, L"style", L""},
  };
  for (const Case& c : cases) {
    CString command, matched, arguments;
    EXPECT_EQ(commands_.mapping->ParseKeyin(c.keyin, command, matched, arguments), c.found) << c.keyin;
    // The output texts are compared only after a match; what they hold otherwise is not laid down.
    if (!c.found) continue;
    EXPECT_EQ(matched, CString(c.matched)) << c.keyin;
    EXPECT_EQ(arguments, CString(c.arguments)) << c.keyin;
  }
  CString item, key, command;
  // The item comes back as typed, the command as stored in lower case. The plain parser below does
  // not look at aliases, so it refuses a key-in of this kind.
  EXPECT_TRUE(commands_.mapping->ParseAliasKeyin(L"LS=2", item, key, command));
  EXPECT_EQ(item, CString(L"LS"));
  EXPECT_EQ(command, CString(L"-linetype s %s"));
  EXPECT_FALSE(commands_.mapping->ParsePlainKeyin(L"ls=2", key, command));
  EXPECT_EQ(commands_.MapKeyinToCommand(L"co 5"), CString(L"-color %s"));
  // Goes from the name back to the first alias item in the file. A name that is not found, here
  // because of its capital, is returned with a blank, ready for its arguments.
  EXPECT_EQ(commands_.mapping->KeyinPrefixForAlias(L"style"), CString(L"ls="));
  EXPECT_EQ(commands_.mapping->KeyinPrefixForAlias(L"Style"), CString(L"Style ")) << "exact case";
}

TEST(KeyinParsing, ExtensionStopsAtTheFirstWordThatDoesNotExtend) {
  CommandsMappingFile m;
  m.commands.SetAt(L"A", L"x");
  // The key grows one word at a time: A is found, A B is not, and the search stops there. The key
  // A B C is thus out of reach unless A B is a key as well.
  m.commands.SetAt(L"A B C", L"y");
  CString command, matched, arguments;
  ASSERT_TRUE(m.ParseKeyin(L"A B 3", command, matched, arguments));
  EXPECT_EQ(matched, CString(L"A"));
  EXPECT_EQ(arguments, CString(L"B 3"));
}

// Keys equal without case are kept apart (SetAt compares with case); a look-up takes the first
// in order, also after values change, the map is emptied and filled again, or copied.
TEST(KeyinParsing, TheFirstKeyEqualWithoutCaseWins) {
  CommandsMappingFile m;
  m.commands.SetAt(L"Place Line", L"first");
  m.commands.SetAt(L"\u00c4RA", L"upper");
  m.commands.SetAt(L"PLACE LINE", L"second");
  m.commands.SetAt(L"\u00e4ra", L"lower");
  // The key exists in exactly this spelling, so its value is replaced and its place stays first.
  // That is why the count below is four and the look-ups give "changed".
  m.commands.SetAt(L"Place Line", L"changed");
  ASSERT_EQ(m.commands.GetCount(), 4);
  const KNCMapStringToString copy = m.commands;
  struct Case {
    const wchar_t* asked;
    const wchar_t* value;  // null: not found
  } cases[] = {{L"place line", L"changed"}, {L"PLACE LINE", L"changed"}, {L"\u00c4ra", L"upper"}, {L"\u00e4ra", L"upper"},
               {L"place  line", nullptr}, {L"place", nullptr}};
  // The cast gives both list elements one pointer type, as the address of the changeable map would
  // otherwise differ from that of the const copy. The copy has to answer from its own content.
  for (const KNCMapStringToString* map : {static_cast<const KNCMapStringToString*>(&m.commands), &copy}) {
    for (const Case& c : cases) {
      // A preset text shows that a failed look-up leaves the caller's value alone.
      CString value = L"untouched";
      EXPECT_EQ(StringMapLookup(*map, c.asked, value), c.value != nullptr) << c.asked;
      EXPECT_EQ(value, CString(c.value ? c.value : L"untouched")) << c.asked;
    }
  }
  CString command, matched, arguments;
  ASSERT_TRUE(m.ParseKeyin(L"PLACE line 3", command, matched, arguments));
  EXPECT_EQ(command, CString(L"changed"));
  EXPECT_EQ(matched, CString(L"PLACE line"));

  // Emptying the map must also drop whatever speeds up the look-up without case, or an old key
  // would still be found.
  m.commands.RemoveAll();
  CString value;
  EXPECT_FALSE(StringMapLookup(m.commands, L"place line", value));
  m.commands.SetAt(L"PLACE LINE", L"again");
  ASSERT_TRUE(StringMapLookup(m.commands, L"Place Line", value));
  EXPECT_EQ(value, CString(L"again"));
  EXPECT_FALSE(StringMapLookup(m.commands, L"\u00e4ra", value)) << "emptied with the map";
}

TEST(KeyinParsing, CommandPatterns) {
  struct Case {
    const wchar_t* text;
    const wchar_t* pattern;
    bool match;
    const wchar_t* capture;
  };
  // A run of blanks in the text matches a single blank in the pattern. %s captures up to the
  // literal that follows it, so " done" is not part of Walls. Without %s the whole text must
  // match, and a trailing blank is already too much.
  const Case cases[] = {
      {L"_ZOOM  W 1,2", L"_zoom w %s", true, L"1,2"},
      {L"abc ", L"abc", false, L""},
      {L"ABC", L"abc", true, L""},
      {L"-layer s Walls done", L"-layer s %s done", true, L"Walls"},
      {L"", L"", true, L""},
      {L"x", L"", false, L""},
  };
  for (const Case& c : cases) {
    CString capture;
    EXPECT_EQ(MatchCommandPattern(c.text, c.pattern, capture), c.match) << c.text;
    if (c.match) {
      EXPECT_EQ(capture, CString(c.capture)) << c.text;
    }
  }
  CString longCapture;
  // 4095 characters and the terminator fill a buffer of 4096; a longer capture is cut and still
  // counts as a match.
  EXPECT_TRUE(MatchCommandPattern(CString(L'q', 5000), L"%s", longCapture));
  EXPECT_EQ(longCapture.GetLength(), 4095) << "the capture is held to its buffer";
}

TEST_F(MappingTest, FindsTheKeyinOfACommandLine) {
  CString keyin, argument;
  ASSERT_TRUE(commands_.mapping->FindKeyinForCommand(L"-COLOR 5", keyin, argument));
  EXPECT_EQ(keyin, CString(L"co"));
  EXPECT_EQ(argument, CString(L"5"));
  // An empty line needs its own refusal: built-in keys hold empty commands, and an empty pattern
  // matches an empty text, so one of them would be found otherwise.
  EXPECT_FALSE(commands_.mapping->FindKeyinForCommand(L"", keyin, argument));
}

TEST(KeyinParsing, SplitsRanges) {
  // With true, a part that is not a rising range of numbers is kept as text, such as 5-5, -2 and
  // a-b; empty parts are dropped.
  EXPECT_EQ(SplitCommaRangeList(L"1-3,,x,5-5,-2,a-b", true),
            (std::vector<CString>{L"1", L"2", L"3", L"x", L"5-5", L"-2", L"a-b"}));
  // With false, parts without a rising range add nothing. The x in x-2 counts as 0, so that part
  // gives 0, 1 and 2.
  EXPECT_EQ(SplitCommaRangeList(L"5-5,x-2,3-1", false), (std::vector<CString>{L"0", L"1", L"2"}));
  EXPECT_EQ(SplitCommaRangeList(L"1-2000000000", false).size(), 0u) << "a huge range is not expanded";
  // Empty parts are dropped, but blanks are kept, so a caller that wants trimmed values has to
  // trim them.
  EXPECT_EQ(TokenizeCommaList(L",a, b,,"), (std::vector<CString>{L"a", L" b"}));
}

// One table per kind: the single-value translations both ways and the list translations,
// with and without an entry.
struct Single {
  const wchar_t* in;
  const wchar_t* out;
};

TEST_F(MappingTest, TranslatesColours) {
  // The mapping is asked first, so 2 becomes 5. A number it lacks stands for itself, ByLayer and
  // ByBlock give AutoCAD's 256 and 0, and other text gives 0.
  const std::pair<const wchar_t*, int> toIndex[] = {
      {L"1", 1}, {L"2", 5}, {L"ByLevel", 256}, {L"bycell", 0}, {L"7", 7}, {L"ByLayer", 256}, {L"ByBlock", 0}, {L"x", 0}};
  for (const auto& [color, index] : toIndex) EXPECT_EQ(commands_.ColorToColorIndex(color), index) << color;
  const Single toColor[] = {{L"5", L"2"}, {L"ByLayer", L"ByLevel"}, {L"9", L"9"}};
  for (const Single& c : toColor) EXPECT_EQ(commands_.ColorIndexToColor(c.in), CString(c.out)) << c.in;
  // A colour the mapping does not name stands for itself, as a single colour does.
  const Single lists[] = {{L"1,2,ByLevel,9", L"1,5,9,256"}, {L"1-2", L"1,5"}, {L"ByCell, 2", L"0,5"}};
  for (const Single& c : lists) EXPECT_EQ(commands_.ColorListToColorIndexList(c.in), CString(c.out)) << c.in;
  // Each number is translated first, and neighbours are joined afterwards: 1 and 5 become 1 and 2,
  // then 1-2. The names follow the numbers.
  const Single back[] = {{L"1,5, ByLayer", L"1-2,ByLevel"}, {L"ByLayer", L",ByLevel"}, {L"ByBlock,3", L"3,ByCell"},
                        {L"7-9,300", L"7-9,300"}};
  for (const Single& c : back) EXPECT_EQ(u8(commands_.ColorIndexListToColorList(c.in)), u8(c.out));
  // The three lists translated above each left one entry; the single colours did not add to this
  // cache.
  EXPECT_EQ(commands_.mapping->colorIndexCache.size(), 3u);
  // Loading the maps again must empty both caches, since their entries were worked out from the
  // old maps.
  commands_.mapping->LoadValueMaps();
  EXPECT_TRUE(commands_.mapping->colorIndexCache.empty());
  EXPECT_TRUE(commands_.mapping->colorNameCache.empty());
}

TEST_F(MappingTest, TranslatesWeights) {
  // ByLayer and ByBlock are the negative lineweights -1 and -2, so a failed translation cannot be
  // signalled by a negative number.
  const std::pair<const wchar_t*, int> toLineWeight[] = {
      {L"1", 25}, {L"ByLevel", -1}, {L"ByCell", -2}, {L"5", 5}, {L"ByLayer", -1}, {L"ByBlock", -2}};
  for (const auto& [weight, lw] : toLineWeight) EXPECT_EQ(commands_.WeightToLineWeight(weight), lw) << weight;
  const Single toWeight[] = {{L"25", L"1"}, {L"ByBlock", L"ByCell"}, {L"30", L"30"}};
  for (const Single& c : toWeight) EXPECT_EQ(commands_.LineWeightToWeight(c.in), CString(c.out)) << c.in;
  // A weight or lineweight the mapping does not name stands for itself, as a single one does.
  EXPECT_EQ(commands_.WeightListToLineWeightList(L"0-1,ByLevel,9,1"), CString(L"0,9,25,-1"));
  // 25 maps to 1 and 0 to itself; the results are sorted and joined to 0-1, and the blank after
  // the comma does not matter.
  EXPECT_EQ(commands_.LineWeightListToWeightList(L"25, 0"), CString(L"0-1"));
  // 35 to 37 are joined, while 50 stands alone. -1 has a name, which goes to the end, but -3 has
  // none and stays a number.
  EXPECT_EQ(commands_.LineWeightListToWeightList(L"35,36,37,50,-1,-3"), CString(L"35-37,50,-3,ByLevel"));
}

TEST_F(MappingTest, TranslatesLineStyles) {
  // The file has no ByCell entry for line styles, so ByBlock comes from a built-in rule.
  const Single toLinetype[] = {{L"2", L"DASHED"}, {L"ByLevel", L"ByLayer"}, {L"ByCell", L"ByBlock"}, {L"7", L"7"}};
  for (const Single& c : toLinetype) EXPECT_EQ(commands_.LineStyleToLinetype(c.in), CString(c.out)) << c.in;
  const Single toStyle[] = {{L"dashed", L"2"}, {L"ByBlock", L"ByCell"}, {L"Other", L"Other"}};
  for (const Single& c : toStyle) EXPECT_EQ(commands_.LinetypeToLineStyle(c.in), CString(c.out)) << c.in;
  // Line style names may hold a hyphen, so X-Y is one name and not a range. The order of the list
  // is kept here, unlike with colours and weights.
  EXPECT_EQ(commands_.LineStyleListToLinetypeList(L"0, 2,X-Y,5"), CString(L"Continuous,DASHED,X-Y,5"));
  EXPECT_EQ(commands_.LinetypeListToLineStyleList(L"DASHED,Other"), CString(L"2,Other"));
}

TEST_F(MappingTest, TranslatesLevels) {
  const Single toLayer[] = {{L"walls", L"A-WALL"}, {L"Roof", L"Roof"}};
  for (const Single& c : toLayer) EXPECT_EQ(commands_.LevelToLayer(c.in), CString(c.out)) << c.in;
  const Single toLevel[] = {{L"A-WALL", L"Walls"}, {L"ByLayer", L"ByLevel"}, {L"X", L"X"}};
  for (const Single& c : toLevel) EXPECT_EQ(commands_.LayerToLevel(c.in), CString(c.out)) << c.in;
  // Default and layer 0 are translated into each other without an entry in the file.
  EXPECT_EQ(commands_.LevelListToLayerList(L"Walls, Default,Roof"), CString(L"A-WALL,0,Roof"));
  EXPECT_EQ(commands_.LayerListToLevelList(L"A-WALL,0, X"), CString(L"Walls,Default,X"));
}

TEST(Translations, WithoutAMappingEveryValueIsUnmapped) {
  // No mapping is created here, so the answers come from the built-in rules or are the value
  // itself.
  Commands commands;
  EXPECT_EQ(commands.ColorToColorIndex(L"ByLevel"), 256);
  EXPECT_EQ(commands.ColorToColorIndex(L"ByLayer"), 256) << "ByLayer never becomes ByBlock";
  EXPECT_EQ(commands.WeightToLineWeight(L"ByCell"), -2);
  EXPECT_EQ(commands.ColorIndexToColor(L"ByBlock"), CString(L"ByCell"));
  EXPECT_EQ(commands.LevelToLayer(L"Walls"), CString(L"Walls"));
  EXPECT_EQ(commands.MapKeyinToCommand(L"A 1"), CString());
  EXPECT_FALSE(commands.CreateMapping(L"Database", L"x"));
}

TEST(Translations, AMissingMappingFileIsReported) {
  nw::ui::ScriptedDriver driver{"msgbox ok \"Missing commands.mapping file\""};
  nw::ui::ScopedUiDriver installed(driver);
  Commands commands;
  EXPECT_FALSE(commands.CreateMapping(L"File", L"/nonexistent/commands.mapping"));
  // After a failed load the pointer stays null, which callers have to check before using the
  // mapping directly.
  EXPECT_EQ(commands.mapping, nullptr);
  driver.finish();
}

// Gives the file a last-write time `secondsAgo` in the past.
void writtenAgo(const std::filesystem::path& file, int secondsAgo) {
  const timespec when{std::time(nullptr) - secondsAgo, 0};
  const timespec times[2] = {when, when};
  // An assertion in a helper ends only the helper, so the calling test would go on after a failure
  // here.
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

// The maps in use are marked, so a reading of the file shows as the mark's loss.
TEST_F(MappingTest, TheFileIsReadOncePerChange) {
  const std::filesystem::path file = dir_ / "commands.mapping";
  // Writes a text into the live mapping that the file does not hold, then creates the mapping
  // again. True means the mark survived and the file was not read. A mapping must exist before the
  // call.
  const auto markAndCreate = [&] {
    commands_.mapping->version = L"in use";
    EXPECT_TRUE(commands_.CreateMapping(L"File", path()));
    return commands_.mapping && commands_.mapping->version == CString(L"in use");
  };
  // The file was written moments ago by SetUp, so its stamp is still too fresh to rely on. Setting
  // it back a minute makes the next reading one that can be reused.
  writtenAgo(file, 60);
  ASSERT_TRUE(commands_.CreateMapping(L"File", path()));
  EXPECT_TRUE(markAndCreate()) << "an unchanged file is not read again";

  // The same size and an older last-write time still count as a change.
  std::string changed = kMapping;
  // Both names have six characters, so the file size cannot give the change away.
  changed.replace(changed.find("A-WALL"), 6, "B-WALL");
  nwtest::writeText(file, changed);
  writtenAgo(file, 120);
  EXPECT_FALSE(markAndCreate());
  EXPECT_EQ(commands_.LevelToLayer(L"Walls"), CString(L"B-WALL"));

  // A file written within the last two seconds may change again under the same stamp.
  nwtest::writeText(file, kMapping);
  // Called twice, because the first reading must not make the second one trust the fresh stamp.
  EXPECT_FALSE(markAndCreate());
  EXPECT_FALSE(markAndCreate());
  EXPECT_EQ(commands_.LevelToLayer(L"Walls"), CString(L"A-WALL"));

  // The stamp is settled again, so a plain creation would keep the mark set below and only a true
  // reload can remove it.
  writtenAgo(file, 60);
  ASSERT_TRUE(commands_.CreateMapping(L"File", path()));
  commands_.mapping->version = L"in use";
  ASSERT_TRUE(commands_.ReloadMapping(path()));
  EXPECT_EQ(commands_.mapping->version, CString(L"1.2")) << "a reload always reads the file";
  EXPECT_FALSE(commands_.CreateMapping(L"Database", path()));
  EXPECT_EQ(commands_.mapping, nullptr) << "a failed creation leaves no mapping";
}

TEST(ServerFiles, AFileBelowTheServerFolderIsReadFromItsCacheCopy) {
  nwtest::TempDir server;
  std::filesystem::create_directories(server / "Config");
  nwtest::writeText(server / "Config" / "commands.mapping", kMapping);
  const CString folder(nw::fromAnsi(server.path().string()));
  // The path is asked for in another spelling than the one on disk. The cache path below carries
  // the spelling on disk, Config/commands.mapping, and not the one asked for.
  const ServerFile inside(folder + L"/config/COMMANDS.mapping", folder);
  ASSERT_TRUE(inside.exists) << "the case-blind resolver finds the file";
  ASSERT_TRUE(inside.cached);
  EXPECT_NE(inside.cachePath.Find(L"Normwright Client/AutoCAD/ServerCache/Config/commands.mapping"), -1)
      << nw::toUtf8(std::wstring_view(inside.cachePath));
  // The copy has to hold the same content as the server's file, since it is what gets read.
  EXPECT_EQ(nwtest::readText(nw::pathFromWide(std::wstring_view(inside.cachePath))), kMapping);
  // The same file counts as outside when the server folder is another one; it is then read where
  // it lies, without a copy.
  const ServerFile outside(folder + L"/Config/commands.mapping", L"/elsewhere");
  EXPECT_FALSE(outside.cached);
  EXPECT_EQ(outside.cachePath, outside.foundPath);
}

}  // namespace
