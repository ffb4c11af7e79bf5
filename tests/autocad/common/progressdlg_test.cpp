// The progress window: throttled updates, the log, the Cancel question reached through the pump,
// a driver's cancel step stopping a long run, and the terminal bar.
#include "qvslib/src/base/progressdlg.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>

#include "platform/ui/afxcmn.h"
#include "platform/ui/messageloop.h"
#include "platform/ui/scripteddriver.h"
#include "platform/win/clock.h"

namespace {

using namespace std::chrono_literals;

class ProgressDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    nw::Clock::useManual();
    nw::Clock::advance(1000ms);
  }
  void TearDown() override {
    CProgressDlg::Close();
    CProgressDlg::SetTerminalOutput(nullptr);
    nw::Clock::useReal();
  }
  static std::wstring text(CProgressDlg& dialog, int id) {
    std::wstring value;
    dialog.GetDlgItemText(id, value);
    return value;
  }
  static int bar(CProgressDlg& dialog) {
    return dynamic_cast<CProgressCtrl*>(dialog.GetDlgItem(CProgressDlg::kBarId))->GetPos();
  }
};

TEST_F(ProgressDlgTest, UpdatesAtMostTwiceASecondAndAlwaysShowsTheEnd) {
  CProgressDlg* dialog = CProgressDlg::Open(false);
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->IsWindowVisible());
  dialog->SetRange(1000);
  dialog->SetPosition(250);
  EXPECT_EQ(bar(*dialog), 25);
  EXPECT_EQ(text(*dialog, CProgressDlg::kCounterId), L"250 of 1000 entities.");
  nw::Clock::advance(100ms);
  dialog->SetPosition(300);
  EXPECT_EQ(bar(*dialog), 25);
  EXPECT_EQ(text(*dialog, CProgressDlg::kCounterId), L"250 of 1000 entities.");
  nw::Clock::advance(100ms);
  dialog->SetPosition(1000);
  EXPECT_EQ(bar(*dialog), 100) << "the last position shows even inside the interval";
  nw::Clock::advance(600ms);
  dialog->SetRange(3);
  dialog->SetPosition(1);
  EXPECT_EQ(bar(*dialog), 33);
}

TEST_F(ProgressDlgTest, LogLinesAndTheOneWindow) {
  CProgressDlg* dialog = CProgressDlg::Open(false);
  dialog->AddLine(L"a.dxf", false);
  dialog->AddLine(L"x", true);
  EXPECT_EQ(text(*dialog, CProgressDlg::kStatusId), L"a.dxf");
  auto* log = dynamic_cast<CListCtrl*>(dialog->GetDlgItem(CProgressDlg::kLogId));
  ASSERT_EQ(log->GetItemCount(), 2);
  EXPECT_EQ(log->GetItemText(1, 0), L"1>x");
  EXPECT_EQ(CProgressDlg::Open(true), dialog) << "an open window is returned as it is";
  EXPECT_TRUE(dialog->GetDlgItem(CProgressDlg::kCancelId)->IsWindowVisible());
  dialog->SendMessage(WM_COMMAND, IDCANCEL);
  dialog->SendMessage(WM_COMMAND, IDOK);
  EXPECT_TRUE(dialog->IsWindowVisible()) << "Enter and Esc do nothing";
  CProgressDlg::Close();
  EXPECT_EQ(CProgressDlg::Instance(), nullptr);
  CProgressDlg::Close();
  CProgressDlg* fresh = CProgressDlg::Open(true);
  EXPECT_EQ(dynamic_cast<CListCtrl*>(fresh->GetDlgItem(CProgressDlg::kLogId))->GetItemCount(), 0);
  EXPECT_FALSE(fresh->cancelled);
  RECT barRect, cancelRect;
  fresh->GetDlgItem(CProgressDlg::kBarId)->GetWindowRect(&barRect);
  fresh->GetDlgItem(CProgressDlg::kCancelId)->GetWindowRect(&cancelRect);
  EXPECT_FALSE(fresh->GetDlgItem(CProgressDlg::kCancelId)->IsWindowVisible());
  EXPECT_EQ(barRect.right, cancelRect.right);
}

// A run as the plug-in's long operations drive it: the progress message per item, a check of
// `cancelled` after it.
int runItems(int count) {
  int processed = 0;
  for (int i = 1; i <= count; ++i) {
    CProgressDlg* dialog = CProgressDlg::Instance();
    dialog->AddLine(CString(L"drawing") + CString(std::to_wstring(i)) + L".dxf", false);
    dialog->SendMessage(CProgressDlg::kProgressMessage, static_cast<WPARAM>(i));
    ++processed;
    if (dialog->cancelled) break;
    nw::Clock::advance(600ms);
  }
  return processed;
}

// While the run goes on the pump takes no step but `cancel`; a press of the window's Cancel is
// taken once the UI is idle, and asks first.
TEST_F(ProgressDlgTest, CancelQuestionIsAskedWhenCancelIsPressed) {
  nw::ui::ScriptedDriver driver{"window 240", "click 5337", "msgbox no \"Cancel current operation?\""};
  nw::ui::ScopedUiDriver installed(driver);
  CProgressDlg::Open(false)->SetRange(10);
  EXPECT_EQ(runItems(3), 3) << "no click is taken while the run goes on";
  EXPECT_EQ(driver.remaining(), 3u);
  nw::ui::runIdleUntilQuiet();
  EXPECT_FALSE(CProgressDlg::Instance()->cancelled) << "answering No lets the run go on";
  driver.add("click 5337\nmsgbox yes");
  nw::ui::runIdleUntilQuiet();
  EXPECT_EQ(runItems(10), 1);
  EXPECT_TRUE(CProgressDlg::Instance()->IsWindowVisible()) << "the window stays until it is closed";
  driver.finish();
}

TEST_F(ProgressDlgTest, DriverCancelStopsALongRunAndTheTerminalShowsIt) {
  std::ostringstream terminal;
  CProgressDlg::SetTerminalOutput(&terminal);
  nw::ui::ScriptedDriver driver{"cancel 3"};
  nw::ui::ScopedUiDriver installed(driver);
  CProgressDlg* dialog = CProgressDlg::Open(false);
  dialog->AddLine(L"Checking drawings", false);
  dialog->SetRange(40);
  EXPECT_EQ(runItems(40), 3);
  EXPECT_TRUE(dialog->cancelled);
  driver.finish();
  CProgressDlg::Close();
  EXPECT_NE(terminal.str().find("] 3/40 drawing3.dxf"), std::string::npos) << terminal.str();
}

}  // namespace
