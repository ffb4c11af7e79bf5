/*
 * Keeps one preview window with a temporary drawing open as a host document, draws a feature's
 * sample there and shows its picture. A fill runs in two halves. FillFeaturePreview locks the
 * document, draws the sample, sends the view commands and starts a waiting thread; the ready
 * message then leads to OnFeaturePreviewReady, which saves the drawing, takes the picture and ends
 * the cycle. The pending record, the busy flag and the switching flag span both halves, so every
 * way out of a started fill has to reach EndFillCycle.
 */
#include "autocad/batch/featurepreviewwindow.h"

#include <chrono>
#include <exception>
#include <filesystem>
#include <thread>
#include <vector>

#include "autocad/common/acadgfxdocs.h"
#include "autocad/common/acadgfxhost.h"
#include "autocad/common/acadgfximages.h"
#include "autocad/common/acadgfxsupport.h"
#include "autocad/common/commands.h"
#include "autocad/conform/featurepreviewsamples.h"
#include "autocad/main/pluginwindows.h"
#include "autocad/standards/standardsdocs.h"
#include "autocad/symbology/symbology.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/acedads.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"
#include "platform/ui/acui.h"
#include "platform/ui/bitmap.h"
#include "platform/ui/dlgtemplate.h"
#include "platform/ui/messageloop.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/templateregistry.h"
#include "qvslib/src/ftm/feature.h"
#include "qvslib/src/ftm/featuretable.h"
#include "platform/win/pathresolve.h"

namespace {

// The picture fills the window; the drawing's picture is made at the picture's size.
constexpr short kPictureWidth = 220, kPictureHeight = 140;
constexpr nw::ui::ControlTemplate kPreviewControls[] = {
    {CFeaturePreviewDlg::kPictureId, L"Static", L"", SS_BITMAP | SS_CENTERIMAGE, 0, 0, kPictureWidth, kPictureHeight},
};
constexpr nw::ui::DialogTemplate kPreviewTemplate{CFeaturePreviewDlg::kTemplateId, L"Feature Preview Dialog",
                                                  WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 220, 150,
                                                  kPreviewControls};
NW_REGISTER_DIALOG_TEMPLATE(kPreviewTemplate);

// Runs the plug-in's clean-up of modeless windows skips after the preview window closed.
constexpr int kCloseSkipsAfterPreview = 3;
constexpr auto kOpenedDelay = std::chrono::milliseconds(1000);
// The ready thread reports its waiting time as the number of polls times 100, so that factor has
// to change with this step.
constexpr auto kReadyPollStep = std::chrono::milliseconds(100);

// Owns the window object, which outlives its window: after a close it stays here until the next
// opening replaces it or the release frees it.
std::unique_ptr<CFeaturePreviewDlg>& PreviewWindowObject() {
  static std::unique_ptr<CFeaturePreviewDlg> window;
  return window;
}

// What a fill changed until its ready message puts it back: the preview document's lock and
// the document that was current before.
struct PendingFill {
  AcApDocument* locked = nullptr;
  AcApDocument* previous = nullptr;
};
// One record is enough because a new fill is refused while the busy flag is set.
PendingFill& Pending() {
  static PendingFill pending;
  return pending;
}

// Ends a fill cycle, whether it completed or not: unlocks the preview document, makes the
// document of before current again and clears both flags.
void EndFillCycle() {
  // Works with no fill pending too: both pointers are then null and only the flags are cleared.
  PendingFill& pending = Pending();
  if (pending.locked) acDocManager->unlockDocument(pending.locked);
  if (pending.previous && pending.previous != acDocManager->curDocument())
    acDocManager->setCurDocument(pending.previous, AcAp::kNone, false);
  // Emptied so that a second call cannot unlock the same document again.
  pending = PendingFill{};
  PreviewDocumentSwitching() = false;
  FeaturePreviewBusy() = false;
}

// A document about to close is no longer the fill's to unlock or to return to.
void ForgetPendingDocument(AcApDocument* document) {
  // Must run before the document is closed, while the pointer is still valid for the unlock. The
  // flags stay as they are, since the cycle itself ends elsewhere.
  PendingFill& pending = Pending();
  if (pending.locked == document) {
    acDocManager->unlockDocument(document);
    pending.locked = nullptr;
  }
  if (pending.previous == document) pending.previous = nullptr;
}

// The ids are collected first and the entities erased afterwards, so the iterator never walks over
// a model space that is changing. An entity that cannot be opened for writing stays in the
// drawing.
void EraseModelSpace(AcDbDatabase* database) {
  acadgfx::Opened<AcDbBlockTableRecord> model;
  if (model.open(database->modelSpaceId(), AcDb::kForRead) != Acad::eOk) return;
  std::vector<AcDbObjectId> ids;
  std::unique_ptr<AcDbBlockTableRecordIterator> iterator;
  AcDbBlockTableRecordIterator* raw = nullptr;
  if (model->newIterator(raw) != Acad::eOk) return;
  iterator.reset(raw);
  for (; !iterator->done(); iterator->step()) {
    AcDbObjectId id;
    if (iterator->getEntityId(id) == Acad::eOk) ids.push_back(id);
  }
  model.reset();
  for (const AcDbObjectId& id : ids) {
    acadgfx::Opened<AcDbEntity> entity;
    if (entity.open(id, AcDb::kForWrite) == Acad::eOk) entity->erase();
  }
}

// The feature's sample with the feature's symbology, in the preview drawing's model space.
void DrawFeatureSample(AcDbDatabase* database, const Feature& feature) {
  // The main entity is returned apart from the list, so it is put in front and written first. If
  // it is null, the remaining entities are still written.
  std::vector<AcDbObjectId> ids;
  const AcDbObjectId main = BuildFeatureSampleGeometry(database, feature, &ids, false);
  if (!main.isNull()) ids.insert(ids.begin(), main);
  for (const AcDbObjectId& id : ids) {
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, id, AcDb::kForWrite) != Acad::eOk) continue;
    Symbology writer;
    // The writer closes the entity it writes.
    writer.ApplyToEntity(&feature.Symbology, &entity, 1.0, &GlobalCommands, nullptr, database);
  }
}

}  // namespace

// The ready message is missing here because OnWndMsg takes it before the map is searched.
BEGIN_MESSAGE_MAP(CFeaturePreviewDlg, CDialog)
  ON_MESSAGE(WM_ACAD_KEEPFOCUS, &CFeaturePreviewDlg::OnKeepFocus)
  ON_WM_CLOSE()
END_MESSAGE_MAP()

CFeaturePreviewDlg::CFeaturePreviewDlg(CWnd* parent) : CDialog(kPreviewTemplate, parent) { PreviewBackgroundColour() = 0; }

// Covers an object freed while its document is still open. After DestroyWindow document_ is null,
// so the document is not closed twice.
CFeaturePreviewDlg::~CFeaturePreviewDlg() {
  if (document_) {
    ForgetPendingDocument(document_);
    acDocManager->closeDocument(document_);
  }
  if (shown_) DeleteObject(shown_);
}

BOOL CFeaturePreviewDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  return TRUE;
}

AcApDocument* CFeaturePreviewDlg::OpenPreviewDocument() {
  if (document_) return document_;
  // The file is created once and reused later; old contents do no harm, because each fill empties
  // model space before it draws.
  if (!std::filesystem::exists(nw::pathFromWide(temporaryDrawingPath.GetString()))) {
    AcDbDatabase drawing(true, true);
    drawing.setLineWeightDisplay(true);
    if (drawing.saveAs(temporaryDrawingPath, false, AcDb::kDHL_3200) != Acad::eOk) {
      MessageBoxW(nullptr, L"Can not create preview temporary file.", L"Normwright", MB_OK);
      return nullptr;
    }
  }
  // Opening a document makes it current, so the user's document is noted first and brought back
  // afterwards. The flag keeps the plug-in from closing its modeless windows during these
  // switches.
  AcApDocument* previous = acDocManager->curDocument();
  PreviewDocumentSwitching() = true;
  // The open call returns only a status, so the document is looked up by its path. If either step
  // fails, document_ stays null and a later call tries again.
  if (acDocManager->appContextOpenDocument(temporaryDrawingPath) == Acad::eOk)
    document_ = AcadGfxGetDocument(temporaryDrawingPath);
  if (previous && previous != acDocManager->curDocument()) acDocManager->setCurDocument(previous, AcAp::kNone, true);
  PreviewDocumentSwitching() = false;
  return document_;
}

bool CFeaturePreviewDlg::ShowPreviewPicture() {
  if (!document_) return false;
  // The template's size serves as the fallback when the window or its picture control does not
  // exist.
  RECT size = nw::ui::dialogUnitsToPixels(0, 0, kPictureWidth, kPictureHeight);
  if (CWnd* picture = GetSafeHwnd() ? GetDlgItem(kPictureId) : nullptr) picture->GetClientRect(&size);
  const int width = static_cast<int>(size.right - size.left), height = static_cast<int>(size.bottom - size.top);
  nw::render::RgbImage image(width, height);
  CString model = L"*Model_Space";
  if (!AcadGfxGetBlockImage(image, document_->database(), model, width, height)) return false;
  CString path = temporaryDrawingPath;
  // The picture lies beside the drawing under the same name: "a/b.dwg" gives "a/b.bmp".
  const int dot = path.ReverseFind(L'.');
  picturePath = (dot > 0 ? path.Left(dot) : path) + L".bmp";
  if (!SaveImageAsBmp(image, picturePath)) return false;
  HBITMAP bitmap = LoadImageW(nullptr, picturePath, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
  if (!bitmap) return false;
  if (GetSafeHwnd()) SendDlgItemMessage(kPictureId, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
  // The old bitmap is deleted only after the control has received the new one, so the control
  // never holds a deleted handle.
  if (shown_) DeleteObject(shown_);
  shown_ = bitmap;
  return true;
}

BOOL CFeaturePreviewDlg::DestroyWindow() {
  const BOOL destroyed = CDialog::DestroyWindow();
  // The temporary drawing goes with the window, so no document stays open behind a closed one.
  if (document_) {
    // Closing a document makes the host switch to another, so the flag is raised here as well. The
    // fill's lock is released before the close.
    PreviewDocumentSwitching() = true;
    ForgetPendingDocument(document_);
    acDocManager->closeDocument(document_);
    document_ = nullptr;
    PreviewDocumentSwitching() = false;
  }
  return destroyed;
}

// The default handler of a modeless dialog would only hide it, so Escape takes the same way as the
// close button.
void CFeaturePreviewDlg::OnCancel() { OnClose(); }

BOOL CFeaturePreviewDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // The window may be its own notify target (the feature table editor, which has no opener).
  if (message == kPreviewReadyMessage) {
    OnFeaturePreviewReady();
    if (result) *result = 1;
    return TRUE;
  }
  return CDialog::OnWndMsg(message, wParam, lParam, result);
}

void CFeaturePreviewDlg::OnClose() {
  // Raised here as well because the base class destroys the window before DestroyWindow sets the
  // flag itself.
  PreviewDocumentSwitching() = true;
  DestroyWindow();
  PreviewDocumentSwitching() = false;
  // Set last: once the flag is down again, the countdown takes over holding back the clean-up.
  nw::plugin::CloseSuppressionCountdown() = kCloseSkipsAfterPreview;
}

// An object whose window was closed counts as no window, so callers need not test the handle
// themselves.
CFeaturePreviewDlg* GlobalFeaturePreviewDlg() {
  auto& window = PreviewWindowObject();
  return window && window->GetSafeHwnd() ? window.get() : nullptr;
}

bool& FeaturePreviewBusy() {
  static bool busy = false;
  return busy;
}

// The plug-in's own suppression flag under another name, so a change through either name is seen
// by both.
bool& PreviewDocumentSwitching() { return nw::plugin::CloseSuppressed(); }

COLORREF& PreviewBackgroundColour() {
  static COLORREF colour = 0;
  return colour;
}

CString FeaturePreviewDrawingPath() {
  CString folder = GetClientDataFolder(L"FeaturePreview", true);
  // One trailing separator is cut because the file name below brings its own slash.
  if (!folder.IsEmpty() && (folder.Right(1) == L"/" || folder.Right(1) == L"\\")) folder = folder.Left(folder.GetLength() - 1);
  return folder + L"/NormwrightTmp" + AcadGfxGetProductNameShort() + L".dwg";
}

// DestroyWindow comes first, as it closes the document and drops it from the pending record.
// EndFillCycle can then restore the previous document without touching the closed one.
void ReleaseFeaturePreviewWindow() {
  auto& window = PreviewWindowObject();
  if (window && window->GetSafeHwnd()) window->DestroyWindow();
  window.reset();
  EndFillCycle();
}

CFeaturePreviewDlg* OpenFeaturePreviewWindow(CWnd* parent, HWND notify, bool show) {
  // An open window is returned as it is: parent, notify and show have no effect then, and no
  // opened message is posted.
  if (CFeaturePreviewDlg* open = GlobalFeaturePreviewDlg()) return open;
  auto& window = PreviewWindowObject();
  window = std::make_unique<CFeaturePreviewDlg>();
  window->temporaryDrawingPath = FeaturePreviewDrawingPath();
  if (!window->Create(kPreviewTemplate, parent)) {
    window.reset();
    return nullptr;
  }
  if (show) window->ShowWindow(SW_SHOWNORMAL);
  window->OpenPreviewDocument();
  if (show) StartFeaturePreviewDelayThread(notify);
  return window.get();
}

void FillFeaturePreview(const Feature* feature, const FeatureTable* table, HWND notify) {
  // The pending record holds a single fill; a second one would overwrite the lock and the document
  // to return to.
  if (FeaturePreviewBusy()) {
    acutPrintf(L"Feature preview : Error to many requests !!!\r\n");
    return;
  }
  if (!feature) return;
  // A window opened by a fill stays hidden and posts no opened message.
  CFeaturePreviewDlg* window = OpenFeaturePreviewWindow(nullptr, notify, false);
  AcApDocument* document = window ? window->OpenPreviewDocument() : nullptr;
  if (!document) return;
  const CString tableName = table ? table->GetName() : CString();
  // Host pictures are drawn on black.
  PreviewBackgroundColour() = 0;
  try {
    // Stays raised after this function returns; EndFillCycle clears it when the ready message has
    // been handled.
    PreviewDocumentSwitching() = true;
    PendingFill& pending = Pending();
    pending.previous = acDocManager->curDocument();
    // On failure nothing is recorded as locked, so ending the cycle unlocks nothing.
    if (acDocManager->lockDocument(document, AcAp::kWrite, nullptr, nullptr, true) != Acad::eOk) {
      EndFillCycle();
      return;
    }
    pending.locked = document;
    AcDbDatabase* database = document->database();
    database->setLineWeightDisplay(true);
    acDocManager->setCurDocument(document, AcAp::kNone, false);
    EraseModelSpace(database);
    GlobalCommands.currentTableName = tableName;
    {
      // The inner block restores the host's working database before the view commands are sent.
      const acadgfx::WorkingDatabaseSwitch working(database);
      DrawFeatureSample(database, *feature);
    }
    // A solid is shown from the south-west so that its depth can be seen; other samples are shown
    // in plan, zoomed to their extents. The picture has to wait until the host has carried out
    // these commands, which is why it is not taken here.
    if (feature->IsSolidDraftCommand()) {
      GlobalCommands.SendCommandString(L"(command \"_view\" \"sW\")\n");
    } else {
      GlobalCommands.SendCommandString(L"(command \"_plan\" \"C\")\n");
      GlobalCommands.SendCommandString(L"(command \"_zoom\" \"extents\")\n");
    }
    // Set only after every drawing step has succeeded. If the thread cannot be started, the
    // handler below clears it again.
    FeaturePreviewBusy() = true;
    StartFeaturePreviewReadyThread(notify);
  } catch (...) {
    EndFillCycle();
    throw;
  }
}

void OnFeaturePreviewReady() {
  try {
    // If the window was closed during the wait, there is nothing to save or show, but the cycle
    // still ends below.
    if (CFeaturePreviewDlg* window = GlobalFeaturePreviewDlg()) {
      if (AcApDocument* document = window->PreviewDocument()) {
        acDocManager->setCurDocument(document, AcAp::kNone, false);
        // A scratch file each refresh writes over: a backup of the previous sample is litter.
        document->database()->saveAs(window->temporaryDrawingPath, false, AcDb::kDHL_3200);
      }
      window->ShowPreviewPicture();
    }
  } catch (const std::exception&) {
    // The cycle still ends below: a later fill must not be refused for good.
  }
  EndFillCycle();
}

// The thread gets the handle and not the window object, which may be gone when the delay is over.
// The captured PendingWork object lives until the message has been posted.
void StartFeaturePreviewDelayThread(HWND notify) {
  std::thread([notify, pending = nw::ui::PendingWork()] {
    std::this_thread::sleep_for(kOpenedDelay);
    PostMessageW(notify, kPreviewOpenedMessage, 0, 0);
  }).detach();
}

void StartFeaturePreviewReadyThread(HWND notify) {
  std::thread([notify, pending = nw::ui::PendingWork()] {
    int questions = 0;
    try {
      // Sleeps before the first question, so the commands just sent have at least one step in
      // which to start.
      do {
        std::this_thread::sleep_for(kReadyPollStep);
        ++questions;
      } while (acDocManager->inputPending(acDocManager->curDocument()) < 0);
    } catch (...) {
      // Waiting ends; the drawing is shown as it is.
    }
    // A wait of one step is not reported; four polls print 400ms.
    if (questions > 1) acutPrintf(L"Time out = %dms", questions * 100);
    // Posted after an exception too, because the busy flag is cleared only when this message is
    // handled.
    PostMessageW(notify, kPreviewReadyMessage, 0, 0);
  }).detach();
}
