/*
 * Carries the Windows process and shell calls on posix_spawn, waitpid and /proc. ShellExecuteW and
 * ShellExecuteExW share shellExecute, which decides between starting a program, running a batch
 * file line by line and handing a document to xdg-open. Whatever is started goes through
 * startProcess, which wraps the child's pid in a Process object behind a HANDLE. Waiting, reading
 * the exit code and terminating then meet in that object, whose mutex guards the one moment when
 * the child is reaped. Failures travel as Windows error codes and are turned into shell codes at
 * the edge.
 */
#include "platform/win/process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <mutex>

#include "platform/win/casefold.h"
#include "platform/win/codepage.h"
#include "platform/win/filewrite.h"
#include "platform/win/pathresolve.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// One child process behind a handle. Its end is noticed when somebody asks: wait, exitCode,
// terminate and the destructor each try to reap it. Once `ended_` is set the pid is not used for
// system calls again, since the system may give the number to another process.
class Process : public nw::KernelObject {
 public:
  explicit Process(pid_t pid) : pid_(pid) {}
  // A process that has already ended (a batch file run to its end here).
  static std::shared_ptr<Process> ended(DWORD exitCode) {
    // Pid 0 stands for no child. Setting `ended_` before the object is handed out matters, because
    // waitpid and kill read pid 0 as the caller's whole process group.
    auto p = std::make_shared<Process>(0);
    p->ended_ = true;
    p->exitCode_ = exitCode;
    return p;
  }
  ~Process() override {
    // Reap an ended child; a running one is left to run.
    std::lock_guard lock(mutex_);
    if (!ended_) reap(WNOHANG);
  }
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  // Polls every 2 ms. The child is checked before the clock, so a wait of 0 ms still sees a
  // process that has already ended. The lock is released before each pause, so another thread can
  // read the exit code or terminate the child during a long wait.
  DWORD wait(DWORD milliseconds) override {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
      {
        std::lock_guard lock(mutex_);
        if (ended_ || reap(WNOHANG)) return WAIT_OBJECT_0;
      }
      if (milliseconds != INFINITE &&
          std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(milliseconds))
        return WAIT_TIMEOUT;
      const timespec pause{0, 2'000'000};
      ::nanosleep(&pause, nullptr);
    }
  }

  DWORD exitCode() {
    std::lock_guard lock(mutex_);
    if (!ended_) reap(WNOHANG);
    return ended_ ? exitCode_ : STILL_ACTIVE;
  }

  // SIGKILL cannot be caught, so the blocking reap that follows is expected to return soon. The
  // caller's code then replaces the 137 (128 + 9) that reap stored. A process already known to
  // have ended is refused and keeps its own exit code.
  bool terminate(UINT code) {
    std::lock_guard lock(mutex_);
    if (ended_) return false;
    if (::kill(pid_, SIGKILL) != 0) return false;
    if (reap(0)) exitCode_ = code;
    return true;
  }

  pid_t pid() const { return pid_; }

 private:
  // REQUIRES: mutex_ held.
  bool reap(int flags) {
    int status = 0;
    pid_t got;
    do {
      got = ::waitpid(pid_, &status, flags);
    } while (got < 0 && errno == EINTR);
    // waitpid gives 0 while the child runs (with WNOHANG) and -1 on an error; both leave the
    // object as not ended.
    if (got != pid_) return false;
    ended_ = true;
    // exit(3) gives 3; a child ended by SIGTERM (15) gives 143.
    exitCode_ = WIFEXITED(status) ? static_cast<DWORD>(WEXITSTATUS(status))
                                  : static_cast<DWORD>(128 + WTERMSIG(status));
    return true;
  }

  pid_t pid_;
  // Guards `ended_` and `exitCode_`, and keeps two threads from reaping the same child.
  std::mutex mutex_;
  bool ended_ = false;
  DWORD exitCode_ = STILL_ACTIVE;
};

// A variable that is set but empty counts as no display.
bool hasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* v = std::getenv(name);
    if (v && *v) return true;
  }
  return false;
}

// Folders usually carry execute permission too, hence the test for a regular file.
bool isProgram(const fs::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The Windows viewers that stand for "open this for the user".
bool isViewer(std::wstring_view file) {
  const std::wstring name = nw::foldCase(file);
  for (std::wstring_view viewer : {L"notepad", L"notepad.exe", L"explorer", L"explorer.exe"})
    if (name == viewer) return true;
  return false;
}

bool isBatchFile(const fs::path& path) {
  const std::wstring ext = nw::foldCase(nw::wideFromPath(path.extension()));
  return ext == L".bat" || ext == L".cmd";
}

// Runs a batch file line by line without a shell: "@echo off", "rem" and "::" lines are
// skipped; "start [\"title\"] [/options] target [args]" starts a program or opens a document
// without waiting; any other line starts its program and waits for it. The exit code is that
// of the last program waited for; a line whose program cannot start ends the batch with
// its error.
DWORD runBatch(const fs::path& batch, const fs::path& folder, DWORD& exitCode) {
  std::string bytes;
  if (!nw::readFile(batch, bytes)) return ERROR_FILE_NOT_FOUND;
  const std::wstring text = nw::fromAnsi(bytes);
  exitCode = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    auto end = text.find(L'\n', start);
    if (end == std::wstring::npos) end = text.size();
    std::wstring line = text.substr(start, end - start);
    // Steps over the line feed. For a last line without one this lands past the end of the text,
    // which stops the loop.
    start = end + 1;
    if (!line.empty() && line.back() == L'\r') line.pop_back();
    // Leading blanks and "@" go together, so "  @echo off" is compared below as "echo off". What
    // remains is not blank, so the split gives at least one argument.
    const auto first = line.find_first_not_of(L" \t@");
    if (first == std::wstring::npos) continue;
    line.erase(0, first);
    const std::wstring folded = nw::foldCase(line);
    if (folded == L"echo off" || folded.rfind(L"rem ", 0) == 0 || folded == L"rem" || folded.rfind(L"::", 0) == 0) continue;
    std::vector<std::wstring> args = nw::splitCommandLine(line);
    const bool detached = nw::foldCase(args.front()) == L"start";
    if (detached) {
      // 5 is the length of "start"; the raw line is examined because the split arguments no longer
      // show which of them was quoted.
      const auto afterStart = line.find_first_not_of(L" \t", 5);
      // A quoted first word is a title only when something follows it: in `start "Log" view.exe`
      // it is dropped, while in `start "view.exe"` it is the target.
      const bool titled = afterStart != std::wstring::npos && line[afterStart] == L'"' && args.size() > 2;
      args.erase(args.begin(), args.begin() + (titled ? 2 : 1));  // "start" and the window title
      while (!args.empty() && !args.front().empty() && args.front().front() == L'/') args.erase(args.begin());
      if (args.empty()) continue;
    }
    const nw::ResolvedPath target = nw::resolveExisting(std::wstring_view(args.front()));
    if (detached && target && !isProgram(target.path)) {
      DWORD error = 0;
      if (!nw::openForUser(target.path, error)) return error;
      continue;
    }
    // A name that matches no entry is passed on as written, so startProcess can still look it up
    // on $PATH.
    const fs::path program = target ? target.path : nw::pathFromWide(args.front());
    args.erase(args.begin());
    HANDLE process = nw::startProcess(program, args, folder);
    if (!process) return GetLastError();
    if (!detached) {
      WaitForSingleObject(process, INFINITE);
      // Read after the wait and before the handle is closed. Detached programs leave `exitCode` as
      // it was.
      exitCode = nw::handleObjectAs<Process>(process)->exitCode();
    }
    CloseHandle(process);
  }
  return 0;
}

// Errors without a shell code of their own, such as ERROR_INVALID_NAME for an ambiguous path, are
// reported as "no association".
INT_PTR shellErrorOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND: return SE_ERR_FNF;
    case ERROR_PATH_NOT_FOUND: return SE_ERR_PNF;
    case ERROR_ACCESS_DENIED: return SE_ERR_ACCESSDENIED;
    default: return SE_ERR_NOASSOC;
  }
}

// The shared work of ShellExecuteW and ShellExecuteExW: the process handle, or null with the
// shell error code in `shellError`.
HANDLE shellExecute(LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory, INT_PTR& shellError) {
  // A null return with `shellError` still 0 is a success: a document was opened and there is no
  // process to hand out. Callers must therefore judge by the error, not by the handle.
  shellError = 0;
  if (!file || !*file) {
    shellError = SE_ERR_FNF;
    return nullptr;
  }
  const std::wstring verbText = verb ? nw::foldCase(verb) : L"";
  const std::vector<std::wstring> args = nw::splitCommandLine(parameters ? parameters : L"");
  DWORD error = 0;
  if (isViewer(file)) {
    if (args.empty()) {
      shellError = SE_ERR_NOASSOC;
      return nullptr;
    }
    const nw::ResolvedPath target = nw::resolveExisting(std::wstring_view(args.front()));
    // When the path did not resolve, `error` was never set, so the resolver's own error is
    // reported instead.
    if (!target || !nw::openForUser(target.path, error)) shellError = shellErrorOf(target ? error : target.error);
    return nullptr;
  }
  const nw::ResolvedPath target = nw::resolveExisting(std::wstring_view(file));
  // With another verb, such as "explore", even an executable file is passed to openForUser rather
  // than run.
  const bool runIt = verbText.empty() || verbText == L"open" || verbText == L"runas";
  fs::path folder;
  if (directory && *directory) {
    const nw::ResolvedPath dir = nw::resolveExisting(std::wstring_view(directory));
    if (!dir) {
      shellError = shellErrorOf(dir.error);
      return nullptr;
    }
    folder = dir.path;
  }
  if (target && isProgram(target.path) && runIt) {
    HANDLE process = nw::startProcess(target.path, args, folder);
    if (!process) shellError = shellErrorOf(GetLastError());
    return process;
  }
  if (target && isBatchFile(target.path) && runIt) {
    DWORD exitCode = 0;
    if (const DWORD failed = runBatch(target.path, folder, exitCode); failed) {
      shellError = shellErrorOf(failed);
      return nullptr;
    }
    // The batch has finished by now, so the caller gets a handle whose wait returns at once.
    return nw::addHandle(Process::ended(exitCode));
  }
  if (!target) {
    // A bare program name is looked up on $PATH.
    const std::wstring name(file);
    // A file given with a separator names one place and is not searched for. If the search fails
    // as well, the error reported is that of the path resolution, not of the spawn.
    if (name.find_first_of(L"/\\") == std::wstring::npos && runIt) {
      HANDLE process = nw::startProcess(nw::pathFromWide(name), args, folder);
      if (process) return process;
    }
    shellError = shellErrorOf(target.error);
    return nullptr;
  }
  if (!nw::openForUser(target.path, error)) shellError = shellErrorOf(error);
  return nullptr;
}

}  // namespace

namespace nw {

// argv holds pointers into the strings of `store`, so `store` must be complete before the first
// pointer is taken: a later push_back could move the strings. The first entry is the program
// itself, as the child expects in argv[0].
HANDLE startProcess(const fs::path& program, const std::vector<std::wstring>& arguments, const fs::path& folder) {
  std::vector<std::string> store{program.string()};
  for (const auto& a : arguments) store.push_back(toUtf8(a));
  std::vector<char*> argv;
  for (auto& s : store) argv.push_back(s.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The folder change happens in the child; this process keeps its current folder.
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // The child starts with default signal handling and an empty mask, whatever the host set.
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  pid_t pid = 0;
  const bool search = program.native().find('/') == std::string::npos;
  const int rc = search ? ::posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv.data(), environ)
                        : ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // posix_spawn returns the error number itself, so errno is not consulted.
  if (rc != 0) {
    SetLastError(rc == ENOENT ? ERROR_FILE_NOT_FOUND
                 : rc == EACCES ? ERROR_ACCESS_DENIED
                 : rc == ENOEXEC ? ERROR_BAD_EXE_FORMAT
                                 : ERROR_INVALID_FUNCTION);
    return nullptr;
  }
  // From here on the Process object is responsible for reaping this pid.
  return addHandle(std::make_shared<Process>(pid));
}

// Blocks until xdg-open itself exits, since its exit code tells whether the document could be
// opened. `error` is set on each return, to 0 on success.
bool openForUser(const fs::path& target, DWORD& error) {
  if (!hasDisplay()) {
    error = ERROR_NO_ASSOCIATION;
    return false;
  }
  HANDLE opener = startProcess("xdg-open", {wideFromPath(target)});
  if (!opener) {
    error = GetLastError();
    return false;
  }
  const bool ok = WaitForSingleObject(opener, INFINITE) == WAIT_OBJECT_0 &&
                  handleObjectAs<Process>(opener)->exitCode() == 0;
  CloseHandle(opener);
  error = ok ? 0 : static_cast<DWORD>(ERROR_NO_ASSOCIATION);
  return ok;
}

// Each turn of the inner loop first counts a run of backslashes, because their meaning depends on
// whether a quote follows. Quotes may open and close within one argument: `a"b c"d` gives `ab cd`.
// An unclosed quote runs to the end of the text.
std::vector<std::wstring> splitCommandLine(std::wstring_view text) {
  std::vector<std::wstring> args;
  std::size_t i = 0;
  for (;;) {
    while (i < text.size() && (text[i] == L' ' || text[i] == L'\t')) ++i;
    if (i >= text.size()) return args;
    std::wstring arg;
    bool quoted = false;
    while (i < text.size() && (quoted || (text[i] != L' ' && text[i] != L'\t'))) {
      std::size_t slashes = 0;
      while (i < text.size() && text[i] == L'\\') {
        ++slashes;
        ++i;
      }
      if (i < text.size() && text[i] == L'"') {
        // Half of the backslashes before a quote are kept, and an odd one makes the quote literal:
        // three and a quote give `\"`, two and a quote give `\` and switch quoting.
        arg.append(slashes / 2, L'\\');
        if (slashes % 2) {
          arg += L'"';
        } else if (quoted && i + 1 < text.size() && text[i + 1] == L'"') {
          arg += L'"';  // "" inside quotes is a literal quote
          ++i;
        } else {
          quoted = !quoted;
        }
        ++i;
      } else {
        // Backslashes not followed by a quote stay as they are, so `C:\dir\a.txt` needs no
        // doubling.
        arg.append(slashes, L'\\');
        if (i < text.size() && (quoted || (text[i] != L' ' && text[i] != L'\t'))) arg += text[i++];
      }
    }
    // An argument written as `""` is kept as an empty one.
    args.push_back(std::move(arg));
  }
}

// Processes may end during the walk, so unreadable entries are skipped, not reported. If /proc
// cannot be opened, the list is empty.
std::vector<ProcessEntry> listProcesses() {
  std::vector<ProcessEntry> processes;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    // Folders of processes have names made of digits; the rest of /proc is passed over.
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string program;
    {
      std::ifstream cmdline(entry.path() / "cmdline", std::ios::binary);
      std::getline(cmdline, program, '\0');
    }
    // Kernel threads have an empty command line, but still a name in comm.
    if (program.empty()) {
      std::ifstream comm(entry.path() / "comm");
      std::getline(comm, program);
    } else {
      program = fs::path(program).filename().string();
    }
    if (program.empty()) continue;  // ended while being listed
    processes.push_back({static_cast<DWORD>(std::stoul(name)), fromAnsi(program)});
  }
  return processes;
}

}  // namespace nw

HINSTANCE ShellExecuteW(HWND, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory, INT) {
  INT_PTR error = 0;
  HANDLE process = shellExecute(verb, file, parameters, directory, error);
  // This call gives its caller no handle, so it is closed here; the program keeps running.
  if (process) CloseHandle(process);
  // 42 is simply a value above 32, the limit for failures.
  return reinterpret_cast<HINSTANCE>(error ? error : 42);
}

BOOL ShellExecuteExW(SHELLEXECUTEINFOW* info) {
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  INT_PTR error = 0;
  HANDLE process = shellExecute(info->lpVerb, info->lpFile, info->lpParameters, info->lpDirectory, error);
  info->hInstApp = reinterpret_cast<HINSTANCE>(error ? error : 42);
  info->hProcess = nullptr;
  if (process && (info->fMask & SEE_MASK_NOCLOSEPROCESS))
    info->hProcess = process;
  else if (process)
    CloseHandle(process);
  // The other shell codes (2, 3 and 5) equal the Windows error numbers for the same failures and
  // pass unchanged; 31 does not, so it is translated.
  if (error) SetLastError(error == SE_ERR_NOASSOC ? ERROR_NO_ASSOCIATION : static_cast<DWORD>(error));
  return error ? FALSE : TRUE;
}

// A running process succeeds too and yields STILL_ACTIVE (259), a value no exit status from
// waitpid reaches, as those stay below 256.
BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode) {
  const auto p = nw::handleObjectAs<Process>(process);
  if (!p || !exitCode) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  *exitCode = p->exitCode();
  return TRUE;
}

BOOL TerminateProcess(HANDLE process, UINT exitCode) {
  const auto p = nw::handleObjectAs<Process>(process);
  if (!p) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // This also covers a process that had already ended, not just a refused signal.
  if (!p->terminate(exitCode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  return TRUE;
}

// 0 is returned for a handle that is not a process, and also for a finished batch file, which has
// no pid.
DWORD GetProcessId(HANDLE process) {
  const auto p = nw::handleObjectAs<Process>(process);
  return p ? static_cast<DWORD>(p->pid()) : 0;
}

// The text is built at the first call and kept in a static, so the pointer returned stays valid
// and is the same each time.
LPCWSTR GetCommandLineW() {
  static const std::wstring commandLine = [] {
    std::string bytes;
    nw::readFile("/proc/self/cmdline", bytes);
    while (!bytes.empty() && bytes.back() == '\0') bytes.pop_back();
    for (char& c : bytes)
      if (c == '\0') c = ' ';
    return nw::fromAnsi(bytes);
  }();
  return commandLine.c_str();
}

DWORD GetCurrentProcessId() { return static_cast<DWORD>(::getpid()); }
