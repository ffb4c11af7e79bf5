// Processes: start a program with an argument vector, wait for it, read its exit code; open a
// document or folder for the user; list the running processes.
//
// Programs are started with posix_spawn, never through a shell, so no argument is ever
// interpreted. A process handle is waited on with WaitForSingleObject and closed with
// CloseHandle; the exit code of a process ended by a signal is 128 + the signal number.
// Opening a document or folder ("open"/"explore" of ShellExecute, or a file that is not a
// program) runs xdg-open when a display exists ($DISPLAY or $WAYLAND_DISPLAY) and otherwise
// fails with SE_ERR_NOASSOC, so a headless run reports it instead of hanging or pretending.
// The Windows viewers "notepad" and "explorer" open their parameter the same way. A batch
// file (.bat, .cmd) is not given to a shell either: its lines are run one by one, each cut
// into an argument vector ("@echo off", "rem" and "::" lines skipped; "start" opens a
// document or starts a program without waiting; other lines start their program and wait),
// before ShellExecute returns; the handle it gives is then already signalled, with the
// exit code of the last program.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/win/handles.h"
#include "platform/win/wintypes.h"

constexpr DWORD STILL_ACTIVE = 259;
constexpr ULONG SEE_MASK_NOCLOSEPROCESS = 0x40;
// ShellExecute failures (results of 32 and below).
constexpr INT_PTR SE_ERR_FNF = 2;
constexpr INT_PTR SE_ERR_PNF = 3;
constexpr INT_PTR SE_ERR_ACCESSDENIED = 5;
constexpr INT_PTR SE_ERR_NOASSOC = 31;

struct SHELLEXECUTEINFOW {
  DWORD cbSize;
  ULONG fMask;
  HWND hwnd;
  LPCWSTR lpVerb;
  LPCWSTR lpFile;
  LPCWSTR lpParameters;
  LPCWSTR lpDirectory;
  int nShow;
  HINSTANCE hInstApp;  // > 32 on success, else the SE_ERR_ code
  LPVOID lpIDList;
  LPCWSTR lpClass;
  HANDLE hkeyClass;
  DWORD dwHotKey;
  HANDLE hIconOrMonitor;
  HANDLE hProcess;  // with SEE_MASK_NOCLOSEPROCESS: the started process, or null
};

// The show command (SW_ values of the window layer) is accepted and has no effect here.
// Starts `file` (a program, or a document/folder to open) with the parameters split by the
// Windows command-line rules. Result > 32 on success.
HINSTANCE ShellExecuteW(HWND window, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory,
                        INT show);
BOOL ShellExecuteExW(SHELLEXECUTEINFOW* info);
BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode);
BOOL TerminateProcess(HANDLE process, UINT exitCode);
DWORD GetProcessId(HANDLE process);
DWORD GetCurrentProcessId();
// The process's command line: its arguments joined by blanks, read once from /proc/self/cmdline
// ("ANSI" text). The text lives as long as the process.
LPCWSTR GetCommandLineW();

namespace nw {

// Starts a program (found on $PATH when the name has no '/') with `arguments` after the
// program name; `folder` empty keeps the current folder. Null on failure with GetLastError
// set (ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED …).
HANDLE startProcess(const std::filesystem::path& program, const std::vector<std::wstring>& arguments,
                    const std::filesystem::path& folder = {});

// Runs xdg-open on a document or folder; false (SE_ERR_NOASSOC) without a display.
bool openForUser(const std::filesystem::path& target, DWORD& error);

// The parameter text of a command line cut into arguments as Windows programs do
// (CommandLineToArgvW rules: blanks separate, "…" groups, 2n backslashes before a quote give n).
std::vector<std::wstring> splitCommandLine(std::wstring_view parameters);

// The running processes from /proc.
struct ProcessEntry {
  DWORD pid = 0;
  std::wstring name;  // the program's file name (from its command line, else its comm)
};
std::vector<ProcessEntry> listProcesses();

}  // namespace nw
