/*
 * Keeps one process-wide pair of send and print functions, built with the defaults on first use,
 * which a scope object replaces and later puts back.
 */
#include "autocad/common/commandline.h"

#include "platform/cad/acdocman.h"
#include "platform/cad/acedads.h"

namespace {

// Queued without activating the document, wrapping up an inactive one, without echo.
Acad::ErrorStatus queueOnDocument(AcApDocument* target, const CString& text) {
  return acDocManager->sendStringToExecute(target, text, false, true, false);
}

void printLine(const CString& line) { acutPrintf(L"%s\n", line.GetString()); }

CommandLineHost& installedHost() {
  static CommandLineHost host{queueOnDocument, printLine};
  return host;
}

}  // namespace

const CommandLineHost& commandLineHost() { return installedHost(); }

// The installed pair is copied before the body overwrites it; nested scopes must end in reverse
// order.
ScopedCommandLineHost::ScopedCommandLineHost(CommandLineHost host) : previous_(installedHost()) {
  installedHost() = std::move(host);
}

ScopedCommandLineHost::~ScopedCommandLineHost() { installedHost() = std::move(previous_); }
