// The users file: round trip, check values, the lock's age, passwords old and new.
#include "autocad/main/usersfile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "kelnorlib/knmath.h"
#include "tests/support/testenv.h"

namespace {

using namespace nw::plugin;
namespace fs = std::filesystem;

UserRecord Alice() {
  UserRecord user;
  user.login = L"alice";
  user.fullName = L"Alice Example";
  user.password = HashPassword(L"s3cret");
  user.passwordLength = 6;
  user.privileges = 0x2;
  user.featureDataSource = L"Standards";
  user.watermarkBlock = L"wm";
  return user;
}

TEST(UsersFile, RoundTripKeepsTheRecordsAndMissingFilesAreReported) {
  nwtest::TempDir work;
  const auto path = (work / "users/normwright.pwl").wstring();
  std::vector<UserRecord> users{Alice()};
  ASSERT_EQ(WriteUsersFile(path, users), kUsersFileOk);
  EXPECT_FALSE(fs::exists(LockFilePath(path)));
  std::vector<UserRecord> read;
  ASSERT_EQ(ReadUsersFile(path, read), kUsersFileOk);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].login, L"alice");
  EXPECT_EQ(read[0].watermarkBlock, L"WM");
  EXPECT_EQ(read[0].markerBlock, L"MARKER");
  EXPECT_EQ(read[0].privileges, 0x1002u);  // editing implies viewing
  const std::string text = nwtest::readText(work / "users/normwright.pwl");
  EXPECT_EQ(text.find("s3cret"), std::string::npos);
  EXPECT_NE(text.find(";MARKER;;;"), std::string::npos) << text;
  EXPECT_EQ(ReadUsersFile((work / "none.pwl").wstring(), read), kUsersFileMissing);
  EXPECT_TRUE(read.empty());
}

TEST(UsersFile, LinesWhoseCheckValueDoesNotMatchAreLeftOut) {
  nwtest::TempDir work;
  const auto path = (work / "u.pwl").wstring();
  std::vector<UserRecord> users{Alice()};
  ASSERT_EQ(WriteUsersFile(path, users), kUsersFileOk);
  std::string text = nwtest::readText(work / "u.pwl");
  text.replace(text.find(";2;Standards"), 3, ";3;");  // someone grants himself administrator
  nwtest::writeText(work / "u.pwl", text);
  std::vector<UserRecord> read;
  int rejected = 0;
  EXPECT_EQ(ReadUsersFile(path, read, &rejected), kUsersFileOk);
  EXPECT_TRUE(read.empty());
  EXPECT_EQ(rejected, 1);
}

TEST(UsersFile, LockIsFreshForThreeHundredSeconds) {
  nwtest::TempDir work;
  const auto path = (work / "u.pwl").wstring();
  std::vector<UserRecord> users{Alice()};
  ASSERT_EQ(WriteUsersFile(path, users), kUsersFileOk);
  struct Case {
    int age;
    int result;
    bool lockRemains;
  } cases[] = {{300, kUsersFileLocked, true}, {301, kUsersFileOk, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.age);
    nwtest::writeText(work / "u.plf", "");
    fs::last_write_time(work / "u.plf", fs::file_time_type::clock::now() - std::chrono::seconds(c.age) +
                                            std::chrono::milliseconds(c.age == 300 ? 500 : 0));
    std::vector<UserRecord> read{Alice()};
    EXPECT_EQ(ReadUsersFile(path, read), c.result);
    EXPECT_EQ(fs::exists(work / "u.plf"), c.lockRemains);
    EXPECT_FALSE(fs::exists(work / "u.tmp"));
    EXPECT_EQ(read.size(), 1u);  // refused: the list as it was; read: the one user
  }
}

TEST(UsersFile, PasswordsOldAndNew) {
  std::vector<UserRecord> users{Alice()};
  bool upgraded = true;
  EXPECT_NE(FindUser(users, L"alice", L"s3cret", upgraded), nullptr);
  EXPECT_FALSE(upgraded);
  EXPECT_EQ(FindUser(users, L"alice", L"wrong!", upgraded), nullptr);
  EXPECT_EQ(FindUser(users, L"Alice", L"s3cret", upgraded), nullptr);  // the login is case-sensitive

  UserRecord old = Alice();
  old.login = L"bob";
  old.password = std::to_wstring(static_cast<int>(knMath_encodeStringW(L"pw")));
  old.passwordLength = 2;
  users.push_back(old);
  const UserRecord* found = FindUser(users, L"bob", L"pw", upgraded);
  ASSERT_NE(found, nullptr);
  EXPECT_TRUE(upgraded);
  EXPECT_TRUE(found->password.starts_with(L"pbkdf2$"));
  EXPECT_NE(FindUser(users, L"bob", L"pw", upgraded), nullptr);
  EXPECT_FALSE(upgraded);
  EXPECT_EQ(FindUser(users, L"bob", L"px", upgraded), nullptr);
  // The right check value with another length does not match.
  old.passwordLength = 3;
  std::vector<UserRecord> lengths{old};
  EXPECT_EQ(FindUser(lengths, L"bob", L"pw", upgraded), nullptr);
}

}  // namespace
