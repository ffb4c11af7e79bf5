#include "autocad/main/logindialog.h"

#include <memory>
#include <vector>

#include "autocad/common/acadgfxhost.h"
#include "autocad/main/autologin.h"
#include "autocad/main/buildupdate.h"
#include "autocad/main/versionswitchdlg.h"
#include "autocad/main/versiontexts.h"
#include "autocad/main/pluginstate.h"
#include "autocad/main/privileges.h"
#include "platform/cad/acedads.h"
#include "platform/ui/button.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/templateregistry.h"
#include "platform/win/casefold.h"

namespace nw::plugin {

namespace {

constexpr const wchar_t* kTitle = L"Normwright";
constexpr DWORD kFrame = WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_SYSMENU;
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;

constexpr nw::ui::ControlTemplate kLoginControls[] = {
    {-1, L"Static", L"User Login:", SS_LEFT, 7, 9, 50, 8},
    {AcadDBLoginDialog::kLoginEdit, L"Edit", L"", kEdit, 62, 7, 110, 12},
    {-1, L"Static", L"Password:", SS_LEFT, 7, 25, 50, 8},
    {AcadDBLoginDialog::kPasswordEdit, L"Edit", L"", kEdit | ES_PASSWORD, 62, 23, 110, 12},
    {AcadDBLoginDialog::kChangePasswordButton, L"Button", L"CHANGEPWDBMP|Change Password", BS_PUSHBUTTON | WS_TABSTOP, 176, 23,
     14, 12},
    {AcadDBLoginDialog::kRememberBox, L"Button", L"Remember my password and auto-login", BS_AUTOCHECKBOX | WS_TABSTOP,
     62, 39, 140, 10},
    {-1, L"Static", L"Data Source:", SS_LEFT, 7, 56, 50, 8},
    {AcadDBLoginDialog::kDataSourceList, L"ComboBox", L"", CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP, 62,
     54, 128, 80},
    {AcadDBLoginDialog::kLoginButton, L"Button", L"Login", BS_DEFPUSHBUTTON | WS_TABSTOP, 7, 76, 44, 14},
    {AcadDBLoginDialog::kLogoutButton, L"Button", L"Logout", BS_PUSHBUTTON | WS_TABSTOP, 55, 76, 44, 14},
    {AcadDBLoginDialog::kConfigureButton, L"Button", L"Configure", BS_PUSHBUTTON | WS_TABSTOP, 103, 76, 44, 14},
    {AcadDBLoginDialog::kCancelButton, L"Button", L"Cancel", BS_PUSHBUTTON | WS_TABSTOP, 151, 76, 44, 14},
};
constexpr nw::ui::DialogTemplate kLoginTemplate{
    AcadDBLoginDialog::kTemplateId, L"Normwright Login", kFrame, 0, 0, 202, 97, kLoginControls};
// The dialog as it opens before the first login (no user, no data source yet), for the template
// gallery.
std::unique_ptr<CDialog> LoggedOutLogin() {
  static PluginState loggedOut;
  auto dialog = std::make_unique<AcadDBLoginDialog>(loggedOut);
  if (!dialog->CreateModeless()) return nullptr;
  return dialog;
}
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kLoginTemplate, LoggedOutLogin);

constexpr nw::ui::ControlTemplate kChangeControls[] = {
    {-1, L"Static", L"Current Password", SS_LEFT, 7, 9, 70, 8},
    {CChangePasswordDlg::kCurrentPassword, L"Edit", L"", kEdit | ES_PASSWORD, 80, 7, 100, 12},
    {-1, L"Static", L"New Password", SS_LEFT, 7, 25, 70, 8},
    {CChangePasswordDlg::kNewPassword, L"Edit", L"", kEdit | ES_PASSWORD, 80, 23, 100, 12},
    {-1, L"Static", L"Confirm Password", SS_LEFT, 7, 41, 70, 8},
    {CChangePasswordDlg::kConfirmPassword, L"Edit", L"", kEdit | ES_PASSWORD, 80, 39, 100, 12},
    {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 40, 60, 50, 14},
    {IDCANCEL, L"Button", L"Cancel", BS_PUSHBUTTON | WS_TABSTOP, 100, 60, 50, 14},
};
constexpr nw::ui::DialogTemplate kChangeTemplate{
    CChangePasswordDlg::kTemplateId, L"Change Password", kFrame, 0, 0, 187, 81, kChangeControls};
NW_REGISTER_DIALOG_TEMPLATE(kChangeTemplate);

void MaskPassword(CWnd& dialog, int id) {
  if (auto* edit = dynamic_cast<CEdit*>(dialog.GetDlgItem(id))) edit->SetPasswordChar(L'*');
}

}  // namespace

bool AllowsRemembering(const UserRecord& user) { return (user.privileges & kPrivAllowRememberedPasswords) != 0; }

BEGIN_MESSAGE_MAP(AcadDBLoginDialog, CDialog)
  ON_EN_CHANGE(AcadDBLoginDialog::kLoginEdit, &AcadDBLoginDialog::OnLoginChanged)
  ON_EN_CHANGE(AcadDBLoginDialog::kPasswordEdit, &AcadDBLoginDialog::OnPasswordChanged)
  ON_EN_KILLFOCUS(AcadDBLoginDialog::kPasswordEdit, &AcadDBLoginDialog::ApplyTypedUser)
  ON_BN_CLICKED(AcadDBLoginDialog::kChangePasswordButton, &AcadDBLoginDialog::OnChangePassword)
  ON_BN_CLICKED(AcadDBLoginDialog::kConfigureButton, &AcadDBLoginDialog::OnConfigure)
  ON_BN_CLICKED(AcadDBLoginDialog::kLogoutButton, &AcadDBLoginDialog::OnLogout)
  ON_BN_CLICKED(AcadDBLoginDialog::kCancelButton, &AcadDBLoginDialog::OnCancelButton)
END_MESSAGE_MAP()

AcadDBLoginDialog::AcadDBLoginDialog(PluginState& state, CWnd* parent)
    : CDialog(kLoginTemplate, parent), state_(state) {}

std::wstring AcadDBLoginDialog::Text(int id) const {
  std::wstring text;
  GetDlgItemText(id, text);
  return text;
}

void AcadDBLoginDialog::Enable(int id, bool enable) {
  if (CWnd* control = GetDlgItem(id)) control->EnableWindow(enable ? TRUE : FALSE);
}

void AcadDBLoginDialog::SelectDataSource(const std::wstring& name) {
  auto* list = dynamic_cast<CComboBox*>(GetDlgItem(kDataSourceList));
  if (list == nullptr) return;
  const int at = list->FindStringExact(-1, name.c_str());
  if (at >= 0) list->SetCurSel(at);
}

BOOL AcadDBLoginDialog::OnInitDialog() {
  SetDialogName(L"QVS:AcadDBLoginDialog");
  SetPersistency(TRUE);
  CDialog::OnInitDialog();
  const auto& connection = state_.connection;
  bool allRemember = true;
  for (const auto& user : state_.users) allRemember = allRemember && AllowsRemembering(user);
  Enable(kRememberBox, allRemember);
  if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(kDataSourceList))) {
    for (const auto& name : connection.dataSources) list->AddString(name.c_str());
    if (list->GetCount() > 0) list->SetCurSel(0);
  }
  SetDlgItemText(kLoginEdit, connection.userName.c_str());
  SetDlgItemText(kPasswordEdit, connection.password.c_str());
  const bool loggedIn = connection.loggedIn != 0;
  Enable(kChangePasswordButton, loggedIn);
  Enable(kLogoutButton, loggedIn);
  Enable(kLoginButton, !loggedIn);
  Enable(kLoginEdit, !loggedIn);
  Enable(kPasswordEdit, !loggedIn);
  if (!loggedIn) GotoDlgCtrl(GetDlgItem(connection.userName.empty() ? kLoginEdit : kPasswordEdit));
  ApplyTypedUser();
  if (!(state_.profile.privileges & kPrivLockFeatureDatabase) && !connection.dataSources.empty() && loggedIn &&
      !connection.dataSourceName.empty())
    SelectDataSource(connection.dataSourceName);
  auto* remember = dynamic_cast<CButton*>(GetDlgItem(kRememberBox));
  if (remember != nullptr && typedUserFound_ && AllowsRemembering(typedUser_) && IsAutoLoginOn()) {
    remember->SetCheck(BST_CHECKED);
  } else {
    if (remember != nullptr) remember->SetCheck(BST_UNCHECKED);
    SetDlgItemText(kPasswordEdit, L"");
  }
  MaskPassword(*this, kPasswordEdit);
  return TRUE;
}

void AcadDBLoginDialog::ApplyTypedUser() {
  const UserRecord* user =
      MatchUser(state_.users, Text(kLoginEdit), Text(kPasswordEdit), state_.settings.allowOldFormPasswords);
  typedUserFound_ = user != nullptr;
  if (!typedUserFound_) return;
  typedUser_ = *user;
  const bool tied = (typedUser_.privileges & kPrivLockFeatureDatabase) != 0;
  if (tied) SelectDataSource(typedUser_.featureDataSource);
  Enable(kDataSourceList, !tied && !state_.dataSourceChoice);
  Enable(kRememberBox, AllowsRemembering(typedUser_));
}

void AcadDBLoginDialog::FollowLogin(const std::wstring& login) {
  const UserRecord* match = nullptr;
  for (const auto& user : state_.users)
    if (nw::equalsNoCase(user.login, login)) match = &user;
  Enable(kRememberBox, match != nullptr && AllowsRemembering(*match));
  const bool tied = match != nullptr && (match->privileges & kPrivLockFeatureDatabase);
  if (tied) SelectDataSource(match->featureDataSource);
  Enable(kDataSourceList, !tied);
}

void AcadDBLoginDialog::OnLoginChanged() { FollowLogin(Text(kLoginEdit)); }

void AcadDBLoginDialog::OnPasswordChanged() {
  const std::wstring login = Text(kLoginEdit);
  const UserRecord* match = nullptr;
  for (const auto& user : state_.users)
    if (nw::equalsNoCase(user.login, login)) match = &user;
  Enable(kRememberBox, match != nullptr && AllowsRemembering(*match));
}

void AcadDBLoginDialog::OnOK() {
  ApplyTypedUser();
  auto& connection = state_.connection;
  connection.userName = Text(kLoginEdit);
  connection.password = Text(kPasswordEdit);
  std::wstring dataSource;
  if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(kDataSourceList)); list != nullptr && list->GetCurSel() >= 0)
    list->GetLBText(list->GetCurSel(), dataSource);
  SetDataSource(connection, dataSource);

  auto* remember = dynamic_cast<CButton*>(GetDlgItem(kRememberBox));
  RememberedLogin remembered;
  remembered.autoLogin = remember != nullptr && remember->GetCheck() == BST_CHECKED;
  remembered.dataSource = dataSource;
  remembered.userName = connection.userName;
  if (remembered.autoLogin) {
    if (typedUserFound_ && AllowsRemembering(typedUser_)) {
      remembered.password = connection.password;
    } else {
      MessageBoxW(nullptr,
                  L"Your password will not be saved because in your user profile\r\n(in User Manager) \"Allow "
                  L"remember password\" is set to OFF.",
                  kTitle, MB_OK | MB_ICONWARNING);
      remember->SetCheck(BST_UNCHECKED);
      remembered.autoLogin = false;
    }
  }
  const AutoLoginWritten written = WriteAutoLogin(remembered);
  if (!written.keyWritten) acutPrintf(L"Can not open registry key to store auto login data");
  if (!written.passwordProtected)
    acutPrintf(L"\nYour password could not be protected, so it was not remembered: the next start asks for it "
               L"again.\n");
  EndDialog(kLogin);
}

void AcadDBLoginDialog::OnCancel() { EndDialog(kCancel); }
void AcadDBLoginDialog::OnCancelButton() { EndDialog(kCancel); }
void AcadDBLoginDialog::OnLogout() { EndDialog(kLogout); }

void AcadDBLoginDialog::OnConfigure() {
  if (!(state_.privileges & kPrivAllowConfigure)) {
    MessageBoxW(nullptr,
                L"You do not currently have the required '\"Allow Configure\"' privilege.\n\nContact your Normwright "
                L"Administrator to be granted this privilege.",
                kTitle, MB_OK);
    return;
  }
  auto& settings = state_.settings;
  const std::wstring product(AcadGfxGetProductName().GetString());
  CVersionSwitchDlg setup(this);
  setup.serverBuildPath = BuildsFolder(settings.serverDir, product) + L"/";
  setup.clientBuildPath = BuildsFolder(settings.clientDir, product) + L"/";
  setup.localBuild = GetProductVersionText();
  setup.mappingFile = settings.commandsMappingLocation;
  setup.publicKey = settings.buildPublicKey;
  setup.autoUpdate = settings.autoUpdate;
  setup.checkForNewVersion = settings.checkForNewVersion;
  if (setup.DoModal() != IDOK) return;
  settings.autoUpdate = setup.autoUpdate;
  settings.checkForNewVersion = setup.checkForNewVersion;
  settings.SaveCustomSettings();
  if (setup.chosenBuild.empty()) return;
  EndDialog(kCancel);
  AcadGfxLoadVersionSwitch(AcadGfxGetProductLocation(), CString(BuildsFolder(settings.clientDir, product).c_str()),
                           CString(setup.chosenBuild.c_str()), false);
}

void AcadDBLoginDialog::OnChangePassword() {
  CChangePasswordDlg dialog(state_, Text(kLoginEdit), this);
  if (dialog.DoModal() == IDOK) ReadUsersFile(state_.settings.usersFileLocation, state_.users);
}

CChangePasswordDlg::CChangePasswordDlg(PluginState& state, std::wstring login, CWnd* parent)
    : CDialog(kChangeTemplate, parent), state_(state), login_(std::move(login)) {}

BOOL CChangePasswordDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  read_ = UsersFileContentsOf(state_.settings.usersFileLocation);
  const bool locked = ReadUsersFile(state_.settings.usersFileLocation, state_.users) == kUsersFileLocked;
  for (int id : {kCurrentPassword, kNewPassword, kConfirmPassword}) MaskPassword(*this, id);
  if (!locked) GotoDlgCtrl(GetDlgItem(kCurrentPassword));
  return TRUE;
}

void CChangePasswordDlg::OnOK() {
  std::wstring current, fresh, confirmed;
  GetDlgItemText(kCurrentPassword, current);
  GetDlgItemText(kNewPassword, fresh);
  GetDlgItemText(kConfirmPassword, confirmed);
  // The change is made on a copy: the session's users take it only once the file holds it, so
  // a change that is refused or cannot be saved logs nobody in with the new password.
  std::vector<UserRecord> users = state_.users;
  UserRecord* user = nullptr;
  for (auto& candidate : users)
    if (nw::equalsNoCase(candidate.login, login_)) {
      user = &candidate;
      break;
    }
  if (user == nullptr || !PasswordMatches(*user, current, state_.settings.allowOldFormPasswords)) {
    MessageBoxW(nullptr, L"The current password is not correct.", kTitle, MB_OK | MB_ICONWARNING);
    GotoDlgCtrl(GetDlgItem(kCurrentPassword));
    return;
  }
  if (fresh.empty() || fresh != confirmed) {
    const std::wstring text = L"WARNING: The password for user '" + user->login +
                              L"' does not match the confirmed password.\n\nPlease type the passwords again";
    MessageBoxW(nullptr, text.c_str(), kTitle, MB_OK);
    GotoDlgCtrl(GetDlgItem(kNewPassword));
    return;
  }
  user->password = HashPassword(fresh);
  user->passwordLength = static_cast<int>(fresh.size());
  if (ValidateUsers(users) >= 0) {
    GotoDlgCtrl(GetDlgItem(kNewPassword));
    return;
  }
  // A save made since the window read the file (an administrator's) is not undone.
  const int written = WriteUsersFile(state_.settings.usersFileLocation, users, true, &read_);
  if (written == kUsersFileChanged) {
    MessageBoxW(nullptr, L"The users file was changed by another save after this window opened; the password is unchanged.",
                kTitle, MB_OK | MB_ICONWARNING);
    return;
  }
  if (written != kUsersFileOk) {
    MessageBoxW(nullptr, L"The users file could not be written; the password is unchanged.", kTitle,
                MB_OK | MB_ICONWARNING);
    return;
  }
  state_.users = std::move(users);
  EndDialog(IDOK);
}

}  // namespace nw::plugin
