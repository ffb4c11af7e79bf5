// The batch-conform command and its run over the current drawing.
#include "autocad/batch/batchconformcommand.h"

#include <exception>
#include <memory>

#include "autocad/batch/batchconformdialog.h"
#include "autocad/batch/batchconformservices.h"
#include "autocad/common/commands.h"
#include "autocad/common/editorservices.h"
#include "autocad/conform/ftmselecttables.h"
#include "autocad/conform/tablegate.h"
#include "autocad/main/pluginstate.h"
#include "autocad/main/privileges.h"
#include "autocad/scan/analysisengine.h"
#include "autocad/scan/reportrunner.h"
#include "autocad/scan/runningreportprogress.h"
#include "platform/cad/acedads.h"
#include "platform/cad/adsdef.h"
#include "platform/cad/edprint.h"
#include "platform/ui/msgbox.h"

namespace {

// What the dialog borrows, kept together for the dialog's life.
struct BatchConformSession {
  // Members are destroyed in reverse order of declaration, so the dialog goes first and the data
  // set last. The dialog holds plain pointers to the other three members; declaring it before them
  // would leave it with dangling pointers during its own destruction.
  std::unique_ptr<ConformDataSet> dataSet;
  CStringList tableNames{10};
  CStringList fileNames{10};
  std::unique_ptr<CBatchConformDialog> dialog;

  // A window still open is destroyed while the dialog object is whole. After Close or Cancel the
  // handle is already null and nothing is left to do here.
  ~BatchConformSession() {
    if (dialog && dialog->GetSafeHwnd() != nullptr) dialog->DestroyWindow();
  }
};

// Returned by reference so that callers can test, replace or reset the one session. It is created
// empty on the first call.
std::unique_ptr<BatchConformSession>& Session() {
  static std::unique_ptr<BatchConformSession> session;
  return session;
}

constexpr wchar_t kRecoverText[] =
    L"We had to stop current operation.\r\nYour file is probably corrupt.\r\nPlease, run RECOVER on the file and try "
    L"again!!!";

bool HasConformPrivilege() { return (nw::plugin::Plugin().privileges & nw::plugin::kPrivConform) != 0; }

}  // namespace

// Closing the window does not reset the session, so the dialog returned here may no longer have a
// window; check its handle before using it as one.
CBatchConformDialog* BatchConformCommandDialog() { return Session() ? Session()->dialog.get() : nullptr; }

void ReleaseBatchConformCommandDialog() { Session().reset(); }

void CmdBatchConform() {
  if (!HasConformPrivilege()) {
    MessageBoxW(nullptr, L"Batch Conform is available only for users with conform privileges.", L"Normwright",
                MB_OK | MB_ICONINFORMATION);
    return;
  }
  // Room for 132 characters and the terminating zero; the same size is passed to acedGetString.
  ACHAR reply[133] = {};
  // The first argument, 1, lets the reply contain spaces, as file paths may. Any result but
  // RTNORM, a cancelled prompt included, counts as an empty reply, and the command still goes on
  // to the report settings with an empty path.
  if (acedGetString(1, L"Input .rpt file : ", reply, 133) != RTNORM) reply[0] = 0;
  if (CString(reply).CompareNoCase(L"currentdwg") == 0) {
    BatchConformCurrentDrawing();
    return;
  }
  // The service is a hook that may be unset; then the command ends without doing anything.
  if (const auto& open = GetBatchConformServices().openReportSettings) open(CString(reply));
}

CBatchConformDialog* OpenBatchConformDialog(const CReportSpec& spec, const std::vector<FileReportResult>& results,
                                            const BatchConformOpening& opening) {
  // The new data set and name lists are complete before the old session is dropped below. An
  // exception while they are built therefore leaves the previous dialog in place.
  auto session = std::make_unique<BatchConformSession>();
  session->dataSet = BuildConformDataSet(GetUnmatchedSymbologyTable(), results);
  for (const CString& table : spec.featureTables) session->tableNames.AddTail(table);
  for (const FileReportResult& result : results) session->fileNames.AddTail(result.filePath);
  Session().reset();
  session->dialog =
      std::make_unique<CBatchConformDialog>(session->dataSet.get(), &session->tableNames, &session->fileNames);
  CBatchConformDialog& dialog = *session->dialog;
  // Create runs OnInitDialog before it returns, and that reads the specification's tables, the
  // mapping file settings and the process-at-start flag. Set after Create, they would be ignored
  // at start-up.
  dialog.reportSpec = spec;
  BuildFileErrorSummary(dialog.fileErrorSummary, results);
  for (const FileReportResult& result : results) dialog.scannedDrawings.Note(result.filePath);
  dialog.loadMappingFileAtStart = opening.loadMappingFile;
  dialog.mappingFilePath = opening.mappingFilePath;
  dialog.processAtStart = opening.processAtStart;
  dialog.globalSettingsErrors = opening.globalSettingsErrors;
  // The previous session is already gone here, so a failure leaves the command with no dialog at
  // all; the new session is freed on return.
  if (!dialog.Create()) return nullptr;
  dialog.dataSource = spec.database;
  dialog.ShowWindow(SW_SHOWNORMAL);
  dialog.UpdateWindow();
  // Until this line BatchConformCommandDialog returns null, even while OnInitDialog runs. The move
  // passes on ownership only, so the reference taken above stays valid.
  Session() = std::move(session);
  return &dialog;
}

void BatchConformCurrentDrawing() {
  try {
    auto& state = nw::plugin::Plugin();
    const auto& settings = state.settings;
    GlobalCommands.CreateMapping(CString(settings.commandsMappingMedia.c_str()),
                                 CString(settings.commandsMappingLocation.c_str()));
    GetAnalysisEngine().AttachSettings(&GlobalCommands);
    AskFeatureTableEditorToSaveChanges();
    GlobalCommands.state.tableMaintenance = 0;
    nw::conform::AcadFTMSelectTables manager(&GlobalCommands.state, 0);
    manager.selectTables.dataSourceName = CString(state.connection.dataSourceName.c_str());
    // Any other answer ends the command before the scan, and a dialog from an earlier run stays
    // open.
    if (nw::plugin::RunTableSelectionGate(manager, true) != nw::plugin::kGateGo) return;

    CReportSpec spec;
    spec.reportName = L"current drawing";
    spec.database = CString(state.connection.dataSourceName.c_str());
    const CStringList& selection = manager.selectTables.selection;
    // GetNext returns the current name and moves the position on, which is why the loop header has
    // no step of its own.
    for (POSITION at = selection.GetHeadPosition(); at != nullptr;) spec.featureTables.push_back(selection.GetNext(at));
    // CertifyBatchFile looks for this same key when a drawing's path is not listed, so the two
    // texts must stay equal.
    spec.files[L"CURRENTDWG"] = {};
    spec.watermarkStatus = true;
    spec.brandingStatus = true;
    spec.conformStatistics = true;
    spec.useForStandard = false;
    spec.scanXrefs = true;

    CReportRunner runner;
    // The runner gets addresses, not copies: spec is declared before it and so outlives it.
    runner.spec = &spec;
    runner.connection = &state.connection;
    runner.ignoreBranding = 1;
    {
      // The block ends the progress display before the dialog opens; the results stay in the
      // runner for the call below.
      CRunningReportProgress progress(nullptr, true);
      runner.listeners.insert(&progress);
      runner.Run();
    }

    OpenBatchConformDialog(spec, runner.results, BatchConformOpening{});
  } catch (const std::exception&) {
    MessageBoxW(nullptr, kRecoverText, L"Error", MB_OK | MB_ICONERROR);
  }
}
