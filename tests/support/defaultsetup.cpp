/*
 * Prepares a work folder with the shipped script, then runs nwhost, Python, SQL and the main job
 * over it. The constructor does the preparing; host() and execHost() read the environment file
 * that the script wrote, so they work only on a prepared folder. Methods that operate dialogs
 * build an answers text, which begins with a login, and hand it to host(). Checks here use EXPECT,
 * so a failed step marks the test as failed while the code goes on. StandardsWriteHolder keeps a
 * second process with an open transaction on the same database.
 */
#include "tests/support/defaultsetup.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <utility>

namespace nwtest {

namespace {
RunResult prepare(const std::filesystem::path& work) {
  return runProgram("/bin/bash", {(sourceDir() / "scripts/prepare-default.sh").string(), work.string(),
                                  binDir().string()});
}

// The demo block library, which the demo standard's valves come from, is found in the host's
// install folder (bin/Support), which every test process shares; and the system reads a library
// unshared where it compares or checks a block, so such a read in one test failed another
// test's read of it at that moment. Each set-up finds a copy of its own first: WORK/support on
// its support path (the host profile's "ACAD" setting, in the registry's value-file form).
void GiveOwnSupportFolder(const std::filesystem::path& work) {
  const auto support = work / "support";
  std::filesystem::create_directories(support);
  std::filesystem::copy_file(binDir() / "Support/DemoBlocks.dxf", support / "DemoBlocks.dxf");
  const auto general = work / "registry/user/normwright/Software/Normwright/Host/Profiles/<<Unnamed Profile>>/General";
  std::filesystem::create_directories(general);
  writeText(general / ".values", "REG_SZ\tACAD\t" + support.string() + "\n");
  // Private, as the host keeps every settings file of the user.
  using std::filesystem::perms;
  // Without perm_options the call replaces the mode, so the file ends as 0600 whatever the umask
  // gave it.
  std::filesystem::permissions(general / ".values", perms::owner_read | perms::owner_write);
}
}  // namespace

DefaultSetup::DefaultSetup() : DefaultSetup(std::string()) {}

// An empty name makes the temporary folder itself the work folder; "my work" gives a folder of
// that name inside it. path_ is built from work_, so work_ must stay declared before it.
DefaultSetup::DefaultSetup(const std::string& folderName)
    : path_(folderName.empty() ? work_.path() : work_.path() / folderName) {
  const RunResult prepared = prepare(work());
  EXPECT_EQ(prepared.exitCode, 0) << prepared.out << prepared.err;
  std::filesystem::create_directories(work() / "in");
  GiveOwnSupportFolder(work());
}

// The first fault works through the environment and leaves the limit at 0, so host() starts nwhost
// directly; the second sets the limit and goes through prlimit. sizeLimit must be above 0, as
// host() takes 0 for no limit.
std::vector<WriteFault> writeFaults(std::uintmax_t sizeLimit) {
  return {{"full disk", {{"NW_TEST_DISK_FREE=0"}}, "No space left on device"},
          {"file-size limit", {{}, sizeLimit}, "File too large"}};
}

std::vector<std::string> DefaultSetup::environment() const {
  std::istringstream lines(readText(work() / "environment"));
  std::vector<std::string> entries;
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) entries.push_back(line);
  EXPECT_FALSE(entries.empty()) << "the set-up wrote no environment";
  return entries;
}

namespace {
// The login and the password of registry/user/<user>-login.
std::pair<std::string, std::string> loginFile(const std::filesystem::path& work, const std::string& user) {
  std::istringstream login(readText(work / "registry/user" / (user + "-login")));
  std::string name, password;
  std::getline(login, name);
  std::getline(login, password);
  EXPECT_FALSE(name.empty()) << "no login file for " << user;
  return {name, password};
}
}  // namespace

std::string DefaultSetup::loginAnswers(const std::string& user) const {
  const auto [name, password] = loginFile(work(), user);
  return loginAnswers(name, password);
}

std::string DefaultSetup::loginAnswers(const std::string& login, const std::string& password) {
  return "window 4000\nset 4000 \"" + login + "\"\nset 4001 \"" + password +
         "\"\nselect 4006 \"Standards\"\nclick IDOK\n";
}

std::string DefaultSetup::password(const std::string& user) const { return loginFile(work(), user).second; }

void DefaultSetup::allowRememberedPasswords(const std::string& user) const {
  const RunResult granted = host({"-c", "QVSDBCONNECT", "-c", "QVSDBUSERS"},
                                 loginAnswers("admin") + "window 4002\nselect 4014 \"" + user +
                                     "\"\nselect 4091 1\nwindow 4030\ncheck 4095\nwindow 4002\nclick 4008\n" +
                                     loginAnswers("admin"));
  EXPECT_EQ(granted.exitCode, 0) << granted.out << granted.err;
}

void DefaultSetup::giveDrawingScale(const std::filesystem::path& drawing) const {
  // --save-as names the drawing's own folder, which is how the result replaces the drawing; the
  // file must therefore be writable, as corpusCopy() and newDrawing() leave theirs.
  const RunResult given = host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "QVSBRAND", "--save-as",
                                drawing.parent_path().string()},
                               loginAnswers("admin") +
                                   "window 4091\nclick 4191\nmsgbox yes \"Place a brand\"\nset 4175 \"50\"\n"
                                   "set 4197 \"25\"\nclick 4154\nclick 4179\nmsgbox yes \"Replace the brand\"\n"
                                   "click 4191\nmsgbox yes \"remove the brand\"\nclick IDOK\n");
  EXPECT_EQ(given.exitCode, 0) << given.out << given.err;
}

void DefaultSetup::memoriseStandardFrom(const std::filesystem::path& source) const {
  // Answering no to "Erase all" is what keeps the standard's present contents beside the memorised
  // ones.
  const RunResult memorised = host({"-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                                   loginAnswers("admin") + "window 4003\ncommand 4946\nfile \"" + source.string() +
                                       "\"\nmsgbox no \"Erase all\"\nwindow 4940\nclick IDOK\nwindow 4003\nclick IDCANCEL\n");
  EXPECT_EQ(memorised.exitCode, 0) << memorised.out << memorised.err;
}

namespace {
// Copies a drawing into the work folder's in/ as `name`, writable, and returns the copy's path.
std::filesystem::path WritableCopy(const std::filesystem::path& work, const std::filesystem::path& drawing,
                                   const std::string& name) {
  const auto copy = work / "in" / name;
  std::filesystem::copy_file(drawing, copy, std::filesystem::copy_options::overwrite_existing);
  // copy_file carries the source's permissions over, so a read-only original would otherwise give
  // a read-only copy.
  std::filesystem::permissions(copy, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
  return copy;
}
}  // namespace

std::filesystem::path DefaultSetup::corpusCopy(const std::string& name) const {
  // Only the last part of the name is kept: "sub/a.dxf" is read from the corpus's sub folder and
  // lands as in/a.dxf, replacing a copy already there.
  return WritableCopy(work(), corpusDir() / name, std::filesystem::path(name).filename().string());
}

std::filesystem::path DefaultSetup::newDrawing(const std::string& name) const {
  return WritableCopy(work(), binDir() / "Template/acadiso.dxf", name);
}

RunResult DefaultSetup::python(const std::string& name, const std::string& text,
                              const std::vector<std::string>& args) const {
  const auto script = work() / name;
  writeText(script, text);
  return runPython(script, args);
}

RunResult DefaultSetup::host(std::vector<std::string> args, const std::string& answers,
                             const HostConditions& conditions) const {
  if (!answers.empty()) {
    // The counter is shared by all objects in the process and atomic, so each run has its own
    // answers file, the first being answers-1.txt.
    static std::atomic<int> counter{0};
    const auto file = work() / ("answers-" + std::to_string(++counter) + ".txt");
    writeText(file, answers);
    args.insert(args.begin(), {"--answers", file.string()});
  }
  std::vector<std::string> env = environment();
  env.insert(env.end(), conditions.environment.begin(), conditions.environment.end());
  if (conditions.fileSizeLimit == 0) return runProgram(binDir() / "nwhost", args, env);
  // prlimit sets the limit in bytes and runs the host; SIGXFSZ is ignored first (an ignored
  // signal stays ignored across exec), so a write past the limit fails instead of killing it.
  args.insert(args.begin(), {"-c", "trap '' XFSZ; exec prlimit --fsize=" + std::to_string(conditions.fileSizeLimit) +
                                       " \"$0\" \"$@\"",
                             (binDir() / "nwhost").string()});
  return runProgram("/bin/bash", args, env);
}

void DefaultSetup::execHost(const std::vector<std::string>& args) const {
  std::vector<std::string> env = environment();
  // putenv stores the pointer, not a copy, so env must outlive the exec; it does, as this function
  // never returns.
  for (std::string& entry : env) ::putenv(entry.data());
  if (::chdir(work().c_str()) != 0) ::_exit(126);
  std::vector<std::string> argv{(binDir() / "nwhost").string()};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> pointers;
  // Taken only when argv is complete, since a growing vector would move its strings and leave the
  // pointers dangling.
  for (std::string& arg : argv) pointers.push_back(arg.data());
  pointers.push_back(nullptr);
  ::execv(pointers[0], pointers.data());
  ::_exit(127);
}

std::string DefaultSetup::standardsSql(const std::string& sql) const {
  const RunResult run = runProgram("/usr/bin/sqlite3", {(work() / "server/standards.db").string(), sql});
  EXPECT_EQ(run.exitCode, 0) << sql << "\n" << run.err;
  return run.out;
}

RunResult DefaultSetup::mainJob(const std::vector<std::string>& args) const {
  std::vector<std::string> all = {(sourceDir() / "scripts/main-job.sh").string(), binDir().string(), work().string()};
  all.insert(all.end(), args.begin(), args.end());
  return runProgram("/bin/bash", all);
}

RunResult DefaultSetup::prepareAgain() const { return prepare(work()); }

// The child creates the file named held only after its transaction has the lock, so the file's
// appearance tells the parent that the lock is taken.
StandardsWriteHolder::StandardsWriteHolder(const DefaultSetup& setup) {
  const std::filesystem::path database = setup / "server/standards.db";
  const std::filesystem::path held = setup / "held";
  holder_ = ::fork();
  if (holder_ == 0) {
    // isolation_level=None stops Python from managing transactions itself. The created table is
    // never committed, so it vanishes with the process; the sleep bounds the hold to 300 seconds.
    const std::string script =
        "import sqlite3, sys, time\n"
        "c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
        "c.execute('BEGIN IMMEDIATE'); c.execute('CREATE TABLE Holder (x)')\n"
        "open(sys.argv[2], 'w').close()\n"
        "time.sleep(300)\n";
    ::execl("/usr/bin/python3", "python3", "-c", script.c_str(), database.c_str(), held.c_str(), nullptr);
    ::_exit(127);
  }
  // Up to 600 waits of 10 ms, about 6 seconds; a failed fork also shows here, as no child creates
  // the file.
  for (int i = 0; i < 600 && !std::filesystem::exists(held); ++i) ::usleep(10000);
  EXPECT_TRUE(std::filesystem::exists(held)) << "the lock was not taken";
}

StandardsWriteHolder::~StandardsWriteHolder() {
  if (holder_ <= 0) return;
  ::kill(holder_, SIGKILL);
  int status = 0;
  ::waitpid(holder_, &status, 0);
}

bool StandardsWriteHolder::holding() const {
  int status = 0;
  // waitpid with WNOHANG gives 0 while the child runs. Once it has ended the call reaps it, and
  // later calls give -1, so the answer stays false.
  return holder_ > 0 && ::waitpid(holder_, &status, WNOHANG) == 0;
}

}  // namespace nwtest
