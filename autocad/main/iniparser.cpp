#include "autocad/main/iniparser.h"

#include <filesystem>
#include <optional>

#include "platform/win/codepage.h"
#include "platform/win/filewrite.h"
#include "platform/win/pathresolve.h"

namespace {

std::wstring Trimmed(const std::wstring& text, const wchar_t* characters = L" \t\r\n") {
  const auto first = text.find_first_not_of(characters);
  if (first == std::wstring::npos) return {};
  return text.substr(first, text.find_last_not_of(characters) - first + 1);
}

bool IsComment(const std::wstring& line) { return !line.empty() && (line[0] == L';' || line[0] == L'#'); }
// A comment line's text without its leading ";" and "#" characters and the blanks after them.
std::wstring CommentText(const std::wstring& line) {
  const size_t start = line.find_first_not_of(L";#");
  return start == std::wstring::npos ? std::wstring() : Trimmed(line.substr(start));
}

bool IsKeyLine(const std::wstring& line) { return line.find_first_of(L"=>") != std::wstring::npos; }
bool Continues(const std::wstring& line) { return !line.empty() && line.back() == L'\\'; }

// In whatever form an editor saved the file (UTF-16, a UTF-8 byte-order mark), as the plug-in's
// settings reader takes it.
std::vector<std::wstring> TrimmedLines(const std::string& bytes) {
  const std::wstring text = nw::fromTextFileBytes(bytes);
  std::vector<std::wstring> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(L'\n', start);
    if (end == std::wstring::npos) end = text.size();
    lines.push_back(Trimmed(text.substr(start, end - start)));
    start = end + 1;
  }
  return lines;
}

}  // namespace

int CIniParser::Load(const std::wstring& path) {
  std::error_code error;
  if (!std::filesystem::exists(nw::pathFromWide(path), error)) return kMissing;
  records_.clear();
  std::string bytes;
  if (!nw::readFile(nw::pathFromWide(path), bytes)) return kNoSection;
  const std::vector<std::wstring> lines = TrimmedLines(bytes);

  std::optional<Record> current;
  bool headerSeen = false;
  std::wstring comment;
  size_t i = 0;
  while (i < lines.size()) {
    const std::wstring& line = lines[i++];
    if (line.empty()) continue;
    if (IsComment(line)) {
      comment = CommentText(line);
      while (i < lines.size() && (lines[i].empty() || IsComment(lines[i]))) {
        if (!lines[i].empty()) comment += L" " + CommentText(lines[i]);
        ++i;
      }
      continue;
    }
    const std::wstring lineComment = std::move(comment);
    comment.clear();
    if (line[0] == L'[') {
      const std::wstring name = Trimmed(line, L"[]");
      if (!headerSeen) {
        if (!current) current.emplace();
        current->section = name;
        headerSeen = true;
      } else {
        records_.push_back(std::move(*current));
        current.emplace();
        current->section = name;
      }
      continue;
    }
    if (!IsKeyLine(line)) continue;
    if (!current) current.emplace();
    if (const size_t arrow = line.find(L'>'); arrow != std::wstring::npos) {
      const std::wstring key = Trimmed(line.substr(0, arrow));
      const std::wstring value = Trimmed(Trimmed(line.substr(arrow + 1)), L"\"");
      std::wstring& target = current->values[key];
      target += target.empty() ? value : L"; " + value;
      continue;
    }
    const size_t equals = line.find(L'=');
    const std::wstring key = Trimmed(line.substr(0, equals));
    std::wstring value = Trimmed(Trimmed(Trimmed(line.substr(equals + 1)), L"\""), L"\\");
    if (Continues(line)) {
      while (i < lines.size()) {
        const std::wstring& next = lines[i];
        if (next.empty()) {
          ++i;
          break;
        }
        if (IsComment(next)) {
          ++i;
          if (!Continues(next)) break;
          continue;
        }
        if (IsKeyLine(next)) break;
        value += next;
        ++i;
        if (!Continues(next)) break;
      }
    }
    current->values[key] = value;
    current->comments[key] = lineComment;
  }
  if (!headerSeen) {
    records_.clear();
    return kNoSection;
  }
  records_.push_back(std::move(*current));
  return kLoaded;
}
