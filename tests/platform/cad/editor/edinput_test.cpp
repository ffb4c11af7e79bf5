/*
 * Runs typed text through the command processor and checks how it is divided into command names
 * and answers to prompts. One test command takes up to two tokens and notes them in a shared list,
 * another one throws. Both are registered before each test and their group is removed after it;
 * the list is cleared at the same time, as it outlives the tests.
 */
#include "platform/cad/edinput.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/cad/accmd.h"

namespace {

std::vector<std::wstring> seen;  // what the test commands took from the input

void takeTwoTokens() {
  for (int i = 0; i < 2; ++i) {
    auto token = nw::ed::commandProcessor().input().next();
    // When the input runs out, the command ends normally with what it has taken so far.
    if (!token) return;
    if (token->kind == nw::ed::InputToken::Kind::Cancel) throw nw::ed::CommandCancelled{};
    seen.push_back(token->kind == nw::ed::InputToken::Kind::Enter ? L"<enter>" : token->text);
  }
}

// The text of the exception is expected back, unchanged, as the message of the outcome.
void failing() { throw std::runtime_error("the layer table is locked"); }

class CommandLine : public testing::Test {
 protected:
  void SetUp() override {
    seen.clear();
    ASSERT_EQ(acedRegCmds->addCommand(L"TESTGROUP", L"TAKE2", L"NEHMEN", ACRX_CMD::kMODAL, takeTwoTokens), Acad::eOk);
    ASSERT_EQ(acedRegCmds->addCommand(L"TESTGROUP", L"FAILS", L"FAILS", ACRX_CMD::kMODAL, failing), Acad::eOk);
  }
  // The status is ignored because a test may have removed the group already.
  void TearDown() override { acedRegCmds->removeGroup(L"TESTGROUP"); }
};

// A space ends a token, and a second one straight after it counts as Enter. So "a" and two spaces
// give a and Enter, and "b", a space and a newline do the same. The command is found by its global
// name in either case, with a leading underscore, and by its local name.
TEST_F(CommandLine, TokensAnswerTheRunningCommandsPrompts) {
  const auto outcomes = nw::ed::commandProcessor().execute(L"take2 a  _TAKE2 b \nnehmen x y");
  ASSERT_EQ(outcomes.size(), 3u);
  for (const auto& outcome : outcomes) EXPECT_TRUE(outcome.succeeded);
  EXPECT_EQ(seen, (std::vector<std::wstring>{L"a", L"<enter>", L"b", L"<enter>", L"x", L"y"}));
}

// The one outcome is that of the failed command: the TAKE2 behind it does not run, and its answers
// are gone from the input.
TEST_F(CommandLine, FailuresAreReportedAndDropTheRestOfTheInput) {
  struct Case {
    const wchar_t* text;
    const wchar_t* message;
  } cases[] = {
      {L"NOSUCH TAKE2 a b", L"Unknown command \"NOSUCH\"."},
      {L"FAILS TAKE2 a b", L"the layer table is locked"},
  };
  for (const auto& c : cases) {
    seen.clear();
    const auto outcomes = nw::ed::commandProcessor().execute(c.text);
    ASSERT_EQ(outcomes.size(), 1u) << c.text;
    EXPECT_FALSE(outcomes[0].succeeded);
    EXPECT_EQ(outcomes[0].message, c.message);
    EXPECT_TRUE(nw::ed::commandProcessor().input().empty());
  }
}

// The first ^C ends the waiting TAKE2 before it notes anything. The second arrives at the command
// prompt and gives no outcome, which leaves two in all. Unlike after a failure, the rest of the
// input is kept and run.
TEST_F(CommandLine, EscapeCancelsTheCommandAndTheInputGoesOnAtTheCommandPrompt) {
  const auto outcomes = nw::ed::commandProcessor().execute(L"TAKE2 ^C^CTAKE2 a b");
  ASSERT_EQ(outcomes.size(), 2u);
  EXPECT_TRUE(outcomes[0].cancelled);
  EXPECT_TRUE(outcomes[1].succeeded);
  EXPECT_EQ(seen, (std::vector<std::wstring>{L"a", L"b"}));
}

// Names are compared without regard to case, so "take2" is a duplicate. A local name is found by
// lookupCmd but not by lookupGlobalCmd.
TEST_F(CommandLine, CommandStackRulesForNamesAndGroups) {
  EXPECT_EQ(acedRegCmds->addCommand(L"TESTGROUP", L"take2", L"X", ACRX_CMD::kMODAL, takeTwoTokens),
            Acad::eDuplicateCommandName);
  EXPECT_EQ(acedRegCmds->addCommand(L"TESTGROUP", L"", L"X", ACRX_CMD::kMODAL, takeTwoTokens), Acad::eInvalidInput);
  EXPECT_NE(acedRegCmds->lookupGlobalCmd(L".take2"), nullptr);
  EXPECT_EQ(acedRegCmds->lookupGlobalCmd(L"NEHMEN"), nullptr);
  EXPECT_NE(acedRegCmds->lookupCmd(L"nehmen"), nullptr);
  // Still the two commands from SetUp, so the refused ones were not added.
  EXPECT_EQ(acedRegCmds->commandsOfGroup(L"testgroup").size(), 2u);
  EXPECT_EQ(acedRegCmds->removeGroup(L"TESTGROUP"), Acad::eOk);
  EXPECT_EQ(acedRegCmds->lookupCmd(L"TAKE2"), nullptr);
  EXPECT_EQ(acedRegCmds->removeGroup(L"TESTGROUP"), Acad::eInvalidInput);
}

}  // namespace
