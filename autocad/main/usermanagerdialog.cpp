#include "autocad/main/usermanagerdialog.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "autocad/common/commandfailure.h"
#include "autocad/main/menufiles.h"
#include "autocad/main/pluginstate.h"
#include "autocad/main/selectitemsdialog.h"
#include "autocad/main/privileges.h"
#include "autocad/main/session.h"
#include "kelnorlib/qzdbwin.h"
#include "platform/cad/edinput.h"
#include "platform/mfc/afxdb.h"
#include "platform/ui/acui.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/templateregistry.h"
#include "platform/win/casefold.h"
#include "platform/win/pathresolve.h"

namespace nw::plugin {

namespace {

constexpr const wchar_t* kTitle = L"Normwright";
constexpr const wchar_t* kNoUsersText =
    L"WARNING: There are no users defined for this database.\n\nThere must be at least one user defined in order to "
    L"log on.\n\nUse the 'New' button to add users.";
constexpr const wchar_t* kPwlFilter = L"Pwl File [*.pwl]|*.pwl||";
constexpr DWORD kEditStyle = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;

using Dialog = AcadUserManagerDialog;

constexpr nw::ui::ControlTemplate kControls[] = {
    {Dialog::kUserList, L"SysListView32", L"", LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL | WS_BORDER | WS_TABSTOP,
     7, 7, 150, 110},
    {Dialog::kNew, L"Button", L"New", BS_PUSHBUTTON | WS_TABSTOP, 7, 121, 50, 14},
    {Dialog::kDelete, L"Button", L"Delete", BS_PUSHBUTTON | WS_TABSTOP, 61, 121, 50, 14},
    {-1, L"Static", L"Login Name:", SS_LEFT, 165, 9, 65, 8},
    {Dialog::kLogin, L"Edit", L"", kEditStyle, 232, 7, 100, 12},
    {-1, L"Static", L"Full Name:", SS_LEFT, 165, 25, 65, 8},
    {Dialog::kFullName, L"Edit", L"", kEditStyle, 232, 23, 100, 12},
    {-1, L"Static", L"Login Password:", SS_LEFT, 165, 41, 65, 8},
    {Dialog::kPassword, L"Edit", L"", kEditStyle | ES_PASSWORD, 232, 39, 100, 12},
    {-1, L"Static", L"Confirm Password:", SS_LEFT, 165, 57, 65, 8},
    {Dialog::kConfirm, L"Edit", L"", kEditStyle | ES_PASSWORD, 232, 55, 100, 12},
    {Dialog::kPages, L"SysTabControl32", L"", WS_TABSTOP, 7, 140, 330, 110},
    {Dialog::kSave, L"Button", L"Save", BS_DEFPUSHBUTTON | WS_TABSTOP, 231, 255, 50, 14},
    {Dialog::kCancel, L"Button", L"Cancel", BS_PUSHBUTTON | WS_TABSTOP, 287, 255, 50, 14},
};
constexpr nw::ui::DialogTemplate kTemplate{Dialog::kTemplateId, L"User Manager",
                                           WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 344, 276, kControls,
                                           L"MS Shell Dlg", 8, Dialog::kMenuId};
// The window as the login opens it over an empty users file (its first user, "admin", made and
// selected), for the template gallery.
std::unique_ptr<CDialog> FirstOpening() {
  static PluginState noUsers;
  auto dialog = std::make_unique<Dialog>(noUsers);
  dialog->GrantFirstUserSetup();
  dialog->Open();
  if (dialog->GetSafeHwnd() == nullptr) return nullptr;
  return dialog;
}
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kTemplate, FirstOpening);

// The window's menu bar, from which the password lists are imported and exported.
void BuildUserManagerMenu(CMenu& bar) {
  CMenu file;
  file.CreatePopupMenu();
  file.AppendMenu(MF_STRING, Dialog::kImportCommand, L"Import Password List");
  file.AppendMenu(MF_SEPARATOR);
  file.AppendMenu(MF_STRING, Dialog::kExportCommand, L"Export Password List");
  bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(file.Detach()), L"File");
}

constexpr const wchar_t* kPageNames[] = {L"&Tools", L"&Administration", L"&Locking", L"Certifying"};

std::unique_ptr<UserManagerPage> MakePage(int index, CWnd* owner) {
  switch (index) {
    case 0: return std::make_unique<UserManagerToolsTab>(owner);
    case 1: return std::make_unique<UserManagerAdminTab>(owner);
    case 2: return std::make_unique<UserManagerLockTab>(owner);
    default: return std::make_unique<UserManagerCertTab>(owner);
  }
}

std::vector<std::wstring> SplitTables(const std::wstring& text) {
  std::vector<std::wstring> names;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(L',', start);
    std::wstring part = text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
    if (!part.empty()) names.push_back(std::move(part));
    if (end == std::wstring::npos) return names;
    start = end + 1;
  }
}

}  // namespace

BEGIN_MESSAGE_MAP(AcadUserManagerDialog, CDialog)
  ON_BN_CLICKED(AcadUserManagerDialog::kNew, &AcadUserManagerDialog::OnNew)
  ON_BN_CLICKED(AcadUserManagerDialog::kDelete, &AcadUserManagerDialog::OnDelete)
  ON_BN_CLICKED(AcadUserManagerDialog::kSave, &AcadUserManagerDialog::OnSave)
  ON_BN_CLICKED(AcadUserManagerDialog::kCancel, &AcadUserManagerDialog::OnCancel)
  ON_WM_CLOSE()
  ON_COMMAND(AcadUserManagerDialog::kImportCommand, &AcadUserManagerDialog::OnImport)
  ON_COMMAND(AcadUserManagerDialog::kExportCommand, &AcadUserManagerDialog::OnExport)
  ON_NOTIFY(LVN_ITEMCHANGED, AcadUserManagerDialog::kUserList, &AcadUserManagerDialog::OnRowChanged)
  ON_NOTIFY(TCN_SELCHANGE, AcadUserManagerDialog::kPages, &AcadUserManagerDialog::OnTabChanged)
  ON_EN_KILLFOCUS(AcadUserManagerDialog::kLogin, &AcadUserManagerDialog::OnLoginLeft)
  ON_EN_KILLFOCUS(AcadUserManagerDialog::kFullName, &AcadUserManagerDialog::OnFullNameLeft)
  ON_EN_KILLFOCUS(AcadUserManagerDialog::kPassword, &AcadUserManagerDialog::OnPasswordLeft)
  ON_EN_KILLFOCUS(AcadUserManagerDialog::kConfirm, &AcadUserManagerDialog::OnConfirmLeft)
  ON_CONTROL_RANGE(EN_CHANGE, 4087, 4090, &AcadUserManagerDialog::OnBoxChanged)
  ON_MESSAGE(kUserChangedMessage, &AcadUserManagerDialog::OnUserChanged)
  ON_MESSAGE(kTextChangedMessage, &AcadUserManagerDialog::OnTextChanged)
  ON_MESSAGE(kPickLockedTablesMessage, &AcadUserManagerDialog::OnPickLockedTables)
  ON_MESSAGE(WM_ACAD_KEEPFOCUS, &AcadUserManagerDialog::OnKeepFocus)
END_MESSAGE_MAP()

AcadUserManagerDialog::AcadUserManagerDialog(PluginState& state, CWnd* parent)
    : CDialog(kTemplate, parent), state_(state) {
  nw::ui::registerMenuResource(kMenuId, &BuildUserManagerMenu);
}

AcadUserManagerDialog::~AcadUserManagerDialog() {
  for (auto& page : pages_)
    if (page && page->GetSafeHwnd()) page->DestroyWindow();
  if (GetSafeHwnd()) DestroyWindow();
}

bool AcadUserManagerDialog::IsAdministrator() const {
  return (state_.privileges & kPrivAdministrator) != 0 || firstUserSetup_;
}

CListCtrl* AcadUserManagerDialog::List() const { return dynamic_cast<CListCtrl*>(GetDlgItem(kUserList)); }

UserRecord& AcadUserManagerDialog::UserOf(const Slot& slot) {
  return slot.pending ? pending_[slot.index] : users_[slot.index];
}

int AcadUserManagerDialog::SelectedRow() const {
  CListCtrl* list = List();
  return list != nullptr ? list->GetNextItem(-1, LVNI_SELECTED) : -1;
}

// Another operation may read the users list again while the window is open (the Change
// Password dialog does): a row whose user is no longer there shows nobody until the rows are
// refilled at the next opening.
bool AcadUserManagerDialog::Valid(const Slot& slot) const {
  return slot.index < (slot.pending ? pending_.size() : users_.size());
}

AcadUserManagerDialog::Slot* AcadUserManagerDialog::SelectedSlot() {
  const int row = SelectedRow();
  if (row < 0) return nullptr;
  Slot& slot = slots_[static_cast<size_t>(List()->GetItemData(row))];
  return Valid(slot) ? &slot : nullptr;
}

UserRecord* AcadUserManagerDialog::SelectedUser() {
  Slot* slot = SelectedSlot();
  return slot != nullptr ? &UserOf(*slot) : nullptr;
}

void AcadUserManagerDialog::Enable(int id, bool enable) {
  if (CWnd* control = GetDlgItem(id)) control->EnableWindow(enable ? TRUE : FALSE);
}

std::wstring AcadUserManagerDialog::Text(int id) const {
  std::wstring text;
  GetDlgItemText(id, text);
  return text;
}

void AcadUserManagerDialog::SetBoxText(int id, const std::wstring& text) {
  filling_ = true;
  SetDlgItemText(id, text.c_str());
  filling_ = false;
}

void AcadUserManagerDialog::SetPasswordCharacters() {
  for (int id : {kPassword, kConfirm})
    if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(id))) edit->SetPasswordChar(L'*');
}

UserManagerContext AcadUserManagerDialog::Context() const {
  UserManagerContext context;
  context.administrator = IsAdministrator();
  context.dataSources = state_.connection.dataSources;
  context.serverConfigFolder = nw::wideFromPath(nw::pathFromWide(state_.settings.serverDir) / "config");
  context.dataSourceName = state_.connection.dataSourceName;
  if (!state_.settings.menuLocation.empty()) context.menuFilePath = GetMenuFilePath(state_.settings);
  context.fileDsnFolder = state_.settings.fileDsnDir;
  return context;
}

void AcadUserManagerDialog::Open() {
  if (GetSafeHwnd() == nullptr && !Create(kTemplate, nullptr)) return;
  SetPasswordCharacters();
  ShowWindow(SW_SHOWNORMAL);
  Refill();
  if (users_.empty() && List()->GetItemCount() == 0) {
    OnNew();
    GotoDlgCtrl(GetDlgItem(kFullName));
  }
}

BOOL AcadUserManagerDialog::OnInitDialog() {
  SetDialogName(L"QVS:AcadUserManagerDialog");
  SetPersistency(TRUE);
  CDialog::OnInitDialog();
  ReadUsersBack();
  WarnOfOldFormPasswords();
  SetWindowText(L"User Manager");
  CListCtrl* list = List();
  list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  constexpr int kCharWidth = 10;
  RECT rect{};
  list->GetClientRect(&rect);
  list->InsertColumn(0, L"Login", LVCFMT_LEFT, 11 * kCharWidth);
  list->InsertColumn(1, L"Full Name", LVCFMT_LEFT, (rect.right - rect.left) - 14 * kCharWidth);
  auto* tabs = dynamic_cast<CTabCtrl*>(GetDlgItem(kPages));
  for (int i = 0; i < 4; ++i) tabs->InsertItem(i, kPageNames[i]);
  tabs->SetCurSel(0);
  ShowPage(0);
  return TRUE;
}

// Which accounts hold an old-form password (one that lets other passwords in) is for the
// administrator alone: a refused login never says.
void AcadUserManagerDialog::WarnOfOldFormPasswords() const {
  if ((state_.privileges & kPrivAdministrator) == 0) return;
  std::wstring logins;
  for (const UserRecord& user : users_)
    if (HoldsOldFormPassword(user)) logins += (logins.empty() ? L"" : L", ") + user.login;
  if (logins.empty()) return;
  const std::wstring text = L"The passwords of these users are kept in an old form, which lets other passwords "
                            L"in: " + logins + L".\n\nSet a new password for each of them.";
  MessageBoxW(nullptr, text.c_str(), kTitle, MB_OK | MB_ICONWARNING);
}

void AcadUserManagerDialog::ShowPage(int index) {
  for (int i = 0; i < 4; ++i)
    if (pages_[i] && i != index) pages_[i]->ShowWindow(SW_HIDE);
  auto& page = pages_[static_cast<size_t>(index)];
  if (!page) {
    page = MakePage(index, this);
    page->Create(*page->dialogTemplate(), this);
    // Inside the tab control: 2 pixels in from its left edge and below its tab row.
    auto* tabs = dynamic_cast<CTabCtrl*>(GetDlgItem(kPages));
    RECT tab{}, size{};
    tabs->GetWindowRect(&tab);
    page->GetWindowRect(&size);
    page->MoveWindow(tab.left + 2, tab.top + tabs->itemHeight() + 2, size.right - size.left, size.bottom - size.top);
    page->Show(SelectedUser(), Context());
  }
  page->ShowWindow(SW_SHOW);
  page->SetFocus();
}

void AcadUserManagerDialog::OnTabChanged(NMHDR*, LRESULT* result) {
  ShowPage(dynamic_cast<CTabCtrl*>(GetDlgItem(kPages))->GetCurSel());
  *result = 0;
}

void AcadUserManagerDialog::AddRow(std::size_t slot) {
  CListCtrl* list = List();
  const UserRecord& user = UserOf(slots_[slot]);
  const int row = list->InsertItem(list->GetItemCount(), user.login.c_str());
  list->SetItemText(row, 1, user.fullName.c_str());
  list->SetItemData(row, slot);
}

void AcadUserManagerDialog::SelectRow(int row) {
  CListCtrl* list = List();
  filling_ = true;
  for (int i = 0; i < list->GetItemCount(); ++i) list->SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
  if (row >= 0) list->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  filling_ = false;
  ShowSelected();
}

void AcadUserManagerDialog::Refill() {
  CListCtrl* list = List();
  filling_ = true;
  list->DeleteAllItems();
  filling_ = false;
  slots_.clear();
  pending_.clear();
  std::vector<std::size_t> order(users_.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return users_[a].login < users_[b].login; });
  for (std::size_t index : order) {
    slots_.push_back(Slot{false, index, std::nullopt, std::nullopt});
    AddRow(slots_.size() - 1);
  }
  int chosen = list->GetItemCount() > 0 ? 0 : -1;
  for (int row = 0; row < list->GetItemCount(); ++row)
    if (nw::equalsNoCase(UserOf(slots_[list->GetItemData(row)]).login, state_.connection.userName)) {
      chosen = row;
      break;
    }
  SelectRow(chosen);
}

void AcadUserManagerDialog::ShowOnPages(UserRecord* user) {
  const UserManagerContext context = Context();
  for (auto& page : pages_)
    if (page) page->Show(user, context);
}

void AcadUserManagerDialog::ShowSelected() {
  Slot* slot = SelectedSlot();
  const bool admin = IsAdministrator();
  for (int id : {kUserList, kLogin, kFullName, kPassword, kConfirm, kNew, kDelete}) Enable(id, admin);
  passwordEdited_ = confirmEdited_ = false;
  if (slot == nullptr) {
    for (int id : {kLogin, kFullName, kPassword, kConfirm}) {
      SetBoxText(id, L"");
      Enable(id, false);
    }
    Enable(kDelete, false);
    Enable(kNew, admin);
    UpdateSaveButton();
    ShowOnPages(nullptr);
    return;
  }
  UserRecord& user = UserOf(*slot);
  user.privileges = AlignPrivileges(user.privileges);
  const int row = SelectedRow();
  List()->SetItemText(row, 0, user.login.c_str());
  List()->SetItemText(row, 1, user.fullName.c_str());
  SetBoxText(kLogin, user.login);
  SetBoxText(kFullName, user.fullName);
  const std::wstring stars(static_cast<size_t>(std::max(0, user.passwordLength)), L'*');
  SetBoxText(kPassword, stars);
  const bool confirmed = !slot->typedPassword || slot->typedConfirmation == slot->typedPassword;
  SetBoxText(kConfirm, confirmed ? stars : L"");
  UpdateSaveButton();
  ShowOnPages(&user);
}

void AcadUserManagerDialog::UpdateSaveButton() { Enable(kSave, usersChanged_ && IsAdministrator()); }

void AcadUserManagerDialog::MarkChanged() { usersChanged_ = true; }

void AcadUserManagerDialog::OnRowChanged(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
  if (filling_ || !(change->uChanged & LVIF_STATE)) return;
  if ((change->uNewState ^ change->uOldState) & LVIS_SELECTED) ShowSelected();
}

void AcadUserManagerDialog::OnLoginLeft() {
  UserRecord* user = SelectedUser();
  if (user == nullptr || !IsAdministrator()) return;
  user->login = Text(kLogin);
  PostMessage(kUserChangedMessage);
}

void AcadUserManagerDialog::OnFullNameLeft() {
  UserRecord* user = SelectedUser();
  if (user == nullptr || !IsAdministrator()) return;
  user->fullName = Text(kFullName);
  PostMessage(kUserChangedMessage);
}

// Only typed text becomes a password: the box's "*" placeholders are left alone.
void AcadUserManagerDialog::OnPasswordLeft() {
  Slot* slot = SelectedSlot();
  if (slot == nullptr || !IsAdministrator() || !passwordEdited_) return;
  const std::wstring typed = Text(kPassword);
  UserRecord& user = UserOf(*slot);
  slot->typedPassword = typed;
  user.password = typed.empty() ? std::wstring() : HashPassword(typed);
  user.passwordLength = static_cast<int>(typed.size());
  PostMessage(kUserChangedMessage);
}

void AcadUserManagerDialog::OnConfirmLeft() {
  Slot* slot = SelectedSlot();
  if (slot == nullptr || !IsAdministrator() || !confirmEdited_) return;
  slot->typedConfirmation = Text(kConfirm);
}

void AcadUserManagerDialog::OnBoxChanged(UINT id) {
  if (filling_) return;
  if (id == static_cast<UINT>(kPassword)) passwordEdited_ = true;
  if (id == static_cast<UINT>(kConfirm)) confirmEdited_ = true;
  if (IsWindowVisible()) PostMessage(kTextChangedMessage);
}

LRESULT AcadUserManagerDialog::OnUserChanged(WPARAM, LPARAM) {
  MarkChanged();
  ShowSelected();
  return 0;
}

LRESULT AcadUserManagerDialog::OnTextChanged(WPARAM, LPARAM) {
  MarkChanged();
  UpdateSaveButton();
  return 0;
}

LRESULT AcadUserManagerDialog::OnKeepFocus(WPARAM, LPARAM) { return TRUE; }

void AcadUserManagerDialog::OnNew() {
  if (!IsAdministrator()) return;
  const UserRecord* selected = SelectedUser();
  UserRecord user = selected != nullptr ? *selected : UserRecord{};
  MarkChanged();
  CListCtrl* list = List();
  if (list->GetItemCount() > 0) {
    user.login = L"NewUser";
    user.fullName = L"First Last";
  } else {
    user.login = L"admin";
    user.featureDataSource = state_.connection.dataSourceName;
    user.reportDataSource = state_.connection.dataSourceName;
    user.privileges |= kFirstUserPrivileges;
  }
  user.password.clear();
  user.passwordLength = 0;
  pending_.push_back(std::move(user));
  slots_.push_back(Slot{true, pending_.size() - 1, std::nullopt, std::nullopt});
  AddRow(slots_.size() - 1);
  SelectRow(list->GetItemCount() - 1);
}

void AcadUserManagerDialog::OnDelete() {
  const int row = SelectedRow();
  if (row < 0 || !IsAdministrator()) return;
  filling_ = true;
  List()->DeleteItem(row);
  filling_ = false;
  MarkChanged();
  if (List()->GetItemCount() > 0) {
    List()->SetFocus();
    SelectRow(0);
  } else {
    SelectRow(-1);
  }
}

bool AcadUserManagerDialog::ConfirmationsMatch() {
  CListCtrl* list = List();
  for (int row = 0; row < list->GetItemCount(); ++row) {
    const Slot& slot = slots_[list->GetItemData(row)];
    if (Valid(slot) && slot.typedPassword && slot.typedConfirmation != slot.typedPassword) {
      const std::wstring text = L"WARNING: The password for user '" + UserOf(slot).login +
                                L"' does not match the confirmed password.\n\nPlease type the passwords again";
      MessageBoxW(nullptr, text.c_str(), kTitle, MB_OK);
      return false;
    }
  }
  return true;
}

void AcadUserManagerDialog::MergeShownUsers() {
  CListCtrl* list = List();
  std::vector<bool> shown(users_.size(), false);
  std::vector<std::optional<std::size_t>> pendingShown(pending_.size());
  for (int row = 0; row < list->GetItemCount(); ++row) {
    const Slot& slot = slots_[list->GetItemData(row)];
    if (!Valid(slot)) continue;
    if (slot.pending)
      pendingShown[slot.index] = static_cast<std::size_t>(row);
    else
      shown[slot.index] = true;
  }
  std::vector<UserRecord> kept;
  for (std::size_t i = 0; i < users_.size(); ++i)
    if (shown[i]) kept.push_back(users_[i]);
  for (std::size_t i = 0; i < pending_.size(); ++i)
    if (pendingShown[i]) kept.push_back(pending_[i]);
  users_ = std::move(kept);
  pending_.clear();
}

void AcadUserManagerDialog::OnOK() { OnSave(); }

void AcadUserManagerDialog::OnSave() {
  if (!IsAdministrator()) return;
  GotoDlgCtrl(GetDlgItem(kSave));  // the box being left takes its text first
  if (List()->GetItemCount() == 0) {
    MessageBoxW(nullptr, kNoUsersText, kTitle, MB_OK);
    return;
  }
  if (!ConfirmationsMatch()) return;
  MergeShownUsers();
  Refill();
  if (ValidateUsers(users_) >= 0) return;
  // Only an administrator saves users: a list without one could never be saved again.
  if (std::none_of(users_.begin(), users_.end(),
                   [](const UserRecord& user) { return (user.privileges & kPrivAdministrator) != 0; })) {
    NoteCommandRefusalInBox(nullptr,
                            L"WARNING: No user would be left with the Administrator right; nothing was saved.\n\n"
                            L"Keep at least one administrator, or nobody could manage the users again.",
                            MB_OK | MB_ICONWARNING);
    return;
  }
  // A file that could not be written (or whose retry was cancelled) loses no edit: they stay
  // in the window for another try.
  const int written = WriteUsersFile(state_.settings.usersFileLocation, users_, true, &read_);
  if (written == kUsersFileChanged) {
    // Another administrator saved meanwhile: writing this window's list would undo that save.
    NoteCommandRefusalInBox(nullptr,
                            L"The users file was changed by another save after this window read it; nothing was saved. "
                            L"Cancel reads the users file again; then make your changes once more.",
                            MB_OK | MB_ICONWARNING);
    return;
  }
  if (written != kUsersFileOk) {
    MessageBoxW(nullptr, L"The users file could not be written; your changes are kept.", kTitle,
                MB_OK | MB_ICONWARNING);
    // The save did not happen, whatever the window still holds.
    nw::ed::commandProcessor().noteFailed(L"The users file " + state_.settings.usersFileLocation +
                                          L" could not be written.");
    return;
  }
  state_.users = users_;
  read_ = UsersFileContentsOf(state_.settings.usersFileLocation);
  usersChanged_ = false;
  firstUserSetup_ = false;
  ShowWindow(SW_HIDE);
  state_.reloginRequested = true;
  CmdDbDisconnect();
  state_.reloginRequested = false;
}

void AcadUserManagerDialog::ReadUsersBack() {
  std::vector<UserRecord> read;
  const UsersFileContents contents = UsersFileContentsOf(state_.settings.usersFileLocation);
  const int status = ReadUsersFile(state_.settings.usersFileLocation, read);
  if (status == kUsersFileLocked) AfxMessageBox(kUsersFileLockedText);
  if (status == kUsersFileOk || status == kUsersFileMissing) read_ = contents;
  // A file that is missing has no users; one that could not be read leaves the session's users.
  if (status == kUsersFileOk || status == kUsersFileMissing) state_.users = std::move(read);
  users_ = state_.users;
}

void AcadUserManagerDialog::OnCancel() {
  ShowWindow(SW_HIDE);
  ReadUsersBack();
  pending_.clear();
  slots_.clear();
  filling_ = true;
  List()->DeleteAllItems();
  filling_ = false;
  usersChanged_ = false;
  firstUserSetup_ = false;
}

// The frame's close box only hides the window; the edits stay for the next showing.
void AcadUserManagerDialog::OnClose() { ShowWindow(SW_HIDE); }

void AcadUserManagerDialog::OnImport() {
  if (!IsAdministrator()) return;
  CFileDialog dialog(TRUE, L"pwl", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, kPwlFilter, this);
  if (dialog.DoModal() != IDOK) return;
  std::vector<UserRecord> imported;
  int rejected = 0;
  const int read = ReadUsersFile(dialog.GetPathName(), imported, &rejected);
  // Another save holds the list: say so rather than end as if it held nobody.
  if (read == kUsersFileLocked) NoteCommandRefusalInBox(nullptr, kUsersFileLockedText, MB_OK | MB_ICONWARNING);
  if (read != kUsersFileOk) return;
  // Lines that are no users (edited by hand, or no list at all) are left out, and said so.
  if (rejected > 0) {
    const std::wstring text = std::to_wstring(rejected) + L" line(s) of " + dialog.GetPathName() +
                              L" are no users of a password list: they were not imported.";
    NoteCommandRefusalInBox(nullptr, text, MB_OK | MB_ICONWARNING);
  }
  if (imported.empty()) return;
  pending_.clear();
  users_.insert(users_.end(), imported.begin(), imported.end());
  MarkChanged();
  Refill();
}

// The exported list carries every user's privileges and password hashes: administrators only.
void AcadUserManagerDialog::OnExport() {
  if ((state_.privileges & kPrivAdministrator) == 0) {
    MessageBoxW(nullptr, L"Only administrators can export the password list.", kTitle, MB_OK | MB_ICONWARNING);
    return;
  }
  if (users_.empty()) {
    MessageBoxW(nullptr, kNoUsersText, kTitle, MB_OK);
    return;
  }
  if (ValidateUsers(users_) >= 0) return;
  CFileDialog dialog(FALSE, L"pwl", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kPwlFilter, this);
  if (dialog.DoModal() != IDOK) return;
  if (WriteUsersFile(dialog.GetPathName(), users_) != kUsersFileOk) {
    MessageBoxW(nullptr, L"Error exporting password list!", kTitle, MB_OK);
    nw::ed::commandProcessor().noteFailed(L"The password list " + dialog.GetPathName() + L" could not be written.");
  }
}

// Lists the feature tables of the data source chosen on the Locking page for the user to lock
// in, then goes back to the data source connected before.
LRESULT AcadUserManagerDialog::OnPickLockedTables(WPARAM, LPARAM) {
  auto* lockPage = dynamic_cast<UserManagerLockTab*>(pages_[2].get());
  UserRecord* user = SelectedUser();
  if (lockPage == nullptr || user == nullptr || !IsAdministrator() || !qzDBWin_isConnected()) return 0;
  const std::wstring previous = state_.connection.dataSourceName;
  // Only the connection moves: no notice of a changed standard, no settings reloaded.
  const auto reconnect = [&](const std::wstring& name) {
    if (!SetDataSource(state_.connection, name)) return false;
    qzDBWin_disconnectDatabase();
    const std::wstring text = BuildConnectionText(state_.connection, state_.settings.fileDsnPasswordKey);
    return !text.empty() && qzDBWin_attachDatabaseExtW(text.c_str(), CDatabase::noOdbcDialog | CDatabase::openExisting) == 0;
  };
  if (!reconnect(lockPage->ChosenFeatureDataSource())) {
    reconnect(previous);
    return 0;
  }
  wchar_t** names = nullptr;
  int count = 0;
  std::vector<std::wstring> tables;
  if (qzDBWin_describeDatabaseW(&names, &count) != 0 && names != nullptr) {
    for (int i = 0; i < count; ++i) {
      const std::wstring name = names[i];
      if (name.size() > 6 && nw::equalsNoCase(name.substr(0, 6), L"Table_")) tables.push_back(name.substr(6));
    }
    qzDBWin_freeStringsArrayW(names, count);
  }
  std::vector<std::wstring> chosen;
  if (ChooseLockedTables(tables, SplitTables(user->lockedFeatureTables), chosen, this)) {
    std::wstring text;
    for (const auto& name : chosen) text += (text.empty() ? L"" : L",") + name;
    lockPage->SetTablesText(text);
    user->lockedFeatureTables = text;
    state_.profile.lockedFeatureTables = text;
    MarkChanged();
    UpdateSaveButton();
  }
  reconnect(previous);
  return 0;
}

}  // namespace nw::plugin
