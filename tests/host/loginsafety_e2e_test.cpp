// Logins of the default set-up as a hostile or unlucky user meets them, driven through nwhost: a
// users file still holding an old-form password (whose check value lets other passwords in), the
// private files a login leaves, a password to remember that cannot be protected, a user's name
// the users file cannot hold, changed passwords that were not saved, a remembered password whose
// right was taken away, a silent connect to a data source the user is not tied to, and the
// import of a list that is locked.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "kelnorlib/knmath.h"
#include "tests/support/defaultsetup.h"

namespace {

namespace fs = std::filesystem;

std::wstring wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

std::string checkValue(const std::string& text) {
  return std::to_string(static_cast<std::int32_t>(knMath_encodeStringW(wide(text).c_str())));
}

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  for (std::size_t at = 0;;) {
    const std::size_t next = text.find(separator, at);
    parts.push_back(text.substr(at, next == std::string::npos ? std::string::npos : next - at));
    if (next == std::string::npos) return parts;
    at = next + 1;
  }
}

mode_t modeOf(const fs::path& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

class OldFormLogin : public testing::Test {
 protected:
  // The demo user's line of the users file gets the old check value of the demo password, as
  // a users file from before salted hashes has it (the line's own check value made again).
  void SetUp() override {
    realPassword = setup.password("demo");
    std::string rewritten;
    for (std::string line : split(nwtest::readText(users), '\n')) {
      if (line.empty()) continue;
      line.pop_back();  // the CR
      if (line.rfind("demo;", 0) == 0) {
        std::vector<std::string> fields = split(line, ';');
        ASSERT_EQ(fields.size(), 18u);
        fields[4] = checkValue(realPassword);
        fields[5] = std::to_string(realPassword.size());
        std::string signedPart = fields[0];
        for (int i = 1; i < 13; ++i) signedPart += ";" + fields[i];
        fields[13] = checkValue(signedPart);
        line = signedPart;
        for (int i = 13; i < 18; ++i) line += ";" + fields[i];
      }
      rewritten += line + "\r\n";
    }
    nwtest::writeText(users, rewritten);
    fs::permissions(users, fs::perms::owner_read | fs::perms::owner_write);
    before = rewritten;
    // Letters in the other case keep every character's low bits, so the check value matches.
    for (char c : realPassword) intruder += std::isalpha(static_cast<unsigned char>(c)) ? c ^ 0x20 : c;
    ASSERT_NE(intruder, realPassword);
    ASSERT_EQ(checkValue(intruder), checkValue(realPassword)) << "the weakness this test is about";
  }

  nwtest::DefaultSetup setup;
  const fs::path users = setup / "server/users/normwright.pwl";
  std::string realPassword, intruder, before;
};

// As set up, no old-form value logs in, neither the right password nor one that shares its
// check value, and the refusal is the one any wrong password gets (of this account, of another
// one, of none), so a guesser cannot tell which accounts are weak; the file is not touched.
TEST_F(OldFormLogin, IsRefusedByDefaultLikeAnyWrongPassword) {
  const std::vector<std::pair<std::string, std::string>> logins = {
      {"demo", intruder}, {"demo", realPassword}, {"admin", "wrong"}, {"nobody", "wrong"}};
  for (const auto& [login, typed] : logins) {
    SCOPED_TRACE(login + " " + typed);
    const auto result = setup.host({"-c", "QVSDBCONNECT"},
                                   nwtest::DefaultSetup::loginAnswers(login, typed) +
                                       "msgbox ok \"Normwright could not log you on.\"\n"
                                       "window 4000\nclick 4\n");
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_EQ(result.out.find("old form"), std::string::npos) << result.out;
    EXPECT_EQ(nwtest::readText(users), before);
  }
}

// The administrator is told in the User Manager which users hold an old-form password.
TEST_F(OldFormLogin, TheUserManagerTellsTheAdministrator) {
  const auto result = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSDBUSERS"},
                                 setup.loginAnswers("admin") +
                                     "msgbox ok \"The passwords of these users are kept in an old form, which lets "
                                     "other passwords in: demo.\"\n");
  EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
}

// Where the server allows old-form values, the right password logs in, the user is asked to get
// a new one, and the stored value stays (a login never writes the users file).
TEST_F(OldFormLogin, WhereAllowedLogsInWithoutRewritingTheFile) {
  const auto config = setup / "server/config/AutoCAD.cfg";
  nwtest::writeText(config, nwtest::readText(config) + "AllowOldFormPasswords=ON\n");
  const auto result = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSQUICKCHECK", setup.corpusCopy("colors.dxf").string()},
                                 nwtest::DefaultSetup::loginAnswers("demo", realPassword) +
                                     "msgbox ok \"ask your System Administrator\"\nwindow 4337\nclick IDOK\n");
  EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_EQ(nwtest::readText(users), before);
  EXPECT_EQ(modeOf(users), 0600u);
}

// A login writes the remembered login into the user's settings: every file there is the
// user's alone, as the login files and the users file of the set-up are.
TEST(UserSettings, StayPrivateAfterALogin) {
  const nwtest::DefaultSetup setup;
  const auto result = setup.host({"-c", "QVSDBCONNECT"}, setup.loginAnswers());
  EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
  std::size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(setup / "registry/user/normwright")) {
    if (!entry.is_regular_file()) continue;
    ++files;
    EXPECT_EQ(modeOf(entry.path()) & 077, 0u) << entry.path();
  }
  EXPECT_GT(files, 0u) << "the login remembered nothing";
  EXPECT_EQ(modeOf(setup / "server/users/normwright.pwl"), 0600u);
}

// The users file separates its fields with ";": a full name or a login typed with one in the
// User Manager is refused at Save, so the file keeps every user as it was and the administrator
// still logs in (a saved ";" would shift the line's fields, and the user would be left out).
TEST(UserManagerSave, RefusesASemicolonTheUsersFileCannotHold) {
  const nwtest::DefaultSetup setup;
  const fs::path users = setup / "server/users/normwright.pwl";
  const std::string before = nwtest::readText(users);
  for (const auto& [box, text] : {std::pair{"4088", "Site; Administrator"}, std::pair{"4087", "ad;min"}}) {
    SCOPED_TRACE(text);
    const auto saved = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSDBUSERS"},
                                  setup.loginAnswers("admin") + "window 4002\nset " + box + " \"" + text +
                                      "\"\nclick 4008\nmsgbox ok \"contains a semicolon\"\n");
    EXPECT_EQ(saved.exitCode, 0) << saved.out << saved.err;
    EXPECT_EQ(nwtest::readText(users), before);
    const auto again = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSDBUSERS"}, setup.loginAnswers("admin"));
    EXPECT_EQ(again.exitCode, 0) << again.out << again.err;
  }
}

// The remembered login as the registry keeps it: value name to its type and data text.
std::map<std::string, std::pair<std::string, std::string>> rememberedLogin(const nwtest::DefaultSetup& setup) {
  std::map<std::string, std::pair<std::string, std::string>> values;
  const fs::path file = setup / "registry/user/normwright/Software/Kelnor Software/Normwright/AutoCAD/AutoLogin/.values";
  for (const std::string& line : split(nwtest::readText(file), '\n')) {
    const std::vector<std::string> fields = split(line, '\t');
    if (fields.size() == 3) values[fields[1]] = {fields[0], fields[2]};
  }
  return values;
}

// The user's data-protection key is damaged (cut short, as a full disk leaves it): a password
// cannot be sealed. Remembering it then leaves the automatic login off with no password, says so
// on the command line, and the login itself goes on; the next start asks for the login again.
TEST(RememberedPassword, ThatCannotBeProtectedIsNotRememberedAndTheLoginGoesOn) {
  const nwtest::DefaultSetup setup;
  setup.allowRememberedPasswords("demo");
  const fs::path key = setup / "registry/user/normwright/.dataprotect.key";
  fs::create_directories(key.parent_path());
  nwtest::writeText(key, "short");

  std::string login = setup.loginAnswers("demo");
  login.insert(login.rfind("click IDOK\n"), "check 4005\n");
  const auto remembered = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSQUICKCHECK", setup.corpusCopy("colors.dxf").string()},
                                     login + "window 4003\nclick IDOK\nwindow 4337\nclick IDOK\n");
  EXPECT_EQ(remembered.exitCode, 0) << remembered.out << remembered.err;
  EXPECT_NE(remembered.out.find("\nYour password could not be protected, so it was not remembered"), std::string::npos)
      << remembered.out;
  EXPECT_EQ(remembered.out.find("Can not open registry key"), std::string::npos) << remembered.out;
  const auto values = rememberedLogin(setup);
  ASSERT_TRUE(values.contains("AutoLogin")) << "the login was not written";
  EXPECT_EQ(values.at("AutoLogin"), std::make_pair(std::string("REG_SZ"), std::string()));
  EXPECT_EQ(values.at("UserName").second, "demo");
  EXPECT_EQ(values.at("UserPwd"), std::make_pair(std::string("REG_BINARY"), std::string()));
  EXPECT_EQ(nwtest::readText(key), "short") << "the damaged key is kept, not replaced";

  // Logged out at the next start: the dialog takes the password (its edits are disabled when
  // logged in) and logs in.
  const auto next = setup.host({"-c", "QVSDBCONNECT"}, setup.loginAnswers("demo"));
  EXPECT_EQ(next.exitCode, 0) << next.out << next.err;
}

// Change Password while the users file cannot be written (a full disk): the window says the
// password is unchanged, and after Cancel and Logout the new password logs nobody in, the old
// one still does and the users file is as it was (the session had already taken the new one).
TEST(ChangePassword, ThatCannotBeSavedLeavesTheOldPasswordInForce) {
  const nwtest::DefaultSetup setup;
  const fs::path users = setup / "server/users/normwright.pwl";
  const std::string before = nwtest::readText(users);
  const std::string fresh = "Fresh-pass-1";
  const auto run = setup.host(
      {"-c", "QVSDBCONNECT", "-c", "QVSDBCONNECT"},
      setup.loginAnswers("demo") + "window 4000\nclick 4212\nwindow 4300\nset 4301 \"" + setup.password("demo") +
          "\"\nset 4302 \"" + fresh + "\"\nset 4303 \"" + fresh +
          "\"\nclick IDOK\nmsgbox ok \"The users file could not be written; the password is unchanged.\"\n"
          "click IDCANCEL\nwindow 4000\nclick 5374\n" +
          nwtest::DefaultSetup::loginAnswers("demo", fresh) + "msgbox ok \"Normwright could not log you on.\"\n" +
          setup.loginAnswers("demo"),
      {{"NW_TEST_DISK_FREE=0"}});
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(nwtest::readText(users), before);
}

// The administrator types a new password for demo in the User Manager and closes the window
// without saving: the users file is as it was, and after a Logout the unsaved password logs
// nobody in while the saved one still does (the session logged in against the window's edits).
TEST(UserManager, UnsavedEditsLogNobodyIn) {
  const nwtest::DefaultSetup setup;
  const fs::path users = setup / "server/users/normwright.pwl";
  const std::string before = nwtest::readText(users);
  const std::string fresh = "Unsaved-pass-1";
  const auto run = setup.host(
      {"-c", "QVSDBCONNECT", "-c", "QVSDBUSERS", "-c", "QVSDBCONNECT"},
      setup.loginAnswers("admin") + "window 4002\nselect 4014 \"demo\"\nset 4089 \"" + fresh + "\"\nset 4090 \"" +
          fresh + "\"\nclose\nwindow 4000\nclick 5374\n" + nwtest::DefaultSetup::loginAnswers("demo", fresh) +
          "msgbox ok \"Normwright could not log you on.\"\n" + setup.loginAnswers("demo"));
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(nwtest::readText(users), before);
}

// demo's password was remembered while the administrator allowed it; the administrator then
// takes the right away. The next start does not log demo in with the remembered password: it
// forgets the password, keeps the login name, and the login dialog takes the typed password.
TEST(RememberedPassword, IsForgottenOnceTheRightToRememberIsTakenAway) {
  const nwtest::DefaultSetup setup;
  setup.allowRememberedPasswords("demo");
  std::string login = setup.loginAnswers("demo");
  login.insert(login.rfind("click IDOK\n"), "check 4005\n");
  const auto remembered = setup.host({"-c", "QVSDBCONNECT"}, login);
  ASSERT_EQ(remembered.exitCode, 0) << remembered.out << remembered.err;
  ASSERT_EQ(rememberedLogin(setup).at("AutoLogin").second, "1");
  // The administrator works at another desk: this desk's remembered login is put aside meanwhile.
  const fs::path autoLogin = setup / "registry/user/normwright/Software/Kelnor Software/Normwright/AutoCAD/AutoLogin";
  fs::rename(autoLogin, setup / "autologin-aside");
  const auto revoked = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSDBUSERS"},
                                  setup.loginAnswers("admin") +
                                      "window 4002\nselect 4014 \"demo\"\nselect 4091 1\nwindow 4030\nuncheck "
                                      "4095\nwindow 4002\nclick 4008\n" + setup.loginAnswers("admin"));
  ASSERT_EQ(revoked.exitCode, 0) << revoked.out << revoked.err;
  fs::remove_all(autoLogin);
  fs::rename(setup / "autologin-aside", autoLogin);

  const auto next = setup.host({"-c", "QVSDBCONNECT"}, setup.loginAnswers("demo"));
  EXPECT_EQ(next.exitCode, 0) << next.out << next.err;
  const auto values = rememberedLogin(setup);
  EXPECT_EQ(values.at("AutoLogin").second, "");
  EXPECT_EQ(values.at("UserName").second, "demo");
  EXPECT_EQ(values.at("UserPwd").second, "");
}

// demo is tied to the data source Standards (Lock Feature Database) while the set-up also offers
// Other: a silent connect to Other is refused as a switch to it is, and the command fails; to
// Standards it logs in.
TEST(SilentConnect, HoldsATiedUserToTheirDataSource) {
  const nwtest::DefaultSetup setup;
  fs::copy_file(setup / "server/dsn/Standards.dsn", setup / "server/dsn/Other.dsn");
  const auto tied = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSDBUSERS"},
                               setup.loginAnswers("admin") +
                                   "window 4002\nselect 4014 \"demo\"\nselect 4091 2\nwindow 4031\ncheck 4098\n"
                                   "select 4006 \"Standards\"\nwindow 4002\nclick 4008\n" + setup.loginAnswers("admin"));
  ASSERT_EQ(tied.exitCode, 0) << tied.out << tied.err;
  const std::string password = setup.password("demo");
  const auto other = setup.host({"-c", "QVSDBSILENTCONNECT\ndemo\n" + password + "\nOther"});
  EXPECT_EQ(other.exitCode, 1) << other.out << other.err;
  EXPECT_NE(other.out.find("You do not have permission to connect to database 'Other'."), std::string::npos)
      << other.out;
  const auto own = setup.host({"-c", "QVSDBSILENTCONNECT\ndemo\n" + password + "\nStandards"});
  EXPECT_EQ(own.exitCode, 0) << own.out << own.err;
}

// An import of a password list that another administrator's save holds locked (its fresh lock
// file beside it) says the file is locked and fails the command, instead of ending without a word.
TEST(UserManagerImport, OfALockedListSaysSoAndFails) {
  const nwtest::DefaultSetup setup;
  const fs::path list = setup / "in/other.pwl";
  fs::create_directories(list.parent_path());
  fs::copy_file(setup / "server/users/normwright.pwl", list);
  nwtest::writeText(setup / "in/other.plf", "");
  const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSDBUSERS"},
                              setup.loginAnswers("admin") + "window 4002\ncommand 4754\nfile \"" + list.string() +
                                  "\"\nmsgbox ok \"Password file is locked.\"\n");
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_NE(run.err.find("command \"(idle)\": Password file is locked."), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("left unused"), std::string::npos) << run.err;
}

}  // namespace
