#include "autocad/scan/layoutcheck.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <optional>

#include "autocad/common/acadgfxblocks.h"
#include "autocad/common/acadgfxdocs.h"
#include "autocad/common/acadgfxlayouts.h"
#include "autocad/scan/analysisengine.h"
#include "autocad/scan/perclass.h"
#include "autocad/scan/quickcheckdialog.h"
#include "autocad/scan/readopened.h"
#include "autocad/scan/spaceentities.h"
#include "autocad/standards/verifysettings.h"
#include "platform/cad/acdbads.h"
#include "platform/cad/acedads.h"
#include "platform/cad/adscodes.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbdict.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"
#include "platform/ui/msgbox.h"
#include "qvslib/src/base/progressdlg.h"
#include "qvslib/src/ftm/stylestandardtable.h"

namespace {

// Layouts with more entities than this restart the progress window's range.
constexpr int kProgressThreshold = 10;

AcDbDatabase* WorkingDatabase() { return acdbHostApplicationServices()->workingDatabase(); }

// The entities of one walk counted by class, added to the process-wide counters when the walk
// ends (also when it ends early), so the class name and its map entry are found once per class.
// A class's handles take their room once, for as many as the space holds of the class.
class ClassTally {
 public:
  explicit ClassTally(const SpaceEntities& entities) : entities_(entities) {}
  ClassTally(const ClassTally&) = delete;
  ClassTally& operator=(const ClassTally&) = delete;
  ~ClassTally() {
    for (Entry& entry : entries_) {
      const CString className(entry.cls->name());
      ClassCounters()[className] += entry.count;
      if (entry.handles.empty()) continue;
      std::vector<AcDbHandle>& handles = ClassHandles()[className];
      if (handles.empty()) {
        handles = std::move(entry.handles);
      } else {
        handles.insert(handles.end(), std::make_move_iterator(entry.handles.begin()),
                       std::make_move_iterator(entry.handles.end()));
      }
    }
  }
  void Count(const AcRxClass* cls, AcDbHandle handle) {
    Entry& entry = EntryOf(cls);
    ++entry.count;
    if (!handle.isNull()) entry.handles.push_back(handle);
  }

 private:
  struct Entry {
    const AcRxClass* cls;
    int count = 0;
    std::vector<AcDbHandle> handles;
  };
  Entry& EntryOf(const AcRxClass* cls) {
    // A drawing holds a few classes and runs of one class: the last one found is tried first.
    if (last_ < entries_.size() && entries_[last_].cls == cls) return entries_[last_];
    for (last_ = 0; last_ < entries_.size(); ++last_)
      if (entries_[last_].cls == cls) return entries_[last_];
    entries_.push_back(Entry{cls, 0, {}});
    entries_.back().handles.reserve(entities_.CountOf(cls));
    return entries_.back();
  }

  const SpaceEntities& entities_;
  std::vector<Entry> entries_;
  std::size_t last_ = 0;
};

// What the count makes of an entity of a class: not counted (no entity class, marker cells),
// collected (viewports), counted as a certification watermark, or counted.
enum class CountedAs : std::uint8_t { kSkipped, kViewport, kWatermark, kCounted };

CountedAs RoleOf(const AcRxClass* cls) {
  if (!cls || !cls->isDerivedFrom(AcDbEntity::desc())) return CountedAs::kSkipped;
  if (cls->isDerivedFrom(AcDbViewport::desc())) return CountedAs::kViewport;
  // The certification entities derive from the block reference.
  if (!cls->isDerivedFrom(AcDbBlockReference::desc())) return CountedAs::kCounted;
  if (IsKindOfClassNamed(cls, kMarkerClassName)) return CountedAs::kSkipped;
  return IsKindOfClassNamed(cls, kWatermarkClassName) ? CountedAs::kWatermark : CountedAs::kCounted;
}

CString RecordName(AcDbObjectId recordId) {
  ReadOpened<AcDbSymbolTableRecord> record(recordId);
  std::wstring name;
  return record.get() && record.get()->getName(name) == Acad::eOk ? CString(name) : CString();
}

// The names of the layers frozen in the viewport.
std::vector<CString> FrozenLayerNames(const AcDbViewport& viewport) {
  std::vector<CString> names;
  for (AcDbObjectId layerId : viewport.nwFrozenLayers()) {
    const CString name = RecordName(layerId);
    if (!name.IsEmpty()) names.push_back(name);
  }
  return names;
}

// The position of a paper layout's own overall viewport among its viewports: the one numbered 1,
// else the first when it carries no number; none (the size) when the layout was written without
// one (ezdxf writes only the viewports onto the model, numbered from 2), so every viewport is
// looked through.
std::size_t OwnViewport(const std::vector<AcDbObjectId>& viewports) {
  for (std::size_t i = 0; i < viewports.size(); ++i) {
    ReadOpened<AcDbViewport> viewport(viewports[i]);
    if (viewport.get() && viewport.get()->number() == 1) return i;
  }
  if (viewports.empty()) return 0;
  ReadOpened<AcDbViewport> first(viewports.front());
  return !first.get() || first.get()->number() <= 0 ? 0 : viewports.size();
}

bool ExcludedFromCount(const AcDbEntity& entity, const ScanExclusions& exclusions) {
  if (exclusions.IgnoresLayer(CString(entity.layer().c_str()))) return true;
  const AcDbBlockReference* reference = AcDbBlockReference::cast(&entity);
  return reference && exclusions.ExcludesBlock(AcadGfxGetBlockName(reference));
}

// The checks hand one table at a time to the drawing-settings verification, so each table's
// faults are counted and named apart.
using Verification = int (*)(AcDbDatabase*, const CStringList&, CString&);
// The item name a verification line is about; empty for a line of another form.
using LineSubject = CString (*)(const CString& line);

CString Between(const CString& line, const wchar_t* prefix, const wchar_t* suffix) {
  const int start = static_cast<int>(std::wcslen(prefix));
  if (line.Left(start) != prefix) return CString();
  const int end = line.Find(suffix, start);
  return end < 0 ? CString() : line.Mid(start, end - start);
}

CString LayerSubject(const CString& line) {
  const CString description = L" : Wrong layer description.";
  if (line.Right(description.GetLength()) == description) return line.Left(line.GetLength() - description.GetLength());
  if (line.Left(6) != L"Layer ") return CString();
  // The last " has " ends the name: layer names may hold the words themselves.
  const std::wstring text(line.GetString());
  const std::size_t end = text.rfind(L" has ");
  return end == std::wstring::npos || end < 6 ? CString() : line.Mid(6, static_cast<int>(end) - 6);
}
CString LinetypeSubject(const CString& line) { return Between(line, L"Linetype ", L"'s de"); }
CString TextStyleSubject(const CString& line) { return Between(line, L"Text style '", L"' is incorrect."); }
CString DimStyleSubject(const CString& line) { return Between(line, L"Dimension style '", L"' is incorrect."); }
CString MLeaderStyleSubject(const CString& line) { return Between(line, L"MLeader style '", L"' is incorrect."); }

std::vector<CString> SessionTableNames() { return GetAnalysisEngine().SessionFeatureTableNames(); }

// Runs the verification per table; sums the faults and lists each faulty item once per table.
int VerifyPerTable(Verification verify, LineSubject subject, AcDbDatabase* database,
                   const std::vector<CString>* tables, std::vector<CString>& faultyNames) {
  faultyNames.clear();
  if (!database) database = WorkingDatabase();
  const std::vector<CString> names = tables ? *tables : SessionTableNames();
  int faults = 0;
  for (const CString& table : names) {
    CStringList one;
    one.AddTail(table);
    CString report;
    const int count = verify(database, one, report);
    if (count < 0) {
      faultyNames.clear();
      return kUnreadableTable;
    }
    faults += count;
    std::vector<CString> named;
    int position = 0;
    for (CString line = report.Tokenize(L"\r\n", position); position >= 0; line = report.Tokenize(L"\r\n", position)) {
      const CString name = subject(line);
      if (!name.IsEmpty() && std::find(named.begin(), named.end(), name) == named.end()) named.push_back(name);
    }
    faultyNames.insert(faultyNames.end(), named.begin(), named.end());
  }
  return faults;
}

template <class Table>
int CountRecords(AcDbDatabase* database) {
  if (!database) database = WorkingDatabase();
  Table* table = nullptr;
  if (!database || database->getSymbolTable(table, AcDb::kForRead) != Acad::eOk) return 0;
  const int count = static_cast<int>(table->nwRecordIds().size());
  table->close();
  return count;
}

int CountMLeaderStyles(AcDbDatabase* database) {
  if (!database) database = WorkingDatabase();
  if (!database) return 0;
  ReadOpened<AcDbDictionary> dictionary(database->mleaderStyleDictionaryId());
  return dictionary.get() ? static_cast<int>(dictionary.get()->numEntries()) : 0;
}

CString CountText(int count) {
  CString text = L"unreadable";
  if (count != kUnreadableTable) text.Format(L"%d", count);
  return text;
}

// Runs a command of the current document at once.
void RunCommand(const wchar_t* command) { acedCommandS(RTSTR, command, RTNONE); }

bool ReadTileMode() {
  resbuf value{};
  return acedGetVar(L"TILEMODE", &value) == RTNORM && value.restype == RTSHORT && value.resval.rint != 0;
}

void WriteTileMode(bool on) {
  resbuf value{};
  value.restype = RTSHORT;
  value.resval.rint = on ? 1 : 0;
  acedSetVar(L"TILEMODE", &value);
}

// A selection set freed when the scope ends.
class Selection {
 public:
  Selection() = default;
  ~Selection() {
    if (held_) acedSSFree(name_);
  }
  Selection(const Selection&) = delete;
  Selection& operator=(const Selection&) = delete;
  bool Select(const wchar_t* mode, const resbuf* points) {
    held_ = acedSSGet(mode, points, nullptr, nullptr, name_) == RTNORM;
    return held_;
  }
  std::vector<AcDbObjectId> Members() const {
    std::vector<AcDbObjectId> ids;
    Adesk::Int32 length = 0;
    if (!held_ || acedSSLength(name_, &length) != RTNORM) return ids;
    for (Adesk::Int32 i = 0; i < length; ++i) {
      ads_name entity;
      AcDbObjectId id;
      if (acedSSName(name_, i, entity) == RTNORM && acdbGetObjectId(id, entity) == Acad::eOk) ids.push_back(id);
    }
    return ids;
  }

 private:
  ads_name name_{};
  bool held_ = false;
};

void ShowCorruptFileMessage() {
  MessageBox(nullptr,
             L"We had to stop current operation.\r\nYour file is probably corrupt.\r\nPlease, run RECOVER on the "
             L"file and try again!!!",
             L"Error", MB_OK | MB_ICONERROR);
}

}  // namespace

std::map<CString, int>& ClassCounters() {
  static std::map<CString, int> counters;
  return counters;
}

std::map<CString, std::vector<AcDbHandle>>& ClassHandles() {
  static std::map<CString, std::vector<AcDbHandle>> handles;
  return handles;
}

void ClearClassCounters() {
  ClassCounters().clear();
  ClassHandles().clear();
}

WatermarkStateReader& GetWatermarkStateReader() {
  static WatermarkStateReader reader;
  return reader;
}

int QuickCheckLayers(AcDbDatabase* database, const std::vector<CString>* tables, std::vector<CString>& faultyNames,
                     int& itemCount) {
  itemCount = static_cast<int>(tables ? tables->size() : SessionTableNames().size());
  return VerifyPerTable(NcadGfxVerifyLayersInRespectToDb, LayerSubject, database, tables, faultyNames);
}

int QuickCheckLinetypes(AcDbDatabase* database, const std::vector<CString>* tables, std::vector<CString>& faultyNames,
                        int& itemCount) {
  itemCount = static_cast<int>(tables ? tables->size() : SessionTableNames().size());
  return VerifyPerTable(NcadGfxVerifyLinetypesInRespectToDb, LinetypeSubject, database, tables, faultyNames);
}

int QuickCheckTextStyles(AcDbDatabase* database, const std::vector<CString>* tables, std::vector<CString>& faultyNames,
                         int& itemCount) {
  itemCount = CountRecords<AcDbTextStyleTable>(database);
  return VerifyPerTable(NcadGfxVerifyTxtStylesInRespectToDb, TextStyleSubject, database, tables, faultyNames);
}

int QuickCheckDimStyles(AcDbDatabase* database, const std::vector<CString>* tables, std::vector<CString>& faultyNames,
                        int& itemCount) {
  itemCount = CountRecords<AcDbDimStyleTable>(database);
  return VerifyPerTable(NcadGfxVerifyDimensionStylesInRespectToDb, DimStyleSubject, database, tables, faultyNames);
}

int QuickCheckMLeaderStyles(AcDbDatabase* database, const std::vector<CString>* tables,
                            std::vector<CString>& faultyNames, int& itemCount) {
  itemCount = CountMLeaderStyles(database);
  // A drawing made before multileaders has no dictionary of their styles, so no style to check:
  // counted unreadable, it would keep a conforming drawing from being certified.
  AcDbDatabase* drawing = database ? database : WorkingDatabase();
  if (drawing && drawing->mleaderStyleDictionaryId().isNull()) {
    faultyNames.clear();
    return 0;
  }
  return VerifyPerTable(NcadGfxVerifyMleaderStylesInRespectToDb, MLeaderStyleSubject, database, tables, faultyNames);
}

void ScanThroughViewport(const AcDbViewport* viewport, const std::vector<ElementError>& modelErrors,
                         std::vector<ElementError>& found, int mode) {
  if (mode != 0 || !viewport) return;
  const bool tileModeWasOn = ReadTileMode();
  if (tileModeWasOn) WriteTileMode(false);
  RunCommand(L"_MSPACE");
  acedSetCurrentVPort(viewport);
  CollectViewportElements(viewport, modelErrors, found);
  RunCommand(L"_PSPACE");
  if (tileModeWasOn) WriteTileMode(true);
}

void CollectViewportElements(const AcDbViewport* viewport, const std::vector<ElementError>& modelErrors,
                             std::vector<ElementError>& found) {
  if (!viewport || viewport->height() <= 0) return;
  const double halfWidth = viewport->viewHeight() * viewport->width() / viewport->height() * 0.5;
  const double halfHeight = viewport->viewHeight() * 0.5;
  const AcGePoint2d centre = viewport->viewCenter();
  const double corners[4][2] = {{centre.x - halfWidth, centre.y - halfHeight},
                                {centre.x - halfWidth, centre.y + halfHeight},
                                {centre.x + halfWidth, centre.y + halfHeight},
                                {centre.x + halfWidth, centre.y - halfHeight}};
  resbuf fromDisplay{};
  fromDisplay.restype = RTSHORT;
  fromDisplay.resval.rint = 2;
  resbuf toUcs{};
  toUcs.restype = RTSHORT;
  toUcs.resval.rint = 1;
  resbuf polygon[4] = {};
  for (int i = 0; i < 4; ++i) {
    const ads_point display = {corners[i][0], corners[i][1], 0.0};
    polygon[i].restype = RT3DPOINT;
    acedTrans(display, &fromDisplay, &toUcs, 0, polygon[i].resval.rpoint);
    polygon[i].rbnext = i + 1 < 4 ? &polygon[i + 1] : nullptr;
  }
  Selection selection;
  if (!selection.Select(L"CP", polygon)) return;
  for (AcDbObjectId id : selection.Members()) {
    ReadOpened<AcDbEntity> entity(id);
    if (!entity.get()) continue;
    const CString handle = AcadGfxGetHandleText(entity.get());
    const ElementError* error = FindElementError(handle, modelErrors);
    if (error && !FindElementError(handle, found)) found.push_back(*error);
  }
}

void LayoutResult::Check(AcDbObjectId blockId, const std::vector<ElementError>* modelErrors, CProgressDlg* progress,
                         int mode, const ScanExclusions* exclusions) {
  AnalysisEngine& engine = GetAnalysisEngine();
  AcDbDatabase* database = WorkingDatabase();
  if (!engine.GetCommands() || !database) return;
  try {
    const AcDbObjectId spaceId = blockId.isNull() ? database->currentSpaceId() : blockId;
    std::vector<AcDbObjectId> viewports;
    int counted = 0;
    // Read once for the count here and the engine's walk.
    std::optional<SpaceEntities> entities;
    {
      ReadOpened<AcDbBlockTableRecord> space(spaceId);
      if (!space.get()) return;
      const std::vector<AcDbObjectId>& ids = entities.emplace(*space.get()).Ids();
      ClassTally tally(*entities);
      PerClass<CountedAs> roles;
      for (std::size_t position = 0; position < ids.size(); ++position) {
        const AcDbObjectId id = ids[position];
        // Entities are counted by the class the drawing names them by, without making them (the
        // walk reads most from the groups the file holds); only watermarks and entities that
        // exclusions may leave out are opened.
        const AcRxClass* cls = entities->ClassAt(position);
        const CountedAs role = roles.Of(cls, RoleOf);
        if (role == CountedAs::kSkipped) continue;
        if (role == CountedAs::kViewport) {
          viewports.push_back(id);
          continue;
        }
        const bool watermark = role == CountedAs::kWatermark;
        if (watermark || exclusions) {
          ReadOpened<AcDbEntity> entity(id);
          if (!entity.get()) continue;
          if (watermark) {
            WatermarkRecord record;
            if (const WatermarkStateReader& reader = GetWatermarkStateReader())
              reader(*entity.get(), record.state, record.data);
            watermarks.push_back(record);
            continue;
          }
          if (ExcludedFromCount(*entity.get(), *exclusions)) continue;
        }
        tally.Count(cls, id.handle());
        ++counted;
      }
    }
    entityCount = counted;
    viewportCount = static_cast<int>(viewports.size());
    if (progress && counted > kProgressThreshold) progress->SetRange(counted);

    if (modelErrors) {
      const std::size_t own = OwnViewport(viewports);
      if (own < viewports.size()) --viewportCount;
      for (std::size_t i = 0; i < viewports.size(); ++i) {
        if (i == own) continue;
        ReadOpened<AcDbViewport> viewport(viewports[i]);
        if (!viewport.get()) continue;
        const std::vector<CString> frozen = FrozenLayerNames(*viewport.get());
        std::vector<ElementError> seen;
        ScanThroughViewport(viewport.get(), *modelErrors, seen, mode);
        for (const ElementError& error : seen) {
          if (std::find(frozen.begin(), frozen.end(), error.layer.get()) != frozen.end()) continue;
          if (!FindElementError(error.Handle(), viewportElementErrors)) viewportElementErrors.push_back(error);
        }
      }
    } else {
      // Nobody writes the standard while its settings are checked.
      const StandardVersionsReadOnce versions;
      faultyLayerCount = QuickCheckLayers(database, nullptr, faultyLayers, layerCount);
      faultyLinetypeCount = QuickCheckLinetypes(database, nullptr, faultyLinetypes, linetypeCount);
      faultyTextStyleCount = QuickCheckTextStyles(database, nullptr, faultyTextStyles, textStyleCount);
      faultyDimStyleCount = QuickCheckDimStyles(database, nullptr, faultyDimStyles, dimStyleCount);
      faultyMleaderStyleCount = QuickCheckMLeaderStyles(database, nullptr, faultyMleaderStyles, mleaderStyleCount);
      if (faultyMleaderStyleCount == kUnreadableTable) mleaderStyleCount = 0;
    }

    engine.ResetUnsupported();
    engine.ScanBlockTableRecord(database, blockId, elementErrors, exclusions, true, std::move(entities));
    unsupportedClasses = engine.unsupportedClasses;
    conformingCount = entityCount - static_cast<int>(elementErrors.size());
  } catch (const std::exception&) {
    ShowCorruptFileMessage();
  }
}

QuickCheckReport BuildQuickCheckReport(const LayoutResult& layout, int unsupportedCount) {
  const CString plusLine(L'+', 46);
  const CString dashLine(L'-', 50);
  QuickCheckReport report;
  CString& labels = report.labels;
  CString& values = report.values;
  labels = L"File Name :" + AcadGfxGetCurrentDocumentName(false) + L"\r\n" + plusLine + L"\r\n";
  CString lineweightMessage;
  if (!CheckLwDefault(&lineweightMessage)) {
    labels += lineweightMessage + L"\r\n" + plusLine + L"\r\n";
    values += L"\r\n\r\n";
  }
  labels += layout.isModelSpace ? L"Model space report" : L"Paper space report";
  labels += L"\r\n" + plusLine + L"\r\nGLOBAL SETTINGS\r\n" + dashLine + L"\r\n";
  values += L"\r\n\r\n\r\n\r\n\r\n\r\n";
  const std::pair<const wchar_t*, int> counts[] = {{L"Number of faulty layers", layout.faultyLayerCount},
                                                   {L"Number of faulty line types", layout.faultyLinetypeCount},
                                                   {L"Number of faulty text styles", layout.faultyTextStyleCount},
                                                   {L"Number of faulty dimension styles", layout.faultyDimStyleCount}};
  for (const auto& [label, count] : counts) {
    labels += CString(label) + L"\r\n";
    values += CountText(count) + L"\r\n";
  }
  labels += plusLine + L"\r\n\r\n";

  CString tableNames;
  for (const CString& name : GetAnalysisEngine().SessionFeatureTableNames()) {
    if (!tableNames.IsEmpty()) tableNames += L", ";
    tableNames += name;
  }
  const int percent = layout.entityCount > 0
                          ? static_cast<int>(static_cast<long long>(layout.conformingCount) * 100 / layout.entityCount)
                          : 100;
  report.conformance.Format(
      L"QuickCheck to '%s': \n%d of %d conforming feature.\nOverall conformance to standard: %d%%",
      tableNames.GetString(), layout.conformingCount, layout.entityCount, percent);
  if (unsupportedCount > 0) {
    report.unsupported.Format(L"Unsupported entites found(included in total count): %d.", unsupportedCount);
    // Name every class set aside, so a drawing of proxies cannot pass as conforming unseen.
    CString classes;
    for (const auto& [className, count] : layout.unsupportedClasses) {
      if (!classes.IsEmpty()) classes += L", ";
      classes.AppendFormat(L"%s: %d", className.GetString(), count);
    }
    if (!classes.IsEmpty()) report.unsupported += L"\n" + classes;
  }
  if (!layout.isModelSpace)
    report.viewport.Format(L"Unconformed model space features in %d viewports  : %d", layout.viewportCount,
                           static_cast<int>(layout.viewportElementErrors.size()));
  return report;
}

int LayoutResult::FormatReport(int unsupportedCount) const {
  const QuickCheckReport report = BuildQuickCheckReport(*this, unsupportedCount);
  // The figures also stay on the command line, so a run's log keeps them.
  for (const CString* text : {&report.conformance, &report.unsupported, &report.viewport})
    if (!text->IsEmpty()) acutPrintf(L"\n%s", text->GetString());
  acutPrintf(L"\n");
  CAcadQuickCheckDialog dialog;
  dialog.SetReport(report);
  return static_cast<int>(dialog.DoModal());
}
