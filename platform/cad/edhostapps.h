// The host's ARX command over the applications of rxapps.h, with the host program's prompts:
//   "Enter an option [?/Load/Unload]:"
//   ?       lists the loaded applications by file name
//   Unload  "Enter ARX/DBX file name to unload:" unloads the application of that name (its file
//           name, with or without extension) and says "<name> successfully unloaded."; a name
//           that no loaded application has fails the command with "Unable to unload <name>."
//   Load    takes the file name and fails: this host loads its applications when it starts
//           (nwhost --plugin), never from a command, so no command can start other code.
// Main thread only, inside a running command.
#pragma once

namespace nw::ed {

void arxCommand();

}  // namespace nw::ed
