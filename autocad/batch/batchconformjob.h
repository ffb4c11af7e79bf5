// The batch conform engine: applies the targets of a conform data set to the drawings they came
// from, one drawing after the other (open or lock, remap layers, fix the drawing settings,
// brand, rewrite or erase each targeted element, save, certify), and reports through the job's
// log, its failed-element list and one BatchFileResult per drawing.
//
// Promises:
// - The data set is never changed: elements keep their targets; the caller resets the failed
//   ones and removes the processed ones afterwards.
// - Every element that could not be applied (handle unknown, entity not writable, target table
//   or feature missing, write or erase refused, drawing not opened, changed since the scan or
//   not saved) is in the failed list.
// - An open document is locked, changed and left unsaved; a drawing read from disk is saved
//   (format 2018, or the chosen version); a save that fails is logged. The drawing as it was
//   before the run is its backup ("NAME.bak"), however often the run saves it.
// - Whatever happens inside one drawing, the working database is restored, the document
//   unlocked and the side database freed before the next drawing.
// - The message-box switch of the standards routines and the ask-before-replacing-blocks switch
//   are cleared for the run and restored afterwards.
//
// Main thread only.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "autocad/conform/conformdataset.h"
#include "autocad/scan/reportspec.h"
#include "platform/cad/acdb.h"
#include "platform/mfc/afx.h"
#include "platform/mfc/afxcoll.h"

class AcDbDatabase;
class FeatureTable;
class ScannedDrawings;

// The outcome of one drawing of a run.
struct BatchFileResult {
  CString file;
  int layersRemapped = 0;
  int elementsFixed = 0;
  int elementsFailed = 0;
  int layoutsCertified = 0;
  CString whyNotCertified;  // why a drawing to certify got no watermark; empty otherwise
  int savedVersion = 0;     // the version the run saved the drawing in; 0: not saved (open document, failure)
  int layersFixed = 0;
  int textStylesFixed = 0;
  int dimStylesFixed = 0;
  int linetypesFixed = 0;
  int mleaderStylesFixed = 0;
  int branded = 0;
  unsigned char exception = 0;
};

// The totals SumResults gives, by kind.
enum BatchResultKind : int {
  kSumElementsFixed = 0,
  kSumElementsFailed = 1,
  kSumLayersRemapped = 2,
  kSumLayoutsCertified = 3,
  kSumResults = 4,
  kSumBranded = 5,
  kSumExceptions = 6,
  kSumLayersFixed = 7,
  kSumLinetypesFixed = 8,
  kSumTextStylesFixed = 9,
  kSumDimStylesFixed = 10,
  kSumMleaderStylesFixed = 11,
};

class BatchConformJob : public CReportSpec {
 public:
  BatchConformJob() = default;
  BatchConformJob(const BatchConformJob&) = delete;
  BatchConformJob& operator=(const BatchConformJob&) = delete;
  ~BatchConformJob();

  // Loads each listed table by name (table index = list position from 1); the job owns them.
  void LoadFeatureTables();
  // Borrows the caller's tables and appends their names to the table names.
  void SetFeatureTables(const std::map<CString, FeatureTable*>& tables);
  // Deletes the tables the job owns, then empties the map and the names.
  void ReleaseFeatureTables();
  FeatureTable* FindTable(const CString& name) const;
  // The total of one counter over the results (BatchResultKind); 0 for another kind.
  int SumResults(int kind) const;
  void ClearErrorFlag() { errorFlag = 0; }

  // Steps of one drawing (the drawing is the working database).
  int RemapLayers(AcDbDatabase* database);
  bool BrandFile(AcDbDatabase* database);

  ConformDataSet* dataSet = nullptr;  // not owned
  CString dataSource;
  CStringList tableNames;
  CStringList drawingFiles;  // full paths, in processing order (the specification's file map is apart)
  bool fixLayersAndStyles = false;
  bool certify = false;
  bool brand = false;
  bool saveInChosenFormat = false;
  int dwgVersion = AcDb::kDHL_2100;  // used when saveInChosenFormat is set
  std::map<CString, FeatureTable*> tables;
  bool tablesBorrowed = false;
  const LayerMapping* layerMapping = nullptr;  // not owned, may be null
  // The drawings as the data set's scan read them, noted again as the run saves them; a drawing
  // read from disk that changed since is not conformed. Not owned; null: no such check.
  ScannedDrawings* scannedDrawings = nullptr;
  CString log;  // each message ends with "\r\n"
  std::vector<GroupElement*> failedElements;
  FileErrorSummaryMap fileErrorSummary;  // carried for the batch dialog
  std::vector<BatchFileResult> results;
  // The drawings this run has saved, and so backed up, once: each file once, whatever spelling
  // of its path the run met it by.
  std::set<std::filesystem::path> backedUpFiles;
  unsigned char errorFlag = 0;  // a layer remap failed, the layer table did not open or a drawing was not saved
  bool stopAtFirstFailure = false;
};

// Runs the job; true.
bool ProcessBatchConformJob(BatchConformJob& job);
// Applies the data set's targets to the one drawing as the Conform dialog's actions do, with the
// caller's tables, stopping at the first element that fails. True when no element failed; `log`
// holds the run's log.
bool ApplyConformTargets(ConformDataSet& set, const CString& drawingFile,
                         const std::map<CString, FeatureTable*>& tables, CString& log);

// Runs the five drawing-settings fixes with the job's table names, storing the counts of those
// that succeed and logging those that fail; true when any failed.
bool FixDrawingStyles(BatchConformJob& job, AcDbDatabase* database, BatchFileResult& result);

// Re-scans the saved drawing with the job's specification and certifies every layout that meets
// the thresholds at its marker cell (or over the user's own watermark); the number of layouts
// certified. When none is, whyNone says why (below the thresholds, no marker cell, …).
int CertifyBatchFile(BatchConformJob& job, const CString& path, CString& whyNone);
