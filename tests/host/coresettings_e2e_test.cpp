// The plug-in core's own files as an administrator meets them, driven through nwhost from the
// default set-up: a client configuration file the start-up reads and writes defaults into; a
// users file holding lines the User Manager did not write, saved by an editor with a byte-order
// mark, or changed by another administrator's save while the User Manager or Change Password was
// open, and a Save that would leave no administrator; either file marked read-only; the users
// file in a folder named with its extension; a file data source named with a semicolon; and
// the configuration viewer over a server file holding the file DSNs' password key or saved by
// an editor with a byte-order mark.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "kelnorlib/knmath.h"
#include "tests/support/defaultsetup.h"
#include "tests/support/hostterminal.h"
#include "tests/support/pgstandard.h"
#include "tests/support/testenv.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at <= text.size();) {
    const std::size_t next = text.find('\n', at);
    lines.push_back(text.substr(at, next == std::string::npos ? std::string::npos : next + 1 - at));
    if (next == std::string::npos) break;
    at = next + 1;
  }
  return lines;
}

// The default set-up's client file names four of its keys: a start-up takes the defaults of the
// others without writing them into the file (they would hold the client folder of today after
// the installation moved).
TEST(ClientConfiguration, AStartUpWritesNoKeyTheFileLacks) {
  const nwtest::DefaultSetup setup;
  const fs::path client = setup / "client/config/AutoCAD_Client.cfg";
  const std::string before = nwtest::readText(client);
  const auto run = setup.host({"-c", "QVSDBCONNECT"}, setup.loginAnswers("demo"));
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(nwtest::readText(client), before);
}

// The client file gives HelpFileLocation empty, so the start-up writes its default there: every
// other line keeps its bytes, whatever the file's encoding (a Windows-1252 comment, a UTF-8
// byte-order mark) and line ends.
TEST(ClientConfiguration, ADefaultWrittenAtStartUpLeavesTheOtherLinesAsTheyWere) {
  struct Case {
    const char* name;
    std::string head;  // before the file's own lines
    std::string comment;
    std::string end;  // line end
  };
  const Case cases[] = {
      {"Windows-1252", "", "; B\xfcro K\xf6ln, Stra\xdf" "e 5", "\r\n"},
      {"UTF-8 with its byte-order mark", "\xEF\xBB\xBF", "; B\xc3\xbcro K\xc3\xb6ln", "\n"},
  };
  for (const Case& c : cases) {
    const nwtest::DefaultSetup setup;
    const fs::path client = setup / "client/config/AutoCAD_Client.cfg";
    std::string before = c.head + c.comment + c.end;
    for (const std::string& line : linesOf(nwtest::readText(client)))
      if (!line.empty()) before += line.substr(0, line.size() - 1) + c.end;
    before += "HelpFileLocation=" + c.end;
    nwtest::writeText(client, before);

    const auto run = setup.host({"-c", "QVSDBCONNECT"}, setup.loginAnswers("demo"));
    EXPECT_EQ(run.exitCode, 0) << c.name << run.out << run.err;
    const std::vector<std::string> was = linesOf(before), now = linesOf(nwtest::readText(client));
    ASSERT_EQ(now.size(), was.size()) << c.name;
    for (std::size_t i = 0; i + 2 < was.size(); ++i) EXPECT_EQ(now[i], was[i]) << c.name << ", line " << i + 1;
    const std::string& help = now[now.size() - 2];
    EXPECT_EQ(help.rfind("HelpFileLocation=", 0), 0u) << c.name;
    EXPECT_NE(help.find("Help.chm" + c.end), std::string::npos) << c.name << ": " << help;
  }
}

// The client file, marked read-only by the site, gives HelpFileLocation empty: the start-up
// takes the default without writing it, as Windows refuses the write, and the file keeps its
// bytes and mode (before, it was replaced, nwhost running as root).
TEST(ClientConfiguration, AReadOnlyFileIsNotWrittenOver) {
  const nwtest::DefaultSetup setup;
  const fs::path client = setup / "client/config/AutoCAD_Client.cfg";
  nwtest::writeText(client, nwtest::readText(client) + "HelpFileLocation=\r\n");
  const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read;
  fs::permissions(client, readOnly);
  const std::string before = nwtest::readText(client);
  const auto run = setup.host({"-c", "QVSDBCONNECT"}, setup.loginAnswers("demo"));
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(nwtest::readText(client), before);
  EXPECT_EQ(fs::status(client).permissions() & fs::perms::all, readOnly);
}

// The users file holds a line changed by hand (guest, demo's line under another login, so its
// check value no longer matches): the start-up leaves guest out and says so. A save of
// the users file, by demo's Change Password or by the administrator's User Manager, keeps that
// line as it stands for the administrator to look at, instead of deleting guest.
TEST(UsersFile, ASaveKeepsTheLinesTheReaderLeftOut) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string answers;  // after the warning; {demo} and {admin} stand for their logins
  };
  const std::string fresh = "Fresh-pass-2";
  const Case cases[] = {
      {"Change Password",
       {"-c", "QVSDBCONNECT", "-c", "QVSDBCONNECT"},
       "{demo}window 4000\nclick 4212\nwindow 4300\nset 4301 \"{demo password}\"\nset 4302 \"" + fresh +
           "\"\nset 4303 \"" + fresh + "\"\nclick IDOK\nwindow 4000\nclick 5374\n{demo fresh}"},
      {"User Manager Save",
       {"-c", "QVSDBCONNECT", "-c", "QVSDBUSERS"},
       "{admin}window 4002\nselect 4014 \"demo\"\nset 4088 \"Demo person\"\nclick 4008\n{admin}"},
  };
  for (const Case& c : cases) {
    const nwtest::DefaultSetup setup;
    const fs::path users = setup / "server/users/normwright.pwl";
    std::string guest;
    for (const std::string& line : linesOf(nwtest::readText(users)))
      if (line.rfind("demo;", 0) == 0) guest = "guest" + line.substr(4);
    ASSERT_FALSE(guest.empty());
    nwtest::writeText(users, nwtest::readText(users) + guest);

    std::string answers = c.answers;
    const auto put = [&](const std::string& mark, const std::string& text) {
      for (std::size_t at; (at = answers.find(mark)) != std::string::npos;) answers.replace(at, mark.size(), text);
    };
    put("{demo password}", setup.password("demo"));
    put("{demo fresh}", nwtest::DefaultSetup::loginAnswers("demo", fresh));
    put("{demo}", setup.loginAnswers("demo"));
    put("{admin}", setup.loginAnswers("admin"));
    const auto run = setup.host(
        c.args, "msgbox ok \"The users file has lines that were changed outside the User Manager\"\n" + answers);
    EXPECT_EQ(run.exitCode, 0) << c.name << run.out << run.err;
    const std::string after = nwtest::readText(users);
    EXPECT_NE(after.find("\n" + guest), std::string::npos) << c.name << ":\n" << after;
    EXPECT_EQ(after.find("guest", after.find("\n" + guest) + 6), std::string::npos) << c.name << ": once";
  }
}

// The server file holds the key that decrypts the file DSNs' passwords. Display Configuration,
// which anyone may open, lists the key with its value starred: neither the window nor its
// transcript shows the key text.
TEST(ConfigurationViewer, StarsThePasswordKeyOfTheFileDsns) {
  const nwtest::DefaultSetup setup;
  const fs::path server = setup / "server/config/AutoCAD.cfg";
  nwtest::writeText(server, nwtest::readText(server) + "FileDSN_PasswordKey=Site-secret-9\n");
  const fs::path transcript = setup / "out/viewer.txt";
  fs::create_directories(transcript.parent_path());
  const auto run = setup.host({"--transcript", transcript.string(), "-c", "QVSDISPCONF"}, "window 216\nshow\nclick IDOK\n");
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  const std::string shown = nwtest::readText(transcript);
  EXPECT_NE(shown.find("FileDSN_PasswordKey"), std::string::npos) << shown;
  EXPECT_NE(shown.find("\"FileDSN_Dir\" | \"" + (setup / "server/dsn").string() + "\""), std::string::npos)
      << "the other keys keep their values:\n" << shown;
  for (const std::string& text : {shown, run.out, run.err})
    EXPECT_EQ(text.find("Site-secret-9"), std::string::npos) << text;
}

std::string checkValue(const std::string& text, bool asSigned) {
  const std::uint32_t value = knMath_encodeStringW(std::wstring(text.begin(), text.end()).c_str());
  return asSigned ? std::to_string(static_cast<std::int32_t>(value)) : std::to_string(value);
}

// admin's line of the users file under the login clerk, its check values made again as a save
// makes them: what another administrator's save adding clerk writes.
std::string clerkLine(const fs::path& users) {
  for (const std::string& line : linesOf(nwtest::readText(users))) {
    if (line.rfind("admin;", 0) != 0) continue;
    std::vector<std::string> fields;
    for (std::size_t at = 0;;) {
      const std::size_t next = line.find_first_of(";\r", at);
      fields.push_back(line.substr(at, next - at));
      if (next == std::string::npos || line[next] == '\r') break;
      at = next + 1;
    }
    if (fields.size() != 18) return {};
    fields[0] = "clerk";
    fields[1] = checkValue("clerk", false);
    std::string signedPart = fields[0];
    for (int i = 1; i < 13; ++i) signedPart += ";" + fields[i];
    std::string clerk = signedPart + ";" + checkValue(signedPart, true);
    for (int i = 14; i < 18; ++i) clerk += ";" + fields[i];
    return clerk + "\r\n";
  }
  return {};
}

// Two administrators at once: while this one's User Manager is open with an edit of demo, another
// administrator's save adds the user clerk. This one's Save is refused, saying so, and writes
// nothing, so clerk stays; before, the window's list replaced the file and clerk was gone.
TEST(UsersFile, ASaveOverAnotherAdministratorsSaveIsRefused) {
  const nwtest::DefaultSetup setup;
  const fs::path users = setup / "server/users/normwright.pwl";
  const std::string clerk = clerkLine(users);
  ASSERT_FALSE(clerk.empty());
  const nwtest::TerminalTurn otherSave{"User Manager",
                                       [&] { nwtest::writeText(users, nwtest::readText(users) + clerk); },
                                       "window 4002\nclick 4008\nmsgbox ok \"changed by another save\"\nclose\n"};
  const auto run = nwtest::hostOnTerminal(
      setup, {"--interactive", "-c", "QVSDBCONNECT", "-c", "QVSDBUSERS"},
      setup.loginAnswers("admin") + "window 4002\nselect 4014 \"demo\"\nset 4088 \"Demo person\"\n", &otherSave);
  EXPECT_NE(run.out.find("nothing was saved"), std::string::npos) << run.out;
  EXPECT_EQ(run.exitCode, 1) << "the refused save fails the run:\n" << run.out;
  const std::string after = nwtest::readText(users);
  EXPECT_NE(after.find(clerk), std::string::npos) << after;
  EXPECT_EQ(after.find("Demo person"), std::string::npos) << after;
}

// demo's Change Password is open when an administrator's save adds clerk: demo's OK is refused,
// saying so, and the users file keeps clerk (before, the list read when the window opened
// replaced it); the old password still logs in.
TEST(ChangePassword, OverAnotherSaveIsRefusedAndKeepsThatSave) {
  const nwtest::DefaultSetup setup;
  const fs::path users = setup / "server/users/normwright.pwl";
  const std::string clerk = clerkLine(users);
  ASSERT_FALSE(clerk.empty());
  const std::string fresh = "Fresh-pass-3";
  const nwtest::TerminalTurn otherSave{
      "\"Change Password\" (modal)", [&] { nwtest::writeText(users, nwtest::readText(users) + clerk); },
      "window 4300\nset 4301 \"" + setup.password("demo") + "\"\nset 4302 \"" + fresh + "\"\nset 4303 \"" + fresh +
          "\"\nclick IDOK\nmsgbox ok \"changed by another save\"\nclick IDCANCEL\nwindow 4000\nclick 5374\n" +
          setup.loginAnswers("demo")};
  const auto run = nwtest::hostOnTerminal(setup, {"--interactive", "-c", "QVSDBCONNECT", "-c", "QVSDBCONNECT"},
                                          setup.loginAnswers("demo") + "window 4000\nclick 4212\n", &otherSave);
  EXPECT_NE(run.out.find("the password is unchanged"), std::string::npos) << run.out;
  EXPECT_EQ(run.exitCode, 0) << run.out;
  const std::string after = nwtest::readText(users);
  EXPECT_NE(after.find(clerk), std::string::npos) << after;
}

// The administrator, the set-up's one user with the Administrator right, takes the right from
// himself or deletes himself: the Save is refused, saying so, and the users file stays as it was
// (before, it was written without an administrator, and nobody could save users again).
TEST(UserManager, ASaveThatLeavesNoAdministratorIsRefused) {
  struct Case {
    const char* name;
    std::string edit;
  };
  const Case cases[] = {
      {"the right taken", "select 4014 \"admin\"\nselect 4091 1\nwindow 4030\nuncheck 4093\nwindow 4002\n"},
      {"the user deleted", "select 4014 \"admin\"\nclick 4011\n"},
  };
  for (const Case& c : cases) {
    const nwtest::DefaultSetup setup;
    const fs::path users = setup / "server/users/normwright.pwl";
    const std::string before = nwtest::readText(users);
    const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSDBUSERS"},
                                setup.loginAnswers("admin") + "window 4002\n" + c.edit +
                                    "click 4008\nmsgbox ok \"No user would be left with the Administrator right\"\nclose\n");
    EXPECT_EQ(run.exitCode, 1) << c.name << run.out << run.err;
    EXPECT_NE(run.err.find("No user would be left with the Administrator right"), std::string::npos) << c.name << run.err;
    EXPECT_EQ(nwtest::readText(users), before) << c.name;
  }
}

// Every line of the users file was changed outside the User Manager (here each login), so the
// start-up leaves every user out. A login does not take that for an installation without users:
// it says nobody can log in and fails, rather than opening the first user's set-up, whose Save
// would make whoever sits there an administrator.
TEST(UsersFile, WhenNoLineCanBeReadNobodyIsOfferedTheFirstUsersSetUp) {
  const nwtest::DefaultSetup setup;
  const fs::path users = setup / "server/users/normwright.pwl";
  std::string changed;
  for (const std::string& line : linesOf(nwtest::readText(users))) changed += line.empty() ? "" : "x" + line;
  nwtest::writeText(users, changed);
  const auto run = setup.host({"-c", "QVSDBCONNECT"},
                              "msgbox ok \"those users were left out\"\nmsgbox ok \"nobody can log in\"\n");
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_NE(run.err.find("command \"QVSDBCONNECT\": The users file holds no user that can be read"),
            std::string::npos) << run.err;
  EXPECT_EQ(nwtest::readText(users), changed);
}

// The users file saved again by a text editor, with a UTF-8 byte-order mark or as UTF-16 (its
// lines unchanged): every user is read, the start-up warns of nothing and demo logs in.
TEST(UsersFile, AFileAnEditorSavedWithAByteOrderMarkIsReadWhole) {
  for (const nwtest::EditorSavedForm& c : nwtest::kEditorSavedForms) {
    const nwtest::DefaultSetup setup;
    const fs::path users = setup / "server/users/normwright.pwl";
    nwtest::writeText(users, c.saved(nwtest::readText(users)));
    const auto run = setup.host({"-c", "QVSDBCONNECT"}, setup.loginAnswers("demo"));
    EXPECT_EQ(run.exitCode, 0) << c.name << run.out << run.err;
  }
}

// The server file saved again by a text editor, with a UTF-8 byte-order mark or as UTF-16: the
// plug-in reads its settings, and Display Configuration lists its keys and values as they are.
TEST(ConfigurationViewer, ListsAServerFileAnEditorSavedWithAByteOrderMark) {
  for (const nwtest::EditorSavedForm& c : nwtest::kEditorSavedForms) {
    const nwtest::DefaultSetup setup;
    const fs::path server = setup / "server/config/AutoCAD.cfg";
    nwtest::writeText(server, c.saved(nwtest::readText(server)));
    const fs::path transcript = setup / "out/viewer.txt";
    fs::create_directories(transcript.parent_path());
    const auto run =
        setup.host({"--transcript", transcript.string(), "-c", "QVSDISPCONF"}, "window 216\nshow\nclick IDOK\n");
    EXPECT_EQ(run.exitCode, 0) << c.name << run.out << run.err;
    const std::string shown = nwtest::readText(transcript);
    EXPECT_NE(shown.find("\"SERVER CONFIGURATION\""), std::string::npos) << c.name << shown;
    EXPECT_NE(shown.find("\"FileDSN_Dir\" | \"" + (setup / "server/dsn").string() + "\""), std::string::npos)
        << c.name << shown;
    EXPECT_NE(shown.find("\"demo\" | \"Demo user\""), std::string::npos) << c.name << shown;
  }
}

// A users file (or an earlier exported list) whose write bits are off, as an administrator
// leaves one that nobody shall change: the User Manager's Save, demo's Change Password and an
// export over the list each ask to retry, as for a file another user holds; Cancel leaves the
// file byte for byte with its mode, says nothing was written, and the old password still logs
// in. (Before, the file was replaced, nwhost running as root.)
TEST(UsersFile, AReadOnlyFileIsNotWrittenOver) {
  const nwtest::DefaultSetup setup;
  const fs::path users = setup / "server/users/normwright.pwl";
  const fs::path list = setup / "out/users.pwl";
  const std::string retry = "msgbox cancel \"Couldn't read the user profile file\"\n";
  const std::string fresh = "Fresh-pass-2";
  struct Case {
    const char* name;
    fs::path file;
    std::vector<std::string> commands;
    std::string answers;
    int exitCode;
  };
  const std::vector<Case> cases = {
      {"User Manager save", users, {"-c", "QVSDBCONNECT", "-c", "QVSDBUSERS"},
       setup.loginAnswers("admin") + "window 4002\nset 4088 \"Site Administrator\"\nclick 4008\n" + retry +
           "msgbox ok \"The users file could not be written; your changes are kept.\"\n",
       1},
      {"change of password", users, {"-c", "QVSDBCONNECT", "-c", "QVSDBCONNECT"},
       setup.loginAnswers("demo") + "window 4000\nclick 4212\nwindow 4300\nset 4301 \"" + setup.password("demo") +
           "\"\nset 4302 \"" + fresh + "\"\nset 4303 \"" + fresh + "\"\nclick IDOK\n" + retry +
           "msgbox ok \"The users file could not be written; the password is unchanged.\"\n"
           "click IDCANCEL\nwindow 4000\nclick 5374\n" +
           nwtest::DefaultSetup::loginAnswers("demo", fresh) + "msgbox ok \"Normwright could not log you on.\"\n" +
           setup.loginAnswers("demo"),
       0},
      {"export over an earlier list", list, {"-c", "QVSDBCONNECT", "-c", "QVSDBUSERS"},
       setup.loginAnswers("admin") + "window 4002\ncommand 4756\nfile \"" + list.string() +
           "\"\nmsgbox yes \"already exists\"\n" + retry +
           "msgbox ok \"Error exporting password list!\"\nwindow 4002\nclick IDRETRY\n",
       1},
  };
  fs::create_directories(list.parent_path());
  nwtest::writeText(list, "an earlier list\r\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::permissions(c.file, fs::perms::owner_read | fs::perms::group_read);
    const std::string before = nwtest::readText(c.file);
    const auto run = setup.host(c.commands, c.answers);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
    EXPECT_EQ(nwtest::readText(c.file), before);
    EXPECT_EQ(fs::status(c.file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::group_read);
    EXPECT_EQ(nwtest::namesIn(c.file.parent_path()), std::vector<std::string>{c.file.filename().string()});
    fs::permissions(c.file, fs::perms::owner_read | fs::perms::owner_write);
  }
}

// The users file lies in a folder whose name holds ".pwl" (UsersFileLocation): the User
// Manager's Save writes it and leaves nothing beside it, and a fresh lock file beside it, as
// another program leaves one, refuses the next login. (Before, the lock file was looked for and
// made in a folder "….plf" that is not there: every Save failed and the lock was not seen.)
TEST(UsersFile, InAFolderNamedWithItsExtensionIsSavedAndLocked) {
  const nwtest::DefaultSetup setup;
  const fs::path folder = setup / "server/users.pwl";
  fs::create_directories(folder);
  fs::rename(setup / "server/users/normwright.pwl", folder / "normwright.pwl");
  const fs::path config = setup / "server/config/AutoCAD.cfg";
  nwtest::writeText(config, nwtest::readText(config) + "UsersFileLocation=" + (folder / "normwright.pwl").string() + "\n");
  const auto save = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSDBUSERS"},
                               setup.loginAnswers("admin") + "window 4002\nset 4088 \"Site Administrator\"\nclick 4008\n" +
                                   setup.loginAnswers("admin"));
  EXPECT_EQ(save.exitCode, 0) << save.out << save.err;
  EXPECT_NE(nwtest::readText(folder / "normwright.pwl").find(";Site Administrator;"), std::string::npos);
  EXPECT_EQ(nwtest::namesIn(folder), std::vector<std::string>{"normwright.pwl"});

  nwtest::writeText(folder / "normwright.plf", "");
  const auto locked = setup.host({"-c", "QVSDBCONNECT"}, "msgbox ok \"Password file is locked.\"\n"
                                                          "msgbox ok \"Password file is locked.\"\n");
  EXPECT_EQ(locked.err.find("no step left"), std::string::npos) << locked.err;
  EXPECT_EQ(locked.err.find("Normwright Login"), std::string::npos) << "no login is offered:\n" << locked.err;
}

// The server's file data sources hold a copy of Standards named "Main;Site", on SQLite and on
// PostgreSQL: the administrator's quick check over it reaches the same standard as over
// Standards, with the same figures and the standard as that run left it. (Before, the connect
// string was cut at the ';' and the data source "could not be read".)
TEST(FileDataSource, PostgresAndSqliteStandardsNamedWithASemicolonAreConnected) {
  const bool withPostgres = !nwtest::pgUnavailableReason();
  for (const bool postgres : {false, true}) {
    if (postgres && !withPostgres) continue;
    SCOPED_TRACE(postgres ? "on PostgreSQL" : "on SQLite");
    const nwtest::DefaultSetup setup;
    std::optional<nwtest::PostgresStandard> standard;
    if (postgres) standard.emplace(setup);
    const auto dump = [&] { return standard ? standard->dump() : nwtest::standardsDump(setup); };
    fs::copy_file(setup / "server/dsn/Standards.dsn", setup / "server/dsn/Main;Site.dsn");
    const fs::path drawing = setup.corpusCopy("colors.dxf");
    std::string figures[2], dumps[2];
    int i = 0;
    for (const char* dataSource : {"Standards", "Main;Site"}) {
      SCOPED_TRACE(dataSource);
      const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSQUICKCHECK", drawing.string()},
                                  "window 4000\nset 4000 \"admin\"\nset 4001 \"" + setup.password("admin") +
                                      "\"\nselect 4006 \"" + dataSource +
                                      "\"\nclick IDOK\nwindow 4003\nclick IDOK\nwindow 4337\nclick IDOK\n");
      EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
      figures[i] = run.out.substr(0, run.out.find("Saving toolbars"));
      EXPECT_NE(figures[i].find("QuickCheck to 'Demo'"), std::string::npos) << run.out;
      dumps[i++] = dump();
    }
    EXPECT_EQ(figures[1], figures[0]);
    EXPECT_EQ(dumps[1], dumps[0]);
  }
}

}  // namespace
