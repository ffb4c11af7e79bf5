#include "switchyard/mappingfile.h"

#include <algorithm>
#include <cerrno>
#include <set>
#include <string>

#include "platform/mfc/afxexcept.h"
#include "platform/mfc/afxfile.h"
#include "platform/ui/filedialog.h"
#include "platform/win/codepage.h"
#include "platform/win/fileops.h"
#include "platform/win/filewrite.h"
#include "platform/win/pathresolve.h"

namespace nw::switchyard {

namespace {


CString errorText(const CFileException& error) {
  wchar_t buffer[256] = {};
  error.GetErrorMessage(buffer, 256);
  return CString(buffer);
}

// The file's text and its form: a byte-order mark names UTF-16 (little-endian) or UTF-8; bytes
// that are valid UTF-8 and not all ASCII are UTF-8; anything else is 8-bit, each byte one
// character. Its line end is CR LF when any line ends so, LF when a line ends so, else unknown.
std::wstring decodeText(std::string_view bytes, TextForm& form) {
  std::wstring text;
  if (bytes.starts_with("\xFF\xFE")) {
    form.encoding = TextForm::Utf16Le;
    text = nw::fromUtf16(nw::utf16FromLeBytes(bytes.substr(2)));
  } else if (bytes.starts_with("\xEF\xBB\xBF") && nw::fromUtf8Strict(bytes.substr(3))) {
    form.encoding = TextForm::Utf8Bom;
    text = *nw::fromUtf8Strict(bytes.substr(3));
  } else if (const auto utf8 = nw::fromUtf8Strict(bytes);
             utf8 && std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
    form.encoding = TextForm::Utf8;
    text = *utf8;
  } else {
    form.encoding = TextForm::Bytes;
    for (const char c : bytes) text.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
  }
  form.lineEnd = text.find(L"\r\n") != std::wstring::npos ? L"\r\n"
                 : text.find(L'\n') != std::wstring::npos    ? L"\n"
                                                               : nullptr;
  return text;
}

// The text in the file's form; false when a character cannot be written in it (8-bit text holds
// U+0000–U+00FF only).
bool encodeText(const std::wstring& text, const TextForm& form, std::string& out) {
  switch (form.encoding) {
    case TextForm::Utf16Le:
      out = "\xFF\xFE" + nw::toUtf16LeBytes(text);
      return true;
    case TextForm::Utf8Bom:
      out = "\xEF\xBB\xBF" + nw::toUtf8(text);
      return true;
    case TextForm::Utf8:
      out = nw::toUtf8(text);
      return true;
    case TextForm::Bytes:
      break;
  }
  out.clear();
  for (const wchar_t c : text) {
    if (static_cast<unsigned>(c) > 0xFF) return false;
    out.push_back(static_cast<char>(static_cast<unsigned char>(c)));
  }
  return true;
}

// Splits text into lines: LF or CR LF ends a line; a last line without an end counts.
std::vector<CString> splitLines(const std::wstring& text) {
  std::vector<CString> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(L'\n', start);
    if (end == std::wstring::npos) end = text.size();
    std::size_t length = end - start;
    if (end < text.size() && length > 0 && text[end - 1] == L'\r') --length;
    lines.emplace_back(text.data() + start, static_cast<int>(length));
    start = end + 1;
  }
  return lines;
}

}  // namespace

BOOL CCMTextFile::readRaw(const CString& path, UINT share, std::string& bytes) {
  CFile file;
  CFileException error;
  if (!file.Open(path, CFile::modeRead | CFile::typeBinary | share, &error)) {
    m_strError = errorText(error);
    return FALSE;
  }
  try {
    char buffer[4096];
    for (UINT got; (got = file.Read(buffer, sizeof buffer)) > 0;) bytes.append(buffer, got);
  } catch (const CFileException& failure) {
    m_strError = errorText(failure);
    return FALSE;
  }
  return TRUE;
}

BOOL CCMTextFile::ReadLines(CString path, std::vector<CString>& lines) {
  ClearError();
  if (path.IsEmpty() && !PromptForPath(FALSE, path)) return FALSE;
  std::string bytes;
  if (!readRaw(path, CFile::shareExclusive, bytes)) return FALSE;
  lines = splitLines(decodeText(bytes, m_form));
  return TRUE;
}

BOOL CCMTextFile::ReadAll(CString path, CString& text) {
  ClearError();
  text.Empty();
  if (path.IsEmpty() && !PromptForPath(FALSE, path)) return FALSE;
  std::string bytes;
  if (!readRaw(path, CFile::shareDenyRead, bytes)) return FALSE;
  for (const CString& line : splitLines(decodeText(bytes, m_form))) text += line + m_strEol;
  return TRUE;
}

BOOL CCMTextFile::WriteLines(CString path, const std::vector<CString>& lines) {
  ClearError();
  if (path.IsEmpty() && !PromptForPath(TRUE, path)) return FALSE;
  std::wstring text;
  const CString eol = m_form.lineEnd != nullptr ? CString(m_form.lineEnd) : m_strEol;
  for (const CString& line : lines) text += line.str() + eol;
  std::string bytes;
  // Checked before the file is opened, so a refused text never replaces or truncates it.
  if (!encodeText(text, m_form, bytes)) {
    m_strError = L"A character cannot be written in the file's 8-bit text.";
    return FALSE;
  }
  // Put in place whole, so a failed write leaves the file as it was (or none, as there was none);
  // a file marked read-only is not replaced, as the system refuses to write it.
  const nw::ResolvedPath target = nw::resolveForCreate(std::wstring_view(path.str()));
  const DWORD attributes = GetFileAttributesW(path);
  const bool readOnly = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
  const int error = !target ? ENOENT : readOnly ? EACCES : nw::writeFileAtomic(target.path, bytes).error;
  if (error != 0) {
    m_strError = errorText(CFileException::fromErrno(error, path));
    return FALSE;
  }
  return TRUE;
}

BOOL CCMTextFile::PromptForPath(BOOL save, CString& path) {
  CString filter;
  if (!m_strType.IsEmpty())
    filter = m_strType + L"-files (*." + m_strType + L")|*." + m_strType + L"|All Files (*.*)|*.*||";
  CFileDialog dialog(save ? FALSE : TRUE, m_strType.IsEmpty() ? nullptr : static_cast<LPCTSTR>(m_strType), nullptr,
                     OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_EXPLORER | OFN_ENABLESIZING,
                     filter.IsEmpty() ? nullptr : static_cast<LPCTSTR>(filter));
  if (dialog.DoModal() != IDOK) return FALSE;
  path = dialog.GetPathName().c_str();
  return TRUE;
}

MappingLine ClassifyMappingLine(const CString& raw) {
  MappingLine result;
  CString line = raw;
  line.Trim();
  // A comment, and a header with text after its "]", as the plug-in's reader of the file takes
  // them.
  if (line.IsEmpty() || line[0] == L';') return result;
  if (const int close = line.Find(L']'); line[0] == L'[' && close > 0) {
    result.kind = MappingLine::Header;
    result.name = line.Mid(1, close - 1);
    result.name.Trim();
    return result;
  }
  const int equals = line.Find(L'=');
  if (equals <= 0) return result;
  result.key = line.Left(equals);
  result.key.Trim();
  result.value = line.Mid(equals + 1);
  result.value.Trim();
  if (!result.key.IsEmpty()) result.kind = MappingLine::Entry;
  return result;
}

int FindSection(const CString& name) {
  for (std::size_t i = 0; i < kSectionNames.size(); ++i)
    if (name.CompareNoCase(kSectionNames[i]) == 0) return static_cast<int>(i);
  return -1;
}

MappingMap::iterator FindEntry(MappingMap& map, const CString& key) {
  return std::find_if(map.begin(), map.end(), [&key](const auto& entry) { return entry.first.CompareNoCase(key) == 0; });
}

MappingMap::const_iterator FindEntry(const MappingMap& map, const CString& key) {
  return std::find_if(map.begin(), map.end(), [&key](const auto& entry) { return entry.first.CompareNoCase(key) == 0; });
}

bool SetEntry(MappingMap& map, const CString& key, const CString& value) {
  const auto found = FindEntry(map, key);
  if (found != map.end()) {
    if (found->first == key && found->second == value) return false;
    map.erase(found);
  }
  map.emplace(key, value);
  return true;
}

namespace {

CString formatEntry(const CString& key, const CString& value) { return key + L" = " + value; }

bool sameEntry(MappingMap::const_iterator a, MappingMap::const_iterator b) {
  return a->first == b->first && a->second == b->second;
}

}  // namespace

std::vector<CString> MergeMappingLines(const std::vector<CString>& readLines, const MappingSections& readSections,
                                       const MappingSections& sections) {
  std::vector<CString> lines;
  std::array<std::size_t, 7> insertAt{};
  std::array<bool, 7> present{};
  std::array<std::set<CString>, 7> rewritten;
  int current = -1;
  for (const CString& raw : readLines) {
    const MappingLine line = ClassifyMappingLine(raw);
    if (line.kind == MappingLine::Header && !line.name.IsEmpty()) current = FindSection(line.name);
    if (line.kind == MappingLine::Entry && current >= 0) {
      const auto index = static_cast<std::size_t>(current);
      const auto now = FindEntry(sections[index], line.key);
      const auto was = FindEntry(readSections[index], line.key);
      if (now == sections[index].end()) continue;  // removed
      if (was != readSections[index].end() && sameEntry(now, was)) {
        lines.push_back(raw);
      } else if (rewritten[index].insert(now->first).second) {
        lines.push_back(formatEntry(now->first, now->second));
      } else {
        continue;  // a further line of an edited key
      }
    } else {
      lines.push_back(raw);
      if (line.kind != MappingLine::Header || current < 0) continue;
    }
    insertAt[static_cast<std::size_t>(current)] = lines.size();
    present[static_cast<std::size_t>(current)] = true;
  }
  // New keys, last section in the file first so the earlier insertion points stay valid.
  std::array<std::size_t, 7> order{};
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&insertAt](std::size_t a, std::size_t b) { return insertAt[a] > insertAt[b]; });
  std::vector<CString> appended;
  for (const std::size_t index : order) {
    std::vector<CString> added;
    for (const auto& [key, value] : sections[index])
      if (FindEntry(readSections[index], key) == readSections[index].end()) added.push_back(formatEntry(key, value));
    if (added.empty()) continue;
    if (present[index]) {
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt[index]), added.begin(), added.end());
    } else {
      std::vector<CString> section{CString(L"[") + kSectionNames[index] + L"]"};
      section.insert(section.end(), added.begin(), added.end());
      section.emplace_back();
      appended.insert(appended.begin(), section.begin(), section.end());
    }
  }
  lines.insert(lines.end(), appended.begin(), appended.end());
  return lines;
}

void ParseMappingLines(const std::vector<CString>& lines, MappingSections& sections) {
  for (MappingMap& map : sections) map.clear();
  CString current;
  for (const CString& raw : lines) {
    const MappingLine line = ClassifyMappingLine(raw);
    if (line.kind == MappingLine::Header) {
      if (!line.name.IsEmpty()) current = line.name;
    } else if (line.kind == MappingLine::Entry) {
      const int section = FindSection(current);
      if (section >= 0) SetEntry(sections[static_cast<std::size_t>(section)], line.key, line.value);
    }
  }
}

BOOL LoadMappingFile(CCMTextFile& file, const CString& path, MappingSections& sections, MappingFileState& read) {
  std::vector<CString> lines;
  if (!file.ReadLines(path, lines)) {
    read = {};
    return FALSE;
  }
  if (lines.empty()) {
    read = {};
    read.form = file.GetForm();
    return TRUE;
  }
  ParseMappingLines(lines, sections);
  read = {std::move(lines), sections, file.GetForm()};
  return TRUE;
}

namespace {

// Why the file at `path` is not the one the edits were made on, or empty when it is (or is not
// there, and a save makes it): the merge writes what was read, so a save over a file that could
// not be read, or that another program wrote since, would drop its mappings.
CString NotAsRead(const CCMTextFile& file, const CString& path, const MappingFileState& read) {
  if (!nw::resolveExisting(std::wstring_view(path.str()))) return {};
  CCMTextFile now(file.GetType(), L"\n");
  std::vector<CString> lines;
  if (!now.ReadLines(path, lines))
    return L"It cannot be read (" + now.GetError() +
           L"), so a save would drop its mappings. Close the editor and open it again once the file can be read.";
  if (lines != read.lines)
    return L"It was changed by another save since the editor read it, so this save would drop that change. Close "
           L"the editor and open it again to edit the file as it is now.";
  return {};
}

}  // namespace

CString UnwritableKey(const MappingSections& sections, const MappingSections& readSections) {
  for (std::size_t i = 0; i < sections.size(); ++i) {
    for (const auto& [key, value] : sections[i]) {
      const auto was = FindEntry(readSections[i], key);
      if (was != readSections[i].end() && was->first == key && was->second == value) continue;  // kept as read
      // The line must read back as this key, for the editor and for the plug-in, whose reader
      // takes any line beginning with "[" as a header.
      const MappingLine line = ClassifyMappingLine(formatEntry(key, value));
      if (line.kind != MappingLine::Entry || line.key != key || key[0] == L'[') return key;
    }
  }
  return {};
}

BOOL SaveMappingFile(CCMTextFile& file, const CString& path, const MappingSections& sections, MappingFileState& read) {
  if (const CString problem = NotAsRead(file, path, read); !problem.IsEmpty()) {
    file.SetError(problem);
    return FALSE;
  }
  if (const CString key = UnwritableKey(sections, read.sections); !key.IsEmpty()) {
    file.SetError(L"The key \"" + key + L"\" cannot be written: a key holds no \"=\" and begins with neither \";\" nor \"[\".");
    return FALSE;
  }
  std::vector<CString> lines = MergeMappingLines(read.lines, read.sections, sections);
  // The write puts the file in place whole or leaves it as it was, so the file is never moved
  // aside: the installation keeps its mapping during the save, and a mapping that is a link
  // stays one, its linked file written.
  file.SetForm(read.form);
  const BOOL written = file.WriteLines(path, lines);
  if (written) read = {std::move(lines), sections, read.form};
  return written;
}

}  // namespace nw::switchyard
