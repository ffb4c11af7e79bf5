/*
 * Gives tests a private environment and shared helpers for child processes, folders, text files
 * and locks. The sandbox is one object per process, built on first use, and from then on the
 * settings variables point into its folder. Code that reads those variables must therefore run
 * after enterSandbox(). runProgram() copies the environment at each call, so its children see the
 * sandbox too, and a TempDir made later lies inside it.
 */
#include "tests/support/testenv.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace nwtest {
namespace {

std::filesystem::path fromEnv(const char* name, const std::filesystem::path& fallback) {
  const char* value = std::getenv(name);
  // A variable set to an empty text counts as unset.
  return value && *value ? std::filesystem::path(value) : fallback;
}

std::filesystem::path makeTempFolder(const char* prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
  // mkdtemp replaces the X's in place, so pattern then holds the real folder name.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
  return pattern;
}

// Points the settings roots of the process at a private folder before any test runs.
struct Sandbox {
  std::filesystem::path root;
  Sandbox() {
    // Must come before TMPDIR is changed below, since the temporary folder is looked up through
    // that variable.
    root = makeTempFolder("nwtest-");
    for (const char* sub : {"machine", "config", "data", "home", "tmp"})
      std::filesystem::create_directories(root / sub);
    ::setenv("NORMWRIGHT_MACHINE_DIR", (root / "machine").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    ::setenv("HOME", (root / "home").c_str(), 1);
    // Fixed Windows paths map into the temporary folder; a private one keeps parallel test
    // processes from writing the same files.
    ::setenv("TMPDIR", (root / "tmp").c_str(), 1);
    ::setenv("NW_TEST", "1", 1);
  }
  ~Sandbox() {
    std::error_code ignored;
    // The error_code form keeps a failed removal from throwing out of a destructor.
    std::filesystem::remove_all(root, ignored);
  }
};

Sandbox& sandbox() {
  static Sandbox instance;
  return instance;
}


}  // namespace

std::filesystem::path sourceDir() { return fromEnv("NW_SOURCE_DIR", NW_DEFAULT_SOURCE_DIR); }
std::filesystem::path binDir() { return fromEnv("NW_BIN_DIR", NW_DEFAULT_BIN_DIR); }
std::filesystem::path corpusDir() { return fromEnv("NW_CORPUS_DIR", NW_DEFAULT_CORPUS_DIR); }
std::filesystem::path sandboxDir() { return sandbox().root; }
void enterSandbox() { sandbox(); }

TempDir::TempDir() : path_(makeTempFolder("nwtmp-")) {}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

// Runs a program without a shell or PATH search, feeds it the input, collects both outputs and
// waits for its end. Throws when it cannot be started; a failing program is reported through
// exitCode.
RunResult runProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                     const std::vector<std::string>& env, const std::string& input) {
  int outPipe[2], errPipe[2], inPipe[2];
  // Close-on-exec leaves the child only the copies made by dup2 below. If it inherited inPipe[1]
  // as well, it would never see the end of its own input.
  if (::pipe2(outPipe, O_CLOEXEC) || ::pipe2(errPipe, O_CLOEXEC) || ::pipe2(inPipe, O_CLOEXEC))
    throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, inPipe[0], 0);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);

  std::vector<std::string> argStore{program.string()};
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers reach into argStore's strings, so argStore must not change until the spawn is
  // done.
  for (auto& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);

  // An extra entry replaces the inherited one of its name (getenv takes the first match).
  const auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
  std::vector<std::string> envStore;
  for (char** e = environ; *e; ++e) {
    const std::string entry(*e);
    const bool replaced = std::any_of(env.begin(), env.end(),
                                      [&](const std::string& extra) { return nameOf(extra) == nameOf(entry); });
    if (!replaced) envStore.push_back(entry);
  }
  envStore.insert(envStore.end(), env.begin(), env.end());
  std::vector<char*> envp;
  for (auto& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);

  pid_t pid;
  const int rc = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  // The parent then closes the child's pipe ends; while it held a write end, the read loop below
  // would never meet end of file.
  posix_spawn_file_actions_destroy(&actions);
  ::close(inPipe[0]);
  ::close(outPipe[1]);
  ::close(errPipe[1]);
  if (rc != 0) {
    ::close(inPipe[1]);
    ::close(outPipe[0]);
    ::close(errPipe[0]);
    throw std::runtime_error("cannot start " + program.string());
  }
  if (!input.empty()) {
    [[maybe_unused]] auto written = ::write(inPipe[1], input.data(), input.size());
  }
  ::close(inPipe[1]);

  RunResult result;
  // Read both pipes without letting either fill up.
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open = 2;
  // Ends once both pipes are closed by every holder, so a background process that inherited them
  // keeps this call waiting after the program itself has exited.
  while (open > 0) {
    if (::poll(fds, 2, -1) < 0) break;
    for (int i = 0; i < 2; ++i) {
      // A finished pipe has fd -1, which poll skips. POLLHUP counts too, because a closed and
      // drained pipe may report only that, and the read of 0 bytes is what retires it.
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      char buffer[4096];
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
      } else {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A program ended by a signal gets the shell's convention: signal 9 gives 137.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

RunResult runPython(const std::filesystem::path& script, const std::vector<std::string>& args) {
  std::vector<std::string> all{script.string()};
  all.insert(all.end(), args.begin(), args.end());
  return runProgram("/usr/bin/python3", all);
}

std::vector<std::string> namesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  // Directory order is unspecified; sorting lets tests compare the list directly.
  std::sort(names.begin(), names.end());
  return names;
}

// A file that cannot be opened reads as an empty text, the same as an empty file.
std::string readText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Replaces existing content; the parent folder must already exist.
void writeText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// Little-endian with its byte order mark: "A" becomes FF FE 41 00. Appending a zero byte is right
// only for ASCII.
std::string asUtf16(const std::string& ascii) {
  std::string wide = "\xFF\xFE";
  for (const char c : ascii) wide += std::string{c, '\0'};
  return wide;
}

const EditorSavedForm kEditorSavedForms[2] = {
    {"UTF-8 with its mark", [](const std::string& ascii) { return "\xEF\xBB\xBF" + ascii; }},
    {"UTF-16", asUtf16},
};

// Waits until no other holder has the lock. flock belongs to the open file, so two FileLocks on
// one path exclude each other even within a process, and close-on-exec keeps spawned programs from
// holding it on.
FileLock::FileLock(const std::filesystem::path& path) {
  std::filesystem::create_directories(path.parent_path());
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0 || ::flock(fd_, LOCK_EX) != 0) {
    // The destructor does not run when the constructor throws, so the descriptor is closed here.
    if (fd_ >= 0) ::close(fd_);
    throw std::runtime_error("cannot lock " + path.string());
  }
}

// Closing releases the lock. The file stays, since removing it would let a newcomer lock a fresh
// file while others wait on the old one.
FileLock::~FileLock() { ::close(fd_); }

}  // namespace nwtest
