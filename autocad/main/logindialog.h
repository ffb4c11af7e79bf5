// The login dialog (template 4000, "Normwright Login") and the Change Password dialog (4300).
//
// AcadDBLoginDialog collects login, password and data source for the session's connection
// record and ends with kLogin (the record then holds what was typed; the caller completes the
// login), kCancel or kLogout. It checks no password itself and changes no session state but the
// record and, at Login, the remembered login (autologin.h): the password is remembered, sealed,
// only when the box is checked and the typed user allows remembered passwords (0x200). Typing a
// login tied to a feature data source (0x20) selects that source and locks the list.
//
// Configure opens the client setup (versionswitchdlg.h) for a user allowed to configure (0x400);
// a build chosen there ends the dialog with kCancel and is switched to.
//
// CChangePasswordDlg changes the password of one login in the users file: the current
// password must be typed (and match) before the new one, typed twice, replaces it.
#pragma once

#include <string>

#include "autocad/main/usersfile.h"
#include "platform/ui/afxwin.h"

namespace nw::plugin {

// Whether the user may have the password remembered for an automatic login.
bool AllowsRemembering(const UserRecord& user);

struct PluginState;

class AcadDBLoginDialog : public CDialog {
 public:
  static constexpr UINT kTemplateId = 4000;
  static constexpr int kLoginEdit = 4000;
  static constexpr int kPasswordEdit = 4001;
  static constexpr int kChangePasswordButton = 4212;
  static constexpr int kRememberBox = 4005;
  static constexpr int kDataSourceList = 4006;
  static constexpr int kLoginButton = 1;
  static constexpr int kLogoutButton = 5374;
  static constexpr int kConfigureButton = 3;
  static constexpr int kCancelButton = 4;
  static constexpr int kLogin = 1;
  static constexpr int kCancel = 4;
  static constexpr int kLogout = 5374;

  explicit AcadDBLoginDialog(PluginState& state, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 protected:
  afx_msg void OnLoginChanged();
  afx_msg void OnPasswordChanged();
  afx_msg void OnChangePassword();
  afx_msg void OnConfigure();
  afx_msg void OnLogout();
  afx_msg void OnCancelButton();
  DECLARE_MESSAGE_MAP()

 private:
  // Looks the typed login and password up; on a match the list and the remember box follow it.
  void ApplyTypedUser();
  void FollowLogin(const std::wstring& login);
  void SelectDataSource(const std::wstring& name);
  std::wstring Text(int id) const;
  void Enable(int id, bool enable);

  PluginState& state_;
  UserRecord typedUser_;
  bool typedUserFound_ = false;
};

class CChangePasswordDlg : public CDialog {
 public:
  static constexpr UINT kTemplateId = 4300;
  static constexpr int kCurrentPassword = 4301;
  static constexpr int kNewPassword = 4302;
  static constexpr int kConfirmPassword = 4303;

  CChangePasswordDlg(PluginState& state, std::wstring login, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  PluginState& state_;
  std::wstring login_;
  UsersFileContents read_;  // the users file as the window read it when it opened
};

}  // namespace nw::plugin
