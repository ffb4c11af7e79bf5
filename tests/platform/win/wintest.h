// Helpers of the platform tests: the helper program beside the tests and waits on it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/testenv.h"

namespace wintest {

// The helper is built into the same folder as the test program.
inline std::filesystem::path helper() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "nwwin_helper";
}

inline nwtest::RunResult runHelper(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
  return nwtest::runProgram(helper(), args, env);
}

}  // namespace wintest
