/*
 * Steps a dialog through a list of drawing entities, showing what each one is, zooming to it,
 * blinking it and optionally hiding the rest of its space. Buttons and zoom changes all end in
 * ShowElement, which sets the current position that the timer's Blink then reads. Blink and the
 * display filter change visibility through SetVisibility, which notes the earlier state in a map;
 * RestoreVisibility and the save callbacks work from that map. The id list must be filled before
 * the window is made, because OnInitDialog takes its count from it. RestoreDisplay must run before
 * the window goes, since it stops the timer and gives the entities their visibility back.
 */
#include "autocad/tools/dwgentviewer.h"

#include <algorithm>
#include <memory>

#include "autocad/common/acadgfxgeometry.h"
#include "autocad/common/acadgfxselection.h"
#include "autocad/common/acadgfxsupport.h"
#include "autocad/common/commands.h"
#include "autocad/common/editorsavewatch.h"
#include "autocad/symbology/symbology.h"
#include "autocad/tools/databasereactorpause.h"
#include "platform/cad/aced.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/acedads.h"
#include "platform/cad/acutads.h"
#include "platform/cad/dbsymtb.h"
#include "platform/ui/ddx.h"
#include "platform/ui/templateregistry.h"
#include "qvslib/src/ftm/feature.h"

namespace {

using Viewer = CDwgEntViewer;

constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
// The three radio buttons must stay together with WS_GROUP on the first: DDX_Radio walks the group
// from kAllEntities and turns the checked button into an index from 0 to 2.
constexpr nw::ui::ControlTemplate kControls[] = {
    {Viewer::kTotalText, L"Static", L"TOTAL ENTITIES :", SS_LEFT, 10, 8, 190, 8},
    {-1, L"Static", L"Current Index", SS_CENTER, 72, 22, 60, 8},
    {Viewer::kFirst, L"Button", L"First", kPush, 7, 32, 36, 14},
    {Viewer::kPrevious, L"Button", L"Previous", kPush, 47, 32, 36, 14},
    {Viewer::kPosition, L"Edit", L"", ES_CENTER | ES_READONLY | WS_BORDER, 87, 32, 29, 14},
    {Viewer::kNext, L"Button", L"Next", kPush, 120, 32, 36, 14},
    {Viewer::kLast, L"Button", L"Last", kPush, 160, 32, 36, 14},
    {-1, L"Static", L"Current Symbology", SS_LEFT, 11, 51, 100, 8},
    {Viewer::kSymbology, L"Edit", L"", ES_MULTILINE | ES_READONLY | WS_BORDER | WS_VSCROLL, 7, 59, 195, 29},
    {-1, L"Button", L"Display", BS_GROUPBOX, 0, 96, 203, 50},
    {Viewer::kAllEntities, L"Button", L"All Entities", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 7, 106, 140, 10},
    {Viewer::kOnlyListed, L"Button", L"Only Matched Entities", BS_AUTORADIOBUTTON, 7, 119, 140, 10},
    {Viewer::kOnlyOthers, L"Button", L"Only Non Matched Entities", BS_AUTORADIOBUTTON, 7, 132, 140, 10},
    {Viewer::kZoomIn, L"Button", L"Zoom In", kPush, 160, 103, 40, 14},
    {Viewer::kZoomOut, L"Button", L"Zoom Out", kPush, 160, 119, 40, 14},
    {Viewer::kTransparent, L"Button", L"Transparent Display", BS_AUTOCHECKBOX | WS_TABSTOP, 20, 147, 120, 10},
};
constexpr nw::ui::DialogTemplate kTemplate{Viewer::kTemplateId, L"", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT,
                                           0, 0, 210, 166, kControls};
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kTemplate, nw::ui::windowAsOpened<CDwgEntViewer>);

constexpr int kKeyinPrecision = 3;

void Enable(CWnd& dialog, int id, bool enable) {
  if (CWnd* control = dialog.GetDlgItem(id)) control->EnableWindow(enable ? TRUE : FALSE);
}

// The key-in text of what the entity is; empty for an element type without a feature class.
CString KeyinTextOf(const AcDbEntity* entity) {
  // The entity is only read here. Its symbology record is put into a temporary Feature, whose
  // generated key-ins are the result, so nothing is kept between calls.
  Symbology symbology;
  symbology.ReadFromEntity(entity);
  Feature feature;
  feature.SetSymbology(symbology.record);
  feature.Commands = &GlobalCommands;
  feature.IsBound = 1;
  feature.GenerateKeyins(kKeyinPrecision);
  feature.SetDefaultDraftCommand();
  feature.UpdateElementClass(true);
  return feature.Keyins;
}

// A linear search, run once for each entity of the space by the display filter: 1,000 entities
// against 200 ids can cost up to 200,000 comparisons.
bool Contains(const AcDbObjectIdArray& ids, AcDbObjectId id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Gives each entity the visibility `visibilities` holds for it (one that does not open is passed
// over); with `before`, notes the visibility it had.
void GiveVisibilities(const std::map<AcDbObjectId, AcDb::Visibility>& visibilities,
                      std::map<AcDbObjectId, AcDb::Visibility>* before = nullptr) {
  // The earlier visibility is noted before the new one is set; the other way round, `before` would
  // only repeat the new values. An entity that does not open gets no entry in `before`, so a later
  // pass over that map leaves it alone.
  for (const auto& [id, visibility] : visibilities) {
    AcDbEntity* entity = nullptr;
    if (acdbOpenAcDbEntity(entity, id, AcDb::kForWrite) != Acad::eOk) continue;
    if (before != nullptr) (*before)[id] = entity->visibility();
    entity->setVisibility(visibility, true);
    entity->close();
  }
}

}  // namespace

// The range entry for the filter buttons relies on the ids kAllEntities to kOnlyOthers being
// consecutive; OnFilterChosen relies on it too.
BEGIN_MESSAGE_MAP(CDwgEntViewer, CDialog)
  ON_BN_CLICKED(CDwgEntViewer::kFirst, &CDwgEntViewer::OnFirst)
  ON_BN_CLICKED(CDwgEntViewer::kPrevious, &CDwgEntViewer::OnPrevious)
  ON_BN_CLICKED(CDwgEntViewer::kNext, &CDwgEntViewer::OnNext)
  ON_BN_CLICKED(CDwgEntViewer::kLast, &CDwgEntViewer::OnLast)
  ON_BN_CLICKED(CDwgEntViewer::kZoomIn, &CDwgEntViewer::OnZoomIn)
  ON_BN_CLICKED(CDwgEntViewer::kZoomOut, &CDwgEntViewer::OnZoomOut)
  ON_CONTROL_RANGE(BN_CLICKED, CDwgEntViewer::kAllEntities, CDwgEntViewer::kOnlyOthers, &CDwgEntViewer::OnFilterChosen)
  ON_BN_CLICKED(CDwgEntViewer::kTransparent, &CDwgEntViewer::OnTransparent)
  ON_WM_TIMER()
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

HBRUSH CDwgEntViewer::OnCtlColor(CDC* dc, CWnd* control, UINT kind) {
  // The base class runs first and supplies the brush; the text colour is set afterwards so that it
  // has the last word. A null control counts as id 0 and keeps the default colour.
  const HBRUSH brush = CDialog::OnCtlColor(dc, control, kind);
  switch (control != nullptr ? control->GetDlgCtrlID() : 0) {
    case kTotalText:
    case kPosition:
    case kSymbology:
    case kAllEntities:
    case kOnlyListed:
    case kOnlyOthers: dc->SetTextColor(kTextColour); break;
    default: break;
  }
  return brush;
}

// Returns a reference to the one static pointer, so callers can assign through it as well as read
// it.
CDwgEntViewer*& FeatureTableEditorViewer() {
  static CDwgEntViewer* viewer = nullptr;
  return viewer;
}


// Defined here because the header only forward-declares EditorSaveWatch, and the unique_ptr needs
// the complete type to delete it.
CDwgEntViewer::~CDwgEntViewer() = default;

// The save callbacks capture this viewer. saveWatch_ is the last member declared, so it is
// destroyed first, while the visibility maps its callbacks use still exist. Without a current
// document, database stays null, and both Blink and the filter then do nothing to entities.
CDwgEntViewer::CDwgEntViewer(CWnd* parent)
    : CDialog(kTemplate, parent), saveWatch_(std::make_unique<EditorSaveWatch>(
          [this](AcDbDatabase* database) { ShowOwnVisibilityForSave(database, true); },
          [this](AcDbDatabase* database, bool) { ShowOwnVisibilityForSave(database, false); })) {
  AcApDocument* document = acDocManager->curDocument();
  if (document != nullptr && document->database() != nullptr) {
    database = document->database();
    space = database->currentSpaceId();
  }
}

// An index into kZoomFactors, not a factor: the starting level 4 gives 3.0. It must stay within 0
// to 9, because ZoomFactor indexes the array without a check.
int& CDwgEntViewer::ZoomLevel() {
  static int level = 4;
  return level;
}

void CDwgEntViewer::DoDataExchange(CDataExchange* dx) { DDX_Radio(dx, kAllEntities, displayFilter_); }

BOOL CDwgEntViewer::OnInitDialog() {
  CDialog::OnInitDialog();
  if (ids.empty()) return TRUE;
  // The total has to be set before ShowElement(1), whose range check would otherwise refuse
  // position 1. With an empty list neither this nor the blink timer is started.
  total_ = static_cast<int>(ids.size());
  ShowElement(1);
  SetTimer(kBlinkTimer, kBlinkPeriodMs);
  CString text;
  text.Format(L"Total elements : %d", total_);
  SetDlgItemText(kTotalText, text.GetString());
  return TRUE;
}

// The position, buttons and number change before the entity is opened, so one that does not open
// still becomes current and the user can step past it.
void CDwgEntViewer::ShowElement(int position) {
  if (position < 1 || position > total_) return;
  current_ = position;
  // All four buttons are enabled first, then each end turns off its own pair. With a single
  // element both tests hold and all four end up disabled.
  for (int id : {kFirst, kPrevious, kNext, kLast}) Enable(*this, id, true);
  if (position == 1) {
    Enable(*this, kFirst, false);
    Enable(*this, kPrevious, false);
  }
  if (position == total_) {
    Enable(*this, kNext, false);
    Enable(*this, kLast, false);
  }
  CString number;
  number.Format(L"%d", position);
  SetDlgItemText(kPosition, number.GetString());

  AcDbEntity* entity = nullptr;
  if (acdbOpenAcDbEntity(entity, ids[current_ - 1], AcDb::kForRead) != Acad::eOk) return;
  CString keyins = KeyinTextOf(entity);
  if (keyins.IsEmpty()) keyins = CString(L"Unsupported element type :") + entity->isA()->name();
  SetDlgItemText(kSymbology, keyins.GetString());
  // An exception from the zoom or the selection is swallowed so that control still reaches the
  // close below. When the selection call returns 0 the pointer is dropped and the entity is not
  // closed here.
  try {
    AcadGfxClearImpliedSelection();
    AcadGfxZoomToEntity(entity, ZoomFactor(), nullptr);
    if (AcadGfxAddToImpliedSelection(entity) == 0) entity = nullptr;
  } catch (const std::exception&) {
  }
  if (entity != nullptr) entity->close();
  // The next timer tick therefore starts with the unhighlight half of the blink.
  highlightPhase_ = true;
}

// The four handlers do no range check of their own: Previous at position 1 asks for 0, which
// ShowElement ignores.
void CDwgEntViewer::OnFirst() { ShowElement(1); }
void CDwgEntViewer::OnPrevious() { ShowElement(current_ - 1); }
void CDwgEntViewer::OnNext() { ShowElement(current_ + 1); }
void CDwgEntViewer::OnLast() { ShowElement(total_); }

void CDwgEntViewer::OnZoomIn() {
  Enable(*this, kZoomIn, true);
  Enable(*this, kZoomOut, true);
  // This is a reference to the shared level, so the change also applies to other viewers. Zooming
  // in lowers the index: from 4 to 3 the factor goes from 3.0 to 1.0. ShowElement is then run
  // again on the same element to apply it.
  int& level = ZoomLevel();
  if (level > 0) --level;
  if (level == 0) Enable(*this, kZoomIn, false);
  ShowElement(current_);
}

void CDwgEntViewer::OnZoomOut() {
  Enable(*this, kZoomIn, true);
  Enable(*this, kZoomOut, true);
  int& level = ZoomLevel();
  // The last index comes from the size of the factor table, 9 for its ten entries, so the limit
  // follows the table if it changes.
  const int last = static_cast<int>(kZoomFactors.size()) - 1;
  if (level < last) ++level;
  if (level == last) Enable(*this, kZoomOut, false);
  ShowElement(current_);
}

void CDwgEntViewer::OnTimer(UINT_PTR id) {
  if (id == kBlinkTimer) Blink();
}

void CDwgEntViewer::Blink() {
  // The viewer can outlive its drawing, so the database is checked against the open documents
  // before an id is used. The position check also stops ticks after RestoreDisplay has set it to
  // 0.
  if (current_ < 1 || current_ > total_ || database == nullptr || acDocManager->document(database) == nullptr) return;
  AcApDocument* document = acDocManager->curDocument();
  if (document == nullptr || acDocManager->lockDocument(document) != Acad::eOk) return;
  AcDbEntity* entity = nullptr;
  if (acdbOpenAcDbEntity(entity, ids[current_ - 1], AcDb::kForWrite) == Acad::eOk) {
    if (highlightPhase_) {
      entity->unhighlight();
      highlightPhase_ = false;
    } else {
      entity->highlight();
      highlightPhase_ = true;
    }
    // Each tick makes the current element visible, even when the filter or the user hid it.
    // SetVisibility has the earlier state noted, so it can still be given back.
    SetVisibility(*entity, true);
    entity->close();
    acedUpdateDisplay();
  }
  acDocManager->unlockDocument(document);
}

void CDwgEntViewer::OnFilterChosen(UINT id) {
  // Turns the button id into the filter index: kOnlyOthers, 4630, less kAllEntities, 4628, gives
  // 2.
  displayFilter_ = static_cast<int>(id) - kAllEntities;
  ApplyDisplayFilter();
}

void CDwgEntViewer::SetVisibility(AcDbEntity& entity, bool visible) {
  const AcDb::Visibility wanted = visible ? AcDb::kVisible : AcDb::kInvisible;
  if (entity.visibility() == wanted) return;
  // try_emplace keeps the first entry, so only the visibility from before the viewer's first
  // change is stored. If the user's invisible entity is shown by the blink and later hidden by the
  // filter, the map still says invisible. The note must come before setVisibility.
  ownVisibility_.try_emplace(entity.objectId(), entity.visibility());
  entity.setVisibility(wanted, true);
}

void CDwgEntViewer::RestoreVisibility() {
  GiveVisibilities(ownVisibility_);
  // Emptied so that the next change notes the visibility afresh; an old entry would block
  // try_emplace and later bring back an outdated state.
  ownVisibility_.clear();
}

void CDwgEntViewer::ShowOwnVisibilityForSave(AcDbDatabase* saved, bool saving) {
  // Saves of other drawings are ignored, since the maps hold entities of this viewer's database
  // only.
  if (saved == nullptr || saved != database) return;
  // The save's own showing and hiding is no step of the user's to undo.
  DatabaseReactorPause pause;
  acadgfx::UndoRecordingOff undoOff(saved);
  if (saving) {
    // Before the save, the viewer's current state is noted in viewerVisibility_ while the noted
    // original state is written to the entities. Afterwards the second map is written back and
    // cleared. ownVisibility_ is untouched throughout, so the final restore still works after
    // several saves.
    viewerVisibility_.clear();
    GiveVisibilities(ownVisibility_, &viewerVisibility_);
    return;
  }
  GiveVisibilities(viewerVisibility_);
  viewerVisibility_.clear();
}

void CDwgEntViewer::ApplyDisplayFilter() {
  AcApDocument* document = acDocManager->curDocument();
  // With the drawing closed, the noted ids no longer name anything that may be opened, so they are
  // dropped instead of restored.
  if (database == nullptr || acDocManager->document(database) == nullptr) {
    ownVisibility_.clear();
    return;
  }
  if (document == nullptr || acDocManager->lockDocument(document) != Acad::eOk) return;
  // All elements visible is the drawing as the user left it.
  if (displayFilter_ == 0) {
    RestoreVisibility();
    acedUpdateDisplay();
    acDocManager->unlockDocument(document);
    return;
  }
  AcDbBlockTableRecord* block = nullptr;
  if (acdbOpenObject(block, space, AcDb::kForWrite) == Acad::eOk) {
    AcDbBlockTableRecordIterator* iterator = nullptr;
    block->newIterator(iterator, true, true);
    // The caller owns the iterator that newIterator creates; the unique_ptr deletes it on leaving
    // the block. If none was created, the loop does not run.
    std::unique_ptr<AcDbBlockTableRecordIterator> walk(iterator);
    for (; walk && !walk->done(); walk->step(true, true)) {
      AcDbEntity* entity = nullptr;
      Acad::ErrorStatus status = walk->getEntity(entity, AcDb::kForWrite);
      // An entity already open for reading cannot be opened directly for writing, so it is opened
      // for read again and upgraded. If the upgrade fails, that extra read open is closed at once
      // and the entity is skipped.
      if (status == Acad::eWasOpenForRead && walk->getEntity(entity, AcDb::kForRead) == Acad::eOk) {
        status = entity->upgradeOpen();
        if (status != Acad::eOk) entity->close();
      }
      if (status != Acad::eOk) {
        acutPrintf(L"Can not open entity with AcDb::kForWrite\n");
        continue;
      }
      // With 3 ids listed in a space of 10 entities, filter 1 shows those 3 and hides 7, and
      // filter 2 does the reverse. Entities already in the wanted state are not noted by
      // SetVisibility.
      const bool listed = Contains(ids, entity->objectId());
      bool visible = false;
      if (displayFilter_ == 1) visible = listed;
      if (displayFilter_ == 2) visible = !listed;
      SetVisibility(*entity, visible);
      entity->close();
    }
    block->close();
  }
  acedUpdateDisplay();
  acDocManager->unlockDocument(document);
}

void CDwgEntViewer::OnTransparent() {
  if (IsDlgButtonChecked(kTransparent) != 0)
    ModifyStyleEx(0, WS_EX_LAYERED);
  else
    ModifyStyleEx(WS_EX_LAYERED, 0);
  Invalidate();
}

BOOL CDwgEntViewer::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // Handled ahead of the message map, through the virtual CloseViewer, so that each viewer class
  // ends in its own way.
  if (message == WM_CLOSE) {
    CloseViewer();
    if (result != nullptr) *result = 0;
    return TRUE;
  }
  return CDialog::OnWndMsg(message, wParam, lParam, result);
}

void CDwgEntViewer::CloseViewer() {
  // OnCancel ends a modal loop but does not destroy a modeless window, so DestroyWindow has to
  // follow.
  OnCancel();
  DestroyWindow();
}

void CDwgEntViewer::RestoreDisplay() {
  // The timer stops first, or a later tick could show an element again after its visibility was
  // restored. Filter 0 then makes ApplyDisplayFilter take its restoring branch.
  KillTimer(kBlinkTimer);
  displayFilter_ = 0;
  ApplyDisplayFilter();
  AcadGfxClearImpliedSelection();
  if (AcApDocument* document = acDocManager->curDocument())
    acDocManager->sendStringToExecute(document, L"(command \"_regen\") \n", false, true, false);
  ids.clear();
  total_ = 0;
  current_ = 0;
}

BOOL CDwgEntViewer::DestroyWindow() {
  // Without a window there is nothing left to undo, so a repeated call returns FALSE and does not
  // queue another regeneration.
  if (GetSafeHwnd() == nullptr) return FALSE;
  RestoreDisplay();
  // The shared pointer is cleared only if it names this viewer, so destroying another instance
  // does not lose the editor's one.
  if (FeatureTableEditorViewer() == this) FeatureTableEditorViewer() = nullptr;
  return CDialog::DestroyWindow();
}

CDwgEntViewerPlus::CDwgEntViewerPlus(CWnd* parent) : CDwgEntViewer(parent) {}

BOOL CDwgEntViewerPlus::OnInitDialog() {
  CDwgEntViewer::OnInitDialog();
  SetWindowText(title.GetString());
  // The template's own labels stay unless exactly three texts were given; text i goes to the
  // button with id kAllEntities + i.
  if (radioTexts.GetSize() == 3)
    for (int i = 0; i < 3; ++i) SetDlgItemText(kAllEntities + i, radioTexts[i].GetString());
  return TRUE;
}

BOOL CDwgEntViewerPlus::DestroyWindow() {
  if (GetSafeHwnd() == nullptr) return FALSE;
  RestoreDisplay();
  // Calls CDialog directly, passing over the base viewer's version, so RestoreDisplay runs once
  // and the editor's viewer pointer is not involved.
  return CDialog::DestroyWindow();
}

void CDwgEntViewerPlus::CloseViewer() { OnCancel(); }

void CDwgEntViewerPlus::SetElements(const CString& all, const CString& listed, const CString& others) {
  // Clearing first keeps the count at three when this is called again, as OnInitDialog requires.
  radioTexts.RemoveAll();
  radioTexts.Add(all);
  radioTexts.Add(listed);
  radioTexts.Add(others);
}

void ShowElementViewerModal(const AcDbObjectIdArray& ids, AcDbObjectId space, const CString& title,
                            const std::array<CString, 3>& filters) {
  CDwgEntViewerPlus viewer;
  // Everything is set before DoModal, because OnInitDialog reads the ids, title and texts while
  // the window is being made. The space given here replaces the current one the constructor took.
  viewer.ids = ids;
  viewer.space = space;
  viewer.title = title;
  viewer.SetElements(filters[0], filters[1], filters[2]);
  viewer.DoModal();
}
