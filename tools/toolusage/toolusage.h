// How a companion tool answers a call that is not a run: --help, -h or no arguments print its
// usage on stdout (exit 0); an unknown option or a wrong number of arguments prints the usage on
// stderr after the reason (exit 2).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace nw::tools {

// nullopt when `args` (those after the program name) are a run: `least` to `most` arguments,
// none of them an option; otherwise the exit code, the usage printed.
std::optional<int> usageExit(const std::vector<std::string>& args, std::size_t least, std::size_t most, const char* usage);

}  // namespace nw::tools
