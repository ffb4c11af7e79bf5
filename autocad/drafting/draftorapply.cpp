// Drafting with a feature or applying it to the selected entities.
#include <exception>

#include "autocad/common/acadgfxselection.h"
#include "autocad/common/commands.h"
#include "autocad/symbology/symbology.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/lisp/lispquote.h"
#include "platform/ui/msgbox.h"
#include "qvslib/src/ftm/elementclass.h"
#include "qvslib/src/ftm/feature.h"

namespace {

// The document of the working database locked for writing while the holder lives.
class WorkingDocumentLock {
 public:
  WorkingDocumentLock() : document_(acDocManager->document(acdbHostApplicationServices()->workingDatabase())) {
    if (document_ && acDocManager->lockDocument(document_, AcAp::kWrite, nullptr, nullptr, false) != Acad::eOk)
      document_ = nullptr;
  }
  ~WorkingDocumentLock() {
    if (document_) acDocManager->unlockDocument(document_);
  }
  WorkingDocumentLock(const WorkingDocumentLock&) = delete;
  WorkingDocumentLock& operator=(const WorkingDocumentLock&) = delete;

 private:
  AcApDocument* document_;
};

}  // namespace

AcDbObjectIdArray Feature::FilterCompatibleEntities(const AcDbObjectIdArray& ids) const {
  ICommands* const commands = HostCommandsOf(*this);
  AcDbObjectIdArray compatible;
  const int featureClass = LookupElementClass(Symbology.rec.elm.iType);
  const bool shapeAsLinear = commands && commands->state.elementMatchMode != 0;
  for (AcDbObjectId id : ids) {
    AcDbEntity* entity = nullptr;
    if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk) continue;
    ::Symbology read;
    try {
      read.ReadFromEntity(entity);
    } catch (const std::exception&) {
      entity->close();
      break;
    }
    entity->close();
    if (ElementClassesCompatible(LookupElementClass(read.record.elm.iType), featureClass, shapeAsLinear))
      compatible.append(id);
  }
  return compatible;
}

bool Feature::ApplyToEntities(const AcDbObjectIdArray& ids) const {
  try {
    WorkingDocumentLock lock;
    const DrawingScaleFacts scale = ProcessDrawingScale();
    FeatureSymbology scaled = Symbology;
    if (scaled.iElementClass != FEATURETYPE_DIMENSION) ScaleSymbologyRecord(&scaled.rec, scale.currentScale, true);
    AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    bool allApplied = true;
    for (AcDbObjectId id : ids) {
      AcDbEntity* entity = nullptr;
      if (acdbOpenAcDbEntity(entity, id, AcDb::kForWrite) != Acad::eOk) {
        allApplied = false;
        continue;
      }
      ::Symbology target;
      if (target.ApplyToEntity(&scaled, &entity, scale.currentScale, &GlobalCommands, &scale, database) != 0)
        allApplied = false;
    }
    return allApplied;
  } catch (const std::exception&) {
    return false;
  }
}

bool Feature::DraftOrApplyToSelection(bool ask) {
  ICommands* const commands = HostCommandsOf(*this);
  const std::vector<AcDbObjectId> picked = AcadGfxGetCurrentSelectionSet();
  const AcDbObjectIdArray selected(picked.begin(), picked.end());
  if (selected.empty()) {
    RegenerateKeyins();
    const CString leaderStyle = TextOf(Symbology.rec.elm.leader.cDimStyleNameA);
    if (Symbology.iElementClass == FEATURETYPE_LEADER && Symbology.Check(bCheckLeaderDimStyle) != 0 && commands) {
      commands->EnsureDimStyle(leaderStyle);
      const std::wstring restore =
          L"(command \"dimstyle\" \"restore\" " + nw::lisp::quoteString(std::wstring_view(leaderStyle)) + L")\n";
      commands->SendCommandString(CString(restore.c_str()));
    }
    return RunKeyins();
  }
  const AcDbObjectIdArray compatible = FilterCompatibleEntities(selected);
  CString message;
  if (compatible.empty()) {
    message.Format(L"None of selected elements(%d) is compatible with choosen feature!!!", selected.length());
    MessageBoxW(nullptr, message, L"Normwright", MB_OK);
    return false;
  }
  if (ask) {
    message.Format(L"Do you want to apply feature attributes to selected elements(%d) ?", compatible.length());
    if (MessageBoxW(nullptr, message, L"Normwright", MB_YESNO) != IDYES) return false;
  }
  ApplyToEntities(compatible);
  acDocManager->sendStringToExecute(acDocManager->curDocument(), L"(command \"_regenall\")\n", true, true, true);
  return false;
}
