// Shared helpers of the test suite.
//
// Every test process runs with its registry roots, XDG folders and HOME pointed into a fresh
// temporary folder (set up by the suite's main before any test), so no test reads or writes the
// user's real settings. Paths to the source tree, the built binaries and the drawing corpus are
// those of the build, unless NW_SOURCE_DIR, NW_BIN_DIR or NW_CORPUS_DIR say otherwise.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace nwtest {

std::filesystem::path sourceDir();  // the repository
std::filesystem::path binDir();     // nwhost, the plug-in and the libraries
std::filesystem::path corpusDir();  // real drawings of several CAD programs
std::filesystem::path sandboxDir(); // this process's private folder (settings, HOME)
void enterSandbox();                // points the settings roots at the private folder

// A temporary folder removed with its content when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// Result of a program run to its end.
struct RunResult {
  int exitCode = -1;  // the exit status, or 128 + signal number
  std::string out;
  std::string err;
};

// Runs a program with arguments (no shell) and optional extra environment entries
// ("NAME=value", each replacing the inherited entry of its name); stdin is /dev/null unless
// input is given.
RunResult runProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                     const std::vector<std::string>& env = {}, const std::string& input = {});

// Runs a check script with Debian's /usr/bin/python3 (which has ezdxf and openpyxl).
RunResult runPython(const std::filesystem::path& script, const std::vector<std::string>& args);

std::string readText(const std::filesystem::path& path);
void writeText(const std::filesystem::path& path, const std::string& text);
// An ASCII text as UTF-16 (little-endian, with its byte-order mark), as Windows editors save it.
std::string asUtf16(const std::string& ascii);
// The forms a Windows text editor saves an ASCII file in besides its own: UTF-8 with a
// byte-order mark, and UTF-16.
struct EditorSavedForm {
  const char* name;
  std::string (*saved)(const std::string& ascii);
};
extern const EditorSavedForm kEditorSavedForms[2];
// The names of what a folder holds, sorted (to see what a run left behind).
std::vector<std::string> namesIn(const std::filesystem::path& folder);

// An exclusive lock on `path` (made, with its folder, when missing), held while the object
// lives: two test runs of one build (two CTest processes) take turns on what they share.
// Throws std::runtime_error when the lock cannot be taken.
class FileLock {
 public:
  explicit FileLock(const std::filesystem::path& path);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace nwtest
