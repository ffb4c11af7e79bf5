#include "tests/support/pgserver.h"

#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>
#include <random>
#include <sstream>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "tests/support/testenv.h"

namespace nwtest {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSetpriv = "/usr/bin/setpriv";

// The folder holding initdb and pg_ctl: the newest /usr/lib/postgresql/<n>/bin, else PATH.
std::optional<fs::path> findServerBin() {
  std::vector<std::pair<int, fs::path>> versions;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec)) {
    const fs::path bin = entry.path() / "bin";
    const std::string name = entry.path().filename().string();
    if (fs::exists(bin / "initdb") && fs::exists(bin / "pg_ctl") && !name.empty() &&
        std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
      versions.emplace_back(std::atoi(name.c_str()), bin);
  }
  // Pairs compare by the number first, so 15 beats 9, which a comparison of the names would turn
  // round.
  if (!versions.empty()) return std::max_element(versions.begin(), versions.end())->second;
  const char* path = std::getenv("PATH");
  std::string list = path ? path : "";
  for (std::size_t start = 0; start <= list.size();) {
    // A missing colon gives npos, which min turns into the list's end. For "/a:/b" the entries are
    // cut at 2 and 5, then start becomes 6 and the loop ends.
    const std::size_t end = std::min(list.find(':', start), list.size());
    const fs::path dir = list.substr(start, end - start);
    if (!dir.empty() && ::access((dir / "initdb").c_str(), X_OK) == 0 && ::access((dir / "pg_ctl").c_str(), X_OK) == 0)
      return dir;
    start = end + 1;
  }
  return std::nullopt;
}

bool runningAsRoot() { return ::geteuid() == 0; }

// A server program run as the server's owner: the postgres user when we are root.
RunResult runServerProgram(const fs::path& program, std::vector<std::string> args) {
  // PostgreSQL's server programs refuse to run as root, so root goes through setpriv, where --
  // keeps it from reading the program's options as its own.
  if (!runningAsRoot()) return runProgram(program, args, {"LC_ALL=C"});
  std::vector<std::string> wrapped = {"--reuid=postgres", "--regid=postgres", "--clear-groups", "--", program.string()};
  wrapped.insert(wrapped.end(), args.begin(), args.end());
  return runProgram(kSetpriv, wrapped, {"LC_ALL=C"});
}

fs::path clientProgram(const fs::path& serverBin, const char* name) {
  if (::access((serverBin / name).c_str(), X_OK) == 0) return serverBin / name;
  return fs::path("/usr/bin") / name;
}

std::string describe(const RunResult& r) { return "exit " + std::to_string(r.exitCode) + ": " + r.err + r.out; }

// /tmp, not $TMPDIR: the server user must reach the folder, and the socket path must stay short.
constexpr const char* kFolderPrefix = "/tmp/nwpg-";

fs::path newServerFolder() {
  std::string pattern = std::string(kFolderPrefix) + "XXXXXX";
  // mkdtemp fills in the X's within pattern itself and makes the folder accessible to its owner
  // alone, which is why start() must chown it for the postgres user.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create the PostgreSQL folder");
  return pattern;
}

// The server folder a state file names; empty when it names none of ours (a file from
// elsewhere never makes us remove a folder).
fs::path folderNamedIn(const fs::path& stateFile) {
  std::string text = readText(stateFile);
  text = text.substr(0, text.find('\n'));
  // The rest after the prefix must hold no slash: /tmp/nwpg-ab12cd passes, /tmp/nwpg-x/../y does
  // not.
  if (text.rfind(kFolderPrefix, 0) != 0 || text.find('/', std::char_traits<char>::length(kFolderPrefix)) != std::string::npos)
    return {};
  return text;
}

// The test runs (the CTest processes, parents of the fixture's steps) a state file names after
// its folder, one a line, leaving out those that have ended.
std::vector<pid_t> liveRunsNamedIn(const fs::path& stateFile) {
  std::vector<pid_t> runs;
  if (!fs::exists(stateFile)) return runs;
  std::istringstream lines(readText(stateFile));
  std::string line;
  std::getline(lines, line);
  while (std::getline(lines, line)) {
    const pid_t run = static_cast<pid_t>(std::atol(line.c_str()));
    // Signal 0 only probes: EPERM means the process exists under another user. The lower bound
    // drops lines that are no number, which atol reads as 0, and 0 would address the caller's own
    // process group.
    if (run > 1 && (::kill(run, 0) == 0 || errno == EPERM)) runs.push_back(run);
  }
  return runs;
}

void writeState(const fs::path& stateFile, const fs::path& folder, const std::vector<pid_t>& runs) {
  std::string text = folder.string() + "\n";
  for (const pid_t run : runs) text += std::to_string(run) + "\n";
  // Written beside the file and renamed over it, as shared() reads the state without the lock and
  // must not meet half a file.
  const fs::path written = stateFile.string() + ".new";
  writeText(written, text);
  fs::rename(written, stateFile);
}

// The process id separates test processes on one server, the counter the databases within a
// process, and the random part a reused process id, as in nwtest_4711_1_0a1b2c3d.
std::string uniqueDatabaseName() {
  static std::atomic<int> counter{0};
  char random[9];
  std::snprintf(random, sizeof random, "%08x", static_cast<unsigned>(std::random_device{}()));
  return "nwtest_" + std::to_string(::getpid()) + "_" + std::to_string(++counter) + "_" + random;
}

}  // namespace

std::optional<std::string> pgUnavailableReason() {
  if (!findServerBin()) return "the PostgreSQL server programs (initdb, pg_ctl) are not installed";
  if (runningAsRoot() && !::getpwnam("postgres"))
    return "running as root and there is no 'postgres' user to run the server as";
  if (runningAsRoot() && ::access(kSetpriv, X_OK) != 0) return "running as root and setpriv is missing";
  return std::nullopt;
}

const PostgresServer& PostgresServer::shared() {
  // Built on first use and kept until the process exits, when an owned server is stopped. If the
  // lambda throws, the static stays unset and the next call tries again.
  static const std::unique_ptr<PostgresServer> server = []() -> std::unique_ptr<PostgresServer> {
    if (const auto reason = pgUnavailableReason()) throw std::runtime_error("no PostgreSQL server: " + *reason);
    const char* stateFile = std::getenv("NW_TEST_PGSERVER");
    if (stateFile == nullptr || *stateFile == '\0') {
      std::unique_ptr<PostgresServer> own(new PostgresServer(true));
      own->start();
      return own;
    }
    const fs::path folder = fs::exists(stateFile) ? folderNamedIn(stateFile) : fs::path();
    if (folder.empty() || !fs::exists(folder / (".s.PGSQL." + std::to_string(port()))))
      throw std::runtime_error(std::string("the test run's PostgreSQL server is not running (") + stateFile +
                               "): the fixture test PostgresServer.Start starts it");
    return std::unique_ptr<PostgresServer>(new PostgresServer(folder));
  }();
  return *server;
}

void PostgresServer::startForRun(const fs::path& stateFile) {
  const FileLock lock(stateFile.string() + ".lock");  // two runs of one build share the state file
  std::vector<pid_t> runs = liveRunsNamedIn(stateFile);
  const fs::path folder = fs::exists(stateFile) ? folderNamedIn(stateFile) : fs::path();
  // Another run of this build still using its server: this run joins it.
  if (!runs.empty() && !folder.empty() && fs::exists(folder / (".s.PGSQL." + std::to_string(port())))) {
    // The fixture step ends soon after this, so its parent, the CTest process, is recorded as the
    // user of the server.
    runs.push_back(::getppid());
    writeState(stateFile, folder, runs);
    return;
  }
  // No live run uses the recorded server, or its socket is gone, so it is removed before a new one
  // is made.
  stopNamedIn(stateFile);
  PostgresServer server(true);
  // Named before it starts, so that a run killed during the start leaves a server the next
  // start finds.
  writeState(stateFile, server.folder_, {::getppid()});
  try {
    server.start();
  } catch (...) {
    fs::remove(stateFile);
    throw;
  }
  // Given up only after a successful start: from here the destructor leaves the server running for
  // the tests.
  server.owned_ = false;
}

void PostgresServer::stopForRun(const fs::path& stateFile) {
  const FileLock lock(stateFile.string() + ".lock");  // two runs of one build share the state file
  std::vector<pid_t> runs = liveRunsNamedIn(stateFile);
  std::erase(runs, ::getppid());
  if (!runs.empty()) {
    writeState(stateFile, folderNamedIn(stateFile), runs);
    return;
  }
  stopNamedIn(stateFile);
}

void PostgresServer::stopNamedIn(const fs::path& stateFile) {
  if (!fs::exists(stateFile)) return;
  if (const fs::path folder = folderNamedIn(stateFile); !folder.empty() && fs::exists(folder)) {
    // A temporary owner: its destructor, at the end of this block, stops the server and removes
    // the folder. The state file goes afterwards, so an interruption in between still leaves the
    // folder on record.
    PostgresServer left(folder);
    left.owned_ = true;
    left.running_ = fs::exists(folder / "data" / "postmaster.pid");
  }
  fs::remove(stateFile);
}

PostgresServer::PostgresServer(bool owned) : folder_(newServerFolder()), owned_(owned) {
  bin_ = findServerBin().value_or(fs::path());
}

PostgresServer::PostgresServer(fs::path folder) : folder_(std::move(folder)) {
  bin_ = findServerBin().value_or(fs::path());
}

PostgresServer::~PostgresServer() {
  if (owned_) stop();
}

void PostgresServer::start() {
  if (runningAsRoot()) {
    const passwd* owner = ::getpwnam("postgres");
    if (!owner || ::chown(folder_.c_str(), owner->pw_uid, owner->pw_gid) != 0)
      throw std::runtime_error("cannot hand " + folder_.string() + " to the postgres user");
  }
  const fs::path data = folder_ / "data";
  const RunResult init = runServerProgram(bin_ / "initdb", {"-D", data.string(), "-U", user(), "-A", "trust", "-E", "UTF8",
                                                             "--locale=C", "--no-sync", "--no-instructions"});
  if (init.exitCode != 0) throw std::runtime_error("initdb failed, " + describe(init));
  const std::string settings =
      "\n# throw-away test server: local socket only\n"
      "listen_addresses = ''\n"
      "unix_socket_directories = '" + folder_.string() + "'\n"
      "port = " + std::to_string(port()) + "\n"
      "fsync = off\nsynchronous_commit = off\nfull_page_writes = off\n";
  const fs::path conf = data / "postgresql.conf";
  // Appended at the end, because PostgreSQL takes the last value when a setting occurs twice.
  writeText(conf, readText(conf) + settings);
  // Set before pg_ctl runs, so that after a start that fails or times out halfway the destructor
  // still tries to stop the server.
  running_ = true;
  const RunResult started =
      runServerProgram(bin_ / "pg_ctl", {"-D", data.string(), "-l", (folder_ / "server.log").string(), "-w", "-t", "60", "start"});
  if (started.exitCode != 0)
    throw std::runtime_error("pg_ctl start failed, " + describe(started) + "\n" + readText(folder_ / "server.log"));
}

void PostgresServer::stop() {
  if (running_ && !bin_.empty()) {
    // A server that is no longer running makes pg_ctl fail; the folder goes all the same.
    runServerProgram(bin_ / "pg_ctl", {"-D", (folder_ / "data").string(), "-m", "immediate", "-w", "stop"});
    running_ = false;
  }
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

std::string PostgresServer::psql(const std::string& database, const std::string& sql) const {
  // A folder as -h selects the Unix socket in it. -A and -t leave bare values, so SELECT 1 returns
  // "1" and a newline; -X keeps a user's psqlrc out.
  const RunResult r = runProgram(clientProgram(bin_, "psql"), {"-X", "-q", "-A", "-t", "-v", "ON_ERROR_STOP=1", "-h",
                                                               folder_.string(), "-p", std::to_string(port()), "-U", user(),
                                                               "-d", database, "-c", sql});
  if (r.exitCode != 0) throw std::runtime_error("psql failed, " + describe(r));
  return r.out;
}

PostgresDatabase::PostgresDatabase() : server_(PostgresServer::shared()), name_(uniqueDatabaseName()) {
  server_.psql("postgres", "CREATE DATABASE \"" + name_ + "\"");
}

PostgresDatabase::~PostgresDatabase() {
  try {
    // FORCE ends sessions still connected, which would otherwise make the drop fail.
    server_.psql("postgres", "DROP DATABASE IF EXISTS \"" + name_ + "\" WITH (FORCE)");
  } catch (const std::exception&) {
    // The server went first (a test run ending); nothing is left to drop.
  }
}

std::string PostgresDatabase::odbcConnectString() const {
  // No password is given, as initdb set up trust authentication; the folder as server name leads
  // to the socket.
  return "DRIVER={PostgreSQL Unicode};Servername=" + server_.socketDir().string() +
         ";Port=" + std::to_string(PostgresServer::port()) + ";Database=" + name_ + ";UID=" + PostgresServer::user() + ";";
}

}  // namespace nwtest
