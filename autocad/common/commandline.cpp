#include "autocad/common/commandline.h"

#include <cstdio>

#include "platform/cad/acdocman.h"
#include "platform/cad/edinput.h"
#include "platform/win/codepage.h"

namespace {

Acad::ErrorStatus sendToCommandProcessor(AcApDocument* target, const CString& text) {
  if (target == nullptr || target != acDocManager->curDocument()) return Acad::eNotApplicable;
  nw::ed::CommandProcessor& processor = nw::ed::commandProcessor();
  if (!processor.activeCommand().empty()) {
    processor.input().push(std::wstring_view(text));
  } else {
    processor.execute(std::wstring_view(text));
  }
  return Acad::eOk;
}

void printLine(const CString& line) {
  const std::string bytes = nw::toUtf8(std::wstring_view(line)) + "\n";
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fflush(stdout);
}

CommandLineHost& installedHost() {
  static CommandLineHost host{sendToCommandProcessor, printLine};
  return host;
}

}  // namespace

const CommandLineHost& commandLineHost() { return installedHost(); }

ScopedCommandLineHost::ScopedCommandLineHost(CommandLineHost host) : previous_(installedHost()) {
  installedHost() = std::move(host);
}

ScopedCommandLineHost::~ScopedCommandLineHost() { installedHost() = std::move(previous_); }
