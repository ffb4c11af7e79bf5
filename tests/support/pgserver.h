// Throw-away PostgreSQL for the tests: one server per test run, an empty database per test.
//
// Under CTest the server belongs to the run: the fixture test PostgresServer.Start runs
// `nwtest_pgserver start FILE`, which starts it and writes its folder into FILE in the build
// tree; every test that needs it (named "*/postgres*" or "*.Postgres*", see cmake/NwCommon.cmake)
// requires that fixture and finds FILE through NW_TEST_PGSERVER; PostgresServer.Stop stops it
// after the last of them. Two CTest runs of one build at once share one server: FILE names the
// runs using it below its folder, the start of a later run joins it and each run's stop leaves
// it to the runs still named. A server left behind by a killed run (none of its runs alive) is
// stopped, and its folder removed, by the next start. A test binary run by hand (no
// NW_TEST_PGSERVER) starts a server of its own on first use and stops it at exit.
//
// A server (initdb and pg_ctl from /usr/lib/postgresql/<newest>/bin, else from PATH) lives in a
// fresh folder under /tmp, listens only on a Unix socket in that folder (listen_addresses = ''),
// trusts the local socket and has the superuser "nwtest". As root its programs run as the
// "postgres" system user (initdb refuses root), which then owns the folder.
//
// pgUnavailableReason() says why no server can run here (no PostgreSQL programs, or root without
// a "postgres" user); tests GTEST_SKIP with that text. Other failures throw std::runtime_error
// with the server's log.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace nwtest {

// Empty when a server can be started; otherwise a one-line reason.
std::optional<std::string> pgUnavailableReason();

class PostgresServer {
 public:
  // The server of this run (see above), started on first use when the process has none.
  static const PostgresServer& shared();
  // The fixture's two steps over the file naming the run's server.
  static void startForRun(const std::filesystem::path& stateFile);
  static void stopForRun(const std::filesystem::path& stateFile);

  ~PostgresServer();
  PostgresServer(const PostgresServer&) = delete;
  PostgresServer& operator=(const PostgresServer&) = delete;

  const std::filesystem::path& socketDir() const { return folder_; }
  static constexpr int port() { return 5432; }
  static std::string user() { return "nwtest"; }
  // Runs SQL through psql against a database; returns psql's output, throws on failure.
  std::string psql(const std::string& database, const std::string& sql) const;

 private:
  // A new server in a new folder; stopped by the destructor when `owned`.
  explicit PostgresServer(bool owned);
  // The running server of an existing folder, left running by the destructor.
  explicit PostgresServer(std::filesystem::path folder);
  void start();
  void stop();
  // Stops the server a state file names, if it runs, and removes its folder and the file.
  static void stopNamedIn(const std::filesystem::path& stateFile);

  std::filesystem::path bin_;
  std::filesystem::path folder_;
  bool owned_ = false;
  bool running_ = false;
};

// A database of the test's own on the shared server, created empty with a name no other test
// process uses and dropped, open connections and all, when the object goes.
class PostgresDatabase {
 public:
  PostgresDatabase();
  ~PostgresDatabase();
  PostgresDatabase(const PostgresDatabase&) = delete;
  PostgresDatabase& operator=(const PostgresDatabase&) = delete;

  const std::string& name() const { return name_; }
  // "DRIVER={PostgreSQL Unicode};Servername=<socket folder>;Port=<port>;Database=<name>;UID=nwtest;"
  std::string odbcConnectString() const;
  std::string psql(const std::string& sql) const { return server_.psql(name_, sql); }

 private:
  const PostgresServer& server_;
  std::string name_;
};

}  // namespace nwtest
