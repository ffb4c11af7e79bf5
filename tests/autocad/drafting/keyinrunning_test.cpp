// Running a feature's keyins on the command line and showing them as command lines: what is
// sent, in which order, with which values, and where the walk stops.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "autocad/common/commandline.h"
#include "autocad/scan/drawingscalestate.h"
#include "autocad/standards/standardsmessages.h"
#include "qvslib/src/ftm/elementclass.h"
#include "tests/qvslib/keyinmapping.h"

namespace {

const CString kEscape(L"\x1b");

class KeyinRunning : public keyintest::KeyinTest {
 protected:
  void SetUp() override {
    KeyinTest::SetUp();
    DrawingStandardsServices services;
    services.ensureLayer = [this](const CString& layer, bool, const CString& table, ICommands&) {
      ensured.push_back(L"layer " + layer + L" from " + table);
      return ensureLayer(layer);
    };
    services.ensureTextStyle = [this](const CString& style, const CString&) {
      ensured.push_back(L"text style " + style);
      return 1;
    };
    services.ensureDimStyle = [this](const CString& style, const CString&) {
      ensured.push_back(L"dimension style " + style);
      return 1;
    };
    SetDrawingStandardsServices(services);
    GlobalCommands.currentTableName = L"Roads";
  }
  void TearDown() override {
    SetDrawingStandardsServices({});
    GlobalCommands.currentTableName.Empty();
    KeyinTest::TearDown();
  }

  // Runs the feature's keyins; the texts it sent.
  std::vector<CString> Run(Feature& feature) {
    std::vector<CString> sent;
    ScopedCommandLineHost host({[&sent](AcApDocument*, const CString& text) {
                                  sent.push_back(text);
                                  return Acad::eOk;
                                },
                                [](const CString&) {}});
    feature.RunKeyins();
    return sent;
  }

  std::function<int(const CString&)> ensureLayer = [](const CString&) { return 1; };
  std::vector<CString> ensured;
};

TEST_F(KeyinRunning, SendsUserAndMappedKeyinsWithTheFeaturesValues) {
  struct Case {
    const char* name;
    const wchar_t* keyins;
    std::function<void(FeatureSymbology&)> set;
    std::vector<CString> sent;
  };
  const std::vector<Case> cases = {
      {"a user command, then the hatch call", L"_LINE;place hatch;",
       [](FeatureSymbology&) {},
       {kEscape, L"_LINE\n", kEscape, L"(command \"-hatch\"  \"s\")\n"}},
      {"a user-defined double hatch drafted by selection", L"place hatch",
       [](FeatureSymbology& s) {
         s.Check(bCheckHatchType) = s.Check(bCheckHatchDouble) = 1;
         s.rec.elm.hatch.iType = 0;
         s.rec.elm.hatch.iDraftBy = 0;
       },
       {kEscape, L"(command \"-hatch\" \"P\" \"U\" \"\" \"\" \"Y\"  \"s\")\n"}},
      {"a single user-defined hatch", L"place hatch",
       [](FeatureSymbology& s) {
         s.Check(bCheckHatchType) = 1;
         s.rec.elm.hatch.iDraftBy = 1;
       },
       {kEscape, L"(command \"-hatch\" \"P\" \"U\" \"\" \"\" \"N\"  )\n"}},
      {"only user keyins beginning with _ or ( run", L"-LAYER S WALLS;ZOOM;(princ \"100%%d\")",
       [](FeatureSymbology&) {},
       {kEscape, L"(princ \"100%%d\")\n"}},
      {"internal and not used keyins send nothing", L"active cell Door1;active txwidth 3;active fill ON",
       [](FeatureSymbology&) {}, {}},
      {"the feature's own values replace the arguments", L"active color 1;active weight 1;linestyle scale 9",
       [](FeatureSymbology& s) {
         s.rec.iColour = 5;
         s.rec.iWeight = 35;
         s.rec.elm.props.dUDLScale = 0.5;
       },
       {kEscape, L"-color 5\n", kEscape, L"-lweight 0.35\n", kEscape, L"celtscale 0.500000\n"}},
      {"by layer and by block words", L"active color 1;active weight 1",
       [](FeatureSymbology& s) {
         s.rec.iColour = 256;
         s.rec.iWeight = -2;
       },
       {kEscape, L"-color ByLayer\n", kEscape, L"-lweight ByBlock\n"}},
      {"keyins without a value of the feature keep their argument", L"dimstyle active ISO-25;x;place line",
       [](FeatureSymbology&) {},
       {kEscape, L"-dimstyle r ISO-25\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Feature feature;
    Prepare(feature, FEATURETYPE_HATCH, c.keyins);
    c.set(feature.Symbology);
    EXPECT_EQ(Run(feature), c.sent);
  }
}

TEST_F(KeyinRunning, LayersAndStylesAreMadeBeforeTheirKeyins) {
  Feature feature;
  Prepare(feature, FEATURETYPE_TEXT, L"active level Walls;textstyle active Notes;active level Gone;place line");
  ensureLayer = [](const CString& layer) { return layer == L"Walls" ? 1 : 0; };
  EXPECT_EQ(Run(feature), (std::vector<CString>{kEscape, L"-layer s Walls\n", kEscape, L"-style Notes\n", kEscape,
                                                L"_line\n"}))
      << "a layer that could not be made skips its keyin only";
  EXPECT_EQ(ensured, (std::vector<CString>{L"layer Walls from Roads", L"text style Notes", L"layer Gone from Roads"}));
}

TEST_F(KeyinRunning, CancellingALayersCreationStopsTheWalk) {
  Feature feature;
  Prepare(feature, FEATURETYPE_LINEAR, L"_ZOOM E;active level Gone;place line");
  LayerCreationCancelled = true;
  ensureLayer = [](const CString&) {
    LayerCreationCancelled = true;
    return 0;
  };
  EXPECT_EQ(Run(feature), (std::vector<CString>{kEscape, L"_ZOOM E\n"})) << "the flag is cleared at the start";
  EXPECT_TRUE(GlobalCommands.pendingKeyins.IsEmpty());
  LayerCreationCancelled = false;
}

TEST_F(KeyinRunning, ARefusedCommandIsReportedAndTheWalkGoesOn) {
  Feature feature;
  Prepare(feature, FEATURETYPE_LINEAR, L"_ONE;_TWO");
  std::vector<CString> printed;
  int sends = 0;
  ScopedCommandLineHost host({[&sends](AcApDocument*, const CString&) {
                                return ++sends == 2 ? Acad::eNotApplicable : Acad::eOk;
                              },
                              [&printed](const CString& line) { printed.push_back(line); }});
  feature.RunKeyins();
  EXPECT_EQ(sends, 4);
  EXPECT_EQ(printed, (std::vector<CString>{L"Could not execute the command [_ONE\n] !"}));
}

TEST_F(KeyinRunning, WithoutCommandsNothingIsSentOrShown) {
  Feature feature;
  Prepare(feature, FEATURETYPE_LINEAR, L"_LINE");
  feature.Commands = nullptr;
  EXPECT_TRUE(Run(feature).empty());
  EXPECT_TRUE(feature.GetKeyinsDisplayText().IsEmpty());
}

TEST_F(KeyinRunning, ValueTextsFollowTheDrawingScale) {
  DrawingScaleState& state = GetDrawingScaleState();
  const DrawingScaleState saved = state;
  state.followAnnotationScale = 0;
  state.currentScale = 2;
  struct Case {
    const wchar_t* keyword;
    int apply;
    std::function<void(FeatureSymbology&)> set;
    const wchar_t* text;  // null: no value text
  };
  const std::vector<Case> cases = {
      {L"active txheight", 1, [](FeatureSymbology& s) { s.rec.elm.text.dFontSizeY = 2.5; }, L"5.000000"},
      {L"active txsize", 0, [](FeatureSymbology& s) { s.rec.elm.text.dFontSizeY = 2.5; }, L"5.000000"},
      {L"active txheight", 1,
       [](FeatureSymbology& s) {
         s.rec.elm.text.dFontSizeY = 2.5;
         s.rec.elm.text.iNoDrawingScale = 1;
       },
       L"2.500000"},
      {L"active txwidth", 1, [](FeatureSymbology& s) { s.rec.elm.text.dFontSizeX = 1.5; }, L"1.500000"},
      {L"linestyle scale", 1, [](FeatureSymbology& s) { s.rec.elm.props.dUDLScale = 0.5; }, L"1.000000"},
      {L"linestyle scale", 0, [](FeatureSymbology& s) { s.rec.elm.props.dUDLScale = 0.5; }, L"0.500000"},
      {L"hatch_spacing", 1, [](FeatureSymbology& s) { s.rec.elm.hatch.dSpacing = 3; }, L"6"},
      {L"active pattern scale", 1,
       [](FeatureSymbology& s) {
         auto& cell = s.rec.elm.cell;
         cell.dCellScaleX = 1, cell.dCellScaleY = 2, cell.dCellScaleZ = 3;
       },
       L"2.000000 4.000000 6.000000"},
      {L"active pattern scale", 1, [](FeatureSymbology& s) { s.rec.elm.cell.iApplyDrawingScale = 1; }, nullptr},
      {L"active line space", 1,
       [](FeatureSymbology& s) {
         s.Check(bCheckTextHeight) = 1;
         s.rec.elm.text.dFontSizeY = 3;
         s.rec.elm.text.dLineSpacing = 5;
       },
       L"1.600000"},
      {L"dimension text color", 1, [](FeatureSymbology& s) { s.rec.elm.dim.data.text.uiColour = 0xFFFFFFFFu; }, L"256"},
      {L"dimension extension weight", 1, [](FeatureSymbology& s) { s.rec.elm.dim.data.extension.uiWeight = 50; },
       L"50"},
      {L"active weight", 1, [](FeatureSymbology& s) { s.rec.iWeight = 35; }, L"0.35"},
      {L"dimension weight", 1, [](FeatureSymbology& s) { s.rec.iWeight = -1; }, L"ByLayer"},
      {L"active style", 1, [](FeatureSymbology& s) { SetText(s.rec.cLineStyleNameA, L"DASHED"); }, L"DASHED"},
      {L"active level", 1, [](FeatureSymbology&) {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << CStringA(c.keyword).GetString() << " apply " << c.apply);
    state.apply = c.apply;
    Feature feature;
    Prepare(feature, FEATURETYPE_TEXT);
    c.set(feature.Symbology);
    CString text;
    EXPECT_EQ(feature.GetKeyinValueText(c.keyword, text), c.text != nullptr);
    if (c.text) {
      EXPECT_EQ(text, CString(c.text));
    }
  }
  Feature unbound;
  Prepare(unbound, FEATURETYPE_CELL);
  unbound.Commands = nullptr;
  CString text;
  EXPECT_FALSE(unbound.GetKeyinValueText(L"active color", text)) << "the vocabulary rows need Commands";
  EXPECT_TRUE(unbound.GetKeyinValueText(L"active angle", text));
  state = saved;
}

TEST_F(KeyinRunning, TheDisplayTextShowsTheCommandLines) {
  Feature feature;
  Prepare(feature, FEATURETYPE_HATCH,
          L"-LAYER S WALLS;ZOOM;;never shown");
  EXPECT_EQ(feature.GetKeyinsDisplayText(), CString(L"-LAYER S WALLS\r\n;ZOOM\r\n"));
  Prepare(feature, FEATURETYPE_HATCH, L"(princ);_LINE;active cell Door1;active color 1;lv=Walls;place hatch");
  feature.Symbology.rec.iColour = 3;
  LoadMapping(true);
  EXPECT_EQ(feature.GetKeyinsDisplayText(),
            CString(L"(princ)\r\n_LINE\r\n-color 3\r\n-layer s Walls\r\n(command \"-hatch\"  \"s\")\r\n"));
}

}  // namespace
