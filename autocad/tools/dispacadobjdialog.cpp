/*
 * Steps through the objects of one drawing in a modeless window with one tab per layout.
 * SetObjects turns the layout map into tabs, then Open creates the window, whose initialisation
 * shows the current object. First, Next, a tab change and a display-options change all end in
 * ShowCurrentObject, which reads the current tab and object indexes, switches drawing and space,
 * describes the object and zooms to it. It also starts the timer that blinks the object through
 * the shared ToolsDisplay. DestroyWindow ends the blink and stores the corner while the window
 * still exists.
 */
#include "autocad/tools/dispacadobjdialog.h"

#include <cmath>

#include "autocad/common/acadgfxdocs.h"
#include "autocad/common/acadgfxgeometry.h"
#include "autocad/common/acadgfxlayouts.h"
#include "autocad/common/commandfailure.h"
#include "autocad/standards/standardsdocs.h"
#include "autocad/tools/conformwindowcorner.h"
#include "autocad/tools/displayoptions.h"
#include "autocad/tools/toolsdisplay.h"
#include "autocad/tools/toolwindowinstance.h"
#include "autocad/tools/zoomacadobjdialog.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/acedads.h"
#include "platform/cad/acutads.h"
#include "platform/cad/dbapserv.h"
#include "platform/ui/acui.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/templateregistry.h"
#include "qvslib/src/base/filepaths.h"
#include "qvslib/src/base/timedate.h"

namespace {

using Dialog = AcadDispAcadObjDialog;

constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
constexpr nw::ui::ControlTemplate kControls[] = {
    {Dialog::kFileName, L"Static", L"File Name", SS_LEFT, 10, 7, 170, 8},
    {Dialog::kElement, L"Static", L"Element", SS_LEFT, 10, 20, 33, 8},
    {Dialog::kDescription, L"Edit", L"", ES_MULTILINE | ES_READONLY | WS_BORDER | WS_VSCROLL, 45, 20, 135, 55},
    {-1, L"Static", L"Layout", SS_LEFT, 10, 80, 40, 8},
    {Dialog::kTabs, L"SysTabControl32", L"", WS_TABSTOP, 10, 90, 170, 15},
    {Dialog::kFirst, L"Button", L"First", kPush, 10, 112, 50, 14},
    {Dialog::kNext, L"Button", L"Next", kPush, 70, 112, 50, 14},
    {Dialog::kDisplay, L"Button", L"Display", kPush, 130, 112, 50, 14},
};
constexpr nw::ui::DialogTemplate kTemplate{Dialog::kTemplateId, L"Display ACAD object(s)",
                                           WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT, 0, 0, 190, 133, kControls,
                                           L"MS Sans Serif", 8};
NW_REGISTER_DIALOG_TEMPLATE(kTemplate);

ToolWindowInstance<AcadDispAcadObjDialog>& Windows() {
  static ToolWindowInstance<AcadDispAcadObjDialog> windows;
  return windows;
}

// The last refresh made by a display-options change, for all windows of this kind.
DWORD& LastOptionsRefresh() {
  static DWORD clock = 0;
  return clock;
}

void Tell(const wchar_t* text) { MessageBox(nullptr, text, L"Normwright", MB_OK); }

// Makes the layout current in the active document: the model (TILEMODE 1) or, for a paper
// layout the drawing has, the paper space (TILEMODE 0).
bool EnterLayout(AcDbDatabase* database, const CString& layoutName) {
  AcDbObjectId layoutId;
  AcDbObjectId blockId;
  if (!AcadGfxFindLayout(database, layoutName, layoutId, blockId)) return false;
  const bool model = blockId == database->modelSpaceId();
  // Reached only when the layout was found, so a false return leaves the header variable
  // untouched.
  database->nwSetHeaderInt(L"$TILEMODE", 70, model ? 1 : 0);
  return true;
}

}  // namespace

BEGIN_MESSAGE_MAP(AcadDispAcadObjDialog, CDialog)
  ON_BN_CLICKED(AcadDispAcadObjDialog::kFirst, &AcadDispAcadObjDialog::OnFirst)
  ON_BN_CLICKED(AcadDispAcadObjDialog::kNext, &AcadDispAcadObjDialog::OnNext)
  ON_BN_CLICKED(AcadDispAcadObjDialog::kDisplay, &AcadDispAcadObjDialog::OnDisplay)
  ON_NOTIFY(TCN_SELCHANGE, AcadDispAcadObjDialog::kTabs, &AcadDispAcadObjDialog::OnTabChanged)
  ON_WM_TIMER()
  ON_MESSAGE(WM_ACAD_KEEPFOCUS, &AcadDispAcadObjDialog::OnKeepFocus)
END_MESSAGE_MAP()

AcadDispAcadObjDialog::AcadDispAcadObjDialog() : CDialog(kTemplate, nullptr) {}

AcadDispAcadObjDialog* AcadDispAcadObjDialog::CreateInstance() { return Windows().Replace(); }
AcadDispAcadObjDialog* AcadDispAcadObjDialog::Instance() { return Windows().current(); }
void AcadDispAcadObjDialog::CloseInstance() { Windows().Close(); }
void AcadDispAcadObjDialog::ReleaseInstance() { Windows().Release(); }

void AcadDispAcadObjDialog::SetObjects(CString drawingPath, LayoutHandleMap handles) {
  drawingPath_ = std::move(drawingPath);
  handles_ = std::move(handles);
  tabs_.clear();
  for (const auto& [layout, list] : handles_) {
    LayoutObjectList tab{layout, list};
    // The model entry goes to the front wherever the map yields it: entries read as "A1", "Model",
    // "Plan" become the tabs "Model", "A1", "Plan".
    if (layout.CompareNoCase(L"MODEL") == 0)
      tabs_.insert(tabs_.begin(), std::move(tab));
    else
      tabs_.push_back(std::move(tab));
  }
  currentTab_ = 0;
  currentObject_ = 0;
}

BOOL AcadDispAcadObjDialog::Open() {
  if (!CreateModeless(CWnd::FromHandle(adsw_acadMainWnd()))) return FALSE;
  ShowWindow(SW_SHOWNORMAL);
  return TRUE;
}

BOOL AcadDispAcadObjDialog::OnInitDialog() {
  SetDialogName(kConformDialogSection);
  // The corner is kept by StoreCorner and MoveToStoredCorner, so the dialog's own persistence is
  // switched off.
  SetPersistency(FALSE);
  CDialog::OnInitDialog();
  tabControl_.SubclassDlgItem(kTabs, this);
  // Tabs are inserted in the order of tabs_, so a tab's index in the control is also its index in
  // the vector; OnTabChanged and OnNext rely on this.
  for (std::size_t i = 0; i < tabs_.size(); ++i) {
    CString label;
    label.Format(L"%s (%d)", tabs_[i].layoutName.GetString(), static_cast<int>(tabs_[i].handles.size()));
    tabControl_.InsertItem(static_cast<int>(i), label.GetString());
  }
  SetDlgItemText(kFileName, (CString(L"File : ") + GetPathFileName(drawingPath_)).GetString());
  MoveToStoredCorner(*this);
  // Only the tab index is reset here. The object index stays as it is, so a SetCurrentObject made
  // before Open decides which object is shown first.
  currentTab_ = 0;
  ShowCurrentObject();
  return TRUE;
}

void AcadDispAcadObjDialog::ShowCurrentObject() {
  // The drawing has to be activated before anything else, because the handle is looked up in the
  // working database and the lock is taken on the active document.
  if (!ActivateDocumentByPath(drawingPath_)) {
    // Gone or renamed since the objects were listed: nothing can be shown, and the running
    // command fails with the box's text.
    ShowNoObject(nullptr);
    NoteCommandRefusalInBox(nullptr, L"File not available !!!");
    return;
  }
  if (currentTab_ < 0 || currentTab_ >= static_cast<int>(tabs_.size())) return;
  const LayoutObjectList& tab = tabs_[currentTab_];
  // A tab without objects ends here, since index 0 is not below a size of 0.
  if (currentObject_ < 0 || currentObject_ >= static_cast<int>(tab.handles.size())) return;
  const CString& handleText = tab.handles[currentObject_];

  // An element erased since the results were written has no id or does not open: as one that
  // cannot be opened.
  AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
  AcDbObjectId id;
  // The false argument asks for an existing object only, so an unknown handle gives an error
  // instead of a new id.
  if (database == nullptr || database->getAcDbObjectId(id, false, AcDbHandle(handleText.GetString())) != Acad::eOk) {
    ShowNoObject(L"Can not open entity for zooming !!!");
    return;
  }
  AcApDocument* document = acDocManager->mdiActiveDocument();
  // A modeless window runs outside any command, so the document must be locked by hand before the
  // header variable is written.
  if (document == nullptr || acDocManager->lockDocument(document, AcAp::kWrite, nullptr, nullptr, true) != Acad::eOk) {
    ShowNoObject(nullptr);
    return;
  }
  const bool layoutMade = EnterLayout(database, tab.layoutName);
  // Unlocked before the result is tested, so that the failing path does not leave the document
  // locked.
  acDocManager->unlockDocument(document);
  if (!layoutMade) {
    ShowNoObject(nullptr);
    return;
  }

  // From here to close() there is no early return; one added in between would leave the entity
  // open for read.
  AcDbEntity* entity = AcadGfxOpenEntityByHandle(database, handleText, AcDb::kForRead);
  if (entity == nullptr) {
    ShowNoObject(L"Can not open entity for zooming !!!");
    return;
  }
  CString text = L"Handle:" + handleText + L"\r\n";
  text += CString(L"Type:") + entity->isA()->name() + L"\r\n";
  bool unsupported = false;
  const AcGePoint3d point = AcadGfxGetEntityPoint(entity, &unsupported);
  CString line;
  if (unsupported)
    line = L"Location:unknown";
  else
    line.Format(L"Location:(%.3f,%.3f)", point.x, point.y);
  text += line + L"\r\n";
  AcGePoint3d minPoint, maxPoint;
  // Only a result of 1 means the extents are usable. Corners (2, 3) and (10, 7.5) give
  // "Size:(dx=8.000,dy=4.500)".
  if (AcadGfxGetEntityGeomExtents(entity, minPoint, maxPoint) == 1)
    line.Format(L"Size:(dx=%.3f,dy=%.3f)", std::fabs(maxPoint.x - minPoint.x), std::fabs(maxPoint.y - minPoint.y));
  else
    line = L"Size:unknown";
  text += line + L"\r\n";
  SetDlgItemText(kDescription, text.GetString());

  AcadGfxZoomToEntity(entity, DisplayZoomFactor(GetDisplayOptions().zoomFactor), nullptr);
  entity->close();
  // The timer is restarted for each object, so its first tick comes a full period after this
  // object is shown.
  KillTimer(kBlinkTimer);
  SetTimer(kBlinkTimer, kBlinkPeriodMs);
  ToolsDisplay::Instance()->SetHighlighted(drawingPath_, handleText);
}

void AcadDispAcadObjDialog::ShowNoObject(const wchar_t* why) {
  KillTimer(kBlinkTimer);
  ToolsDisplay::Instance()->Reset();
  SetDlgItemText(kDescription, L"");
  // The box comes last: it runs its own message loop, and with the timer already stopped no blink
  // tick is handled for the dropped object while it is open.
  if (why != nullptr) Tell(why);
}

void AcadDispAcadObjDialog::OnFirst() {
  // Goes back to the first object of the current tab, not to the first tab.
  currentObject_ = 0;
  ShowCurrentObject();
}

void AcadDispAcadObjDialog::OnNext() {
  if (tabs_.empty()) return;
  const int count = static_cast<int>(tabs_[currentTab_].handles.size());
  // Past the last object of a tab the walk enters the next tab and wraps after the last one. With
  // tabs of 2 and 1 objects, (tab, object) runs (0,0), (0,1), (1,0), (0,0).
  if (currentObject_ < count - 1) {
    ++currentObject_;
  } else {
    currentObject_ = 0;
    currentTab_ = (currentTab_ + 1) % static_cast<int>(tabs_.size());
    // SetCurSel sends no TCN_SELCHANGE, so OnTabChanged does not run and the object is shown by
    // the call below.
    tabControl_.SetCurSel(currentTab_);
  }
  ShowCurrentObject();
}

void AcadDispAcadObjDialog::OnTabChanged(NMHDR*, LRESULT* result) {
  currentTab_ = tabControl_.GetCurSel();
  currentObject_ = 0;
  ShowCurrentObject();
  if (result != nullptr) *result = 0;
}

void AcadDispAcadObjDialog::OnDisplay() {
  AcadZoomAcadObjDialog* options = AcadZoomAcadObjDialog::CreateInstance();
  // The options window gets this window's handle, the target for the change message that OnWndMsg
  // handles.
  if (options != nullptr) options->Open(GetSafeHwnd());
}

void AcadDispAcadObjDialog::OnTimer(UINT_PTR id) {
  if (id == kBlinkTimer) ToolsDisplay::Instance()->ToggleHighlight(false);
}

LRESULT AcadDispAcadObjDialog::OnKeepFocus(WPARAM, LPARAM) { return KeepFocusWhileCursorInside(*this); }

void AcadDispAcadObjDialog::OnOptionsChanged() {
  const DWORD now = GetMonthClockMs();
  // The difference is unsigned, so a clock that starts again from a lower value yields a huge
  // number and the refresh goes ahead. With a last refresh at 1000, a change at 1500 is dropped
  // and one at 1501 is shown.
  if (now - LastOptionsRefresh() <= kRefreshThrottleMs) return;
  ShowCurrentObject();
  LastOptionsRefresh() = now;
}

BOOL AcadDispAcadObjDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == AcadZoomAcadObjDialog::kOptionsChangedMessage) {
    OnOptionsChanged();
    if (result != nullptr) *result = 0;
    return TRUE;
  }
  if (message == WM_CLOSE) {
    // Two separate try blocks, so that the window is still destroyed when ending the blink or
    // OnCancel throws a standard exception.
    try {
      KillTimer(kBlinkTimer);
      ToolsDisplay::Instance()->Reset();
      OnCancel();
    } catch (const std::exception&) {
      acutPrintf(L"Exception in AcadDispAcadObjDialog::CAcUiDialog::OnClose(). !!!\r\n");
    }
    try {
      DestroyWindow();
    } catch (const std::exception&) {
      acutPrintf(L"Exception in AcadDispAcadObjDialog::OnClose(). !!!\r\n");
    }
    if (result != nullptr) *result = 0;
    return TRUE;
  }
  return CDialog::OnWndMsg(message, wParam, lParam, result);
}

BOOL AcadDispAcadObjDialog::DestroyWindow() {
  // Makes a second call harmless, for instance when the window is already gone by the time the
  // WM_CLOSE branch gets here.
  if (GetSafeHwnd() == nullptr) return FALSE;
  KillTimer(kBlinkTimer);
  ToolsDisplay::Instance()->Reset();
  // The corner is read from the live window, so it must be stored before the base class destroys
  // it.
  StoreCorner(*this);
  Windows().Retire(this);
  return CDialog::DestroyWindow();
}

void AcadDispAcadObjDialog::OpenOver(const CString& drawingPath, LayoutHandleMap handles, const CString& title,
                                     int currentObject) {
  AcadDispAcadObjDialog* dialog = AcadDispAcadObjDialog::CreateInstance();
  if (dialog == nullptr) return;
  dialog->SetObjects(drawingPath, std::move(handles));
  // Must follow SetObjects, which sets the index back to 0, and precede Open, which shows the
  // object. The title waits for Open because it needs a created window.
  if (currentObject > 0) dialog->SetCurrentObject(currentObject);
  if (dialog->Open() && !title.IsEmpty()) dialog->SetWindowText(title);
}
