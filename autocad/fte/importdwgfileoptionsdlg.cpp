#include "autocad/fte/importdwgfileoptionsdlg.h"

#include "autocad/fte/acadftedialog.h"
#include "autocad/fte/importfilechoice.h"
#include "platform/cad/acedads.h"
#include "platform/ui/acui.h"
#include "platform/ui/combobox.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/templateregistry.h"

namespace {

using Dialog = CImportDWGFileOptionsDlg;
constexpr DWORD kListStyle = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;

constexpr nw::ui::ControlTemplate kControls[] = {
    {5560, WC_STATICW, L"File", 0, 7, 9, 20, 8},
    {Dialog::kPathEdit, WC_EDITW, L"", ES_AUTOHSCROLL | WS_BORDER | WS_DISABLED, 30, 7, 160, 12},
    {Dialog::kBrowseButton, WC_BUTTONW, L"...", BS_PUSHBUTTON | WS_TABSTOP, 194, 7, 16, 12},
    {5551, WC_STATICW, L"Enter attributes of 'All Type' features created for each layer", 0, 7, 26, 203, 8},
    {5554, WC_STATICW, L"Color", 0, 7, 42, 40, 8},
    {Dialog::kColourList, WC_COMBOBOXW, L"", kListStyle, 60, 40, 80, 60},
    {5556, WC_STATICW, L"Linetype", 0, 7, 58, 40, 8},
    {Dialog::kLinetypeList, WC_COMBOBOXW, L"", kListStyle, 60, 56, 80, 60},
    {5558, WC_STATICW, L"Weight", 0, 7, 74, 40, 8},
    {Dialog::kWeightList, WC_COMBOBOXW, L"", kListStyle, 60, 72, 80, 60},
    {IDOK, WC_BUTTONW, L"&Ok", BS_DEFPUSHBUTTON | WS_TABSTOP, 100, 92, 50, 14},
    {IDCANCEL, WC_BUTTONW, L"&Cancel", BS_PUSHBUTTON | WS_TABSTOP, 160, 92, 50, 14},
};
constexpr nw::ui::DialogTemplate kTemplate{Dialog::kTemplateId, L"Import Drawing File",
                                           WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 217, 113,
                                           kControls};
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kTemplate, nw::ui::windowAsOpened<Dialog>);
constexpr int kChoiceLists[] = {Dialog::kColourList, Dialog::kLinetypeList, Dialog::kWeightList};
constexpr int kByLayerEntry = 1;

constexpr nw::ui::ControlTemplate kNoteControls[] = {
    {-1, WC_STATICW,
     L"Please, note : Since AutoCAD's 'Default' line weight can vary \r\nand depends from LWDEFAULT System Variable, "
     L"\r\nNormwright does not support it.",
     0, 7, 7, 220, 30},
    {AcadDefaultLineweightMsg::kDoNotShowCheck, WC_BUTTONW, L"Do not show this message again",
     BS_AUTOCHECKBOX | WS_TABSTOP, 7, 42, 140, 10},
    {IDOK, WC_BUTTONW, L"Ok", BS_DEFPUSHBUTTON | WS_TABSTOP, 177, 40, 50, 14},
};
constexpr nw::ui::DialogTemplate kNoteTemplate{AcadDefaultLineweightMsg::kTemplateId, L"",
                                               WS_POPUP | WS_SYSMENU | DS_MODALFRAME, 0, 0, 234, 61, kNoteControls};
NW_REGISTER_DIALOG_TEMPLATE(kNoteTemplate);

}  // namespace

BEGIN_MESSAGE_MAP(CImportDWGFileOptionsDlg, CDialog)
  ON_MESSAGE(WM_ACAD_KEEPFOCUS, &CImportDWGFileOptionsDlg::OnKeepFocus)
  ON_BN_CLICKED(CImportDWGFileOptionsDlg::kBrowseButton, &CImportDWGFileOptionsDlg::OnBrowseFile)
END_MESSAGE_MAP()

CImportDWGFileOptionsDlg::CImportDWGFileOptionsDlg(CWnd* parent) : CDialog(kTemplate, parent) {}

BOOL CImportDWGFileOptionsDlg::OnInitDialog() {
  SetPersistency(TRUE);
  CDialog::OnInitDialog();
  for (int id : kChoiceLists) {
    if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(id))) {
      list->InsertString(0, L"Turn Off");
      list->InsertString(1, L"ByLayer");
      list->SetCurSel(0);
    }
  }
  if (CWnd* edit = GetDlgItem(kPathEdit)) edit->EnableWindow(FALSE);
  options.path.Empty();
  return TRUE;
}

void CImportDWGFileOptionsDlg::OnBrowseFile() {
  try {
    const CString chosen = PickImportFileFor(kDialogName, L"DictFileImportDir", L"dwg;dws;dwt");
    if (chosen.IsEmpty()) return;
    StoreImportChoice(kDialogName, L"DictFileImportDir", chosen);
    options.path = chosen;
    SetDlgItemText(kPathEdit, chosen.GetString());
  } catch (const std::exception&) {
    // The browse button ends quietly.
  }
}

void CImportDWGFileOptionsDlg::StoreChoices() {
  bool* choices[] = {&options.colourByLayer, &options.linetypeByLayer, &options.weightByLayer};
  for (int i = 0; i < 3; ++i) {
    const auto* list = dynamic_cast<const CComboBox*>(GetDlgItem(kChoiceLists[i]));
    *choices[i] = list != nullptr && list->GetCurSel() == kByLayerEntry;
  }
}

void CImportDWGFileOptionsDlg::OnOK() {
  if (options.path.IsEmpty()) {
    MessageBoxW(adsw_acadMainWnd(), L"You must specify file name.", L"Normwright", MB_OK | MB_ICONWARNING);
    return;
  }
  StoreChoices();
  CDialog::OnOK();
}

void CImportDWGFileOptionsDlg::OnCancel() {
  StoreChoices();
  CDialog::OnCancel();
}

LRESULT CImportDWGFileOptionsDlg::OnKeepFocus(WPARAM, LPARAM) { return TRUE; }

AcadDefaultLineweightMsg::AcadDefaultLineweightMsg(CWnd* parent) : CDialog(kNoteTemplate, parent) {}

void AcadDefaultLineweightMsg::OnOK() {
  doNotShowAgain = IsDlgButtonChecked(kDoNotShowCheck) == BST_CHECKED;
  CDialog::OnOK();
}

bool& ShowDefaultLineweightNote() {
  static bool show = true;
  return show;
}

void AcadFTEDialog::OnWeightDropDown() {
  if (!ShowDefaultLineweightNote()) return;
  AcadDefaultLineweightMsg note(this);
  if (note.DoModal() == IDOK && note.doNotShowAgain) ShowDefaultLineweightNote() = false;
}
