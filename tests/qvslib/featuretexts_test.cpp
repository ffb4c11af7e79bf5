/*
 * Fills symbology records by hand, gives them to features through SetSymbology and compares the
 * summary and description texts made from them, character by character. The check slots decide
 * which items a description names, so the tests switch slots after SetSymbology and not before it.
 * Records are reused from one feature to the next, so a value set for an earlier feature can still
 * show up in a later text.
 */
#include "qvslib/src/ftm/featuretexts.h"

#include <gtest/gtest.h>

#include "qvslib/src/ftm/elementclass.h"

TEST(FeatureTexts, SummariesByClass) {
  Feature text;
  SymbologyRecord record;
  record.elm.iType = 17;
  SetText(record.cLevelNameA, L"A-TEXT");
  record.iColour = 256;
  record.iWeight = 35;
  record.elm.text.dFontSizeX = 2.5;
  record.elm.text.dFontSizeY = 2.5;
  text.SetSymbology(record);
  text.Symbology.Check(bCheckTextWidth) = 1;
  const CString summary = GetSymbologySummaryText(&text.Symbology, true);
  // Both font sizes are 2.5, so the summary writes a single tx=2.500 and no tw, although the width
  // is checked.
  EXPECT_EQ(summary, CString(L"Text: la='A-TEXT' col=ByLayer lt='0' st=none ft=0 tx=2.500 lw=35"));
  EXPECT_EQ(summary.Find(L" tw="), -1);
  EXPECT_EQ(TextOf(text.Symbology.rec.elm.cTypeNameA), CString(L"Text"));
  EXPECT_TRUE(SymbologyTextCoversChecks(text.Symbology, summary));
  EXPECT_FALSE(SymbologyTextCoversChecks(text.Symbology, L"My own name"));
  EXPECT_TRUE(text.SetNameFromSymbology(false));
  // With false the name of a text feature leaves out the weight, which true wrote at its end as
  // lw=35.
  EXPECT_EQ(text.Name, CString(L"Text: la='A-TEXT' col=ByLayer lt='0' st=none ft=0 tx=2.500"));

  Feature linear;
  record.elm.iType = 3;
  linear.SetSymbology(record);
  // For line work false keeps the weight but writes it divided by 100: the stored 35 reads 0.35.
  EXPECT_NE(GetSymbologySummaryText(&linear.Symbology, false).Find(L" lw=0.35"), -1);
  Feature block;
  record.elm.iType = 2;
  SetText(record.elm.cell.cCellNameA, L"DOOR");
  block.SetSymbology(record);
  EXPECT_EQ(GetSymbologySummaryText(&block.Symbology, false), CString(L"Block: 'DOOR'"));
  EXPECT_NE(GetSymbologySummaryText(&block.Symbology, true).Find(L" lw=35"), -1);

  FeatureSymbology separator;
  separator.iElementClass = FEATURETYPE_SEPARATOR;
  EXPECT_EQ(GetSymbologySummaryText(&separator, true), CString(L" "));
  FeatureSymbology command;
  command.iElementClass = FEATURETYPE_COMMAND;
  EXPECT_EQ(GetSymbologySummaryText(&command, true), CString(L"Command"));
  EXPECT_EQ(GetSymbologySummaryText(nullptr, true), CString());
  // The text carries marks that other classes use, yet the answer for a command stays false.
  EXPECT_FALSE(SymbologyTextCoversChecks(command, L" la=' col= lw= lt='"));
}

TEST(FeatureTexts, Description) {
  Feature block;
  SymbologyRecord record;
  record.elm.iType = 2;
  SetText(record.cLevelNameA, L"A-DOOR");
  record.iColour = 3;
  record.iWeight = -1;
  SetText(record.elm.cell.cCellNameA, L"DOOR");
  block.SetSymbology(record);
  // A weight of -1 reads ByLayer here; the -2 set further down reads ByBlock.
  EXPECT_EQ(block.GetDescription(true),
            CString(L"Cell;Object type: Block, Layer: A-DOOR\r\nBlock Name: DOORColor: 3, Weight: ByLayer, Style: 0"));

  // Without the type: the first item checked has no separator before it, whichever it is.
  SymbologyRecord line;
  line.elm.iType = 3;
  SetText(line.cLevelNameA, L"WALL");
  line.iColour = 256;
  line.iWeight = 25;
  SetText(line.cLineStyleNameA, L"DASHED");
  line.elm.props.dUDLScale = 2.0;
  line.elm.props.iClass = 4;
  Feature linear;
  linear.SetSymbology(line);
  linear.Symbology.Check(bCheckClass) = 1;
  EXPECT_EQ(linear.GetDescription(false),
            CString(L"Layer: WALL\r\nColor: ByLayer, Weight: 25, Style: DASHED, \r\nClass: 4, Linetype scale: 2.000"));
  // With level and colour off, the text has to start at Weight, with no leftover separator or line
  // break in front.
  linear.Symbology.Check(bCheckLevel) = 0;
  linear.Symbology.Check(bCheckColour) = 0;
  EXPECT_EQ(linear.GetDescription(false), CString(L"Weight: 25, Style: DASHED, \r\nClass: 4, Linetype scale: 2.000"));

  record.iWeight = -2;
  SetText(record.elm.cell.cCellLibNameA, L"C:/lib.dwg");
  block.SetSymbology(record);
  block.Symbology.Check(bCheckLevel) = 0;
  EXPECT_EQ(block.GetDescription(false),
            CString(L"Block Name: DOORCell lib name: C:/lib.dwg,Color: 3, Weight: ByBlock, Style: 0"));

  // A colour by block reads as its word in the description as in the summary.
  record.iColour = 0;
  block.SetSymbology(record);
  // The level slot is cleared again because SetSymbology has just been called anew.
  block.Symbology.Check(bCheckLevel) = 0;
  EXPECT_EQ(block.GetDescription(false),
            CString(L"Block Name: DOORCell lib name: C:/lib.dwg,Color: ByBlock, Weight: ByBlock, Style: 0"));
  EXPECT_NE(GetSymbologySummaryText(&block.Symbology, true).Find(L" col=ByBlock"), -1);
}
