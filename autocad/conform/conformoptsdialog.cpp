#include "autocad/conform/conformoptsdialog.h"

#include "autocad/common/commands.h"
#include "platform/ui/acui.h"
#include "platform/ui/dialogdata.h"
#include "platform/ui/sliderctrl.h"
#include "platform/ui/templateregistry.h"

namespace {

using Dialog = AcadConformOptsDialog;

constexpr int kDefaultZoomFactor = 5;
constexpr int kDefaultForceZoom = 1;
constexpr int kPercentPerStep = 10;

constexpr nw::ui::ControlTemplate kControls[] = {
    {-1, L"Button", L"Display Using", BS_GROUPBOX, 7, 7, 163, 30},
    {Dialog::kForceZoom, L"Button", L"Zoom", BS_AUTOCHECKBOX | WS_TABSTOP, 17, 19, 60, 10},
    {-1, L"Button", L"Zoom", BS_GROUPBOX, 7, 43, 163, 70},
    {-1, L"Static", L"Zoom Factor:", SS_LEFT, 17, 58, 50, 8},
    {Dialog::kZoomPercent, L"Edit", L"", ES_LEFT | ES_READONLY | WS_BORDER, 70, 56, 40, 12},
    {-1, L"Static", L"0%", SS_LEFT, 17, 82, 16, 8},
    {Dialog::kZoomSlider, L"msctls_trackbar32", L"", WS_TABSTOP, 35, 78, 110, 15},
    {-1, L"Static", L"100%", SS_LEFT, 147, 82, 20, 8},
};
constexpr nw::ui::DialogTemplate kTemplate{Dialog::kTemplateId, L"Display Options",
                                           WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT, 0, 0, 177, 121, kControls};
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kTemplate, nw::ui::windowAsOpened<Dialog>);

int StoredNumber(const wchar_t* name, int fallback) {
  int value = fallback;
  return nw::ui::LoadDialogNumber(Dialog::kSection, name, value) ? value : fallback;
}

}  // namespace

BEGIN_MESSAGE_MAP(AcadConformOptsDialog, CDialog)
  ON_BN_CLICKED(AcadConformOptsDialog::kForceZoom, &AcadConformOptsDialog::OnForceZoom)
  ON_MESSAGE(WM_ACAD_KEEPFOCUS, &AcadConformOptsDialog::OnKeepFocus)
END_MESSAGE_MAP()

AcadConformOptsDialog::AcadConformOptsDialog(CWnd* parent) : CDialog(kTemplate, parent) {}

BOOL AcadConformOptsDialog::OnInitDialog() {
  SetDialogName(kSection);
  SetPersistency(TRUE);
  CDialog::OnInitDialog();
  SetWindowText(L"Display Options");
  const int zoomFactor = StoredNumber(L"ZoomFactor", kDefaultZoomFactor);
  if (auto* slider = dynamic_cast<CSliderCtrl*>(GetDlgItem(kZoomSlider))) {
    slider->SetRange(0, 10);
    slider->SetPos(zoomFactor);
  }
  ShowPercent(zoomFactor * kPercentPerStep);
  if (CWnd* edit = GetDlgItem(kZoomPercent)) edit->EnableWindow(FALSE);
  if (m_commands != nullptr) m_commands->state.zoomPercent = zoomFactor * kPercentPerStep;
  const int forceZoom = StoredNumber(L"ForceZoom", kDefaultForceZoom);
  CheckDlgButton(kForceZoom, forceZoom != 0 ? BST_CHECKED : BST_UNCHECKED);
  if (m_commands != nullptr) m_commands->state.forceZoom = forceZoom;
  return TRUE;
}

int AcadConformOptsDialog::SliderPosition() const {
  const auto* slider = dynamic_cast<const CSliderCtrl*>(GetDlgItem(kZoomSlider));
  return slider != nullptr ? slider->GetPos() : kDefaultZoomFactor;
}

void AcadConformOptsDialog::ShowPercent(int percent) {
  CString text;
  text.Format(L"%d%%", percent);
  SetDlgItemText(kZoomPercent, text.GetString());
}

BOOL AcadConformOptsDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_HSCROLL) {
    const int percent = SliderPosition() * kPercentPerStep;
    ShowPercent(percent);
    if (m_commands != nullptr) m_commands->state.zoomPercent = percent;
  }
  return CDialog::OnWndMsg(message, wParam, lParam, result);
}

void AcadConformOptsDialog::OnForceZoom() {
  if (m_commands != nullptr) m_commands->state.forceZoom = IsDlgButtonChecked(kForceZoom) != 0 ? 1 : 0;
}

LRESULT AcadConformOptsDialog::OnKeepFocus(WPARAM, LPARAM) { return TRUE; }

BOOL AcadConformOptsDialog::DestroyWindow() {
  if (GetSafeHwnd() == nullptr) return FALSE;
  const int zoomFactor = SliderPosition();
  const int forceZoom = IsDlgButtonChecked(kForceZoom) != 0 ? 1 : 0;
  const BOOL destroyed = CDialog::DestroyWindow();
  nw::ui::StoreDialogNumber(kSection, L"ZoomFactor", zoomFactor);
  nw::ui::StoreDialogNumber(kSection, L"ForceZoom", forceZoom);
  return destroyed;
}
