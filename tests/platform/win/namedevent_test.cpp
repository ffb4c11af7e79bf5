/*
 * Checks Windows-style events within one process, between threads and together with a helper
 * process. A wait with a timeout of zero is used to look at the state without blocking, but on an
 * auto-reset event a successful look also takes the signal. Named events are shared between
 * processes, so the names carry the process id.
 */
#include "platform/win/namedevent.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "platform/win/clock.h"
#include "platform/win/codepage.h"
#include "platform/win/process.h"
#include "tests/platform/win/wintest.h"

namespace {

// Names unique to this test process, so parallel runs do not meet.
std::wstring uniqueName(const char* base) {
  // For example, Stale becomes Stale-1234 in process 1234.
  return nw::fromAnsi(std::string(base) + "-" + std::to_string(::getpid()));
}

TEST(NamedEvent, ManualAndAutoResetSemantics) {
  const std::wstring name = uniqueName("KelnorEventOne");
  HANDLE manual = CreateEventW(nullptr, TRUE, FALSE, name.c_str());
  ASSERT_NE(manual, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_TIMEOUT);
  HANDLE same = CreateEventW(nullptr, FALSE, TRUE, name.c_str());  // opens; keeps state and mode
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_EQ(WaitForSingleObject(same, 0), WAIT_TIMEOUT);
  // Set through the second handle and seen through the first: both refer to one event.
  ASSERT_TRUE(SetEvent(same));
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);  // manual reset: stays signalled
  ASSERT_TRUE(ResetEvent(manual));
  EXPECT_EQ(WaitForSingleObject(same, 10), WAIT_TIMEOUT);
  CloseHandle(same);
  CloseHandle(manual);

  // Without a name the event is private to its creator; it starts signalled, so the first wait
  // succeeds at once.
  HANDLE automatic = CreateEventW(nullptr, FALSE, TRUE, nullptr);
  ASSERT_NE(automatic, nullptr);
  EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_TIMEOUT);  // one waiter took it
  std::thread setter([&] {
    // The delay lets the main thread block first, so that the signal has to wake a waiter.
    Sleep(30);
    SetEvent(automatic);
  });
  EXPECT_EQ(WaitForSingleObject(automatic, 5000), WAIT_OBJECT_0);
  setter.join();
  CloseHandle(automatic);
  EXPECT_EQ(SetEvent(automatic), FALSE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(NamedEvent, AnEventLivesOnlyWhileAHandleIsOpen) {
  const std::wstring name = uniqueName("Stale");
  EXPECT_EQ(OpenEventW(EVENT_MODIFY_STATE, FALSE, name.c_str()), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  HANDLE first = CreateEventW(nullptr, TRUE, FALSE, name.c_str());
  SetEvent(first);
  CloseHandle(first);
  // Its state is gone with the last handle.
  EXPECT_EQ(OpenEventW(EVENT_MODIFY_STATE, FALSE, name.c_str()), nullptr);
  HANDLE second = CreateEventW(nullptr, TRUE, FALSE, name.c_str());
  // Success instead of ERROR_ALREADY_EXISTS shows that the event was created anew, not opened.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_TIMEOUT);
  CloseHandle(second);
}

TEST(NamedEvent, AnotherProcessSignalsTheEvent) {
  const std::wstring name = uniqueName("Global\\Cross");
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, name.c_str());
  ASSERT_NE(event, nullptr);
  const auto run = wintest::runHelper({"event-signal", nw::toUtf8(name)});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The helper has already ended with its exit code, so the signal must be there without waiting.
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  // The event is manual reset and would stay signalled, releasing the next process before our own
  // signal.
  ResetEvent(event);

  // And a waiting process is released by our signal.
  HANDLE waiter = nw::startProcess(wintest::helper(), {L"event-wait", name, L"10000"});
  ASSERT_NE(waiter, nullptr);
  // Gives the child time to start and reach its wait.
  Sleep(100);
  SetEvent(event);
  // A process handle becomes signalled when the process ends.
  ASSERT_EQ(WaitForSingleObject(waiter, 10000), WAIT_OBJECT_0);
  // The start value is not zero, so a failed query cannot pass for success.
  DWORD code = 99;
  GetExitCodeProcess(waiter, &code);
  EXPECT_EQ(code, 0u);
  CloseHandle(waiter);
  CloseHandle(event);
}

}  // namespace
