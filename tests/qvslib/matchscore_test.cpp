/*
 * Checks the points ScoreFeatureMatch gives for agreement between a feature and an element, once
 * for a block (type 2) and once for a text (type 17). Each test passes a required record to
 * SetSymbology and then scores altered copies against the feature's symbology. Later steps change
 * that symbology directly, so SetSymbology has to come first. Expected totals build on the earlier
 * steps, and the order of the changes matters.
 */
#include "qvslib/src/ftm/matchscore.h"

#include <gtest/gtest.h>

#include "qvslib/src/ftm/elementclass.h"
#include "qvslib/src/ftm/feature.h"

namespace {

// Fills the level, colour, weight and line style that make up the four main points in the block
// test.
void SetMain(SymbologyRecord& record) {
  SetText(record.cLevelNameA, L"A-DOOR");
  record.iColour = 3;
  record.iWeight = 35;
  SetText(record.cLineStyleNameA, L"Dashed");
}

}  // namespace

TEST(MatchScore, BlockScoresMainPropertiesAndName) {
  Feature feature;
  SymbologyRecord required;
  required.elm.iType = 2;
  SetMain(required);
  SetText(required.elm.cell.cCellNameA, L"DOOR");
  feature.SetSymbology(required);
  // Starting from a copy, everything agrees until a line below changes it. The level in small
  // letters still earns its point.
  SymbologyRecord element = required;
  SetText(element.cLevelNameA, L"a-door");
  element.elm.cell.iCellType = 5;
  // accepted type 1, main 4, block name 2; the block kind differs.
  EXPECT_EQ(ScoreFeatureMatch(&feature.Symbology, feature.Flags, false, false, 1, &element), 7u);
  // Two changes together lift the score from 7 to 9: the angle check is switched on and the cell
  // type goes from 5 to 0.
  feature.Symbology.Check(bCheckCellAngle) = 1;
  element.elm.cell.iCellType = 0;
  EXPECT_EQ(ScoreFeatureMatch(&feature.Symbology, feature.Flags, false, false, 1, &element), 9u);
  // The name in small letters loses the two points for the block name, 9 - 2 = 7.
  SetText(element.elm.cell.cCellNameA, L"door");
  EXPECT_EQ(ScoreFeatureMatch(&feature.Symbology, feature.Flags, false, false, 1, &element), 7u) << "block names count case";

  // A folder, a missing symbology and an element of another type each give 0, whatever else
  // agrees.
  EXPECT_EQ(ScoreFeatureMatch(&feature.Symbology, FEATUREFLAG_TYPE_FOLDER, false, false, 1, &element), 0u);
  EXPECT_EQ(ScoreFeatureMatch(nullptr, 0, false, false, 1, &element), 0u);
  SymbologyRecord text;
  text.elm.iType = 17;
  EXPECT_EQ(ScoreFeatureMatch(&feature.Symbology, feature.Flags, true, false, 1, &text), 0u);
}

TEST(MatchScore, TextSizeRule) {
  Feature feature;
  SymbologyRecord required;
  required.elm.iType = 17;
  required.elm.text.dFontSizeY = 2.5;
  feature.SetSymbology(required);
  // Against 2.5, a height of 2.5 earns two points, 2.6 one and 2.7 none. With the scale applied, a
  // feature height of 0.25 counts as 0.25 * 10 = 2.5; a feature height of 0 earns nothing.
  struct Case { double height; bool applyScale; double scale; double featureHeight; unsigned points; };
  const Case cases[] = {
      {2.6, false, 1, 2.5, 1}, {2.5, false, 1, 2.5, 2}, {2.7, false, 1, 2.5, 0},
      {2.5, true, 10, 0.25, 2}, {2.5, false, 10, 0.25, 0}, {1.0, false, 1, 0, 0},
  };
  for (const Case& c : cases) {
    feature.Symbology.rec.elm.text.dFontSizeY = c.featureHeight;
    SymbologyRecord element = feature.Symbology.rec;
    element.elm.text.dFontSizeY = c.height;
    // A height of -1 matches no case, so this score holds the points of everything but the size.
    // Subtracting it leaves the size points alone; the values are unsigned, so it must not exceed
    // the other score.
    SymbologyRecord same = feature.Symbology.rec;
    same.elm.text.dFontSizeY = -1;
    const unsigned without = ScoreFeatureMatch(&feature.Symbology, 0, false, c.applyScale, c.scale, &same);
    EXPECT_EQ(ScoreFeatureMatch(&feature.Symbology, 0, false, c.applyScale, c.scale, &element) - without, c.points)
        << c.height << " against " << c.featureHeight;
  }
}
