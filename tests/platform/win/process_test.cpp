/*
 * Starts real child processes and checks how they are run, waited for, ended and asked for their
 * exit codes, whether started directly, through the shell-execute calls or from a batch file. The
 * helper program's "exit n" command serves as a child with a known result. A started child hands
 * back a process handle, which the test uses to read the exit code and must then close.
 * Command-line splitting, the process list and the computer and user names are checked without a
 * child.
 */
#include "platform/win/process.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "platform/win/accounts.h"
#include "platform/win/codepage.h"
#include "platform/win/pathresolve.h"
#include "tests/platform/win/wintest.h"
#include "tests/support/testenv.h"

namespace {

constexpr int kShow = 5;  // SW_SHOW of the window layer; ignored here

DWORD exitCodeOf(HANDLE process) {
  // No child in these tests exits with this code, so a call that reports success without storing
  // anything fails the comparison.
  DWORD code = 12345;
  EXPECT_TRUE(GetExitCodeProcess(process, &code));
  return code;
}

TEST(Process, StartsWithAnArgumentVectorAndGivesTheExitCode) {
  HANDLE p = nw::startProcess(wintest::helper(), {L"exit", L"7"});
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(WaitForSingleObject(p, 10000), WAIT_OBJECT_0);
  EXPECT_EQ(exitCodeOf(p), 7u);
  EXPECT_TRUE(CloseHandle(p));

  // Arguments reach the program as they are: no shell sees them.
  nwtest::TempDir dir;
  // A shell would split this name at the blanks and the semicolon and run parts of it. The file
  // can exist under the full name only if the name arrived as one argument.
  const std::wstring target = nw::wideFromPath(dir / "x; rm -rf $HOME `true`");
  p = nw::startProcess("/usr/bin/touch", {target});
  ASSERT_NE(p, nullptr);
  WaitForSingleObject(p, 10000);
  EXPECT_EQ(exitCodeOf(p), 0u);
  CloseHandle(p);
  EXPECT_TRUE(std::filesystem::exists(nw::pathFromWide(target)));

  EXPECT_EQ(nw::startProcess("/no/such/program", {}), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
}

TEST(Process, WaitTimesOutAndTerminateEndsIt) {
  HANDLE p = nw::startProcess("sleep", {L"30"});
  ASSERT_NE(p, nullptr);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(WaitForSingleObject(p, 50), WAIT_TIMEOUT);
  // The elapsed time shows that the wait really blocked and did not report the timeout early.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
  EXPECT_EQ(exitCodeOf(p), STILL_ACTIVE);
  EXPECT_NE(GetProcessId(p), 0u);
  ASSERT_TRUE(TerminateProcess(p, 3));
  // A zero timeout only polls, so the end must already show on the handle when TerminateProcess
  // has returned.
  EXPECT_EQ(WaitForSingleObject(p, 0), WAIT_OBJECT_0);
  EXPECT_EQ(exitCodeOf(p), 3u);
  CloseHandle(p);
}

TEST(Process, ShellExecuteRunsProgramsAndReportsWhatItCannotOpen) {
  nwtest::TempDir dir;
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  // The structure holds bare pointers, so the text needs a variable that outlives the call.
  const std::wstring helper = nw::wideFromPath(wintest::helper());
  info.lpFile = helper.c_str();
  // The quotes must be gone when the helper parses the number, or it could not read the 4.
  info.lpParameters = L"exit \"4\"";
  info.nShow = kShow;
  ASSERT_TRUE(ShellExecuteExW(&info));
  ASSERT_NE(info.hProcess, nullptr);
  WaitForSingleObject(info.hProcess, 10000);
  EXPECT_EQ(exitCodeOf(info.hProcess), 4u);
  CloseHandle(info.hProcess);

  // Without a display, opening a document is a reported failure.
  const char* display = std::getenv("DISPLAY");
  // Copied before the variable is removed, since the pointer from getenv need not stay valid after
  // that. Whether it was set at all is remembered by the pointer being null or not.
  const std::string saved = display ? display : "";
  unsetenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const std::string savedWayland = wayland ? wayland : "";
  unsetenv("WAYLAND_DISPLAY");
  nwtest::writeText(dir / "report.txt", "x");
  const std::wstring doc = nw::wideFromPath(dir / "report.txt");
  EXPECT_EQ(reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", doc.c_str(), nullptr, nullptr, kShow)), SE_ERR_NOASSOC);
  EXPECT_EQ(reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, nullptr, L"notepad.exe", doc.c_str(), nullptr, kShow)),
            SE_ERR_NOASSOC);
  EXPECT_EQ(reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"explore", nw::wideFromPath(dir.path()).c_str(), nullptr,
                                                    nullptr, kShow)),
            SE_ERR_NOASSOC);
  // A program that cannot be found is told apart from a document that nothing can open.
  EXPECT_EQ(reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", L"odbcad32.exe", nullptr, nullptr, kShow)), SE_ERR_FNF);
  if (display) setenv("DISPLAY", saved.c_str(), 1);
  if (wayland) setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1);
}

TEST(Process, BatchFilesRunLineByLineWithoutAShell) {
  nwtest::TempDir dir;
  const std::string helper = wintest::helper().string();
  nwtest::writeText(dir / "Normwright.bat", "@echo off\r\n\"" + helper + "\" exit 6\r\n");
  // The name differs in case from the file just written, so the lookup has to ignore case.
  const std::wstring batch = nw::wideFromPath(dir / "normwright.BAT");
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.lpFile = batch.c_str();
  info.nShow = 0;
  ASSERT_TRUE(ShellExecuteExW(&info));
  // The zero timeout shows that the batch file has run to its end before ShellExecuteExW returns.
  ASSERT_EQ(WaitForSingleObject(info.hProcess, 0), WAIT_OBJECT_0);
  EXPECT_EQ(exitCodeOf(info.hProcess), 6u);
  CloseHandle(info.hProcess);

  // Shell syntax is only text to the program: a shell would end with the second command's 0.
  nwtest::writeText(dir / "inject.bat", "\"" + helper + "\" exit 3 & \"" + helper + "\" exit 0\r\n");
  const std::wstring inject = nw::wideFromPath(dir / "inject.bat");
  // The rest of the structure is reused; the mask still asks for a process handle, which replaces
  // the one closed above.
  info.lpFile = inject.c_str();
  ASSERT_TRUE(ShellExecuteExW(&info));
  EXPECT_EQ(exitCodeOf(info.hProcess), 3u);
  CloseHandle(info.hProcess);

  nwtest::writeText(dir / "missing.bat", "@echo off\r\n\"C:\\Program Files\\Viewer\\view.exe\" x\r\n");
  const std::wstring missing = nw::wideFromPath(dir / "missing.bat");
  EXPECT_EQ(reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, nullptr, missing.c_str(), nullptr, nullptr, 0)), SE_ERR_FNF);
}

TEST(Process, CommandLinesSplitByTheWindowsRules) {
  struct Case {
    const wchar_t* line;
    std::vector<std::wstring> args;
  };
  // Backslashes are special only before a quote: two and a quote give one backslash and open a
  // quoted part, one and a quote give a plain quote, and two before a letter both stay. A doubled
  // quote inside quotes gives one quote. An empty line has no arguments, but a pair of quotes is
  // one empty argument.
  const Case cases[] = {
      {L"", {}},
      {L"  a  b\tc ", {L"a", L"b", L"c"}},
      {L"\"C:\\Program Files\\x.dxf\" /s", {L"C:\\Program Files\\x.dxf", L"/s"}},
      {L"a\\\\\"b c\" d", {L"a\\b c", L"d"}},
      {L"a\\\"b", {L"a\"b"}},
      {L"a\\\\b", {L"a\\\\b"}},
      {L"\"say \"\"hi\"\"\"", {L"say \"hi\""}},
      {L"\"\"", {L""}},
  };
  for (const auto& c : cases) EXPECT_EQ(nw::splitCommandLine(c.line), c.args) << nw::toUtf8(c.line);
}

TEST(Process, TheProcessListShowsThisProgram) {
  const auto list = nw::listProcesses();
  const auto self = std::find_if(list.begin(), list.end(),
                                 [](const nw::ProcessEntry& e) { return e.pid == GetCurrentProcessId(); });
  ASSERT_NE(self, list.end());
  EXPECT_EQ(self->name, L"test_nwwin");
}

TEST(Accounts, ComputerAndUserNames) {
  wchar_t name[256];
  DWORD size = 256;
  ASSERT_TRUE(GetComputerNameW(name, &size));
  EXPECT_EQ(size, std::wcslen(name));
  EXPECT_GT(size, 0u);
  DWORD tooSmall = 1;
  EXPECT_FALSE(GetComputerNameW(name, &tooSmall));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_BUFFER_OVERFLOW));
  // On failure the size comes back as the room needed, terminator included; on success it is the
  // length without it.
  EXPECT_EQ(tooSmall, size + 1);
  size = 256;
  ASSERT_TRUE(GetUserNameW(name, &size));
  // Unlike the computer name's, this size counts the terminator.
  EXPECT_EQ(size, std::wcslen(name) + 1);
}

}  // namespace
