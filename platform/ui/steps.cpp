#include "platform/ui/steps.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

#include "platform/ui/winuser.h"
#include "platform/win/codepage.h"

namespace nw::ui {
namespace {

struct Token {
  std::wstring text;
  bool quoted = false;
};

constexpr std::array<std::pair<const wchar_t*, int>, 9> kControlNames{{
    {L"IDOK", IDOK}, {L"IDCANCEL", IDCANCEL}, {L"IDABORT", IDABORT}, {L"IDRETRY", IDRETRY},
    {L"IDIGNORE", IDIGNORE}, {L"IDYES", IDYES}, {L"IDNO", IDNO}, {L"IDCLOSE", IDCLOSE},
    {L"IDHELP", IDHELP}}};

constexpr std::array<std::pair<const wchar_t*, int>, 7> kButtonNames{{
    {L"ok", IDOK}, {L"cancel", IDCANCEL}, {L"abort", IDABORT}, {L"retry", IDRETRY},
    {L"ignore", IDIGNORE}, {L"yes", IDYES}, {L"no", IDNO}}};

constexpr std::array<std::pair<const wchar_t*, UINT>, 15> kKeyNames{{
    {L"RETURN", VK_RETURN}, {L"ESCAPE", VK_ESCAPE}, {L"TAB", VK_TAB}, {L"SPACE", VK_SPACE},
    {L"DELETE", VK_DELETE}, {L"BACK", VK_BACK}, {L"INSERT", VK_INSERT}, {L"UP", VK_UP},
    {L"DOWN", VK_DOWN}, {L"LEFT", VK_LEFT}, {L"RIGHT", VK_RIGHT}, {L"HOME", VK_HOME},
    {L"END", VK_END}, {L"PRIOR", VK_PRIOR}, {L"NEXT", VK_NEXT}}};

class Parser {
 public:
  Parser(std::string_view line, std::string where) : where_(std::move(where)) {
    std::optional<std::wstring> decoded = fromUtf8Strict(line);
    if (!decoded) fail("the line is not UTF-8");
    line_ = *decoded;
    line_.erase(0, line_.find_first_not_of(L" \t"));
    while (!line_.empty() && (line_.back() == L'\r' || line_.back() == L' ' || line_.back() == L'\t'))
      line_.pop_back();
    tokenize();
  }

  Step parse() {
    if (tokens_.empty()) fail("empty step");
    Step step;
    step.where = where_;
    step.line = line_;
    const std::wstring verb = word("a step name");
    if (verb == L"window") {
      step.kind = StepKind::Window;
      if (peekQuoted()) step.windowTitle = take().text;
      else step.windowId = static_cast<UINT>(number("a window id or \"title\""));
    } else if (verb == L"set") {
      step.kind = StepKind::SetText;
      step.control = control();
      step.text = quoted("the text in quotes");
    } else if (verb == L"check" || verb == L"uncheck") {
      step.kind = verb == L"check" ? StepKind::Check : StepKind::Uncheck;
      step.control = control();
      step.items = items();
    } else if (verb == L"select") {
      step.kind = StepKind::Select;
      step.control = control();
      step.items = items();
      if (step.items.empty()) fail("select needs a row or item");
    } else if (verb == L"click" || verb == L"dblclick") {
      step.kind = verb == L"click" ? StepKind::Click : StepKind::DoubleClick;
      step.control = control();
      if (step.kind == StepKind::Click && peekWord(L"header")) {
        take();
        step.header = number("a column number");
      } else {
        step.items = items();
      }
      step.modifiers = modifiers();
    } else if (verb == L"rclick") {
      step.kind = StepKind::RightClick;
      step.control = control();
      step.items = items();
      step.modifiers = modifiers();
    } else if (verb == L"edit") {
      step.kind = StepKind::EditLabel;
      step.control = control();
      step.items = items();
      if (step.items.empty()) fail("edit needs the item whose label changes");
      if (done() || take().text != L"to") fail("edit needs 'to \"new label\"' after the item");
      step.text = quoted("the new label in quotes");
    } else if (verb == L"drag") {
      step.kind = StepKind::Drag;
      step.control = control();
      step.items = items();
      if (step.items.empty()) fail("drag needs the item that is dragged");
      if (done() || take().text != L"onto") fail("drag needs 'onto' and the control let go over");
      step.dropControl = control();
      step.dropItems = items();
      step.modifiers = modifiers();
    } else if (verb == L"key") {
      step.kind = StepKind::Key;
      step.control = control();
      step.key = keyName();
      step.modifiers = modifiers();
    } else if (verb == L"menu") {
      step.kind = StepKind::Menu;
      if (peekQuoted()) step.text = take().text;
      else if (peekWord(L"cancel")) take();
      else step.menuId = static_cast<UINT>(number("a menu command id, \"text\" or cancel"));
    } else if (verb == L"command") {
      step.kind = StepKind::Command;
      if (peekQuoted()) step.text = take().text;
      else step.menuId = static_cast<UINT>(number("a command id or \"menu text\""));
      if (step.menuId == 0u || (!step.menuId && step.text.empty())) fail("a command needs an id or a menu text");
    } else if (verb == L"show") {
      step.kind = StepKind::Show;
    } else if (verb == L"close") {
      step.kind = StepKind::Close;
    } else if (verb == L"msgbox") {
      step.kind = StepKind::MessageBox;
      const std::wstring name = word("a button name (ok cancel yes no retry abort ignore)");
      for (const auto& [n, id] : kButtonNames)
        if (name == n) step.button = id;
      if (step.button == 0) fail("unknown message box button '" + toUtf8(name) + "'");
      if (!done()) step.text = quoted("the expected message text in quotes");
    } else if (verb == L"file" || verb == L"folder") {
      step.kind = verb == L"file" ? StepKind::File : StepKind::Folder;
      if (peekWord(L"cancel")) {
        take();
      } else {
        do step.paths.push_back(quoted("a path in quotes or cancel"));
        while (!done() && step.kind == StepKind::File);
      }
    } else if (verb == L"prompt") {
      step.kind = StepKind::Prompt;
      if (peekWord(L"cancel")) take();
      else step.paths.push_back(quoted("the answer in quotes or cancel"));
    } else if (verb == L"pick") {
      step.kind = StepKind::Pick;
      if (peekWord(L"cancel")) {
        take();
      } else {
        do step.paths.push_back(handle());
        while (!done());
      }
    } else if (verb == L"cancel") {
      step.kind = StepKind::Cancel;
      step.count = done() ? 1 : number("the progress step number");
      if (step.count < 1) fail("the progress step number starts at 1");
    } else if (verb == L"wait") {
      step.kind = StepKind::Wait;
      step.count = number("milliseconds");
    } else {
      fail("unknown step '" + toUtf8(verb) + "'");
    }
    if (!done()) fail(peekQuoted() ? std::string("unexpected further text") : "unexpected '" + toUtf8(tokens_[pos_].text) + "'");
    return step;
  }

 private:
  [[noreturn]] void fail(const std::string& reason) const {
    throw StepSyntaxError(where_ + ": " + reason + ": " + shownLine());
  }

  // The line as an error shows it: every quoted text as "...", since it may be a password typed
  // into a password box, which the parser cannot tell (a transcript stars it once it is known).
  std::string shownLine() const {
    std::wstring shown;
    for (std::size_t i = 0; i < line_.size(); ++i) {
      if (line_[i] != L'"') {
        shown += line_[i];
        continue;
      }
      shown += L"\"...";
      for (++i; i < line_.size() && line_[i] != L'"'; ++i)
        if (line_[i] == L'\\') ++i;
      if (i < line_.size()) shown += L'"';
    }
    return toUtf8(shown);
  }

  void tokenize() {
    std::size_t i = 0;
    while (i < line_.size()) {
      if (line_[i] == L' ' || line_[i] == L'\t') {
        ++i;
      } else if (line_[i] == L'"') {
        Token token{{}, true};
        ++i;
        bool closed = false;
        while (i < line_.size()) {
          const wchar_t c = line_[i++];
          if (c == L'"') {
            closed = true;
            break;
          }
          if (c != L'\\') {
            token.text += c;
            continue;
          }
          if (i == line_.size()) break;
          const wchar_t e = line_[i++];
          switch (e) {
            case L'"': token.text += L'"'; break;
            case L'\\': token.text += L'\\'; break;
            case L'n': token.text += L'\n'; break;
            case L'r': token.text += L'\r'; break;
            case L't': token.text += L'\t'; break;
            default: fail(std::string("unknown escape \\") + toUtf8(std::wstring(1, e)));
          }
        }
        if (!closed) fail("unterminated quoted text");
        if (i < line_.size() && line_[i] != L' ' && line_[i] != L'\t') fail("text after a closing quote");
        tokens_.push_back(std::move(token));
      } else {
        Token token;
        while (i < line_.size() && line_[i] != L' ' && line_[i] != L'\t') {
          if (line_[i] == L'"') fail("a quote inside a word");
          token.text += line_[i++];
        }
        tokens_.push_back(std::move(token));
      }
    }
  }

  bool done() const { return pos_ == tokens_.size(); }
  bool peekQuoted() const { return !done() && tokens_[pos_].quoted; }
  bool peekWord(const wchar_t* w) const { return !done() && !tokens_[pos_].quoted && tokens_[pos_].text == w; }
  const Token& take() { return tokens_[pos_++]; }

  std::wstring word(const char* what) {
    if (done() || peekQuoted()) fail(std::string("expected ") + what);
    return take().text;
  }
  std::wstring quoted(const char* what) {
    if (!peekQuoted()) fail(std::string("expected ") + what);
    return take().text;
  }
  static std::optional<int> toNumber(const std::wstring& text) {
    const std::string narrow = toUtf8(text);
    int value = 0;
    auto [end, ec] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
    if (ec != std::errc() || end != narrow.data() + narrow.size()) return std::nullopt;
    return value;
  }
  int number(const char* what) {
    const std::wstring text = word(what);
    std::optional<int> value = toNumber(text);
    if (!value || *value < 0) fail(std::string("expected ") + what + ", not '" + toUtf8(text) + "'");
    return *value;
  }
  int control() {
    const std::wstring text = word("a control id");
    for (const auto& [name, id] : kControlNames)
      if (text == name) return id;
    std::optional<int> value = toNumber(text);
    if (!value) fail("expected a control id, not '" + toUtf8(text) + "'");
    return *value;
  }
  ItemPath items() {
    ItemPath result;
    while (!done()) {
      const Token& token = tokens_[pos_];
      if (token.quoted) {
        result.push_back(ItemRef::byText(token.text));
      } else {
        std::optional<int> value = toNumber(token.text);
        if (!value) break;
        if (*value < 0) fail("row numbers start at 0");
        result.push_back(ItemRef::byIndex(*value));
      }
      ++pos_;
    }
    return result;
  }
  Modifiers modifiers() {
    Modifiers m;
    while (!done()) {
      const std::wstring text = word("a modifier");
      if (text == L"+shift") m.shift = true;
      else if (text == L"+ctrl") m.control = true;
      else if (text == L"+alt") m.alt = true;
      else fail("expected +shift, +ctrl or +alt, not '" + toUtf8(text) + "'");
    }
    return m;
  }
  std::wstring handle() {
    const std::wstring text = word("an entity handle (hexadecimal) or cancel");
    const bool hex = !text.empty() && text.size() <= 16 &&
                     std::all_of(text.begin(), text.end(), [](wchar_t c) {
                       return (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'F') || (c >= L'a' && c <= L'f');
                     });
    if (!hex) fail("expected an entity handle (hexadecimal), not '" + toUtf8(text) + "'");
    return text;
  }
  UINT keyName() {
    if (peekQuoted()) {
      const std::wstring text = take().text;
      if (text.size() != 1) fail("a key in quotes is one character");
      const wchar_t c = text[0];
      return static_cast<UINT>(c >= L'a' && c <= L'z' ? c - L'a' + L'A' : c);
    }
    const std::wstring text = word("a key name");
    for (const auto& [name, vk] : kKeyNames)
      if (text == name) return vk;
    if (text.size() >= 2 && text[0] == L'F') {
      std::optional<int> n = toNumber(text.substr(1));
      if (n && *n >= 1 && *n <= 12) return VK_F1 + static_cast<UINT>(*n - 1);
    }
    fail("unknown key '" + toUtf8(text) + "'");
  }

  std::string where_;
  std::wstring line_;
  std::vector<Token> tokens_;
  std::size_t pos_ = 0;
};

}  // namespace

bool isBlankStepLine(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t\r");
  return first == std::string_view::npos || line[first] == '#';
}

Step parseStep(std::string_view line, const std::string& where) { return Parser(line, where).parse(); }

std::vector<Step> parseSteps(std::string_view text, const std::string& source) {
  std::vector<Step> steps;
  std::size_t lineNumber = 0;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  while (!text.empty()) {
    ++lineNumber;
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (isBlankStepLine(line)) continue;
    steps.push_back(parseStep(line, source + ":" + std::to_string(lineNumber)));
  }
  return steps;
}

std::wstring quoteText(std::wstring_view text) {
  std::wstring out = L"\"";
  for (wchar_t c : text) {
    switch (c) {
      case L'"': out += L"\\\""; break;
      case L'\\': out += L"\\\\"; break;
      case L'\n': out += L"\\n"; break;
      case L'\r': out += L"\\r"; break;
      case L'\t': out += L"\\t"; break;
      default: out += c;
    }
  }
  return out + L"\"";
}

std::wstring controlName(int id) {
  for (const auto& [name, value] : kControlNames)
    if (value == id) return name;
  return std::to_wstring(id);
}

std::wstring buttonName(int id) {
  for (const auto& [name, value] : kButtonNames)
    if (value == id) return name;
  return {};
}

}  // namespace nw::ui
