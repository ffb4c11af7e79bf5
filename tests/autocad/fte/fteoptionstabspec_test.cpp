// The "Feature Type Specific" page: which group each element class shows, the block, text,
// linear, dimension, leader, multileader and hatch options, and the numbers it refuses.
#include <gtest/gtest.h>

#include "autocad/common/blocklibrarypath.h"
#include "tests/autocad/blockpreview/blocklibrarytestfiles.h"
#include "tests/autocad/fte/optionspagessession.h"

namespace {

using Spec = FTEOptionsTabSpec;

// Each test makes one feature of an element class, sets values and check slots in its Symbology,
// and calls Show to fill the page from it. It then reads the controls, or works them with
// SelectText, Enter and Click, and looks at the same feature to see what the page stored. A value
// written straight into the record does not reach the controls by itself, so a test that changes
// the record after showing it calls Show again.
class SpecPage : public OptionsPages {
 protected:
  bool SpecVisible(int id) { return Visible(Spec(), id); }
};

TEST_F(SpecPage, EachClassShowsItsOwnGroup) {
  auto block = MakeFeature(FEATURETYPE_CELL);
  Show(*block);
  EXPECT_FALSE(SpecVisible(Spec::kCommandList));
  EXPECT_FALSE(SpecVisible(Spec::kTypesButton));
  EXPECT_TRUE(SpecVisible(Spec::kBlockNameCheck));

  for (int elementClass : {FEATURETYPE_COMMAND, FEATURETYPE_SEPARATOR, FEATURETYPE_FOLDER}) {
    auto other = MakeFeature(elementClass);
    Show(*other);
    // One control stands for each group here: commands, block, text and linear. None of them may
    // be left over from the block feature shown before.
    for (int id : {Spec::kCommandList, Spec::kBlockNameCheck, Spec::kTextStyleCheck, Spec::kLinetypeScaleCheck})
      EXPECT_FALSE(SpecVisible(id)) << elementClass << " " << id;
  }

  struct MlineCase {
    const wchar_t* command;
    bool multiline;
  };
  // The lower-case entry pins down that the command is compared without regard to case. The types
  // button shows for all three commands, so only the multiline style check tells them apart.
  for (const MlineCase& c : {MlineCase{L"_MLINE", true}, MlineCase{L"_mline", true}, MlineCase{L"_PLINE", false}}) {
    auto linear = MakeFeature(FEATURETYPE_LINEAR, c.command);
    Show(*linear);
    EXPECT_TRUE(SpecVisible(Spec::kTypesButton));
    EXPECT_EQ(SpecVisible(Spec::kMlineStyleCheck), c.multiline) << c.command;
  }
}

TEST_F(SpecPage, ACommandOffTheListIsUserDefined) {
  auto linear = MakeFeature(FEATURETYPE_LINEAR, L"_XLINE");
  Show(*linear);
  EXPECT_EQ(SelectedText(Spec(), Spec::kCommandList), Spec::kUserDefined);
  EXPECT_TRUE(SpecVisible(Spec::kUserCommandEdit));
  EXPECT_EQ(Text(Spec(), Spec::kUserCommandEdit), L"_XLINE");

  // Picking a listed command replaces the typed one in the record and hides the edit box again.
  // The change count is tested as at least one, so several notifications for one pick are allowed.
  SelectText(Spec(), Spec::kCommandList, L"_PLINE");
  EXPECT_EQ(TextOf(linear->Symbology.cDraftCommandA), L"_PLINE");
  EXPECT_FALSE(SpecVisible(Spec::kUserCommandEdit));
  EXPECT_GE(editor_.changes, 1);
}

TEST_F(SpecPage, TheBlockScaleModeShowsAlwaysForZero) {
  struct Case {
    int stored;
    const wchar_t* shown;
  };
  // The stored codes are 0 for Always, 1 for Never and 2 for User Defined. A code outside that
  // range, such as 7, falls back to Never instead of leaving the list without a selection.
  for (const Case& c : {Case{1, L"Never"}, Case{0, L"Always"}, Case{2, L"User Defined"}, Case{7, L"Never"}}) {
    auto block = MakeFeature(FEATURETYPE_CELL);
    block->Symbology.rec.elm.cell.iApplyDrawingScale = c.stored;
    Show(*block);
    EXPECT_EQ(SelectedText(Spec(), Spec::kBlockScaleModeList), c.shown) << c.stored;
  }
  auto block = MakeFeature(FEATURETYPE_CELL);
  Show(*block);
  // This is the way back: the text Always has to be stored as 0, the same code that shows it
  // above.
  SelectText(Spec(), Spec::kBlockScaleModeList, L"Always");
  EXPECT_EQ(block->Symbology.rec.elm.cell.iApplyDrawingScale, 0);
}

TEST_F(SpecPage, ABlockMissingFromItsLibraryIsListedToo) {
  // The cache outlives a single test, so it is emptied before this test's own library is looked
  // up.
  ResetBlockLibraryPathCache();
  const auto library = blocktest::WriteLibrary(dir_.path() / "Trees.dwg", {L"Oak"});
  auto block = MakeFeature(FEATURETYPE_CELL);
  block->Symbology.Check(bAttachLibrary) = 1;
  block->Symbology.Check(bCheckCellName) = 1;
  SetText(block->Symbology.rec.elm.cell.cCellLibNameA, library.wstring().c_str());
  // The record names Elm while the library is written with Oak, so the list has to combine both
  // sources.
  SetText(block->Symbology.rec.elm.cell.cCellNameA, L"Elm");
  Show(*block);
  CComboBox& blocks = Spec().BlockList();
  std::vector<std::wstring> names;
  for (int i = 0; i < blocks.GetCount(); ++i) {
    std::wstring name;
    blocks.GetLBText(i, name);
    names.push_back(name);
  }
  // Elm comes from the feature's record and Oak from the library, while Trees matches the
  // library's file name without its extension.
  EXPECT_EQ(names, (std::vector<std::wstring>{L"Elm", L"Oak", L"Trees"})) << "sorted; no space or anonymous block";
  EXPECT_EQ(SelectedText(Spec(), Spec::kBlockList), L"Elm");
  EXPECT_EQ(Text(Spec(), Spec::kLibraryEdit), library.wstring());
}

TEST_F(SpecPage, AZeroBlockScaleReadsAsOneWhileMirroredScalesAndNegativeAnglesStay) {
  auto block = MakeFeature(FEATURETYPE_CELL);
  block->Symbology.Check(bCheckCellScale) = 1;
  block->Symbology.Check(bCheckCellAngle) = 1;
  block->Symbology.rec.elm.cell.dCellScaleY = -1;
  block->Symbology.rec.elm.cell.dCellAngle = -5;
  Show(*block);
  // Show itself changes the record here: X and Z were not set by the test and must hold 1
  // afterwards. The values given for Y and the angle, -1 and -5, count as real input and are kept.
  EXPECT_EQ(block->Symbology.rec.elm.cell.dCellScaleX, 1.0);
  EXPECT_EQ(block->Symbology.rec.elm.cell.dCellScaleY, -1.0);
  EXPECT_EQ(block->Symbology.rec.elm.cell.dCellScaleZ, 1.0);
  EXPECT_EQ(block->Symbology.rec.elm.cell.dCellAngle, -5.0);
  EXPECT_EQ(Text(Spec(), Spec::kBlockAngle), L"-5.000000");

  Click(Spec(), Spec::kUniformScaleCheck);
  EXPECT_FALSE(Enabled(Spec(), Spec::kScaleY));
  // With uniform scale on, Y cannot be edited and follows X, so the single entry of 2.5 must reach
  // all three fields.
  Enter(Spec(), Spec::kScaleX, L"2.5");
  // A reference, not a copy, so the checks after the next entry see the new value.
  const auto& cell = block->Symbology.rec.elm.cell;
  EXPECT_EQ(cell.dCellScaleX, 2.5);
  EXPECT_EQ(cell.dCellScaleY, 2.5);
  EXPECT_EQ(cell.dCellScaleZ, 2.5);
  Enter(Spec(), Spec::kScaleX, L"-2");
  EXPECT_EQ(cell.dCellScaleX, -2.0) << "a typed mirror is stored too";
}

TEST_F(SpecPage, NumbersThatDoNotReadAreRefused) {
  auto text = MakeFeature(FEATURETYPE_TEXT, L"_TEXT");
  text->Symbology.Check(bCheckTextHeight) = 1;
  text->Symbology.rec.elm.text.dFontSizeY = 2;
  Show(*text);
  {
    // The single scripted step answers the message box that the refused entry raises. The driver
    // is installed just for this block, so the accepted entries below run without a prepared
    // answer.
    nw::ui::ScriptedDriver driver({"msgbox ok \"Invalid input in number field !!!\""});
    nw::ui::ScopedUiDriver installed(driver);
    Enter(Spec(), Spec::kTextHeight, L"tall");
    driver.finish();
  }
  // A refused entry leaves the stored height at 2; it is neither cleared nor partly taken over.
  EXPECT_EQ(text->Symbology.rec.elm.text.dFontSizeY, 2.0);
  Enter(Spec(), Spec::kTextHeight, L"3.5");
  EXPECT_EQ(text->Symbology.rec.elm.text.dFontSizeY, 3.5);
  Enter(Spec(), Spec::kTextHeight, L"");
  EXPECT_EQ(text->Symbology.rec.elm.text.dFontSizeY, 0.0) << "an empty number is 0";
}

TEST_F(SpecPage, AReadOnlyTableDisablesEveryInput) {
  GlobalCommands.state.sessionReadOnly = 1;
  auto linear = MakeFeature(FEATURETYPE_LINEAR, L"_MLINE");
  // Turns the scale option on so that its value box is on the page too and can be tested as
  // disabled.
  linear->Symbology.Check(bCheckLineStyleScale) = 1;
  Show(*linear);
  for (int id : {Spec::kCommandList, Spec::kTypesButton, Spec::kLinetypeScaleCheck, Spec::kLinetypeScale,
                 Spec::kMlineStyleCheck}) {
    // Both conditions matter: a read-only page greys its controls but does not hide them, so the
    // values can still be read.
    EXPECT_TRUE(SpecVisible(id)) << id;
    EXPECT_FALSE(Enabled(Spec(), id)) << id;
  }
}

TEST_F(SpecPage, AnEmptyMultilineStyleShowsStandardAndStaysEmpty) {
  auto linear = MakeFeature(FEATURETYPE_LINEAR, L"_MLINE");
  linear->Symbology.Check(bCheckMlineStyle) = 1;
  Show(*linear);
  // Standard is a display default only. If Show wrote it to the record, merely looking at a
  // feature would change it.
  EXPECT_EQ(TextOf(linear->Symbology.rec.elm.linear.cMlineStyleNameA), L"") << "showing stores nothing";
  EXPECT_EQ(SelectedText(Spec(), Spec::kMlineStyleCombo), L"Standard");
}

TEST_F(SpecPage, LeadersShowTheMultileaderGroupForMleader) {
  for (const wchar_t* command : {L"_MLEADER", L"_mleader"}) {
    auto leader = MakeFeature(FEATURETYPE_LEADER, command);
    Show(*leader);
    // The two leader groups exclude each other, and the command decides between them, again
    // without regard to case.
    EXPECT_TRUE(SpecVisible(5000)) << command;
    EXPECT_FALSE(SpecVisible(Spec::kLeaderDimStyleCheck)) << command;
  }
  for (const wchar_t* command : {L"_LEADER", L"_QLEADER"}) {
    auto leader = MakeFeature(FEATURETYPE_LEADER, command);
    Show(*leader);
    EXPECT_FALSE(SpecVisible(5000)) << command;
    EXPECT_TRUE(SpecVisible(Spec::kLeaderDimStyleCheck)) << command;
  }
}

TEST_F(SpecPage, MultileaderValuesAndTheirEncodings) {
  auto leader = MakeFeature(FEATURETYPE_LEADER, L"_MLEADER");
  FeatureSymbology& symbology = leader->Symbology;
  auto& mleader = symbology.rec.elm.mleader;
  for (int slot : {bCheckMleaderLeaderType, bCheckMleaderArrow, bCheckMleaderLineSpacingStyle,
                   bCheckMleaderLeftAttach, bCheckMleaderRightAttach, bCheckMleaderHorizLanding})
    symbology.Check(slot) = 1;
  // Raw codes are stored so that the texts below prove the encoding: leader type 0 reads as None
  // and spacing 2 as Exactly, while At least is stored as 1 further down.
  mleader.iLeaderType = 0;
  SetText(mleader.cArrowNameA, L"_Closed");
  mleader.iLineSpacingStyle = 2;
  mleader.iHorizLanding = 1;
  Show(*leader);
  EXPECT_EQ(SelectedText(Spec(), 5003), L"None");
  EXPECT_EQ(SelectedText(Spec(), 5011), L"_Closed");
  EXPECT_EQ(SelectedText(Spec(), 5035), L"Exactly");
  EXPECT_EQ(SelectedText(Spec(), 5015), L"No") << "Yes is 0, No is 1";
  // Both attachment slots were set to 1 above, yet their boxes appear clear because they depend on
  // the attachment type check.
  EXPECT_FALSE(Checked(Spec(), Spec::kMLeaderLeftAttachCheck)) << "the attachment type is not in use";
  EXPECT_FALSE(Checked(Spec(), Spec::kMLeaderRightAttachCheck));

  SelectText(Spec(), 5035, L"At least");
  EXPECT_EQ(mleader.iLineSpacingStyle, 1);

  // The left check comes back without being set again, so the first Show hid the stored value but
  // did not erase it.
  symbology.Check(bCheckMleaderAttachType) = 1;
  Show(*leader);
  EXPECT_TRUE(Checked(Spec(), Spec::kMLeaderLeftAttachCheck));
  // Changing the attachment type also resets both sides to 9 and refills their lists with the
  // entries that fit the new direction.
  SelectText(Spec(), Spec::kMLeaderAttachTypeList, L"Vertical");
  EXPECT_EQ(mleader.iAttachType, 1);
  EXPECT_EQ(mleader.iLeftAttach, 9);
  EXPECT_EQ(mleader.iRightAttach, 9);
  auto& left = dynamic_cast<CComboBox&>(Control(Spec(), Spec::kMLeaderLeftAttachList));
  // An assertion that ends the test, because the entry at index 1 is read next.
  ASSERT_EQ(left.GetCount(), 2);
  std::wstring second;
  left.GetLBText(1, second);
  EXPECT_EQ(second, L"Underline and center");
}

TEST_F(SpecPage, TheHatchTypeDecidesWhichOptionsCount) {
  auto hatch = MakeFeature(FEATURETYPE_HATCH, L"_HATCH");
  FeatureSymbology& symbology = hatch->Symbology;
  for (int slot : {bCheckHatchType, bCheckHatchScale, bCheckHatchPattern, bCheckHatchSpacing, bCheckHatchDouble})
    symbology.Check(slot) = 1;
  // All five options are checked, but with type 1 the double and spacing options do not apply:
  // their boxes are disabled and the spacing value is hidden.
  symbology.rec.elm.hatch.iType = 1;
  Show(*hatch);
  EXPECT_FALSE(Enabled(Spec(), Spec::kHatchDoubleCheck));
  EXPECT_FALSE(Enabled(Spec(), Spec::kHatchSpacingCheck));
  EXPECT_FALSE(SpecVisible(Spec::kHatchSpacing));

  // Picking a type goes further than showing one: it clears the stored checks for scale and
  // pattern, which do not apply to type 0.
  SelectText(Spec(), Spec::kHatchTypeList, L"User Defined");
  EXPECT_EQ(symbology.rec.elm.hatch.iType, 0);
  EXPECT_EQ(symbology.Check(bCheckHatchScale), 0);
  EXPECT_EQ(symbology.Check(bCheckHatchPattern), 0);
  // Still 1 from the start of the test, so showing the hatch with type 1 had disabled the spacing
  // option without clearing its check.
  EXPECT_EQ(symbology.Check(bCheckHatchSpacing), 1);
  EXPECT_FALSE(Enabled(Spec(), Spec::kHatchScaleCheck)) << "shown again with the new type";
  EXPECT_FALSE(Enabled(Spec(), Spec::kHatchPatternCheck));
}

TEST_F(SpecPage, TheHatchAngleIsAPlainNumber) {
  auto hatch = MakeFeature(FEATURETYPE_HATCH, L"_HATCH");
  hatch->Symbology.Check(bCheckHatchAngle) = 1;
  Show(*hatch);
  Enter(Spec(), Spec::kHatchAngle, L"30");
  // The angle is stored as typed, with no conversion of units: 30 stays 30.0 and is displayed with
  // six decimals.
  EXPECT_EQ(hatch->Symbology.rec.elm.hatch.dAngle, 30.0);
  EXPECT_EQ(Text(Spec(), Spec::kHatchAngle), L"30.000000");
  nw::ui::ScriptedDriver driver({"msgbox ok \"Invalid input in number field !!!\""});
  nw::ui::ScopedUiDriver installed(driver);
  // The whole text has to read as a number. The leading 45 is not taken on its own, so the angle
  // stays at 30.
  Enter(Spec(), Spec::kHatchAngle, L"45deg");
  driver.finish();
  EXPECT_EQ(hatch->Symbology.rec.elm.hatch.dAngle, 30.0);
}

TEST_F(SpecPage, DimensionOptionsShowTheirValueWhenChecked) {
  auto dimension = MakeFeature(FEATURETYPE_DIMENSION, L"_DIMLINEAR");
  Show(*dimension);
  EXPECT_FALSE(SpecVisible(4481));
  // Ticking the check sets its slot in the record and brings up the value list that belongs to it.
  Click(Spec(), 4471);
  EXPECT_EQ(dimension->Symbology.Check(bCheckExtColour), 1);
  EXPECT_TRUE(SpecVisible(4481));
  SelectText(Spec(), 4481, L"1");
  EXPECT_EQ(dimension->Symbology.rec.elm.dim.data.extension.uiColour, 1u);
  // The field is a negative, so Never is stored as 1.
  SelectText(Spec(), Spec::kDimScaleModeList, L"Never");
  EXPECT_EQ(dimension->Symbology.rec.elm.dim.iNoDrawingScale, 1);
}

}  // namespace
