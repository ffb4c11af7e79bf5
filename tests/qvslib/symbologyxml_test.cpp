/*
 * Checks the XML form of a symbology record in both directions. WriteSymbologyXml fills a string
 * from a record and picks the group elements by elm.iType; ReadSymbologyXml fills a record from
 * such a string and keeps the old number where the XML has no usable one. The tests search the
 * written text for tags, send records through both functions, and give the reader short
 * hand-written XML.
 */
#include "qvslib/src/ftm/symbologyxml.h"

#include <gtest/gtest.h>

namespace {

// The XML text without its layout (tabs and line ends).
CString Compact(const CString& xml) {
  // Line ends and tabs inside an element's text are dropped as well, so the result suits searches
  // for tags and short values, not comparisons of texts that contain them.
  CString compact;
  for (int i = 0; i < xml.GetLength(); ++i)
    if (xml[i] != L'\t' && xml[i] != L'\r' && xml[i] != L'\n') compact += xml[i];
  return compact;
}

}  // namespace

TEST(SymbologyXml, LineWritesItsGroupsOnly) {
  SymbologyRecord line;
  // The XML carries a mapped type, not elm.iType itself: 3 is written as feature type 1, and the 5
  // used further down as -9999, without a linear group.
  line.elm.iType = 3;
  line.elm.bTypeMask[33] = 1;
  CString xml;
  ASSERT_TRUE(WriteSymbologyXml(line, xml));
  xml = Compact(xml);
  EXPECT_EQ(xml.Find(L"<?xml"), -1);
  EXPECT_NE(xml.Find(L"<SymRoot>"), -1) << xml.str().size();
  EXPECT_NE(xml.Find(L"<iFeatureType>1</iFeatureType>"), -1);
  EXPECT_NE(xml.Find(L"<linear>"), -1);
  EXPECT_NE(xml.Find(L"<props>"), -1);
  EXPECT_EQ(xml.Find(L"<cell>"), -1);
  EXPECT_EQ(xml.Find(L"<dim>"), -1);
  // The type mask is written as one digit per flag, index 0 first: 33 zeros, the 1 set at index
  // 33, then 94 zeros, 128 digits in all.
  EXPECT_NE(xml.Find(CString(L'0', 33) + L"1" + CString(L'0', 94)), -1);

  SymbologyRecord group;
  group.elm.iType = 5;
  ASSERT_TRUE(WriteSymbologyXml(group, xml));
  xml = Compact(xml);
  EXPECT_NE(xml.Find(L"<iFeatureType>-9999</iFeatureType>"), -1);
  EXPECT_EQ(xml.Find(L"<linear>"), -1);
}

TEST(SymbologyXml, RoundTripsEveryClassWithNonAsciiTexts) {
  // Values go into many groups whatever the type, so the checks after the read can tell the groups
  // a type carries from those it leaves out.
  for (int rawType : {2, 3, 17, 33, 47, 72, 71, 19}) {
    SymbologyRecord record;
    record.elm.iType = rawType;
    SetText(record.cLevelNameA, L"Ébène & <Walls> ☃");
    record.iColour = 256;
    record.iWeight = -3;
    record.elm.bTypeMask[rawType] = 1;
    SetText(record.elm.cAnnoScale, L"0.020000,0.010000");
    SetText(record.elm.cell.cCellNameA, L"Tür");
    record.elm.cell.dCellScaleX = 1.5;
    record.elm.cell.ulGeomChecksum = 0xDEADBEEF;
    SetText(record.elm.text.cTextStyleNameA, L"Notes");
    record.elm.text.dFontSizeY = 2.5;
    record.elm.text.usTextStyleOverridesA[2] = 7;
    record.elm.dim.data.extension.dOffset = -0.625;
    SetText(record.elm.dim.data.units.cSecondaryLabelA, L"mm");
    record.elm.props.dUDLScale = 1;
    record.elm.linear.dMlineScale = 20;
    SetText(record.elm.hatch.cPatternNameA, L"ANSI31");
    // Rounded to six decimals this would come back as 0.000123. The hatch check below compares
    // with EXPECT_EQ, so the written digits must give back exactly the same double.
    record.elm.hatch.dScale = 0.0001234;  // more decimals than six hold
    record.elm.leader.iArrowType = 3;
    SetText(record.elm.mleader.cStyleNameA, L"Callouts");
    record.elm.mleader.dTextHeight = 3.5;
    record.elm.mleader.iAttachType = 1;
    record.param.originPt[0] = -4;
    record.param.originPt[1] = 9;
    record.param.active.dAngle = 90;
    CString xml;
    ASSERT_TRUE(WriteSymbologyXml(record, xml));
    // A fresh record, so a non-default value found in it can only have come from the XML.
    SymbologyRecord back;
    ASSERT_TRUE(ReadSymbologyXml(back, xml)) << rawType;
    EXPECT_EQ(TextOf(back.cLevelNameA), TextOf(record.cLevelNameA)) << rawType;
    EXPECT_EQ(back.iWeight, -3);
    EXPECT_EQ(back.elm.bTypeMask[rawType], 1);
    EXPECT_EQ(TextOf(back.elm.cAnnoScale), CString(L"0.020000,0.010000"));
    EXPECT_EQ(back.param.originPt[0], -4);
    EXPECT_EQ(back.param.originPt[1], 9);
    EXPECT_DOUBLE_EQ(back.param.active.dAngle, 90);
    if (rawType == 2) {
      EXPECT_EQ(TextOf(back.elm.cell.cCellNameA), CString(L"Tür"));
      EXPECT_EQ(back.elm.cell.ulGeomChecksum, 0xDEADBEEFu);
      EXPECT_DOUBLE_EQ(back.elm.cell.dCellScaleX, 1.5);
    }
    if (rawType == 17) {
      EXPECT_EQ(back.elm.text.usTextStyleOverridesA[2], 7);
      EXPECT_DOUBLE_EQ(back.elm.text.dFontSizeY, 2.5);
    }
    if (rawType == 33) {
      EXPECT_DOUBLE_EQ(back.elm.dim.data.extension.dOffset, -0.625);
      EXPECT_EQ(TextOf(back.elm.dim.data.units.cSecondaryLabelA), CString(L"mm"));
    }
    if (rawType == 3) {
      EXPECT_DOUBLE_EQ(back.elm.linear.dMlineScale, 20);
      EXPECT_NE(xml.Find(L"20.000000"), -1) << "a whole number keeps its six decimals";
    }
    if (rawType == 71) {
      EXPECT_EQ(TextOf(back.elm.hatch.cPatternNameA), CString(L"ANSI31"));
      EXPECT_EQ(back.elm.hatch.dScale, 0.0001234);
    }
    // Both raw types must carry the leader and the multileader group, whichever of the two the
    // element itself is.
    if (rawType == 47 || rawType == 72) {
      EXPECT_EQ(back.elm.leader.iArrowType, 3);
      EXPECT_EQ(TextOf(back.elm.mleader.cStyleNameA), CString(L"Callouts")) << "the multileader group comes back";
      EXPECT_DOUBLE_EQ(back.elm.mleader.dTextHeight, 3.5);
      EXPECT_EQ(back.elm.mleader.iAttachType, 1);
    }
    // The cell name was set for each type, but only type 2 may bring it back; for the others an
    // empty name proves that the cell group was not carried over.
    if (rawType != 2) {
      EXPECT_TRUE(TextOf(back.elm.cell.cCellNameA).IsEmpty()) << rawType;
    }
  }
}

TEST(SymbologyXml, ReadingRules) {
  // One record serves all the reads below, so values from an earlier read stay unless a later one
  // replaces them; the colour check after the empty iColour relies on the 5 read before it.
  SymbologyRecord record;
  EXPECT_FALSE(ReadSymbologyXml(record, L""));
  EXPECT_FALSE(ReadSymbologyXml(record, L"no markup"));
  // The 3 here is a feature type as the XML counts it, which makes this a text record; it is not
  // the raw type 3 of the line test.
  ASSERT_TRUE(ReadSymbologyXml(record,
                               L"<SymRoot><iFeatureType>3</iFeatureType><iColour>5</iColour>"
                               L"<elm><cell><cCellNameA>X</cCellNameA></cell><cTypeNameA></cTypeNameA></elm></SymRoot>"));
  EXPECT_EQ(record.iColour, 5);
  EXPECT_TRUE(TextOf(record.elm.cell.cCellNameA).IsEmpty()) << "a text record ignores the cell group";
  SetText(record.cLevelNameA, L"keep");
  // The 300 characters replace "keep" and are cut to 255, while the empty number beside them
  // changes nothing.
  ASSERT_TRUE(ReadSymbologyXml(record, L"<SymRoot><iColour></iColour><cLevelNameA>" + CString(L'x', 300) + L"</cLevelNameA></SymRoot>"));
  EXPECT_EQ(record.iColour, 5) << "an empty number keeps its value";
  record.elm.props.dUDLScale = 2;
  // 1e999 is written like an ordinary number but is too large for a double, so it has to be turned
  // down just like nan and -inf.
  for (const wchar_t* notFinite : {L"nan", L"-inf", L"1e999"}) {
    ASSERT_TRUE(ReadSymbologyXml(record, CString(L"<SymRoot><elm><props><dUDLScale>") + notFinite +
                                             L"</dUDLScale></props></elm></SymRoot>"));
    EXPECT_EQ(record.elm.props.dUDLScale, 2) << "a real that is no finite number keeps its value";
  }
  EXPECT_EQ(TextOf(record.cLevelNameA).GetLength(), 255);
}
