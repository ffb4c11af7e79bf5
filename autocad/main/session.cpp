#include "autocad/main/session.h"

#include <algorithm>

#include "autocad/common/commandfailure.h"
#include "autocad/common/commands.h"
#include "autocad/common/scantypes.h"
#include "autocad/main/logindialog.h"
#include "autocad/main/menufiles.h"
#include "autocad/main/menusandtoolbars.h"
#include "autocad/main/pluginstate.h"
#include "autocad/main/pluginwindows.h"
#include "autocad/main/privileges.h"
#include "autocad/main/subsystemwiring.h"
#include "autocad/standards/loginsync.h"
#include "kelnorlib/qzdbwin.h"
#include "qvslib/src/ftm/dictionarycache.h"
#include "qvslib/src/ftm/xmlobjectcache.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/acedads.h"
#include "platform/cad/dbmain.h"
#include "platform/cad/edinput.h"
#include "platform/mfc/afxdb.h"
#include "platform/ui/msgbox.h"
#include "platform/win/casefold.h"
#include "platform/win/handles.h"
#include "platform/win/namedevent.h"

namespace nw::plugin {

namespace {

constexpr const wchar_t* kTitle = L"Normwright";

void Tell(const std::wstring& text) {
  if (Plugin().silentMode)
    ReportSilentError(text, -1);
  else
    MessageBoxW(nullptr, text.c_str(), kTitle, MB_OK);
}

std::wstring Trimmed(const std::wstring& text) {
  const auto first = text.find_first_not_of(L" \t\r\n");
  if (first == std::wstring::npos) return {};
  return text.substr(first, text.find_last_not_of(L" \t\r\n") - first + 1);
}

// The connected data source's settings reach every subsystem, and its feature tables and style
// standards are cached per user and data source.
void ReloadDataSourceSettings() {
  auto& state = Plugin();
  state.settings.LoadSettings(L"", true);
  state.settings.LoadSettings(state.connection.dataSourceName, false);
  ConnectSubsystems(state.settings);
  FileDictionary& cache = DictionaryCache();
  cache.OpenCacheFolder(CString(state.settings.fileDictionaryLocation.c_str()), CString(state.connection.userName.c_str()),
                        CString(state.connection.dataSourceName.c_str()));
  SetObjectCacheFolder(cache.IsFolderReady() ? cache.GetFolder() : CString());
}

void RecreateMapping() {
  const auto& settings = Plugin().settings;
  GlobalCommands.CreateMapping(CString(settings.commandsMappingMedia.c_str()),
                               CString(settings.commandsMappingLocation.c_str()));
}

void SetUsers2(bool loggedIn) {
  std::wstring text = loggedIn ? L"NORMWRIGHTLOGIN" : L"";
  resbuf value{};
  value.restype = RTSTR;
  value.resval.rstring = text.data();
  if (acedSetVar(L"USERS2", &value) != RTNORM) acutPrintf(L"\n Error settings USERS2 system variable \n");
}

// The user whose login and password both match. A login never changes the users file: an
// old-form password matches only while the server allows it and stays until the
// administrator sets a new one.
bool AuthenticateUser(const std::wstring& login, const std::wstring& password, UserRecord& found) {
  auto& state = Plugin();
  if (state.users.empty()) return false;
  const UserRecord* user = MatchUser(state.users, login, password, state.settings.allowOldFormPasswords);
  if (user == nullptr) return false;
  found = *user;
  return true;
}

}  // namespace

void ReportSilentError(const std::wstring& message, int code) {
  acutPrintf(L"\nNormwright (%d): %ls\n", code, message.c_str());
}

void SetLoginVariable() { SetUsers2(IsLoggedIn()); }

void SetLoginVariableInEveryDocument() {
  AcApDocument* before = acDocManager->curDocument();
  const bool loggedIn = IsLoggedIn();
  for (auto it = acDocManager->newAcApDocumentIterator(); !it->done(); it->step()) {
    acDocManager->setCurDocument(it->document(), AcAp::kNone, false);
    SetUsers2(loggedIn);
  }
  if (before != nullptr) acDocManager->setCurDocument(before, AcAp::kNone, false);
}

bool ConnectDataSource() {
  auto& state = Plugin();
  state.lastConnectionError = 0;
  const std::wstring text = BuildConnectionText(state.connection, state.settings.fileDsnPasswordKey);
  if (text.empty()) {
    if (!state.silentMode)
      MessageBoxW(nullptr,
                  L"ERROR: Please enter an ODBC data source name, eg: 'Normwright', or pick one from the drop down "
                  L"list.\n\nThis is the name that appears under:\n'Control Panel > ODBC > User DSN > Name'\n\nIf you "
                  L"are unsure of the data source name, choose 'Find'.",
                  kTitle, MB_OK);
    return false;
  }
  // The standard is a database that exists: a missing one is refused, never made empty.
  const int result = qzDBWin_attachDatabaseExtW(text.c_str(), CDatabase::noOdbcDialog | CDatabase::openExisting);
  if (result != 0) {
    state.lastConnectionError = result;
    return false;
  }
  NotifyStandardChange(acDocManager->curDocument(), state.connection.dataSourceName);
  return true;
}

void DisconnectDatabase() {
  CloseModelessWindows(true, true);
  if (qzDBWin_isConnected()) qzDBWin_disconnectDatabase();
}

int SwitchDataSource(std::wstring name) {
  auto& state = Plugin();
  if (!IsLoggedIn()) return kSwitchNotLoggedIn;
  if (nw::equalsNoCase(name, state.connection.dataSourceName)) return kSwitchDone;
  const std::wstring previous = state.connection.dataSourceName;
  if ((state.privileges & kPrivLockFeatureDatabase) && !nw::equalsNoCase(name, state.profile.featureDataSource))
    return kSwitchLockedDataSource;
  const auto& list = state.connection.dataSources;
  if (std::find(list.begin(), list.end(), name) == list.end()) return kSwitchUnknownDataSource;
  DisconnectDatabase();
  SetDataSource(state.connection, name);
  if (!ConnectDataSource()) {
    SetDataSource(state.connection, previous);
    if (ConnectDataSource()) return kSwitchFellBack;
    CmdDbDisconnect();
    return kSwitchLoggedOut;
  }
  ReloadDataSourceSettings();
  RecreateMapping();
  ResetCheckedScanTypes();
  NotifyStandardChange(acDocManager->curDocument(), state.connection.dataSourceName);
  return kSwitchDone;
}

void SayDataSourceChanged(const std::wstring& name) {
  acutPrintf(L"Normwright current database changed to '%ls'\n", name.c_str());
}

bool CompleteLogin() {
  auto& state = Plugin();
  UserRecord user;
  // A refused login says the same whatever the account, so a guesser learns nothing of which
  // accounts still hold an old-form password: the User Manager tells the administrator.
  if (!AuthenticateUser(state.connection.userName, state.connection.password, user)) {
    Tell(L"Normwright could not log you on.\n\nPlease check your login name and password, or contact your System "
         L"Administrator if this message recurs.");
    return false;
  }
  // A user tied to a data source works with that one only, however the login came: the dialog
  // selects it, while a silent connect or a remembered login may name another.
  if ((user.privileges & kPrivLockFeatureDatabase) && !user.featureDataSource.empty() &&
      !nw::equalsNoCase(state.connection.dataSourceName, user.featureDataSource)) {
    Tell(L"You do not have permission to connect to database '" + state.connection.dataSourceName + L"'.");
    return true;
  }
  if (HoldsOldFormPassword(user))
    Tell(L"The password of user '" + user.login + L"' is kept in an old form.\n\nPlease ask your System "
         L"Administrator to set a new password for you.");
  state.profile = user;
  SetPrivileges(user.privileges);
  SetLoggedIn(true);
  if (!ConnectDataSource()) {
    // The driver's own text says why (a database file that does not exist, a refused login).
    wchar_t why[512] = {};
    qzDBWin_getErrorTextW(why, state.lastConnectionError);
    std::wstring reason(why);
    while (!reason.empty() && (reason.back() == L'\n' || reason.back() == L'\r')) reason.pop_back();
    if (state.silentMode) {
      ReportSilentError(L"Failed to connect to the database. " + reason, -1);
    } else {
      const std::wstring text = L"Error: Could not attach to database:\r\n'" + state.connection.dataSourceName +
                                L"'\r\n\r\nThe database server returned following error code:\r\n" +
                                std::to_wstring(state.lastConnectionError) + L"." +
                                (reason.empty() ? std::wstring() : L"\r\n\r\n" + reason);
      MessageBoxW(nullptr, text.c_str(), kTitle, MB_OK | MB_ICONWARNING);
    }
    SetLoggedIn(false);
    SetPrivileges(0);
  } else {
    ReloadDataSourceSettings();
    ResetCheckedScanTypes();
    RecreateMapping();
    if (!state.settings.commandsMappingVersionRequest.empty() && GlobalCommands.mapping)
      CheckCommandsMappingVersion(state.settings.commandsMappingVersionRequest,
                                  std::wstring(GlobalCommands.mapping->version.GetString()));
    ShowToolbarsForLogin((state.privileges & kPrivConform) != 0, state.previousConformPrivilege, state.silentMode);
    NcadGfxVerifyCurrentDatasourceSyncData();
  }
  if (user.privileges & kPrivAutoStartDraft) ads_queueexpr(L"(command \"QVSDRAFT\")");
  SetLoginVariableInEveryDocument();
  return true;
}

void CmdDbConnect() {
  auto& state = Plugin();
  // Nobody is logged in: a script's later commands would do nothing.
  if (CheckUsersFileLock(state.settings.usersFileLocation) == kUsersFileLocked) {
    AfxMessageBox(kUsersFileLockedText);
    nw::ed::commandProcessor().noteFailed(kUsersFileLockedText);
    return;
  }
  int leftOut = 0;
  if (state.users.empty()) ReadUsersFile(state.settings.usersFileLocation, state.users, &leftOut);
  // A file whose every line was left out is no installation without users: its set-up would
  // make whoever sits here an administrator.
  if (state.users.empty() && leftOut > 0) {
    NoteCommandRefusalInBox(nullptr,
                            L"The users file holds no user that can be read (its lines were changed outside the User "
                            L"Manager), so nobody can log in. Ask your Normwright administrator to restore it.",
                            MB_OK | MB_ICONSTOP);
    return;
  }
  if (state.users.empty()) {
    MessageBoxW(nullptr,
                L"No users have been created for this installation of Normwright. The User Manager dialog box will "
                L"now open.\n\n* Use the 'New' button to add users.\n\n* You should have at least one Administrator "
                L"who has full control privileges.",
                kTitle, MB_OK | MB_ICONINFORMATION);
    // The set-up rights belong to the window alone; the session gains no privilege from it.
    OpenUserManagerForFirstUser();
    return;
  }
  for (;;) {
    state.connection.fileDsnFolder = state.settings.fileDsnDir;
    RefreshDataSourceList(state.connection);
    AcadDBLoginDialog dialog(state);
    const INT_PTR result = dialog.DoModal();
    if (result == AcadDBLoginDialog::kLogin) {
      CompleteLogin();
      if (IsLoggedIn()) return;
      continue;
    }
    if (result == AcadDBLoginDialog::kLogout) {
      state.reloginRequested = true;
      CmdDbDisconnect();
      state.reloginRequested = false;
    } else if (result != AcadDBLoginDialog::kCancel) {
      acutPrintf(L"\nThe answer is: %d\n", static_cast<int>(result));
    }
    return;
  }
}

void CmdDbSilentConnect() {
  auto& state = Plugin();
  // A script's login that did not log anyone in fails the command, so the script stops there.
  const auto fail = [](const std::wstring& text) {
    ReportSilentError(text, -1);
    nw::ed::commandProcessor().noteFailed(text);
  };
  if (CheckUsersFileLock(state.settings.usersFileLocation) == kUsersFileLocked)
    return fail(L".pwl file is locked during silent connect.");
  if (state.users.empty()) ReadUsersFile(state.settings.usersFileLocation, state.users);
  if (state.users.empty()) return fail(L"No password file, Normwright can not log in.");

  // The start-up's credentials in memory answer the three prompts in place of the user.
  const bool pending = state.pendingSilentLogin.has_value();
  const PendingSilentLogin given = state.pendingSilentLogin.value_or(PendingSilentLogin{});
  state.pendingSilentLogin.reset();
  const auto answer = [pending](const std::wstring& value, const wchar_t* prompt) {
    if (pending) return Trimmed(value);
    ACHAR reply[101] = L"";
    if (acedGetString(1, prompt, reply, 100) != RTNORM) return std::wstring();
    return Trimmed(reply);
  };
  const std::wstring userName = answer(given.userName, L"Enter username :");
  if (userName.empty()) return fail(L"Invalid username during silent connect.");
  const std::wstring password = answer(given.password, L"Enter Password :");
  if (password.empty()) return fail(L"Invalid password during silent connect.");
  std::wstring dataSource = answer(given.dataSource, L"Enter Data Source :");
  state.connection.fileDsnFolder = state.settings.fileDsnDir;
  RefreshDataSourceList(state.connection);
  if (dataSource.empty()) {
    if (state.connection.dataSources.empty()) return fail(L"Invalid data source name during silent connect.");
    dataSource = state.connection.dataSources.front();
  }
  state.connection.userName = userName;
  state.connection.password = password;
  SetDataSource(state.connection, dataSource);
  const bool wasSilent = state.silentMode;
  state.silentMode = true;
  CmdDbDisconnect();
  const bool authenticated = CompleteLogin();
  state.silentMode = wasSilent;
  // CompleteLogin has told why on the command line already.
  if (!IsLoggedIn())
    nw::ed::commandProcessor().noteFailed(authenticated ? L"Failed to connect to the database '" + dataSource + L"'."
                                                        : std::wstring(L"Normwright could not log you on."));
}

void CmdDbDisconnect() {
  auto& state = Plugin();
  CloseModelessWindows(true, true);
  DisconnectDatabase();
  SetLoggedIn(false);
  SetPrivileges(0);
  SaveAndHideToolbars();
  SetLoginVariableInEveryDocument();
  if (state.reloginRequested) CmdDbConnect();
}

void CmdQuit() {
  auto& state = Plugin();
  try {
    AcApDocument* last = nullptr;
    bool unsaved = false;
    for (auto it = acDocManager->newAcApDocumentIterator(); !it->done(); it->step()) {
      last = it->document();
      if (last->database() != nullptr && last->database()->nwModificationCount() > 0) unsaved = true;
    }
    if (unsaved && !state.silentMode &&
        MessageBoxW(nullptr, L"Some drawings have unsaved changes. Quit and discard them?", kTitle,
                    MB_YESNO | MB_ICONWARNING) != IDYES)
      return;
    // Confirmed (or nothing unsaved): the host must not ask again for each drawing.
    for (auto it = acDocManager->newAcApDocumentIterator(); !it->done(); it->step())
      if (AcDbDatabase* database = it->document()->database()) database->nwMarkUnmodified();
    acDocManager->sendStringToExecute(last, L"quit ", true, false, true);
    state.quitRequested = true;
    if (HANDLE event = CreateEventW(nullptr, TRUE, FALSE, L"KelnorEventOne")) {
      SetEvent(event);
      CloseHandle(event);
    }
  } catch (...) {
  }
}

}  // namespace nw::plugin
