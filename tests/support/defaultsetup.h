// The embedded default set-up as a user gets it, for end-to-end tests.
//
// DefaultSetup runs scripts/prepare-default.sh as shipped into a fresh temporary work folder
// with the build's binaries, and runs nwhost inside it with the environment the set-up wrote
// (WORK/environment: the registry roots and the home folder inside the work folder), the one
// WORK/nwhost and scripts/main-job.sh use, so a test drives the host exactly as a person would
// after ./run.sh. The folder and everything the host wrote into it go with the object. One thing
// is added: a copy of the demo block library of its own along the support path (WORK/support),
// as the installed one is shared by all test processes.
//   newDrawing(name)    a new drawing from the host's metric template in WORK/in/
//   python(name, text, args)  a Python script (ezdxf at hand) saved as WORK/<name> and run
//   loginAnswers(user)  the login dialog's answers for a user whose login file the set-up wrote
//                       (registry/user/<user>-login: the login on line 1, the password on line 2)
//   allowRememberedPasswords(user)  the administrator lets the user remember the password
//   giveDrawingScale(drawing)  the drawing scale 50, allowed 25, given through the brand window
//   host(args, answers) writes the answers file (none when empty) and runs nwhost with args
//   standardsSql(sql)   runs SQL on the set-up's standards database (server/standards.db)
//   mainJob(args)       runs scripts/main-job.sh over this work folder with the build's binaries
//   host(args, answers, conditions) the same under harder conditions: extra environment entries
//                       (such as the platform's fault injection) and a limit on file sizes
//   writeFaults(limit)  those conditions for a write that fails: a full disk, a file-size limit
//   StandardsWriteHolder  another program holding the standards database's write lock
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/testenv.h"

namespace nwtest {

// What a host run meets besides its arguments.
struct HostConditions {
  std::vector<std::string> environment;  // "NAME=value" entries added to the set-up's
  std::uintmax_t fileSizeLimit = 0;      // RLIMIT_FSIZE in bytes (0: none); a write past it fails (EFBIG)
};

// The two ways a run's write fails that the tests put a flow through: a full disk, and a
// file-size limit of `sizeLimit` bytes; each with the cause the system names for it.
struct WriteFault {
  const char* name;
  HostConditions conditions;
  std::string cause;
};
std::vector<WriteFault> writeFaults(std::uintmax_t sizeLimit);

class DefaultSetup {
 public:
  DefaultSetup();  // prepares the work folder; a failing set-up fails the test with its output
  // The same in a work folder of that name (inside a temporary folder), as a user may name it.
  explicit DefaultSetup(const std::string& folderName);

  const std::filesystem::path& work() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  // The environment entries nwhost runs with inside this set-up ("NAME=value", WORK/environment).
  std::vector<std::string> environment() const;

  // The login dialog's answers (window 4000) for the user of registry/user/<user>-login.
  std::string loginAnswers(const std::string& user = "demo") const;
  // The same answers with another password typed.
  static std::string loginAnswers(const std::string& login, const std::string& password);
  // The password of registry/user/<user>-login.
  std::string password(const std::string& user) const;
  // The administrator allows the user to remember the password (the User Manager's
  // Administration page; saving asks for the administrator's login again). A failure fails
  // the test.
  void allowRememberedPasswords(const std::string& user) const;
  // Gives the drawing the drawing scale 50 and the allowed scale 25 through the Brand Drawing
  // File window (Brand, the scales, Apply) and removes the brand again, so the drawing keeps its
  // scale object unbranded; saved over itself. A failure fails the test.
  void giveDrawingScale(const std::filesystem::path& drawing) const;
  // The administrator memorises the layers, linetypes and styles of `source` into the standard
  // (the Feature Table Manager's Memorize Layers, Linetypes & Styles), keeping what it holds. A
  // failure fails the test.
  void memoriseStandardFrom(const std::filesystem::path& source) const;

  // Copies a corpus drawing into in/ (writable) and returns the copy's path.
  std::filesystem::path corpusCopy(const std::string& name) const;
  // A new drawing from the host's metric template, in/<name> (writable); its path.
  std::filesystem::path newDrawing(const std::string& name) const;
  // Saves the script text as <name> in the work folder and runs it with Debian's Python (which
  // has ezdxf) and args; its result.
  RunResult python(const std::string& name, const std::string& text, const std::vector<std::string>& args) const;

  // Runs nwhost with args; a non-empty answers text is written to a file and given as --answers.
  RunResult host(std::vector<std::string> args, const std::string& answers = {},
                 const HostConditions& conditions = {}) const;
  // In a child process that is to become nwhost (as host() runs it, on pipes or a terminal the
  // caller set up): takes the set-up's environment and work folder and executes nwhost with
  // args; exits 126 or 127 when it cannot.
  [[noreturn]] void execHost(const std::vector<std::string>& args) const;

  // Runs statements on the standards database with sqlite3 (a failure fails the test); the
  // output of the statements.
  std::string standardsSql(const std::string& sql) const;
  // Runs scripts/main-job.sh BIN_DIR WORK_DIR args (options, drawings and folders).
  RunResult mainJob(const std::vector<std::string>& args) const;

  // Runs scripts/prepare-default.sh over the work folder again (it must change nothing).
  RunResult prepareAgain() const;

 private:
  TempDir work_;
  std::filesystem::path path_;  // the work folder: work_ or a folder inside it
};

// Another program (python's sqlite3) holding the write lock of the set-up's standards database
// in an open transaction (BEGIN IMMEDIATE) from construction until the object goes; readers
// still read. A lock that was not taken fails the test.
class StandardsWriteHolder {
 public:
  explicit StandardsWriteHolder(const DefaultSetup& setup);
  ~StandardsWriteHolder();
  StandardsWriteHolder(const StandardsWriteHolder&) = delete;
  StandardsWriteHolder& operator=(const StandardsWriteHolder&) = delete;
  // Whether the program still holds the lock (it has not ended).
  bool holding() const;

 private:
  pid_t holder_ = -1;
};

}  // namespace nwtest
