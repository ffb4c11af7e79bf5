/*
 * Checks when commands, sent strings and queued Lisp expressions run in relation to one another. A
 * reactor and the test commands append to one shared list of events, and the tests compare that
 * list as a whole, so both the order and the absence of extra events count.
 */
#include <gtest/gtest.h>

#include "platform/cad/accmd.h"
#include "platform/cad/aced.h"
#include "platform/cad/lisp/lispengine.h"
#include "tests/platform/cad/editor/editorfixture.h"

namespace {

// Shared by the reactor and the commands, because commands are registered as plain functions and
// carry no object with them. SetUp empties it, as it outlives a single test.
std::vector<std::wstring> events;

class Recorder : public AcEditorReactor {
 public:
  void commandWillStart(const ACHAR* name) override { events.push_back(std::wstring(L"start ") + name); }
  void commandEnded(const ACHAR* name) override { events.push_back(std::wstring(L"end ") + name); }
  void commandCancelled(const ACHAR* name) override { events.push_back(std::wstring(L"cancel ") + name); }
  void commandFailed(const ACHAR* name) override { events.push_back(std::wstring(L"fail ") + name); }
};

// The string is put in the queue and not run here. A negative inputPending shows that it is
// waiting, which is recorded as "pending 1".
void queueInner() {
  acDocManager->sendStringToExecute(acDocManager->curDocument(), L"INNER ", false, false, false);
  events.push_back(L"pending " + std::to_wstring(acDocManager->inputPending() < 0));
}
void inner() { events.push_back(L"inner ran"); }
void nestInner() {
  events.push_back(L"nest status " + std::to_wstring(acedCommandS(RTSTR, L"_INNER", RTNONE)));
  events.push_back(L"unknown status " + std::to_wstring(acedCommandS(RTSTR, L"NOSUCH", RTNONE)));
}
void queueLisp() { ads_queueexpr(L"(setq queued-value 42)"); }
// The result is not looked at: a ^C at this prompt is enough for the command to be reported as
// cancelled.
void cancelAtPrompt() {
  double value;
  acedGetReal(L"Value:", &value);
}

class Timing : public nwtest::EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    events.clear();
    acedEditor->addReactor(&recorder_);
    const std::pair<const wchar_t*, AcRxFunctionPtr> commands[] = {
        {L"QUEUER", queueInner}, {L"INNER", inner}, {L"NESTER", nestInner}, {L"LISPQ", queueLisp}, {L"ASKER", cancelAtPrompt}};
    for (auto [name, fn] : commands)
      acedRegCmds->addCommand(L"TIMING", name, name, ACRX_CMD::kMODAL, fn);
  }
  // The editor holds a pointer to recorder_, so the reactor is removed before the fixture and its
  // member go away.
  void TearDown() override {
    acedRegCmds->removeGroup(L"TIMING");
    acedEditor->removeReactor(&recorder_);
    EditorTest::TearDown();
  }
  Recorder recorder_;
};

TEST_F(Timing, SentStringRunsWhenTheCurrentCommandEnds) {
  // INNER runs twice, once from the typed line and once from the string QUEUER sent. Neither run
  // starts before "end QUEUER".
  run(L"QUEUER INNER ");
  EXPECT_EQ(events, (std::vector<std::wstring>{L"start QUEUER", L"pending 1", L"end QUEUER", L"start INNER", L"inner ran",
                                               L"end INNER", L"start INNER", L"inner ran", L"end INNER"}));
  EXPECT_EQ(acDocManager->inputPending(), 0);
}

TEST_F(Timing, CommandSRunsInsideTheCallerAndUnknownNamesFail) {
  // The nested command's events fall between the start and end of NESTER. 5100 is RTNORM and -5001
  // is RTERROR, and the unknown name does not stop the caller.
  run(L"NESTER ");
  EXPECT_EQ(events, (std::vector<std::wstring>{L"start NESTER", L"start INNER", L"inner ran", L"end INNER",
                                               L"nest status 5100", L"start NOSUCH", L"fail NOSUCH",
                                               L"unknown status -5001", L"end NESTER"}));
}

TEST_F(Timing, QueuedLispAndCancelEvents) {
  run(L"LISPQ ");
  // The expression has been evaluated by the time run returns. The symbol was written in lower
  // case and is looked up in upper case.
  EXPECT_EQ(nw::lisp::engine().symbolValue(L"QUEUED-VALUE").integer, 42);
  events.clear();
  const auto outcomes = nw::ed::commandProcessor().execute(L"ASKER ^C");
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_TRUE(outcomes[0].cancelled);
  EXPECT_EQ(events, (std::vector<std::wstring>{L"start ASKER", L"cancel ASKER"}));
}

}  // namespace
