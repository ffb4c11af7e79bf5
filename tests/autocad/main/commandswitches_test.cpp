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

TEST(CommandSwitches, SilentReportQueuesLoginReportAndQuit) {
  const auto expressions = SilentReportExpressions(L"acad silentreport<user,pass,C:\\r\\a.rpt>");
  ASSERT_TRUE(expressions);
  ASSERT_EQ(expressions->size(), 3u);
  EXPECT_EQ((*expressions)[0], L"(command \"qvsdbsilentconnect\" \"user\" \"pass\" \"\")\n");
  EXPECT_EQ((*expressions)[1], L"(command \"qvsreportexecsilent\" \"C:\\\\r\\\\a.rpt\")\n");
  EXPECT_EQ((*expressions)[2], L"(command \"qvsquit\")\n");
}

TEST(CommandSwitches, SilentReportNeedsThreeItems) {
  for (const wchar_t* line : {L"acad silentreport<user,pass>", L"acad silentreport", L"acad silentreport>a,b,c<"})
    EXPECT_FALSE(SilentReportExpressions(line)) << line;
}

TEST(CommandSwitches, QuotesInItemsStayInsideTheirString) {
  const auto expressions = SilentReportExpressions(L"acad silentreport<u\") (evil \",p,r>");
  ASSERT_TRUE(expressions);
  EXPECT_EQ((*expressions)[0], L"(command \"qvsdbsilentconnect\" \"u\\\") (evil \\\"\" \"p\" \"\")\n");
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
