// nwtest_pgserver start|stop FILE: the two steps of the test run's PostgreSQL fixture
// (tests/support/pgserver.h). Where no server can run, start says why and succeeds: the tests
// that need one skip with the same reason.
#include <cstring>
#include <exception>
#include <iostream>

#include "tests/support/pgserver.h"

int main(int argc, char** argv) {
  const bool start = argc == 3 && std::strcmp(argv[1], "start") == 0;
  if (argc != 3 || (!start && std::strcmp(argv[1], "stop") != 0)) {
    std::cerr << "usage: nwtest_pgserver start|stop FILE\n";
    return 2;
  }
  try {
    if (!start) {
      nwtest::PostgresServer::stopForRun(argv[2]);
      return 0;
    }
    if (const auto reason = nwtest::pgUnavailableReason()) {
      nwtest::PostgresServer::stopForRun(argv[2]);
      std::cout << "no PostgreSQL server for this run: " << *reason << "\n";
      return 0;
    }
    nwtest::PostgresServer::startForRun(argv[2]);
    std::cout << "PostgreSQL server of this run started, named in " << argv[2] << "\n";
    return 0;
  } catch (const std::exception& error) {
    std::cerr << error.what() << "\n";
    return 1;
  }
}
