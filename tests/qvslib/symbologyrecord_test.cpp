/*
 * Exercises the symbology record through its text helpers, its byte comparison and its
 * drawing-scale function. Text goes in through SetText and comes out through TextOf, while
 * SameSymbology also sees what lies behind a text's end. The scaling test divides the sizes of one
 * record and multiplies those of another, with the switches that hold or release a size set
 * differently in the two.
 */
#include "qvslib/src/ftm/symbologyrecord.h"

#include <gtest/gtest.h>

TEST(SymbologyRecord, TextsAreCutAndZeroFilledSoRecordsCompareByBytes) {
  SymbologyRecord a;
  SymbologyRecord b;
  EXPECT_TRUE(SameSymbology(a, b));
  SetText(a.cLevelNameA, L"Walls-long");
  SetText(a.cLevelNameA, L"Walls");
  SetText(b.cLevelNameA, L"Walls");
  EXPECT_TRUE(SameSymbology(a, b)) << "a shorter text must not leave characters after its end";
  // Index 7 lies behind the end of "Walls" (5 characters), so the readable text is unchanged and
  // only the leftover character makes the records differ.
  b.cLevelNameA[7] = L'x';
  EXPECT_FALSE(SameSymbology(a, b));

  SetText(a.elm.cTypeNameA, CString(L'y', 100));
  // 100 characters go in and 63 come back: a text that is too long is cut, not refused.
  EXPECT_EQ(TextOf(a.elm.cTypeNameA).GetLength(), 63);
  SetText(a.elm.text.cTextStyleNameA, L"Ünïcode ☃");
  EXPECT_EQ(TextOf(a.elm.text.cTextStyleNameA), CString(L"Ünïcode ☃"));

  SymbologyRecord copy = a;
  EXPECT_TRUE(SameSymbology(copy, a));
  b = a;
  EXPECT_TRUE(SameSymbology(b, a));
}

TEST(SymbologyRecord, ScaleDividesOrMultipliesTheScaledSizesOnly) {
  SymbologyRecord r;
  r.elm.text.dFontSizeX = 4;
  r.elm.text.dFontSizeY = 6;
  r.elm.text.dLineSpacing = 8;
  r.elm.text.iLSOption = 1;
  r.elm.dim.data.text.dHeight = 10;
  r.elm.cell.iApplyDrawingScale = 1;
  r.elm.cell.dCellScaleX = 3;
  r.elm.leader.dTxtSize = 5;
  r.elm.mleader.dTextHeight = 7;
  r.elm.hatch.dScale = 2;
  r.elm.hatch.dSpacing = 4;
  r.elm.linear.dMlineScale = 6;
  r.elm.props.dUDLScale = 9;
  // False divides, so dFontSizeY goes from 6 to 6 / 2 = 3. dUDLScale stays 9 because
  // iApplyDrawingScaleToUDL is not set on this record.
  EXPECT_FALSE(ScaleSymbologyRecord(&r, 2, false));
  EXPECT_DOUBLE_EQ(r.elm.text.dFontSizeX, 2);
  EXPECT_DOUBLE_EQ(r.elm.text.dFontSizeY, 3);
  EXPECT_DOUBLE_EQ(r.elm.text.dLineSpacing, 4);
  EXPECT_DOUBLE_EQ(r.elm.dim.data.text.dHeight, 5);
  EXPECT_DOUBLE_EQ(r.elm.cell.dCellScaleX, 3) << "iApplyDrawingScale 1 keeps block scales";
  EXPECT_DOUBLE_EQ(r.elm.leader.dTxtSize, 5);
  EXPECT_DOUBLE_EQ(r.elm.mleader.dTextHeight, 7);
  EXPECT_DOUBLE_EQ(r.elm.hatch.dScale, 1);
  EXPECT_DOUBLE_EQ(r.elm.hatch.dSpacing, 2);
  EXPECT_DOUBLE_EQ(r.elm.linear.dMlineScale, 3);
  EXPECT_DOUBLE_EQ(r.elm.props.dUDLScale, 9);

  SymbologyRecord absolute;
  absolute.elm.text.iNoDrawingScale = 1;
  absolute.elm.dim.iNoDrawingScale = 1;
  absolute.elm.text.dFontSizeY = 6;
  absolute.elm.dim.data.line.dStackOffset = 6;
  absolute.elm.cell.dCellScaleX = 2;
  absolute.elm.props.iApplyDrawingScaleToUDL = 1;
  absolute.elm.props.dUDLScale = 1;
  // True multiplies: the block scale becomes 2 * 50 = 100. The two iNoDrawingScale flags hold the
  // text and dimension sizes at 6.
  EXPECT_TRUE(ScaleSymbologyRecord(&absolute, 50, true));
  EXPECT_DOUBLE_EQ(absolute.elm.text.dFontSizeY, 6);
  EXPECT_DOUBLE_EQ(absolute.elm.dim.data.line.dStackOffset, 6);
  EXPECT_DOUBLE_EQ(absolute.elm.cell.dCellScaleX, 100);
  EXPECT_DOUBLE_EQ(absolute.elm.cell.dCellScaleY, 50) << "a block scale of 0 becomes the factor";
  EXPECT_DOUBLE_EQ(absolute.elm.props.dUDLScale, 50);

  EXPECT_FALSE(ScaleSymbologyRecord(nullptr, 2, true));
}
