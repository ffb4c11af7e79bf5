#include "platform/cad/edinput.h"

#include <cwctype>
#include <exception>
#include <functional>

#include "platform/cad/accmd.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/aced.h"
#include "platform/cad/dbimpl.h"
#include "platform/cad/edhostcmds.h"
#include "platform/cad/edhostsettings.h"
#include "platform/cad/edsysvar.h"
#include "platform/cad/lisp/lispengine.h"
#include "platform/win/codepage.h"
#include "platform/win/faulthandler.h"
#include "platform/win/ondemandmodule.h"

namespace nw::ed {
namespace {

constexpr wchar_t kEscape = 0x1B;

bool endsToken(wchar_t c) { return c == L' ' || c == L'\n' || c == L'\r'; }
bool isSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r'; }

std::wstring upper(std::wstring_view text) {
  std::wstring result(text);
  for (auto& c : result) c = static_cast<wchar_t>(std::towupper(c));
  return result;
}

// "_LINE", ".LINE" and "'ZOOM" (transparent) all name LINE/ZOOM here.
std::wstring_view bareName(std::wstring_view name) {
  while (!name.empty() && (name.front() == L'_' || name.front() == L'.' || name.front() == L'\''))
    name.remove_prefix(1);
  return name;
}

// A command found by name: its global name and how to run it.
struct ResolvedCommand {
  std::wstring globalName;
  std::function<void()> run;
};

std::optional<ResolvedCommand> resolve(const std::wstring& name) {
  const bool builtInOnly = name.find(L'.') != std::wstring::npos && name.find(L'.') < 2;
  if (!builtInOnly) {
    if (AcEdCommand* command = acedRegCmds->lookupCmd(name.c_str()))
      return ResolvedCommand{command->globalName(), command->functionAddr()};
  }
  const std::wstring bare(bareName(name));
  if (const HostCommand* host = findHostCommand(bare)) return ResolvedCommand{host->name, host->run};
  // A system variable's name sets it, as SETVAR does.
  if (findSysVar(bare)) return ResolvedCommand{upper(bare), [bare] { variableCommand(bare); }};
  if (nw::lisp::hasCommandFunction(bare)) {
    return ResolvedCommand{upper(bare), [bare] {
                             const auto result = nw::lisp::callCommandFunction(bare);
                             if (result.cancelled) throw CommandCancelled{};
                             if (!result.ok) throw std::runtime_error(nw::toUtf8(result.error));
                           }};
  }
  return std::nullopt;
}

// One command is one undo group of the current drawing (nested commands join it). The group is
// closed on the same database, unless the command closed that drawing.
class UndoGroup {
 public:
  UndoGroup() : document_(acDocManager->curDocument()) {
    if (document_) document_->database()->nwUndo().beginGroup();
  }
  ~UndoGroup() {
    for (auto it = acDocManager->newAcApDocumentIterator(); !it->done(); it->step())
      if (it->document() == document_) document_->database()->nwUndo().endGroup();
  }
  UndoGroup(const UndoGroup&) = delete;
  UndoGroup& operator=(const UndoGroup&) = delete;

 private:
  AcApDocument* document_;
};

void notifyCommand(const std::wstring& name, void (AcEditorReactor::*event)(const ACHAR*)) {
  acedEditor->nwNotify([&](AcEditorReactor& reactor) { (reactor.*event)(name.c_str()); });
}

}  // namespace

void InputQueue::push(std::wstring_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'^' && i + 1 < text.size() && (text[i + 1] == L'C' || text[i + 1] == L'c')) {
      pending_.push_back(kEscape);
      ++i;
    } else {
      pending_.push_back(text[i]);
    }
  }
}

void InputQueue::pushToken(std::wstring_view text) {
  pending_.insert(pending_.end(), text.begin(), text.end());
  pending_.push_back(L'\n');
}

std::optional<InputToken> InputQueue::next() {
  if (pending_.empty()) return std::nullopt;
  InputToken token;
  if (pending_.front() == kEscape) {
    pending_.pop_front();
    token.kind = InputToken::Kind::Cancel;
    return token;
  }
  while (!pending_.empty() && !endsToken(pending_.front()) && pending_.front() != kEscape) {
    token.text.push_back(pending_.front());
    pending_.pop_front();
  }
  if (!pending_.empty() && endsToken(pending_.front())) {
    // CR LF counts as one end.
    const wchar_t end = pending_.front();
    pending_.pop_front();
    if (end == L'\r' && !pending_.empty() && pending_.front() == L'\n') pending_.pop_front();
  }
  token.kind = token.text.empty() ? InputToken::Kind::Enter : InputToken::Kind::Text;
  return token;
}

std::optional<InputToken> InputQueue::nextLine() {
  if (pending_.empty()) return std::nullopt;
  if (pending_.front() == kEscape) return next();
  InputToken token;
  while (!pending_.empty() && pending_.front() != L'\n' && pending_.front() != L'\r' && pending_.front() != kEscape) {
    token.text.push_back(pending_.front());
    pending_.pop_front();
  }
  if (!pending_.empty() && pending_.front() != kEscape) {
    const wchar_t end = pending_.front();
    pending_.pop_front();
    if (end == L'\r' && !pending_.empty() && pending_.front() == L'\n') pending_.pop_front();
  }
  token.kind = token.text.empty() ? InputToken::Kind::Enter : InputToken::Kind::Text;
  return token;
}

std::optional<InputToken> InputQueue::nextExpression() {
  if (pending_.empty()) return std::nullopt;
  InputToken token;
  token.kind = InputToken::Kind::Text;
  int depth = 0;
  bool inString = false, inComment = false;
  while (!pending_.empty()) {
    const wchar_t c = pending_.front();
    if (c == kEscape) {
      pending_.pop_front();
      token.kind = InputToken::Kind::Cancel;
      token.text.clear();
      return token;
    }
    pending_.pop_front();
    token.text.push_back(c);
    if (inComment) {
      if (c == L'\n') inComment = false;
    } else if (inString) {
      if (c == L'\\' && !pending_.empty() && pending_.front() != kEscape) {
        token.text.push_back(pending_.front());
        pending_.pop_front();
      } else if (c == L'"') {
        inString = false;
      }
    } else if (c == L'"') {
      inString = true;
    } else if (c == L';') {
      inComment = true;
    } else if (c == L'(') {
      ++depth;
    } else if (c == L')' && --depth <= 0) {
      break;
    }
  }
  // The expression's own line end (or blank) is part of it.
  if (!pending_.empty() && endsToken(pending_.front())) pending_.pop_front();
  return token;
}

InputQueue& CommandProcessor::innermost() { return sources_.empty() ? input_ : *sources_.back(); }

std::optional<InputToken> CommandProcessor::nextToken(bool wholeLine) {
  InputQueue& source = innermost();
  return wholeLine ? source.nextLine() : source.next();
}

bool CommandProcessor::hasPendingInput() const { return !(sources_.empty() ? input_ : *sources_.back()).empty(); }

void CommandProcessor::noteCancelled() {
  if (!cancelled_.empty()) cancelled_.back() = true;
}

void CommandProcessor::noteFailed(std::wstring message) {
  if (failures_.empty())
    idleFailures_.push_back(std::move(message));
  else if (failures_.back().empty())
    failures_.back() = std::move(message);
}

const std::wstring& CommandProcessor::activeCommand() const {
  static const std::wstring none;
  return active_.empty() ? none : active_.back();
}

std::wstring CommandProcessor::activeCommandNames() const {
  std::wstring names;
  for (const auto& name : active_) names += (names.empty() ? L"" : L"'") + name;
  return names;
}

int CommandProcessor::cmdActive() const {
  int bits = 0;
  if (!active_.empty()) bits |= 1;
  if (active_.size() > 1) bits |= 2;
  if (lispDepth_ > 0) bits |= 32;
  return bits;
}

std::vector<CommandOutcome> CommandProcessor::execute(std::wstring_view text) {
  openCommandLineLogIfEnabled();
  input_.push(text);
  auto outcomes = runFrom(input_, true);
  auto queued = runQueued();
  outcomes.insert(outcomes.end(), queued.begin(), queued.end());
  return outcomes;
}

std::vector<CommandOutcome> CommandProcessor::runNested(InputQueue& answers) {
  sources_.push_back(&answers);
  std::vector<CommandOutcome> outcomes;
  try {
    outcomes = runFrom(answers, false);
  } catch (...) {
    sources_.pop_back();
    throw;
  }
  sources_.pop_back();
  return outcomes;
}

std::vector<CommandOutcome> CommandProcessor::runQueued() {
  std::vector<CommandOutcome> outcomes;
  for (std::wstring& message : idleFailures_) outcomes.push_back({L"(idle)", false, std::move(message)});
  idleFailures_.clear();
  while (active_.empty()) {
    AcApDocument* document = acDocManager->curDocument();
    if (!document || !document->nwEditorState().hasQueued()) break;
    QueuedInput queued = document->nwEditorState().dequeue();
    if (queued.kind == QueuedInput::Kind::Lisp) {
      outcomes.push_back(runLispLine(queued.text));
      continue;
    }
    InputQueue text(queued.text);
    sources_.push_back(&text);
    auto more = runFrom(text, true);
    sources_.pop_back();
    outcomes.insert(outcomes.end(), more.begin(), more.end());
  }
  return outcomes;
}

std::vector<CommandOutcome> CommandProcessor::runFrom(InputQueue& source, bool topLevel) {
  std::vector<CommandOutcome> outcomes;
  while (!source.empty()) {
    while (!source.empty() && isSpace(source.peek())) source.next();  // Enter at the prompt
    if (source.empty()) break;
    std::optional<InputToken> token = source.peek() == L'(' ? source.nextExpression() : source.next();
    if (!token || token->kind != InputToken::Kind::Text) continue;  // ESC at the prompt
    if (token->text.find_first_not_of(L')') == std::wstring::npos) continue;  // closes nothing
    CommandOutcome outcome = token->text.front() == L'(' ? runLispLine(token->text) : runOne(token->text);
    const bool failed = !outcome.succeeded && !outcome.cancelled;
    outcomes.push_back(std::move(outcome));
    if (failed) {
      source.clear();  // the rest of the text answered this command's prompts
      break;
    }
    if (topLevel && active_.empty()) {
      auto queued = runQueued();
      outcomes.insert(outcomes.end(), queued.begin(), queued.end());
    }
  }
  return outcomes;
}

CommandOutcome CommandProcessor::runLispLine(const std::wstring& expression) {
  CommandOutcome outcome;
  outcome.command = expression;
  const auto result = nw::lisp::evaluateCommandLine(expression);
  outcome.succeeded = result.ok;
  outcome.cancelled = result.cancelled;
  outcome.message = result.cancelled ? L"cancelled" : result.error;
  return outcome;
}

CommandOutcome CommandProcessor::runOne(const std::wstring& name) {
  CommandOutcome outcome;
  outcome.command = name;
  std::optional<ResolvedCommand> command = resolve(name);
  if (!command) {
    const std::wstring global = upper(bareName(name));
    outcome.message = L"Unknown command \"" + global + L"\".";
    acutPrintf(L"\n%s", outcome.message.c_str());
    acedEditor->nwNotify([&](AcEditorReactor& reactor) { reactor.unknownCommand(global.c_str(), nullptr); });
    notifyCommand(global, &AcEditorReactor::commandWillStart);
    notifyCommand(global, &AcEditorReactor::commandFailed);
    return outcome;
  }
  active_.push_back(command->globalName);
  cancelled_.push_back(false);
  failures_.emplace_back();
  std::optional<UndoGroup> undoGroup(std::in_place);
  nw::setFaultContextCommand(active_.back());
  notifyCommand(command->globalName, &AcEditorReactor::commandWillStart);
  try {
    command->run();
    outcome.cancelled = cancelled_.back();
    outcome.succeeded = !outcome.cancelled && failures_.back().empty();
    if (outcome.cancelled) outcome.message = L"cancelled";
    else if (!outcome.succeeded) outcome.message = failures_.back();
  } catch (const CommandCancelled&) {
    outcome.cancelled = true;
    outcome.message = L"cancelled";
  } catch (const std::exception& e) {
    outcome.message = nw::fromAnsi(e.what());
  }
  undoGroup.reset();
  active_.pop_back();
  cancelled_.pop_back();
  failures_.pop_back();
  nw::setFaultContextCommand(activeCommand());
  notifyCommand(command->globalName, outcome.succeeded   ? &AcEditorReactor::commandEnded
                                     : outcome.cancelled ? &AcEditorReactor::commandCancelled
                                                         : &AcEditorReactor::commandFailed);
  if (outcome.cancelled) acutPrintf(L"\n*Cancel*");
  return outcome;
}

CommandProcessor& commandProcessor() {
  static CommandProcessor processor;
  // A module that cannot be loaded fails the command that needed it, whatever that command
  // does with the error.
  static const bool listening = [] {
    nw::setModuleFailureListener([](const std::string& message) { processor.noteFailed(nw::fromAnsi(message)); });
    return true;
  }();
  (void)listening;
  return processor;
}

}  // namespace nw::ed
