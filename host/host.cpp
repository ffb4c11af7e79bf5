#include "host/host.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "host/drawingsummary.h"
#include "host/pluginloader.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/aced.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbmain.h"
#include "platform/cad/edinput.h"
#include "platform/cad/rxapps.h"
#include "platform/com/acmenucommands.h"
#include "platform/ui/answersdriver.h"
#include "platform/ui/messageloop.h"
#include "platform/ui/terminaldriver.h"
#include "platform/ui/uirecorder.h"
#include "platform/win/codepage.h"
#include "platform/win/pathresolve.h"

namespace nwhost {
namespace {

// One line on stderr. A UI failure carries the text of what was open on the lines after its
// reason: the error line joins them (cut to a readable length) and stdout gets them in full.
// Whatever the lines quote is shown escaped, so no character of it reaches the terminal raw.
void reportFailure(const std::string& subject, const std::wstring& why) {
  constexpr std::size_t kMaxLine = 400;
  const std::string text = nw::toUtf8(nw::shownLines(why));
  std::string line;
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string part = text.substr(start, end - start);
    const auto first = part.find_first_not_of(" \t\r");
    if (first != std::string::npos) {
      part = part.substr(first, part.find_last_not_of(" \t\r") - first + 1);
      line += (line.empty() ? "" : " | ") + part;
    }
    start = end + 1;
  }
  if (line.size() > kMaxLine) line = std::string(nw::utf8Prefix(line, kMaxLine)) + "...";
  if (text.find('\n') != std::string::npos) {
    std::fprintf(stdout, "%s\n", text.c_str());
    std::fflush(stdout);
  }
  std::fprintf(stderr, "nwhost: %s: %s\n", subject.c_str(), line.c_str());
}

std::string quoted(const std::wstring& text) { return "\"" + nw::toUtf8(nw::shownInput(text)) + "\""; }
std::string shown(const std::filesystem::path& path) { return nw::toUtf8(nw::shownPath(path)); }

// Each drawing that cannot be opened is one line; the others open all the same. The number of
// drawings that could not be opened.
std::size_t openDrawings(const HostOptions& options) {
  std::size_t failed = 0;
  for (const auto& drawing : options.drawings) {
    if (acDocManager->appContextOpenDocument(nw::wideFromPath(drawing).c_str()) != Acad::eOk) {
      reportFailure(shown(drawing), acDocManager->lastOpenError());
      ++failed;
      continue;
    }
    // Repairs made while reading are not failures, but the user hears of each.
    for (const auto& repair : acDocManager->curDocument()->database()->nwRepairLog())
      std::printf("nwhost: note: %s\n", nw::toUtf8(repair).c_str());
  }
  return failed;
}

// The host's idle: the commands queued to documents run as idle work of the message loop, so a
// driver step waits for them; their outcomes are kept for the failure check.
class HostIdle {
 public:
  HostIdle() {
    nw::ui::setIdleWork([this] {
      auto outcomes = nw::ed::commandProcessor().runQueued();
      const bool ran = !outcomes.empty();
      for (auto& outcome : outcomes) outcomes_.push_back(std::move(outcome));
      return ran;
    });
  }
  ~HostIdle() { nw::ui::setIdleWork(nullptr); }
  HostIdle(const HostIdle&) = delete;
  HostIdle& operator=(const HostIdle&) = delete;

  // Runs the idle loop until the UI is quiet; false (after its line) when a queued command or
  // the driver failed.
  bool settle() {
    try {
      nw::ui::runIdleUntilQuiet();
    } catch (const nw::ui::UiDriverError& e) {
      outcomes_.push_back({L"(idle)", false, nw::fromAnsi(e.what())});
    }
    return reportOutcomes();
  }
  // Each failed outcome of `more` and of the queued commands is reported; false when any was.
  bool reportOutcomes(std::vector<nw::ed::CommandOutcome> more = {}) {
    more.insert(more.begin(), std::make_move_iterator(outcomes_.begin()), std::make_move_iterator(outcomes_.end()));
    outcomes_.clear();
    for (const auto& outcome : more) {
      if (outcome.succeeded) continue;
      std::string subject = "command " + quoted(outcome.command);
      if (AcApDocument* document = acDocManager->curDocument())
        subject += " in " + nw::toUtf8(nw::shownInput(document->docTitle()));
      reportFailure(subject, outcome.message);
      return false;
    }
    return true;
  }

 private:
  std::vector<nw::ed::CommandOutcome> outcomes_;
};

bool runCommands(const HostOptions& options, HostIdle& idle) {
  for (const auto& text : options.commands) {
    if (!idle.reportOutcomes(nw::ed::commandProcessor().execute(text)) || !idle.settle()) return false;
  }
  return true;
}

// --interactive: while a modeless window is open, the terminal shows it and reads steps for it
// until the user closes it or ends the input.
bool driveModelessWindows(nw::ui::UiDriver& driver, HostIdle& idle) {
  for (;;) {
    const std::vector<CWnd*> open = nw::ui::openModelessWindows();
    if (open.empty()) return true;
    try {
      if (!driver.driveModeless(*open.front())) return true;
    } catch (const nw::ui::UiDriverError& e) {
      reportFailure("answers", nw::fromAnsi(e.what()));
      return false;
    }
    if (!idle.settle()) return false;
  }
}

bool saveDrawings(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    reportFailure(shown(folder), L"cannot create the folder: " + nw::fromAnsi(ec.message()));
    return false;
  }
  bool saved = true;
  for (auto it = acDocManager->newAcApDocumentIterator(); !it->done(); it->step()) {
    AcApDocument* document = it->document();
    const std::filesystem::path target = folder / nw::pathFromWide(document->docTitle());
    if (acedEditor->nwSave(*document->database(), nw::wideFromPath(target).c_str(), false) != Acad::eOk) {
      reportFailure(shown(target), document->database()->nwLastError());
      saved = false;
    }
  }
  return saved;
}

// The driver that answers dialogs, message boxes and prompts: the answers file, the terminal,
// or one without answers (then anything that waits for the user fails its command).
std::unique_ptr<nw::ui::UiDriver> makeUiDriver(const HostOptions& options) {
  if (options.answersFile) return std::make_unique<nw::ui::AnswersFileDriver>(*options.answersFile);
  if (options.interactive) return std::make_unique<nw::ui::TerminalDriver>(std::cin, std::cout, STDIN_FILENO);
  return std::make_unique<nw::ui::ScriptedDriver>(std::vector<nw::ui::Step>{});
}

// Answers left unused mean the run did not go as the answers file expected.
bool answersUsedUp(const nw::ui::UiDriver& driver) {
  const auto* answers = dynamic_cast<const nw::ui::ScriptedDriver*>(&driver);
  if (!answers) return true;
  try {
    answers->finish();
    return true;
  } catch (const nw::ui::UiDriverError& e) {
    reportFailure("answers", nw::fromAnsi(e.what()));
    return false;
  }
}

}  // namespace

int runHostSession(const HostOptions& options) {
  std::unique_ptr<nw::ui::UiDriver> driver;
  try {
    driver = makeUiDriver(options);
  } catch (const nw::ui::UiDriverError& e) {
    reportFailure("answers", nw::fromAnsi(e.what()));
    return 1;
  }
  nw::ui::ScopedUiDriver installed(*driver);
  nw::ui::UiRecorder recorder;
  std::ofstream transcript;
  if (options.transcript || options.verbose || options.snapshots) {
    if (options.transcript) {
      transcript.open(*options.transcript, std::ios::binary | std::ios::trunc);
      if (!transcript) {
        reportFailure(options.transcript->string(), L"cannot write the transcript");
        return 1;
      }
      recorder.addTranscript(transcript);
    }
    if (options.verbose) recorder.addTranscript(std::cout);
    if (options.snapshots) recorder.setSnapshots(*options.snapshots, options.interactive ? &std::cout : nullptr);
    driver->setRecorder(&recorder);
  }

  // The product values a CAD installer leaves in the registry, which the plug-in reads at load.
  // A machine registry the user may not write (the default /etc/normwright) keeps what the
  // installation wrote, so a failure here is only noted.
  if (const long status = nw::cad::registerHostProduct(nw::wideFromPath(hostFolder())); status != ERROR_SUCCESS)
    std::printf("nwhost: note: the product key could not be written (error %ld)\n", status);
  nw::com::registerMenuCommands();
  std::optional<LoadedPlugin> plugin;
  plugin.emplace(options.plugin ? *options.plugin : defaultPluginPath());
  // ARX Unload ends the plug-in like the end of the run does; drawings then load without it.
  const std::wstring pluginName = nw::wideFromPath(plugin->path().filename());
  nw::cad::registerLoadedApp(pluginName, [&plugin] { plugin.reset(); });
  acDocManager->setDocumentListener([&plugin](AcApDocument&, bool loaded) {
    if (plugin) plugin->send(loaded ? AcRx::kLoadDwgMsg : AcRx::kUnloadDwgMsg);
  });

  HostIdle idle;
  // The run goes on with the drawings that opened (and fails at its end); with none, it stops.
  const std::size_t unopened = openDrawings(options);
  const bool anyOpened = unopened < options.drawings.size() || options.drawings.empty();
  bool ok = anyOpened && runCommands(options, idle);
  if (ok && options.interactive) ok = driveModelessWindows(*driver, idle);
  if (ok && options.summary) {
    for (auto it = acDocManager->newAcApDocumentIterator(); !it->done(); it->step())
      std::printf("%s\n", nw::toUtf8(drawingSummary(*it->document())).c_str());
  }
  if (ok && options.saveAsDir) ok = saveDrawings(*options.saveAsDir);

  // Shutdown code cannot take an exception: from here a question that no step answers ends the
  // run at once, unsaved, with its line (none when the run failed already and said so).
  driver->endRunWhenUnanswered([&ok](const std::string& what) {
    if (ok) reportFailure("answers", nw::fromAnsi(what));
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(1);
  });
  acDocManager->closeAll();
  acDocManager->setDocumentListener(nullptr);
  nw::cad::forgetLoadedApp(pluginName);
  plugin.reset();
  if (ok) ok = answersUsedUp(*driver);
  return ok && unopened == 0 ? 0 : 1;
}

}  // namespace nwhost
