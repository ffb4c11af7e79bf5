/*
 * Takes drawings through a report run: it turns the report's entries into a set of paths, scans a
 * drawing as an open document or as a database read from disk, and gathers its certificates, xref
 * paths and custom command results. ProcessFile opens or locks the drawing, ScanDatabase picks the
 * standard and scans, and the FileReportResult passed along collects the outcome. ScanDatabase
 * sets the status when it refuses a drawing; ProcessFile sets it to Ok only after a true return.
 * Custom commands run last, once the scan has let go of the drawing.
 */
#include "autocad/scan/documentsteps.h"

#include <algorithm>
#include <memory>

#include "autocad/common/acadgfxdocs.h"
#include "autocad/main/dbconnectioninfo.h"
#include "autocad/main/pluginstate.h"
#include "autocad/main/session.h"
#include "autocad/scan/batchoutputs.h"
#include "autocad/scan/brandinfo.h"
#include "autocad/scan/customcommands.h"
#include "autocad/scan/drawingscalestate.h"
#include "autocad/scan/kndrawingscale.h"
#include "autocad/scan/namedobjects.h"
#include "autocad/scan/reportchecksettings.h"
#include "autocad/scan/reportrunner.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/acedads.h"
#include "platform/cad/adsdef.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbdict.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/dbxref.h"
#include "platform/cad/edinput.h"
#include "platform/ui/msgbox.h"
#include "qvslib/src/base/filepaths.h"

namespace {

const nw::plugin::PluginSettings& Settings() { return nw::plugin::Plugin().settings; }

void ShowLockFailure(const CString& path) {
  const CString text = CString(L"Can not lock document for writing :") + path + L".\r\n";
  MessageBoxW(nullptr, text, L"Error", MB_OK | MB_ICONERROR);
}

// Keeps the working database of the host for the length of a scan.
class WorkingDatabaseScope {
 public:
  // The previous database is read in the initializer, before the body replaces it; the destructor
  // puts it back even when a scan throws.
  explicit WorkingDatabaseScope(AcDbDatabase* database) : previous_(acdbHostApplicationServices()->workingDatabase()) {
    acdbHostApplicationServices()->setWorkingDatabase(database);
  }
  ~WorkingDatabaseScope() { acdbHostApplicationServices()->setWorkingDatabase(previous_); }
  WorkingDatabaseScope(const WorkingDatabaseScope&) = delete;
  WorkingDatabaseScope& operator=(const WorkingDatabaseScope&) = delete;

 private:
  AcDbDatabase* previous_;
};

// The value a custom command's LISP function returned, as its result text.
CString CustomCommandResultText(const resbuf* value, int resultType) {
  // A missing value stands for nil, so type 0 answers "No" for it. Values are not converted
  // between types: the real 2.5 under type 2 gives 2.500000, but the integer 3 there gives the
  // incompatible text.
  const short kind = value ? value->restype : RTNIL;
  CString text;
  switch (resultType) {
    case 0:
      if (kind == RTT) return L"Yes";
      if (kind == RTNIL) return L"No";
      break;
    case 1:
      if (kind == RTSHORT) text.Format(L"%d", value->resval.rint);
      if (kind == RTLONG) text.Format(L"%d", value->resval.rlong);
      if (!text.IsEmpty()) return text;
      break;
    case 2:
      if (kind == RTREAL) {
        text.Format(L"%f", value->resval.rreal);
        return text;
      }
      break;
    case 3:
      // A null or empty string gives an empty text, the same as a failed call.
      if (kind == RTSTR) return value->resval.rstring ? CString(value->resval.rstring) : CString();
      break;
    default:
      break;
  }
  return kIncompatibleReturnTypeText;
}

// The command's value as text by its result type; an empty text when the call fails.
CString InvokeCustomCommand(const CustomCommandDefinition& definition) {
  resbuf* returned = nullptr;
  if (EvaluateCustomCommand(definition.command, returned) != RTNORM) {
    // The chain is released on both paths: directly after a failed call, otherwise by ResbufList
    // once the text is made.
    acutRelRb(returned);
    return {};
  }
  const nw::ResbufList value(returned);
  return CustomCommandResultText(value.get(), definition.resultType);
}

// A certifying run keeps what it certified: a drawing read from disk goes back to its own
// file, with a backup — unless it is still as a batch run saved it, whose backup it keeps; a
// read-only one is not replaced. A drawing the run certified in no layout was not changed by it, so its file stays as it was. A
// failed save is reported with the file it concerns and fails the command, and the
// certificates the file did not take are withdrawn from the results.
void SaveCertifiedDrawing(AcDbDatabase* database, const CString& path, FileReportResult& result) {
  if (result.CountCertifiedLayouts() == 0) return;
  const bool readOnly = IsReadOnlyFile(path);
  // The read-only test comes first, so saveAs is not tried on such a file. The second argument
  // asks for a backup unless an earlier run's backup is to be kept.
  if (!readOnly && database->saveAs(path, !KeepsEarlierRunsBackup(path), AcDb::kDHL_3200) == Acad::eOk) {
    RecordBatchRunOutput(path);
    return;
  }
  const CString why = readOnly ? CString(L"the file is read-only") : CString(database->nwLastError().c_str());
  const CString line = L"Can not save certified drawing " + path + (why.IsEmpty() ? CString() : L" (" + why + L")") + L".";
  acutPrintf(L"\n%s\n", line.GetString());
  nw::ed::commandProcessor().noteFailed(line.GetString());
  CReportRunner::WithdrawCertifications(result);
}

// An open drawing is its user's to save, as batch conform leaves it: a save here would write
// the user's unsaved edits to the file behind their back. Its certificates stay in the open
// drawing and the run says so.
void NoteCertifiedOpenDrawing(const CString& path, const FileReportResult& result) {
  if (result.CountCertifiedLayouts() == 0) return;
  acutPrintf(L"\nDrawing %s is open: certified in the open drawing, not saved.\n", path.GetString());
}

}  // namespace

bool CReportRunner::CollectFiles(std::set<CString>& paths) const {
  for (const auto& [entry, unused] : spec->files) {
    std::vector<CString> found;
    if (entry.CompareNoCase(L"CURRENTDWG") == 0) {
      if (AcApDocument* current = acDocManager->curDocument()) found.push_back(current->fileName());
    } else {
      found = FindReportEntryFiles(entry);
      // An entry that matches no file is kept as a path of its own, so it still reaches
      // ProcessFile and gets a status instead of vanishing from the report.
      if (found.empty()) found.push_back(entry);
    }
    paths.insert(found.begin(), found.end());
  }
  return true;
}

bool CReportRunner::ProcessFile(const CString& path, FileReportResult& result, std::set<CString>& xrefPaths) {
  bool scanned = false;
  if (AcApDocument* document = AcadGfxGetDocument(path)) {
    if (acDocManager->lockDocument(document, AcAp::kWrite, nullptr, nullptr, true) != Acad::eOk) {
      ShowLockFailure(path);
      // Nothing was scanned: the result must not read "Ok".
      result.status = kStatusFileOpenError;
      return false;
    }
    scanned = ScanDatabase(document->database(), result, xrefPaths);
    if (scanned) result.status = kStatusOk;
    if (scanned && certifyLayouts) NoteCertifiedOpenDrawing(path, result);
    // The lock is given up before the custom commands, because RunCustomCommandsOnFile takes its
    // own.
    acDocManager->unlockDocument(document);
  } else {
    // This database lives only in the else block, so it is gone before RunCustomCommandsOnFile
    // opens the same path as a document. A certifying save has been attempted by then as well.
    auto database = std::make_unique<AcDbDatabase>(false, true);
    Acad::ErrorStatus status = database->readDwgFile(path, AcDbDatabase::kForReadAndWriteNoShare);
    if (status == Acad::eFileAccessErr) {
      // The first read asks for exclusive access; a file that denies it, for example one in use
      // elsewhere, is read shared. The retry takes a new database because readDwgFile expects an
      // empty one.
      database = std::make_unique<AcDbDatabase>(false, true);
      status = database->readDwgFile(path, AcDbDatabase::kForReadAndReadShare);
    }
    if (status != Acad::eOk) {
      result.status = status == Acad::eFileNotFound ? kStatusFileNotFound : kStatusFileOpenError;
      return false;
    }
    scanned = ScanDatabase(database.get(), result, xrefPaths);
    if (scanned) result.status = kStatusOk;
    if (scanned && certifyLayouts) SaveCertifiedDrawing(database.get(), path, result);
  }
  // Runs whatever the scan returned, so a drawing refused for lack of a standard still gets its
  // command results; the early returns above skip it. The outcome of the commands does not change
  // the return value.
  if (CustomLispCommandsConfigured()) {
    // The commands may run checks of their own, which must find no tables of this run.
    ReleaseKeptTables();
    RunCustomCommandsOnFile(path, result);
  }
  return scanned;
}

bool CReportRunner::ScanDatabase(AcDbDatabase* database, FileReportResult& result, std::set<CString>& xrefPaths) {
  const CString fileName = AcadGfxGetDatabaseFileName(database);
  CString standard = spec->database;
  std::vector<CString> tables = spec->featureTables;
  const bool branded = IsDrawingBranded(database);
  if (branded) {
    const BrandInfo brand(database);
    // The brand is noted in both maps even when ignoreBranding is set or the report keeps its own
    // standard; only the choice of standard and tables below depends on those.
    dataSourceByFile[fileName] = brand.dataSourceName;
    brandStandards[fileName] = DrawingStandard{brand.dataSourceName, brand.featureTables};
    if (!ignoreBranding) {
      result.branded = true;
      result.brandInfo = brand;
      if (spec->useForStandard) {
        standard = brand.dataSourceName;
        tables = brand.featureTables;
      }
    }
  } else {
    result.branded = false;
  }

  // Each refusal from here on sets a status and returns before any layout is scanned or xref path
  // collected.
  if (standard.IsEmpty() || tables.empty()) {
    result.status = kStatusNoStandard;
    return false;
  }
  // Drawings of one run can call for different standards. The connection is switched only when the
  // name of its data source differs, compared without case.
  if (standard.CompareNoCase(CString(connection->dataSourceName.c_str())) != 0 &&
      nw::plugin::SwitchDataSource(standard.GetString()) != nw::plugin::kSwitchDone) {
    result.status = kStatusStandardLoginFailed;
    NoteRunFailure(L"Can not switch to standard :" + standard);
    return false;
  }
  // Looks at the drawing itself, so a brand that ignoreBranding leaves unused still satisfies the
  // setting.
  if (Settings().errorOnNoBranding && !branded) {
    result.status = kStatusNoBranding;
    result.noBrandError = true;
    return false;
  }
  if (!HasSavedDrawingScale(database) && !Settings().drawingScaleAllowNone) {
    result.status = kStatusNoDrawingScale;
    result.noDrawingScaleError = true;
    return false;
  }
  result.noDrawingScaleError = false;
  if (!LoadTables(standard, tables)) {
    result.status = kStatusNoStandard;
    return false;
  }

  {
    // The inner block ends this scope, so the host's working database is back before the xrefs are
    // read.
    const WorkingDatabaseScope working(database);
    // Works from the scale state kept at the start of the run, not from what the drawing before
    // this one left.
    RefreshDrawingScaleStateFrom(scaleAtRunStart_.value());
    result.educationalVersion = false;
    result.lastSavedUser = GetLastSaveUser(database);
    result.dataSource = standard;
    result.featureTablesUsed.insert(result.featureTablesUsed.end(), tables.begin(), tables.end());
    ScanLayouts(result, database, tables);
  }
  CollectXrefPaths(database, xrefPaths);
  return true;
}

void CReportRunner::NoteRunFailure(const CString& failure) {
  // A standard that fails for ten drawings is listed once.
  if (std::find(runFailures.begin(), runFailures.end(), failure) == runFailures.end())
    runFailures.push_back(failure);
}

std::vector<GlobalSettingsErrorSummary> CReportRunner::CollectGlobalSettingsSummaries() const {
  std::vector<GlobalSettingsErrorSummary> summaries;
  for (const FileReportResult& result : results) {
    GlobalSettingsErrorSummary summary;
    summary.filePath = result.filePath;
    // Layers, linetypes and styles belong to the whole drawing, so the figures come from the first
    // layout and are not summed over layouts. A result without layouts still gets an entry,
    // holding just its path.
    if (!result.layouts.empty()) {
      const LayoutResult& first = result.layouts.front();
      summary.faultyLayerCount = first.faultyLayerCount;
      summary.faultyLinetypeCount = first.faultyLinetypeCount;
      summary.faultyTextStyleCount = first.faultyTextStyleCount;
      summary.faultyDimStyleCount = first.faultyDimStyleCount;
      summary.faultyMleaderStyleCount = first.faultyMleaderStyleCount;
      summary.faultyLayers = first.faultyLayers;
      summary.faultyLinetypes = first.faultyLinetypes;
      summary.faultyTextStyles = first.faultyTextStyles;
      summary.faultyDimStyles = first.faultyDimStyles;
      summary.faultyMleaderStyles = first.faultyMleaderStyles;
    }
    summaries.push_back(std::move(summary));
  }
  return summaries;
}

bool CustomCheckFileEndsIn(const wchar_t* ending) {
  const CString file(Settings().reportCustomFile.c_str());
  const CString wanted(ending);
  // The length test keeps an ending longer than the file name from matching; with LSP as the
  // ending, checks.lsp matches.
  return file.GetLength() >= wanted.GetLength() && file.Right(wanted.GetLength()).CompareNoCase(wanted) == 0;
}

bool CustomLispCommandsConfigured() {
  return !GetReportCheckSettings().customCommandDefinitions.IsEmpty() && CustomCheckFileEndsIn(L"LSP");
}

void CollectXrefPaths(AcDbDatabase* database, std::set<CString>& paths) {
  AcDbXrefGraph graph;
  if (database == nullptr || acdbGetHostDwgXrefGraph(database, graph, false) != Acad::eOk) return;
  // Node 0 of the graph is the host drawing itself, so the walk starts at 1.
  for (int i = 1; i < graph.numNodes(); ++i) {
    const AcDbXrefGraphNode* node = graph.xrefNode(i);
    // Only the drawing's own xrefs: theirs are not resolved for a report.
    if (node == nullptr || node->isNested() || node->btrId().isNull()) continue;
    AcDbBlockTableRecord* record = nullptr;
    if (acdbOpenObject(record, node->btrId(), AcDb::kForRead) != Acad::eOk) continue;
    // Copied before the record is closed; the path is taken as the drawing stores it, without
    // resolving it.
    const CString path(record->pathName().c_str());
    record->close();
    if (!path.IsEmpty()) paths.insert(path);
  }
}

bool RunCustomCommandsOnFile(const CString& path, FileReportResult& result) {
  std::vector<CustomCommandDefinition> definitions;
  ReadCustomCommandDefinitions(definitions, true);
  if (definitions.empty()) return false;
  AcApDocument* document = AcadGfxGetDocument(path);
  // Decides the ending: a document opened here is closed again, while one that was already open is
  // only unlocked.
  const bool openedHere = document == nullptr;
  if (document) {
    // EvaluateCustomCommand works in the current document's LISP, so the drawing has to be current
    // before the loop.
    acDocManager->setCurDocument(document);
    if (acDocManager->lockDocument(document, AcAp::kWrite, nullptr, nullptr, true) != Acad::eOk) {
      ShowLockFailure(path);
      return false;
    }
  } else {
    if (acDocManager->appContextOpenDocument(path) != Acad::eOk) return false;
    document = acDocManager->curDocument();
  }
  // A command whose call fails still gets an entry, with empty text, so one result is appended per
  // selected definition, in order.
  for (const CustomCommandDefinition& definition : definitions)
    result.customCommands.push_back(CustomCommandResult{definition.name, InvokeCustomCommand(definition)});
  if (openedHere)
    acDocManager->closeDocument(document);
  else
    acDocManager->unlockDocument(document);
  return true;
}

CString GetLastSaveUser(AcDbDatabase* database) {
  CString user;
  ReadNamedObjectOf(database, L"NWX_LASTSAVEUSER", AcDbXrecord::desc(), [&user](const AcDbObject& object) {
    resbuf* chain = nullptr;
    if (static_cast<const AcDbXrecord&>(object).rbChain(&chain) != Acad::eOk) return;
    // Takes ownership at once, because the loop returns from the middle of the chain.
    const nw::ResbufList owned(chain);
    for (const resbuf* item = chain; item; item = item->rbnext)
      if (item->restype == RTSTR || item->restype == 1) {
        user = item->resval.rstring;
        return;
      }
  });
  return user;
}
