// Writing a feature's keyin text from its symbology: formats per class, keeping the user's own
// keyins, reading back what was written, and command lines turned into keyins.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/ui/scripteddriver.h"
#include "qvslib/src/ftm/elementclass.h"
#include "tests/qvslib/keyinmapping.h"

namespace {

using keyintest::KeyinTest;

// Prepare and LoadMapping come from KeyinTest; this class just gives the tests below a suite of
// their own.
class KeyinGeneration : public KeyinTest {};

// One feature to write: its class, the settings changed on it and the complete text expected. The
// comparison is exact, so order, number format and every semicolon count.
struct BuildCase {
  const char* name;
  int elementClass;
  // Runs after Prepare and before GenerateKeyins, so a case names just the settings in which it
  // differs from a prepared feature.
  std::function<void(FeatureSymbology&)> set;
  const wchar_t* keyins;
};

TEST_F(KeyinGeneration, EachClassWritesItsKeyins) {
  const std::vector<BuildCase> cases = {
      {"block with its name", FEATURETYPE_CELL,
       [](FeatureSymbology& s) {
         // The attribute dialog keyin is written although its slot is not set here, with the value
         // 0; the library case below sets the slot and gets 1.
         s.Check(bCheckCellName) = 1;
         SetText(s.rec.elm.cell.cCellNameA, L"Door1");
       },
       L"active cell Door1;attribute dialog 0;place cell icon;"},
      {"uniform block scale", FEATURETYPE_CELL,
       [](FeatureSymbology& s) {
         // Three equal scales become one keyin with ten decimals. In this place mode the text ends
         // without the place cell icon that the other block cases have.
         s.iCellPlaceMode = 1;
         s.Check(bCheckCellScale) = 1;
         s.rec.elm.cell.dCellScaleX = s.rec.elm.cell.dCellScaleY = s.rec.elm.cell.dCellScaleZ = 2;
       },
       L"active pattern scale 2.0000000000;attribute dialog 0;"},
      {"block scales, angle, size, library", FEATURETYPE_CELL,
       [](FeatureSymbology& s) {
         s.Check(bCheckCellScale) = s.Check(bCheckCellAngle) = s.Check(bCheckCellMaxSize) = 1;
         s.Check(bAttachLibrary) = s.Check(bAttributeDialog) = 1;
         SetText(s.rec.elm.cell.cCellLibNameA, L"lib.dwg");
         // X differs from Y and Z, so each axis gets its own keyin, in the short form 1 and 2
         // instead of ten decimals. The angle of one third is written with 13 decimals.
         s.rec.elm.cell.dCellScaleX = 1;
         s.rec.elm.cell.dCellScaleY = s.rec.elm.cell.dCellScaleZ = 2;
         s.rec.elm.cell.dCellAngle = 1.0 / 3;
         s.rec.elm.cell.iMaxSize = 40;
       },
       L"attach library lib.dwg;normwright draftcmd selectcell ;active pattern scalex 1;active pattern scaley 2;"
       L"active pattern scalez 2;active angle 0.3333333333333;cell_maxsize 40 KB;attribute dialog 1;"
       L"place cell icon;"},
      {"line work", FEATURETYPE_LINEAR,
       [](FeatureSymbology& s) {
         // Colour 5, weight 35 and style DASHED all come out as 2 because they pass through the
         // mapping table. _PLINE is mapped to place smartline too, while _ZOOM E has no mapping
         // and is carried over as it stands.
         s.Check(bCheckLevel) = s.Check(bCheckColour) = s.Check(bCheckStyle) = s.Check(bCheckWeight) = 1;
         s.Check(bCheckLineStyleScale) = 1;
         SetText(s.rec.cLevelNameA, L"A-WALL");
         s.rec.iColour = 5;
         s.rec.iWeight = 35;
         SetText(s.rec.cLineStyleNameA, L"DASHED");
         s.rec.elm.props.dUDLScale = 0.5;
         SetText(s.cDraftCommandA, L"_PLINE;_ZOOM E");
       },
       L"active level A-WALL;active color 2;active style 2;active weight 2;linestyle scale 0.500000;"
       L"place smartline;_ZOOM E;;"},
      {"by level and by cell", FEATURETYPE_LINEAR,
       [](FeatureSymbology& s) {
         // Colour 0 stands for by block and weight -1 for by layer; they are written as the words
         // ByCell and ByLevel and not as numbers. Without a drafting command a linear feature gets
         // no place keyin, unlike a shape or a text.
         s.Check(bCheckColour) = s.Check(bCheckStyle) = s.Check(bCheckWeight) = 1;
         s.rec.iColour = 0;
         s.rec.iWeight = -1;
         SetText(s.rec.cLineStyleNameA, L"ByLayer");
       },
       L"active color ByCell;active style ByLevel;active weight ByLevel;"},
      {"multiline", FEATURETYPE_LINEAR,
       [](FeatureSymbology& s) {
         // The justification is written as a whole number and the scale with six decimals. The
         // lower-case _mline still finds its mapping.
         s.Check(bCheckMlineStyle) = s.Check(bCheckMlineJustification) = s.Check(bCheckMlineScale) = 1;
         SetText(s.rec.elm.linear.cMlineStyleNameA, L"WALL2");
         s.rec.elm.linear.iMlineJustification = 1;
         s.rec.elm.linear.dMlineScale = 20;
         SetText(s.cDraftCommandA, L"_mline");
       },
       L"mlinestyle edit style WALL2;mlinestyle justify 1;mlinestyle set lsscale 20.000000;place mline;;"},
      {"shape", FEATURETYPE_SHAPE, [](FeatureSymbology& s) { s.Check(bCheckFillType) = 1; },
       L"active fill OFF;place shape;"},
      {"text of one size", FEATURETYPE_TEXT,
       [](FeatureSymbology& s) {
         // Width and height are both checked and equal, so one txsize keyin replaces the txwidth
         // and txheight pair of the next case.
         s.Check(bCheckTextWidth) = s.Check(bCheckTextHeight) = s.Check(bCheckTextStyle) = 1;
         SetText(s.rec.elm.text.cTextStyleNameA, L"Notes");
         s.rec.elm.text.dFontSizeX = s.rec.elm.text.dFontSizeY = 2.5;
       },
       L"textstyle active Notes;active txsize 2.5;wordprocessor place text icon;"},
      {"text of two sizes drafted by ranges", FEATURETYPE_TEXT,
       [](FeatureSymbology& s) {
         // The plain width and height slots are not set here; with drafting by ranges on, the
         // range slots cause the two size keyins instead.
         s.Check(iDraftByRanges) = s.Check(bRangeTextWidth) = s.Check(bRangeTextHeight) = 1;
         s.rec.elm.text.dFontSizeX = 2;
         s.rec.elm.text.dFontSizeY = 3;
         SetText(s.cDraftCommandA, L"_mtext");
       },
       L"active txwidth 2;active txheight 3;wordprocessor place text icon;;"},
      {"line spacing with option 1", FEATURETYPE_TEXT,
       [](FeatureSymbology& s) {
         // Height 3 and spacing 5 are the same as in the next case; the option alone turns the
         // factor from 1.666666666666667 into 1.
         s.Check(bCheckTextHeight) = s.Check(bCheckLineSpacing) = 1;
         s.rec.elm.text.dFontSizeY = 3;
         s.rec.elm.text.dLineSpacing = 5;
         s.rec.elm.text.iLSOption = 1;
       },
       L"active txheight 3;active line space 1.000000000000000;wordprocessor place text icon;"},
      {"line spacing with option 0", FEATURETYPE_TEXT,
       [](FeatureSymbology& s) {
         // The factor is the spacing divided by the text height: 5 / 3 = 1.666666666666667.
         s.Check(bCheckTextHeight) = s.Check(bCheckLineSpacing) = 1;
         s.rec.elm.text.dFontSizeY = 3;
         s.rec.elm.text.dLineSpacing = 5;
       },
       L"active txheight 3;active line space 1.666666666666667;wordprocessor place text icon;"},
      {"line spacing held at 4", FEATURETYPE_TEXT,
       [](FeatureSymbology& s) {
         // The quotient is 20 / 1 = 20, which is cut to the upper bound 4. The height is used for
         // the division although it is not checked and so gets no keyin of its own.
         s.Check(bCheckLineSpacing) = 1;
         s.rec.elm.text.dFontSizeY = 1;
         s.rec.elm.text.dLineSpacing = 20;
       },
       L"active line space 4.000000000000000;wordprocessor place text icon;"},
      {"dimension without drafting commands", FEATURETYPE_DIMENSION,
       [](FeatureSymbology& s) {
         // A dimension's level is written twice, as the active level and as the dimension level.
         // The order of the keyins is fixed by the writer: level comes before style, though the
         // slots are named here the other way round.
         s.Check(bCheckDimStyle) = s.Check(bCheckLevel) = s.Check(bCheckDimTextColour) = 1;
         SetText(s.rec.elm.dim.cDimStyleNameA, L"ISO-25");
         SetText(s.rec.cLevelNameA, L"DIM");
         s.rec.elm.dim.data.text.uiColour = 256;
         s.rec.elm.dim.iNoDrawingScale = 1;
       },
       L"active level DIM;dimstyle active ISO-25;dimension scale 1.000000;dimension level DIM;"
       L"dimension text color ByLevel;"
       L"dimension element;;"},
      {"hatch", FEATURETYPE_HATCH,
       [](FeatureSymbology& s) {
         // The type has no value set and is written as 0. The draftby keyin follows from iDraftBy
         // without a slot being set for it in this case.
         s.Check(bCheckHatchType) = s.Check(bCheckHatchSpacing) = s.Check(bCheckHatchDouble) = 1;
         s.rec.elm.hatch.dSpacing = 2.5;
         s.rec.elm.hatch.iDraftBy = 1;
         SetText(s.cDraftCommandA, L"_hatch");
       },
       L"hatch_type 0;hatch_spacing 2.500000;hatch_double 1;hatch_draftby 1;place hatch;;"},
      {"solid", FEATURETYPE_SOLID, [](FeatureSymbology& s) { SetText(s.cDraftCommandA, L"_SOLID;_line"); },
       L"_SOLID;place line;;"},
      {"separator", FEATURETYPE_SEPARATOR, [](FeatureSymbology& s) { SetText(s.cDraftCommandA, L"_line"); }, L""},
  };
  for (const BuildCase& c : cases) {
    SCOPED_TRACE(c.name);
    Feature feature;
    // The old text must be gone from every result: generating replaces the keyins and does not
    // append to them. For the separator this leaves an empty text, even with a drafting command
    // set.
    Prepare(feature, c.elementClass, L"old;");
    c.set(feature.Symbology);
    feature.GenerateKeyins(10);
    EXPECT_EQ(feature.Keyins, CString(c.keyins));
  }
}

// GenerateKeyins also changes the symbology it writes from, and callers that read the slots
// afterwards see the new values. This test pins down those changes for texts and leaders.
TEST_F(KeyinGeneration, SideEffectsOnTextAndLeaderFeaturesStay) {
  Feature text;
  Prepare(text, FEATURETYPE_TEXT);
  text.Symbology.Check(iDraftByRanges) = text.Symbology.Check(bRangeTextHeight) = 1;
  text.GenerateKeyins(10);
  // The height range slot switches on the plain height slot; the width range was not set, so the
  // width slot stays off.
  EXPECT_EQ(text.Symbology.Check(bCheckTextHeight), 1);
  EXPECT_EQ(text.Symbology.Check(bCheckTextWidth), 0);

  Feature leader;
  Prepare(leader, FEATURETYPE_LEADER);
  // Without a drafting command the feature falls back to type 47, and the match slot moves from 72
  // to 47 with it.
  leader.Symbology.Check(bMatchType + 72) = 1;
  leader.GenerateKeyins(10);
  EXPECT_EQ(leader.Symbology.rec.elm.iType, 47);
  EXPECT_EQ(leader.Symbology.Check(bMatchType + 47), 1);
  EXPECT_EQ(leader.Symbology.Check(bMatchType + 72), 0);
  // The drafting command decides the type: _MLEADER takes it to 72, and the match slot follows, so
  // one of the two stays set and not both.
  SetText(leader.Symbology.cDraftCommandA, L"_MLEADER");
  leader.GenerateKeyins(10);
  EXPECT_EQ(leader.Symbology.rec.elm.iType, 72);
  EXPECT_EQ(leader.Symbology.Check(bMatchType + 47), 0);
  EXPECT_EQ(leader.Symbology.Check(bMatchType + 72), 1);
}

TEST_F(KeyinGeneration, AliasesGiveThePrefix) {
  // With this mapping loaded the level keyin starts with the alias lv= instead of active level;
  // place shape is unchanged.
  LoadMapping(true);
  Feature feature;
  Prepare(feature, FEATURETYPE_SHAPE);
  feature.Symbology.Check(bCheckLevel) = 1;
  SetText(feature.Symbology.rec.cLevelNameA, L"A");
  feature.GenerateKeyins(10);
  EXPECT_EQ(feature.Keyins, CString(L"lv=A;place shape;"));
  // Without Commands there is no mapping to write from, so generating must leave the text alone
  // and not clear it.
  feature.Commands = nullptr;
  feature.GenerateKeyins(10);
  EXPECT_EQ(feature.Keyins, CString(L"lv=A;place shape;")) << "without Commands the text stays";
}

// parse(build(f)) gives f's checks and values back, for every class's own keyins.
TEST_F(KeyinGeneration, ReadingTheWrittenKeyinsRestoresTheSymbology) {
  // There is no expected text here: the written keyins are read into a second feature, and the two
  // symbologies are compared.
  struct RoundTripCase {
    const char* name;
    int elementClass;
    std::function<void(FeatureSymbology&)> set;
  };
  const std::vector<RoundTripCase> cases = {
      {"line work", FEATURETYPE_LINEAR,
       [](FeatureSymbology& s) {
         s.Check(bCheckLevel) = s.Check(bCheckColour) = s.Check(bCheckStyle) = s.Check(bCheckWeight) = 1;
         s.Check(bCheckLineStyleScale) = s.Check(bCheckMlineStyle) = s.Check(bCheckMlineJustification) = 1;
         s.Check(bCheckMlineScale) = 1;
         SetText(s.rec.cLevelNameA, L"Ä-Wand");
         // Colour 5 is written as its mapped value 2, so reading must map it back to 5 for the
         // records to agree.
         s.rec.iColour = 5;
         s.rec.iWeight = 25;
         SetText(s.rec.cLineStyleNameA, L"DASHED");
         s.rec.elm.props.dUDLScale = 0.25;
         SetText(s.rec.elm.linear.cMlineStyleNameA, L"WALL2");
         s.rec.elm.linear.iMlineJustification = 2;
         s.rec.elm.linear.dMlineScale = 1.5;
         SetText(s.cDraftCommandA, L"_mline");
       }},
      {"block", FEATURETYPE_CELL,
       [](FeatureSymbology& s) {
         s.Check(bCheckCellName) = s.Check(bCheckCellScale) = s.Check(bCheckCellAngle) = 1;
         s.Check(bCheckCellMaxSize) = s.Check(bAttachLibrary) = 1;
         SetText(s.rec.elm.cell.cCellNameA, L"Door1");
         SetText(s.rec.elm.cell.cCellLibNameA, L"doors.dwg");
         // 0.1 has no exact binary form, so this case fails if the text holds too few digits to
         // give the same number again, unless the comparison allows for a difference.
         s.rec.elm.cell.dCellScaleX = 0.1;
         s.rec.elm.cell.dCellScaleY = s.rec.elm.cell.dCellScaleZ = 3;
         s.rec.elm.cell.dCellAngle = 45.125;
         s.rec.elm.cell.iMaxSize = 500;
         s.rec.elm.cell.iMaxSizeInElements = 1;
         SetText(s.cDraftCommandA, L"_qvsinsert");
       }},
      {"text", FEATURETYPE_TEXT,
       [](FeatureSymbology& s) {
         s.Check(bCheckTextStyle) = s.Check(bCheckFont) = s.Check(bCheckTextWidth) = s.Check(bCheckTextHeight) = 1;
         SetText(s.rec.elm.text.cTextStyleNameA, L"Notes");
         SetText(s.rec.elm.text.cFontNameA, L"romans.shx");
         s.rec.elm.text.dFontSizeX = 1.8;
         s.rec.elm.text.dFontSizeY = 2.5;
         SetText(s.cDraftCommandA, L"_mtext");
       }},
      {"dimension", FEATURETYPE_DIMENSION,
       [](FeatureSymbology& s) {
         s.Check(bCheckDimStyle) = s.Check(bCheckColour) = s.Check(bCheckWeight) = s.Check(bCheckLevel) = 1;
         for (int slot : {bCheckDimTextHeight, bCheckExtColour, bCheckExtWeight, bCheckExtOffset, bCheckExtExtension,
                          bCheckDimTextOrientation, bCheckDimTextMargin, bCheckDimFont, bCheckDimTextColour,
                          bCheckDimTextWeight})
           s.Check(slot) = 1;
         auto& data = s.rec.elm.dim.data;
         SetText(s.rec.elm.dim.cDimStyleNameA, L"ISO-25");
         SetText(s.rec.cLevelNameA, L"DIM");
         s.rec.iColour = 256;
         // The special values -2 and 256 are written as words, so this case also covers turning
         // the words back into numbers.
         s.rec.iWeight = -2;
         data.text.dHeight = 2.5;
         data.extension.uiColour = 5;
         data.extension.uiWeight = 35;
         data.extension.dOffset = 0.625;
         data.extension.dExtension = 1.25;
         data.text.iOrientation = 1;
         data.text.dMargin = 0.5;
         SetText(data.text.cFontNameA, L"isocp.shx");
         data.text.uiColour = 1;
         data.text.uiWeight = 0;
         SetText(s.cDraftCommandA, L"_qdim");
       }},
      {"leader", FEATURETYPE_LEADER,
       [](FeatureSymbology& s) {
         for (int slot : {bCheckLeaderDimStyle, bCheckLeaderType, bCheckLeaderArrowType, bCheckLeaderArrowSize,
                          bCheckLeaderLineweight, bCheckLeaderLineColour, bCheckLeaderTextSize, bCheckLeaderTextOffset,
                          bCheckLeaderTextPosition})
           s.Check(slot) = 1;
         auto& leader = s.rec.elm.leader;
         SetText(leader.cDimStyleNameA, L"LEAD");
         leader.iType = 1;
         leader.iArrowType = 3;
         leader.dArrowSize = 2.5;
         leader.ulDimLineweight = 35;
         leader.ulDimLineColor = 256;
         leader.dTxtSize = 3.5;
         leader.dTxtOffset = 0.75;
         leader.iTxtPosition = 2;
         // The type and its match slot are set together with a fitting drafting command, as
         // GenerateKeyins would otherwise change them.
         s.rec.elm.iType = 47;
         s.Check(bMatchType + 47) = 1;
         SetText(s.cDraftCommandA, L"_leader");
       }},
      {"multileader", FEATURETYPE_LEADER,
       [](FeatureSymbology& s) {
         // Runs over a range of slot numbers, so the multileader slots must stay next to each
         // other, with the style first and the text frame last. A slot added after the text frame
         // would not be covered.
         for (int slot = bCheckMleaderStyle; slot <= bCheckMleaderTextFrame; ++slot) s.Check(slot) = 1;
         auto& m = s.rec.elm.mleader;
         SetText(m.cStyleNameA, L"Callout");
         m.iLeaderType = 1;
         m.iLeaderColour = 3;
         SetText(m.cLeaderLineTypeA, L"DASHED");
         m.iLeaderLineweight = 25;
         SetText(m.cArrowNameA, L"_DOT");
         m.dArrowSize = 1.5;
         m.iHorizLanding = 1;
         m.dLandingDistance = 4;
         SetText(m.cTextStyleNameA, L"Notes");
         m.iTextJustify = 2;
         m.iTextDirection = 1;
         m.dTextWidth = 40;
         m.dTextHeight = 2.5;
         m.dTextRotation = 0.5;
         m.dLineSpacingFactor = 1.25;
         m.dLineSpacingDist = 4.25;
         m.iLineSpacingStyle = 2;
         m.iBackgroundMask = 1;
         m.iAttachType = 1;
         m.iLeftAttach = 3;
         m.iRightAttach = 4;
         m.dLandingGap = 0.625;
         m.iTextFrame = 1;
         s.rec.elm.iType = 72;
         s.Check(bMatchType + 72) = 1;
         SetText(s.cDraftCommandA, L"_mleader");
       }},
      {"hatch", FEATURETYPE_HATCH,
       [](FeatureSymbology& s) {
         for (int slot : {bCheckHatchType, bCheckHatchPattern, bCheckHatchAngle, bCheckHatchScale, bCheckHatchSpacing,
                          bCheckHatchDouble})
           s.Check(slot) = 1;
         auto& hatch = s.rec.elm.hatch;
         hatch.iType = 1;
         SetText(hatch.cPatternNameA, L"ANSI31");
         hatch.dAngle = 45;
         hatch.dScale = 0.5;
         hatch.dSpacing = 1.25;
         // No slot belongs to this value in the list above; it is set so that the comparison of
         // the records shows whether it survives the trip.
         hatch.iDraftBy = 1;
         SetText(s.cDraftCommandA, L"_hatch");
       }},
      {"shape", FEATURETYPE_SHAPE,
       [](FeatureSymbology& s) {
         s.Check(bCheckFillType) = 1;
         s.rec.elm.shape.iFillType = 1;
         SetText(s.cDraftCommandA, L"_rectang");
       }},      // A new text feature checks its layer and font before they have a value: the empty
      // settings must not come back as drafting commands.
      {"text settings without values", FEATURETYPE_TEXT,
       [](FeatureSymbology& s) {
         // The level and font names stay empty, and just the text style has a value.
         s.Check(bCheckLevel) = s.Check(bCheckFont) = s.Check(bCheckTextStyle) = 1;
         SetText(s.rec.elm.text.cTextStyleNameA, L"Standard");
         SetText(s.cDraftCommandA, L"_mtext");
       }},
  };
  for (const RoundTripCase& c : cases) {
    SCOPED_TRACE(c.name);
    Feature written;
    Prepare(written, c.elementClass);
    c.set(written.Symbology);
    written.GenerateKeyins(10);
    Feature read;
    Prepare(read, c.elementClass, written.Keyins);
    // The type and the two match slots are copied and not expected from the text. This must come
    // after GenerateKeyins, which can change them on a leader, and before ParseKeyins reads the
    // text.
    read.Symbology.rec.elm.iType = written.Symbology.rec.elm.iType;
    for (int type : {47, 72}) read.Symbology.Check(bMatchType + type) = written.Symbology.Check(bMatchType + type);
    read.ParseKeyins(true);
    EXPECT_TRUE(SameSymbology(read.Symbology.rec, written.Symbology.rec)) << CStringA(written.Keyins).GetString();
    // Goes through every slot and not just those the case has set, so a check that reading
    // switches on by mistake is found as well.
    for (int slot = 0; slot < kCheckSlotCount; ++slot)
      EXPECT_EQ(read.Symbology.Check(slot), written.Symbology.Check(slot)) << "slot " << slot;
    // The command is written in its mapped form, such as place mline for _mline, and has to come
    // back as the original command; an unmapped setting keyin that ended up here would show too.
    EXPECT_EQ(TextOf(read.Symbology.cDraftCommandA), TextOf(written.Symbology.cDraftCommandA));
  }
}

// Covers how UpdateKeyins finds a place for keyins it did not write itself. It follows the
// neighbours in the old text: first the keyin before, then the one after, and the end when neither
// is left.
TEST_F(KeyinGeneration, UserKeyinsKeepTheirPlace) {
  struct Case {
    const char* name;
    const wchar_t* old;
    std::function<void(FeatureSymbology&)> change;
    const wchar_t* updated;
  };
  auto level = [](FeatureSymbology& s, bool on) {
    s.Check(bCheckLevel) = on ? 1 : 0;
    SetText(s.rec.cLevelNameA, L"A");
  };
  const std::vector<Case> cases = {
      {"after its keyin, with keyins added", L"active level A;_ZOOM E;active fill ON;place shape;",
       [&](FeatureSymbology& s) {
         // The fill slot is not set, so active fill ON disappears. _ZOOM E stays behind active
         // level A, and the new colour keyin goes in after both.
         level(s, true);
         s.Check(bCheckColour) = 1;
         s.rec.iColour = 3;
       },
       L"active level A;_ZOOM E;active color 3;place shape;"},
      {"before the keyin that followed it", L"active level A;_ZOOM E;active color 3;place shape;",
       [](FeatureSymbology& s) {
         // The level is off, so the keyin before _ZOOM E is gone; it is placed in front of active
         // color 3, which followed it in the old text.
         s.Check(bCheckColour) = 1;
         s.rec.iColour = 3;
       },
       L"_ZOOM E;active color 3;place shape;"},
      {"at the end when both neighbours are gone", L"active level A;_ZOOM E;active color 3;",
       [](FeatureSymbology&) {}, L"place shape;_ZOOM E;"},
      {"at the start, two in a row", L"(princ);_REGEN;active level A;place shape;",
       [&](FeatureSymbology& s) { level(s, true); }, L"(princ);_REGEN;active level A;place shape;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Feature feature;
    Prepare(feature, FEATURETYPE_SHAPE, c.old);
    // The old text is not parsed first, so the symbology holds just what the case sets, and the
    // old text serves for finding the user's keyins and their places.
    c.change(feature.Symbology);
    feature.UpdateKeyins(10, true);
    EXPECT_EQ(feature.Keyins, CString(c.updated));
  }
}

TEST_F(KeyinGeneration, UserKeyinsOfTheDraftingListAreNotRepeated) {
  Feature feature;
  Prepare(feature, FEATURETYPE_LINEAR, L"active level A;_ZOOM E;");
  // Reading puts _ZOOM E among the drafting commands, so it is now known twice: from there and
  // from the old text. Writing and updating must both give it back once.
  feature.ParseKeyins(true);
  feature.RegenerateKeyins();
  EXPECT_EQ(feature.Keyins, CString(L"active level A;_ZOOM E;"));
  feature.UpdateKeyins(10, true);
  EXPECT_EQ(feature.Keyins, CString(L"active level A;_ZOOM E;"));
}

TEST_F(KeyinGeneration, CommandLinesBecomeKeyins) {
  Feature feature;
  Prepare(feature, FEATURETYPE_COMMAND);
  // The lines are mapped one by one: colour 5 and weight 0.35 both become 2, the semicolon before
  // _LINE is dropped with the command left unmapped, and _ZOOM E passes through. The line holding
  // just x ends the reading, so neither it nor the line after it appears.
  ASSERT_TRUE(feature.MapCommandKeyins(L"-LAYER S Walls\r\n;_LINE\r\n-COLOR 5\r\n-LWEIGHT 0.35\r\n_ZOOM E\r\nx\r\n_NOT READ"));
  EXPECT_EQ(feature.Keyins, CString(L"active level Walls;_LINE;active color 2;active weight 2;_ZOOM E;"));

  // Regenerating a command feature keeps its text as it is.
  feature.GenerateKeyins(10);
  EXPECT_EQ(feature.Keyins, CString(L"active level Walls;_LINE;active color 2;active weight 2;_ZOOM E;"));

  feature.Commands = nullptr;
  // Without Commands nothing can be mapped, and the caller is told so by false.
  EXPECT_FALSE(feature.MapCommandKeyins(L"_LINE"));
}

TEST_F(KeyinGeneration, UnmappedValuesAreShownToAdministrators) {
  Feature feature;
  Prepare(feature, FEATURETYPE_COMMAND);
  ASSERT_TRUE(feature.MapCommandKeyins(L"-COLOR 7\r\n"));
  EXPECT_EQ(feature.Keyins, CString(L"active color 7;")) << "an unknown value is kept; no box for other users";

  // The privilege is taken from the shared GlobalCommands and not from the feature, so the same
  // line that passed silently above now brings up a box.
  GlobalCommands.state.userProfile.privileges = 0x1;
  nw::ui::ScriptedDriver driver{"msgbox ok \"The following values could not be mapped\""};
  // The driver has to be installed before the call, as the box appears while the command line is
  // being mapped.
  nw::ui::ScopedUiDriver installed(driver);
  ASSERT_TRUE(feature.MapCommandKeyins(L"-COLOR 7\r\n"));
  driver.finish();
}

}  // namespace
