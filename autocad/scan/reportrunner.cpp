#include "autocad/scan/reportrunner.h"

#include <cwchar>
#include <utility>

#include "autocad/common/acadgfxhost.h"
#include "autocad/main/pluginstate.h"
#include "autocad/scan/analysisengine.h"
#include "autocad/scan/customchecks.h"
#include "autocad/scan/customcommands.h"
#include "autocad/scan/customreportrun.h"
#include "autocad/scan/documentsteps.h"
#include "platform/cad/acdocman.h"
#include "qvslib/src/base/filepaths.h"
#include "qvslib/src/base/progressdlg.h"

namespace {

const nw::plugin::PluginSettings& Settings() { return nw::plugin::Plugin().settings; }

bool ProgressCancelled() {
  const CProgressDlg* progress = CProgressDlg::Instance();
  return progress != nullptr && progress->cancelled;
}

// The process-wide record of the custom checks of report runs, made on first use.
CustomReportResults& CustomCheckRecord() {
  static CustomReportResults record;
  return record;
}

void RunCustomReportChecksInAppContext(void* data) { RunCustomReportChecks(static_cast<CustomReportResults*>(data)); }

// Holds PROXYNOTICE and PROXYGRAPHICS at 0 while custom checks open drawings; each is set back
// to its value when that could be read.
class ProxyNoticesOff {
 public:
  ProxyNoticesOff() {
    for (auto& [name, value] : saved_) {
      value = AcadGfxGetSysVarText(nullptr, name);
      AcadGfxSetSysVarInt(name, 0);
    }
  }
  ~ProxyNoticesOff() {
    for (const auto& [name, value] : saved_)
      if (!value.IsEmpty()) AcadGfxSetSysVarInt(name, static_cast<int>(std::wcstol(value.GetString(), nullptr, 10)));
  }
  ProxyNoticesOff(const ProxyNoticesOff&) = delete;
  ProxyNoticesOff& operator=(const ProxyNoticesOff&) = delete;

 private:
  std::pair<const wchar_t*, CString> saved_[2] = {{L"PROXYNOTICE", {}}, {L"PROXYGRAPHICS", {}}};
};

// The custom checks of the INI file over every result.
void RunIniCustomChecks(std::vector<FileReportResult>& results) {
  CustomReportResults& record = CustomCheckRecord();
  record.Clear();
  for (const FileReportResult& result : results) record.dwgfiles.push_back(result.filePath);
  LoadCustomCheckDefinitions(CString(Settings().reportCustomFile.c_str()), record);
  if (CountCheckDefinitions(record.checks) > 0) {
    const ProxyNoticesOff quiet;
    acDocManager->executeInApplicationContext(RunCustomReportChecksInAppContext, &record);
  }
  for (FileReportResult& result : results) {
    if (record.notloadedfile.count(result.filePath)) {
      // One result per check as for a drawing that opened, column groups too, so each result
      // stays under its check's heading.
      for (const CheckDefinition& check : record.checks)
        result.customCommands.push_back(CustomCommandResult{check.title, L"File load error"});
      continue;
    }
    const auto rows = record.mapresult.find(result.filePath);
    if (rows == record.mapresult.end()) continue;
    for (const CheckResult& row : rows->second)
      result.customCommands.push_back(CustomCommandResult{row.name, row.result});
  }
}

// Unloads the tables a run kept, however the run ends.
class KeptTablesRelease {
 public:
  explicit KeptTablesRelease(CReportRunner& runner) : runner_(runner) {}
  ~KeptTablesRelease() { runner_.ReleaseKeptTables(); }
  KeptTablesRelease(const KeptTablesRelease&) = delete;
  KeptTablesRelease& operator=(const KeptTablesRelease&) = delete;

 private:
  CReportRunner& runner_;
};

}  // namespace

CString ResolveXrefPath(const CString& xrefPath, const CString& hostPath) {
  const CString folder = GetPathFolder(hostPath);
  const wchar_t* separator = hostPath.Find(L'/') >= 0 ? L"/" : L"\\";
  CString path = xrefPath;
  if (!path.IsEmpty() && path[0] == L'.') path = ResolveRelativePath(path, folder);
  if (path.Find(L':') < 0 && path.Find(L'\\') < 0 && path.Find(L'/') < 0) path = folder + separator + path;
  return path;
}

bool CReportRunner::Run() {
  if (connection == nullptr || spec == nullptr) return false;
  // A progress window this run opens is closed again at its end.
  const bool progressShownBefore = CProgressDlg::Instance() != nullptr;
  dataSourceByFile.clear();
  brandStandards.clear();
  results.clear();
  cancelled = false;
  scaleAtRunStart_ = GetDrawingScaleState();

  std::set<CString> collected;
  CollectFiles(collected);
  filesTotal = static_cast<int>(collected.size());
  filesDone = 0;
  ClearUnmatchedSymbologyTable();
  GetAnalysisEngine().SetScanCriteria(spec->scanTypes);
  NotifyRunStart(filesTotal);
  // The custom checks of an INI file add to every result after the run.
  const bool checksAfterRun = CustomCheckFileEndsIn(L"INI");
  // Without its file the commands fail on every drawing for want of a definition, or no custom
  // check runs at all: the run names the file and fails, as for a check list it cannot read.
  const CString customFile(Settings().reportCustomFile.c_str());
  CString customText;
  if ((CustomLispCommandsConfigured() && !LoadLispFileAll(customFile)) ||
      (checksAfterRun && !ReadTextFile(customFile, customText)))
    NoteRunFailure(L"Cannot load the custom command file " + customFile + L".");
  const auto store = [&](FileReportResult&& result) {
    if (ProgressCancelled()) return;
    results.push_back(std::move(result));
    if (!checksAfterRun) NotifyResultDone(results.back());
  };

  const KeptTablesRelease release(*this);
  std::set<CString> processed;
  for (const CString& path : collected) {
    FileReportResult result;
    result.filePath = path;
    ++filesDone;
    NotifyFileStart(&result, filesDone, filesTotal);
    std::set<CString> xrefPaths;
    ProcessFile(path, result, xrefPaths);
    processed.insert(path);
    store(std::move(result));

    if (spec->scanXrefs) {
      for (const CString& stored : xrefPaths) {
        const CString xrefPath = ResolveXrefPath(stored, path);
        if (processed.count(xrefPath) || collected.count(xrefPath)) continue;
        FileReportResult xrefResult;
        xrefResult.filePath = xrefPath;
        std::set<CString> nested;  // xrefs of xrefs are not followed
        ProcessFile(xrefPath, xrefResult, nested);
        processed.insert(xrefPath);
        store(std::move(xrefResult));
      }
    }
    if (CProgressDlg::Open(true)->cancelled) {
      cancelled = true;
      break;
    }
  }
  // The drawing worked on gets its own scale back, not that of the last drawing scanned.
  RefreshDrawingScaleStateFrom(scaleAtRunStart_.value());
  // The custom checks below find the engine without this run's tables.
  ReleaseKeptTables();

  if (!progressShownBefore) CProgressDlg::Close();
  if (checksAfterRun) {
    RunIniCustomChecks(results);
    for (const FileReportResult& result : results) NotifyResultDone(result);
  }
  return true;
}

void CReportRunner::NotifyRunStart(int total) {
  for (IReportListener* listener : listeners) listener->OnRunStart(total);
}

void CReportRunner::NotifyFileStart(FileReportResult* result, int number, int total) {
  for (IReportListener* listener : listeners) listener->OnFileStart(result, number, total);
}

void CReportRunner::NotifyResultDone(const FileReportResult& result) {
  for (IReportListener* listener : listeners) listener->OnResultDone(result);
}
