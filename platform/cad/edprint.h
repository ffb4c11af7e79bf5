// Command-line print: what the host's command line shows goes to stdout, and to the
// command-line log file (LOGFILENAME) while LOGFILEMODE is 1. Safe from worker threads: each
// print is one locked write.
#pragma once

#include <filesystem>
#include <span>
#include <string_view>

#include "platform/cad/adsdef.h"
#include "platform/mfc/strformat.h"

namespace nw::ed {
void printCommandLine(std::wstring_view text);
// Starts appending prints to the file (its folder is created), or stops with an empty path.
// False when the file cannot be opened.
bool setCommandLineLog(const std::filesystem::path& path);
// Opens the log when LOGFILEMODE is 1 and it is not open yet (main thread).
void openCommandLineLogIfEnabled();
}  // namespace nw::ed

template <class... Args>
int acutPrintf(const ACHAR* format, const Args&... args) {
  const nw::mfc::FormatArg captured[] = {nw::mfc::makeFormatArg(args)..., nw::mfc::FormatArg{}};
  nw::ed::printCommandLine(
      nw::mfc::formatPrintf(format ? format : L"", std::span<const nw::mfc::FormatArg>(captured, sizeof...(Args))));
  return RTNORM;
}
