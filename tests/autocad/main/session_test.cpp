// The login session against a users file made here and SQLite data sources reached through
// file DSNs: login completion, data-source switching with its result codes, the silent login,
// the login dialog (driven headless) with its remembered login and password change, and the
// command table's registration and session checks.
#include "autocad/main/session.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <filesystem>
#include <set>

#include "autocad/common/commands.h"
#include "autocad/main/autologin.h"
#include "autocad/main/commandtable.h"
#include "autocad/main/logindialog.h"
#include "autocad/main/pluginstate.h"
#include "kelnorlib/qzdbwin.h"
#include "platform/ui/scripteddriver.h"
#include "platform/win/handles.h"
#include "platform/win/namedevent.h"
#include "platform/win/registry.h"
#include "tests/support/testenv.h"

namespace {

using namespace nw::plugin;
namespace fs = std::filesystem;

// The length is stored beside the hash and must match the password hashed above it, here six
// characters.
UserRecord User(const wchar_t* login, std::uint32_t privileges, const wchar_t* dataSource = L"") {
  UserRecord user;
  user.login = login;
  user.fullName = login;
  user.password = HashPassword(L"secret");
  user.passwordLength = 6;
  user.privileges = privileges;
  user.featureDataSource = dataSource;
  return user;
}

// Builds a server folder, a client folder and three data sources on disk, then loads the settings,
// users and DSN list from them, so each test starts logged out but ready to log in. Main and Other
// can be connected to; Unreachable is listed but cannot.
class Session : public ::testing::Test {
 protected:
  void SetUp() override {
    Plugin() = PluginState{};
    for (const char* folder : {"server/config", "client/config", "dsn", "db"}) fs::create_directories(work_ / folder);
    nwtest::writeText(work_ / "server/config/AutoCAD.cfg",
                      "[Normwright]\r\nFileDSN_Dir=" + (work_ / "dsn").string() + "\r\n");
    // The version is read back after a successful login, which shows that the login loaded the
    // command mapping.
    nwtest::writeText(work_ / "server/config/commands.mapping", "[Version]\r\nVersion=2.0\r\n");
    Dsn("Main", (work_ / "db/main.db").string());
    Dsn("Other", (work_ / "db/other.db").string());
    // The folder does not exist, so Dsn writes the DSN file but no database, and each attempt to
    // connect fails.
    Dsn("Unreachable", (work_ / "no/such/folder/x.db").string());
    auto& state = Plugin();
    state.settings.serverDir = (work_ / "server").wstring();
    state.settings.clientDir = (work_ / "client").wstring();
    // Reads AutoCAD.cfg from the server folder, so that file and both directories must be in place
    // before this call. It supplies the users file location and the DSN folder used below.
    state.settings.LoadSettings(L"", true);
    std::vector<UserRecord> users{User(L"alice", 0x8 | 0x200), User(L"carol", 0x8 | 0x20, L"Other")};
    ASSERT_EQ(WriteUsersFile(state.settings.usersFileLocation, users), kUsersFileOk);
    // The users are read back from the file, so the session works with what was really stored.
    ASSERT_EQ(ReadUsersFile(state.settings.usersFileLocation, state.users), kUsersFileOk);
    state.connection.fileDsnFolder = state.settings.fileDsnDir;
    // The list is made from the DSN files in the folder, so it has to come after the Dsn calls and
    // after fileDsnFolder is set.
    ASSERT_TRUE(RefreshDataSourceList(state.connection));
  }
  void TearDown() override {
    // Disconnects while the connection's state is still there. GlobalCommands keeps its own copy
    // of the login flag and the privileges, which resetting Plugin() does not touch, so both are
    // cleared by hand.
    DisconnectDatabase();
    Plugin() = PluginState{};
    GlobalCommands.state.loggedIn = 0;
    GlobalCommands.state.userProfile.privileges = 0;
  }
  // A data source of a database file, made empty where its folder exists (a login connects
  // only to a database that exists).
  void Dsn(const std::string& name, const std::string& database) {
    // Calling this again with a known name replaces the DSN file, which is how a test makes a
    // working data source unreachable.
    nwtest::writeText(work_ / "dsn" / (name + ".dsn"), "[ODBC]\nDRIVER=SQLite3\nDATABASE=" + database + "\n");
    if (fs::exists(fs::path(database).parent_path())) nwtest::writeText(database, "");
  }
  // Puts in place what a login needs without running it; CompleteLogin does the rest.
  static void Credentials(const wchar_t* login, const wchar_t* password, const wchar_t* dataSource) {
    auto& connection = Plugin().connection;
    connection.userName = login;
    connection.password = password;
    SetDataSource(connection, dataSource);
  }

  nwtest::TempDir work_;
};

TEST_F(Session, CompleteLoginGrantsTheUsersPrivilegesOnlyForTheRightPassword) {
  // The script answers the message boxes in this order: the first belongs to the refused password,
  // the second to the unreachable database. The third login must show none, and finish() checks
  // that both steps were used.
  nw::ui::ScriptedDriver driver{"msgbox ok \"could not log you on\"", "msgbox ok \"Could not attach to database\""};
  nw::ui::ScopedUiDriver installed(driver);
  // The password differs from the stored one only in the case of its first letter, which is enough
  // to be refused.
  Credentials(L"alice", L"Secret", L"Main");
  EXPECT_FALSE(CompleteLogin());
  EXPECT_FALSE(IsLoggedIn());
  EXPECT_EQ(Plugin().privileges, 0u);

  Credentials(L"alice", L"secret", L"Unreachable");
  // The result says only that the login ran to its end, so a caller has to ask IsLoggedIn()
  // whether anybody is logged in.
  EXPECT_TRUE(CompleteLogin()) << "a failed connection still completes";
  EXPECT_FALSE(IsLoggedIn());
  EXPECT_EQ(Plugin().privileges, 0u) << "nobody logged in holds no privileges";
  EXPECT_NE(Plugin().lastConnectionError, 0);

  Credentials(L"alice", L"secret", L"Main");
  EXPECT_TRUE(CompleteLogin());
  EXPECT_TRUE(IsLoggedIn());
  EXPECT_TRUE(qzDBWin_isConnected());
  // 0x8 | 0x200 from the users file is 0x208. The commands read their own copy in GlobalCommands,
  // so both must agree.
  EXPECT_EQ(Plugin().privileges, 0x208u);
  EXPECT_EQ(GlobalCommands.state.loggedIn, 1);
  EXPECT_EQ(GlobalCommands.state.userProfile.privileges, 0x208u);
  ASSERT_TRUE(GlobalCommands.mapping);
  EXPECT_EQ(GlobalCommands.mapping->version, L"2.0");
  driver.finish();

  CmdDbDisconnect();
  EXPECT_FALSE(IsLoggedIn());
  EXPECT_FALSE(qzDBWin_isConnected());
  EXPECT_EQ(GlobalCommands.state.userProfile.privileges, 0u);
}

TEST_F(Session, SwitchDataSourceReportsEachOutcome) {
  EXPECT_EQ(SwitchDataSource(L"Main"), kSwitchNotLoggedIn);
  Credentials(L"alice", L"secret", L"Main");
  ASSERT_TRUE(CompleteLogin());
  ASSERT_TRUE(IsLoggedIn());

  // Two comparisons are at work. The name is first held against the connected source without
  // regard to case, so MAIN is Main and counts as done. Any other name is looked up in the list
  // with case, so "other" does not find Other.
  EXPECT_EQ(SwitchDataSource(L"MAIN"), kSwitchDone) << "the connected source in other case";
  EXPECT_TRUE(qzDBWin_isConnected());
  EXPECT_EQ(SwitchDataSource(L"other"), kSwitchUnknownDataSource) << "list entries compare with case";
  EXPECT_EQ(SwitchDataSource(L"Missing"), kSwitchUnknownDataSource);
  EXPECT_EQ(Plugin().connection.dataSourceName, L"Main");

  EXPECT_EQ(SwitchDataSource(L"Other"), kSwitchDone);
  EXPECT_EQ(Plugin().connection.dataSourceName, L"Other");
  EXPECT_TRUE(qzDBWin_isConnected());

  // The new source cannot be opened, so the switch reconnects to the one it left. The session
  // stays logged in on Other, and the result code is what tells the caller that the switch did not
  // happen.
  EXPECT_EQ(SwitchDataSource(L"Unreachable"), kSwitchFellBack);
  EXPECT_EQ(Plugin().connection.dataSourceName, L"Other");
  EXPECT_TRUE(IsLoggedIn());
  EXPECT_TRUE(qzDBWin_isConnected());

  // Now the DSN of Other leads to a missing folder too. The switch to Unreachable fails, the way
  // back fails as well, and the user ends up logged out.
  Dsn("Other", (work_ / "no/such/folder/y.db").string());
  EXPECT_EQ(SwitchDataSource(L"Unreachable"), kSwitchLoggedOut);
  EXPECT_FALSE(IsLoggedIn());
  EXPECT_FALSE(qzDBWin_isConnected());
}

TEST_F(Session, ALockedUserStaysWithTheProfilesDataSource) {
  // This user has the 0x20 privilege and a data source of their own, Other. A switch to Main is
  // refused, while naming the connected source again, in any case, still counts as done.
  Credentials(L"carol", L"secret", L"Other");
  ASSERT_TRUE(CompleteLogin());
  ASSERT_TRUE(IsLoggedIn());
  EXPECT_EQ(SwitchDataSource(L"Main"), kSwitchLockedDataSource);
  EXPECT_EQ(Plugin().connection.dataSourceName, L"Other");
  EXPECT_EQ(SwitchDataSource(L"OTHER"), kSwitchDone);
}

TEST_F(Session, SilentConnectTakesCredentialsFromMemoryOrFromItsPrompts) {
  // The empty third field leaves the data source open. Main is taken because it comes first in the
  // list, before Other and Unreachable.
  Plugin().pendingSilentLogin = PendingSilentLogin{L"alice", L"secret", L""};
  CmdDbSilentConnect();
  EXPECT_TRUE(IsLoggedIn());
  EXPECT_EQ(Plugin().connection.dataSourceName, L"Main") << "an empty data source takes the first DSN";
  EXPECT_FALSE(Plugin().pendingSilentLogin) << "the credentials are used once";
  EXPECT_FALSE(Plugin().silentMode) << "silent mode is restored";

  // Three prompts serve one login: user name, password and data source. The fourth is the empty
  // user name of the last run, which must end that run without asking for more.
  nw::ui::ScriptedDriver driver{"prompt \"alice\"", "prompt \"secret\"", "prompt \"Other\"", "prompt \"\""};
  nw::ui::ScopedUiDriver installed(driver);
  // Runs while the first login still stands and ends on the data source given at the prompt.
  CmdDbSilentConnect();
  EXPECT_TRUE(IsLoggedIn());
  EXPECT_EQ(Plugin().connection.dataSourceName, L"Other");
  // Without logging out here, the last check could not tell a refused login from one left over.
  CmdDbDisconnect();
  CmdDbSilentConnect();
  EXPECT_FALSE(IsLoggedIn()) << "an empty user name logs nobody in";
  driver.finish();
}

TEST_F(Session, LoginDialogRetriesAfterRefusalAndRemembersTheSealedPassword) {
  // The user name is already known, so the script types only the password.
  Plugin().connection.userName = L"alice";
  // The first round is refused and the dialog opens again by itself. The second round chooses
  // another data source, and the remembered login must hold that one, Other, and not the Main of
  // the refused attempt.
  nw::ui::ScriptedDriver driver{
      "window 4000", "set 4001 \"wrong\"", "select 4006 \"Main\"", "click IDOK",
      "msgbox ok \"could not log you on\"",
      "window 4000", "set 4001 \"secret\"", "check 4005", "select 4006 \"Other\"", "click IDOK"};
  nw::ui::ScopedUiDriver installed(driver);
  CmdDbConnect();
  driver.finish();
  ASSERT_TRUE(IsLoggedIn());
  EXPECT_EQ(Plugin().connection.dataSourceName, L"Other");
  EXPECT_TRUE(IsAutoLoginOn());
  EXPECT_EQ(ReadAutoLoginValue(L"UserName"), L"alice");
  EXPECT_EQ(ReadAutoLoginValue(L"DataSource"), L"Other");
  EXPECT_EQ(ReadAutoLoginValue(L"UserPwd"), L"secret");

  // ReadAutoLoginValue gives the password back as plain text, so the raw registry value is read
  // here to see what is really stored.
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, GetAutoLoginKeyPath().c_str(), 0, KEY_QUERY_VALUE, &key), ERROR_SUCCESS);
  DWORD type = 0;
  BYTE data[512];
  DWORD bytes = sizeof(data);
  ASSERT_EQ(RegQueryValueExW(key, L"UserPwd", nullptr, &type, data, &bytes), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(type, REG_BINARY);
  // The query replaced bytes, at first the size of the buffer, with the size of the value, so only
  // stored data is searched.
  const std::string stored(reinterpret_cast<const char*>(data), bytes);
  EXPECT_EQ(stored.find("secret"), std::string::npos);
  // The same password as UTF-16 little-endian bytes: six letters with five zero bytes between
  // them, 11 in all. The length is given because a plain C string would end at the first zero.
  EXPECT_EQ(stored.find(std::string("s\0e\0c\0r\0e\0t", 11)), std::string::npos);
}

TEST_F(Session, ATiedUserGetsTheirDataSourceAndTheListLocks) {
  Plugin().connection.userName = L"";
  // The script never selects a data source, so Other can only come from the user's own record. No
  // login is remembered either, since no step asks for it.
  nw::ui::ScriptedDriver driver{"window 4000", "set 4000 \"carol\"", "set 4001 \"secret\"", "click IDOK"};
  nw::ui::ScopedUiDriver installed(driver);
  CmdDbConnect();
  driver.finish();
  EXPECT_TRUE(IsLoggedIn());
  EXPECT_EQ(Plugin().connection.dataSourceName, L"Other");
  EXPECT_FALSE(IsAutoLoginOn());
  EXPECT_EQ(ReadAutoLoginValue(L"UserPwd"), L"");
}

TEST_F(Session, LogoutFromTheDialogOpensItAgain) {
  Credentials(L"alice", L"secret", L"Main");
  ASSERT_TRUE(CompleteLogin());
  // The dialog is opened by one command but appears twice: the logout closes it logged in, and it
  // comes back logged out until it is cancelled.
  nw::ui::ScriptedDriver driver{"window 4000", "click 5374", "window 4000", "click 4"};
  nw::ui::ScopedUiDriver installed(driver);
  CmdDbConnect();
  driver.finish();
  EXPECT_FALSE(IsLoggedIn());
}

TEST_F(Session, ChangingThePasswordNeedsTheCurrentOne) {
  Credentials(L"alice", L"secret", L"Main");
  ASSERT_TRUE(CompleteLogin());
  // The password window returns after each refusal with its boxes as they were. The new password
  // is typed only once, in the first round; the second round corrects the current password but
  // mistypes the confirmation, and the third repairs just that box.
  nw::ui::ScriptedDriver driver{
      "window 4000", "click 4212",
      "window 4300", "set 4301 \"guess\"", "set 4302 \"n3w\"", "set 4303 \"n3w\"", "click IDOK",
      "msgbox ok \"current password is not correct\"",
      "window 4300", "set 4301 \"secret\"", "set 4303 \"typo\"", "click IDOK",
      "msgbox ok \"does not match the confirmed password\"",
      "window 4300", "set 4303 \"n3w\"", "click IDOK",
      "window 4000", "click 4"};
  nw::ui::ScopedUiDriver installed(driver);
  CmdDbConnect();
  driver.finish();
  std::vector<UserRecord> users;
  // Reads the file again instead of looking at the session's list, so the test shows that the
  // change was written.
  ASSERT_EQ(ReadUsersFile(Plugin().settings.usersFileLocation, users), kUsersFileOk);
  EXPECT_NE(MatchUser(users, L"alice", L"n3w", false), nullptr);
  EXPECT_EQ(MatchUser(users, L"alice", L"secret", false), nullptr);
}

TEST_F(Session, QuitSignalsTheNamedEvent) {
  // The event is made before the command runs, so there is something for it to signal. It is a
  // manual-reset event that starts unsignalled, so it stays signalled until it is checked, and the
  // wait of 0 only polls it.
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, L"KelnorEventOne");
  ASSERT_NE(event, nullptr);
  CmdQuit();
  EXPECT_TRUE(Plugin().quitRequested);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  CloseHandle(event);
}

// Handlers take no arguments, so a run is noted at file scope. Nothing sets this back, so the
// refusals must be checked before the run that is allowed.
bool handlerRan = false;
void MarkHandlerRun() { handlerRan = true; }

TEST_F(Session, CommandTableRegistersItsHandlersAndChecksTheSession) {
  // The loop checks this both ways: the commands named here must be interruptible, and no other
  // row may be.
  const std::set<std::wstring> interruptible{L"QVSTOOLSLOCATE", L"QVSTOOLSFEATUREIDENTIFY", L"QVSTOOLSFEATUREADD",
                                             L"QVSTOOLSFEATUREFIND", L"QVSQUICKCHECK"};
  // A command added to the table or taken out of it needs this number changed.
  ASSERT_EQ(CommandTable().size(), 56u);
  EXPECT_EQ(RegisterCommands(), 1);
  for (const auto& row : CommandTable()) {
    SCOPED_TRACE(std::string(row.name, row.name + std::wcslen(row.name)));
    EXPECT_EQ(row.flags == ACRX_CMD::kINTERRUPTIBLE, interruptible.count(row.name) == 1);
    // Commands are registered under their name with an underscore in front. A row without a
    // handler must not be found at all.
    const AcEdCommand* command = acedRegCmds->lookupGlobalCmd((L"_" + std::wstring(row.name)).c_str());
    EXPECT_EQ(command != nullptr, row.handler != nullptr);
    if (command != nullptr) {
      EXPECT_EQ(command->commandFlags(), row.flags);
    }
  }
  // Takes the commands out of the shared registry again, so they do not stay there for later
  // tests.
  acedRegCmds->removeGroup(kCommandGroup);

  nw::ui::ScriptedDriver driver{"msgbox ok \"You must be logged in to use Normwright.\"",
                                "msgbox ok \"required 'Create Reports' privilege\""};
  nw::ui::ScopedUiDriver installed(driver);
  // Two made-up rows, one that needs only a login and one that also needs privilege 0x10, whose
  // name appears in the refusal. The user's word is 0x208, and 0x208 & 0x10 is 0, so the second is
  // refused even after the login.
  const CommandRow needsLogin{L"X", ACRX_CMD::kMODAL, true, 0, nullptr, MarkHandlerRun};
  const CommandRow needsReports{L"Y", ACRX_CMD::kMODAL, true, 0x10, L"Create Reports", MarkHandlerRun};
  RunCommandRow(needsLogin);
  EXPECT_FALSE(handlerRan);
  Credentials(L"alice", L"secret", L"Main");
  ASSERT_TRUE(CompleteLogin());
  RunCommandRow(needsReports);
  EXPECT_FALSE(handlerRan);
  // The row refused before the login now runs unchanged, so the session alone made the difference.
  RunCommandRow(needsLogin);
  EXPECT_TRUE(handlerRan);
  driver.finish();
}

}  // namespace
