// The login end to end: nwhost loads the plug-in over a prepared server and client folder, the
// login dialog is answered from an answers file, and the remembered login is read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "autocad/main/autologin.h"
#include "autocad/main/usersfile.h"
#include "tests/support/testenv.h"

namespace {

namespace fs = std::filesystem;

TEST(SessionEndToEnd, LoginThroughTheHostRemembersTheSealedPassword) {
  nwtest::TempDir work;
  for (const char* folder : {"server/config", "server/users", "client/config", "dsn"}) fs::create_directories(work / folder);
  nwtest::writeText(work / "server/config/AutoCAD.cfg", "[Normwright]\r\nFileDSN_Dir=" + (work / "dsn").string() + "\r\n");
  nwtest::writeText(work / "server/config/commands.mapping", "[Version]\r\nVersion=1.0\r\n");
  nwtest::writeText(work / "dsn/Main.dsn", "[ODBC]\nDRIVER=SQLite3\nDATABASE=" + (work / "main.db").string() + "\n");
  nwtest::writeText(work / "main.db", "");  // an empty file is an empty SQLite database
  nw::plugin::UserRecord alice;
  alice.login = L"alice";
  alice.fullName = L"Alice";
  alice.password = nw::plugin::HashPassword(L"s3cret");
  alice.passwordLength = 6;
  alice.privileges = 0x8 | 0x200;
  std::vector<nw::plugin::UserRecord> users{alice};
  ASSERT_EQ(nw::plugin::WriteUsersFile((work / "server/users/normwright.pwl").wstring(), users), 0);

  const fs::path key = fs::path(std::getenv("NORMWRIGHT_MACHINE_DIR")) / "Software/Kelnor Software/Normwright/AutoCAD";
  fs::create_directories(key);
  nwtest::writeText(key / ".values", "REG_SZ\tServer_Dir\t" + (work / "server").string() + "\nREG_SZ\tClient_Dir\t" +
                                         (work / "client").string() + "\n");
  nwtest::writeText(work / "answers.txt",
                    "window 4000\nset 4000 \"alice\"\nset 4001 \"s3cret\"\nselect 4006 \"Main\"\ncheck 4005\n"
                    "click IDOK\n");
  // A copy: the host holds the drawings it opens, and other tests read the corpus meanwhile.
  fs::copy_file(nwtest::corpusDir() / "colors.dxf", work / "colors.dxf");
  const auto connect = [&] {
    return nwtest::runProgram(nwtest::binDir() / "nwhost", {"--answers", (work / "answers.txt").string(), "-c",
                                                           "QVSDBCONNECT", (work / "colors.dxf").string()});
  };
  const auto result = connect();
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_EQ(result.out.find("s3cret"), std::string::npos) << "the password is never printed";
  EXPECT_EQ(result.err.find("s3cret"), std::string::npos);
  EXPECT_TRUE(nw::plugin::IsAutoLoginOn());
  EXPECT_EQ(nw::plugin::ReadAutoLoginValue(L"UserName"), L"alice");
  EXPECT_EQ(nw::plugin::ReadAutoLoginValue(L"DataSource"), L"Main");
  EXPECT_EQ(nw::plugin::ReadAutoLoginValue(L"UserPwd"), L"s3cret");

  // The next start logs in by itself: the dialog opens logged in, where only Logout and
  // Cancel are enabled; Logout opens it again, logged out.
  nwtest::writeText(work / "answers.txt", "window 4000\nclick 5374\nwindow 4000\nclick 4\n");
  const auto again = connect();
  fs::remove_all(key);
  EXPECT_EQ(again.exitCode, 0) << again.out << again.err;
}

}  // namespace
