// Reading a feature's keyin text: check slots and values, the drafting-command list and the
// settings list.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "qvslib/src/ftm/elementclass.h"
#include "tests/qvslib/keyinmapping.h"

namespace {

using keyintest::KeyinTest;

struct ReadCase {
  const wchar_t* keyins;
  bool viaMapping;
  std::function<void(const FeatureSymbology&)> expect;
};

class KeyinReading : public KeyinTest {};

TEST_F(KeyinReading, KeyinsSetTheirChecksAndValues) {
  const std::vector<ReadCase> cases = {
      {L"active level A;x;active color 3", true,
       [](const FeatureSymbology& s) {
         EXPECT_EQ(TextOf(s.rec.cLevelNameA), CString(L"A"));
         EXPECT_EQ(s.Check(bCheckLevel), 1);
         EXPECT_EQ(s.Check(bCheckColour), 0) << "a one-character item ends the walk";
       }},
      {L"active level A;;active color 3", true,
       [](const FeatureSymbology& s) { EXPECT_EQ(s.Check(bCheckColour), 0) << "an empty item ends the walk"; }},
      {L"active pattern scale 2", true,
       [](const FeatureSymbology& s) {
         EXPECT_EQ(s.Check(bCheckCellScale), 1);
         EXPECT_EQ(s.rec.elm.cell.dCellScaleX, 2.0);
         EXPECT_EQ(s.rec.elm.cell.dCellScaleY, 2.0);
         EXPECT_EQ(s.rec.elm.cell.dCellScaleZ, 2.0);
       }},
      {L"active pattern scale 2 3", true,
       [](const FeatureSymbology& s) {
         EXPECT_EQ(s.rec.elm.cell.dCellScaleX, 2.0);
         EXPECT_EQ(s.rec.elm.cell.dCellScaleY, 3.0);
         EXPECT_EQ(s.rec.elm.cell.dCellScaleZ, 3.0);
       }},
      {L"active pattern scale 1 2 4.5", true,
       [](const FeatureSymbology& s) {
         EXPECT_EQ(s.rec.elm.cell.dCellScaleX, 1.0);
         EXPECT_EQ(s.rec.elm.cell.dCellScaleZ, 4.5);
       }},
      {L"cell_maxsize 500", true,
       [](const FeatureSymbology& s) {
         EXPECT_EQ(s.Check(bCheckCellMaxSize), 1);
         EXPECT_EQ(s.rec.elm.cell.iMaxSize, 500);
         EXPECT_EQ(s.rec.elm.cell.iMaxSizeInElements, 1);
       }},
      {L"cell_maxsize 40 KB", true,
       [](const FeatureSymbology& s) {
         EXPECT_EQ(s.rec.elm.cell.iMaxSize, 40);
         EXPECT_EQ(s.rec.elm.cell.iMaxSizeInElements, 0);
       }},
      {L"cell_maxsize big", true, [](const FeatureSymbology& s) { EXPECT_EQ(s.Check(bCheckCellMaxSize), 0); }},
      {L"cell_maxsize 1 2 3", true, [](const FeatureSymbology& s) { EXPECT_EQ(s.Check(bCheckCellMaxSize), 0); }},
      {L"active color ByLevel;active weight ByCell;active style ByLevel", false,
       [](const FeatureSymbology& s) {
         EXPECT_EQ(s.rec.iColour, 256);
         EXPECT_EQ(s.rec.iWeight, -2);
         EXPECT_EQ(TextOf(s.rec.cLineStyleNameA), CString(L"ByLayer"));
       }},
      {L"active level Walls;active color 2;active weight 1;active style 2", true,
       [](const FeatureSymbology& s) {
         EXPECT_EQ(TextOf(s.rec.cLevelNameA), CString(L"A-WALL"));
         EXPECT_EQ(s.rec.iColour, 5);
         EXPECT_EQ(s.rec.iWeight, 25);
         EXPECT_EQ(TextOf(s.rec.cLineStyleNameA), CString(L"DASHED"));
       }},
      {L"active level Walls;active color 2;active weight 1;active style 2", false,
       [](const FeatureSymbology& s) {
         EXPECT_EQ(TextOf(s.rec.cLevelNameA), CString(L"Walls"));
         EXPECT_EQ(s.rec.iColour, 2);
         EXPECT_EQ(s.rec.iWeight, 1);
         EXPECT_EQ(TextOf(s.rec.cLineStyleNameA), CString(L"2"));
       }},
      {L"dimension level Walls", true,
       [](const FeatureSymbology& s) { EXPECT_EQ(TextOf(s.rec.cLevelNameA), CString(L"Walls")) << "never mapped"; }},
      {L"mlead_lead_linetype 2", false,
       [](const FeatureSymbology& s) {
         EXPECT_EQ(TextOf(s.rec.elm.mleader.cLeaderLineTypeA), CString(L"DASHED")) << "always through the mapping";
       }},
      {L"active line space 1.5", true,
       [](const FeatureSymbology& s) {
         EXPECT_EQ(s.Check(bCheckLineSpacing), 0);
         EXPECT_EQ(s.rec.elm.text.dLineSpacing, 0.0);
       }},
      {L"active txsize 2.5;active angle  -12.5deg", true,
       [](const FeatureSymbology& s) {
         EXPECT_EQ(s.Check(bCheckTextWidth) + s.Check(bCheckTextHeight), 2);
         EXPECT_EQ(s.rec.elm.text.dFontSizeX, 2.5);
         EXPECT_EQ(s.rec.elm.text.dFontSizeY, 2.5);
         EXPECT_EQ(s.rec.elm.cell.dCellAngle, -12.5) << "the leading number of the value";
       }},
      {L"hatch_double 7;hatch_draftby 1;hatch_type x", true,
       [](const FeatureSymbology& s) {
         EXPECT_EQ(s.Check(bCheckHatchDouble), 1);
         EXPECT_EQ(s.rec.elm.hatch.iDouble, 4) << "unchanged";
         EXPECT_EQ(s.rec.elm.hatch.iDraftBy, 1);
         EXPECT_EQ(s.Check(bCheckHatchType), 1);
         EXPECT_EQ(s.rec.elm.hatch.iType, 0) << "no number gives 0";
       }},
      {L"active cell Door1;active fill on", true,
       [](const FeatureSymbology& s) {
         EXPECT_EQ(TextOf(s.rec.elm.cell.cCellNameA), CString(L"Door1"));
         EXPECT_EQ(s.iCellPlaceMode, 0);
         EXPECT_EQ(s.rec.elm.shape.iFillType, 1);
       }},
      {L"lv=Walls", true,
       [](const FeatureSymbology& s) { EXPECT_EQ(TextOf(s.rec.cLevelNameA), CString(L"A-WALL")) << "alias form"; }},
  };
  LoadMapping(true);
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(testing::Message() << CStringA(c.keyins).GetString());
    Feature feature;
    Prepare(feature, FEATURETYPE_CELL, c.keyins);
    feature.Symbology.iCellPlaceMode = 1;
    feature.Symbology.Check(bCheckLineSpacing) = 1;
    feature.Symbology.rec.elm.text.dLineSpacing = 4;
    feature.Symbology.rec.elm.hatch.iDouble = 4;
    feature.ParseKeyins(c.viaMapping);
    c.expect(feature.Symbology);
    EXPECT_TRUE(GlobalCommands.pendingKeyins.IsEmpty()) << "the walk leaves nothing unread";
  }
}

TEST_F(KeyinReading, DraftingCommandsComeFromPlainAndUserKeyins) {
  Feature feature;
  Prepare(feature, FEATURETYPE_LINEAR, L"active level A;place smartline;_ZOOM E;place smartline stray;(princ);");
  SetText(feature.Symbology.cDraftCommandA, L"_OLD");
  feature.ParseKeyins(true);
  EXPECT_EQ(TextOf(feature.Symbology.cDraftCommandA), CString(L"_pline;_ZOOM E;(princ)"))
      << "a mapped keyin with a stray word adds nothing";
  feature.RebuildSettingsList();
  std::vector<CString> settings;
  for (POSITION at = feature.Settings.GetHeadPosition(); at != nullptr;) settings.push_back(feature.Settings.GetNext(at));
  EXPECT_EQ(settings, (std::vector<CString>{L"active level", L"A", L"place smartline", L"place smartline", L"stray"}));
}

TEST_F(KeyinReading, ALongTextIsReadToItsEnd) {
  CString keyins;
  for (int i = 0; i < 100; ++i) keyins.AppendFormat(L"active level L%04d;", i);
  ASSERT_GT(keyins.GetLength(), 1016) << "longer than a table row stores";
  Feature feature;
  Prepare(feature, FEATURETYPE_LINEAR, keyins);
  feature.ParseKeyins(true);
  EXPECT_EQ(TextOf(feature.Symbology.rec.cLevelNameA), CString(L"L0099"));
}

TEST_F(KeyinReading, WithoutCommandsNothingIsRead) {
  Feature feature;
  Prepare(feature, FEATURETYPE_LINEAR, L"active level A;");
  feature.Commands = nullptr;
  feature.Settings.AddTail(L"kept");
  feature.ParseKeyins(true);
  feature.RebuildSettingsList();
  EXPECT_EQ(feature.Symbology.Check(bCheckLevel), 0);
  EXPECT_EQ(feature.Settings.GetCount(), 1);
  feature.ApplyKeyinSetting(L"ACTIVE COLOR", L"ByLevel", true);
  EXPECT_EQ(feature.Symbology.rec.iColour, 256) << "viaMapping without Commands takes the direct forms";
  EXPECT_EQ(feature.Symbology.Check(bCheckColour), 1);
}

TEST(DraftCommandList, AppendsDistinctCommandsWithinTheLimit) {
  Feature feature;
  SetText(feature.Symbology.cDraftCommandA, L"_PLINE;_LINE");
  EXPECT_FALSE(feature.AddDraftCommand(L"_line", true));
  EXPECT_FALSE(feature.AddDraftCommand(L"", true));
  EXPECT_TRUE(feature.AddDraftCommand(L"_ARC", true));
  EXPECT_EQ(TextOf(feature.Symbology.cDraftCommandA), CString(L"_PLINE;_LINE;_ARC"));

  const CString thirty(L'c', 30);
  EXPECT_TRUE(feature.AddDraftCommand(CString(L'a', 1000), false));
  EXPECT_FALSE(feature.AddDraftCommand(thirty, true)) << "1000 + 30 + 2 is not below 1024";
  EXPECT_TRUE(feature.AddDraftCommand(CString(L'a', 990), false));
  EXPECT_TRUE(feature.AddDraftCommand(thirty, true));
  EXPECT_EQ(TextOf(feature.Symbology.cDraftCommandA).GetLength(), 1021);

  EXPECT_FALSE(feature.AddDraftCommand(CString(L'b', 1024), false));
  EXPECT_EQ(TextOf(feature.Symbology.cDraftCommandA).GetLength(), 1021) << "a longer text leaves the list";
  EXPECT_TRUE(feature.AddDraftCommand(L"", false));
  EXPECT_TRUE(TextOf(feature.Symbology.cDraftCommandA).IsEmpty());
}

TEST(DraftCommandList, DefaultsFollowTheElementClass) {
  const std::vector<std::pair<int, const wchar_t*>> cases = {
      {FEATURETYPE_LINEAR, L"_PLINE"}, {FEATURETYPE_TEXT, L"_MTEXT"},   {FEATURETYPE_DIMENSION, L"_QDIM"},
      {FEATURETYPE_LEADER, L"_LEADER"}, {FEATURETYPE_HATCH, L"_HATCH"}, {FEATURETYPE_SOLID, L"_SOLID"},
      {FEATURETYPE_CELL, L""},          {FEATURETYPE_SHAPE, L""},       {FEATURETYPE_COMMAND, L""}};
  for (const auto& [elementClass, command] : cases) {
    Feature feature;
    feature.Symbology.iElementClass = elementClass;
    SetText(feature.Symbology.cDraftCommandA, L"_OLD");
    feature.SetDefaultDraftCommand();
    EXPECT_EQ(TextOf(feature.Symbology.cDraftCommandA), CString(command)) << elementClass;
  }
}

}  // namespace
