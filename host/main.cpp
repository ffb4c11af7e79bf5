// nwhost: the CAD host program that loads the Normwright plug-in.
#include <cstdio>
#include <exception>
#include <stdexcept>

#include "host/host.h"
#include "host/hostoptions.h"
#include "platform/win/faulthandler.h"

int main(int argc, char** argv) {
  // A fault prints a crash report and ends the process; it is never resumed.
  nw::installFaultHandler();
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
