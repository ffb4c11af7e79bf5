#include "tools/pwdwrap/pwdwrapdialogs.h"

#include "platform/ui/ddx.h"
#include "platform/ui/dlgtemplate.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/templateregistry.h"
#include "tools/pwdwrap/passwordtext.h"

namespace {

constexpr const wchar_t* kCaption = L"Kelnor Encryption Tool";
constexpr int kMaxChars = 255;
constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kDefault = BS_DEFPUSHBUTTON | WS_TABSTOP;
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;

constexpr nw::ui::ControlTemplate kInputControls[] = {
    {-1, L"Static", L"&Username", SS_LEFT, 4, 4, 33, 8},
    {CPwdwrapDlg::kUserName, L"Edit", L"", kEdit, 79, 4, 132, 14},
    {-1, L"Static", L"&Password", SS_LEFT, 4, 25, 32, 8},
    {CPwdwrapDlg::kPassword, L"Edit", L"", kEdit | ES_PASSWORD, 79, 24, 132, 14},
    {-1, L"Static", L"Con&firm Password", SS_LEFT, 4, 46, 78, 8},
    {CPwdwrapDlg::kConfirmation, L"Edit", L"", kEdit | ES_PASSWORD, 79, 44, 132, 14},
    {IDOK, L"Button", L"&Generate", kDefault, 53, 67, 50, 16},
    {IDCANCEL, L"Button", L"&Cancel", kPush, 111, 67, 50, 16},
};
constexpr nw::ui::DialogTemplate kInputTemplate{CPwdwrapDlg::kTemplateId,
                                                kCaption,
                                                WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                                0,
                                                0,
                                                215,
                                                86,
                                                kInputControls};
NW_REGISTER_DIALOG_TEMPLATE(kInputTemplate);

constexpr nw::ui::ControlTemplate kResultControls[] = {
    {-1, L"Static", L"Encrypted password", SS_LEFT, 4, 4, 66, 8},
    {CEncryptedPwdDlg::kEncryptedText, L"Edit", L"", ES_MULTILINE | ES_READONLY | WS_BORDER | WS_TABSTOP, 4, 18,
     287, 42},
    {IDOK, L"Button", L"&Ok", kDefault, 93, 67, 50, 16},
    {IDCANCEL, L"Button", L"&Cancel", kPush, 151, 67, 50, 16},
};
constexpr nw::ui::DialogTemplate kResultTemplate{CEncryptedPwdDlg::kTemplateId,
                                                 kCaption,
                                                 WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                                                 0,
                                                 0,
                                                 295,
                                                 86,
                                                 kResultControls};
NW_REGISTER_DIALOG_TEMPLATE(kResultTemplate);

}  // namespace

CEncryptedPwdDlg::CEncryptedPwdDlg(std::wstring text, CWnd* parent)
    : CDialog(kResultTemplate, parent), text_(std::move(text)) {}

void CEncryptedPwdDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, kEncryptedText, text_);
  DDV_MaxChars(dx, text_, kMaxChars);
}

CPwdwrapDlg::CPwdwrapDlg(CWnd* parent) : CDialog(kInputTemplate, parent) {}

void CPwdwrapDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, kUserName, userName_);
  DDV_MaxChars(dx, userName_, kMaxChars);
  DDX_Text(dx, kPassword, password_);
  DDV_MaxChars(dx, password_, kMaxChars);
  DDX_Text(dx, kConfirmation, confirmation_);
  DDV_MaxChars(dx, confirmation_, kMaxChars);
}

std::wstring CPwdwrapDlg::InputProblem() const {
  if (userName_.empty()) return L"Enter username.";
  if (userName_.size() < 2) return L"Username must be at least 2 characters long.";
  if (password_.empty()) return L"Enter password.";
  if (password_.size() < 5) return L"Password must be at least 5 characters long.";
  if (!nw::pwdwrap::PasswordFits(password_))
    return L"Password must be at most 95 bytes long in UTF-8.";
  if (confirmation_.empty()) return L"Confirm password.";
  if (confirmation_.size() < 5) return L"Confirmed password must be at least 5 characters long.";
  if (confirmation_ != password_) return L"Password and confirmed password are not equal.";
  return {};
}

void CPwdwrapDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (const std::wstring problem = InputProblem(); !problem.empty()) {
    MessageBoxW(GetSafeHwnd(), problem.c_str(), kCaption, MB_OK);
    return;
  }
  const std::wstring text =
      nw::pwdwrap::EncryptPasswordToHex(password_, nw::pwdwrap::KeyTextFromUserName(userName_));
  if (text.empty()) {
    MessageBoxW(GetSafeHwnd(), L"Encrypted password is empty.", kCaption, MB_OK);
    return;
  }
  encrypted_ = text;
  CEncryptedPwdDlg shown(text + L"\r\n", this);
  if (shown.DoModal() == IDOK) CDialog::OnOK();
}
