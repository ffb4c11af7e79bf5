// The display tools: the blink of the remembered element under the display options, forgetting
// an element whose drawing closed, undo recording around a blink, and the display filter by
// features.
#include <gtest/gtest.h>

#include "autocad/common/acadgfxselection.h"
#include "autocad/tools/featuretools.h"
#include "autocad/tools/toolsdisplay.h"
#include "qvslib/src/ftm/feature.h"
#include "tests/autocad/tools/toolsfixture.h"

namespace {

using toolstest::DrawingTest;

TEST(DisplayZoomFactor, FallsWithThePercentageDownToATenth) {
  struct Case {
    int percent;
    double factor;
  } cases[] = {{0, 1.0}, {50, 0.55}, {100, 0.1}, {150, 0.1}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(DisplayZoomFactor(c.percent), c.factor) << c.percent;
}

using ToolsDisplayTest = DrawingTest;

TEST_F(ToolsDisplayTest, BlinkFollowsSelectAndFlash) {
  const AcDbObjectId line = AddLine(L"Walls");
  struct Case {
    bool select, flash;
    bool afterSet, afterTick, afterSecondTick, afterReset;
  } cases[] = {
      {true, true, true, false, true, false},
      {true, false, true, true, true, true},  // without flash the highlight stays, also after Reset
      {false, true, false, false, false, false},
  };
  for (const Case& c : cases) {
    GetDisplayOptions().select = c.select;
    GetDisplayOptions().flash = c.flash;
    ToolsDisplay* display = ToolsDisplay::Instance();
    display->SetHighlighted(Path(), HandleOf(line));
    EXPECT_EQ(Highlighted(line), c.afterSet) << c.select << c.flash;
    display->ToggleHighlight(false);
    EXPECT_EQ(Highlighted(line), c.afterTick) << c.select << c.flash;
    display->ToggleHighlight(false);
    EXPECT_EQ(Highlighted(line), c.afterSecondTick) << c.select << c.flash;
    display->Reset();
    EXPECT_EQ(Highlighted(line), c.afterReset) << c.select << c.flash;
    EXPECT_TRUE(display->documentPath().IsEmpty());
    Read(line, [](const AcDbEntity& e) { return e.unhighlight(); });
  }
}

TEST_F(ToolsDisplayTest, AnotherElementTakesTheHighlightOverAndUndoStaysOn) {
  const AcDbObjectId first = AddLine(L"Walls");
  const AcDbObjectId second = AddLine(L"Walls", 5);
  GetDisplayOptions().flash = false;
  ASSERT_TRUE(database_->undoRecording());
  ToolsDisplay* display = ToolsDisplay::Instance();
  display->SetHighlighted(Path(), HandleOf(first));
  display->SetHighlighted(Path(), HandleOf(second));
  EXPECT_FALSE(Highlighted(first));
  EXPECT_TRUE(Highlighted(second));
  EXPECT_TRUE(database_->undoRecording()) << "switched back on after every toggle";
}

TEST_F(ToolsDisplayTest, ElementOfAClosedDrawingIsForgottenAtTheNextTick) {
  const AcDbObjectId line = AddLine(L"Walls");
  ToolsDisplay* display = ToolsDisplay::Instance();
  display->SetHighlighted(Path(), HandleOf(line));
  ASSERT_FALSE(display->documentPath().IsEmpty());
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
  ASSERT_EQ(acDocManager->closeDocument(document_), Acad::eOk);
  display->ToggleHighlight(false);
  EXPECT_TRUE(display->documentPath().IsEmpty());
  EXPECT_TRUE(display->handleText().IsEmpty());
  display->ToggleHighlight(false);  // nothing remembered: nothing happens
}

TEST_F(ToolsDisplayTest, SelectByFeaturesShowsHidesAndSelects) {
  const AcDbObjectId wall = AddLine(L"Walls");
  const AcDbObjectId road = AddLine(L"Roads", 5);
  const AcDbObjectId note = AddText(L"Walls");
  AcDbEntity* sample = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(sample, wall, AcDb::kForRead), Acad::eOk);
  std::unique_ptr<Feature> wallFeature = NewFeatureFromEntity(1, 0, sample);
  sample->close();
  const std::vector<Feature*> chosen{wallFeature.get()};
  ToolsDisplay* display = ToolsDisplay::Instance();

  struct Case {
    int mode;
    bool wall, road, note;
  } visibility[] = {
      {ToolsDisplay::kDisplayChosen, true, false, false},
      {ToolsDisplay::kShowAll, true, true, true},
      {ToolsDisplay::kHideChosen, false, true, true},
      {ToolsDisplay::kHideAll, false, false, false},
  };
  for (const Case& c : visibility) {
    EXPECT_EQ(display->SelectByFeatures(c.mode, &chosen), 1);
    EXPECT_EQ(Visible(wall), c.wall) << c.mode;
    EXPECT_EQ(Visible(road), c.road) << c.mode;
    EXPECT_EQ(Visible(note), c.note) << c.mode << ": a text is no line";
  }
  display->SelectByFeatures(ToolsDisplay::kShowAll, nullptr);

  EXPECT_EQ(display->SelectByFeatures(ToolsDisplay::kSelectChosen, &chosen), 1);
  EXPECT_EQ(AcadGfxGetCurrentSelectionSet(), std::vector<AcDbObjectId>{wall});
  EXPECT_EQ(display->SelectAllToPickfirst(), 1);
  EXPECT_EQ(AcadGfxGetCurrentSelectionSet().size(), 3u);
  EXPECT_EQ(display->SelectByFeatures(ToolsDisplay::kDeselectChosen, &chosen), 1);
  EXPECT_EQ(AcadGfxGetCurrentSelectionSet(), (std::vector<AcDbObjectId>{road, note}));
  EXPECT_EQ(display->ClearPickfirst(), 1);
  EXPECT_EQ(display->ClearPickfirst(), 0) << "nothing left to clear";
}

}  // namespace
