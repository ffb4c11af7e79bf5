#include <gtest/gtest.h>

#include "qvslib/src/ftm/feature.h"

TEST(FeatureColumns, MatchTypesWriteRunsAndReadBack) {
  Feature feature;
  for (int type : {3, 4, 6, 11, 12, 14, 15, 16, 27, 36}) feature.Symbology.AcceptType(type);
  EXPECT_EQ(feature.GetMatchTypesText(), CString(L"3-4,6,11-12,14-16,27,36"));
  feature.Symbology.Check(bCheckLineSpacing) = 1;
  EXPECT_EQ(feature.GetMatchTypesText(), CString(L"3-4,6,11-12,14-16,27,36,128"));

  Feature read;
  read.Name = L"Wall";
  read.Symbology.AcceptType(0);
  read.Symbology.AcceptType(40);
  read.SetMatchTypes(L"2, 5-7, 9-9, 12-10, 200, 0");
  for (int type = 1; type < 128; ++type)
    EXPECT_EQ(read.Symbology.AcceptsType(type), type == 2 || (type >= 5 && type <= 7)) << type;
  EXPECT_TRUE(read.Symbology.AcceptsType(0)) << "type 0 is left alone";
  EXPECT_EQ(TextOf(read.Symbology.cFeatureNameA), CString(L"Wall"));

  read.Symbology.Check(bCheckLineSpacing) = 1;
  read.SetMatchTypes(L"");
  EXPECT_EQ(read.GetMatchTypesText(), CString());
  EXPECT_EQ(read.Symbology.Check(bCheckLineSpacing), 0);
}

TEST(FeatureColumns, SpecialFlags) {
  Feature feature;
  feature.SetSpecialFlags(0x1100);
  EXPECT_EQ(feature.Symbology.rec.elm.cell.iApplyDrawingScale, 2) << "bit 12 wins over bit 8";
  feature.SetSpecialFlags(0);
  EXPECT_EQ(feature.Symbology.rec.elm.cell.iApplyDrawingScale, 1);
  EXPECT_EQ(feature.Symbology.rec.elm.cell.iCellType, 1);

  Feature text;
  text.Symbology.Check(bCheckTextStyle) = 1;
  SetText(text.Symbology.rec.elm.text.cTextStyleNameA, L"standard");
  text.Symbology.rec.elm.text.iNoDrawingScale = 1;
  text.Symbology.Check(bAttributeDialog) = 1;
  const int flags = text.GetSpecialFlags();
  EXPECT_EQ(flags, 0x2 | 0x8 | 0x100 | 0x4000 | 0x10000);
  Feature back;
  back.SetSpecialFlags(flags);
  EXPECT_EQ(TextOf(back.Symbology.rec.elm.text.cTextStyleNameA), CString(L"Standard"));
  EXPECT_EQ(back.GetSpecialFlags(), flags);
}

TEST(FeatureColumns, ExtraInfoRoundTripKeepsTheGraphicGroup) {
  Feature feature;
  feature.Symbology.Check(bRangeLevel) = 1;
  SetText(feature.Symbology.cLevelRangeA, L"L1,L2");
  feature.Symbology.Check(bRangeMleaderStyle) = 1;
  SetText(feature.Symbology.cMleaderStyleRangeA, L"Notes,Tags");
  feature.Symbology.Check(iDraftByRanges) = 1;
  feature.Symbology.Check(bCheckGraphicGroup) = 1;
  feature.Symbology.rec.elm.props.iGfxGroup = 5;
  const CString extra = feature.BuildExtraInfo();
  EXPECT_EQ(extra, CString(L"range:active level L1,L2;mleader style active Notes,Tags;DraftByRanges=1;. props:gg=5;"));
  EXPECT_EQ(feature.IsBound, 1);

  Feature back;
  ASSERT_TRUE(back.ParseExtraInfo(extra));
  EXPECT_EQ(TextOf(back.Symbology.cLevelRangeA), CString(L"L1,L2"));
  EXPECT_EQ(TextOf(back.Symbology.cMleaderStyleRangeA), CString(L"Notes,Tags"));
  EXPECT_EQ(back.Symbology.Check(iDraftByRanges), 1);
  EXPECT_EQ(back.Symbology.Check(bCheckGraphicGroup), 1);
  EXPECT_EQ(back.Symbology.rec.elm.props.iGfxGroup, 5);
  EXPECT_EQ(back.BuildExtraInfo(), extra);

  Feature groupOnly;
  groupOnly.Symbology.Check(bCheckGraphicGroup) = 1;
  groupOnly.Symbology.rec.elm.props.iGfxGroup = 7;
  EXPECT_EQ(groupOnly.BuildExtraInfo(), CString(L"props:gg=7;"));
  EXPECT_EQ(Feature().BuildExtraInfo(), CString());
}

TEST(FeatureColumns, ExtraInfoReadingRules) {
  Feature stops;
  stops.ParseExtraInfo(L"range:active level A;bogus;active color 1;");
  EXPECT_EQ(stops.Symbology.Check(bRangeLevel), 1);
  EXPECT_EQ(stops.Symbology.Check(bRangeColour), 0);

  Feature noKeyword;
  noKeyword.ParseExtraInfo(L"DraftByRanges=0");
  EXPECT_EQ(noKeyword.Symbology.Check(iDraftByRanges), 0);
  Feature anyValue;
  anyValue.ParseExtraInfo(L"RANGE:draftbyranges=0;");
  EXPECT_EQ(anyValue.Symbology.Check(iDraftByRanges), 1);

  Feature empty;
  empty.Symbology.Check(bRangeLevel) = 1;
  EXPECT_FALSE(empty.ParseExtraInfo(L""));
  EXPECT_EQ(empty.Symbology.Check(bRangeLevel), 1);

  Feature longRange;
  longRange.ParseExtraInfo(L"range:textstyle active " + CString(L'x', 400) + L";");
  EXPECT_EQ(TextOf(longRange.Symbology.cTextStyleRangeA).GetLength(), 255);
  EXPECT_EQ(longRange.TooLongText, CString(L"Text Style range longer than 255 characters."));

  Feature badGroup;
  badGroup.ParseExtraInfo(L"props:gg=x;");
  EXPECT_EQ(badGroup.Symbology.Check(bCheckGraphicGroup), 0);
  EXPECT_TRUE(Feature().GetElmTypeInfo().IsEmpty());
}
