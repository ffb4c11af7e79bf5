#include "tools/sheetpull/sheetpullrun.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "platform/win/clock.h"
#include "tools/sheetpull/conversion.h"
#include "tools/sheetpull/progressdialog.h"
#include "tools/sheetpull/sheetcsv.h"

namespace nw::sheetpull {

namespace {

constexpr std::uint32_t kPollMs = 200;
constexpr std::uint32_t kCancelCloseMs = 220;
constexpr std::uint32_t kFinishCloseMs = 300;
constexpr int kCancelled = 1;

void RemoveQuietly(const std::string& path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

// A new file for the workbook's text copy beside the output ("<output>_tmpXXXXXX.csv"), made
// under a name no file has, so the copy never takes the place of a file of the user's; empty
// when it cannot be made.
std::string NewCopyFile(const std::string& output) {
  std::string name = WithoutExtension(output) + "_tmpXXXXXX.csv";
  const int descriptor = ::mkstemps(name.data(), 4);
  if (descriptor < 0) return {};
  ::close(descriptor);
  return name;
}

// The main thread is done with the window: the close request that follows is not a Cancel.
void CloseWindow(RunState& state, std::uint32_t lingerMs) {
  CProgressDialog* window = state.ProgressWindow;
  state.RunEnded = true;
  if (window != nullptr) window->RequestClose();
  nw::Clock::sleep(lingerMs);
}

}  // namespace

int ConvertXlsToCsv(const std::string& input, std::string output, RunState& state) {
  // Checked before anything is written: the sheet would be lost.
  if (const std::string over = FileWrittenOver(input, OutputFilesFor(input, output)); !over.empty()) {
    std::fprintf(stderr, "Could not create %s: it is the input %s. Exit...\n", over.c_str(), input.c_str());
    return kOutputNotCreated;
  }
  std::string table = input;
  std::string copy;
  if (const WorkbookKind kind = WorkbookKindOf(input); kind != WorkbookKind::kNone) {
    // The default output is named after the workbook, not after its text copy.
    if (output.empty()) output = WithoutExtension(input) + "_out.csv";
    // The text copy lies beside the output.
    copy = NewCopyFile(output);
    if (copy.empty()) return kCopyNotSaved;
    if (const int result = SaveSheetAsCsv(input, kind, copy); result != kSheetCopied) {
      if (result == kWorkbookUnreadable) SayUnreadable(input, "it is not a workbook that can be read");
      RemoveQuietly(copy);
      return result;
    }
    table = copy;
  }
  state.ProgressPercent += state.ProgressStep.load();
  const int result = ConvertTableToDictionary(table, output, stdout, [&state] { AdvanceProgress(state); });
  if (!copy.empty()) RemoveQuietly(copy);
  return result;
}

void ConversionThread(RunState& state, const std::vector<std::string>& arguments, const RunOptions& options) {
  int result = kConverted;
  if (arguments.size() >= 2) {
    const Conversion& convert = options.convert ? options.convert : Conversion(ConvertXlsToCsv);
    result = convert(arguments[0], arguments[1], state);
  }
  state.ConversionResult = result;
  if (result != kConverted && options.decided) options.decided(result);
  state.ProgressPercent = kConversionFinished;
}

int PollUntilEnd(RunState& state) {
  while (!state.CancelRequested) {
    nw::Clock::sleep(kPollMs);
    const int percent = state.ProgressPercent;
    if (percent > 100) break;
    if (CProgressDialog* window = state.ProgressWindow) window->SetProgress(percent);
  }
  // A failed conversion has ended the run already.
  if (state.ProgressPercent > 100 && state.ConversionResult != kConverted) {
    CloseWindow(state, 0);
    return state.ConversionResult;
  }
  if (state.CancelRequested) {
    CloseWindow(state, kCancelCloseMs);
    return kCancelled;
  }
  state.ProgressPercent = 100;
  if (CProgressDialog* window = state.ProgressWindow) window->SetProgress(100);
  CloseWindow(state, kFinishCloseMs);
  return kConverted;
}

int RunSheetpull(const std::vector<std::string>& arguments, const RunOptions& options) {
  RunState state;
  CProgressDialog dialog(state, options.bar);
  std::thread window(ProgressWindowThread, std::ref(state), std::ref(dialog), options.interrupt);
  // The window shows before the conversion starts, so even a run that has nothing to convert
  // ends with the bar full.
  state.WindowSettled.wait(false);
  std::thread conversion(ConversionThread, std::ref(state), std::cref(arguments), std::cref(options));
  const int code = PollUntilEnd(state);
  if (options.decided) options.decided(code);
  conversion.join();
  window.join();
  return code;
}

}  // namespace nw::sheetpull
