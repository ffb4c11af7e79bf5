// QVSEXTERNLAUNCH: opens a file for the user, or starts a named application on it. Both replies
// may name "$(name)" references of the server's main configuration file (or the environment);
// '/' in the file name becomes '\'. The file name always reaches the application as one
// argument, whatever blanks or quotes it holds, so a reply can name a file but never add
// arguments of its own. A cancelled file prompt ends the command; a cancelled or empty
// application reply opens the file itself. A file or application the shell cannot open or
// start is told on the command line. The command table checks the login first. Main thread only.
#pragma once

#include <string>

namespace nw::plugin {

void CmdExternLaunch();

// The text as one argument of a Windows command line: quoted, with backslashes doubled before
// a quote and at the end, and each quote escaped, so that the program's own splitting of its
// command line gives back exactly `text`.
std::wstring AsOneCommandLineArgument(const std::wstring& text);

}  // namespace nw::plugin
