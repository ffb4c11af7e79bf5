// QVSHELP: the help file named by the setting HelpFileLocation opens at its table of contents;
// a missing file is told in a message box, and a help file the viewer cannot show is told on
// the command line. Main thread only.
#pragma once

namespace nw::plugin {

void CmdHelp();

}  // namespace nw::plugin
