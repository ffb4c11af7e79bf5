#include "tools/toolusage/toolusage.h"

#include <cstdio>

namespace nw::tools {

std::optional<int> usageExit(const std::vector<std::string>& args, std::size_t least, std::size_t most, const char* usage) {
  if (args.empty() || (args.size() == 1 && (args[0] == "--help" || args[0] == "-h"))) {
    std::fputs(usage, stdout);
    return 0;
  }
  for (const std::string& arg : args) {
    if (arg.size() > 1 && arg[0] == '-') {
      std::fprintf(stderr, "unknown option %s\n%s", arg.c_str(), usage);
      return 2;
    }
  }
  if (args.size() < least || args.size() > most) {
    std::fprintf(stderr, "%s arguments\n%s", args.size() < least ? "too few" : "too many", usage);
    return 2;
  }
  return std::nullopt;
}

}  // namespace nw::tools
