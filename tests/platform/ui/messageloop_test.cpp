// Posted messages and timers run from the idle loop; posts to destroyed windows are dropped; a
// driver step waits until the work the step before started has run.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/ui/afxwin.h"
#include "platform/ui/scripteddriver.h"
#include "platform/win/clock.h"

namespace {

constexpr UINT WM_PROBE_DONE = WM_USER + 5;

class CProbeWnd : public CWnd {
 public:
  std::vector<WPARAM> posted;
  int ticks = 0;
  bool create() { return Create(L"Probe", L"probe", WS_POPUP, RECT{}, nullptr, 0) != FALSE; }
  afx_msg LRESULT OnProbeDone(WPARAM w, LPARAM) {
    posted.push_back(w);
    return 0;
  }
  afx_msg void OnTimer(UINT_PTR) { ++ticks; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProbeWnd, CWnd)
  ON_MESSAGE(WM_PROBE_DONE, &CProbeWnd::OnProbeDone)
  ON_WM_TIMER()
END_MESSAGE_MAP()

class MessageLoopTest : public ::testing::Test {
 protected:
  void SetUp() override { nw::Clock::useManual(); }
  void TearDown() override { nw::Clock::useReal(); }
};

TEST_F(MessageLoopTest, PostedMessagesFromAWorkerRunAtIdleInOrder) {
  CProbeWnd window;
  ASSERT_TRUE(window.create());
  const HWND hwnd = window.GetSafeHwnd();
  std::thread worker([hwnd] {
    for (WPARAM i = 1; i <= 3; ++i) ::PostMessage(hwnd, WM_PROBE_DONE, i, 0);
  });
  worker.join();
  EXPECT_TRUE(window.posted.empty());
  EXPECT_EQ(nw::ui::pendingMessageCount(), 3u);
  EXPECT_TRUE(nw::ui::runIdle());
  EXPECT_EQ(window.posted, (std::vector<WPARAM>{1, 2, 3}));
  EXPECT_FALSE(nw::ui::runIdle());
}

TEST_F(MessageLoopTest, PostToADestroyedWindowIsDropped) {
  auto window = std::make_unique<CProbeWnd>();
  ASSERT_TRUE(window->create());
  const HWND hwnd = window->GetSafeHwnd();
  ::PostMessage(hwnd, WM_PROBE_DONE, 1, 0);
  window->DestroyWindow();
  EXPECT_FALSE(::PostMessage(hwnd, WM_PROBE_DONE, 2, 0));
  nw::ui::runIdle();
  EXPECT_TRUE(window->posted.empty());
  EXPECT_EQ(nw::ui::pendingMessageCount(), 0u);
}

TEST_F(MessageLoopTest, TimersFireFromThePlatformClock) {
  CProbeWnd window;
  ASSERT_TRUE(window.create());
  window.SetTimer(1, 100);
  nw::ui::runIdle();
  EXPECT_EQ(window.ticks, 0);
  nw::Clock::advance(std::chrono::milliseconds(100));
  nw::ui::runIdle();
  EXPECT_EQ(window.ticks, 1);
  nw::Clock::advance(std::chrono::milliseconds(350));  // late: fires once, not three times
  nw::ui::runIdle();
  nw::ui::runIdle();
  EXPECT_EQ(window.ticks, 2);
  window.KillTimer(1);
  nw::Clock::advance(std::chrono::milliseconds(1000));
  nw::ui::runIdle();
  EXPECT_EQ(window.ticks, 2);
}

TEST_F(MessageLoopTest, PeekMessageSeesPostedMessages) {
  CProbeWnd window;
  ASSERT_TRUE(window.create());
  window.PostMessage(WM_PROBE_DONE, 9);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_PROBE_DONE);
  DispatchMessage(&msg);
  EXPECT_EQ(window.posted, (std::vector<WPARAM>{9}));
  EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

}  // namespace

namespace {

inline constexpr nw::ui::ControlTemplate kWorkControls[] = {{1004, L"Button", L"Go", BS_PUSHBUTTON, 0, 0, 50, 14}};
inline constexpr nw::ui::DialogTemplate kWorkTemplate{4100, L"Work", WS_POPUP | WS_VISIBLE, 0, 0, 60, 20, kWorkControls};

// A modeless window whose button queues work for the host's idle and starts a worker that posts
// when it is done, as the Conform window's Undo does.
struct WorkDialog : CDialog {
  WorkDialog() : CDialog(kWorkTemplate) {}
  ~WorkDialog() override {
    for (std::thread& worker : workers) worker.join();
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) != 1004) return CDialog::OnCommand(wParam, lParam);
    log.push_back("click");
    queued = true;
    workers.emplace_back([window = GetSafeHwnd(), pending = nw::ui::PendingWork()] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      ::PostMessage(window, WM_PROBE_DONE, 0, 0);
    });
    return TRUE;
  }
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    if (message != WM_PROBE_DONE) return CDialog::OnWndMsg(message, wParam, lParam, result);
    log.push_back("posted");
    return TRUE;
  }
  std::vector<std::string> log;
  bool queued = false;
  std::vector<std::thread> workers;
};

TEST_F(MessageLoopTest, AModelessStepWaitsForTheQueuedAndPendingWorkOfTheStepBefore) {
  WorkDialog dialog;
  ASSERT_TRUE(dialog.CreateModeless());
  nw::ui::setIdleWork([&dialog] {
    if (!dialog.queued) return false;
    dialog.queued = false;
    dialog.log.push_back("queued");
    return true;
  });
  nw::ui::ScriptedDriver driver{"window 4100", "click 1004", "click 1004"};
  {
    nw::ui::ScopedUiDriver installed(driver);
    nw::ui::runIdleUntilQuiet();
  }
  nw::ui::setIdleWork(nullptr);
  driver.finish();
  EXPECT_EQ(dialog.log, (std::vector<std::string>{"click", "queued", "posted", "click", "queued", "posted"}));
  EXPECT_EQ(nw::ui::pendingWorkCount(), 0);

  // While a progress runs no step is taken.
  nw::ui::ScriptedDriver waiting{"window 4100", "click 1004"};
  nw::ui::ScopedUiDriver installed(waiting);
  {
    nw::ui::ProgressRunning progress;
    EXPECT_FALSE(nw::ui::runIdle());
  }
  EXPECT_EQ(waiting.remaining(), 2u);
}

inline constexpr nw::ui::ControlTemplate kFormControls[] = {{1001, L"Edit", L"", ES_AUTOHSCROLL, 0, 0, 50, 14},
                                                            {1002, L"Edit", L"", ES_AUTOHSCROLL, 0, 16, 50, 14}};
inline constexpr nw::ui::DialogTemplate kFormTemplate{4101, L"Form", WS_POPUP | WS_VISIBLE, 0, 0, 60, 40, kFormControls};

// Leaving the first box posts a refresh that fills the second from the record, as the User
// Manager does when a field is left.
struct FormDialog : CDialog {
  FormDialog() : CDialog(kFormTemplate) {}
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) == 1001 && HIWORD(wParam) == EN_KILLFOCUS) PostMessage(WM_PROBE_DONE);
    return CDialog::OnCommand(wParam, lParam);
  }
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    if (message != WM_PROBE_DONE) return CDialog::OnWndMsg(message, wParam, lParam, result);
    SetDlgItemText(1002, L"from the record");
    return TRUE;
  }
};

TEST_F(MessageLoopTest, WhatLeavingABoxPostsRunsBeforeTheNextBoxIsTypedInto) {
  FormDialog dialog;
  ASSERT_TRUE(dialog.CreateModeless());
  nw::ui::ScriptedDriver driver{"window 4101", "set 1001 \"first\"", "set 1002 \"typed\""};
  {
    nw::ui::ScopedUiDriver installed(driver);
    nw::ui::runIdleUntilQuiet();
  }
  driver.finish();
  std::wstring typed;
  dialog.GetDlgItemText(1002, typed);
  EXPECT_EQ(typed, L"typed");
}

}  // namespace
