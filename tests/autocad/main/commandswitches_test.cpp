// Command-line switches: the file-DSN folder, the silent-report expressions and their quoting.
#include "autocad/main/commandswitches.h"

#include <gtest/gtest.h>

namespace {

using namespace nw::plugin;

TEST(CommandSwitches, FileDsnFolder) {
  EXPECT_EQ(FileDsnOverride(L"acad.exe /d C:\\Dsn /p Profile"), L"C:\\Dsn");
  EXPECT_EQ(FileDsnOverride(L"acad.exe /d C:\\Dsn "), L"C:\\Dsn");
  EXPECT_EQ(FileDsnOverride(L"acad.exe /p Profile"), L"");
}

TEST(CommandSwitches, WordsCountOnlyAfterTheProgramPath) {
  EXPECT_TRUE(HasSwitch(L"acad nonormwright", L"nonormwright"));
  EXPECT_FALSE(HasSwitch(L"nonormwright.exe", L"nonormwright"));
  EXPECT_FALSE(HasSwitch(L"acad", L"silent"));
}

TEST(CommandSwitches, SilentReportKeepsCredentialsOutOfTheQueuedLisp) {
  const auto start = ParseSilentReport(L"acad silentreport<user,p\"a\\ss,C:\\r\\a.rpt>");
  ASSERT_TRUE(start);
  EXPECT_EQ(start->userName, L"user");
  EXPECT_EQ(start->password, L"p\"a\\ss");
  EXPECT_EQ(start->expressions, (std::vector<std::wstring>{L"(command \"qvsdbsilentconnect\")\n",
                                                           L"(command \"qvsreportexecsilent\" \"C:\\\\r\\\\a.rpt\")\n",
                                                           L"(command \"qvsquit\")\n"}));
}

TEST(CommandSwitches, SilentReportNeedsThreeItems) {
  for (const wchar_t* line : {L"acad silentreport<user,pass>", L"acad silentreport", L"acad silentreport>a,b,c<"})
    EXPECT_FALSE(ParseSilentReport(line)) << line;
}

TEST(CommandSwitches, QuotesInTheReportPathStayInsideItsString) {
  const auto start = ParseSilentReport(L"acad silentreport<u,p,r\") (evil \">");
  ASSERT_TRUE(start);
  EXPECT_EQ(start->expressions[1], L"(command \"qvsreportexecsilent\" \"r\\\") (evil \\\"\")\n");
}

}  // namespace

namespace {

TEST(CommandSwitches, SilentModeLoadsTheLispFileAsAString) {
  const auto expressions = nw::plugin::LoadAndRunExpressions(L"C:\\lsp\\a\"b.lsp", L"normwrightexecsilentmode");
  ASSERT_EQ(expressions.size(), 2u);
  EXPECT_EQ(expressions[0], L"(load \"C:\\\\lsp\\\\a\\\"b.lsp\" )\n");
  EXPECT_EQ(expressions[1], L"(normwrightexecsilentmode)\n");
}

}  // namespace
