#include "autocad/compare/dcselectcolorsdlg.h"

#include "platform/ui/afxdlgs.h"
#include "platform/ui/templateregistry.h"

namespace {

constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD kSwatch = SS_LEFT | SS_NOTIFY;
constexpr nw::ui::ControlTemplate kControls[] = {
    {CDcSelectColorsDlg::kShowOneOnly, WC_BUTTONW, L"Elements in file one but not in file two", kCheck, 6, 7, 170, 8},
    {CDcSelectColorsDlg::kShowTwoOnly, WC_BUTTONW, L"Elements in file two but not in file one", kCheck, 6, 22, 170, 8},
    {CDcSelectColorsDlg::kShowDifferent, WC_BUTTONW, L"Elements that exist in both files but are different", kCheck, 6,
     37, 170, 8},
    {CDcSelectColorsDlg::kShowIdentical, WC_BUTTONW, L"Identical elements", kCheck, 6, 52, 170, 8},
    {CDcSelectColorsDlg::kOneOnlySwatch, WC_STATICW, L"________", kSwatch, 180, 7, 32, 8},
    {CDcSelectColorsDlg::kTwoOnlySwatch, WC_STATICW, L"________", kSwatch, 180, 22, 32, 8},
    {CDcSelectColorsDlg::kDifferentSwatch, WC_STATICW, L"________", kSwatch, 180, 37, 32, 8},
    {CDcSelectColorsDlg::kIdenticalSwatch, WC_STATICW, L"________", kSwatch, 180, 52, 32, 8},
    {IDOK, WC_BUTTONW, L"&Accept", BS_DEFPUSHBUTTON | WS_TABSTOP, 61, 77, 50, 14},
    {IDCANCEL, WC_BUTTONW, L"&Cancel", BS_PUSHBUTTON | WS_TABSTOP, 119, 77, 50, 14},
};
constexpr nw::ui::DialogTemplate kTemplate{CDcSelectColorsDlg::kTemplateId, L"Select Colors",
                                           WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_SYSMENU,
                                           0, 0, 234, 100, kControls};
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kTemplate, nw::ui::windowAsOpened<CDcSelectColorsDlg>);

}  // namespace

DcColorSettings& GetDcColorSettings() {
  static DcColorSettings settings;
  return settings;
}

BEGIN_MESSAGE_MAP(CDcSelectColorsDlg, CDialog)
  ON_STN_CLICKED(CDcSelectColorsDlg::kOneOnlySwatch, &CDcSelectColorsDlg::OnPickColorOneOnly)
  ON_STN_CLICKED(CDcSelectColorsDlg::kTwoOnlySwatch, &CDcSelectColorsDlg::OnPickColorTwoOnly)
  ON_STN_CLICKED(CDcSelectColorsDlg::kDifferentSwatch, &CDcSelectColorsDlg::OnPickColorDifferent)
  ON_STN_CLICKED(CDcSelectColorsDlg::kIdenticalSwatch, &CDcSelectColorsDlg::OnPickColorIdentical)
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CDcSelectColorsDlg::CDcSelectColorsDlg(CWnd* parent) : CDialog(kTemplate, parent), picked_(GetDcColorSettings()) {}

BOOL CDcSelectColorsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const DcColorSettings& settings = GetDcColorSettings();
  CheckDlgButton(kShowOneOnly, settings.showOneOnly != 0 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kShowTwoOnly, settings.showTwoOnly != 0 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kShowDifferent, settings.showDifferent != 0 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kShowIdentical, settings.showIdentical != 0 ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}

HBRUSH CDcSelectColorsDlg::OnCtlColor(CDC* dc, CWnd* control, UINT kind) {
  const HBRUSH brush = CDialog::OnCtlColor(dc, control, kind);
  const COLORREF* colour = nullptr;
  switch (control != nullptr ? control->GetDlgCtrlID() : 0) {
    case kOneOnlySwatch: colour = &picked_.oneOnlyColour; break;
    case kTwoOnlySwatch: colour = &picked_.twoOnlyColour; break;
    case kDifferentSwatch: colour = &picked_.differentColour; break;
    case kIdenticalSwatch: colour = &picked_.identicalColour; break;
    default: break;
  }
  if (colour != nullptr) {
    dc->SetTextColor(*colour);
    dc->SetBkColor(*colour);
  }
  return brush;
}

void CDcSelectColorsDlg::PickColor(COLORREF& colour) {
  CColorDialog picker(colour, CC_RGBINIT, this);
  if (picker.DoModal() != IDOK) return;
  colour = picker.GetColor();
  Invalidate(TRUE);
}

void CDcSelectColorsDlg::OnPickColorOneOnly() { PickColor(picked_.oneOnlyColour); }
void CDcSelectColorsDlg::OnPickColorTwoOnly() { PickColor(picked_.twoOnlyColour); }
void CDcSelectColorsDlg::OnPickColorDifferent() { PickColor(picked_.differentColour); }
void CDcSelectColorsDlg::OnPickColorIdentical() { PickColor(picked_.identicalColour); }

void CDcSelectColorsDlg::OnOK() {
  UpdateData(TRUE);
  DcColorSettings& settings = GetDcColorSettings();
  settings.oneOnlyColour = picked_.oneOnlyColour;
  settings.twoOnlyColour = picked_.twoOnlyColour;
  settings.differentColour = picked_.differentColour;
  settings.identicalColour = picked_.identicalColour;
  settings.showOneOnly = IsDlgButtonChecked(kShowOneOnly) == BST_CHECKED ? 1 : 0;
  settings.showTwoOnly = IsDlgButtonChecked(kShowTwoOnly) == BST_CHECKED ? 1 : 0;
  settings.showDifferent = IsDlgButtonChecked(kShowDifferent) == BST_CHECKED ? 1 : 0;
  settings.showIdentical = IsDlgButtonChecked(kShowIdentical) == BST_CHECKED ? 1 : 0;
  EndDialog(IDOK);
}
