#include "autocad/main/subsystemwiring.h"

#include "autocad/batch/batchconformcommand.h"
#include "autocad/batch/batchconformjob.h"
#include "autocad/batch/batchconformservices.h"
#include "autocad/blockpreview/libraryblocklookup.h"
#include "autocad/branding/certify.h"
#include "autocad/branding/drawingscaledlg.h"
#include "autocad/branding/kndbmarker.h"
#include "autocad/branding/kndbwatermark.h"
#include "autocad/branding/watermarkverify.h"
#include "autocad/common/acadgfxsupport.h"
#include "autocad/common/blocklibrarypath.h"
#include "autocad/common/editorservices.h"
#include "autocad/conform/conformservices.h"
#include "autocad/conform/tablegate.h"
#include "autocad/fte/acadftedialog.h"
#include "autocad/fte/dictversiondlg.h"
#include "autocad/fte/fteservices.h"
#include "autocad/main/pluginwindows.h"
#include "autocad/main/programsettingsdlg.h"
#include "autocad/main/reactors.h"
#include "autocad/paletteset/draftingmenu.h"
#include "autocad/paletteset/draftingtracker.h"
#include "autocad/reports/certificationtotals.h"
#include "autocad/reports/reportexports.h"
#include "autocad/reports/reportservices.h"
#include "autocad/reports/reportsettingscommands.h"
#include "autocad/scan/analysisengine.h"
#include "autocad/scan/blocklibrarycache.h"
#include "autocad/scan/certifyquickcheck.h"
#include "autocad/scan/customcommands.h"
#include "autocad/scan/drawingscalestate.h"
#include "autocad/scan/layoutcertifyservices.h"
#include "autocad/scan/layoutcheck.h"
#include "autocad/scan/libraryblockindex.h"
#include "autocad/scan/quickcheckcommand.h"
#include "autocad/scan/reportchecksettings.h"
#include "autocad/scan/resultlevels.h"
#include "autocad/standards/ensureindrawing.h"
#include "autocad/standards/standardsmessages.h"
#include "autocad/standards/standardssettings.h"
#include "autocad/symbology/blockchecksum.h"
#include "autocad/symbology/symbologyenvironment.h"
#include "autocad/tools/dispacadobjdialog.h"
#include "autocad/tools/dwgentviewer.h"
#include "autocad/tools/toolsservices.h"

namespace nw::plugin {

namespace {

DrawingScaleFacts CurrentDrawingScaleFacts() {
  DrawingScaleState& state = GetDrawingScaleState();
  DrawingScaleFacts facts;
  facts.enabled = state.apply != 0;
  facts.followAnnotationScale = state.followAnnotationScale != 0;
  facts.scaleText = state.MatchedScalesText();
  facts.currentScale = state.CurrentScale();
  return facts;
}

// What the reactors and certification ask of the certification code and the scan engine.
void ConnectCertification() {
  WatermarkOperations& hooks = WatermarkHooks();
  hooks.isCertificationEntity = [](const AcDbObject* object) {
    return KnDbWatermark::cast(object) != nullptr || KnDbMarker::cast(object) != nullptr;
  };
  hooks.invalidateWatermarks = MarkWatermarksModified;
  hooks.knownWithoutWatermarks = NoWatermarksToMark;
  hooks.updateSummaryInfo = [](AcDbDatabase* database) {
    const acadgfx::WorkingDatabaseSwitch working(database);
    UpdateWatermarkSummaryInfo();
  };
  hooks.verifyWatermarks = [] { doVerifyWatermark(false, false); };
  GetCertifyServices().runQuickCheck = [](watermarkDataContainer& record, double threshold) {
    return RunQuickCheck(record, threshold, false);
  };
  GetCertifyServices().watchInsert = [](const CString& blockName, DraftingCommandTracker::InsertCallback done) {
    GlobalDraftingTracker.WatchInsert(blockName, std::move(done));
  };
  GetCertifyServices().watchWatermarkInsert = [](const watermarkDataContainer& record,
                                                 DraftingCommandTracker::WatermarkCallback done) {
    GlobalDraftingTracker.WatchWatermarkInsert(record, std::move(done));
  };
  GetCertifyServices().stopWatchingWatermarkInsert = [] { GlobalDraftingTracker.StopWatchingWatermarkInsert(); };
  GetLayoutCertifyServices().certifySpace = CertifyLayoutSpace;
}


}  // namespace

void ConnectWindowServices() {
  FeatureTableEditorServices& editor = GetFeatureTableEditorServices();
  editor.promptSaveChanges = PromptFeatureTableEditorSaveChanges;
  editor.askTableVersion = [](CWnd* parent, int& major, int& minor) {
    AcadDictVersionDlg ask(parent);
    ask.major = major;
    ask.minor = minor;
    if (ask.DoModal() != IDOK) return false;
    major = ask.major;
    minor = ask.minor;
    return true;
  };
  GetToolsServices().featureTableEditor = [] {
    AcadFTEDialog* open = CurrentFeatureTableEditor();
    return FeatureTableEditorView{open, open};
  };
  GetToolsServices().makeDraftingMenu = []() -> std::unique_ptr<ToolsMenu> {
    return std::make_unique<DraftingMenu>(CString(), nullptr);
  };
  ConformServices& conform = GetConformServices();
  conform.closeDrawingScaleWindow = CloseDrawingScaleWindow;
  conform.certifyDrawing = [] { CertifyDrawing(true); };
  conform.armDraftingTracker = [](const FeatureSymbology& record) {
    GlobalDraftingTracker.Arm(record, nullptr, nullptr);
  };
  conform.disarmDraftingTracker = [] { GlobalDraftingTracker.Disarm(); };
  conform.setDraftingCursor = [](const CString& bitmapPath) { GlobalDraftingTracker.SetFeatureCursor(bitmapPath); };
  conform.verifyWatermarks = [] { doVerifyWatermark(false, false); };
  conform.runDrawingScale = [](CWnd* parent) {
    AcadDrawingScale dialog(parent);
    dialog.modal = true;
    dialog.DoModal();
  };
  conform.pickLibraryBlockWithScale = PickLibraryBlockWithScale;
  conform.applyTargets = ApplyConformTargets;
  conform.showProgramSettings = [](const std::wstring& serverDir, const std::wstring& clientDir, CWnd* parent) {
    CAcadProgramSettings viewer(serverDir, clientDir, parent);
    viewer.DoModal();
  };
  ReportServices& reports = GetReportServices();
  reports.openBatchConform = [](const CReportSpec& spec, const std::vector<FileReportResult>& results,
                                const BatchConformOpening& opening) { OpenBatchConformDialog(spec, results, opening); };
  reports.openObjectDisplay = AcadDispAcadObjDialog::OpenOver;
  GetBatchConformServices().openReportSettings = OpenBatchConformReportSettings;
  GetSymbologyEnvironment().pickLibraryBlock = [](const CString& library) {
    CString block;
    return PickLibraryBlock(library, block) ? block : CString();
  };
}

void DisconnectWindowServices() {
  GetReportServices() = ReportServices{};
  GetBatchConformServices() = BatchConformServices{};
  GetFeatureTableEditorServices() = FeatureTableEditorServices{};
  GetToolsServices() = ToolsServices{};
  GetConformServices() = ConformServices{};
  GetSymbologyEnvironment().pickLibraryBlock = nullptr;
}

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
  GetWatermarkStateReader() = ReadWatermarkState;
  ConnectCertification();

  InstallDrawingStandardsServices();
  GetQuickCheckServices().selectTables = SelectSessionTables;
  GetQuickCheckServices().showElementViewer = ShowElementViewerModal;
  GetFeatureTableEditorSaveServices().featuresRenumbered = FollowSavedFeatureTable;
  ConnectWindowServices();
  StandardsSettings().allowedDefaultLineweights = CString(settings.lwDefaultList.c_str());
  StandardsSettings().borderSheets = CString(settings.borderSheets.c_str());

  SymbologyEnvironment& environment = GetSymbologyEnvironment();
  environment.drawingScale = CurrentDrawingScaleFacts;
  environment.interactiveWarnings = [] { return ShowMessagesInBoxes; };
  environment.setInteractiveWarnings = [](bool show) { ShowMessagesInBoxes = show; };
  environment.findLibraryBlock = SymbologyBlocks::FindLibraryBlock;
  environment.blockEqualsLibrary = [](const CString& block, const CString& library) {
    return CompareBlockWithLibrary(block, library, 0) == 1;
  };
  environment.forgetLibraryBlock = [](const CString& block) { GetBlockLibraryCache().ForgetDrawingBlockDigest(block); };
  GetBlockChecksumSettings().checkElementProperties = settings.checkBlockElementProps;
  GetBlockChecksumSettings().includeAttributes = settings.includeAttributesInHash;
  environment.entityTolerance = settings.entityTolerance;
  GlobalDraftingTracker.useCustomCursor = settings.useCustomCursor;
  InstallReportExportCommands();
  InstallCertificationTotalsCommand();
}

void SetUnattended(bool unattended) { ShowMessagesInBoxes = !unattended; }

bool IsUnattended() { return !ShowMessagesInBoxes; }

void DisconnectSubsystems() {
  // The cursor's message filter must not outlive the plug-in.
  GlobalDraftingTracker.RestoreCursor();
  GetQuickCheckServices().selectTables = nullptr;
  GetFeatureTableEditorSaveServices() = FeatureTableEditorSaveServices{};
  DisconnectWindowServices();
  GetWatermarkStateReader() = nullptr;
  WatermarkHooks() = WatermarkOperations{};
  GetCertifyServices().runQuickCheck = nullptr;
  GetCertifyServices().watchInsert = nullptr;
  GetCertifyServices().watchWatermarkInsert = nullptr;
  GetCertifyServices().stopWatchingWatermarkInsert = nullptr;
  GetLayoutCertifyServices() = LayoutCertifyServices{};
  GetQuickCheckServices().showElementViewer = nullptr;
  GetSymbologyEnvironment() = SymbologyEnvironment{};
  FreeDrawingScaleState();
}

}  // namespace nw::plugin
