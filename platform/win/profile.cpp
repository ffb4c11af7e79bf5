#include "platform/win/profile.h"

#include <algorithm>
#include <cwchar>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/casefold.h"
#include "platform/win/codepage.h"
#include "platform/win/fileops.h"
#include "platform/win/filewrite.h"
#include "platform/win/numtext.h"
#include "platform/win/pathresolve.h"

namespace fs = std::filesystem;

namespace {

constexpr std::wstring_view kBlanks = L" \t";

std::wstring_view trim(std::wstring_view text) {
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::wstring_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// One line of the file with what it means.
struct Line {
  enum class Kind { Section, Entry, Other } kind = Kind::Other;
  std::wstring text;   // the line as read (without its line end)
  std::wstring name;   // section or key name
  std::wstring value;  // the entry's value, trimmed
  // An 8-bit file's line as read, written back as it stands, so lines no write touched keep
  // their bytes whatever their encoding; empty for a line a write made.
  std::optional<std::string> bytes;
  bool crlf = true;   // ended by CR LF rather than LF
  bool ended = true;  // false for a last line without a line end
};

struct IniFile {
  std::vector<Line> lines;
  bool utf16 = false;
  bool utf8Mark = false;  // an 8-bit file that starts with UTF-8's byte-order mark
  bool cp1252 = false;    // an 8-bit file that is not UTF-8: its new lines are written in Windows-1252
  bool crlf = true;       // the line end of new lines

  // Index of the section's header line, or size().
  std::size_t findSection(std::wstring_view name) const {
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i].kind == Line::Kind::Section && nw::equalsNoCase(lines[i].name, name)) return i;
    return lines.size();
  }
  // One past the section's last line.
  std::size_t sectionEnd(std::size_t header) const {
    std::size_t i = header + 1;
    while (i < lines.size() && lines[i].kind != Line::Kind::Section) ++i;
    return i;
  }
};

Line parseLine(std::wstring text) {
  Line line;
  const std::wstring_view t = trim(text);
  if (!t.empty() && t.front() == L'[') {
    const auto close = t.find(L']');
    line.kind = Line::Kind::Section;
    line.name = std::wstring(trim(t.substr(1, close == std::wstring_view::npos ? std::wstring_view::npos : close - 1)));
  } else if (!t.empty() && t.front() != L';') {
    const auto eq = t.find(L'=');
    if (eq != std::wstring_view::npos) {
      line.kind = Line::Kind::Entry;
      line.name = std::wstring(trim(t.substr(0, eq)));
      line.value = std::wstring(trim(t.substr(eq + 1)));
    }
  }
  line.text = std::move(text);
  return line;
}

std::wstring unquoted(const std::wstring& value) {
  if (value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'') && value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

// Parses the file's bytes.
IniFile parseIni(std::string_view bytes) {
  IniFile ini;
  std::vector<std::pair<std::wstring, std::optional<std::string>>> texts;
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE) {
    ini.utf16 = true;
    const std::wstring text = nw::fromUtf16(nw::utf16FromLeBytes(bytes.substr(2)));
    for (std::size_t start = 0; start < text.size();) {
      const auto end = std::min(text.find(L'\n', start), text.size());
      texts.emplace_back(text.substr(start, end - start + (end < text.size() ? 1 : 0)), std::nullopt);
      start = end + 1;
    }
  } else {
    ini.utf8Mark = bytes.starts_with("\xEF\xBB\xBF");
    if (ini.utf8Mark) bytes.remove_prefix(3);
    ini.cp1252 = !nw::fromUtf8Strict(bytes).has_value();
    for (std::size_t start = 0; start < bytes.size();) {
      const auto end = std::min(bytes.find('\n', start), bytes.size());
      const std::string_view line = bytes.substr(start, end - start + (end < bytes.size() ? 1 : 0));
      texts.emplace_back(nw::fromAnsi(line), std::string(line));
      start = end + 1;
    }
  }
  bool anyCrlf = false, anyLf = false;
  for (auto& [text, raw] : texts) {
    const bool ended = !text.empty() && text.back() == L'\n';
    if (ended) text.pop_back();
    const bool crlf = ended && !text.empty() && text.back() == L'\r';
    if (crlf || (!ended && !text.empty() && text.back() == L'\r')) text.pop_back();
    anyCrlf = anyCrlf || crlf;
    anyLf = anyLf || (ended && !crlf);
    if (raw) raw->resize(raw->size() - (ended ? 1 : 0) - (crlf ? 1 : 0));
    Line line = parseLine(std::move(text));
    line.bytes = std::move(raw);
    line.crlf = crlf || !ended;
    line.ended = ended;
    ini.lines.push_back(std::move(line));
  }
  ini.crlf = anyCrlf || !anyLf;
  for (auto& line : ini.lines)
    if (!line.ended) line.crlf = ini.crlf;
  return ini;
}

// A line a write made, with the file's line end.
Line newLine(const IniFile& ini, std::wstring text) {
  Line line = parseLine(std::move(text));
  line.crlf = ini.crlf;
  return line;
}

// The files as last read, so each is read and parsed once per change however often its values
// are asked for, and shared, not copied, with each asker. A file changed within the last two
// seconds is read every time: a coarse clock could give a second change in that time the same
// stamp.
class IniCache {
 public:
  std::shared_ptr<const IniFile> read(const fs::path& path) {
    const std::optional<nw::FileStamp> stamp = nw::fileStampOf(path);
    return stamp ? read(path, *stamp) : nullptr;
  }
  // The file as it was when `stamp` was taken of it.
  std::shared_ptr<const IniFile> read(const fs::path& path, const nw::FileStamp& stamp) {
    {
      std::lock_guard lock(mutex_);
      if (const auto found = files_.find(path); found != files_.end() && found->second.first == stamp)
        return found->second.second;
    }
    std::string bytes;
    if (!nw::readFile(path, bytes)) return nullptr;
    auto ini = std::make_shared<const IniFile>(parseIni(bytes));
    std::lock_guard lock(mutex_);
    if (!nw::writtenTooRecentlyToTrust(stamp.modified)) files_[path] = {stamp, ini};
    else files_.erase(path);
    return ini;
  }

 private:
  std::mutex mutex_;
  std::map<fs::path, std::pair<nw::FileStamp, std::shared_ptr<const IniFile>>> files_;
};

IniCache& iniCache() {
  static IniCache cache;
  return cache;
}

// Reads the file; null when it does not exist or cannot be read.
std::shared_ptr<const IniFile> readIni(const fs::path& path) { return path.empty() ? nullptr : iniCache().read(path); }

// The files the thread's open ProfileReadScopes have read, by the name they were asked by;
// dropped when the outermost scope closes and on any write. A missing file is looked for again.
struct ScopeFiles {
  int depth = 0;
  std::map<std::wstring, std::shared_ptr<const IniFile>, std::less<>> held;
};
thread_local ScopeFiles scopeFiles;

bool writeIni(const fs::path& path, const IniFile& ini) {
  // A name held by a scope may stand for this file; whether the write succeeds or not, its
  // next read looks again.
  scopeFiles.held.clear();
  if (nw::isReadOnlyFile(path)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  std::string bytes;
  if (ini.utf16) {
    std::wstring text;
    for (std::size_t i = 0; i < ini.lines.size(); ++i) {
      const Line& line = ini.lines[i];
      text += line.text;
      if (line.ended || i + 1 < ini.lines.size()) text += line.crlf ? L"\r\n" : L"\n";
    }
    bytes = "\xFF\xFE" + nw::toUtf16LeBytes(text);
  } else {
    if (ini.utf8Mark) bytes = "\xEF\xBB\xBF";
    for (std::size_t i = 0; i < ini.lines.size(); ++i) {
      const Line& line = ini.lines[i];
      if (line.bytes) {
        bytes += *line.bytes;
      } else {
        const std::optional<std::string> ansi = ini.cp1252 ? nw::toCp1252(line.text) : std::nullopt;
        bytes += ansi ? *ansi : nw::toUtf8(line.text);
      }
      if (line.ended || i + 1 < ini.lines.size()) bytes += line.crlf ? "\r\n" : "\n";
    }
  }
  const nw::FileStatus status = nw::writeFileIfChanged(path, bytes);
  if (!status) SetLastError(nw::errorFromErrno(status.error));
  return static_cast<bool>(status);
}

fs::path resolveIni(LPCWSTR fileName, bool forWrite) {
  if (!fileName || !*fileName) return {};
  const nw::ResolvedPath r = forWrite ? nw::resolveForCreate(std::wstring_view(fileName))
                                      : nw::resolveExisting(std::wstring_view(fileName));
  if (!r) SetLastError(r.error);
  return r.path;
}

// Reads the file a profile read names. A name that is the file's path as it stands costs one
// look at the file, the same look that stamps it for the cache (profile values are read by the
// hundred when the plug-in starts); any other name is resolved as every file name is.
std::shared_ptr<const IniFile> lookAtNamedIni(LPCWSTR fileName) {
  if (!fileName || !*fileName) return nullptr;
  // Values are read from one file after another by the dozen: the last name's path is kept
  // rather than converted again (the conversion looks at nothing but the text).
  thread_local std::wstring lastName;
  thread_local fs::path lastPath;
  if (lastName != fileName) {
    lastPath = nw::fromWindowsPath(fileName);
    lastName = fileName;
  }
  const fs::path given = lastPath;
  if (const std::optional<nw::FileStamp> stamp = nw::fileStampOf(given)) return iniCache().read(given, *stamp);
  return readIni(resolveIni(fileName, false));
}

// Reads the file a profile read names, once per open scope.
std::shared_ptr<const IniFile> readNamedIni(LPCWSTR fileName) {
  if (scopeFiles.depth == 0 || !fileName || !*fileName) return lookAtNamedIni(fileName);
  const std::wstring_view name(fileName);
  if (const auto found = scopeFiles.held.find(name); found != scopeFiles.held.end()) return found->second;
  auto ini = lookAtNamedIni(fileName);
  if (ini) scopeFiles.held.emplace(std::wstring(name), ini);
  return ini;
}

// Copies one text; cut to bufferChars − 1 characters.
DWORD copyText(const std::wstring& text, LPWSTR buffer, DWORD bufferChars) {
  if (!buffer || bufferChars == 0) return 0;
  const std::size_t n = std::min<std::size_t>(text.size(), bufferChars - 1);
  std::wmemcpy(buffer, text.data(), n);
  buffer[n] = L'\0';
  return static_cast<DWORD>(n);
}

// Copies zero-ended texts and the closing zero; a list that does not fit is cut, giving
// bufferChars − 2.
DWORD copyList(const std::vector<std::wstring>& texts, LPWSTR buffer, DWORD bufferChars) {
  if (!buffer || bufferChars == 0) return 0;
  std::wstring all;
  for (const auto& t : texts) {
    all += t;
    all += L'\0';
  }
  if (all.size() + 1 <= bufferChars) {
    std::wmemcpy(buffer, all.data(), all.size());
    buffer[all.size()] = L'\0';
    return static_cast<DWORD>(all.size());
  }
  if (bufferChars < 2) {
    buffer[0] = L'\0';
    return 0;
  }
  std::wmemcpy(buffer, all.data(), bufferChars - 2);
  buffer[bufferChars - 2] = L'\0';
  buffer[bufferChars - 1] = L'\0';
  return bufferChars - 2;
}

std::vector<std::wstring> sectionNames(const IniFile& ini) {
  std::vector<std::wstring> names;
  for (const auto& line : ini.lines)
    if (line.kind == Line::Kind::Section) names.push_back(line.name);
  return names;
}

// The value of one key, unquoted; nullopt when the file, section or key is missing.
std::optional<std::wstring> lookup(const IniFile& ini, std::wstring_view section, std::wstring_view key) {
  const std::size_t header = ini.findSection(section);
  if (header == ini.lines.size()) return std::nullopt;
  for (std::size_t i = header + 1, end = ini.sectionEnd(header); i < end; ++i)
    if (ini.lines[i].kind == Line::Kind::Entry && nw::equalsNoCase(ini.lines[i].name, key))
      return unquoted(ini.lines[i].value);
  return std::nullopt;
}

// The file a write names, as it stands (empty for a new file); false, with the last error set,
// when the name cannot be resolved or an existing file cannot be read.
bool readForWrite(LPCWSTR fileName, fs::path& path, IniFile& ini) {
  path = resolveIni(fileName, true);
  if (path.empty()) return false;
  std::error_code ec;
  const bool fileExists = fs::exists(path, ec);
  const std::shared_ptr<const IniFile> read = readIni(path);
  if (fileExists && !read) {
    SetLastError(ERROR_CANTREAD);
    return false;
  }
  ini = read ? *read : IniFile{};
  return true;
}

}  // namespace

DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR buffer, DWORD bufferChars,
                               LPCWSTR fileName) {
  const std::shared_ptr<const IniFile> ini = readNamedIni(fileName);
  if (!section) return copyList(ini ? sectionNames(*ini) : std::vector<std::wstring>{}, buffer, bufferChars);
  if (ini) {
    const std::size_t header = ini->findSection(section);
    if (header < ini->lines.size()) {
      const std::size_t end = ini->sectionEnd(header);
      if (!key) {
        std::vector<std::wstring> keys;
        for (std::size_t i = header + 1; i < end; ++i)
          if (ini->lines[i].kind == Line::Kind::Entry) keys.push_back(ini->lines[i].name);
        return copyList(keys, buffer, bufferChars);
      }
    }
    if (key)
      if (const auto value = lookup(*ini, section, key)) return copyText(*value, buffer, bufferChars);
  }
  if (!key) return copyList({}, buffer, bufferChars);
  std::wstring fallback = defaultValue ? defaultValue : L"";
  fallback.erase(fallback.find_last_not_of(kBlanks) + 1);
  return copyText(fallback, buffer, bufferChars);
}

UINT GetPrivateProfileIntW(LPCWSTR section, LPCWSTR key, INT defaultValue, LPCWSTR fileName) {
  const auto ini = readNamedIni(fileName);
  const auto value = ini && section && key ? lookup(*ini, section, key) : std::nullopt;
  if (!value) return static_cast<UINT>(defaultValue);
  const std::wstring_view text(*value);
  std::size_t digits = (!text.empty() && (text[0] == L'-' || text[0] == L'+')) ? 1 : 0;
  while (digits < text.size() && text[digits] >= L'0' && text[digits] <= L'9') ++digits;
  const auto number = nw::parseInteger(text.substr(0, digits));
  return number ? static_cast<UINT>(*number) : 0;
}

DWORD GetPrivateProfileSectionW(LPCWSTR section, LPWSTR buffer, DWORD bufferChars, LPCWSTR fileName) {
  std::vector<std::wstring> entries;
  if (const auto ini = readNamedIni(fileName); ini && section) {
    const std::size_t header = ini->findSection(section);
    if (header < ini->lines.size())
      for (std::size_t i = header + 1, end = ini->sectionEnd(header); i < end; ++i)
        if (ini->lines[i].kind == Line::Kind::Entry) entries.push_back(ini->lines[i].name + L"=" + ini->lines[i].value);
  }
  return copyList(entries, buffer, bufferChars);
}

DWORD GetPrivateProfileSectionNamesW(LPWSTR buffer, DWORD bufferChars, LPCWSTR fileName) {
  return GetPrivateProfileStringW(nullptr, nullptr, nullptr, buffer, bufferChars, fileName);
}

BOOL WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR fileName) {
  if (!section) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  fs::path path;
  IniFile ini;
  if (!readForWrite(fileName, path, ini)) return FALSE;
  const std::size_t header = ini.findSection(section);
  const bool haveSection = header < ini.lines.size();
  if (!key) {
    if (!haveSection) return TRUE;
    ini.lines.erase(ini.lines.begin() + static_cast<std::ptrdiff_t>(header),
                    ini.lines.begin() + static_cast<std::ptrdiff_t>(ini.sectionEnd(header)));
    return writeIni(path, ini) ? TRUE : FALSE;
  }
  std::size_t at = ini.lines.size();
  if (haveSection) {
    const std::size_t end = ini.sectionEnd(header);
    for (std::size_t i = header + 1; i < end && at == ini.lines.size(); ++i)
      if (ini.lines[i].kind == Line::Kind::Entry && nw::equalsNoCase(ini.lines[i].name, key)) at = i;
    if (at == ini.lines.size() && !value) return TRUE;
    if (!value) {
      ini.lines.erase(ini.lines.begin() + static_cast<std::ptrdiff_t>(at));
      return writeIni(path, ini) ? TRUE : FALSE;
    }
    const std::wstring text = std::wstring(key) + L"=" + value;
    if (at < ini.lines.size()) {
      // The line keeps its own line end.
      Line replaced = newLine(ini, text);
      replaced.crlf = ini.lines[at].crlf;
      replaced.ended = ini.lines[at].ended;
      ini.lines[at] = std::move(replaced);
    } else {
      // After the section's last entry, before blank lines that separate it from the next.
      std::size_t insert = end;
      while (insert > header + 1 && trim(ini.lines[insert - 1].text).empty()) --insert;
      ini.lines.insert(ini.lines.begin() + static_cast<std::ptrdiff_t>(insert), newLine(ini, text));
    }
  } else {
    if (!value) return TRUE;
    ini.lines.push_back(newLine(ini, L"[" + std::wstring(section) + L"]"));
    ini.lines.push_back(newLine(ini, std::wstring(key) + L"=" + value));
  }
  return writeIni(path, ini) ? TRUE : FALSE;
}

BOOL WritePrivateProfileSectionW(LPCWSTR section, LPCWSTR entries, LPCWSTR fileName) {
  if (!section || !entries) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  fs::path path;
  IniFile ini;
  if (!readForWrite(fileName, path, ini)) return FALSE;
  std::vector<Line> lines;
  for (const wchar_t* entry = entries; *entry; entry += std::wcslen(entry) + 1) lines.push_back(newLine(ini, entry));
  std::size_t header = ini.findSection(section);
  if (header == ini.lines.size()) {
    ini.lines.push_back(newLine(ini, L"[" + std::wstring(section) + L"]"));
  } else {
    // The blank lines that separate the section from the next one stay.
    std::size_t end = ini.sectionEnd(header);
    while (end > header + 1 && trim(ini.lines[end - 1].text).empty()) --end;
    ini.lines.erase(ini.lines.begin() + static_cast<std::ptrdiff_t>(header + 1),
                    ini.lines.begin() + static_cast<std::ptrdiff_t>(end));
  }
  ini.lines.insert(ini.lines.begin() + static_cast<std::ptrdiff_t>(header + 1), lines.begin(), lines.end());
  return writeIni(path, ini) ? TRUE : FALSE;
}

namespace nw {

ProfileReadScope::ProfileReadScope() { ++scopeFiles.depth; }

ProfileReadScope::~ProfileReadScope() {
  if (--scopeFiles.depth == 0) scopeFiles.held.clear();
}

}  // namespace nw
