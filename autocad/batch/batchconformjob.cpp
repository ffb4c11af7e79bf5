#include "autocad/batch/batchconformjob.h"

#include <exception>
#include <set>

#include "autocad/batch/batchdrawing.h"
#include "autocad/batch/scanneddrawings.h"
#include "autocad/common/acadgfxdocs.h"
#include "autocad/common/acadgfxlayers.h"
#include "autocad/common/acadgfxsupport.h"
#include "autocad/common/acadgfxxrefs.h"
#include "autocad/common/commands.h"
#include "autocad/common/programstate.h"
#include "autocad/main/pluginstate.h"
#include "autocad/scan/blocklibrarycache.h"
#include "autocad/scan/brandinfo.h"
#include "autocad/scan/drawingscalestate.h"
#include "autocad/standards/fixsettings.h"
#include "autocad/standards/standardsmessages.h"
#include "autocad/symbology/libraryblocks.h"
#include "autocad/symbology/symbology.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"
#include "platform/ui/msgbox.h"
#include "qvslib/src/base/filepaths.h"
#include "qvslib/src/base/progressdlg.h"
#include "qvslib/src/ftm/comparevalues.h"
#include "qvslib/src/ftm/elementclass.h"
#include "qvslib/src/ftm/feature.h"
#include "qvslib/src/ftm/featuretable.h"

namespace {

constexpr int kEraseFailedCode = 1001;
constexpr int kProgressStep = 50;
constexpr wchar_t kRegenAll[] = L"(command \"_regenall\")\n";
constexpr wchar_t kReloadXrefs[] = L"(command \"-xref\" \"r\" \"*\")\n";

// The two switches a run clears: standards messages go to the command line, and library blocks
// are replaced without asking. Restored when the run ends, however it ends.
class UnattendedRunSwitches {
 public:
  UnattendedRunSwitches() : messagesInBoxes_(ShowMessagesInBoxes), askBeforeReplacing_(AskBeforeReplacingLibraryBlocks()) {
    ShowMessagesInBoxes = false;
    AskBeforeReplacingLibraryBlocks() = false;
  }
  ~UnattendedRunSwitches() {
    ShowMessagesInBoxes = messagesInBoxes_;
    AskBeforeReplacingLibraryBlocks() = askBeforeReplacing_;
  }
  UnattendedRunSwitches(const UnattendedRunSwitches&) = delete;
  UnattendedRunSwitches& operator=(const UnattendedRunSwitches&) = delete;

 private:
  bool messagesInBoxes_;
  bool askBeforeReplacing_;
};

void AppendLog(BatchConformJob& job, const CString& text) { job.log += text; }

CString FormatText(const wchar_t* format, int a) {
  CString text;
  text.Format(format, a);
  return text;
}

bool HasLayerMappings(const BatchConformJob& job) { return job.layerMapping && !job.layerMapping->IsEmpty(); }

bool IsLayerZero(const CString& name) { return name.CompareNoCase(L"0") == 0; }

// The drawing-scale factor in force for writing, 1.0 while the scale is not applied.
double WritingScale() {
  DrawingScaleState& state = GetDrawingScaleState();
  return state.apply ? state.CurrentScale() : 1.0;
}

// The table whose standards the symbology writer ensures layers and styles from.
void SetCurrentFeatureTableName(const CString& name) {
  if (ProgramStatePointer) SetText(ProgramStatePointer->currentFeatureTableName, name.GetString());
  GlobalCommands.currentTableName = name;
}

enum class ApplyOutcome { Fixed, Failed };

// Opens the element's entity for writing (upgrading a read open when the entity is open for
// reading already); null with the log line written when it cannot.
AcDbEntity* OpenElementForWrite(BatchConformJob& job, AcDbDatabase* database, const CString& path,
                                const GroupElement& element) {
  AcDbObjectId id;
  const AcDbHandle handle(element.handle.GetString());
  if (database->getAcDbObjectId(id, false, handle) != Acad::eOk || id.isNull()) {
    AppendLog(job, L"Can not get object in" + path + L", handle = " + element.handle + L".\r\n");
    return nullptr;
  }
  AcDbEntity* entity = nullptr;
  Acad::ErrorStatus status = acdbOpenObject(entity, id, AcDb::kForWrite);
  if (status == Acad::eWasOpenForRead) {
    status = acdbOpenObject(entity, id, AcDb::kForRead);
    if (status == Acad::eOk && entity->upgradeOpen() != Acad::eOk) {
      entity->close();
      status = Acad::eNotOpenForWrite;
    }
  }
  if (status != Acad::eOk || !entity) {
    AppendLog(job, L"Can not open entity for writing in" + path + L", handle = " + element.handle + L".\r\n");
    return nullptr;
  }
  return entity;
}

// Writes or erases one targeted element of the working drawing.
ApplyOutcome ApplyTarget(BatchConformJob& job, AcDbDatabase* database, const CString& path,
                         const TargetedElement& targeted) {
  const RemapTarget& target = *targeted.Target();
  AcDbEntity* entity = OpenElementForWrite(job, database, path, *targeted.element);
  if (!entity) return ApplyOutcome::Failed;

  const bool deleting = target.IsDeletionMarker();
  // A local copy: scaling and the block name must never reach the feature table's record.
  FeatureSymbology symbology;
  if (target.featureSymbology) {
    symbology = *target.featureSymbology;
  } else if (!deleting) {
    const FeatureTable* table = job.FindTable(target.featureTable);
    const Feature* feature = table ? table->FindById(target.featureId) : nullptr;
    if (!feature) {
      entity->close();
      AppendLog(job, L"Can not find feature table" + target.featureTable + L".\r\n");
      // Not applied: counted as failed so that the caller keeps the element and its target.
      return ApplyOutcome::Failed;
    }
    symbology = feature->Symbology;
  }
  if (!deleting) {
    // A feature that does not take the element's type can never make it conform: writing its
    // symbology would change the element and leave it faulty.
    Symbology element;
    element.ReadFromEntity(entity, database);
    if (!FeatureAcceptsElementType(symbology, element.record.elm.iType)) {
      entity->close();
      AppendLog(job, L"Can not conform element in " + path + L", handle = " + targeted.element->handle + L": feature " +
                         target.featureName + L" does not take its element type.\r\n");
      return ApplyOutcome::Failed;
    }
  }
  if (!target.auxText.IsEmpty()) {
    const CString blockName = target.BlockName();
    if (!blockName.IsEmpty()) {
      SetText(symbology.rec.elm.cell.cCellNameA, blockName.GetString());
      symbology.Check(bCheckCellName) = 1;
    }
  }
  const double scale = WritingScale();
  if (GetDrawingScaleState().apply && !deleting && symbology.iElementClass != FEATURETYPE_DIMENSION)
    ScaleSymbologyRecord(&symbology.rec, scale, true);
  SetCurrentFeatureTableName(target.featureTable);

  int errorCode = 0;
  if (deleting) {
    if (entity->erase() != Acad::eOk) errorCode = kEraseFailedCode;
    entity->close();
  } else {
    Symbology writer;
    // ApplyToEntity closes the entity it writes.
    errorCode = writer.ApplyToEntity(&symbology, &entity, scale, &GlobalCommands, nullptr, database);
  }
  if (errorCode != 0) {
    AppendLog(job, L"Can not execute writeToElement in" + target.featureTable + L"." +
                       FormatText(L"Error code : %d.\r\n", errorCode));
    return ApplyOutcome::Failed;
  }
  return ApplyOutcome::Fixed;
}

// Steps 2 to 13 of one drawing; false when the drawing could not be opened (no result then).
// The drawing's scale is read from `scaleAtStart`, the state the job began with.
bool ProcessDrawing(BatchConformJob& job, const CString& path, int number, int total, BatchFileResult& result,
                    bool& reloadXrefs, const std::set<CString>& currentXrefs, const DrawingScaleState& scaleAtStart) {
  std::vector<TargetedElement> elements;
  if (job.dataSet) job.dataSet->CollectTargetedElements(path, elements);

  if (CProgressDlg* progress = CProgressDlg::Open(true)) {
    progress->SetRange(static_cast<int>(elements.size()));
    CString line = L"Processing file :";
    line.Replace(L":", FormatText(L"%d of ", number) + FormatText(L"%d: ", total));
    progress->AddLine(line + GetPathFileName(path), false);
  }
  ClearBlockLibraryCache();

  DrawingForWrite drawing;
  const bool opened = drawing.Open(path);
  // The scan's handles may name other entities in a file saved over since; an open document
  // keeps them, whatever its user did.
  const bool changed = opened && !drawing.document() && !elements.empty() && job.scannedDrawings &&
                       job.scannedDrawings->ChangedSince(path);
  if (!opened || changed) {
    AppendLog(job, (opened ? L"Can not conform file :" + path + L" (the drawing changed since it was scanned)"
                           : drawing.whyNotOpened()) +
                       L".\r\n");
    // Nothing was applied: the elements are handed back as failures, so the caller keeps them
    // for another run instead of dropping them as done.
    for (const TargetedElement& targeted : elements) job.failedElements.push_back(targeted.element);
    return false;
  }
  AcDbDatabase* database = drawing.database();
  std::vector<GroupElement*> fixedHere;
  {
    const acadgfx::WorkingDatabaseSwitch working(database);
    RefreshDrawingScaleStateFrom(scaleAtStart);
    if (HasLayerMappings(job)) result.layersRemapped = job.RemapLayers(database);
    if (job.fixLayersAndStyles) FixDrawingStyles(job, database, result);
    if (job.brand) {
      if (job.BrandFile(database))
        result.branded = 1;
      else
        AppendLog(job, L"Error branding file :" + path + L".\r\n");
    }
    const std::size_t failedBefore = job.failedElements.size();
    for (std::size_t k = 0; k < elements.size(); ++k) {
      if (ApplyTarget(job, database, path, elements[k]) == ApplyOutcome::Fixed) {
        ++result.elementsFixed;
        fixedHere.push_back(elements[k].element);
      } else {
        ++result.elementsFailed;
        job.failedElements.push_back(elements[k].element);
      }
      if (k % kProgressStep == 0) {
        if (CProgressDlg* progress = CProgressDlg::Instance()) progress->SetPosition(static_cast<int>(k) + 1);
      }
      // Only this drawing's failures count: one failed drawing must not stop the next ones.
      if (job.stopAtFirstFailure && job.failedElements.size() > failedBefore) break;
    }
    if (currentXrefs.contains(path)) reloadXrefs = true;
  }
  if (bool saved = false; SaveBatchDrawing(job, drawing, path, saved) == Acad::eOk) {
    if (saved) result.savedVersion = BatchSaveVersion(job);
  } else {
    // Nothing of this drawing reached the file: its elements are failures, not fixes, its
    // layers and styles are as they were, and the layer mappings stay for the next run.
    const CString why(drawing.database()->nwLastError().c_str());
    AppendLog(job, L"Can not save file :" + path + (why.IsEmpty() ? CString() : L" (" + why + L")") + L".\r\n");
    result.elementsFailed += result.elementsFixed;
    result.elementsFixed = 0;
    job.failedElements.insert(job.failedElements.end(), fixedHere.begin(), fixedHere.end());
    result.layersRemapped = result.layersFixed = result.linetypesFixed = result.textStylesFixed = 0;
    result.dimStylesFixed = result.mleaderStylesFixed = result.branded = 0;
    job.errorFlag = 1;
  }
  drawing.Finish();

  if (job.certify) {
    if (CProgressDlg* progress = CProgressDlg::Instance()) {
      progress->AddLine(L"Certifying ...", false);
      progress->SetPosition(0);
    }
    CProgressDlg::Close();
    result.layoutsCertified = CertifyBatchFile(job, path, result.whyNotCertified);
  }
  return true;
}

}  // namespace

BatchConformJob::~BatchConformJob() { ReleaseFeatureTables(); }

void BatchConformJob::LoadFeatureTables() {
  int index = 1;
  for (POSITION position = tableNames.GetHeadPosition(); position;) {
    const CString name = tableNames.GetNext(position);
    auto table = std::make_unique<FeatureTable>(index++);
    table->Load(name);
    delete tables[name];
    tables[name] = table.release();
  }
  tablesBorrowed = false;
}

void BatchConformJob::SetFeatureTables(const std::map<CString, FeatureTable*>& borrowed) {
  for (const auto& [name, table] : borrowed) {
    tables[name] = table;
    tableNames.AddTail(name);
  }
  tablesBorrowed = true;
}

void BatchConformJob::ReleaseFeatureTables() {
  if (!tablesBorrowed) {
    for (auto& [name, table] : tables) delete table;
  }
  tables.clear();
  tableNames.RemoveAll();
}

FeatureTable* BatchConformJob::FindTable(const CString& name) const {
  const auto found = tables.find(name);
  return found == tables.end() ? nullptr : found->second;
}

int BatchConformJob::SumResults(int kind) const {
  int sum = 0;
  for (const BatchFileResult& result : results) {
    switch (kind) {
      case kSumElementsFixed: sum += result.elementsFixed; break;
      case kSumElementsFailed: sum += result.elementsFailed; break;
      case kSumLayersRemapped: sum += result.layersRemapped; break;
      case kSumLayoutsCertified: sum += result.layoutsCertified; break;
      case kSumResults: ++sum; break;
      case kSumBranded: sum += result.branded; break;
      case kSumExceptions: sum += result.exception ? 1 : 0; break;
      case kSumLayersFixed: sum += result.layersFixed; break;
      case kSumLinetypesFixed: sum += result.linetypesFixed; break;
      case kSumTextStylesFixed: sum += result.textStylesFixed; break;
      case kSumDimStylesFixed: sum += result.dimStylesFixed; break;
      case kSumMleaderStylesFixed: sum += result.mleaderStylesFixed; break;
      default: return 0;
    }
  }
  return sum;
}

int BatchConformJob::RemapLayers(AcDbDatabase* database) {
  if (!layerMapping) return 0;
  acadgfx::Opened<AcDbLayerTable> layerTable;
  if (database->getLayerTable(layerTable.out(), AcDb::kForRead) != Acad::eOk || !layerTable) {
    MessageBoxW(nullptr, L"Can not open layer table !!!", L"Normwright Error", MB_OK);
    errorFlag = 1;
    return 0;
  }
  int remapped = 0;
  CString source;
  CBatchConformLayerMap entry;
  for (POSITION position = layerMapping->GetStartPosition(); position;) {
    layerMapping->GetNextAssoc(position, source, entry);
    const CString& target = entry.DbLayer;
    acadgfx::Opened<AcDbLayerTableRecord> sourceLayer;
    if (layerTable->getAt(source, sourceLayer.out(), AcDb::kForWrite) != Acad::eOk || !sourceLayer) continue;

    bool targetExists = false;
    {
      acadgfx::Opened<AcDbLayerTableRecord> targetLayer;
      targetExists = layerTable->getAt(target, targetLayer.out(), AcDb::kForWrite) == Acad::eOk && targetLayer;
    }
    if (!targetExists && IsLayerZero(source) && layerTable->upgradeOpen() == Acad::eOk) {
      auto* added = new AcDbLayerTableRecord();
      added->setName(target);
      if (layerTable->add(added) == Acad::eOk) {
        added->close();
        targetExists = true;
      } else {
        delete added;
      }
      layerTable->downgradeOpen();
    }
    bool done = false;
    if (targetExists || IsLayerZero(source)) {
      sourceLayer.reset();
      done = AcadGfxMoveLayerContents(database, source, target, !IsLayerZero(source));
    } else {
      done = RemapDwgLayer(database, sourceLayer.get(), target, entry.DbFeatureTable);
    }
    if (done) {
      ++remapped;
    } else {
      AppendLog(*this, L"Error remaping layer \"" + source + L"\" to \"" + target + L"\" in file " +
                           AcadGfxGetDatabaseFileName(database) + L".\r\n");
      errorFlag = 1;
    }
  }
  return remapped;
}

bool BatchConformJob::BrandFile(AcDbDatabase* database) {
  try {
    std::vector<CString> names;
    CString tableDataSource;
    for (const auto& [name, table] : tables) {
      names.insert(names.begin(), name);
      if (table) tableDataSource = table->GetDataSourceName();
    }
    // The job's own data source is the standard the run conforms to; a table's is a fallback.
    return BrandWithTables(database, dataSource.IsEmpty() ? tableDataSource : dataSource, names) > 0;
  } catch (const std::exception&) {
    return false;
  }
}

bool FixDrawingStyles(BatchConformJob& job, AcDbDatabase* database, BatchFileResult& result) {
  CStringList names;
  for (const auto& [name, table] : job.tables) {
    if (!name.IsEmpty()) names.AddTail(name);
  }
  struct Fix {
    bool (*run)(AcDbDatabase*, const CStringList&, int*);
    int* count;
    const wchar_t* failure;
  };
  const Fix fixes[] = {
      {NcadGfxFixLayersInRespectToDb, &result.layersFixed, L"Error fixing layers :"},
      {NcadGfxFixLinetypesInRespectToDb, &result.linetypesFixed, L"Error fixing line types :"},
      {NcadGfxFixTxtStylesInRespectToDb, &result.textStylesFixed, L"Error fixing text styles :"},
      {NcadGfxFixDimStylesInRespectToDb, &result.dimStylesFixed, L"Error fixing dimension styles :"},
      {NcadGfxFixMleaderStylesInRespectToDb, &result.mleaderStylesFixed, L"Error fixing multileader styles :"},
  };
  bool anyFailed = false;
  for (const Fix& fix : fixes) {
    int count = 0;
    if (fix.run(database, names, &count)) {
      *fix.count = count;
    } else {
      // The fix's own lines say which entries were left as they were, and why.
      AppendLog(job, fix.failure + AcadGfxGetDatabaseFileName(database) + L".\r\n" + NcadGfxGetLastError());
      anyFailed = true;
    }
  }
  return anyFailed;
}

bool ProcessBatchConformJob(BatchConformJob& job) {
  job.ClearErrorFlag();
  std::set<CString> currentXrefs;
  AcApDocument* current = acDocManager->curDocument();
  if (current) AcadGfxGetXrefPaths(current->database(), currentXrefs);

  const UnattendedRunSwitches unattended;
  job.failedElements.clear();
  job.log.Empty();
  job.backedUpFiles.clear();
  CProgressDlg::Open(true);

  bool reloadXrefs = false;
  // A drawing without a scale of its own is fixed at the scale the job began with, wherever it
  // stands among the job's drawings.
  const DrawingScaleState scaleAtStart = GetDrawingScaleState();
  const int total = static_cast<int>(job.drawingFiles.GetCount());
  int number = 0;
  for (POSITION position = job.drawingFiles.GetHeadPosition(); position;) {
    const CString path = job.drawingFiles.GetNext(position);
    ++number;
    BatchFileResult result;
    result.file = path;
    try {
      if (!ProcessDrawing(job, path, number, total, result, reloadXrefs, currentXrefs, scaleAtStart)) continue;
    } catch (const std::exception&) {
      result.exception = 1;
      AppendLog(job, L"Exception caught during file processing : " + path + L".\r\n");
    }
    job.results.push_back(result);
  }
  // The drawing worked on gets its own scale back, not that of the last drawing fixed.
  RefreshDrawingScaleStateFrom(scaleAtStart);

  CProgressDlg::Close();
  if (reloadXrefs && (current = acDocManager->curDocument())) {
    acDocManager->sendStringToExecute(current, kReloadXrefs, true, true, true);
    acDocManager->sendStringToExecute(current, kRegenAll, true, true, true);
  }
  return true;
}

bool ApplyConformTargets(ConformDataSet& set, const CString& drawingFile,
                         const std::map<CString, FeatureTable*>& tables, CString& log) {
  BatchConformJob job;
  job.dataSource = CString(nw::plugin::Plugin().connection.dataSourceName.c_str());
  job.drawingFiles.AddTail(drawingFile);
  job.dataSet = &set;
  job.SetFeatureTables(tables);
  job.stopAtFirstFailure = true;
  ProcessBatchConformJob(job);
  log = job.log;
  return job.failedElements.empty();
}
