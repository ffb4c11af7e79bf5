// procprobe NAME: exit code 1 when a running process's executable has the base name NAME
// (ignoring case), 0 otherwise. Prints nothing for a probe.
#include <string>
#include <vector>

#include "tools/procprobe/processlist.h"
#include "tools/toolusage/toolusage.h"

namespace {

constexpr const char* kUsage =
    "usage: procprobe NAME\n"
    "  Exits 1 when a running program's executable is named NAME (any case), 0 when none is.\n";

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (const auto code = nw::tools::usageExit(args, 1, 1, kUsage)) return *code;
  try {
    return nw::procprobe::IsProgramRunning(args[0]) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}
