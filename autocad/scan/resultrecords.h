// The records a scan produces: FileReportResult per drawing with a LayoutResult per scanned
// layout, the smaller records they hold, and the conformance figure they give.
//
// All are plain value types: default-constructible, deep-copied member by member (an error's
// description, layer and element class and a summary's file name are SharedTexts, an error's kept
// texts and a summary's record pointers to const records: copies share the one unchanging value),
// movable (a move empties the source's lists and maps). Numbers and flags start at 0, texts and
// lists empty, unless a field says otherwise. Text-keyed maps order by plain code-unit comparison
// (case-sensitive), integer-keyed maps numerically.
//
// Faulty counts of the five symbol tables are -1 (kUnreadableTable) when the drawing's table
// could not be read; such a count is reported as unreadable and never summed. Entities the
// analysis sets aside (unsupported classes, proxies) count as conforming and are kept apart in
// `unsupportedClasses` (class name to count) so that every output can list them.
#pragma once

#include <boost/smart_ptr/intrusive_ptr.hpp>
#include <bit>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <vector>

#include "autocad/scan/blockstats.h"
#include "autocad/scan/brandinfo.h"
#include "autocad/scan/handlelist.h"
#include "autocad/scan/sharedtext.h"
#include "autocad/scan/watermarkdata.h"
#include "platform/cad/dbid.h"
#include "platform/mfc/afxstr.h"
#include "qvslib/src/ftm/symbologyrecord.h"

class CProgressDlg;
class PackedSymbology;
struct ScanExclusions;

// A faulty count of a symbol table the drawing could not be read from.
inline constexpr int kUnreadableTable = -1;

// One unmatched element. Its handle and reference point are kept as numbers and their texts
// made where they are read: the handle upper-case hexadecimal without leading zeros (empty for
// the null handle), each coordinate as "%.3f" writes it, both coordinates empty when the entity
// has no point. A text its number would not give back, as an archive written elsewhere may hold
// ("a1", "0.5"), is kept as it was set: every text reads back exactly as it was set.
struct ElementError {
  SharedText layer;        // the errors of a group share their layer name
  SharedText elementClass; // element-class code, "%d"; the errors of a group share it
  SharedText description;  // "Acad Type:" class ";" symbology text with line breaks as ","
  AcDbObjectId objectId;  // not archived
  int symbologyIndex = 0;  // into the unmatched-symbology table; not archived

  CString Handle() const;
  // Whether the handle's text equals the asked text with case ignored.
  bool HasHandle(const HandleTextNoCase& asked) const;
  CString X() const;
  CString Y() const;
  // "(x, y)", or "not available" when both are empty.
  CString Location() const;
  // No scan sets it; the archive keeps it.
  const CString& Extra() const;

  void SetHandle(AcDbHandle handle);
  void SetHandle(const CString& text);
  void SetPoint(double x, double y);
  void SetPoint(const CString& x, const CString& y);
  void SetNoPoint();
  void SetExtra(const CString& text);

 private:
  // The texts set that the numbers would not give back, a handle wider than 32 bits, and the
  // extra text: most errors have none, and copies share them.
  struct KeptTexts;
  KeptTexts& OwnKeptTexts();
  friend void intrusive_ptr_add_ref(const KeptTexts* texts);
  friend void intrusive_ptr_release(const KeptTexts* texts);
  AcDbHandle HandleNumber() const;
  bool HasPoint() const { return std::bit_cast<std::uint64_t>(x_) != std::bit_cast<std::uint64_t>(kNoPoint); }

  // A NaN no point is set with: a NaN coordinate is kept as its text.
  static constexpr double kNoPoint = std::numeric_limits<double>::quiet_NaN();

  // Handles of drawings fit 32 bits; a wider one is kept beside, so the record stays 64 bytes.
  std::uint32_t handle_ = 0;  // beside symbologyIndex
  double x_ = kNoPoint, y_ = kNoPoint;
  boost::intrusive_ptr<const KeptTexts> kept_;
};

// One symbology group of a drawing with its match.
struct FeatureSummaryEntry {
  std::shared_ptr<const PackedSymbology> symbology;  // the group's, shared; null when read from an archive
  CString description;
  int elementCount = 0;
  SharedText fileName;  // the summaries of one walk share it
  std::int32_t matched = 0;
  int featureId = -1;
  CString featureName, featureTable, dataSource;
  HandleList handles;
};

// The batch-certification result of one layout.
struct BatchCertifyInfo {
  CString status;  // "CERTIFIED" or the reason why not
  CString fileName;
  CString layoutName;
  CString userName;
  std::uint64_t actionTime = 0;  // seconds since 1970
  double conformanceLevel = 0;   // fraction
  double certifyLevel = 0;       // fraction
  int globalSettingsErrors = 0;
  int layoutErrors = 0;
  int previousWatermarks = 0;
  CString dataSource;
  std::vector<CString> dataTables;
};

// A certification watermark found in a layout: its state (0 ok, 1 invalid, 2 modified,
// 3 conformance failed) and an own copy of its certification record.
struct WatermarkRecord {
  int state = 0;
  watermarkDataContainer data;
};

// A custom report command or title-block check and the text it returned.
struct CustomCommandResult {
  CString name;
  CString result;
};

// A custom report command as the command definitions give it.
struct CustomCommandDefinition {
  CString name;
  CString command;
  int resultType = -1;
};

struct SysVarCheckResult {
  CString variableName, variableType, compareCriteria, compareToValue, importance, sysVarValue;
  bool checkResult = false;  // the check passed
  CString errorMessage;
};

// One system-variable check of the check list.
struct AcadCheckRecord {
  CString variableName, variableType, compareOperation, compareTo, importance;
  friend bool operator==(const AcadCheckRecord&, const AcadCheckRecord&) = default;
};

struct OpenPolylineEntry {
  CString layer;
  CString layout;
};

// The conforming share of `elements` × 100; 100 when there are no elements, where nothing fails.
// Every conformance figure summed over layouts gives this.
double ConformedPercentOf(long long conformed, long long elements);
// The figure of a whole run over its checked drawings: ConformedPercentOf their elements, and 0
// when it checked no drawing, since nothing was examined. The run's overviews give this.
double RunConformedPercent(long long checkedDrawings, long long conformed, long long elements);

// The results of one layout. The five symbol tables stand in the order layers, linetypes,
// text styles, dimension styles, multileader styles.
struct LayoutResult {
  CString name;  // "Model" for the model space
  bool isModelSpace = false;
  std::int64_t time = 0;  // seconds since 1970
  int faultyLayerCount = 0, faultyLinetypeCount = 0, faultyTextStyleCount = 0, faultyDimStyleCount = 0,
      faultyMleaderStyleCount = 0;
  int layerCount = 0, linetypeCount = 0, textStyleCount = 0, dimStyleCount = 0, mleaderStyleCount = 0;
  std::vector<CString> faultyLayers, faultyLinetypes, faultyTextStyles, faultyDimStyles, faultyMleaderStyles;
  int viewportCount = 0;
  int entityCount = 0;
  int conformingCount = 0;  // entityCount less the element errors
  std::vector<ElementError> elementErrors;
  std::vector<ElementError> viewportElementErrors;
  std::vector<WatermarkRecord> watermarks;
  std::map<CString, int> unsupportedClasses;  // set aside, counted as conforming

  // The layout check (layoutcheck.cpp): fills this record from the block table record (null:
  // the working database's current space). A model-error list marks a paper layout, whose
  // viewports are searched for those errors (mode 0 only); without one the drawing-wide
  // settings are checked too. Nothing happens before the analysis engine has its settings.
  void Check(AcDbObjectId blockId, const std::vector<ElementError>* modelErrors, CProgressDlg* progress, int mode,
             const ScanExclusions* exclusions);
  // Shows the quick check dialog for this record, its figures (conformance, unsupported
  // entities, viewports) also printed on the command line; answers its end code (1001
  // conformance link, 1002 unsupported-entities link).
  int FormatReport(int unsupportedCount) const;
  // ConformedPercentOf the layout's conforming and examined elements. Every overview of a layout
  // gives this figure.
  double ConformedPercent() const;
};

// The results of one drawing.
struct FileReportResult {
  std::vector<LayoutResult> layouts;  // in scan order; the model space first
  std::map<CString, int> acadClassCounts;
  std::map<int, int> ncadClassCounts;
  std::vector<FeatureSummaryEntry> featureSummaries;
  // Every counted entity's handle by class, kept as numbers: a scan lists every entity here,
  // and the text is only made where a report or the viewer reads it.
  std::map<CString, std::vector<AcDbHandle>> acadClassHandles;
  std::map<int, std::vector<AcDbHandle>> ncadClassHandles;
  bool noBrandError = false;
  bool noDrawingScaleError = false;
  std::vector<CustomCommandResult> xvtChecks;
  std::map<CString, BatchCertifyInfo> batchCertifyInfos;  // by layout name
  std::vector<CustomCommandResult> customCommands;
  CString fileNameConvention;
  CString layerNameConvention;
  CString fileNameViolation;
  std::vector<CString> layerNameViolations;
  bool educationalVersion = false;
  CString lastSavedUser;
  std::map<CString, OpenPolylineEntry> openPolylines;  // by handle
  std::map<CString, BlockStatRecord> blockInfo;        // by block name
  std::vector<SysVarCheckResult> sysVarChecks;
  // Totals (ComputeTotals).
  int faultyLayers = 0, faultyLinetypes = 0, faultyTextStyles = 0, faultyDimStyles = 0;
  int globalSettingsErrors = 0;
  int failedCustomCommands = 0;
  int customCommandCount = 0;
  bool fileNameOk = false;
  int layoutCount = 0;
  int entityTotal = 0;
  int conformedTotal = 0;
  double conformancePercent = 0;
  bool conforming = false;
  int statusCopy = 0;
  bool unreadableTables = false;  // a symbol table of the first layout could not be read
  std::map<CString, int> unsupportedClassCounts;  // over all layouts
  // Outcome.
  bool branded = false;
  bool reserved = false;  // never set; archived as 0
  int status = 0;  // 0 Ok … 6 no drawing scale (GetStatusText)
  CString filePath;
  CString dataSource;
  std::vector<CString> featureTablesUsed;
  BrandInfo brandInfo;

  // "Ok", "File Not Found", "File Open Error", "Can Not Find Standard", "Can Not Login To
  // Standard", "No Branding Error", "No Drawing Scale Error", else "Unknown Error".
  CString GetStatusText() const;
  // What a report writes for the conformance figure: `figure` for a scanned drawing (status
  // 0), else the status text, since a drawing that was not scanned has no conformance.
  CString FigureOrStatus(const CString& figure) const;

  // Totals and certification levels (resultlevels.cpp). Layout names compare without case; an
  // empty name means every layout.
  void ComputeTotals();
  int CountCustomCommands() const;
  int CountFailedCustomCommands() const;  // IsFailedCustomCommandResult (customcommands.h)
  int CountLayoutEntities(const CString& layoutName) const;  // "Model" and the named layout
  int CountLayoutFailedEntities(const CString& layoutName) const;
  int CountGlobalSettingsItems() const;        // first layout; unreadable tables left out
  int CountFaultyGlobalSettingsItems() const;  // first layout; unreadable tables left out
  bool HasUnreadableTables() const;            // first layout
  int CountChecks(const CString& layoutName) const;
  int CountFailedChecks(const CString& layoutName) const;
  double GetConformanceLevel(const CString& layoutName) const;  // 0 to 1
  // Settings, then custom commands, then entities; the first family below its threshold
  // fails. A drawing whose symbol tables could not all be read fails the settings family.
  bool MeetsCertificationThresholds(const CString& layoutName) const;
  // The layouts whose batch-certification status is "CERTIFIED" (any case).
  int CountCertifiedLayouts() const;

  // Result sections text (resultsections.cpp): each writer gives its section, each reader
  // takes the whole text and fills its fields.
  CString WriteAcadStatCounters() const;
  CString WriteNcadStatCounters() const;
  CString WriteFeatureSummary() const;
  CString WriteCustomCommands() const;
  CString WriteFileNameCheck() const;
  CString WriteLayerNameChecks() const;
  CString WriteExtraSettings() const;
  CString WriteXvtChecks() const;
  CString WriteBatchCertifyInfo() const;
  CString WriteEducationalFlag() const;
  CString WriteLastSaveUser() const;
  CString WriteOpenPolylines() const;
  CString WriteBlockInfo() const;
  CString WriteSysVarChecks() const;
  CString WriteUnsupportedEntities() const;
  bool ReadAcadStatCounters(const CString& text);
  bool ReadNcadStatCounters(const CString& text);
  bool ReadFeatureSummary(const CString& text);
  bool ReadCustomCommands(const CString& text);
  bool ReadFileNameCheck(const CString& text);
  bool ReadLayerNameChecks(const CString& text);
  bool ReadXvtChecks(const CString& text);
  bool ReadBatchCertifyInfo(const CString& text);
  bool ReadEducationalFlag(const CString& text);
  CString ReadLastSaveUser(const CString& text);
  bool ReadOpenPolylines(const CString& text);
  bool ReadBlockInfo(const CString& text);
  bool ReadSysVarChecks(const CString& text);
  bool ReadUnsupportedEntities(const CString& text);

  // The first layout of that name (no case), or null.
  const LayoutResult* FindLayout(const CString& layoutName) const;
};

// The first record whose handle's text equals the text (no case), or null.
const ElementError* FindElementError(const CString& handle, const std::vector<ElementError>& errors);

// One drawing's global-settings errors as the batch-conform settings dialog lists them.
struct GlobalSettingsErrorSummary {
  CString filePath;
  int faultyLayerCount = 0, faultyLinetypeCount = 0, faultyTextStyleCount = 0, faultyDimStyleCount = 0,
      faultyMleaderStyleCount = 0;
  std::vector<CString> faultyLayers, faultyLinetypes, faultyTextStyles, faultyDimStyles, faultyMleaderStyles;
};

struct BatchCertifyFileResults {
  CString fileName;
  std::map<CString, BatchCertifyInfo> batchCertifyInfos;
};

struct ReportTotals {
  int entities = 0, conformed = 0, certifiedLayouts = 0, certifiedFiles = 0, files = 0, layouts = 0;
  int checkedFiles = 0;  // status Ok
};
