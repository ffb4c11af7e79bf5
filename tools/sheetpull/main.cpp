// sheetpull INPUT OUTPUT: converts a spreadsheet describing features (".xls", ".xlsx" or comma-
// separated text) into a feature dictionary file with a log beside it, showing its progress as
// a bar on stderr when that is a terminal; Ctrl-C presses the progress window's Cancel. An empty
// OUTPUT selects the input's name followed by "_out.csv". Reports only through the exit code: 0
// converted (or fewer than two arguments: nothing to do), 1 cancelled, 3 the input cannot be
// read, 4 the output cannot be created, 15 the workbook's text copy cannot be saved, -29 a sheet
// row without any field.
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/sheetpull/sheetpullrun.h"

namespace {

std::atomic<bool> interrupted{false};

void OnInterrupt(int) { interrupted = true; }

}  // namespace

int main(int argc, char** argv) {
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
  return nw::sheetpull::RunSheetpull(std::vector<std::string>(argv + 1, argv + argc), options);
}
