// Wiring at start-up: the settings reach the subsystems that keep copies, a silent run keeps
// every warning of the standards, the host operations and the symbology code off the screen,
// and the windows lower subsystems ask for are there until unload.
#include "autocad/main/subsystemwiring.h"

#include <gtest/gtest.h>

#include "autocad/common/blocklibrarypath.h"
#include "autocad/common/commands.h"
#include "autocad/common/editorservices.h"
#include "autocad/conform/conformservices.h"
#include "autocad/reports/reportservices.h"
#include "autocad/scan/drawingscalestate.h"
#include "autocad/scan/resultlevels.h"
#include "autocad/standards/standardsmessages.h"
#include "autocad/symbology/symbologyenvironment.h"
#include "autocad/tools/toolsmenu.h"
#include "autocad/tools/toolsservices.h"
#include "platform/ui/scripteddriver.h"

namespace {

// Connects the subsystems when it is built and disconnects them when it goes out of scope, so a
// test that stops at a failed ASSERT leaves nothing wired for the next one.
struct Wired {
  nw::plugin::PluginSettings settings;
  Wired() {
    settings.drawingScaleDefaultValue = 48.0;
    settings.auxSupportFilePaths = L"/lib/blocks,/lib/more";
    settings.minWatermarkEntityConformance = 90;
    settings.minWatermarkSettingsConformance = 80;
    settings.minWatermarkCustomCommandsConformance = 10;
    settings.entityTolerance = 0.01;
    nw::plugin::ConnectSubsystems(settings);
  }
  ~Wired() {
    // Unattended mode is process-wide as well, so it is switched off again here while the
    // subsystems are still connected.
    nw::plugin::SetUnattended(false);
    nw::plugin::DisconnectSubsystems();
    SetDrawingStandardsServices({});
  }
};

TEST(SubsystemWiring, SettingsReachTheSubsystems) {
  Wired wired;
  EXPECT_EQ(DrawingScaleDefaultValue(), 48.0);
  EXPECT_EQ(GetDrawingScaleState().currentScale, 48.0);
  EXPECT_EQ(BlockLibraryFolders(), CString(L"/lib/blocks,/lib/more"));
  const CertificationThresholds& thresholds = GetCertificationThresholds();
  EXPECT_EQ(thresholds.entities, 90);
  EXPECT_EQ(thresholds.settings, 80);
  EXPECT_EQ(thresholds.customCommands, 10);
  EXPECT_DOUBLE_EQ(SymbologyTolerance(), 0.01);
  // These two fields are set by hand. The current scale is not, so the 48 found in the facts below
  // must have come through the settings.
  GetDrawingScaleState().multipleScales = 1;
  GetDrawingScaleState().allowedScalesText = L"48.000, 96.000";
  const DrawingScaleFacts facts = ProcessDrawingScale();
  EXPECT_TRUE(facts.enabled);
  EXPECT_EQ(facts.scaleText, CString(L"48.000, 96.000"));
  EXPECT_DOUBLE_EQ(facts.currentScale, 48.0);
}

TEST(SubsystemWiring, AnUnattendedRunShowsNoMessageBox) {
  Wired wired;
  // The symbology code holds a function instead of a copied flag, so it sees a change made after
  // wiring. The test checks that the function is there before calling it.
  nw::plugin::SetUnattended(true);
  EXPECT_FALSE(ShowMessagesInBoxes);
  ASSERT_TRUE(GetSymbologyEnvironment().interactiveWarnings);
  EXPECT_FALSE(GetSymbologyEnvironment().interactiveWarnings());
  Commands commands;
  nw::ui::ScriptedDriver driver{};  // any message box would fail the script
  nw::ui::ScopedUiDriver installed(driver);
  EXPECT_FALSE(commands.CheckFontAvailable(L"nosuchfont.shx"));
  ReportStandardsMessage(L"Could not find a definition for the text style 'X'.");
  driver.finish();
  // The warning is kept although no box is shown. There is exactly one entry, so the message about
  // the text style did not land in this list.
  EXPECT_EQ(commands.collectedWarnings, (std::vector<CString>{L"Font nosuchfont.shx is missing"}));
}

TEST(SubsystemWiring, TheWindowsLowerSubsystemsAskForAreTheirOwnersUntilUnload) {
  {
    // The block ends the wiring halfway through the test: what follows it runs after the
    // subsystems have been disconnected.
    Wired wired;
    // The editor's version question: the proposal shown, the answer handed back after OK.
    nw::ui::ScriptedDriver driver{"window 4090", "set 4167 \"3\"", "set 4169 \"14\"", "click IDOK"};
    nw::ui::ScopedUiDriver installed(driver);
    // Both numbers go in as the proposal and come out as the answer: 2 and 999 become 3 and 14
    // after OK.
    int major = 2, minor = 999;
    EXPECT_TRUE(AskFeatureTableVersion(nullptr, major, minor));
    driver.finish();
    EXPECT_EQ(major, 3);
    EXPECT_EQ(minor, 14);
    EXPECT_EQ(CurrentFeatureTableEditorView().events, nullptr) << "no editor is open";
    // The services are function objects that test true when something is assigned, so these lines
    // check that they are connected without opening a window.
    EXPECT_TRUE(GetReportServices().openObjectDisplay && GetReportServices().openBatchConform);
    const ConformServices& conform = GetConformServices();
    EXPECT_TRUE(conform.closeDrawingScaleWindow && conform.runDrawingScale && conform.showProgramSettings);
    EXPECT_TRUE(GetFeatureTableEditorServices().promptSaveChanges);
    EXPECT_TRUE(GetToolsServices().featureTableEditor);
    EXPECT_NE(MakeToolsMenu(), nullptr) << "a tools dialog gets a drafting menu of its own";
  }
  // After unload a question counts as cancelled and nothing opens.
  nw::ui::ScriptedDriver driver{};
  nw::ui::ScopedUiDriver installed(driver);
  int major = 1, minor = 0;
  // The script is empty, so a window that still opened would fail the test. The same holds for the
  // two calls after it.
  EXPECT_FALSE(AskFeatureTableVersion(nullptr, major, minor));
  AskFeatureTableEditorToSaveChanges();
  OpenObjectDisplay(L"/nowhere.dxf", {{L"Model", {L"1F"}}}, CString(), 0);
  driver.finish();
  // One negation over the three joined by "or" requires all of them to be empty.
  EXPECT_FALSE(GetConformServices().runDrawingScale || GetToolsServices().featureTableEditor ||
               GetReportServices().openObjectDisplay);
  EXPECT_EQ(MakeToolsMenu(), nullptr);
}

}  // namespace
