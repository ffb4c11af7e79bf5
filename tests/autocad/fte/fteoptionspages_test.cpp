// The "Allowed Ranges", "User Commands" and "Properties" pages of the options dialog: what they
// show for a feature, what typing and the pickers store, and what they refuse.
#include <gtest/gtest.h>

#include <filesystem>

#include "autocad/main/pluginstate.h"
#include "platform/win/codepage.h"
#include "tests/autocad/fte/optionspagessession.h"

namespace {

using Ranges = FTEOptionsTabRanges;
using Keyins = FTEOptionsTabKeyins;
using Properties = FTEOptionsTabProperties;

CStringList ListOf(std::initializer_list<const wchar_t*> items) {
  CStringList list;
  for (const wchar_t* item : items) list.AddTail(item);
  return list;
}

// GetNext returns the item at the position and moves on to the next, setting `at` to null after
// the last. An empty list starts at null and gives an empty vector.
std::vector<std::wstring> Items(const CStringList& list) {
  std::vector<std::wstring> items;
  for (POSITION at = list.GetHeadPosition(); at != nullptr;) items.push_back(list.GetNext(at).str());
  return items;
}

// Adds nothing to OptionsPages; the separate name groups these tests into a suite of their own, as
// with the two page classes further down.
class RangesPage : public OptionsPages {};

TEST_F(RangesPage, TypedColoursAndLineweightsAreStoredAsNumbers) {
  auto feature = MakeFeature(FEATURETYPE_LINEAR, L"_LINE");
  // The flags are set before Show, so the two rows come up checked and can be typed in.
  feature->Symbology.Check(bRangeColour) = 1;
  feature->Symbology.Check(bRangeWeight) = 1;
  Show(*feature);
  // ByLayer is stored as 256 and therefore moves to the end, and the 2 disappears because 1-3
  // already covers it. The box then shows the name again in place of the number.
  Enter(Ranges(), Ranges::kColourEdit, L"ByLayer, 1-3, 2");
  EXPECT_EQ(TextOf(feature->Symbology.cColourRangeA), L"1-3,256") << "the library's compact ascending form";
  EXPECT_EQ(Text(Ranges(), Ranges::kColourEdit), L"1-3,ByLayer");
  EXPECT_GE(editor_.changes, 1);

  // For lineweights ByLayer is stored as -1, so here it comes before 25, where for colours it came
  // last.
  Enter(Ranges(), Ranges::kWeightEdit, L"ByLayer, 25");
  EXPECT_EQ(TextOf(feature->Symbology.cWeightRangeA), L"-1,25");
  EXPECT_EQ(Text(Ranges(), Ranges::kWeightEdit), L"ByLayer,25");
}

TEST_F(RangesPage, RowsFollowTheElementClass) {
  auto block = MakeFeature(FEATURETYPE_CELL);
  // Flag and text are both set, but a block feature has no weight range. The element class
  // decides: the row is shown disabled, unchecked and empty whatever is stored.
  block->Symbology.Check(bRangeWeight) = 1;
  SetText(block->Symbology.cWeightRangeA, L"25");
  Show(*block);
  EXPECT_FALSE(Enabled(Ranges(), Ranges::kWeightCheck));
  EXPECT_FALSE(Checked(Ranges(), Ranges::kWeightCheck));
  EXPECT_FALSE(Visible(Ranges(), Ranges::kWeightEdit));
  EXPECT_EQ(Text(Ranges(), Ranges::kWeightEdit), L"");
  EXPECT_FALSE(Visible(Ranges(), Ranges::kTextHeightCheck));

  // The command decides which of the style rows a leader feature gets: with _MLEADER it is the
  // multileader style and not the dimension style.
  auto mleader = MakeFeature(FEATURETYPE_LEADER, L"_MLEADER");
  Show(*mleader);
  EXPECT_TRUE(Visible(Ranges(), Ranges::kMLeaderStyleCheck));
  EXPECT_FALSE(Visible(Ranges(), Ranges::kLeaderDimStyleCheck));
  EXPECT_FALSE(Enabled(Ranges(), Ranges::kDraftByRangesCheck)) << "no range row is checked";

  auto text = MakeFeature(FEATURETYPE_TEXT, L"_TEXT");
  text->Symbology.Check(bRangeTextHeight) = 1;
  Show(*text);
  EXPECT_TRUE(Visible(Ranges(), Ranges::kTextHeightEdit));
  EXPECT_FALSE(Visible(Ranges(), Ranges::kTextHeightButton)) << "sizes have no picker";
  EXPECT_TRUE(Enabled(Ranges(), Ranges::kDraftByRangesCheck));
}

TEST_F(RangesPage, AReadOnlyUserCannotChangeARange) {
  // Set before Show, so the controls come up disabled even though the row's flag is set and the
  // feature would otherwise allow the edit.
  GlobalCommands.state.sessionReadOnly = 1;
  auto feature = MakeFeature(FEATURETYPE_LINEAR, L"_LINE");
  feature->Symbology.Check(bRangeLevel) = 1;
  Show(*feature);
  for (int id : {Ranges::kLayerCheck, Ranges::kLayerEdit, Ranges::kLayerButton, Ranges::kDraftByRangesCheck})
    EXPECT_FALSE(Enabled(Ranges(), id)) << id;
}

TEST_F(RangesPage, ClickingARowSetsItsFlagAndTellsTheEditor) {
  auto feature = MakeFeature(FEATURETYPE_LINEAR, L"_LINE");
  Show(*feature);
  Click(Ranges(), Ranges::kLayerCheck);
  EXPECT_EQ(feature->Symbology.Check(bRangeLevel), 1);
  // One click makes one report to the editor.
  EXPECT_EQ(editor_.changes, 1);
  EXPECT_TRUE(Visible(Ranges(), Ranges::kLayerEdit)) << "the pages were shown again";
  EXPECT_TRUE(Enabled(Ranges(), Ranges::kDraftByRangesCheck));
}

TEST_F(RangesPage, PickerItemsComeFromTheStoredText) {
  auto feature = MakeFeature(FEATURETYPE_LINEAR, L"_LINE");
  // Read from left to right without sorting: 1-3 gives 1, 2 and 3, then comes 7, then 5-5 gives 5,
  // and 9-4 gives nothing.
  SetText(feature->Symbology.cColourRangeA, L"1-3,7,5-5,9-4");
  // The minus in front of the 1 is a sign and not the dash of a range, so -1 must come out as one
  // item.
  SetText(feature->Symbology.cWeightRangeA, L"-1,25");
  Show(*feature);
  CStringList colours, weights;
  ASSERT_TRUE(Ranges().GetColorRangeItems(colours));
  // A range of one value offers it, so a picker's OK keeps it; a falling range offers nothing.
  EXPECT_EQ(Items(colours), (std::vector<std::wstring>{L"1", L"2", L"3", L"7", L"5"}));
  ASSERT_TRUE(Ranges().GetWeightRangeItems(weights));
  EXPECT_EQ(Items(weights), (std::vector<std::wstring>{L"-1", L"25"}));

  // Sorted to 0, 1, 256, of which the first two join into 0-1. The box shows 256 as ByLayer
  // because it stands alone, while the 0 inside the range stays a number.
  Ranges().SetColorRangeItems(ListOf({L"256", L"1", L"0"}));
  EXPECT_EQ(TextOf(feature->Symbology.cColourRangeA), L"0-1,256");
  EXPECT_EQ(Text(Ranges(), Ranges::kColourEdit), L"0-1,ByLayer") << "only whole pieces are named";
}

TEST_F(RangesPage, OverlongTextIsCutAndTold) {
  auto feature = MakeFeature(FEATURETYPE_LINEAR, L"_LINE");
  feature->Symbology.Check(bRangeLevel) = 1;
  Show(*feature);
  testing::internal::CaptureStdout();
  // Of the 300 characters 255 are kept, which leaves one of the 256 places for the terminating
  // zero.
  Enter(Ranges(), Ranges::kLayerEdit, std::wstring(300, L'L'));
  // Ends the capture begun before the typing. The notice is printed and is not a message box, so
  // no driver is needed.
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(TextOf(feature->Symbology.cLevelRangeA), CString(std::wstring(255, L'L').c_str()));
  EXPECT_NE(printed.find("String is longer than 256 character. It's truncated."), std::string::npos);
}

TEST_F(RangesPage, CommittingKeepsTheTypingOfEveryRow) {
  auto dimension = MakeFeature(FEATURETYPE_DIMENSION, L"_DIMLINEAR");
  dimension->Symbology.Check(bRangeDimFont) = 1;
  Show(*dimension);
  // The text is typed but the box is not left, so storing it is up to CommitAllEdits.
  Control(Ranges(), Ranges::kDimFontEdit).userSetText(L"romans,txt");
  Ranges().CommitAllEdits();
  EXPECT_EQ(TextOf(dimension->Symbology.cDimFontRangeA), L"romans,txt");
}

TEST_F(RangesPage, UnreadableTextSizeIsRefused) {
  auto text = MakeFeature(FEATURETYPE_TEXT, L"_TEXT");
  text->Symbology.Check(bRangeTextHeight) = 1;
  SetText(text->Symbology.cTextHeightRangeA, L"2.50000");
  Show(*text);
  nw::ui::ScriptedDriver driver({"msgbox ok \"Invalid input!!!\""});
  nw::ui::ScopedUiDriver installed(driver);
  // "tall" is not a number, so one message comes and the size stored before stays as it was.
  Enter(Ranges(), Ranges::kTextHeightEdit, L"tall");
  driver.finish();
  EXPECT_EQ(TextOf(text->Symbology.cTextHeightRangeA), L"2.50000");
}

class KeyinsPage : public OptionsPages {};

TEST_F(KeyinsPage, TypingCommitsOnceTheLineHoldsFourCharacters) {
  auto feature = MakeFeature(FEATURETYPE_LINEAR, L"_LINE");
  Show(*feature);
  for (const wchar_t* typed : {L"a", L"ab", L"abc"}) {
    // With one to three characters typed, the feature keeps its old command.
    Control(Keyins(), Keyins::kKeyinsEdit).userSetText(typed);
    EXPECT_EQ(TextOf(feature->Symbology.cDraftCommandA), L"_LINE") << typed;
  }
  Control(Keyins(), Keyins::kKeyinsEdit).userSetText(L"abcd");
  EXPECT_NE(feature->Keyins.Find(L"abcd"), -1);
  // Copied so that the call below can be compared with it: leaving the box with unchanged text
  // must not alter the key-ins again.
  const CString committed = feature->Keyins;
  Keyins().OnKillFocusKeyins();
  EXPECT_EQ(feature->Keyins, committed) << "the same text again changes nothing";
  EXPECT_EQ(editor_.changes, 0) << "key-in changes are not reported";
}

TEST_F(KeyinsPage, AReadOnlyUserGetsTheStoredKeyinsBack) {
  auto feature = MakeFeature(FEATURETYPE_LINEAR, L"_LINE");
  Show(*feature);
  const std::wstring shown = Text(Keyins(), Keyins::kKeyinsEdit);
  // Set after Show, so the box was drawn for a user who may edit. The refusal therefore has to
  // happen when the text is committed, and the page puts the stored key-ins back.
  GlobalCommands.state.sessionReadOnly = 1;
  Enter(Keyins(), Keyins::kKeyinsEdit, L"_CIRCLE");
  EXPECT_EQ(Text(Keyins(), Keyins::kKeyinsEdit), shown);
  EXPECT_EQ(TextOf(feature->Symbology.cDraftCommandA), L"_LINE");
}

TEST_F(KeyinsPage, TheIconNameIsStoredUnlessOnlyItsCaseChanged) {
  auto feature = MakeFeature(FEATURETYPE_LINEAR, L"_LINE");
  feature->IconName = L"wall.bmp";
  Show(*feature);
  // The names are compared without regard to case, so this counts as the same icon: the stored
  // spelling stays and nothing is reported.
  Enter(Keyins(), Keyins::kIconEdit, L"WALL.BMP");
  EXPECT_EQ(feature->IconName, L"wall.bmp");
  EXPECT_EQ(editor_.changes, 0);
  Enter(Keyins(), Keyins::kIconEdit, L"kerb.png");
  EXPECT_EQ(feature->IconName, L"kerb.png");
  EXPECT_EQ(editor_.changes, 1);
}

TEST_F(KeyinsPage, AMissingEditorLibraryIsNamedAndTheMappingKept) {
  auto feature = MakeFeature(FEATURETYPE_LINEAR, L"_LINE");
  Show(*feature);
  // Points to a folder that this test never creates, so the editor library cannot be found there.
  // The message must name the full path.
  nw::plugin::Plugin().settings.executableLocation = (dir_.path() / "bin").wstring();
  const std::wstring library = (dir_.path() / "bin" / "libswitchyard.so").wstring();
  nw::ui::ScriptedDriver driver({"msgbox ok \"ERROR: Missing a necessary application file:\\n '" +
                                 nw::toUtf8(library) + "'\""});
  nw::ui::ScopedUiDriver installed(driver);
  Click(Keyins(), Keyins::kEditMappingsButton);
  driver.finish();
  EXPECT_EQ(editor_.changes, 0);
}

class PropertiesPage : public OptionsPages {};

TEST_F(PropertiesPage, OnlyBlockFeaturesMayHaveALimit) {
  auto text = MakeFeature(FEATURETYPE_TEXT, L"_TEXT");
  Show(*text);
  for (int id : {Properties::kPaperModelCheck, Properties::kMaxSizeCheck, Properties::kMaxSizeEdit, Properties::kUnitList})
    EXPECT_FALSE(Enabled(Properties(), id)) << id;
  auto block = MakeFeature(FEATURETYPE_CELL);
  Show(*block);
  // A block feature may have a limit, but the size box stays disabled and empty until the check
  // box is set.
  EXPECT_TRUE(Enabled(Properties(), Properties::kMaxSizeCheck));
  EXPECT_FALSE(Checked(Properties(), Properties::kMaxSizeCheck));
  EXPECT_FALSE(Enabled(Properties(), Properties::kMaxSizeEdit));
  EXPECT_EQ(Text(Properties(), Properties::kMaxSizeEdit), L"");

  Click(Properties(), Properties::kMaxSizeCheck);
  EXPECT_EQ(block->Symbology.Check(bCheckCellMaxSize), 1);
  EXPECT_TRUE(Enabled(Properties(), Properties::kMaxSizeEdit)) << "the pages were shown again";
  // The index of the chosen unit is stored as it is: the second entry gives 1.
  Select(Properties(), Properties::kUnitList, 1);
  EXPECT_EQ(block->Symbology.rec.elm.cell.iMaxSizeInElements, 1);
}

TEST_F(PropertiesPage, TheLimitIsAWholeNumberAboveZero) {
  struct Case {
    const wchar_t* typed;
    // The limit expected afterwards. The block starts with 40, so 40 in this column means that the
    // input was refused.
    int stored;
    const char* box;  // the message expected, or null
  };
  const Case cases[] = {
      {L"2.5", 3, nullptr},
      {L"7.49", 7, nullptr},
      {L"0.4", 40, "msgbox yes \"Invalid input for max element size.\""},
      {L"-3", 40, "msgbox no \"Invalid input for max element size.\""},
      {L"", 40, "msgbox yes \"Invalid input for max element size.\""},
      {L"lots", 40, "msgbox ok \"Invalid input in number field !!!\""},
  };
  // 2.5 is rounded up to 3 and 7.49 down to 7. 0.4 would round to 0, which is not above zero, so
  // it is refused like -3 and the empty text. The old limit stays whether that message is answered
  // with yes or no; "lots" is no number and gets a different message.
  for (const Case& c : cases) {
    auto block = MakeFeature(FEATURETYPE_CELL);
    block->Symbology.Check(bCheckCellMaxSize) = 1;
    block->Symbology.rec.elm.cell.iMaxSize = 40;
    Show(*block);
    // Both branches name the type because the conditional operator does not accept bare braces. An
    // accepted value gets an empty script, since no box is expected.
    nw::ui::ScriptedDriver driver(c.box != nullptr ? std::initializer_list<std::string>{c.box}
                                                   : std::initializer_list<std::string>{});
    nw::ui::ScopedUiDriver installed(driver);
    Enter(Properties(), Properties::kMaxSizeEdit, c.typed);
    driver.finish();
    EXPECT_EQ(block->Symbology.rec.elm.cell.iMaxSize, c.stored) << c.typed;
  }
}

}  // namespace
