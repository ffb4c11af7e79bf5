/*
 * Follows a command from start to end through the editor's events and acts on what it drew. Arm
 * and the two watches note the newest entity and set the state to Watching; OnCommandStart then
 * marks the feature's command as begun, and OnCommandEvent settles the outcome. After an executed
 * feature command, FinishFeatureCommand walks on from the noted entity and hands what it finds to
 * ApplyFeatureToEntity. The feature and the watches share state_ and lastEntity_, so the latest
 * one set up decides both.
 */
#include "autocad/paletteset/draftingtracker.h"

#include <exception>

#include "autocad/common/commands.h"
#include "autocad/common/scaledbitmaps.h"
#include "autocad/conform/featurepreviewfolders.h"
#include "autocad/symbology/symbology.h"
#include "autocad/symbology/symbologyenvironment.h"
#include "platform/cad/acdbads.h"
#include "platform/cad/aced.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbents.h"
#include "platform/ui/wnd.h"
#include "qvslib/src/ftm/elementclass.h"
#include "qvslib/src/ftm/feature.h"
#include "qvslib/src/ftm/featuretable.h"

DraftingCommandTracker GlobalDraftingTracker;

namespace {

constexpr const wchar_t* kInsertCommand = L"-insert";
constexpr const wchar_t* kSetCursor = L"SETCURSOR";
constexpr int kApplyNoDrawingScale = 1;

// The pair (0, 0) stands for no entity.
bool IsEmpty(const ads_name name) { return name[0] == 0 && name[1] == 0; }
bool SameName(const ads_name a, const ads_name b) { return a[0] == b[0] && a[1] == b[1]; }
void Clear(ads_name name) { name[0] = name[1] = 0; }

// The drawing's last entity; empty when it has none or the name names no object.
void ReadLastEntity(ads_name name) {
  AcDbObjectId id;
  if (acdbEntLast(name) != RTNORM || acdbGetObjectId(id, name) != Acad::eOk) Clear(name);
}

CString WithoutLeadingUnderscores(CString text) {
  text.TrimLeft(L'_');
  return text;
}

// The command the feature drafts with: the last item of its list.
CString FeatureCommand(const FeatureSymbology& record) {
  // `_LAYER;_PLINE` gives `PLINE`. A list that ends in a semicolon gives an empty text, which the
  // callers take as no command.
  CString command = TextOf(record.cDraftCommandA);
  if (const int separator = command.ReverseFind(L';'); separator >= 0) command = command.Mid(separator + 1);
  return WithoutLeadingUnderscores(command);
}

}  // namespace

AcDbText* AsText(AcDbObject* object) { return AcDbText::cast(object); }
AcDbMText* AsMText(AcDbObject* object) { return AcDbMText::cast(object); }
AcDbDimension* AsDimension(AcDbObject* object) { return AcDbDimension::cast(object); }

// The record exists from here on and is later only overwritten, so the other methods use it
// without a null check.
DraftingCommandTracker::DraftingCommandTracker() : featureRecord_(std::make_unique<FeatureSymbology>()) {}

// The plug-in takes the cursor away at unload (RestoreCursor); by then the platform may be gone.
DraftingCommandTracker::~DraftingCommandTracker() = default;

void DraftingCommandTracker::RememberLastEntity() { ReadLastEntity(lastEntity_); }

bool DraftingCommandTracker::Arm(const FeatureSymbology& record, const Feature* feature, const FeatureTable* table) {
  RememberLastEntity();
  *featureRecord_ = record;
  state_ = State::Watching;
  featureCommandStarted_ = false;
  if (cursor_ != nullptr) RestoreCursor();
  if (feature == nullptr || table == nullptr) return true;
  CString bitmap;
  if (LookupElementClass(record.rec.elm.iType) != FEATURETYPE_CELL)
    bitmap = !feature->IconName.IsEmpty()
                 ? feature->IconName
                 : GetFeaturePreviewPath(feature->Id, table->GetDataSourceName(), table->GetName());
  SetFeatureCursor(bitmap);
  return true;
}

bool DraftingCommandTracker::WatchInsert(const CString& blockName, InsertCallback callback) {
  try {
    RememberLastEntity();
    watchedCommand_ = kInsertCommand;
    state_ = State::Watching;
    // There is one slot for this kind of watch: a second call before the insert ends replaces the
    // block name and the callback.
    insertWatchPending_ = true;
    insertBlockName_ = blockName;
    insertCallback_ = std::move(callback);
    if (cursor_ != nullptr) RestoreCursor();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool DraftingCommandTracker::WatchWatermarkInsert(const watermarkDataContainer& data, WatermarkCallback callback) {
  try {
    RememberLastEntity();
    watchedCommand_ = kInsertCommand;
    state_ = State::Watching;
    // This watch can be pending together with that of WatchInsert; the next `-insert` then ends
    // both.
    watermarkWatchPending_ = true;
    // A copy, so the caller's data need not outlive the call.
    watermarkData_ = std::make_unique<watermarkDataContainer>(data);
    watermarkCallback_ = std::move(callback);
    if (cursor_ != nullptr) RestoreCursor();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void DraftingCommandTracker::StopWatchingWatermarkInsert() {
  if (!watermarkWatchPending_) return;
  watermarkWatchPending_ = false;
  watermarkCallback_ = nullptr;
  watermarkData_.reset();
  // A pending WatchInsert still needs the watched command and the state.
  if (insertWatchPending_) return;
  watchedCommand_.Empty();
  state_ = State::Idle;
}

void DraftingCommandTracker::Disarm() {
  *featureRecord_ = FeatureSymbology();
  featureCommandStarted_ = false;
  RestoreCursor();
  if (watchedCommand_.IsEmpty()) state_ = State::Idle;
}

void DraftingCommandTracker::OnCommandStart(const CString& commandName) {
  if (state_ != State::Watching) return;
  // The flag is only set here, not cleared, so another command starting in between does not undo
  // it.
  const CString command = FeatureCommand(*featureRecord_);
  if (!command.IsEmpty() && command.CompareNoCase(WithoutLeadingUnderscores(commandName)) == 0)
    featureCommandStarted_ = true;
}

bool DraftingCommandTracker::OnCommandEvent(const CString& commandName, const CString& status) {
  if (state_ != State::Watching) return false;
  // The watched insert is tested first, so it takes the event even if the armed feature drafts
  // with `-insert` too.
  if (!watchedCommand_.IsEmpty() && commandName.CompareNoCase(watchedCommand_) == 0) {
    state_ = State::Executed;
    // The watch is over: a later "-insert" is the drafter's own, not a watched one.
    watchedCommand_.Empty();
    if (watermarkWatchPending_) {
      watermarkWatchPending_ = false;
      const WatermarkCallback callback = std::move(watermarkCallback_);
      watermarkCallback_ = nullptr;
      if (callback) callback(watermarkData_ ? *watermarkData_ : watermarkDataContainer(), status);
    }
    if (insertWatchPending_) {
      insertWatchPending_ = false;
      // The callback is moved to a local and the members are cleared before the call, so a
      // WatchInsert made from inside the callback keeps its own name and callback and does not
      // replace the function that is running.
      const InsertCallback callback = std::move(insertCallback_);
      insertCallback_ = nullptr;
      const CString blockName = insertBlockName_;
      insertBlockName_.Empty();
      if (callback) callback(blockName, status);
    }
    return true;
  }
  CString upper = status;
  upper.MakeUpper();
  const CString command = FeatureCommand(*featureRecord_);
  if (command.IsEmpty() || command.CompareNoCase(WithoutLeadingUnderscores(commandName)) != 0) return false;
  // The end of a command that was running before arming.
  if (!featureCommandStarted_) return false;
  if (upper == L"CANCEL") {
    state_ = State::Cancelled;
    RestoreCursor();
    return true;
  }
  if (upper == L"FAILED") {
    state_ = State::Failed;
    RestoreCursor();
    return true;
  }
  if (upper == L"EXECUTED") {
    state_ = State::Executed;
    // False when the command ended with the same last entity as at arming; the state is Executed
    // all the same.
    const bool applied = FinishFeatureCommand();
    RestoreCursor();
    return applied;
  }
  return false;
}

bool DraftingCommandTracker::FinishFeatureCommand() {
  ads_name current;
  ReadLastEntity(current);
  if (SameName(current, lastEntity_)) return false;
  // One scaled record for every entity of this command end.
  auto scaled = std::make_unique<FeatureSymbology>(*featureRecord_);
  if (scaled->iElementClass != FEATURETYPE_DIMENSION)
    ScaleSymbologyRecord(&scaled->rec, ProcessDrawingScale().currentScale, true);
  // With A noted at arming and B and C drawn since, the walk from A gives B, then C, and stops. If
  // the drawing was empty at arming, the null argument makes acdbEntNext start at the first
  // entity.
  ads_name at = {lastEntity_[0], lastEntity_[1]};
  ads_name next;
  bool stepped = false;
  while (acdbEntNext(IsEmpty(at) ? nullptr : at, next) == RTNORM) {
    stepped = true;
    AcDbObjectId id;
    if (acdbGetObjectId(id, next) == Acad::eOk) ApplyFeatureToEntity(id, *scaled);
    at[0] = next[0];
    at[1] = next[1];
  }
  if (!stepped && !IsEmpty(lastEntity_)) {
    // The entity of arming is gone: the newest one stands for what the command made.
    AcDbObjectId id;
    if (!IsEmpty(current) && acdbGetObjectId(id, current) == Acad::eOk) ApplyFeatureToEntity(id, *scaled);
  }
  return true;
}

void DraftingCommandTracker::ApplyFeatureToEntity(AcDbObjectId id, const FeatureSymbology& scaled) {
  AcDbEntity* entity = nullptr;
  if (acdbOpenAcDbEntity(entity, id, AcDb::kForWrite) != Acad::eOk) return;
  const DrawingScaleFacts facts = ProcessDrawingScale();
  // The tests below read the armed record; the scaled copy is what gets applied.
  const int featureClass = featureRecord_->iElementClass;
  bool receives = AcDbLeader::cast(entity) != nullptr || AcDbMLeader::cast(entity) != nullptr;
  if (!receives && (AsText(entity) != nullptr || AsMText(entity) != nullptr))
    receives = featureClass == FEATURETYPE_TEXT &&
               (facts.followAnnotationScale || featureRecord_->rec.elm.text.iNoDrawingScale == kApplyNoDrawingScale ||
                featureRecord_->Check(bCheckFont) != 0);
  else if (!receives && AsDimension(entity) != nullptr)
    receives = featureClass == FEATURETYPE_DIMENSION &&
               (facts.followAnnotationScale || featureRecord_->Check(bCheckDimFont) != 0);
  // The entity is open for write, so it must be closed on this path too, or later attempts to open
  // it would fail.
  if (!receives) {
    entity->close();
    return;
  }
  Symbology symbology;
  // Closes the entity (or the one that replaced it).
  symbology.ApplyToEntity(&scaled, &entity, facts.currentScale, &GlobalCommands, &facts,
                          acdbHostApplicationServices()->workingDatabase());
}

void DraftingCommandTracker::SetFeatureCursor(const CString& bitmapPath) {
  if (!useCustomCursor) return;
  const HCURSOR cursor = CreateCursorFromBitmap(bitmapPath);
  if (cursor == nullptr) return;
  // The shown cursor has to go first: overwriting cursor_ would lose the handle that RestoreCursor
  // destroys.
  if (cursor_ != nullptr) RestoreCursor();
  cursor_ = cursor;
  CWnd* view = acedGetAcadDwgView();
  // The override is given the address of cursor_, so cursor_ must be set before the registration,
  // and RestoreCursor must unregister before it destroys the cursor.
  cursorOverride_ = CursorOverride{view != nullptr ? view->GetSafeHwnd() : nullptr, WM_MOUSEMOVE, kSetCursor, &cursor_};
  RegisterCursorOverride(cursorOverride_);
}

void DraftingCommandTracker::RestoreCursor() {
  if (cursor_ == nullptr) return;
  try {
    UnregisterCursorOverride(cursorOverride_);
    cursorOverride_ = CursorOverride{};
    DestroyCursor(cursor_);
  } catch (...) {
  }
  // Stands after the try block, so the cursor counts as taken away even when a step above threw.
  cursor_ = nullptr;
}
