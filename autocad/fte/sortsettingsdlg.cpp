#include "autocad/fte/sortsettingsdlg.h"

#include "platform/ui/acui.h"
#include "platform/ui/combobox.h"
#include "platform/ui/templateregistry.h"

namespace {

using Dialog = CSortSettingsDlg;

constexpr nw::ui::ControlTemplate kControls[] = {
    {-1, WC_STATICW, L"Sort by", 0, 7, 9, 30, 8},
    {Dialog::kKeyList, WC_COMBOBOXW, L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 40, 7, 80, 60},
    {Dialog::kAscendingRadio, WC_BUTTONW, L"Ascending", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 7, 26, 60, 10},
    {Dialog::kDescendingRadio, WC_BUTTONW, L"Descending", BS_AUTORADIOBUTTON, 70, 26, 60, 10},
    {Dialog::kOnlySelectedCheck, WC_BUTTONW, L"Only selected items", BS_AUTOCHECKBOX | WS_TABSTOP, 7, 42, 100, 10},
    {IDOK, WC_BUTTONW, L"Ok", BS_DEFPUSHBUTTON | WS_TABSTOP, 14, 60, 50, 14},
    {IDCANCEL, WC_BUTTONW, L"&Cancel", BS_PUSHBUTTON | WS_TABSTOP, 70, 60, 50, 14},
};
constexpr nw::ui::DialogTemplate kTemplate{Dialog::kTemplateId, L"Sort Settings",
                                           WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 134, 81,
                                           kControls};
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kTemplate, nw::ui::windowAsOpened<Dialog>);
constexpr const wchar_t* kKeyNames[] = {L"ByName", L"ByType", L"ByLayer"};

}  // namespace

SortSettings& CurrentSortSettings() {
  static SortSettings settings;
  return settings;
}

BEGIN_MESSAGE_MAP(CSortSettingsDlg, CDialog)
  ON_MESSAGE(WM_ACAD_KEEPFOCUS, &CSortSettingsDlg::OnKeepFocus)
END_MESSAGE_MAP()

CSortSettingsDlg::CSortSettingsDlg(CWnd* parent) : CDialog(kTemplate, parent) {}

BOOL CSortSettingsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const SortSettings& settings = CurrentSortSettings();
  if (auto* keys = dynamic_cast<CComboBox*>(GetDlgItem(kKeyList))) {
    for (const wchar_t* name : kKeyNames) keys->AddString(name);
    keys->SetCurSel(settings.key);
  }
  CheckRadioButton(kAscendingRadio, kDescendingRadio, settings.ascending ? kAscendingRadio : kDescendingRadio);
  CheckDlgButton(kOnlySelectedCheck, settings.onlySelected ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}

void CSortSettingsDlg::OnOK() {
  SortSettings& settings = CurrentSortSettings();
  if (const auto* keys = dynamic_cast<const CComboBox*>(GetDlgItem(kKeyList)); keys != nullptr && keys->GetCurSel() >= 0)
    settings.key = keys->GetCurSel();
  settings.ascending = IsDlgButtonChecked(kAscendingRadio) == BST_CHECKED;
  settings.onlySelected = IsDlgButtonChecked(kOnlySelectedCheck) == BST_CHECKED;
  CDialog::OnOK();
}

LRESULT CSortSettingsDlg::OnKeepFocus(WPARAM, LPARAM) { return TRUE; }
