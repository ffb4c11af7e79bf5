// A throw-away PostgreSQL server for tests that need the shared-server database.
//
// PostgresServer::shared() starts one server per test process on first use (initdb and
// pg_ctl from /usr/lib/postgresql/<newest>/bin, else from PATH) in a fresh folder under /tmp,
// listening only on a Unix socket in that folder (listen_addresses = ''), with trust
// authentication for the local socket and a database "nwtest" owned by the user "nwtest". The
// server is stopped and its folder removed when the process exits. When the tests run as root
// the server programs run as the "postgres" system user (initdb refuses root), which then owns
// the folder.
// pgUnavailableReason() says why a server cannot be started here (no PostgreSQL programs, or
// root without a "postgres" user); tests GTEST_SKIP with that text. shared() throws
// std::runtime_error with the server's log when a start fails for any other reason.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace nwtest {

// Empty when a server can be started; otherwise a one-line reason.
std::optional<std::string> pgUnavailableReason();

class PostgresServer {
 public:
  static PostgresServer& shared();

  ~PostgresServer();
  PostgresServer(const PostgresServer&) = delete;
  PostgresServer& operator=(const PostgresServer&) = delete;

  const std::filesystem::path& socketDir() const { return folder_; }
  int port() const { return port_; }
  std::string database() const { return "nwtest"; }
  std::string user() const { return "nwtest"; }
  // "DRIVER={PostgreSQL Unicode};Servername=<socket folder>;Port=<port>;Database=nwtest;UID=nwtest;"
  std::string odbcConnectString() const;
  // Runs SQL through psql against the test database; returns psql's output, throws on failure.
  std::string psql(const std::string& sql) const;

 private:
  PostgresServer();
  void start();
  void stop();

  std::filesystem::path bin_;
  std::filesystem::path folder_;
  int port_ = 5432;
  bool running_ = false;
};

}  // namespace nwtest
