// AnalysisEngine: the one drawing analysis engine of the process. It walks the entities of one
// space (model space, a paper layout or a block definition), reads each entity's symbology,
// sets aside what is not checked, groups identical symbologies (byte-equal records), matches
// each group once against the session feature tables (only the features FeatureCandidates
// finds for it), and records the outcome: one ElementError per entity of an unmatched group, an
// entry in the process-wide unmatched-symbology table, and a FeatureSummaryEntry per group and
// drawing (a group merges with an earlier entry of the same match state, drawing, without case,
// and record). A group's record is held once, packed, shared by its summary and unmatched entry.
//
// Promises:
// - Session tables are tried in the order they were loaded (the request's list order), never
//   in an order that depends on hashing; within a table the features go by Id.
// - Loading tables while others are loaded keeps them only when the same names were asked
//   for in the same order; any other request replaces them, so a drawing is never checked
//   against a standard it did not ask for.
// - Entities set aside (unchecked scan types, proxies, references to external drawings) are
//   counted as unsupported, with their ids and per-class counts kept so every report can list
//   them apart; certification watermarks, marker cells and viewports are neither grouped nor
//   counted.
// - A walk fails (false) only when the space does not open, the user cancelled through the
//   progress window, or an exception ended it; what was gathered until then stays.
//
// Calling order of a report run: ClearUnmatchedSymbologyTable, SetScanCriteria, then per
// drawing AttachSettings, LoadSessionFeatureTables, ResetCounters, one ScanBlockTableRecord per
// layout (through LayoutResult::Check), copy the counters and featureSummaries out, ResetCounters,
// EndDrawing. Every run that gathers summaries ends with EndRun, finished or not, so no later run
// takes its groups for its own.
//
// Main thread only; the engine, its tables and the unmatched table are process-wide and
// unguarded: one scan at a time.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "autocad/scan/featurecandidates.h"
#include "autocad/scan/resultrecords.h"
#include "autocad/scan/sessionfeatures.h"
#include "autocad/scan/spaceentities.h"
#include "autocad/symbology/packedsymbology.h"
#include "autocad/symbology/symbology.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbid.h"
#include "platform/mfc/afx.h"

class Commands;

// Scan-type code of an entity outside the element-class table (unsupported entities).
inline constexpr int kUnsupportedScanType = -9999;

// Feature flags a match never accepts: folders, and the hidden status bit.
inline constexpr int kFeatureFlagFolder = 0x8;
inline constexpr int kFeatureFlagHidden = 0x8000;
// Also skipped when single entities of a block definition are matched.
inline constexpr int kFeatureFlagNoBlockContent = 0x2000;

// Which entities a walk leaves out (built by the per-drawing layout scan): layers ignored
// (names compared without case) and blocks excluded (keys compared exactly; the ids are the
// references found, not consulted here).
struct ScanExclusions {
  std::vector<CString> ignoredLayers;
  std::map<CString, std::vector<AcDbObjectId>> excludedBlocks;

  bool IgnoresLayer(const CString& layer) const;
  bool ExcludesBlock(const CString& blockName) const;  // false for an empty name
};

// One group of a walk: its symbology, packed (its record is the key; the group's summary and
// unmatched entry share it), and the handles of its entities in walk order, each list made at its
// full size once the walk is done (its summary takes them whole). The entity ids are kept only for a group whose
// entities are read again once the walk ends: an unmatched group that may still pass as a
// conforming block.
struct ScanGroup {
  std::shared_ptr<const PackedSymbology> symbology;
  AcDbObjectIdArray entityIds;
  HandleList handles;
};

// The configuration the engine reads (filled by the core from _NORMWRIGHT_CHECK_BLOCKS,
// _NORMWRIGHT_ALLOW_UNKNOWN_CONFORMING_BLOCKS, _NORMWRIGHT_ALLOW_NESTED_BLOCKS).
struct AnalysisBlockRules {
  bool checkBlocks = true;
  bool allowUnknownConformingBlocks = false;
  bool allowNestedBlocks = false;
};

class AnalysisEngine {
 public:
  AnalysisEngine();
  AnalysisEngine(const AnalysisEngine&) = delete;
  AnalysisEngine& operator=(const AnalysisEngine&) = delete;
  ~AnalysisEngine();

  // The first call keeps `commands` and writes the conform defaults into its settings record
  // (zoom 50 %, force zoom, allow ranges), resets the checked scan types to every enabled one
  // and sets the scope to all layers ("1-63"). Later calls do nothing.
  void AttachSettings(Commands* commands);
  Commands* GetCommands() const { return commands_; }
  // The checked scan types become exactly these codes.
  void SetScanCriteria(const std::vector<int>& scanTypes);
  // scanTypeCounts holds 0 for each of 0, 1, 3, 6, 7, 8, 9 and -9999; no handles.
  void ResetCounters();
  // unsupportedCount 0, no unsupported classes or ids (done before each layout's walk).
  void ResetUnsupported();

  // Walks the space (null id: the database's current space), appending an ElementError per
  // entity of every unmatched group to `errors`. With showProgress and an open CProgressDlg the
  // window advances after each group and a cancel stops the walk (false). `entities`, where
  // given, are the space's as read already (REQUIRES: of this space, unchanged since); they are
  // let go when the entities are walked.
  bool ScanBlockTableRecord(AcDbDatabase* database, AcDbObjectId spaceId, std::vector<ElementError>& errors,
                            const ScanExclusions* exclusions, bool showProgress,
                            std::optional<SpaceEntities> entities = std::nullopt);

  // Whether an entity of that raw element type is checked: its class is checked and enabled;
  // a block only while blocks are checked, and never a plain block reference to an external
  // drawing. False before AttachSettings.
  bool IsCheckedEntity(int elementType, const AcDbEntity* entity) const;
  // The first feature (tables in load order, features by Id) a group's symbology conforms to in
  // the match form; false and *matched null when none.
  bool MatchGroup(const Symbology& symbology, const SessionFeature** matched);
  // One entity of a block definition: counted and matched when checked, else recorded as
  // unsupported and taken as matched.
  bool IsElementMatched(const AcDbEntity* entity);
  // Every entity of the reference's definition matches (nested references as the block rules
  // allow); false when the definition does not open.
  bool IsBlockContentConforming(const AcDbBlockReference* reference);
  // Fills the error from the entity (handle, layer, point "%.3f", element class, description);
  // false and nothing filled when it does not open.
  bool DescribeElement(AcDbObjectId entityId, ElementError& error);
  // Counts the entity as unsupported (class and id kept; scan type -9999). Viewports and null
  // entities are not recorded.
  void RecordUnsupportedEntity(const AcDbEntity* entity);
  void CountScanType(int scanType, AcDbHandle handle);
  // The session table of that id, or null.
  const SessionFeatureTable* FindFeatureTableById(int tableId) const;
  // Fills the format's four %s: scan types, layer scope, "in the current drawing", scale; and
  // the alternative scales line when the drawing allows several. Unchanged before
  // AttachSettings.
  void DescribeScanScope(CString& text) const;

  // Session feature tables (see the header comment for reuse and order), each held small once
  // loaded (SessionFeatureTable). A table that does not load (a name the system refuses, a table
  // missing from the database or unreadable) fails the whole request: no table is held then, and
  // `failure` (when given) names the table, so no drawing is ever measured against a standard
  // that is not there.
  bool LoadSessionFeatureTables(const std::vector<CString>& names, CString* failure = nullptr);
  bool HasSessionFeatureTables() const;
  void UnloadSessionFeatureTables();
  // The end of one drawing of a run, which keeps the session tables for its next drawing: the
  // gathered featureSummaries dropped, and what a load of the tables starts afresh (the
  // candidates, the caches derived from blocks) started afresh for the next drawing.
  void EndDrawing();
  // The end of a run: the session tables unloaded and the gathered featureSummaries dropped.
  void EndRun();
  // Names of the loaded tables, in load order.
  std::vector<CString> SessionFeatureTableNames() const;
  const std::vector<std::unique_ptr<SessionFeatureTable>>& SessionTables() const { return sessionTables_; }

  AnalysisBlockRules blockRules;
  int layerScope = 1;          // 0 layers displayed in view, 1 all layers, else the list below
  CString layerListText = L"1-63";

  int unsupportedCount = 0;
  std::map<CString, int> unsupportedClasses;  // class name to entities recorded
  AcDbObjectIdArray unsupportedIds;           // in the order recorded
  std::map<int, int> scanTypeCounts;
  std::map<int, std::vector<AcDbHandle>> scanTypeHandles;
  std::vector<FeatureSummaryEntry> featureSummaries;

 private:
  // The match shared by groups and single entities: the first candidate that conforms; features
  // with any of `skipFlags` are passed over.
  const SessionFeature* FindMatchingFeature(const Symbology& symbology, int skipFlags);
  // The candidates of the session tables for the run's ranges setting (made on first use).
  FeatureCandidates& Candidates();
  bool IsBlockContentConforming(const AcDbBlockReference* reference, int depth);
  // An unmatched block group accepted because its definition conforms (when allowed).
  bool AcceptsAsConformingBlock(const ScanGroup& group);

  Commands* commands_ = nullptr;
  std::vector<std::unique_ptr<SessionFeatureTable>> sessionTables_;
  // Made anew for each walk and each change of the tables.
  std::unique_ptr<FeatureCandidates> candidates_;
};

// The process-wide engine (made on first use).
AnalysisEngine& GetAnalysisEngine();

// The distinct unmatched symbologies of the current report run (records shared with the groups'
// summaries); an ElementError's symbologyIndex points into it.
const std::vector<std::shared_ptr<const PackedSymbology>>& GetUnmatchedSymbologyTable();
void ClearUnmatchedSymbologyTable();
// The index of the first entry the group is identical to (identity form of the comparison),
// else the group's record is appended (shared, not copied) and its index returned.
int InternUnmatchedSymbology(const ScanGroup& group);

// The comparison that decides a match: the drawing's current scale and allowed scales, and the
// commands' "Allow Ranges".
bool ConformsInMatchForm(const Symbology& symbology, const FeatureSymbology& feature, const Commands* commands);

// The same operations on the process-wide engine.
bool LoadSessionFeatureTables(const std::vector<CString>& names, CString* failure = nullptr);
bool HasSessionFeatureTables();
void UnloadSessionFeatureTables();
