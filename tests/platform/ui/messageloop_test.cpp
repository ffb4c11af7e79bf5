// Posted messages and timers run from the idle loop; posts to destroyed windows are dropped.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/ui/afxwin.h"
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
