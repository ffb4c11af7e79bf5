#include "autocad/tools/zoomacadobjdialog.h"

#include "autocad/tools/conformwindowcorner.h"
#include "autocad/tools/displayoptions.h"
#include "autocad/tools/toolwindowinstance.h"
#include "platform/cad/acedads.h"
#include "platform/cad/acutads.h"
#include "platform/ui/acui.h"
#include "platform/ui/sliderctrl.h"
#include "platform/ui/templateregistry.h"
#include "qvslib/src/base/numbers.h"

namespace {

using Dialog = AcadZoomAcadObjDialog;

constexpr nw::ui::ControlTemplate kControls[] = {
    {5051, L"Button", L"Display using", BS_GROUPBOX, 7, 7, 206, 36},
    {Dialog::kSelect, L"Button", L"Select", BS_AUTOCHECKBOX | WS_TABSTOP, 17, 22, 60, 10},
    {Dialog::kFlash, L"Button", L"Flash", BS_AUTOCHECKBOX | WS_TABSTOP, 90, 22, 60, 10},
    {5052, L"Button", L"Zoom Settings", BS_GROUPBOX, 7, 50, 206, 96},
    {-1, L"Static", L"Zoom Factor:", SS_LEFT, 17, 64, 60, 8},
    {Dialog::kZoomFactorEdit, L"Edit", L"", ES_LEFT | WS_BORDER | WS_TABSTOP, 80, 62, 40, 12},
    {-1, L"Static", L"0%", SS_LEFT, 17, 82, 20, 8},
    {Dialog::kZoomFactorBar, L"msctls_trackbar32", L"", WS_TABSTOP, 40, 80, 140, 15},
    {-1, L"Static", L"100%", SS_LEFT, 184, 82, 24, 8},
    {-1, L"Static", L"Zoom Treshold", SS_LEFT, 17, 104, 60, 8},
    {Dialog::kThresholdEdit, L"Edit", L"", ES_LEFT | WS_BORDER | WS_TABSTOP, 80, 102, 40, 12},
    {-1, L"Static", L"0", SS_LEFT, 17, 122, 20, 8},
    {Dialog::kThresholdBar, L"msctls_trackbar32", L"", WS_TABSTOP, 40, 120, 140, 15},
    {-1, L"Static", L"10000", SS_LEFT, 184, 122, 24, 8},
};
constexpr nw::ui::DialogTemplate kTemplate{Dialog::kTemplateId, L"Display Options",
                                           WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT, 0, 0, 220, 153, kControls,
                                           L"MS Sans Serif", 8};
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kTemplate, nw::ui::windowAsOpened<Dialog>);

ToolWindowInstance<AcadZoomAcadObjDialog>& Windows() {
  static ToolWindowInstance<AcadZoomAcadObjDialog> windows;
  return windows;
}

// A whole number typed in an edit, or 0.
int EditNumber(const CWnd& dialog, int id, bool dropPercentSigns) {
  std::wstring text;
  dialog.GetDlgItemText(id, text);
  CString number(text.c_str());
  if (dropPercentSigns) number.TrimRight(L'%');
  int value = 0;
  ParseInt(number, &value);
  return value;
}

CSliderCtrl* Bar(CWnd& dialog, int id) { return dynamic_cast<CSliderCtrl*>(dialog.GetDlgItem(id)); }

}  // namespace

BEGIN_MESSAGE_MAP(AcadZoomAcadObjDialog, CDialog)
  ON_BN_CLICKED(AcadZoomAcadObjDialog::kSelect, &AcadZoomAcadObjDialog::OnSelect)
  ON_BN_CLICKED(AcadZoomAcadObjDialog::kFlash, &AcadZoomAcadObjDialog::OnFlash)
  ON_EN_KILLFOCUS(AcadZoomAcadObjDialog::kZoomFactorEdit, &AcadZoomAcadObjDialog::OnZoomFactorEdited)
  ON_EN_KILLFOCUS(AcadZoomAcadObjDialog::kThresholdEdit, &AcadZoomAcadObjDialog::OnThresholdEdited)
  ON_MESSAGE(WM_ACAD_KEEPFOCUS, &AcadZoomAcadObjDialog::OnKeepFocus)
END_MESSAGE_MAP()

AcadZoomAcadObjDialog::AcadZoomAcadObjDialog() : CDialog(kTemplate, nullptr) {}

AcadZoomAcadObjDialog* AcadZoomAcadObjDialog::CreateInstance() { return Windows().Replace(); }
AcadZoomAcadObjDialog* AcadZoomAcadObjDialog::Instance() { return Windows().current(); }
void AcadZoomAcadObjDialog::CloseInstance() { Windows().Close(); }
void AcadZoomAcadObjDialog::ReleaseInstance() { Windows().Release(); }

BOOL AcadZoomAcadObjDialog::Open(HWND notify) {
  if (!CreateModeless(CWnd::FromHandle(adsw_acadMainWnd()))) return FALSE;
  notifyWindow = notify;
  ShowWindow(SW_SHOWNORMAL);
  return TRUE;
}

BOOL AcadZoomAcadObjDialog::OnInitDialog() {
  SetDialogName(kConformDialogSection);
  SetPersistency(FALSE);
  CDialog::OnInitDialog();
  MoveToStoredCorner(*this);
  if (CSliderCtrl* bar = Bar(*this, kZoomFactorBar)) bar->SetRange(0, 100);
  if (CSliderCtrl* bar = Bar(*this, kThresholdBar)) bar->SetRange(0, 10000);
  const DisplayOptions& options = GetDisplayOptions();
  select = options.select;
  flash = options.flash;
  zoomFactor = options.zoomFactor;
  zoomThreshold = options.zoomThreshold;
  ApplyOptions();
  return TRUE;
}

void AcadZoomAcadObjDialog::ApplyOptions() {
  CheckDlgButton(kSelect, select ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kFlash, flash ? BST_CHECKED : BST_UNCHECKED);
  if (CSliderCtrl* bar = Bar(*this, kZoomFactorBar)) bar->SetPos(zoomFactor);
  CString text;
  text.Format(L"%d%%", zoomFactor);
  SetDlgItemText(kZoomFactorEdit, text.GetString());
  if (CSliderCtrl* bar = Bar(*this, kThresholdBar)) bar->SetPos(zoomThreshold);
  text.Format(L"%d", zoomThreshold);
  SetDlgItemText(kThresholdEdit, text.GetString());
  DisplayOptions& options = GetDisplayOptions();
  options.select = select;
  options.flash = flash;
  options.zoomFactor = zoomFactor;
  options.zoomThreshold = zoomThreshold;
  if (notifyWindow != nullptr) ::PostMessage(notifyWindow, kOptionsChangedMessage, 0, 0);
}

void AcadZoomAcadObjDialog::OnSelect() {
  select = IsDlgButtonChecked(kSelect) != 0;
  ApplyOptions();
}

void AcadZoomAcadObjDialog::OnFlash() {
  flash = IsDlgButtonChecked(kFlash) != 0;
  ApplyOptions();
}

void AcadZoomAcadObjDialog::OnZoomFactorEdited() {
  zoomFactor = EditNumber(*this, kZoomFactorEdit, true);
  ApplyOptions();
}

void AcadZoomAcadObjDialog::OnThresholdEdited() {
  zoomThreshold = EditNumber(*this, kThresholdEdit, false);
  ApplyOptions();
}

LRESULT AcadZoomAcadObjDialog::OnKeepFocus(WPARAM, LPARAM) { return KeepFocusWhileCursorInside(*this); }

BOOL AcadZoomAcadObjDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_HSCROLL) {
    if (CSliderCtrl* bar = Bar(*this, kZoomFactorBar)) zoomFactor = bar->GetPos();
    if (CSliderCtrl* bar = Bar(*this, kThresholdBar)) zoomThreshold = bar->GetPos();
    ApplyOptions();
  }
  if (message == WM_CLOSE) {
    try {
      OnCancel();
    } catch (const std::exception&) {
      acutPrintf(L"Exception in AcadZoomAcadObjDialog::CAcUiDialog::OnClose(). !!!\r\n");
    }
    try {
      DestroyWindow();
    } catch (const std::exception&) {
      acutPrintf(L"Exception in AcadZoomAcadObjDialog::OnClose(). !!!\r\n");
    }
    if (result != nullptr) *result = 0;
    return TRUE;
  }
  return CDialog::OnWndMsg(message, wParam, lParam, result);
}

BOOL AcadZoomAcadObjDialog::DestroyWindow() {
  if (GetSafeHwnd() == nullptr) return FALSE;
  StoreCorner(*this);
  Windows().Retire(this);
  return CDialog::DestroyWindow();
}
