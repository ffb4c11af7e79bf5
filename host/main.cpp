// nwhost: the CAD host program that loads the Normwright plug-in.
#include <csignal>
#include <cstdio>
#include <exception>
#include <stdexcept>

#include "host/host.h"
#include "host/hostoptions.h"
#include "platform/win/faulthandler.h"

int main(int argc, char** argv) {
  // A fault prints a crash report and ends the process; it is never resumed.
  nw::installFaultHandler();
  // A file-size limit or a closed output pipe makes the write fail (EFBIG, EPIPE), and that
  // failure is reported as any other, instead of ending the process by a signal.
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
  nwhost::HostOptions options;
  try {
    options = nwhost::parseHostOptions(argc, argv);
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "nwhost: %s\n", e.what());
    return 2;
  }
  if (options.help) {
    std::fputs(nwhost::hostUsage().c_str(), stdout);
    return 0;
  }
  try {
    return nwhost::runHostSession(options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "nwhost: %s\n", e.what());
    return 1;
  }
}
