// The host session: loads the plug-in, opens the drawings, runs the commands, saves, unloads.
//
// Every failure is printed as one line on stderr naming the drawing or command and why. The
// session stops at the first drawing that does not open or command that fails, and then saves
// nothing, so a failed run leaves the disk as it was. After each command the idle loop runs
// until the UI is quiet (the commands queued to documents run as its idle work); with
// --interactive the session goes on while a modeless window is open. Questions asked while the
// session shuts down take the steps left for them; one that finds none ends the process with
// exit 1 and its line (no second line after a failure already reported).
#pragma once

#include "host/hostoptions.h"

namespace nwhost {

// Runs a whole session. Returns the process exit status: 0 when every drawing opened and every
// command succeeded, 1 otherwise.
int runHostSession(const HostOptions& options);

}  // namespace nwhost
