#include "autocad/tools/toolsdisplay.h"

#include <set>

#include "autocad/common/acadgfxgeometry.h"
#include "autocad/common/acadgfxselection.h"
#include "autocad/common/acadgfxsupport.h"
#include "autocad/common/editorsavewatch.h"
#include "autocad/scan/drawingscalestate.h"
#include "autocad/standards/standardsdocs.h"
#include "autocad/symbology/symbology.h"
#include "autocad/tools/databasereactorpause.h"
#include "autocad/tools/displayoptions.h"
#include "platform/cad/aced.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/acedads.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbsymtb.h"
#include "qvslib/src/ftm/feature.h"

namespace {

std::unique_ptr<ToolsDisplay>& InstanceReference() {
  static std::unique_ptr<ToolsDisplay> instance;
  return instance;
}

// The current document locked for write until the scope ends.
class CurrentDocumentLock {
 public:
  CurrentDocumentLock() : document_(acDocManager->curDocument()) {
    granted_ = document_ != nullptr && acDocManager->lockDocument(document_) == Acad::eOk;
  }
  ~CurrentDocumentLock() {
    if (granted_) acDocManager->unlockDocument(document_);
  }
  CurrentDocumentLock(const CurrentDocumentLock&) = delete;
  CurrentDocumentLock& operator=(const CurrentDocumentLock&) = delete;
  bool granted() const { return granted_; }

 private:
  AcApDocument* document_;
  bool granted_ = false;
};

bool MatchesOneOf(const AcDbEntity* entity, const std::vector<Feature*>& features) {
  Symbology symbology;
  symbology.ReadFromEntity(entity);
  DrawingScaleState& scaleState = GetDrawingScaleState();
  const double scale = scaleState.CurrentScale();
  const CString matched = scaleState.MatchedScalesText();
  const wchar_t* scaleList = matched.IsEmpty() ? nullptr : matched.GetString();
  for (const Feature* feature : features)
    if (feature != nullptr &&
        symbology.CompareWithFeature(&feature->Symbology, scale, scaleList, nullptr, 0, 0, nullptr, 1) == 1)
      return true;
  return false;
}

// The display operation of one element (open for write); true when it succeeded or had nothing
// to do. The pickfirst helpers close the entity when they succeed. Only elements the filter hid
// itself are shown again: an element the user made invisible stays so, as the drawing is saved.
bool ApplyMode(int mode, AcDbEntity*& entity, const std::vector<Feature*>& features,
               ToolsDisplay::HiddenElements& hiddenByFilter) {
  const auto visible = [&entity, &hiddenByFilter](bool shown) {
    const bool wasVisible = entity->visibility() == AcDb::kVisible;
    if (shown == wasVisible) return true;
    const ToolsDisplay::HiddenElement id{entity->database(), entity->objectId().handle()};
    if (shown && hiddenByFilter.erase(id) == 0) return true;
    if (entity->setVisibility(shown ? AcDb::kVisible : AcDb::kInvisible, true) != Acad::eOk) return false;
    if (!shown) hiddenByFilter.insert(id);
    return true;
  };
  switch (mode) {
    case ToolsDisplay::kShowAll:
      return visible(true);
    case ToolsDisplay::kHideAll:
      return visible(false);
    case ToolsDisplay::kDisplayChosen:
      return visible(MatchesOneOf(entity, features));
    case ToolsDisplay::kHideChosen:
      return visible(!MatchesOneOf(entity, features));
    case ToolsDisplay::kSelectChosen:
    case ToolsDisplay::kDeselectChosen: {
      if (!MatchesOneOf(entity, features)) return true;
      const int status = mode == ToolsDisplay::kSelectChosen ? AcadGfxAddToImpliedSelection(entity)
                                                             : AcadGfxRemoveFromImpliedSelection(entity);
      if (status != 0) return false;
      entity = nullptr;  // closed by the selection helper
      return true;
    }
    default:
      return true;
  }
}

// The remembered element open for read; null when its document is gone (the element is then
// forgotten) or it cannot be opened.
AcDbEntity* OpenRemembered(CString& documentPath, CString& handleText) {
  AcApDocument* document = FindDocumentByFileName(documentPath);
  if (document == nullptr || document->database() == nullptr) {
    documentPath.Empty();
    handleText.Empty();
    return nullptr;
  }
  AcDbObjectId id;
  if (document->database()->getAcDbObjectId(id, false, AcDbHandle(handleText.GetString())) != Acad::eOk) return nullptr;
  AcDbEntity* entity = nullptr;
  if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk) return nullptr;
  return entity;
}

}  // namespace


// The elements the filter hides are written as the user left them.
ToolsDisplay::ToolsDisplay()
    : saveWatch_(std::make_unique<EditorSaveWatch>(
          [this](AcDbDatabase* database) { SetHiddenShownForSave(database, true); },
          [this](AcDbDatabase* database, bool) { SetHiddenShownForSave(database, false); })) {}

ToolsDisplay::~ToolsDisplay() = default;

void ToolsDisplay::SetHiddenShownForSave(AcDbDatabase* database, bool shown) {
  if (database == nullptr) return;
  // The save's own showing and hiding is no step of the user's to undo.
  DatabaseReactorPause pause;
  acadgfx::UndoRecordingOff undoOff(database);
  for (const auto& [owner, handle] : hiddenByFilter_) {
    AcDbObjectId id;
    if (owner != database || database->getAcDbObjectId(id, false, handle) != Acad::eOk) continue;
    AcDbEntity* entity = nullptr;
    if (acdbOpenAcDbEntity(entity, id, AcDb::kForWrite) != Acad::eOk) continue;
    entity->setVisibility(shown ? AcDb::kVisible : AcDb::kInvisible, true);
    entity->close();
  }
}

ToolsDisplay* ToolsDisplay::Instance() {
  auto& instance = InstanceReference();
  if (!instance) instance.reset(new ToolsDisplay());
  return instance.get();
}

void ToolsDisplay::ReleaseInstance() {
  auto& instance = InstanceReference();
  if (!instance) return;
  instance->Reset();
  instance.reset();
}

void ToolsDisplay::SetHighlighted(const CString& documentPath, const CString& handleText) {
  if (!documentPath_.IsEmpty()) {
    if (AcDbEntity* previous = OpenRemembered(documentPath_, handleText_)) {
      previous->unhighlight();
      previous->close();
    }
  }
  documentPath_ = documentPath;
  handleText_ = handleText;
  highlightPhase_ = 1;
  ToggleHighlight(true);
}

void ToolsDisplay::ToggleHighlight(bool zoom) {
  if (documentPath_.IsEmpty()) return;
  AcDbEntity* entity = OpenRemembered(documentPath_, handleText_);
  if (entity == nullptr) return;
  acadgfx::UndoRecordingOff undoOff(entity->database());
  if (zoom) AcadGfxZoomToEntity(entity, DisplayZoomFactor(GetDisplayOptions().zoomFactor), nullptr);
  const DisplayOptions& options = GetDisplayOptions();
  if (highlightPhase_ != 0) {
    if (options.select) entity->highlight();
  } else if (options.select && options.flash) {
    entity->unhighlight();
  }
  highlightPhase_ = highlightPhase_ != 0 ? 0 : 1;
  entity->close();
  acedUpdateDisplay();
}

void ToolsDisplay::Reset() {
  if (highlightPhase_ == 0) ToggleHighlight(false);
  documentPath_.Empty();
  handleText_.Empty();
}

int ToolsDisplay::SelectByFeatures(int mode, const std::vector<Feature*>* features) {
  CurrentDocumentLock lock;
  if (!lock.granted()) return 0;
  AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
  if (database == nullptr) return 1;
  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, database->currentSpaceId(), AcDb::kForRead) != Acad::eOk) return 1;
  AcDbBlockTableRecordIterator* iterator = nullptr;
  space->newIterator(iterator);
  std::unique_ptr<AcDbBlockTableRecordIterator> walk(iterator);
  space->close();
  const std::vector<Feature*> none;
  const std::vector<Feature*>& chosen = features != nullptr ? *features : none;
  // Selecting changes the selection, not the element: those modes read it only.
  const bool selecting = mode == kSelectChosen || mode == kDeselectChosen;
  bool lastSucceeded = true;
  for (; walk && !walk->done(); walk->step()) {
    AcDbEntity* entity = nullptr;
    if (walk->getEntity(entity, selecting ? AcDb::kForRead : AcDb::kForWrite) != Acad::eOk) continue;
    lastSucceeded = ApplyMode(mode, entity, chosen, hiddenByFilter_);
    if (entity != nullptr) entity->close();
  }
  if (lastSucceeded) acedUpdateDisplay();
  return 1;
}

int ToolsDisplay::SelectAllToPickfirst() {
  ads_name all = {0, 0};
  if (acedSSGet(L"A", nullptr, nullptr, nullptr, all) == RTNORM) {
    acedSSSetFirst(all, nullptr);
    acedSSFree(all);
  }
  acedUpdateDisplay();
  return 1;
}

int ToolsDisplay::ClearPickfirst() {
  if (!AcadGfxClearImpliedSelection()) return 0;
  acedUpdateDisplay();
  return 1;
}
