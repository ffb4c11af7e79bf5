#include "autocad/main/subsystemwiring.h"

#include "autocad/branding/drawingscalestate.h"
#include "autocad/drafting/blocklibrarypath.h"
#include "autocad/scan/resultlevels.h"
#include "autocad/standards/ensureindrawing.h"
#include "autocad/standards/standardsmessages.h"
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

  InstallDrawingStandardsServices();

  SymbologyEnvironment& environment = GetSymbologyEnvironment();
  environment.drawingScale = CurrentDrawingScaleFacts;
  environment.interactiveWarnings = [] { return ShowMessagesInBoxes; };
  environment.setInteractiveWarnings = [](bool show) { ShowMessagesInBoxes = show; };
  environment.entityTolerance = settings.entityTolerance;
}

void SetUnattended(bool unattended) { ShowMessagesInBoxes = !unattended; }

void DisconnectSubsystems() {
  GetSymbologyEnvironment() = SymbologyEnvironment{};
  FreeDrawingScaleState();
}

}  // namespace nw::plugin
