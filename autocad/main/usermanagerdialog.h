// The User Manager (template 4002, "User Manager"): the administrators' modeless window over
// the users file. It lists the users by login, edits the selected user's login, full name and
// password and, on four pages (usermanagerpages.h), the privileges; it adds, deletes, imports
// and exports users and saves the file. An import leaves out the lines of the list that are no
// users (their check value does not match) and says how many, failing the command.
//
// Edits change the window's own copy of the users; the session logs in against the users the
// file holds, so it takes the copy only when Save has written it. Save merges new users, checks
// the list (which must keep a user with the Administrator right), writes the file and logs in
// again; a file that cannot be written, or that another save changed after the window read it,
// keeps the edits in the window, writes nothing and fails the command. Cancel hides the window
// and reads the file back; the close
// box only hides it. Only an administrator (privileges in force with 0x1) may change, save or
// export; the one exception is the set-up of the first user of an empty users file
// (GrantFirstUserSetup), which ends with that Save or with Cancel. Passwords are changed only
// by typing them: the "*" placeholders the boxes show are never taken as a password, and a
// typed password must be typed again in the confirmation box before Save accepts it. An
// administrator who opens it is told which users still hold an old-form password (a refused
// login never tells anyone). Main thread only.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "autocad/main/usermanagerpages.h"
#include "autocad/main/usersfile.h"
#include "platform/ui/afxwin.h"
#include "platform/ui/listctrl.h"
#include "platform/ui/tabctrl.h"

namespace nw::plugin {

struct PluginState;

class AcadUserManagerDialog : public CDialog {
 public:
  static constexpr UINT kTemplateId = 4002;
  static constexpr UINT kMenuId = 4757;
  static constexpr int kUserList = 4014, kNew = 4010, kDelete = 4011, kLogin = 4087, kFullName = 4088,
                       kPassword = 4089, kConfirm = 4090, kPages = 4091, kSave = 4008, kCancel = 4;
  static constexpr UINT kImportCommand = 4754, kExportCommand = 4756;

  AcadUserManagerDialog(PluginState& state, CWnd* parent = nullptr);
  ~AcadUserManagerDialog() override;

  // Makes the window (first call) and shows it with its rows refilled.
  void Open();
  void GrantFirstUserSetup() { firstUserSetup_ = true; }
  bool usersChanged() const { return usersChanged_; }
  // The users as the window holds them, saved or not.
  const std::vector<UserRecord>& users() const { return users_; }
  UserManagerPage* page(int index) const { return pages_[static_cast<size_t>(index)].get(); }

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 protected:
  afx_msg void OnNew();
  afx_msg void OnDelete();
  afx_msg void OnSave();
  afx_msg void OnClose();
  afx_msg void OnImport();
  afx_msg void OnExport();
  afx_msg void OnRowChanged(NMHDR* header, LRESULT* result);
  afx_msg void OnTabChanged(NMHDR* header, LRESULT* result);
  afx_msg void OnLoginLeft();
  afx_msg void OnFullNameLeft();
  afx_msg void OnPasswordLeft();
  afx_msg void OnConfirmLeft();
  afx_msg void OnBoxChanged(UINT id);
  afx_msg LRESULT OnUserChanged(WPARAM, LPARAM);
  afx_msg LRESULT OnTextChanged(WPARAM, LPARAM);
  afx_msg LRESULT OnPickLockedTables(WPARAM, LPARAM);
  afx_msg LRESULT OnKeepFocus(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  // One row's user: in the users list, or pending (made by New and not yet saved); and the
  // password texts typed for it since the last save.
  struct Slot {
    bool pending = false;
    std::size_t index = 0;
    std::optional<std::wstring> typedPassword;
    std::optional<std::wstring> typedConfirmation;
  };

  bool IsAdministrator() const;
  bool Valid(const Slot& slot) const;
  UserRecord& UserOf(const Slot& slot);
  Slot* SelectedSlot();
  UserRecord* SelectedUser();
  int SelectedRow() const;
  void SelectRow(int row);
  void AddRow(std::size_t slot);
  void Refill();
  void ShowSelected();
  void ShowOnPages(UserRecord* user);
  void UpdateSaveButton();
  void Enable(int id, bool enable);
  std::wstring Text(int id) const;
  void SetBoxText(int id, const std::wstring& text);
  // Tells an administrator which users still hold an old-form password.
  void WarnOfOldFormPasswords() const;
  void ShowPage(int index);
  void SetPasswordCharacters();
  void MarkChanged();
  // Reads the file into the session's users (kept when it cannot be read) and the window's copy.
  void ReadUsersBack();
  // The typed passwords whose confirmation differs: the first one's warning; false then.
  bool ConfirmationsMatch();
  // Keeps the users that some row shows (pending ones moved to the end first).
  void MergeShownUsers();
  UserManagerContext Context() const;
  CListCtrl* List() const;

  PluginState& state_;
  std::vector<UserRecord> users_;  // the users as edited, saved or not
  UsersFileContents read_;          // the users file as the window last read or wrote it
  std::vector<UserRecord> pending_;
  std::vector<Slot> slots_;
  std::array<std::unique_ptr<UserManagerPage>, 4> pages_;
  bool usersChanged_ = false;
  bool firstUserSetup_ = false;
  bool filling_ = false;  // the program is setting the boxes: no edit of the user
  bool passwordEdited_ = false;
  bool confirmEdited_ = false;
};

}  // namespace nw::plugin
