#include "tools/sheetpull/sheetpullrun.h"

#include <cstdint>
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

// The main thread is done with the window: the close request that follows is not a Cancel.
void CloseWindow(RunState& state, std::uint32_t lingerMs) {
  CProgressDialog* window = state.ProgressWindow;
  state.RunEnded = true;
  if (window != nullptr) window->RequestClose();
  nw::Clock::sleep(lingerMs);
}

}  // namespace

int ConvertXlsToCsv(const std::string& input, const std::string& output, RunState& state) {
  std::string table = input;
  std::string copy;
  if (const WorkbookKind kind = WorkbookKindOf(input); kind != WorkbookKind::kNone) {
    // The text copy lies beside the output ("_tmp.csv" in the current folder for an empty one).
    copy = WithoutExtension(output) + "_tmp.csv";
    RemoveQuietly(copy);
    if (const int result = SaveSheetAsCsv(input, kind, copy); result != kSheetCopied) {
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
