#include "autocad/main/subsystemwiring.h"

#include "autocad/branding/drawingscalestate.h"
#include "autocad/drafting/blocklibrarypath.h"
#include "autocad/main/tablegate.h"
#include "autocad/scan/analysisengine.h"
#include "autocad/scan/customcommands.h"
#include "autocad/scan/quickcheckcommand.h"
#include "autocad/scan/reportchecksettings.h"
#include "autocad/scan/resultlevels.h"
#include "autocad/standards/ensureindrawing.h"
#include "autocad/standards/standardsmessages.h"
#include "autocad/standards/standardssettings.h"
#include "autocad/symbology/libraryblocks.h"
#include "autocad/symbology/symbologyenvironment.h"

namespace nw::plugin {

namespace {

DrawingScaleFacts CurrentDrawingScaleFacts() {
  DrawingScaleState& state = GetDrawingScaleState();
  DrawingScaleFacts facts;
  facts.enabled = state.apply != 0;
  facts.followAnnotationScale = state.followAnnotationScale != 0;
  if (state.multipleScales != 0) facts.scaleText = state.allowedScalesText;
  facts.currentScale = state.CurrentScale();
  return facts;
}

}  // namespace

void ConnectSubsystems(const PluginSettings& settings) {
  DrawingScaleDefaultValue() = settings.drawingScaleDefaultValue;
  BlockLibraryFolders() = CString(settings.auxSupportFilePaths.c_str());
  CertificationThresholds& thresholds = GetCertificationThresholds();
  thresholds.entities = settings.minWatermarkEntityConformance;
  thresholds.settings = settings.minWatermarkSettingsConformance;
  thresholds.customCommands = settings.minWatermarkCustomCommandsConformance;
  ReportCheckSettings& reportChecks = GetReportCheckSettings();
  reportChecks.openPolylineLayers = CString(settings.checkOpenPlineLayers.c_str());
  reportChecks.customCommandDefinitions = CString(settings.reportCustomCommands.c_str());
  reportChecks.clientFolder = CString(settings.clientDir.c_str());
  if (settings.reportCustomCommandsRead) LoadCustomCommandNames();

  AnalysisBlockRules& blockRules = GetAnalysisEngine().blockRules;
  blockRules.checkBlocks = settings.checkBlocks;
  blockRules.allowUnknownConformingBlocks = settings.allowUnknownConformingBlocks;
  blockRules.allowNestedBlocks = settings.allowNestedBlocks;

  InstallDrawingStandardsServices();
  GetQuickCheckServices().selectTables = SelectSessionTables;
  StandardsSettings().allowedDefaultLineweights = CString(settings.lwDefaultList.c_str());
  StandardsSettings().borderSheets = CString(settings.borderSheets.c_str());

  SymbologyEnvironment& environment = GetSymbologyEnvironment();
  environment.drawingScale = CurrentDrawingScaleFacts;
  environment.interactiveWarnings = [] { return ShowMessagesInBoxes; };
  environment.setInteractiveWarnings = [](bool show) { ShowMessagesInBoxes = show; };
  environment.findLibraryBlock = FindLibraryBlock;
  environment.blockEqualsLibrary = CompareBlockWithLibrary;
  environment.forgetLibraryBlock = ForgetLibraryBlock;
  environment.entityTolerance = settings.entityTolerance;
}

void SetUnattended(bool unattended) { ShowMessagesInBoxes = !unattended; }

bool IsUnattended() { return !ShowMessagesInBoxes; }

void DisconnectSubsystems() {
  GetQuickCheckServices().selectTables = nullptr;
  GetSymbologyEnvironment() = SymbologyEnvironment{};
  FreeDrawingScaleState();
}

}  // namespace nw::plugin
