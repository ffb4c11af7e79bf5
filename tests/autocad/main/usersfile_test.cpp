// The users file: round trip, check values, the lock's age, passwords old and new.
#include "autocad/main/usersfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "kelnorlib/knmath.h"
#include "platform/win/codepage.h"
#include "platform/ui/scripteddriver.h"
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
  } cases[] = {{295, kUsersFileLocked, true}, {305, kUsersFileOk, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.age);
    nwtest::writeText(work / "u.plf", "");
    // Five seconds either side of the limit, so a slow machine cannot move a case across it.
    fs::last_write_time(work / "u.plf", fs::file_time_type::clock::now() - std::chrono::seconds(c.age));
    std::vector<UserRecord> read{Alice()};
    EXPECT_EQ(ReadUsersFile(path, read), c.result);
    EXPECT_EQ(fs::exists(work / "u.plf"), c.lockRemains);
    EXPECT_FALSE(fs::exists(work / "u.tmp"));
    EXPECT_EQ(read.size(), 1u);  // refused: the list as it was; read: the one user
  }
}

TEST(UsersFile, LockFreshnessEndsAfterItsLastSecond) {
  // The age in whole seconds at the limit, where a file-time test cannot aim.
  const struct {
    long long age;
    bool fresh;
  } cases[] = {{0, true}, {kLockFreshSeconds - 1, true}, {kLockFreshSeconds, true}, {kLockFreshSeconds + 1, false}};
  for (const auto& c : cases) EXPECT_EQ(IsLockFresh(c.age), c.fresh) << c.age;
}

TEST(UsersFile, PasswordsOldAndNew) {
  std::vector<UserRecord> users{Alice()};
  EXPECT_NE(MatchUser(users, L"alice", L"s3cret", false), nullptr);
  EXPECT_EQ(MatchUser(users, L"alice", L"wrong!", true), nullptr);
  EXPECT_EQ(MatchUser(users, L"Alice", L"s3cret", true), nullptr);  // the login is case-sensitive
  EXPECT_FALSE(HoldsOldFormPassword(users[0]));
  // The record's password length is part of it: the right text under another length, or the
  // empty box, matches nothing.
  EXPECT_EQ(MatchUser(users, L"alice", L"", false), nullptr);
  users[0].passwordLength = 7;
  EXPECT_EQ(MatchUser(users, L"alice", L"s3cret", false), nullptr);
}

// The old check value keeps only a few bits of each character, so passwords unlike the real one
// match it: it counts only where allowed, and matching never changes the stored value.
TEST(UsersFile, OldFormPasswordsMatchOnlyWhereAllowed) {
  UserRecord old = Alice();
  old.login = L"bob";
  old.password = std::to_wstring(static_cast<int>(knMath_encodeStringW(L"Tr0ub4dor&3")));
  old.passwordLength = 11;
  const std::vector<UserRecord> users{old};
  ASSERT_TRUE(HoldsOldFormPassword(old));
  ASSERT_EQ(knMath_encodeStringW(L"Db@eRDt_B6C"), knMath_encodeStringW(L"Tr0ub4dor&3")) << "the weakness shown";
  struct Case {
    const wchar_t* typed;
    bool allowed, matches;
  } cases[] = {
      {L"Tr0ub4dor&3", false, false}, {L"Db@eRDt_B6C", false, false}, {L"Tr0ub4dor&3", true, true},
      {L"Db@eRDt_B6C", true, true},   {L"Tr0ub4dor&", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << nw::toUtf8(c.typed) << (c.allowed ? " allowed" : " refused"));
    EXPECT_EQ(MatchUser(users, L"bob", c.typed, c.allowed) != nullptr, c.matches);
    EXPECT_EQ(users[0].password, old.password);
  }
}

// The slow hash's answers are remembered per stored form and typed value: asking again gives the
// same answer, and a password changed since answers for the new stored form.
TEST(UsersFile, RememberedPasswordAnswersFollowTheStoredForm) {
  UserRecord user = Alice();
  bool oldForm = false;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_TRUE(PasswordMatches(user, L"s3cret", oldForm));
    EXPECT_FALSE(PasswordMatches(user, L"s3cre7", oldForm));
  }
  user.password = HashPassword(L"n3wone");
  EXPECT_FALSE(PasswordMatches(user, L"s3cret", oldForm));
  EXPECT_TRUE(PasswordMatches(user, L"n3wone", oldForm));
  EXPECT_FALSE(oldForm);
}

TEST(UsersFile, ValidationStopsAtTheFirstFailingUser) {
  struct Case {
    const char* name;
    std::function<void(std::vector<UserRecord>&)> change;
    int failing;
    std::vector<std::string> answers;
  } cases[] = {
      {"all fine", [](auto&) {}, -1, {}},
      {"no login", [](auto& u) { u[1].login.clear(); }, 1, {"msgbox ok \"no user login defined for user number 2\""}},
      {"apostrophe", [](auto& u) { u[0].fullName = L"O'Neil"; }, 0, {"msgbox ok \"apostrophe\""}},
      {"no password", [](auto& u) { u[1].password.clear(); }, 1, {"msgbox ok \"no password set for user 'bob'\""}},
      {"locked tables without tables", [](auto& u) { u[0].privileges |= 0x2000 | 0x20; }, 0,
       {"msgbox ok \"No Feature Tables\""}},
      {"no tool privilege", [](auto& u) { u[1].privileges = 0x200; }, 1, {"msgbox ok \"has no tool privileges\""}},
      {"markers without library", [](auto& u) { u[0].privileges |= 0x80; u[0].blockLibrary.clear(); }, 0,
       {"msgbox ok \"watermarking block library\""}},
      {"administrator remembering, cancelled", [](auto& u) { u[1].privileges = 0x1 | 0x200; }, 1,
       {"msgbox cancel \"Security Warning\""}},
      {"administrator remembering, accepted", [](auto& u) { u[1].privileges = 0x1 | 0x200; }, -1,
       {"msgbox ok \"Security Warning\""}},
      {"logins equal without case", [](auto& u) { u[1].login = L"ALICE"; }, 0,
       {"msgbox ok \"There are 2 instances of User login 'alice'\""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UserRecord bob = Alice();
    bob.login = L"bob";
    bob.privileges = 0x8;
    std::vector<UserRecord> users{Alice(), bob};
    users[0].markerBlock.clear();
    c.change(users);
    nw::ui::ScriptedDriver driver{};
    for (const auto& answer : c.answers) driver.add(answer);
    nw::ui::ScopedUiDriver installed(driver);
    EXPECT_EQ(ValidateUsers(users), c.failing);
    driver.finish();
    if (c.failing == -1) {
      EXPECT_EQ(users[0].markerBlock, L"marker");
    }
  }
}

}  // namespace
