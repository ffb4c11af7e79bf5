// One Sheetpull run as the program makes it: the conversion thread (the workbook's text copy,
// then the dictionary conversion), the progress window on its own thread, and the main thread
// polling the shared progress every 200 ms until the conversion finished or the user cancelled.
//
// Exit codes: 0 converted, or nothing to convert (fewer than two arguments); 1 cancelled, also
// when the conversion finished in the same polling period; the conversion's own codes (3 input
// or workbook unreadable, 4 output not created, 5 no feature table, 15 text copy not saved, -29 a row without
// fields) as soon as it fails.
#pragma once

#include <atomic>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tools/sheetpull/runstate.h"

namespace nw::sheetpull {

using Conversion = std::function<int(const std::string& input, const std::string& output, RunState& state)>;

struct RunOptions {
  // The terminal bar's stream; null: stderr when it is a terminal, else none.
  std::ostream* bar = nullptr;
  // Set by the program's interrupt handler: presses Cancel.
  const std::atomic<bool>* interrupt = nullptr;
  // Called with the exit code, from the thread that settles it, as soon as it is known; the
  // program ends the process there. Without it the run returns the code once its threads ended.
  std::function<void(int)> decided;
  // The conversion; ConvertXlsToCsv when empty.
  Conversion convert;
};

// ".xls" and ".xlsx" inputs are first copied as comma-separated text to a new file beside the
// output, its path without extension + "_tmp" + six characters + ".csv" (deleted afterwards; an
// empty output is the workbook's name + "_out.csv"); then ConvertTableToDictionary runs,
// advancing the progress at every file. A dictionary or log that would be the input itself is
// refused first (kOutputNotCreated, said on stderr). The run's exit code.
int ConvertXlsToCsv(const std::string& input, std::string output, RunState& state);

// The conversion thread: converts arguments[0] into arguments[1] (later arguments ignored;
// fewer than two: nothing), records the result in ConversionResult, hands a failure to
// `decided`, and sets ProgressPercent to kConversionFinished.
void ConversionThread(RunState& state, const std::vector<std::string>& arguments, const RunOptions& options);

// The main thread's polling loop and ending (see the header comment); returns the exit code.
// Cancel is tested before each polling period and after each update, so it wins over a
// conversion that finished meanwhile.
int PollUntilEnd(RunState& state);

// The whole run: both threads, the polling loop, the exit code (also handed to `decided`).
int RunSheetpull(const std::vector<std::string>& arguments, const RunOptions& options);

}  // namespace nw::sheetpull
