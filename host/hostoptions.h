// Command line of nwhost, the CAD host program.
//
//   nwhost [options] [drawing ...]
// Drawings are opened in order; then the commands run (each -c and each line of --script, in
// the order given) against the current drawing; then, when everything succeeded, --save-as
// saves every open drawing into a folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace nwhost {

struct HostOptions {
  std::vector<std::filesystem::path> drawings;
  std::vector<std::wstring> commands;  // command strings: a command name and its prompt answers
  std::optional<std::filesystem::path> answersFile;
  bool interactive = false;
  std::optional<std::filesystem::path> transcript;  // what was shown and answered, written here
  bool verbose = false;                             // ... and on the terminal (stdout)
  std::optional<std::filesystem::path> snapshots;   // each window as a PNG in this folder
  std::optional<std::filesystem::path> saveAsDir;
  std::optional<std::filesystem::path> plugin;  // default: normwright.so beside nwhost
  bool summary = false;                         // one line per drawing after the commands
  // Start-up switches of the host program (nonormwright, silent, "/d FOLDER" ...): nwhost
  // leaves them on its command line, where the plug-in reads them.
  std::vector<std::string> switches;
  bool help = false;
};

// Parses argv. Throws std::invalid_argument with a one-line message for a bad command line
// (unknown option, missing value, unreadable script).
HostOptions parseHostOptions(int argc, const char* const* argv);

// The --help text.
std::string hostUsage();

}  // namespace nwhost
