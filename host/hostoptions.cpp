/*
 * Turns the command line into a HostOptions in one pass from left to right, and holds the help
 * text. List options append and the others overwrite, so commands and drawings keep the order
 * given, while the last of a repeated single-value option wins. Scripts are read during this pass,
 * which puts their lines among the -c commands at the place where --script stands. Bad input
 * leaves as std::invalid_argument, which main prints before it exits with status 2.
 */
#include "host/hostoptions.h"

#include <fstream>
#include <stdexcept>

#include "platform/win/codepage.h"

namespace nwhost {
namespace {

// Each non-empty line of a script is one command string; lines starting with ';' are comments.
void appendScript(const std::filesystem::path& script, std::vector<std::wstring>& commands) {
  std::ifstream in(script, std::ios::binary);
  if (!in) throw std::invalid_argument("cannot read script \"" + script.string() + "\"");
  std::string line;
  while (std::getline(in, line)) {
    // getline removes the '\n' alone, so a line of a CR LF file still ends in '\r'. Left there, it
    // would become part of the command, and a blank line would count as a command.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == ';') continue;
    commands.push_back(nw::fromAnsi(line.substr(first)));
  }
}

}  // namespace

HostOptions parseHostOptions(int argc, const char* const* argv) {
  HostOptions options;
  bool onlyDrawings = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the next argument whatever it looks like and moves i past it, so the loop does not
    // parse it again: "-c --verbose" stores the command "--verbose". An option at the very end has
    // no value and throws.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::invalid_argument("option " + arg + " needs a value");
      return argv[++i];
    };
    // Tested before the options, so that after "--" even "-v" is a drawing. An empty argument and
    // a lone "-" count as drawings too.
    if (onlyDrawings || arg.empty() || arg[0] != '-' || arg == "-") {
      options.drawings.emplace_back(arg);
    } else if (arg == "--") {
      onlyDrawings = true;
    } else if (arg == "-c" || arg == "--command") {
      options.commands.push_back(nw::fromAnsi(value()));
    } else if (arg == "--script") {
      appendScript(value(), options.commands);
    } else if (arg == "--answers") {
      options.answersFile = value();
    } else if (arg == "--interactive") {
      options.interactive = true;
    } else if (arg == "--transcript") {
      options.transcript = value();
    } else if (arg == "-v" || arg == "--verbose") {
      options.verbose = true;
    } else if (arg == "--snapshots") {
      options.snapshots = value();
    } else if (arg == "--save-as") {
      options.saveAsDir = value();
    } else if (arg == "--plugin") {
      options.plugin = value();
    } else if (arg == "--switch") {
      options.switches.push_back(value());
    } else if (arg == "--summary") {
      options.summary = true;
    } else if (arg == "--help" || arg == "-h") {
      // Parsing goes on after this, so a later unknown option still throws and its message appears
      // instead of the help.
      options.help = true;
    } else {
      throw std::invalid_argument("unknown option " + arg + " (see nwhost --help)");
    }
  }
  // Checked after the loop, so the two options clash in either order.
  if (options.answersFile && options.interactive)
    throw std::invalid_argument("--answers and --interactive cannot be used together");
  return options;
}

std::string hostUsage() {
  return "Usage: nwhost [options] [drawing ...]\n"
         "Opens the drawings (DXF), loads the Normwright plug-in and runs commands.\n"
         "\n"
         "  -c, --command TEXT  run a command string (a command and its prompt answers);\n"
         "                      repeatable, run in order after the drawings are open\n"
         "  --script FILE       run each line of FILE as a command string (';' starts a comment)\n"
         "  --answers FILE      answer dialogs, message boxes and prompts from FILE\n"
         "  --interactive       show dialogs on the terminal and read the answers from it;\n"
         "                      the run goes on while a modeless window is open\n"
         "  --transcript FILE   write every window, message box and prompt as shown (with\n"
         "                      its control ids) and the step that answered it to FILE\n"
         "  -v, --verbose       write the same on the terminal\n"
         "  --snapshots DIR     write each window as a PNG into DIR when it is shown and\n"
         "                      after each step answered in it\n"
         "  --save-as DIR       after the commands, save every open drawing into DIR (DXF);\n"
         "                      nothing is saved when a drawing or command failed\n"
         "  --summary           print a one-line summary of each open drawing\n"
         "  --plugin PATH       load this plug-in instead of normwright.so beside nwhost\n"
         "  --switch TEXT       a start-up switch the plug-in reads from the command line, as\n"
         "                      the CAD program's own (nonormwright, silent, \"/d FOLDER\")\n"
         "  -h, --help          show this text\n"
         "\n"
         "Exit status: 0 when every drawing opened and every command succeeded, else 1\n"
         "(2 for a bad command line). Each failure is reported on one line of stderr; a\n"
         "question that no answer is left for ends the run with exit 1, nothing saved.\n";
}

}  // namespace nwhost
