// Command-line print: what the host's command line shows goes to stdout. Safe from worker
// threads: each print is one locked write.
#pragma once

#include <span>
#include <string_view>

#include "platform/cad/adsdef.h"
#include "platform/mfc/strformat.h"

namespace nw::ed {
void printCommandLine(std::wstring_view text);
}  // namespace nw::ed

template <class... Args>
int acutPrintf(const ACHAR* format, const Args&... args) {
  const nw::mfc::FormatArg captured[] = {nw::mfc::makeFormatArg(args)..., nw::mfc::FormatArg{}};
  nw::ed::printCommandLine(
      nw::mfc::formatPrintf(format ? format : L"", std::span<const nw::mfc::FormatArg>(captured, sizeof...(Args))));
  return RTNORM;
}
