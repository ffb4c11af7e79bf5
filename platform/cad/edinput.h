// The command line's pending input and the command processor that consumes it.
//
// Text sent to the command line (a host -c string, a script line, sendStringToExecute) is
// queued. At the command prompt the processor takes one token as a command name, looks it up on
// the command stack and runs it at once; while a command runs, its prompts take the following
// tokens first. A space or a newline ends a token (an empty token is an Enter); ESC or "^C"
// cancels the running command. Used from the host's main thread only.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nw::ed {

// One token of pending input.
struct InputToken {
  enum class Kind { Text, Enter, Cancel };
  Kind kind = Kind::Enter;
  std::wstring text;
};

class InputQueue {
 public:
  // Splits text into tokens and appends them.
  void push(std::wstring_view text);
  std::optional<InputToken> next();
  // The rest of the current line as one token (for prompts that accept spaces).
  std::optional<InputToken> nextLine();
  bool empty() const { return pending_.empty(); }
  std::size_t size() const { return pending_.size(); }
  void clear() { pending_.clear(); }

 private:
  std::deque<wchar_t> pending_;
};

// Outcome of one command at the command prompt.
struct CommandOutcome {
  std::wstring command;  // the name as it was given
  bool succeeded = false;
  std::wstring message;  // why it failed, one line
};

// Raised by a prompt that finds its command cancelled (ESC in the input, or a cancelled dialog
// answer); the processor reports the command as cancelled.
struct CommandCancelled {};

class CommandProcessor {
 public:
  // Queues text and runs every command it starts, in order. Returns one outcome per command.
  std::vector<CommandOutcome> execute(std::wstring_view text);
  InputQueue& input() { return input_; }
  // The global name of the command running now, or empty.
  const std::wstring& activeCommand() const { return active_; }

 private:
  CommandOutcome runOne(const std::wstring& name);
  InputQueue input_;
  std::wstring active_;
};

// The process's command processor.
CommandProcessor& commandProcessor();

}  // namespace nw::ed
