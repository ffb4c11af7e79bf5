#include "autocad/fte/dictversiondlg.h"

#include <tuple>

#include "platform/ui/acui.h"
#include "platform/ui/edit.h"
#include "platform/ui/spinbuttonctrl.h"
#include "platform/ui/templateregistry.h"

namespace {

using Dialog = AcadDictVersionDlg;

constexpr DWORD kNumberEdit = ES_NUMBER | WS_BORDER | WS_TABSTOP;
constexpr DWORD kSpin = UDS_WRAP | UDS_SETBUDDYINT | UDS_ARROWKEYS;
constexpr nw::ui::ControlTemplate kControls[] = {
    {-1, WC_STATICW, L"Please confirm dictionary version:", 0, 7, 7, 108, 8},
    {Dialog::kMajorEdit, WC_EDITW, L"", kNumberEdit, 29, 21, 23, 13},
    {Dialog::kMajorSpin, UPDOWN_CLASSW, L"", kSpin, 53, 21, 11, 13},
    {-1, WC_STATICW, L".", SS_CENTER, 65, 26, 8, 8},
    {Dialog::kMinorEdit, WC_EDITW, L"", kNumberEdit, 74, 21, 23, 13},
    {Dialog::kMinorSpin, UPDOWN_CLASSW, L"", kSpin, 98, 21, 11, 13},
    {IDOK, WC_BUTTONW, L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 32, 41, 50, 14},
    {IDCANCEL, WC_BUTTONW, L"Cancel", BS_PUSHBUTTON | WS_TABSTOP, 88, 41, 50, 14},
};
constexpr nw::ui::DialogTemplate kTemplate{Dialog::kTemplateId, L"Dictionary Version",
                                           WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 145, 62,
                                           kControls};
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kTemplate, nw::ui::windowAsOpened<Dialog>);

// The leading decimal number of a text; 0 when there is none.
int LeadingNumber(const CString& text) {
  const CString trimmed = CString(text).Trim();
  int value = 0;
  for (int i = 0; i < trimmed.GetLength() && trimmed[i] >= L'0' && trimmed[i] <= L'9' && value < 100000000; ++i)
    value = value * 10 + (trimmed[i] - L'0');
  return value;
}

}  // namespace

BEGIN_MESSAGE_MAP(AcadDictVersionDlg, CDialog)
  ON_MESSAGE(WM_ACAD_KEEPFOCUS, &AcadDictVersionDlg::OnKeepFocus)
END_MESSAGE_MAP()

AcadDictVersionDlg::AcadDictVersionDlg(CWnd* parent) : CDialog(kTemplate, parent) {}

BOOL AcadDictVersionDlg::OnInitDialog() {
  SetDialogName(L"Normwright::AcadDictVersionDlg");
  SetPersistency(TRUE);
  CDialog::OnInitDialog();
  for (int id : {kMajorEdit, kMinorEdit})
    if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(id))) edit->SetLimitText(3);
  for (const auto& [spinId, editId, number] : {std::tuple{kMajorSpin, kMajorEdit, major}, std::tuple{kMinorSpin, kMinorEdit, minor}}) {
    auto* spin = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(spinId));
    if (spin == nullptr) continue;
    spin->SetBuddy(GetDlgItem(editId));
    spin->SetRange32(0, kMaxNumber);
    spin->SetPos32(number);
  }
  SetDlgItemInt(kMajorEdit, static_cast<UINT>(major), FALSE);
  SetDlgItemInt(kMinorEdit, static_cast<UINT>(minor), FALSE);
  return TRUE;
}

void AcadDictVersionDlg::OnOK() {
  std::wstring text;
  GetDlgItemText(kMajorEdit, text);
  major = LeadingNumber(CString(text.c_str()));
  GetDlgItemText(kMinorEdit, text);
  minor = LeadingNumber(CString(text.c_str()));
  CDialog::OnOK();
}

LRESULT AcadDictVersionDlg::OnKeepFocus(WPARAM, LPARAM) { return TRUE; }
