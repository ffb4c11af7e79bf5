// The User Manager driven headless over a users file made here: the first-user set-up of an
// empty file, password edits (placeholders are never a password; a typed one needs its
// confirmation), new and deleted users, the privilege pages' bit rules, import and export, and
// the refusals a user without administrator rights meets.
#include "autocad/main/usermanagerdialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "autocad/common/commands.h"
#include "autocad/main/commandtable.h"
#include "autocad/main/pluginstate.h"
#include "autocad/main/pluginwindows.h"
#include "autocad/main/privileges.h"
#include "autocad/main/session.h"
#include "kelnorlib/qzdbwin.h"
#include "platform/cad/dbsymtb.h"
#include "platform/ui/button.h"
#include "platform/ui/messageloop.h"
#include "platform/ui/scripteddriver.h"
#include "platform/win/codepage.h"
#include "tests/support/testenv.h"

namespace {

using namespace nw::plugin;
namespace fs = std::filesystem;
using Dialog = AcadUserManagerDialog;

// The full name differs from the login ("alice" becomes "alice Full"), so a test can tell which of
// the two it reads.
UserRecord User(const wchar_t* login, std::uint32_t privileges) {
  UserRecord user;
  user.login = login;
  user.fullName = std::wstring(login) + L" Full";
  user.password = HashPassword(L"secret");
  user.passwordLength = 6;
  user.privileges = privileges;
  return user;
}

// Drives the real dialog over a users file in a temporary folder. The login is only set in the
// plug-in state, so most tests need no database.
class UserManager : public ::testing::Test {
 protected:
  void SetUp() override {
    Plugin() = PluginState{};
    for (const char* folder : {"server/config", "client/config", "dsn"}) fs::create_directories(work_ / folder);
    nwtest::writeText(work_ / "server/config/AutoCAD.cfg",
                      "[Normwright]\r\nFileDSN_Dir=" + (work_ / "dsn").string() + "\r\n");
    auto& state = Plugin();
    state.settings.serverDir = (work_ / "server").wstring();
    state.settings.clientDir = (work_ / "client").wstring();
    // Fills in the users file location that Users() and FileUsers() go by, so it must run after
    // both directories are set.
    state.settings.LoadSettings(L"", true);
  }
  void TearDown() override {
    // The user manager is modeless and stays open after a test body ends. It is closed and
    // released before the plug-in state is cleared.
    CloseModelessWindows(true, true);
    ReleaseClosedWindows();
    Plugin() = PluginState{};
    GlobalCommands.state.loggedIn = 0;
    GlobalCommands.state.userProfile.privileges = 0;
  }
  // The users file holds these users; `who` is logged in (without a database) with its rights.
  void Users(std::vector<UserRecord> users, const wchar_t* who) {
    auto& state = Plugin();
    ASSERT_EQ(WriteUsersFile(state.settings.usersFileLocation, users), kUsersFileOk);
    ASSERT_EQ(ReadUsersFile(state.settings.usersFileLocation, state.users), kUsersFileOk);
    // If no login equals who, nobody is logged in by this call. A second call replaces both the
    // file and the session's user, so one test can go through several users.
    for (const auto& user : state.users)
      if (user.login == who) {
        state.profile = user;
        state.connection.userName = who;
        SetPrivileges(user.privileges);
        SetLoggedIn(true);
      }
  }
  // Calls the command's handler directly, so the login and privilege checks made by RunCommandRow
  // are left out.
  static Dialog& Open() {
    CmdDbUsers();
    Dialog* window = UserManagerWindow();
    EXPECT_NE(window, nullptr);
    return *window;
  }
  static std::wstring Text(Dialog& dialog, int id) {
    std::wstring text;
    dialog.GetDlgItemText(id, text);
    return text;
  }
  // Types into a box and leaves it, as a user tabbing on would.
  static void Type(Dialog& dialog, int id, const std::wstring& text) {
    // The dialog takes a box's text when the box loses the focus, so setting the text alone would
    // change no user. The list serves only as somewhere for the focus to go, and the idle run lets
    // the resulting messages finish.
    dialog.GetDlgItem(id)->SetFocus();
    dialog.GetDlgItem(id)->userSetText(text);
    dialog.GetDlgItem(Dialog::kUserList)->SetFocus();
    nw::ui::runIdleUntilQuiet();
  }
  // The same focus changes without any typing, to show that merely passing through a box changes
  // nothing.
  static void EnterAndLeave(Dialog& dialog, int id) {
    dialog.GetDlgItem(id)->SetFocus();
    dialog.GetDlgItem(Dialog::kUserList)->SetFocus();
    nw::ui::runIdleUntilQuiet();
  }
  static void Click(CWnd& window, int id) {
    window.GetDlgItem(id)->userClick({}, {}, false);
    nw::ui::runIdleUntilQuiet();
  }
  static bool Enabled(CWnd& window, int id) { return window.GetDlgItem(id)->IsWindowEnabled() != FALSE; }
  std::vector<UserRecord> FileUsers() const {
    std::vector<UserRecord> users;
    const int result = ReadUsersFile(Plugin().settings.usersFileLocation, users);
    // A file that does not exist yet counts as no users, which is the state before the first save.
    // Any other failure is reported.
    EXPECT_TRUE(result == kUsersFileOk || result == kUsersFileMissing) << result;
    return users;
  }

  nwtest::TempDir work_;
};

TEST(UserManagerPrivileges, EveryPageBringsTheWordIntoLine) {
  struct Case {
    std::uint32_t given, expected;
    const char* rule;
  };
  // 0x2 | 0x8 gains 0x1000 and 0x8000 and becomes 0x900A. Bits are also dropped: 0x800 | 0x80 |
  // 0x8 loses 0x800 because 0x10 is missing and becomes 0x8088. Every expected word has 0x8000
  // except the one that keeps both 0x20 and 0x2000.
  const Case cases[] = {
      {0x2 | 0x8, 0x2 | 0x8 | 0x1000 | 0x8000, "editing feature tables implies viewing them"},
      {0x1 | 0x8, 0x1 | 0x8 | 0x0E000000 | 0x8000, "an administrator gets user manager, brand and unbrand"},
      {0x4, 0x8000, "append needs conform"},
      {0x4000 | 0x8, 0x8 | 0x8000, "auto-start draft needs the drafting menu"},
      {0x2000 | 0x8, 0x8 | 0x8000, "locked tables need the locked database"},
      {0x20 | 0x2000 | 0x8, 0x20 | 0x2000 | 0x8, "locked tables keep other tables off"},
      {0x800 | 0x80 | 0x8, 0x80 | 0x8 | 0x8000, "certifying needs markers and reports"},
      {0x800 | 0x80 | 0x10, 0x800 | 0x80 | 0x10 | 0x8000, "markers and reports allow certifying"},
      {0x20000 | 0x8, 0x8 | 0x8000, "0x20000 needs 0x10000"},
  };
  for (const Case& c : cases) EXPECT_EQ(AlignPrivileges(c.given), c.expected) << c.rule;
}

TEST(UserManagerAdministration, TheConfigFileOfTheDataSourceIsEditedWhenItExists) {
  nwtest::TempDir config;
  nwtest::writeText(config / "AutoCAD.cfg", "");
  nwtest::writeText(config / "Main.cfg", "");
  // Main.cfg exists and is chosen. Other has no file of its own and an empty name has none to look
  // for, so both fall back to AutoCAD.cfg.
  EXPECT_EQ(ConfigFileToEdit(config.path().wstring(), L"Main"), (config / "Main.cfg").wstring());
  EXPECT_EQ(ConfigFileToEdit(config.path().wstring(), L"Other"), (config / "AutoCAD.cfg").wstring());
  EXPECT_EQ(ConfigFileToEdit(config.path().wstring(), L""), (config / "AutoCAD.cfg").wstring());
}

TEST(UserManagerCertifying, LibraryBlocksAreListedWithoutSpacesOrAnonymousBlocks) {
  nwtest::TempDir dir;
  {
    AcDbDatabase library(true);
    AcDbBlockTable* table = nullptr;
    ASSERT_EQ(library.getBlockTable(table, AcDb::kForWrite), Acad::eOk);
    // The leading star marks an anonymous block. The model and paper space blocks of a new
    // database have names that start with one too, so the list must hold just the two plain names,
    // in the order they were added.
    for (const wchar_t* name : {L"WATERMARK", L"*U7", L"MARKER"}) {
      auto* record = new AcDbBlockTableRecord;
      record->setName(name);
      ASSERT_EQ(table->add(record), Acad::eOk);
      // The table owns the record once it has been added, so the record is closed here and not
      // deleted.
      record->close();
    }
    table->close();
    ASSERT_EQ(library.saveAs((dir / "library.dwg").wstring().c_str()), Acad::eOk);
  }
  // The entry put in beforehand shows both outcomes: a failed read leaves it alone, and a
  // successful one replaces the list instead of adding to it.
  std::vector<std::wstring> names{L"kept"};
  EXPECT_FALSE(ReadLibraryBlockNames((dir / "missing").wstring(), names));
  EXPECT_EQ(names, std::vector<std::wstring>{L"kept"}) << "an unreadable library changes nothing";
  ASSERT_TRUE(ReadLibraryBlockNames((dir / "library").wstring(), names)) << "found with \".dwg\" appended";
  EXPECT_EQ(names, (std::vector<std::wstring>{L"WATERMARK", L"MARKER"}));
}

TEST_F(UserManager, AnEmptyUsersFileSetsUpTheFirstAdministratorWithoutGrantingTheSession) {
  // The steps cover three moments: the message when the login finds no users, the refusal of the
  // first Save, and the login dialog that follows the second Save.
  nw::ui::ScriptedDriver driver{
      "msgbox ok \"No users have been created\"",
      "msgbox ok \"There is no password set for user 'admin'\"",
      "window 4000", "click 4",
  };
  nw::ui::ScopedUiDriver installed(driver);
  CmdDbConnect();
  EXPECT_EQ(Plugin().privileges, 0u) << "the session gains no right from an empty users file";
  EXPECT_FALSE(IsLoggedIn());
  Dialog* window = UserManagerWindow();
  ASSERT_NE(window, nullptr);
  Dialog& dialog = *window;
  EXPECT_TRUE(dialog.IsWindowVisible());
  EXPECT_EQ(Text(dialog, Dialog::kLogin), L"admin");
  EXPECT_TRUE(Enabled(dialog, Dialog::kSave)) << "the set-up may save its first user";

  Click(dialog, Dialog::kSave);  // no password yet: refused, the window stays
  EXPECT_TRUE(dialog.IsWindowVisible());
  EXPECT_TRUE(FileUsers().empty());

  Type(dialog, Dialog::kPassword, L"Top5ecret");
  Type(dialog, Dialog::kConfirm, L"Top5ecret");
  Click(dialog, Dialog::kSave);  // written; the login dialog follows and is cancelled
  const auto users = FileUsers();
  ASSERT_EQ(users.size(), 1u);
  EXPECT_EQ(users[0].login, L"admin");
  // The saved word has been through AlignPrivileges, so the expected one is put through it as
  // well; the bits the rules add or drop need not be listed here.
  EXPECT_EQ(users[0].privileges, AlignPrivileges(0x200151F));
  EXPECT_TRUE(PasswordMatches(users[0], L"Top5ecret", false));
  EXPECT_EQ(Plugin().privileges, 0u);
  driver.finish();
}

TEST_F(UserManager, PlaceholdersAreNeverTakenAsThePassword) {
  Users({User(L"alice", 0x1 | 0x8), User(L"bob", 0x8)}, L"alice");
  nw::ui::ScriptedDriver driver{"msgbox ok \"does not match the confirmed password\"", "window 4000", "click 4"};
  nw::ui::ScopedUiDriver installed(driver);
  Dialog& dialog = Open();
  EXPECT_EQ(Text(dialog, Dialog::kLogin), L"alice") << "the logged-in user is selected";
  // Six stars stand for the stored length of 6. They say nothing about the password itself, which
  // is kept only as a hash.
  EXPECT_EQ(Text(dialog, Dialog::kPassword), L"******");

  // Leaving the box must not read the six stars as a new password. The hash is checked afterwards
  // because a change there would not show on screen.
  EnterAndLeave(dialog, Dialog::kPassword);
  EnterAndLeave(dialog, Dialog::kConfirm);
  EXPECT_TRUE(PasswordMatches(Plugin().users[0], L"secret", false)) << "untouched boxes keep the password";
  EXPECT_EQ(Text(dialog, Dialog::kConfirm), L"******");

  Type(dialog, Dialog::kPassword, L"n3w-pass");
  // The typed password has eight characters and is replaced by eight stars once the box is left,
  // while the confirmation is emptied so that old stars cannot confirm a new password.
  EXPECT_EQ(Text(dialog, Dialog::kPassword), L"********");
  EXPECT_EQ(Text(dialog, Dialog::kConfirm), L"") << "a typed password is not confirmed yet";
  Click(dialog, Dialog::kSave);
  EXPECT_TRUE(dialog.IsWindowVisible()) << "Save refuses until the confirmation is typed";

  Type(dialog, Dialog::kConfirm, L"n3w-pass");
  // The confirmation now matches, so the file is written and the login dialog opens; the last two
  // script steps cancel it.
  Click(dialog, Dialog::kSave);
  const auto users = FileUsers();
  ASSERT_EQ(users.size(), 2u);
  EXPECT_TRUE(PasswordMatches(users[0], L"n3w-pass", false));
  EXPECT_TRUE(PasswordMatches(users[1], L"secret", false)) << "bob was not touched";
  driver.finish();
}

TEST_F(UserManager, EnterInABoxTakesItsTextBeforeSaving) {
  Users({User(L"alice", 0x1 | 0x8)}, L"alice");
  nw::ui::ScriptedDriver driver{"window 4000", "click 4"};  // the login that follows Save is cancelled
  nw::ui::ScopedUiDriver installed(driver);
  Dialog& dialog = Open();
  CWnd* box = dialog.GetDlgItem(Dialog::kFullName);
  box->SetFocus();
  box->userSetText(L"Alice Liddell");
  // The focus is still in the box when Enter is pressed, so no loss of focus has handed the text
  // over yet. The dialog has to take it before saving, or the old name would be written.
  box->userKey(VK_RETURN, {});
  nw::ui::runIdleUntilQuiet();
  const auto users = FileUsers();
  ASSERT_EQ(users.size(), 1u);
  EXPECT_EQ(users[0].fullName, L"Alice Liddell");
  EXPECT_FALSE(dialog.IsWindowVisible()) << "Enter went on to Save";
  driver.finish();
}

TEST_F(UserManager, NewUsersInheritRightsButNoPasswordAndDeletingAllIsRefused) {
  // The rights 0x20 and 0x2000 make up the 0x2020 checked below, and the two text fields that go
  // with them must be inherited too.
  auto alice = User(L"alice", 0x1 | 0x8 | 0x20 | 0x2000);
  alice.lockedFeatureTables = L"Walls";
  alice.featureDataSource = L"Main";
  Users({alice}, L"alice");
  nw::ui::ScriptedDriver driver{"msgbox ok \"There is no password set for user 'NewUser'\"",
                                "msgbox ok \"There are no users defined\""};
  nw::ui::ScopedUiDriver installed(driver);
  Dialog& dialog = Open();
  Click(dialog, Dialog::kNew);
  EXPECT_EQ(Text(dialog, Dialog::kLogin), L"NewUser");
  EXPECT_EQ(Text(dialog, Dialog::kFullName), L"First Last");
  EXPECT_EQ(Text(dialog, Dialog::kPassword), L"");
  // Save first adds the pending user to the dialog's list and then refuses because that user has
  // no password. So the dialog holds two users while the file still holds one.
  Click(dialog, Dialog::kSave);
  ASSERT_EQ(dialog.users().size(), 2u) << "the pending user joined the list at Save";
  // This refers into the dialog's list, so it is used only here, before the deletions below change
  // that list.
  const UserRecord& made = dialog.users()[1];
  EXPECT_EQ(made.privileges & 0x2020u, 0x2020u);
  EXPECT_EQ(made.lockedFeatureTables, L"Walls");
  EXPECT_EQ(made.featureDataSource, L"Main");
  EXPECT_TRUE(made.password.empty());
  EXPECT_EQ(FileUsers().size(), 1u) << "a refused save writes nothing";

  while (dialog.GetDlgItem(Dialog::kDelete)->IsWindowEnabled()) Click(dialog, Dialog::kDelete);
  // With the list empty, a new user can still be made, but there is no login left to edit.
  EXPECT_TRUE(Enabled(dialog, Dialog::kNew));
  EXPECT_FALSE(Enabled(dialog, Dialog::kLogin));
  // An empty list is refused, so the file keeps its one user and nobody is shut out by deleting
  // everyone.
  Click(dialog, Dialog::kSave);
  EXPECT_EQ(FileUsers().size(), 1u);
  driver.finish();
}

TEST_F(UserManager, APageCheckBoxChangesTheShownUsersWord) {
  Users({User(L"alice", 0x1 | 0x8), User(L"bob", 0x8)}, L"alice");
  Dialog& dialog = Open();
  // Bob is the second row, index 1, and every change made on the pages goes to the selected user,
  // not to the one logged in.
  dynamic_cast<CListCtrl*>(dialog.GetDlgItem(Dialog::kUserList))->userSelect({nw::ui::ItemRef::byIndex(1)});
  EXPECT_EQ(Text(dialog, Dialog::kLogin), L"bob");
  dynamic_cast<CTabCtrl*>(dialog.GetDlgItem(Dialog::kPages))->userSelect({nw::ui::ItemRef::byIndex(1)});
  UserManagerPage* admin = dialog.page(1);
  ASSERT_NE(admin, nullptr);
  Click(*admin, UserManagerAdminTab::kAdministrator);
  // The word starts at 0x8. Checking the box adds 0x1 and the three rights in 0x0E000000;
  // unchecking it later takes only 0x1 away again.
  EXPECT_EQ(dialog.users()[1].privileges & 0x0E000001u, 0x0E000001u) << "administrator brings its three rights";
  UserManagerPage* tools = dialog.page(0);
  // The administrator right already includes viewing the user manager, so that box is locked until
  // the administrator box is cleared.
  EXPECT_FALSE(Enabled(*tools, UserManagerToolsTab::kViewUserManager));
  Click(*admin, UserManagerAdminTab::kAdministrator);
  EXPECT_EQ(dialog.users()[1].privileges & 0x0E000001u, 0x0E000000u) << "unchecking leaves the three rights";
  EXPECT_TRUE(Enabled(*tools, UserManagerToolsTab::kViewUserManager));
  EXPECT_TRUE(dialog.usersChanged());
  EXPECT_TRUE(Enabled(dialog, Dialog::kSave));

  // Cancel hides the window, but the dialog object stays until closed windows are released, so its
  // list can still be read below.
  Click(dialog, Dialog::kCancel);
  EXPECT_FALSE(dialog.IsWindowVisible());
  EXPECT_FALSE(dialog.usersChanged());
  EXPECT_EQ(dialog.users()[1].privileges, 0x8u) << "Cancel reads the file back";
}

TEST_F(UserManager, WithoutAdministratorRightsNothingCanBeChangedOrExported) {
  Users({User(L"alice", 0x1 | 0x8), User(L"viewer", 0x8 | kPrivViewUserManager), User(L"plain", 0x8)}, L"plain");
  nw::ui::ScriptedDriver driver{"msgbox ok \"View User Manager\"", "msgbox ok \"Administrator\"",
                                "msgbox ok \"Only administrators can export\""};
  nw::ui::ScopedUiDriver installed(driver);
  // Goes through RunCommandRow, as a typed command would, so the login and privilege checks apply
  // here, unlike in Open().
  const auto run = [](const wchar_t* name) {
    for (const CommandRow& row : CommandTable())
      if (std::wstring(row.name) == name) RunCommandRow(row);
  };
  // The user logged in has only 0x8, so this command and the next are each refused with a box that
  // names the missing privilege.
  run(L"QVSDBUSERS");
  EXPECT_EQ(UserManagerWindow(), nullptr) << "the user manager needs its privilege";
  run(L"KLNRLOADNWCUI");

  // Replaces the file and the session: from here on a user is logged in who may look at the user
  // manager but change nothing.
  Users({User(L"alice", 0x1 | 0x8), User(L"viewer", 0x8 | kPrivViewUserManager)}, L"viewer");
  run(L"QVSDBUSERS");
  Dialog* window = UserManagerWindow();
  ASSERT_NE(window, nullptr);
  Dialog& dialog = *window;
  for (int id : {Dialog::kNew, Dialog::kDelete, Dialog::kLogin, Dialog::kPassword, Dialog::kSave})
    EXPECT_FALSE(Enabled(dialog, id)) << id;
  dynamic_cast<CTabCtrl*>(dialog.GetDlgItem(Dialog::kPages))->userSelect({nw::ui::ItemRef::byIndex(1)});
  for (int id : {UserManagerAdminTab::kAdministrator, UserManagerAdminTab::kEditConfigFile,
                 UserManagerAdminTab::kEditMenuFile, UserManagerAdminTab::kEditDataSources})
    EXPECT_FALSE(Enabled(*dialog.page(1), id)) << id;
  // Sends the export command straight to the dialog, which shows that the command itself refuses
  // and does not rely on a disabled menu item.
  dialog.SendMessage(WM_COMMAND, Dialog::kExportCommand);
  nw::ui::runIdleUntilQuiet();
  driver.finish();
}

TEST_F(UserManager, LockedTablesArePickedFromTheChosenDataSourceAndTheConnectionComesBack) {
  fs::create_directories(work_ / "db");
  // Needs the sqlite3 program on the path. Table_Walls and table_Doors are offered in the dialog
  // as Walls and Doors, so the prefix is cut off whatever its case; Notes has no such prefix.
  ASSERT_EQ(std::system(("sqlite3 '" + (work_ / "db/other.db").string() +
                         "' 'CREATE TABLE Table_Walls (x INT); CREATE TABLE table_Doors (x INT); CREATE TABLE Notes (x INT);'")
                            .c_str()),
            0);
  nwtest::writeText(work_ / "db/main.db", "");  // an empty file is an empty SQLite database
  for (const char* name : {"Main", "Other"})
    nwtest::writeText(work_ / "dsn" / (std::string(name) + ".dsn"),
                      "[ODBC]\nDRIVER=SQLite3\nDATABASE=" + (work_ / "db" / (std::string(name) == "Main" ? "main.db" : "other.db")).string() + "\n");
  auto alice = User(L"alice", 0x1 | 0x8 | 0x20 | 0x2000);
  // The user's tables are in Other while the session is connected to Main, so the page has to
  // change the connection to list them and change it back afterwards.
  alice.featureDataSource = L"Other";
  alice.lockedFeatureTables = L"Doors";
  Users({alice}, L"alice");
  auto& connection = Plugin().connection;
  connection.fileDsnFolder = Plugin().settings.fileDsnDir;
  ASSERT_TRUE(RefreshDataSourceList(connection));
  ASSERT_TRUE(SetDataSource(connection, L"Main"));
  // This test needs a real connection, since what it checks at the end is that the connection was
  // restored.
  ASSERT_TRUE(ConnectDataSource());

  nw::ui::ScriptedDriver driver{"window 4039", "select 4040 \"Walls\" \"Doors\"", "click IDOK"};
  nw::ui::ScopedUiDriver installed(driver);
  Dialog& dialog = Open();
  dynamic_cast<CTabCtrl*>(dialog.GetDlgItem(Dialog::kPages))->userSelect({nw::ui::ItemRef::byIndex(2)});
  UserManagerPage* lock = dialog.page(2);
  ASSERT_NE(lock, nullptr);
  Click(*lock, UserManagerLockTab::kPickTables);
  driver.finish();
  // The record started with Doors alone, so the picked tables replace the old text, and a table
  // already locked is not listed twice.
  EXPECT_EQ(dialog.users()[0].lockedFeatureTables, L"Walls,Doors") << "in the order the database lists them";
  std::wstring shown;
  lock->GetDlgItemText(UserManagerLockTab::kTables, shown);
  EXPECT_EQ(shown, L"Walls,Doors");
  EXPECT_EQ(connection.dataSourceName, L"Main");
  EXPECT_TRUE(qzDBWin_isConnected()) << "connected to the data source of before";
  // The fixture's TearDown does not disconnect, so the test does it itself.
  DisconnectDatabase();
}

TEST_F(UserManager, AFileThatCannotBeWrittenKeepsTheEdits) {
  Users({User(L"alice", 0x1 | 0x8)}, L"alice");
  nw::ui::ScriptedDriver driver{"msgbox ok \"could not be written; your changes are kept\""};
  nw::ui::ScopedUiDriver installed(driver);
  Dialog& dialog = Open();
  // A plain file stands where the path needs a folder, so the write fails whatever rights the test
  // runs with.
  nwtest::writeText(work_ / "blocker", "a file where the users folder should be");
  Plugin().settings.usersFileLocation = (work_ / "blocker/normwright.pwl").wstring();
  Type(dialog, Dialog::kFullName, L"Alice Changed");
  Click(dialog, Dialog::kSave);
  driver.finish();
  EXPECT_TRUE(dialog.IsWindowVisible());
  EXPECT_TRUE(dialog.usersChanged());
  EXPECT_EQ(dialog.users()[0].fullName, L"Alice Changed");
  // The dialog edits its own copy of the users. The session's list still has "alice Full" because
  // nothing was saved, so the two differ until a save succeeds.
  EXPECT_EQ(Plugin().users[0].fullName, L"alice Full") << "the session logs in against the saved users";
  EXPECT_EQ(Text(dialog, Dialog::kFullName), L"Alice Changed");
}

TEST_F(UserManager, AnAdministratorEditsTheDataSourcesThroughTheChooser) {
  Users({User(L"alice", 0x1 | 0x8)}, L"alice");
  // Without a display no file manager can open the folder, so the failure message in the script is
  // what the test meets on a desktop machine too. The variables stay unset for the rest of the
  // process.
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  nw::ui::ScriptedDriver driver{
      "window 4770", "click 4772", "click IDOK",
      "msgbox ok \"open Windows Explorer in File DSN directory\"",
      "msgbox ok \"The folder could not be opened\"",
      "window 4770", "click IDCANCEL",
  };
  nw::ui::ScopedUiDriver installed(driver);
  Dialog& dialog = Open();
  dynamic_cast<CTabCtrl*>(dialog.GetDlgItem(Dialog::kPages))->userSelect({nw::ui::ItemRef::byIndex(1)});
  // The first click runs through the chooser and both messages. The second opens the chooser again
  // and cancels it, after which no further box may appear.
  Click(*dialog.page(1), UserManagerAdminTab::kEditDataSources);
  Click(*dialog.page(1), UserManagerAdminTab::kEditDataSources);
  driver.finish();
}

TEST_F(UserManager, ClosingIsHeldOffWhileThePreviewCountsDown) {
  Users({User(L"alice", 0x1 | 0x8)}, L"alice");
  Open();
  // Each call uses up one count instead of closing: 3, 2, 1, and at 0 the next call closes the
  // window.
  CloseSuppressionCountdown() = 3;
  for (int call = 0; call < 3; ++call) {
    CloseModelessWindows(true, true);
    EXPECT_NE(UserManagerWindow(), nullptr) << call;
  }
  CloseModelessWindows(true, true);
  EXPECT_EQ(UserManagerWindow(), nullptr) << "the fourth call closes";
  // Unlike the countdown, this flag does not run out. It is cleared at the end of the test,
  // because otherwise TearDown could not close the window either.
  CloseSuppressed() = true;
  Open();
  CloseModelessWindows(true, true);
  EXPECT_NE(UserManagerWindow(), nullptr) << "nothing closes while a preview suppresses it";
  CloseSuppressed() = false;
}

TEST_F(UserManager, ExportWritesTheListAndImportAddsItsUsers) {
  Users({User(L"alice", 0x1 | 0x8), User(L"bob", 0x8)}, L"alice");
  const std::string exported = (work_ / "exported.pwl").string();
  // Both file steps name the same file: the export writes it and the import reads it back.
  nw::ui::ScriptedDriver driver{"file \"" + exported + "\"", "file \"" + exported + "\"",
                                "msgbox ok \"There are 2 instances of User login 'alice'\""};
  nw::ui::ScopedUiDriver installed(driver);
  Dialog& dialog = Open();
  dialog.SendMessage(WM_COMMAND, Dialog::kExportCommand);
  std::vector<UserRecord> written;
  ASSERT_EQ(ReadUsersFile(nw::fromAnsi(exported), written), kUsersFileOk);
  ASSERT_EQ(written.size(), 2u);
  // The hash is exported with the user, so the password still matches after the round trip.
  EXPECT_TRUE(PasswordMatches(written[1], L"secret", false));

  dialog.SendMessage(WM_COMMAND, Dialog::kImportCommand);
  // The import adds its two users to the two already listed without merging equal logins, which
  // gives 4. Save then finds the login twice and refuses, so the file keeps its 2.
  EXPECT_EQ(dialog.users().size(), 4u);
  EXPECT_EQ(dynamic_cast<CListCtrl*>(dialog.GetDlgItem(Dialog::kUserList))->GetItemCount(), 4);
  Click(dialog, Dialog::kSave);  // duplicate logins are refused
  EXPECT_EQ(FileUsers().size(), 2u);
  driver.finish();
}

}  // namespace
