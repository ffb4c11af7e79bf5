#include "autocad/main/commandswitches.h"

namespace nw::plugin {

namespace {

std::wstring Trimmed(const std::wstring& text) {
  const auto first = text.find_first_not_of(L" \t\r\n");
  if (first == std::wstring::npos) return {};
  return text.substr(first, text.find_last_not_of(L" \t\r\n") - first + 1);
}

// Whether a switch word may begin at `at`: after a space, or after a "/" or "-" that follows one.
bool BeginsWord(const std::wstring& commandLine, size_t at) {
  const wchar_t before = commandLine[at - 1];
  return before == L' ' || ((before == L'/' || before == L'-') && at >= 2 && commandLine[at - 2] == L' ');
}

// Whether a switch word may end at `end`: at the line's end, a space, or the "<" that opens
// silentreport's items. A word that ends in a space ("/d ") carries its own end.
bool EndsWord(const std::wstring& commandLine, const std::wstring& word, size_t end) {
  return word.ends_with(L' ') || end >= commandLine.size() || commandLine[end] == L' ' || commandLine[end] == L'<';
}

// Where `word` first stands as a word of the command line after the program path, npos without
// one. The command line holds every argument, paths too: "silent" in "/srv/silent/bin/nwhost",
// in a drawing "silent.dxf" or "/d " in "in/d /x" is no switch.
size_t SwitchPosition(const std::wstring& commandLine, const std::wstring& word) {
  for (size_t at = commandLine.find(word, 1); at != std::wstring::npos; at = commandLine.find(word, at + 1))
    if (BeginsWord(commandLine, at) && EndsWord(commandLine, word, at + word.size())) return at;
  return std::wstring::npos;
}

}  // namespace

bool HasSwitch(const std::wstring& commandLine, const std::wstring& word) {
  return SwitchPosition(commandLine, word) != std::wstring::npos;
}

std::wstring FileDsnOverride(const std::wstring& commandLine) {
  const size_t at = SwitchPosition(commandLine, L"/d ");
  if (at == std::wstring::npos) return {};
  const size_t start = at + 3;
  const size_t end = commandLine.find(L'/', start);
  return Trimmed(commandLine.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
}

std::wstring LispStringContents(const std::wstring& text) {
  std::wstring escaped;
  for (wchar_t c : text) {
    if (c == L'\\' || c == L'"') escaped += L'\\';
    escaped += c;
  }
  return escaped;
}

std::optional<SilentReportStart> ParseSilentReport(const std::wstring& commandLine) {
  const size_t at = SwitchPosition(commandLine, L"silentreport");
  if (at == std::wstring::npos) return std::nullopt;
  const size_t open = commandLine.find(L'<', at);
  const size_t close = commandLine.find(L'>', at);
  if (open == std::wstring::npos || close == std::wstring::npos || close < open) return std::nullopt;
  std::vector<std::wstring> items;
  const std::wstring inner = commandLine.substr(open + 1, close - open - 1);
  for (size_t start = 0;;) {
    const size_t comma = inner.find(L',', start);
    items.push_back(inner.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start));
    if (comma == std::wstring::npos) break;
    start = comma + 1;
  }
  if (items.size() < 3) return std::nullopt;
  return SilentReportStart{items[0],
                           items[1],
                           {L"(command \"qvsdbsilentconnect\")\n",
                            L"(command \"qvsreportexecsilent\" \"" + LispStringContents(items[2]) + L"\")\n",
                            L"(command \"qvsquit\")\n"}};
}

std::vector<std::wstring> LoadAndRunExpressions(const std::wstring& lispFile, const std::wstring& function) {
  return {L"(load \"" + LispStringContents(lispFile) + L"\" )\n", L"(" + function + L")\n"};
}

}  // namespace nw::plugin
