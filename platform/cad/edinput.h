// The command line's pending input and the command processor that consumes it.
//
// Text sent to the command line (a host -c string, a script line, sendStringToExecute) is
// queued. At the command prompt the processor takes one token as a command name and runs it at
// once; a token starting with '(' is a LISP expression, read to its closing parenthesis and
// evaluated. While a command runs, its prompts take the following tokens first. A space or a
// newline ends a token (an empty token is an Enter); ESC or "^C" cancels the running command,
// and the input after it goes on at the command prompt. A command that fails (or is unknown)
// drops the rest of its input, since that text was meant for its prompts.
//
// Commands are found on the command stack (acedRegCmds; a leading '.' skips it), then among
// the host's own commands, then as system variables (the name asks the variable's new value),
// then as LISP functions named "C:<name>". Every command fires the
// editor reactors' commandWillStart and then commandEnded, commandCancelled or commandFailed
// with its global name (an unknown name too: it fails with "Unknown command "NAME".").
// Each command is one undo group of the current drawing; nested commands join the outer one.
//
// Nested runs (acedCommandS, LISP's `command`) read their own tokens: a prompt reads only the
// innermost input, and asks the UI driver when it is used up. When a command ends at the
// command prompt, the current document's queued input (sendStringToExecute, ads_queueexpr)
// runs before the rest of the text. Used from the host's main thread only.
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
  InputQueue() = default;
  explicit InputQueue(std::wstring_view text) { push(text); }
  // Appends text ("^C" becomes ESC).
  void push(std::wstring_view text);
  // Appends one token that may hold spaces (a prompt answer given as a value).
  void pushToken(std::wstring_view text);
  std::optional<InputToken> next();
  // The rest of the current line as one token (for prompts that accept spaces).
  std::optional<InputToken> nextLine();
  // A LISP expression: from '(' to its balancing ')', strings and comments respected. An ESC
  // inside it gives a Cancel token. Unbalanced text at the end gives what there is.
  std::optional<InputToken> nextExpression();
  // The first pending character, or 0.
  wchar_t peek() const { return pending_.empty() ? 0 : pending_.front(); }
  bool empty() const { return pending_.empty(); }
  std::size_t size() const { return pending_.size(); }
  void clear() { pending_.clear(); }

 private:
  std::deque<wchar_t> pending_;
};

// Outcome of one command (or command-line LISP expression).
struct CommandOutcome {
  std::wstring command;  // the name as it was given
  bool succeeded = false;
  std::wstring message;  // why it failed, one line
  bool cancelled = false;
};

// Raised by a prompt that finds its command cancelled (ESC in the input, or a cancelled dialog
// answer); the processor reports the command as cancelled.
struct CommandCancelled {};

class CommandProcessor {
 public:
  // Queues text and runs every command it starts, in order, then the current document's queued
  // input. Returns one outcome per command.
  std::vector<CommandOutcome> execute(std::wstring_view text);
  // Runs the commands of `answers` at once, inside the caller (the first token names the first
  // command; tokens left when a command ends start the next one). The outcomes, in order.
  std::vector<CommandOutcome> runNested(InputQueue& answers);
  // Runs the current document's queued input while no command is active (the host's idle).
  std::vector<CommandOutcome> runQueued();

  // The next token for a prompt, from the innermost input; nullopt when it is used up.
  std::optional<InputToken> nextToken(bool wholeLine = false);
  bool hasPendingInput() const;
  // A prompt answered ESC: the running command ends as cancelled.
  void noteCancelled();
  // The running command could not do its work: it ends as failed with this one-line message
  // (the first one noted), so a caller such as a batch run sees the failure. Noted while no
  // command runs (the work of a modeless window), it is the failed outcome "(idle)" of the next
  // runQueued.
  void noteFailed(std::wstring message);

  InputQueue& input() { return input_; }
  // The global name of the innermost command running now, or empty.
  const std::wstring& activeCommand() const;
  // The names of the running commands, outermost first, joined by "'" (CMDNAMES).
  std::wstring activeCommandNames() const;
  // CMDACTIVE: 1 while a command runs, 2 when one is nested, 32 while LISP evaluates.
  int cmdActive() const;
  // Scope of a LISP evaluation (for CMDACTIVE).
  void enterLisp() { ++lispDepth_; }
  void leaveLisp() { --lispDepth_; }

 private:
  std::vector<CommandOutcome> runFrom(InputQueue& source, bool topLevel);
  CommandOutcome runOne(const std::wstring& name);
  CommandOutcome runLispLine(const std::wstring& expression);
  InputQueue& innermost();

  InputQueue input_;
  std::vector<InputQueue*> sources_;   // nested inputs, innermost last
  std::vector<std::wstring> active_;   // running commands, innermost last
  std::vector<bool> cancelled_;        // per running command
  std::vector<std::wstring> failures_; // per running command: empty while none was noted
  std::vector<std::wstring> idleFailures_;  // noted while no command ran
  int lispDepth_ = 0;
};

// The process's command processor.
CommandProcessor& commandProcessor();

}  // namespace nw::ed
