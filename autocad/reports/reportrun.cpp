// The Run action of the report settings dialogs: a report (result file, CSV summary beside a
// ".csv" output, a new viewer page, the batch-certification totals) or a batch conform (the
// Batch Conform dialog over what the scan found unmatched).
#include <ctime>
#include <filesystem>
#include <memory>

#include "autocad/branding/certprivileges.h"
#include "autocad/common/commandfailure.h"
#include "autocad/common/messagedialogs.h"
#include "autocad/main/pluginstate.h"
#include "autocad/main/session.h"
#include "autocad/reports/certificationtotals.h"
#include "autocad/reports/reportrunpaths.h"
#include "autocad/reports/reportservices.h"
#include "autocad/reports/reportsettingsdlg.h"
#include "autocad/reports/reportviewer.h"
#include "autocad/reports/reportviewerframe.h"
#include "autocad/scan/batchcertifydialog.h"
#include "autocad/scan/csvsummary.h"
#include "autocad/scan/reportrunner.h"
#include "autocad/scan/resultfile.h"
#include "autocad/scan/reportspec.h"
#include "autocad/scan/resultlevels.h"
#include "autocad/scan/runningreportprogress.h"
#include "platform/cad/acedads.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/edinput.h"
#include "platform/mfc/afxstdio.h"
#include "platform/ui/msgbox.h"
#include "platform/win/fileops.h"
#include "platform/win/pathresolve.h"
#include "qvslib/src/base/filepaths.h"

namespace {

constexpr const wchar_t* kTitle = L"Normwright";

// Clears the flag when the run ends, however it ends.
class RunningScope {
 public:
  explicit RunningScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~RunningScope() { flag_ = false; }
  RunningScope(const RunningScope&) = delete;
  RunningScope& operator=(const RunningScope&) = delete;

 private:
  bool& flag_;
};

void StampLayoutTimes(std::vector<FileReportResult>& results, std::int64_t time) {
  for (FileReportResult& result : results)
    for (LayoutResult& layout : result.layouts) layout.time = time;
}

CString BrandedFilesText(const std::map<CString, DrawingStandard>& branded) {
  CString lines;
  for (const auto& [path, standard] : branded) {
    CString tables;
    for (const CString& table : standard.featureTables) tables += (tables.IsEmpty() ? L"" : L", ") + table;
    lines += GetPathFileName(path) + L" branded with '" + standard.dataSource + L"'(" + tables + L")\r\n";
  }
  return L"Following files are branded : \r\n\r\n" + lines +
         L"\r\n\r\nHowever Batch Conform ignores this information in conforming and use data from settings dialog!!!";
}

}  // namespace

void ReportSettingsBase::RunReport(bool certify) {
  if (running_) return;
  const RunningScope running(running_);
  batchCertify = certify;
  // A batch certification asks for the privilege once, before any drawing is scanned: its box
  // fails the command, and the drawings' certifications ask nothing more.
  if (batchCertify && mode == kReportModeValue && !HasCertifyPrivilege(true)) return;
  OpenReportRegistry& registry = GetOpenReportRegistry();
  if (registry.current.IsEmpty()) {
    NoteCommandRefusalInBox(GetSafeHwnd(), L"Run failed. No report file specification is present.");
    return;
  }
  OpenReportEntry* entry = registry.Find(registry.current);
  if (entry == nullptr || entry->spec == nullptr) return;
  // A report whose file already holds what the window shows keeps that file as its author wrote
  // it; an edited one, or a new one not yet written, is saved before the run.
  if (entry->modified || CheckedScanTypeCodes() != entry->spec->scanTypes ||
      GetFileAttributesW(registry.GetName(entry->path)) == INVALID_FILE_ATTRIBUTES)
    SaveCurrentReport();
  std::error_code ignored;
  const CReportSpec& spec = *entry->spec;
  // A report may name itself as its output (one made as "PLAN.RPT" by a version that swapped
  // ".rpt" for ".ccr" only in small letters): the results never replace the report, nor a
  // drawing the run reads.
  if (mode == kReportModeValue && !spec.summaryFile.IsEmpty()) {
    const CString refusal =
        OutputOverInputRefusal(spec.summaryFile, {spec.summaryFile, ReportRunResultPath(spec.summaryFile)},
                               entry->name, ReportFileEntries(spec.files));
    if (!refusal.IsEmpty()) {
      NoteCommandRefusalInBox(GetSafeHwnd(), refusal);
      return;
    }
  }
  if (mode == kReportModeValue && !spec.summaryFile.IsEmpty() &&
      std::filesystem::exists(nw::pathFromWide(spec.summaryFile.GetString()), ignored)) {
    CString question;
    question.Format(L"Output file '%s' already exists. Do you want to overwrite it?", spec.summaryFile.GetString());
    if (MessageBoxW(GetSafeHwnd(), question, kTitle, MB_YESNO) != IDYES) return;
  }
  if (spec.files.empty()) {
    NoteCommandRefusalInBox(nullptr, kEmptyFileListText);
    return;
  }
  if (acdbHostApplicationServices()->workingDatabase() == nullptr) {
    NoteCommandRefusalInBox(GetSafeHwnd(), L"There is no active drawing.\nNormwright reports requires at least one drawing be open to run.");
    return;
  }
  if (mode == kReportModeValue)
    RunReportMode(*entry);
  else if (mode == kBatchConformModeValue)
    RunBatchConformMode(*entry);
}

void ReportSettingsBase::RunReportMode(OpenReportEntry& entry) {
  CReportSpec& spec = *entry.spec;
  {
    // Only a probe that the output can be written: it keeps what the file holds, and a file it
    // had to make goes again, so a run that writes nothing leaves no empty summary.
    const bool existed = static_cast<bool>(nw::resolveExisting(std::wstring_view(spec.summaryFile.GetString())));
    CStdioFile output;
    if (!output.Open(spec.summaryFile.GetString(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite)) {
      CString message;
      message.Format(L"Can't open output file '%s'\nIt may be open or write protected.", spec.summaryFile.GetString());
      NoteCommandRefusalInBox(GetSafeHwnd(), message);
      return;
    }
    output.Close();
    if (!existed) DeleteFileW(spec.summaryFile);
  }
  CReportRunner runner;
  {
    CRunningReportProgress progress(this, true);
    runner.ignoreBranding = 0;
    runner.spec = &spec;
    runner.connection = &nw::plugin::Plugin().connection;
    runner.listeners.insert(&progress);
    runner.certifyLayouts = batchCertify;
    runner.Run();
  }
  if (!runner.runFailures.empty()) {
    CString failures, joined;
    for (const CString& failure : runner.runFailures) {
      failures += failure + L"\r\n";
      joined += (joined.IsEmpty() ? L"" : L" ") + failure;
    }
    MessageBoxW(GetSafeHwnd(), failures, kTitle, MB_OK | MB_ICONERROR);
    // The drawings were not checked as the report asks: the results are still shown, as the
    // silent run writes them, and the run fails.
    nw::ed::commandProcessor().noteFailed(joined.GetString());
  }
  const CString resultPath = ReportRunResultPath(spec.summaryFile);
  StampLayoutTimes(runner.results, static_cast<std::int64_t>(std::time(nullptr)));
  CString error;
  if (!WriteReportResultFile(resultPath, spec, runner.results, error)) {
    NoteCommandRefusalInBox(GetSafeHwnd(), error, MB_OK | MB_ICONERROR);
    return;
  }
  // An output named ".csv" gets the run's summary; the results went to the ".ccr" beside it.
  if (resultPath.CompareNoCase(spec.summaryFile) != 0 && !WriteCsvSummary(spec.summaryFile, spec, runner.results, error))
    NoteCommandRefusalInBox(GetSafeHwnd(), error, MB_OK | MB_ICONERROR);

  AddReportViewerPage(std::make_unique<CReportViewer>(resultPath), GetPathFileName(entry.path));
  if (!batchCertify) return;
  // The results as stored, which the new page has loaded.
  const std::vector<FileReportResult>& loaded = runner.results;
  const CString totals = FormatCertificationTotals(loaded);
  MessageBoxW(nullptr, totals, kTitle, MB_OK | MB_ICONINFORMATION);
  CReportBatchCertifyResultDlg certified(nullptr);
  certified.SetResults(CollectBatchCertifyResults(loaded));
  certified.SetSummary(totals);
  certified.DoModal();
}

void ReportSettingsBase::RunBatchConformMode(OpenReportEntry& entry) {
  CReportSpec& spec = *entry.spec;
  if (nw::plugin::SwitchDataSource(spec.database.GetString()) != nw::plugin::kSwitchDone) {
    const CString refusal = L"Can not switch to standard :" + spec.database;
    MessageBoxW(nullptr, refusal, L"", MB_OK);
    // Batch Conform does not open: the run did not do what was asked.
    nw::ed::commandProcessor().noteFailed(refusal.GetString());
    return;
  }
  CReportRunner runner;
  {
    CRunningReportProgress progress(this, true);
    runner.ignoreBranding = 1;
    runner.spec = &spec;
    runner.connection = &nw::plugin::Plugin().connection;
    runner.listeners.insert(&progress);
    runner.Run();
  }
  if (!runner.brandStandards.empty()) {
    AcadMultiLinesDlg notice(CWnd::FromHandle(adsw_acadMainWnd()));
    notice.title = kTitle;
    notice.text = BrandedFilesText(runner.brandStandards);
    notice.DoModal();
  }
  BatchConformOpening opening;
  if (IsPlus()) {
    opening.loadMappingFile = Checked(kUseMappingFile);
    if (opening.loadMappingFile) opening.mappingFilePath = ItemText(kOutputEdit);
    // A run the user cancelled conforms nothing on its own: the dialog shows what was scanned.
    opening.processAtStart = opening.loadMappingFile && GetDlgItem(kConformAutomatically) != nullptr &&
                             Checked(kConformAutomatically) && !runner.cancelled;
    opening.globalSettingsErrors = runner.CollectGlobalSettingsSummaries();
  }
  if (const auto& openBatchConform = GetReportServices().openBatchConform)
    openBatchConform(spec, runner.results, opening);
}
