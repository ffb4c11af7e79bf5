// dictprint CONFIG MODE: writes the HTML report of the dictionaries a report configuration names.
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "tools/dictprint/dictprintrun.h"
#include "tools/toolusage/toolusage.h"

namespace {

constexpr const char* kUsage =
    "usage: dictprint CONFIG MODE\n"
    "  Writes the HTML report of the feature dictionaries CONFIG names.\n"
    "  CONFIG  the report configuration: out=REPORT.html (and img=FOLDER, css=FILE) lines, the\n"
    "          separator, header marker, quote and version lines, then one line per dictionary\n"
    "  MODE    1 for the AutoCAD vocabulary (layers, linetypes, blocks), 0 for the generic one\n";

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (const auto code = nw::tools::usageExit(args, 2, 2, kUsage)) return *code;
  return nw::dictprint::RunDictprint(args, stdout, std::time(nullptr));
}
