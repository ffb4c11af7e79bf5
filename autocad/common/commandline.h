// The host's command line as the plug-in's host-operations object uses it: queueing a command
// text on a document's command line and printing a line on it.
//
// The sender queues text on the target document's command line; the default one hands it to the
// host's command processor when the target is the current document (text sent while a command
// runs answers that command's prompts) and refuses any other document with
// Acad::eNotApplicable. The printer writes one line where the command line shows it (stdout).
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
