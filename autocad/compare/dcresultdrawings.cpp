// CDcResultDlg's drawing windows: opening and arranging the two drawings, the rescan, and the
// Save menu with its four commands.
#include "autocad/compare/dcresultdlg.h"

#include "autocad/branding/dcscansettings.h"
#include "autocad/common/acadgfxdocs.h"
#include "autocad/compare/dcresultdlgparts.h"
#include "autocad/compare/dcwindowlayout.h"
#include "qvslib/src/base/filepaths.h"
#include "autocad/reports/dccomautomation.h"
#include "autocad/scan/comcommand.h"
#include "platform/cad/aced.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/acedads.h"
#include "platform/cad/adscodes.h"
#include "platform/cad/edinput.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/popupmenu.h"
#include "qvslib/src/base/progressdlg.h"

using dcresult::ActivateWithDatabase;
using dcresult::kTitle;
using dcresult::SavedFileName;

// Drawing windows, rescan and saving.

void CDcResultDlg::OpenDrawings() {
  if (!engine_) return;
  try {
    pathOne_ = engine_->drawingOne.fileName;
    pathTwo_ = engine_->drawingTwo.fileName;
    // The host opens a drawing before it answers, so there is no view window to wait for.
    for (const CString& path : {pathOne_, pathTwo_}) {
      if (AcApDocument* document = AcadGfxGetDocument(path)) acDocManager->activateDocument(document);
      else acDocManager->appContextOpenDocument(path);
    }
    RECT client{};
    GetClientRect(&client);
    RECT frame{};
    if (CWnd* main = CWnd::FromHandle(adsw_acadMainWnd())) {
      main->GetClientRect(&frame);
      POINT origin{0, 0};
      main->ClientToScreen(&origin);
      frame = RECT{origin.x, origin.y, origin.x + frame.right, origin.y + frame.bottom};
    }
    DcWindowLayout& layout = GetDcWindowLayout();
    layout = DcComputeWindowLayout(client.right, client.bottom, frame);
    RECT window{};
    GetWindowRect(&window);
    MoveWindow(layout.dialogX, layout.dialogY, window.right - window.left, window.bottom - window.top);
  } catch (...) {
    ::MessageBox(nullptr, L"Exception in OpenDrawings ...", kTitle, MB_OK);
  }
}

void CDcResultDlg::OnDispose() { PostMessage(kArrangeMessage); }

void CDcResultDlg::OnRescan() {
  if (!engine_) return;
  try {
    highlighter_.Clear();
    auto engine = std::make_unique<DcEngine>();
    CProgressDlg* progress = CProgressDlg::Open(true);
    if (progress) progress->AddLine(L"Working ...", false);
    engine->progressWindow = progress;
    // A failed run shows what the new engine holds.
    engine->Run(engine_->drawingOne.fileName, engine_->drawingTwo.fileName);
    // Block checksums asked for in this compare are kept.
    if (engine_->IsBlockCrcComputed() && !engine->IsBlockCrcComputed()) engine->RescanBlocks();
    engine->progressWindow = nullptr;
    GetDcCompareOptions().progressWindow = nullptr;
    CProgressDlg::Close();
    ReplaceEngine(std::move(engine));
    OpenDrawings();
    FillResults();
  } catch (...) {
  }
}

void CDcResultDlg::OnSaveMenu() {
  CMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING, kSaveFileOne, L"Save File One");
  menu.AppendMenu(MF_STRING, kSaveFileOneAs, L"Save File One As ...");
  menu.AppendMenu(MF_STRING, kSaveFileTwo, L"Save File Two");
  menu.AppendMenu(MF_STRING, kSaveFileTwoAs, L"Save File Two As ...");
  RECT button{};
  if (CWnd* save = GetDlgItem(kSaveMenu)) save->GetWindowRect(&button);
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, button.left, button.bottom + 1, this);
}

AcApDocument* CDcResultDlg::DocumentToSave(const CString& fileName) {
  AcApDocument* document = AcadGfxGetDocument(fileName);
  if (document == nullptr) {
    ::MessageBox(nullptr, L"Document is closed!!!", kTitle, MB_OK);
    return nullptr;
  }
  highlighter_.Clear();
  if (mergeHistory_.GroupCount() > 0 &&
      ::MessageBox(nullptr,
                   L"Saving file will clear undo history.\r\nIt means that you will not be able to undo changes made "
                   L"prior to file saving.\r\nAre you sure you want to continue ?",
                   kTitle, MB_YESNO) != IDYES)
    return nullptr;
  return document;
}

// The merged drawing stays open with its changes; the box and the failed run say that the file
// on disk does not hold them, and why (the host's reason names the file).
void CDcResultDlg::ReportFailedSave(const CString& why) {
  ::MessageBox(nullptr, L"Error during attempt to save file !!!\r\n" + why, kTitle, MB_OK | MB_ICONERROR);
  nw::ed::commandProcessor().noteFailed((L"Error during attempt to save file: " + why).GetString());
}

void CDcResultDlg::SaveDrawing(bool one, bool cancelCommand) {
  if (!engine_) return;
  try {
    if (cancelCommand) acedCommandS(RTNONE);
    const CString fileName = one ? engine_->drawingOne.fileName : engine_->drawingTwo.fileName;
    AcApDocument* document = DocumentToSave(fileName);
    if (document == nullptr) return;
    ActivateWithDatabase(document);
    CString failure;
    if (!SendComCommand(L"_QSAVE ", &failure)) failure = fileName + L" is not the current drawing.";
    if (!failure.IsEmpty()) {
      ReportFailedSave(failure);
      return;
    }
    mergeHistory_.Clear();
  } catch (...) {
  }
}

void CDcResultDlg::SaveDrawingAs(bool one) {
  if (!engine_) return;
  try {
    const CString& fileName = one ? engine_->drawingOne.fileName : engine_->drawingTwo.fileName;
    AcApDocument* document = DocumentToSave(fileName);
    if (document == nullptr) return;
    ActivateWithDatabase(document);
    resbuf* chosen = nullptr;
    const int answer = acedGetFileNavDialog(L"Select file name", SavedFileName(fileName).GetString(), L"dwg",
                                            L"DcEngine::FileSaveAs", 1, &chosen);
    const CString name = answer == RTNORM && chosen != nullptr && chosen->restype == RTSTR && chosen->resval.rstring
                             ? CString(chosen->resval.rstring)
                             : CString();
    acutRelRb(chosen);
    if (name.IsEmpty()) return;
    // Through the editor, as the host's SAVEAS: the windows that show the drawing (the Conform
    // window, this one through its save reactor) go on with it under the new name.
    if (acedEditor->nwSave(*document->database(), name, true) != Acad::eOk) {
      ReportFailedSave(document->database()->nwLastError().c_str());
      return;
    }
    mergeHistory_.Clear();
    // The document is the new file from now on, as after a save under another name.
    document->nwRename(name.GetString());
  } catch (...) {
  }
}

void CDcResultDlg::FollowRenamedDrawing(bool one, const CString& name) {
  CString& fileName = (one ? engine_->drawingOne : engine_->drawingTwo).fileName;
  mergeHistory_.RenameFile(fileName, name);
  RenameHighlightFile(highlighter_.entries, fileName, name);
  fileName = name;
  (one ? editOne_ : editTwo_).SetWindowText(name);
}

void CDcResultDlg::OnDrawingSaved(AcDbDatabase* database) {
  if (!engine_ || database == nullptr) return;
  try {
    // Told before the document takes the new name: it is still found under the old one.
    const CString saved = AcadGfxGetDatabaseFileName(database);
    for (const bool one : {true, false}) {
      const CString& fileName = one ? engine_->drawingOne.fileName : engine_->drawingTwo.fileName;
      const AcApDocument* document = AcadGfxGetDocument(fileName);
      if (document == nullptr || document->database() != database || saved.IsEmpty() || NameSameFile(saved, fileName))
        continue;
      FollowRenamedDrawing(one, saved);
    }
  } catch (...) {
  }
}

void CDcResultDlg::OnSaveFileOne() { SaveDrawing(true, true); }
void CDcResultDlg::OnSaveFileOneAs() { SaveDrawingAs(true); }
void CDcResultDlg::OnSaveFileTwo() { SaveDrawing(false, false); }
void CDcResultDlg::OnSaveFileTwoAs() { SaveDrawingAs(false); }
