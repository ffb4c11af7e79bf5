#include "host/host.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "host/drawingsummary.h"
#include "host/pluginloader.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbmain.h"
#include "platform/cad/edinput.h"
#include "platform/com/acmenucommands.h"
#include "platform/ui/answersdriver.h"
#include "platform/ui/messageloop.h"
#include "platform/ui/terminaldriver.h"
#include "platform/win/codepage.h"

namespace nwhost {
namespace {

// One line on stderr. A UI failure carries the text of what was open on the lines after its
// reason: the error line joins them (cut to a readable length) and stdout gets them in full.
void reportFailure(const std::string& subject, const std::wstring& why) {
  constexpr std::size_t kMaxLine = 400;
  const std::string text = nw::toUtf8(why);
  std::string line;
  std::size_t start = 0;
  while (start <= text.size()) {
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

std::string quoted(const std::wstring& text) { return "\"" + nw::toUtf8(text) + "\""; }

bool openDrawings(const HostOptions& options) {
  for (const auto& drawing : options.drawings) {
    if (acDocManager->appContextOpenDocument(drawing.wstring().c_str()) != Acad::eOk) {
      reportFailure(drawing.string(), acDocManager->lastOpenError());
      return false;
    }
    // Repairs made while reading are not failures, but the user hears of each.
    for (const auto& repair : acDocManager->curDocument()->database()->nwRepairLog())
      std::printf("nwhost: note: %s\n", nw::toUtf8(repair).c_str());
  }
  return true;
}

bool runCommands(const HostOptions& options) {
  for (const auto& text : options.commands) {
    auto outcomes = nw::ed::commandProcessor().execute(text);
    try {
      // Posted messages and timers the commands left, then the text they queued.
      nw::ui::runIdleUntilQuiet();
      for (auto& outcome : nw::ed::commandProcessor().runQueued()) outcomes.push_back(std::move(outcome));
    } catch (const nw::ui::UiDriverError& e) {
      outcomes.push_back({L"(idle)", false, nw::fromAnsi(e.what())});
    }
    for (const auto& outcome : outcomes) {
      if (outcome.succeeded) continue;
      std::string subject = "command " + quoted(outcome.command);
      if (AcApDocument* document = acDocManager->curDocument())
        subject += " in " + nw::toUtf8(document->docTitle());
      reportFailure(subject, outcome.message);
      return false;
    }
  }
  return true;
}

bool saveDrawings(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    reportFailure(folder.string(), L"cannot create the folder: " + nw::fromAnsi(ec.message()));
    return false;
  }
  bool saved = true;
  for (auto it = acDocManager->newAcApDocumentIterator(); !it->done(); it->step()) {
    AcApDocument* document = it->document();
    const std::filesystem::path target = folder / document->docTitle();
    if (document->database()->saveAs(target.wstring().c_str()) != Acad::eOk) {
      reportFailure(target.string(), document->database()->nwLastError());
      saved = false;
    }
  }
  return saved;
}

// The driver that answers dialogs, message boxes and prompts: the answers file, the terminal,
// or none (then anything that waits for the user fails its command).
std::unique_ptr<nw::ui::UiDriver> makeUiDriver(const HostOptions& options) {
  if (options.answersFile) return std::make_unique<nw::ui::AnswersFileDriver>(*options.answersFile);
  if (options.interactive) return std::make_unique<nw::ui::TerminalDriver>(std::cin, std::cout, STDIN_FILENO);
  return nullptr;
}

// Answers left unused mean the run did not go as the answers file expected.
bool answersUsedUp(const nw::ui::UiDriver* driver) {
  const auto* answers = dynamic_cast<const nw::ui::ScriptedDriver*>(driver);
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
  std::optional<nw::ui::ScopedUiDriver> installed;
  if (driver) installed.emplace(*driver);

  // The product values a CAD installer leaves in the registry, which the plug-in reads at load.
  // A machine registry the user may not write (the default /etc/normwright) keeps what the
  // installation wrote, so a failure here is only noted.
  if (const long status = nw::cad::registerHostProduct(hostFolder().wstring()); status != ERROR_SUCCESS)
    std::printf("nwhost: note: the product key could not be written (error %ld)\n", status);
  nw::com::registerMenuCommands();
  LoadedPlugin plugin(options.plugin ? *options.plugin : defaultPluginPath());
  acDocManager->setDocumentListener([&plugin](AcApDocument&, bool loaded) {
    plugin.send(loaded ? AcRx::kLoadDwgMsg : AcRx::kUnloadDwgMsg);
  });

  bool ok = openDrawings(options) && runCommands(options);
  if (ok && options.summary) {
    for (auto it = acDocManager->newAcApDocumentIterator(); !it->done(); it->step())
      std::printf("%s\n", nw::toUtf8(drawingSummary(*it->document())).c_str());
  }
  if (ok) ok = answersUsedUp(driver.get());
  if (ok && options.saveAsDir) ok = saveDrawings(*options.saveAsDir);

  acDocManager->closeAll();
  acDocManager->setDocumentListener(nullptr);
  return ok ? 0 : 1;
}

}  // namespace nwhost
