// nwhost --interactive on a pseudo-terminal, as a person at a terminal drives it: the test types
// the steps, and may wait for the terminal to show a text before typing the rest, so something
// else (another program, another user's save) can happen while a window is open.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tests/support/defaultsetup.h"

namespace nwtest {

// A pause in the typing: once the output shows `shown`, `meanwhile` runs, then `then` is typed.
struct TerminalTurn {
  std::string shown;
  std::function<void()> meanwhile;
  std::string then;
};

// Runs nwhost with args in the set-up's work folder on a pseudo-terminal: `input` is typed (and
// after it the turn's), then the end of input (Ctrl-D). The result's `out` is the terminal's
// output, the typed lines echoed; a run that shows nothing for 60 s is given up.
RunResult hostOnTerminal(const DefaultSetup& setup, const std::vector<std::string>& args, const std::string& input,
                         const TerminalTurn* turn = nullptr);

}  // namespace nwtest
