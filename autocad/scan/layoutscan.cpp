#include "autocad/scan/layoutscan.h"

#include <exception>
#include <iterator>
#include <map>
#include <utility>

#include "autocad/common/acadgfxblocks.h"
#include "autocad/common/acadgfxdocs.h"
#include "autocad/common/acadgfxlayers.h"
#include "autocad/common/acadgfxlayouts.h"
#include "autocad/common/acadgfxplacements.h"
#include "autocad/common/commands.h"
#include "autocad/common/namepatterns.h"
#include "autocad/main/pluginstate.h"
#include "autocad/scan/analysisengine.h"
#include "autocad/scan/furtherchecks.h"
#include "autocad/scan/layoutcheck.h"
#include "autocad/scan/reportrunner.h"
#include "autocad/symbology/symbologyenvironment.h"
#include "qvslib/src/base/filepaths.h"
#include "qvslib/src/base/progressdlg.h"

namespace {

const nw::plugin::PluginSettings& Settings() { return nw::plugin::Plugin().settings; }

// Report runs check layouts in this mode (mode 0, the quick check's, also walks viewports).
constexpr int kReportScanMode = 2;


void CheckNamingConventions(FileReportResult& result, AcDbDatabase* database) {
  result.fileNameConvention = Settings().conventionFileName.c_str();
  result.layerNameConvention = Settings().conventionLayerName.c_str();
  if (!result.fileNameConvention.IsEmpty()) {
    const CString fileName = GetPathFileName(result.filePath);
    if (!AcadGfxMatchNamePatterns(result.fileNameConvention, fileName, false)) result.fileNameViolation = fileName;
  }
  if (!result.layerNameConvention.IsEmpty())
    for (const auto& [id, layer] : AcadGfxGetLayerList(database))
      if (!AcadGfxMatchNamePatterns(result.layerNameConvention, layer, false))
        result.layerNameViolations.push_back(layer);
}

ScanExclusions CollectModelExclusions(AcDbDatabase* database) {
  ScanExclusions exclusions;
  const CString ignoredLevels(Settings().checkIgnoredLevels.c_str());
  if (!ignoredLevels.IsEmpty())
    for (const auto& [id, layer] : AcadGfxGetLayerList(database))
      if (AcadGfxMatchNamePatterns(ignoredLevels, layer, false)) exclusions.ignoredLayers.push_back(layer);
  const CString blockExclusions(Settings().watermarkBlockExclusions.c_str());
  if (!blockExclusions.IsEmpty())
    for (const auto& [name, blockId] : AcadGfxGetBlockIdsByName(database))
      if (AcadGfxMatchNamePatterns(blockExclusions, name, false))
        exclusions.excludedBlocks[name] = AcadGfxGetBlockReferenceIds(blockId);
  return exclusions;
}

// The symbology reader asks the running scan for a block's size and element count (nested blocks'
// elements included).
void InstallBlockStatistics(const std::map<CString, BlockStatRecord>& blockInfo) {
  if (blockInfo.empty()) {
    GetSymbologyEnvironment().blockStatistics = nullptr;
    return;
  }
  GetSymbologyEnvironment().blockStatistics = [statistics = blockInfo](const CString& block, int& sizeBytes,
                                                                       int& elementCount) {
    const auto found = statistics.find(block);
    if (found == statistics.end()) return false;
    sizeBytes = found->second.blockSize;
    elementCount = found->second.totalEntityCount;
    return true;
  };
}

void TakeOverSettingsCounts(const LayoutResult& model, LayoutResult& layout) {
  layout.faultyLayerCount = model.faultyLayerCount;
  layout.faultyLinetypeCount = model.faultyLinetypeCount;
  layout.faultyTextStyleCount = model.faultyTextStyleCount;
  layout.faultyDimStyleCount = model.faultyDimStyleCount;
  layout.faultyMleaderStyleCount = model.faultyMleaderStyleCount;
  layout.faultyLayers = model.faultyLayers;
  layout.faultyLinetypes = model.faultyLinetypes;
  layout.faultyTextStyles = model.faultyTextStyles;
  layout.faultyDimStyles = model.faultyDimStyles;
  layout.faultyMleaderStyles = model.faultyMleaderStyles;
}

void ResetEngineCounters(AnalysisEngine& engine) {
  ClearClassCounters();
  engine.ResetCounters();
}

}  // namespace

bool CollectPaperLayouts(AcDbDatabase* database, std::vector<AcDbObjectId>& layoutIds, std::vector<CString>& names,
                         std::vector<AcDbObjectId>& blockIds) {
  return AcadGfxGetPaperLayoutLists(database, layoutIds, names, blockIds);
}

// Tables already loaded for another standard never stand in for this drawing's own: the engine
// keeps them only when they are the drawing's tables in the same order, and the run lets go of
// those it kept when the drawing's data source is another.
bool CReportRunner::LoadTables(const CString& standard, const std::vector<CString>& featureTables) {
  AnalysisEngine& engine = GetAnalysisEngine();
  if (keptStandard_ != standard) ReleaseKeptTables();
  if (!engine.HasSessionFeatureTables()) {
    GlobalCommands.CreateMapping(CString(Settings().commandsMappingMedia.c_str()),
                                 CString(Settings().commandsMappingLocation.c_str()));
    engine.AttachSettings(&GlobalCommands);
  }
  CString failure;
  if (engine.LoadSessionFeatureTables(featureTables, &failure)) {
    keptStandard_ = standard;
    if (!keptStandardReads_) keptStandardReads_.emplace();
    return true;
  }
  keptStandard_.reset();
  keptStandardReads_.reset();
  NoteRunFailure(failure);
  return false;
}

void CReportRunner::ScanLayouts(FileReportResult& result, AcDbDatabase* database,
                                const std::vector<CString>& featureTables) {
  AnalysisEngine& engine = GetAnalysisEngine();
  CheckNamingConventions(result, database);
  const ScanExclusions exclusions = CollectModelExclusions(database);
  std::vector<AcDbObjectId> layoutIds, blockIds;
  std::vector<CString> layoutNames;
  CollectPaperLayouts(database, layoutIds, layoutNames, blockIds);
  const AcDbObjectId modelSpace = AcadGfxGetModelSpaceId(database);

  LayoutResult model;
  model.name = L"Model";
  model.isModelSpace = true;
  ResetEngineCounters(engine);
  if (Settings().blockStatReporting) RunBlockStatistics(result, database);
  InstallBlockStatistics(Settings().blockStatReporting ? result.blockInfo : std::map<CString, BlockStatRecord>{});

  CProgressDlg* progress = CProgressDlg::Open(true);
  const bool excludes = !exclusions.ignoredLayers.empty() || !exclusions.excludedBlocks.empty();
  model.Check(modelSpace, nullptr, progress, kReportScanMode, excludes ? &exclusions : nullptr);
  CheckOpenPolylines(result, database);
  if (spec->checkSysVars && !RunSysVarChecks(result, database, spec->sysVarList))
    NoteRunFailure(L"Cannot read the system variable check list " + spec->sysVarList + L".");
  result.batchCertifyInfos.clear();
  const MarkerTable markers = certifyLayouts ? AcadGfxGetAllWatermarksPlus(database) : MarkerTable{};
  if (certifyLayouts) CertifyOrRecordMissingMarker(database, result, model, markers);
  // The model's errors, a record per entity, move to the result; the room for every layout is
  // made first, so the model read by the layouts' checks stays where it is.
  result.layouts.reserve(result.layouts.size() + 1 + blockIds.size());
  result.layouts.push_back(std::move(model));
  const LayoutResult& checkedModel = result.layouts.back();

  for (std::size_t i = 0; i < blockIds.size(); ++i) {
    LayoutResult layout;
    layout.name = layoutNames[i];
    layout.Check(blockIds[i], &checkedModel.elementErrors, progress, kReportScanMode, nullptr);
    TakeOverSettingsCounts(checkedModel, layout);
    if (certifyLayouts) CertifyOrRecordMissingMarker(database, result, layout, markers);
    result.layouts.push_back(std::move(layout));
  }

  // The counters and handle lists are reset below: they move to the result, not copied.
  result.ComputeTotals();
  result.acadClassCounts = ClassCounters();
  result.acadClassHandles = std::move(ClassHandles());
  result.ncadClassCounts = engine.scanTypeCounts;
  result.ncadClassHandles = std::move(engine.scanTypeHandles);
  result.featureSummaries.insert(result.featureSummaries.end(),
                                 std::make_move_iterator(engine.featureSummaries.begin()),
                                 std::make_move_iterator(engine.featureSummaries.end()));

  ResetEngineCounters(engine);
  engine.EndDrawing();
}

void CReportRunner::ReleaseKeptTables() {
  keptStandardReads_.reset();
  if (!keptStandard_) return;
  GetAnalysisEngine().EndRun();
  keptStandard_.reset();
}

DrawingStandard CReportRunner::GetDrawingStandard(AcDbDatabase* database) const {
  try {
    if (spec->useForStandard) {
      const auto brand = brandStandards.find(AcadGfxGetDatabaseFileName(database));
      if (brand != brandStandards.end()) return brand->second;
    }
    return DrawingStandard{spec->database, spec->featureTables};
  } catch (const std::exception&) {
    return {};
  }
}
