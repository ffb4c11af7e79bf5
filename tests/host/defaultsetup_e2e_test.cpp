// The embedded default set-up as ./run.sh leaves it: the demo user logs in through nwhost and
// the quick check of a corpus drawing runs against the demo standard; the administrator logs in;
// the users file and the login files are private.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/defaultsetup.h"

namespace {

TEST(DefaultSetup, DemoUserQuickChecksACorpusDrawing) {
  const nwtest::DefaultSetup setup;
  const auto drawing = setup.corpusCopy("colors.dxf");
  const auto result = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSQUICKCHECK", drawing.string()},
                                 setup.loginAnswers() + "window 4337\nclick IDOK\n");
  EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
}

TEST(DefaultSetup, AdministratorLogsInAndSecretsArePrivate) {
  const nwtest::DefaultSetup setup;
  const auto result = setup.host({"-c", "QVSDBCONNECT"}, setup.loginAnswers("admin"));
  EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
  namespace fs = std::filesystem;
  for (const fs::path& secret : {setup / "server/users/normwright.pwl", setup / "registry/user/demo-login",
                                 setup / "registry/user/admin-login"}) {
    const auto others = fs::perms::group_all | fs::perms::others_all;
    EXPECT_EQ(fs::status(secret).permissions() & others, fs::perms::none) << secret;
  }
}

}  // namespace
