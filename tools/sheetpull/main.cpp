// sheetpull INPUT OUTPUT: converts a spreadsheet describing features (".xls", ".xlsx" or comma-
// separated text) into a feature dictionary file with a log beside it, showing its progress as
// a bar on stderr when that is a terminal; Ctrl-C presses the progress window's Cancel. An empty
// OUTPUT selects the input's name followed by "_out.csv". Exit codes: 0 converted, 1 cancelled,
// 3 the input cannot be read, 4 the output or its log cannot be created or written (also when
// either would be the input; 3 and 4 name the file and the reason on stderr), 5 the sheet holds
// no feature table (the rows it should hold are named), 15 the workbook's text copy cannot be
// saved, -29 a sheet row without any field; --help, -h or no arguments print the usage (0), a
// wrong call prints it on stderr (2).
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/sheetpull/sheetpullrun.h"
#include "tools/toolusage/toolusage.h"

namespace {

std::atomic<bool> interrupted{false};

void OnInterrupt(int) { interrupted = true; }

constexpr const char* kUsage =
    "usage: sheetpull INPUT OUTPUT\n"
    "  Converts a spreadsheet of features (.xls, .xlsx or comma-separated text) into a feature\n"
    "  dictionary file, with a log beside it. The sheet holds a title row, a header row and a\n"
    "  heading row before the features. An empty OUTPUT (\"\") writes INPUT_out.csv.\n";

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (const auto code = nw::tools::usageExit(args, 2, 2, kUsage)) return *code;
  static_assert(std::atomic<bool>::is_always_lock_free, "the interrupt flag is set from a signal handler");
  std::signal(SIGINT, OnInterrupt);
  nw::sheetpull::RunOptions options;
  options.interrupt = &interrupted;
  // The outcome ends the process at once, from whichever thread settles it; the conversion is
  // not waited for after a Cancel.
  options.decided = [](int code) {
    std::fflush(nullptr);
    std::_Exit(code);
  };
  return nw::sheetpull::RunSheetpull(args, options);
}
