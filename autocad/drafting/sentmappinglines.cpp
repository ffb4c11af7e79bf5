#include "autocad/drafting/sentmappinglines.h"

#include <algorithm>
#include <vector>

#include "autocad/common/commands.h"
#include "platform/cad/acedads.h"
#include "platform/win/casefold.h"

namespace {

struct SentLine {
  CString command;  // the name of the command the line starts
  CString line;     // "keyword = template"
};

std::vector<SentLine>& sentLines() {
  static std::vector<SentLine> lines;
  return lines;
}

// The command a text starts: its first word, or the first string of a LISP command call;
// without the prefixes that only choose how the host finds it.
CString CommandNameOf(const CString& sentText) {
  CString text = sentText;
  text.Trim();
  CString name;
  if (text.Left(1) == L"(") {
    const int open = text.Find(L'"');
    const int close = open < 0 ? -1 : text.Find(L'"', open + 1);
    if (close > open) name = text.Mid(open + 1, close - open - 1);
  } else {
    const int blank = text.FindOneOf(L" \t");
    name = blank < 0 ? text : text.Left(blank);
  }
  while (!name.IsEmpty() && (name[0] == L'_' || name[0] == L'.' || name[0] == L'\'')) name = name.Mid(1);
  return name;
}

// Takes out the first line noted for the command; false when none was.
bool TakeLine(const CString& globalName, SentLine& taken) {
  auto& lines = sentLines();
  const auto it = std::find_if(lines.begin(), lines.end(), [&](const SentLine& sent) {
    return nw::equalsNoCase(sent.command.GetString(), globalName.GetString());
  });
  if (it == lines.end()) return false;
  taken = *it;
  lines.erase(it);
  return true;
}

CString MappingFileName() {
  const auto* file = dynamic_cast<const CommandsMappingFile*>(GlobalCommands.mapping.get());
  return file != nullptr ? file->path() : CString();
}

}  // namespace

void ForgetSentMappingLines() { sentLines().clear(); }

void NoteSentMappingLine(const CString& keyword, const CString& commandTemplate, const CString& sentText) {
  const CString name = CommandNameOf(sentText);
  if (!name.IsEmpty()) sentLines().push_back({name, keyword + L" = " + commandTemplate});
}

void OnSentCommandStarted(const CString& globalName) {
  SentLine unused;
  TakeLine(globalName, unused);
}

void OnSentCommandUnknown(const CString& globalName) {
  SentLine sent;
  if (!TakeLine(globalName, sent)) return;
  const CString file = MappingFileName();
  acutPrintf(L"\nUnknown command \"%s\" was sent by the commands mapping line \"%s\"%s.", globalName.GetString(),
             sent.line.GetString(), file.IsEmpty() ? L"" : (L" (" + file + L")").GetString());
}
