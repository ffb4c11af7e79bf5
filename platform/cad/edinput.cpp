#include "platform/cad/edinput.h"

#include <exception>

#include "platform/cad/accmd.h"
#include "platform/win/codepage.h"
#include "platform/win/faulthandler.h"

namespace nw::ed {
namespace {

constexpr wchar_t kEscape = 0x1B;

bool endsToken(wchar_t c) { return c == L' ' || c == L'\n' || c == L'\r'; }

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
  if (!pending_.empty() && pending_.front() != kEscape) pending_.pop_front();
  token.kind = token.text.empty() ? InputToken::Kind::Enter : InputToken::Kind::Text;
  return token;
}

std::vector<CommandOutcome> CommandProcessor::execute(std::wstring_view text) {
  input_.push(text);
  std::vector<CommandOutcome> outcomes;
  while (auto token = input_.next()) {
    if (token->kind != InputToken::Kind::Text) continue;  // Enter or ESC at the command prompt
    outcomes.push_back(runOne(token->text));
  }
  return outcomes;
}

CommandOutcome CommandProcessor::runOne(const std::wstring& name) {
  CommandOutcome outcome;
  outcome.command = name;
  AcEdCommand* command = acedRegCmds->lookupCmd(name.c_str());
  if (!command) {
    outcome.message = L"unknown command";
    input_.clear();  // the rest of the text answered this command's prompts
    return outcome;
  }
  active_ = command->globalName();
  nw::setFaultContextCommand(active_);
  try {
    command->functionAddr()();
    outcome.succeeded = true;
  } catch (const CommandCancelled&) {
    outcome.message = L"cancelled";
    input_.clear();
  } catch (const std::exception& e) {
    outcome.message = nw::fromAnsi(e.what());
    input_.clear();
  }
  active_.clear();
  nw::setFaultContextCommand({});
  return outcome;
}

CommandProcessor& commandProcessor() {
  static CommandProcessor processor;
  return processor;
}

}  // namespace nw::ed
