// CReportRunner: runs one report specification over its drawings and leaves one
// FileReportResult per scanned drawing (external references included) in `results`.
//
// The caller fills the runner (specification, connection, flags, listeners), calls Run once and
// reads `results`. Run collects the files (each path once, ordered by exact text), tells the
// listeners when the run and each listed file start, hands every file to the per-document steps
// (open or lock, choose the standard, scan; documentsteps.cpp), which scan the layouts
// (layoutscan.cpp), follows external references once when the specification asks for it, and
// runs the configured custom checks. A file that cannot be opened or scanned still gives a
// result with its status. The feature tables loaded for one drawing stay loaded for the next
// drawing checked against the same standard (data source and tables), and are unloaded when
// another standard is asked for, before custom LISP commands run, and at the end of the run; as
// long, the standard's versions and the style standards the settings checks compare with are
// read once (StandardVersionsReadOnce), so a standard edited after the run began is read by the
// next run, or after any of those points. Each
// drawing's drawing scale is read from the state the run began with, so a drawing without a scale
// of its own is checked at the same scale wherever it stands in the run, and the end of the run
// reads the working drawing's scale in the same way again. A
// cancel in the progress window drops the result of the file being scanned and ends the run;
// what was stored before stays.
//
// A runner asked to certify layouts (certifyLayouts) certifies, during the layout scan, every
// layout that carries a marker cell and whose scan results allow it, records the outcome of each
// layout to be certified in the drawing's batchCertifyInfos (a layout without a marker cell as
// "MISSING MARKER CELL") and saves each drawing it scanned. Border sheets are never certified.
// A drawing whose certified file cannot be saved is named on the command line, its layouts
// count as not certified, and the running command fails.
//
// Listeners, specification and connection belong to the caller. Main thread only.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <vector>

#include "autocad/scan/drawingscalestate.h"
#include "autocad/scan/reportspec.h"
#include "autocad/scan/resultrecords.h"
#include "platform/mfc/afxstr.h"
#include "qvslib/src/ftm/stylestandardtable.h"

class AcDbDatabase;
class AcDbObject;
namespace nw::plugin {
struct DbConnectionInfo;
}

// Told by the runner when a run and each listed file start.
class IReportListener {
 public:
  virtual ~IReportListener() = default;
  // Once per run, after the files are collected, with their number.
  virtual bool OnRunStart(int total) = 0;
  // Before each listed file is scanned; `number` counts from 1. The result holds the file's path
  // and nothing else yet.
  virtual bool OnFileStart(FileReportResult* result, int number, int total) = 0;
  // Each stored result once the run changes it no more, in the order of `results`: as soon as it
  // is stored, or after the end of the run when the custom checks of the whole run add to it.
  virtual void OnResultDone(const FileReportResult& /*result*/) {}
};

// The standard a drawing is checked against: a data source and its feature tables.
struct DrawingStandard {
  CString dataSource;
  std::vector<CString> featureTables;
};

// The file an xref's stored path names, as the run reads it: a relative path resolved against the
// host drawing's folder, a bare file name taken from that folder, any other path as stored.
CString ResolveXrefPath(const CString& xrefPath, const CString& hostPath);

class CReportRunner {
 public:
  CReportRunner() = default;
  virtual ~CReportRunner() = default;
  CReportRunner(const CReportRunner&) = delete;
  CReportRunner& operator=(const CReportRunner&) = delete;

  // False at once, changing nothing, without a connection or a specification; true after the
  // run, also after a cancel.
  bool Run();
  // Call every listener once, in the set's order.
  void NotifyRunStart(int total);
  void NotifyFileStart(FileReportResult* result, int number, int total);
  void NotifyResultDone(const FileReportResult& result);

  // Per-document steps (documentsteps.cpp).
  // The paths the specification's file entries name: "CURRENTDWG" (any case) the current
  // document's file when one is current; any other entry the files its path or wildcard pattern
  // finds, or the entry itself when it finds none (so that it is reported missing). True.
  bool CollectFiles(std::set<CString>& paths) const;
  // Scans the drawing as the locked open document, or read from disk into a side database, and
  // sets the result's status; then runs the custom LISP commands when they are configured.
  // True when the drawing was scanned. A document that cannot be locked gets status 2 ("File
  // Open Error") and is not scanned.
  bool ProcessFile(const CString& path, FileReportResult& result, std::set<CString>& xrefPaths);
  // Chooses the drawing's standard (its brand or the specification), switches the data source
  // when it differs, checks the branding and drawing-scale rules (statuses 3 to 6) and loads
  // the standard's tables (status 3 when one does not load), then scans
  // the layouts with the drawing as the working database and adds its xref paths. True when the
  // layouts were scanned.
  bool ScanDatabase(AcDbDatabase* database, FileReportResult& result, std::set<CString>& xrefPaths);
  // Keeps the message in runFailures unless it is there already.
  void NoteRunFailure(const CString& failure);
  // One summary per result, in order, with the faulty drawing-wide settings of its first layout.
  std::vector<GlobalSettingsErrorSummary> CollectGlobalSettingsSummaries() const;

  // Layout scan (layoutscan.cpp).
  // Loads the drawing's tables of the standard's data source into the engine (kept when the
  // same ones are loaded already); false when one does not load, its message then kept once in
  // runFailures.
  bool LoadTables(const CString& standard, const std::vector<CString>& featureTables);
  // Unloads the tables the run kept loaded from an earlier drawing; nothing when it keeps none.
  void ReleaseKeptTables();
  // Scans the model space, then every paper layout, and fills the result's layouts, checks,
  // totals and counters against the loaded session tables (LoadTables), which stay loaded for
  // the next drawing.
  void ScanLayouts(FileReportResult& result, AcDbDatabase* database, const std::vector<CString>& featureTables);
  // The brand's standard when the specification uses branding and the run recorded the drawing's
  // brand, else the specification's standard.
  DrawingStandard GetDrawingStandard(AcDbDatabase* database) const;

  // Layout certification (layoutcertify.cpp).
  // Certifies the checked layout when `markers` (AcadGfxGetAllWatermarksPlus) places a marker
  // cell in a layout of its name, else stores the missing-marker record for it.
  void CertifyOrRecordMissingMarker(AcDbDatabase* database, FileReportResult& result, LayoutResult& layout,
                                    const std::map<AcDbObjectId, std::vector<CString>>& markers);
  // Decides from the layout's scan results whether it may be certified, certifies it silently
  // when it may and stores the outcome under the layout's name in `infos`; true when certified.
  // A border sheet is neither certified nor recorded; an exception gives false, unrecorded.
  bool CertifyLayout(AcDbDatabase* database, LayoutResult& layout, std::map<CString, BatchCertifyInfo>& infos);
  // The drawing's file could not take its certificates, so none was made: each layout the run
  // certified reads "ERROR DURING CERTIFICATION" and no longer lists the watermark it was given.
  static void WithdrawCertifications(FileReportResult& result);

  int ignoreBranding = 0;  // 1: every drawing is checked against the specification's standard
  std::set<IReportListener*> listeners;
  std::vector<FileReportResult> results;
  int filesDone = 0;
  int filesTotal = 0;
  nw::plugin::DbConnectionInfo* connection = nullptr;
  CReportSpec* spec = nullptr;
  std::map<CString, CString> dataSourceByFile;        // drawing file -> its brand's data source
  std::map<CString, DrawingStandard> brandStandards;  // drawing file -> its brand's standard
  bool certifyLayouts = false;
  // What the run could not do as the specification asks, each message once: a data source it
  // could not switch to ("Can not switch to standard :<name>"; status 4, "Can Not Login To
  // Standard") or a feature table that did not load (status 3, "Can Not Find Standard"), where
  // the drawing is not scanned; a system-variable check list that cannot be read ("Cannot read
  // the system variable check list <path>."), where the drawing is scanned without those checks.
  std::vector<CString> runFailures;
  // The user cancelled the run in the progress window: the results hold the drawings before.
  bool cancelled = false;

 private:
  // The data source of the tables the run keeps loaded, while it keeps them.
  std::optional<CString> keptStandard_;
  // Held as long as keptStandard_: the style standards read once for the drawings checked against it.
  std::optional<StandardVersionsReadOnce> keptStandardReads_;
  // The drawing-scale state as Run began, from which each drawing's scale is read.
  std::optional<DrawingScaleState> scaleAtRunStart_;
};
