// The host's command line as the plug-in's host-operations object uses it: queueing a command
// text on a document's command line and printing a line on it.
//
// The default sender queues text with the host's sendStringToExecute (not activating the
// document, wrapping up an inactive one, no echo): it runs when the command running now ends,
// or at idle, while that document is current; a document that is not open gives
// Acad::eInvalidInput. The default printer writes one line on the command line (acutPrintf).
// Tests install their own sender and printer with ScopedCommandLineHost. Main thread only.
#pragma once

#include <functional>

#include "platform/cad/acadstrc.h"
#include "platform/mfc/afx.h"

class AcApDocument;

struct CommandLineHost {
  std::function<Acad::ErrorStatus(AcApDocument* target, const CString& text)> send;
  std::function<void(const CString& line)> print;
};

// The installed host: the default one unless a scope replaced it.
const CommandLineHost& commandLineHost();

class ScopedCommandLineHost {
 public:
  explicit ScopedCommandLineHost(CommandLineHost host);
  ~ScopedCommandLineHost();
  ScopedCommandLineHost(const ScopedCommandLineHost&) = delete;
  ScopedCommandLineHost& operator=(const ScopedCommandLineHost&) = delete;

 private:
  CommandLineHost previous_;
};
