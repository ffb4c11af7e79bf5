#include "qvslib/src/ftm/interchangetext.h"

#include <cwctype>
#include <string>

#include "platform/win/codepage.h"
#include "platform/win/filewrite.h"
#include "platform/win/pathresolve.h"

std::vector<CString> SplitInterchangeTextLines(const CString& text) {
  std::vector<CString> lines;
  int start = 0;
  for (;;) {
    const int end = text.Find(L"\r\n", start);
    if (end < 0) break;
    lines.push_back(text.Mid(start, end - start));
    start = end + 2;
  }
  // A last line without its CR LF is kept whatever its length.
  if (start < text.GetLength()) lines.push_back(text.Mid(start));
  return lines;
}

std::vector<InterchangeSection> FindInterchangeSections(const std::vector<CString>& lines) {
  std::vector<InterchangeSection> sections;
  for (const CString& line : lines) {
    const int close = line.Find(L']');
    if (line.GetLength() >= 2 && line[0] == L'[' && close == line.GetLength() - 1) {
      sections.push_back({line.Mid(1, close - 1), {}});
      continue;
    }
    if (!sections.empty()) sections.back().lines.push_back(line);
  }
  return sections;
}

bool ReadInterchangeFile(const CString& path, CString& text, CString& error) {
  std::string bytes;
  const nw::FileStatus status = nw::readFile(nw::fromWindowsPath(path.str()), bytes);
  if (!status) {
    error = CString(nw::fromAnsi(status.message).c_str());
    return false;
  }
  // The byte-order mark the writer puts first is no part of the text.
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.erase(0, 3);
  // Every line end (LF, CR LF or CR CR LF) becomes one CR LF.
  std::string normalised;
  normalised.reserve(bytes.size() + bytes.size() / 16);
  std::size_t lineStart = 0;
  while (lineStart < bytes.size()) {
    std::size_t end = bytes.find('\n', lineStart);
    const bool lastLine = end == std::string::npos;
    if (lastLine) end = bytes.size();
    std::size_t contentEnd = end;
    while (contentEnd > lineStart && bytes[contentEnd - 1] == '\r') --contentEnd;
    normalised.append(bytes, lineStart, contentEnd - lineStart);
    if (!lastLine || contentEnd != end) normalised += "\r\n";
    lineStart = end + 1;
  }
  text = CString(nw::fromAnsi(normalised).c_str());
  return true;
}

int WriteInterchangeFile(const CString& path, const CString& text) {
  // A spreadsheet program opening the file reads it as UTF-8 only by its byte-order mark; without
  // it letters beyond ASCII show in the machine's code page and are saved back so.
  return nw::writeFileAtomic(nw::fromWindowsPath(path.str()), "\xEF\xBB\xBF" + nw::toUtf8(text.str())).error;
}

std::vector<CString> SplitInterchangeLine(const CString& line) {
  std::vector<CString> cells;
  bool inQuotes = false;
  bool inBrackets = false;
  int start = 0;
  for (int i = 0; i < line.GetLength(); ++i) {
    const wchar_t c = line[i];
    if (c == L'"') inQuotes = !inQuotes;
    else if (c == L'[') inBrackets = true;
    else if (c == L']') inBrackets = false;
    else if (c == L',' && !inQuotes && !inBrackets) {
      cells.push_back(line.Mid(start, i - start));
      start = i + 1;
    }
  }
  cells.push_back(line.Mid(start));
  return cells;
}

bool HasBlankAtAnEnd(const CString& text) {
  return !text.IsEmpty() && (std::iswspace(text[0]) != 0 || std::iswspace(text[text.GetLength() - 1]) != 0);
}

CString EncodeTextCell(const CString& text) {
  if (text.Find(L'"') < 0 && !HasBlankAtAnEnd(text) && SplitInterchangeLine(text).size() == 1) return text;
  CString cell = text;
  cell.Replace(L"\"", L"''");
  return L"\"" + cell + L"\"";
}

CString DecodeTextCell(const CString& cell) {
  if (cell.GetLength() < 2 || cell[0] != L'"' || cell[cell.GetLength() - 1] != L'"') return cell;
  CString text = cell.Mid(1, cell.GetLength() - 2);
  text.Replace(L"''", L"\"");
  return text;
}

namespace {

// Where a cell's text starts: after the opening quote of a quoted cell.
int TextStart(const CString& cell) { return !cell.IsEmpty() && cell[0] == L'"' ? 1 : 0; }

bool IsPlainNumber(const CString& text) {
  int digits = 0, points = 0;
  for (int i = 0; i < text.GetLength(); ++i) {
    if (text[i] >= L'0' && text[i] <= L'9')
      ++digits;
    else if (text[i] != L'.' || ++points > 1)
      return false;
  }
  return digits > 0;
}

// Whether the text from `at` on is one a spreadsheet takes for a formula.
bool StartsFormula(const CString& cell, int at) {
  if (at >= cell.GetLength()) return false;
  switch (cell[at]) {
    case L'=':
    case L'+':
    case L'@':
    case L'\t':
    case L'\r': return true;
    case L'-': return !IsPlainNumber(cell.Mid(at + 1));
    default: return false;
  }
}

// Whether the text from `at` on begins with the apostrophe SpreadsheetSafeCell puts there.
bool StartsWithProtection(const CString& cell, int at) {
  return at + 1 < cell.GetLength() && cell[at] == L'\'' && (cell[at + 1] == L'\'' || StartsFormula(cell, at + 1));
}

}  // namespace

CString SpreadsheetSafeCell(const CString& cell) {
  const int at = TextStart(cell);
  if (!StartsFormula(cell, at) && !StartsWithProtection(cell, at)) return cell;
  return cell.Left(at) + L"'" + cell.Mid(at);
}

CString FromSpreadsheetSafeCell(const CString& cell) {
  const int at = TextStart(cell);
  if (!StartsWithProtection(cell, at)) return cell;
  return cell.Left(at) + cell.Mid(at + 1);
}
