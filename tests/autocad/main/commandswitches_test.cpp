// Command-line switches: the file-DSN folder, the silent-report expressions and their quoting.
#include "autocad/main/commandswitches.h"

#include <gtest/gtest.h>

namespace {

using namespace nw::plugin;

TEST(CommandSwitches, FileDsnFolder) {
  EXPECT_EQ(FileDsnOverride(L"acad.exe /d C:\\Dsn /p Profile"), L"C:\\Dsn");
  EXPECT_EQ(FileDsnOverride(L"acad.exe /d C:\\Dsn "), L"C:\\Dsn");
  EXPECT_EQ(FileDsnOverride(L"acad.exe /p Profile"), L"");
  // A path argument ending in a folder "d" is followed by a space on the joined command line.
  EXPECT_EQ(FileDsnOverride(L"/opt/nwhost --save-as /tmp/d /tmp/in/a.dxf"), L"");
}

// The command line holds every argument, the program's and the drawings' paths among them: a
// switch word inside a path or a file name (a checkout in /srv/silent, a drawing silent.dxf) is
// no switch, or every run from there would start in silent mode and wait for a login.
TEST(CommandSwitches, WordsCountOnlyWhereTheyStandAsAnArgument) {
  const struct {
    const wchar_t* commandLine;
    const wchar_t* word;
    bool counts;
  } cases[] = {
      {L"acad nonormwright", L"nonormwright", true},
      {L"acad /nonormwright", L"nonormwright", true},
      {L"/opt/nwhost --switch silent a.dxf", L"silent", true},
      {L"acad -silent", L"silent", true},
      {L"nonormwright.exe", L"nonormwright", false},
      {L"acad", L"silent", false},
      {L"/srv/silent/bin/nwhost -c QSAVE /tmp/in/a.dxf", L"silent", false},
      {L"/opt/nwhost /tmp/in/silent.dxf", L"silent", false},
      {L"/opt/nwhost /home/nonormwright/a.dxf", L"nonormwright", false},
      {L"/opt/nwhost silent.dxf", L"silent", false},
      {L"/opt/nwhost -c QSAVE nonormwright-plan.dxf", L"nonormwright", false},
      {L"acad silentreport<u,p,r.rpt>", L"silentreport", true},
      {L"acad silentreports.dxf", L"silentreport", false},
  };
  for (const auto& c : cases) EXPECT_EQ(HasSwitch(c.commandLine, c.word), c.counts) << c.commandLine;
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

TEST(CommandSwitches, SilentReportIsTheSwitchNotAPathThatNamesIt) {
  const auto start = ParseSilentReport(L"/srv/silentreport<a,b,c>/nwhost silentreport<user,pass,r.rpt>");
  ASSERT_TRUE(start);
  EXPECT_EQ(start->userName, L"user");
  EXPECT_FALSE(ParseSilentReport(L"/srv/silentreport<a,b,c>/nwhost a.dxf"));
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
