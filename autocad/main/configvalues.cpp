#include "autocad/main/configvalues.h"

#include <cstdlib>
#include <cwctype>

#include "platform/win/codepage.h"
#include "platform/win/filewrite.h"
#include "platform/win/pathresolve.h"
#include "platform/win/numtext.h"
#include "platform/win/profile.h"

namespace nw::plugin {

namespace {

// The profile functions' buffer: values longer than this are cut.
constexpr DWORD kValueBufferChars = 3372;

std::wstring Trimmed(const std::wstring& text) {
  const auto first = text.find_first_not_of(L" \t\r\n");
  if (first == std::wstring::npos) return {};
  const auto last = text.find_last_not_of(L" \t\r\n");
  return text.substr(first, last - first + 1);
}

std::wstring UpperAscii(std::wstring text) {
  for (auto& c : text)
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
  return text;
}

bool IsOneOf(const std::wstring& value, std::initializer_list<const wchar_t*> words) {
  const std::wstring word = UpperAscii(Trimmed(value));
  for (const wchar_t* w : words)
    if (word == w) return true;
  return false;
}

std::wstring ProfileString(const std::wstring& section, const std::wstring& key, const std::wstring& defaultValue,
                           const std::wstring& file) {
  std::wstring buffer(kValueBufferChars, L'\0');
  const DWORD length = GetPrivateProfileStringW(section.c_str(), key.c_str(), defaultValue.c_str(), buffer.data(),
                                                kValueBufferChars, file.c_str());
  buffer.resize(length);
  return buffer;
}

// The rests of the lines "KEY >rest" or "KEY>rest" (exact case), trimmed, non-empty ones only;
// the file read in whatever form the profile functions read it (UTF-16, a byte-order mark).
std::wstring ContinuationLines(const std::wstring& key, const std::wstring& file) {
  std::string bytes;
  if (!nw::readFile(nw::pathFromWide(file), bytes)) return {};
  const std::wstring all = nw::fromTextFileBytes(bytes);
  std::wstring joined;
  size_t start = 0;
  while (start < all.size()) {
    size_t end = all.find(L'\n', start);
    if (end == std::wstring::npos) end = all.size();
    std::wstring line = all.substr(start, end - start);
    if (!line.empty() && line.back() == L'\r') line.pop_back();
    start = end + 1;
    std::wstring rest;
    if (line.starts_with(key + L" >"))
      rest = line.substr(key.size() + 2);
    else if (line.starts_with(key + L">"))
      rest = line.substr(key.size() + 1);
    else
      continue;
    rest = Trimmed(rest);
    if (!rest.empty()) joined += L";" + rest;
  }
  return joined;
}

void ReplaceAll(std::wstring& text, const std::wstring& what, const std::wstring& with) {
  for (size_t at = text.find(what); at != std::wstring::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

}  // namespace

int ReadProfileValue(const std::wstring& section, const std::wstring& key, const std::wstring& defaultValue,
                     std::wstring& value, const std::wstring& file, bool writeBack, bool continued) {
  // Asked with the default, so only a key the file gives empty is written back: a key the file
  // lacks takes its default where it is read and leaves the file alone (as an empty default
  // would write only an empty key, nothing is written for it).
  const std::wstring answer = ProfileString(section, key, defaultValue, file);
  if (!answer.empty()) {
    value = answer;
    if (continued) value += ContinuationLines(key, file);
    return 1;
  }
  value = defaultValue;
  if (writeBack && !defaultValue.empty()) WritePrivateProfileStringW(section.c_str(), key.c_str(), defaultValue.c_str(), file.c_str());
  return 0;
}

std::wstring ExpandConfigMacros(const std::wstring& value, const std::wstring& file) {
  std::wstring result = value;
  std::wstring rest = value;
  for (size_t open = rest.find(L"$("); open != std::wstring::npos; open = rest.find(L"$(")) {
    const size_t close = rest.find(L')', open);
    if (close == std::wstring::npos) return result;
    const std::wstring name = rest.substr(open + 2, close - open - 2);
    std::wstring replacement = ProfileString(kConfigSection, name, L"", file);
    if (replacement.size() < 2) {
      const char* fromEnvironment = std::getenv(nw::toUtf8(name).c_str());
      replacement = fromEnvironment ? nw::fromAnsi(fromEnvironment) : std::wstring();
    }
    rest = rest.substr(close);
    if (replacement.empty()) return {};
    ReplaceAll(result, L"$(" + name + L")", replacement);
  }
  return result;
}

bool IsOnValue(const std::wstring& value) { return IsOneOf(value, {L"1", L"ON", L"YES", L"TRUE"}); }

bool IsOffValue(const std::wstring& value) { return IsOneOf(value, {L"0", L"OFF", L"NO", L"FALSE"}); }

std::optional<std::vector<double>> ParseCertificationLevels(const std::wstring& text) {
  std::vector<std::wstring> items;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(L';', start);
    items.push_back(text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
    if (end == std::wstring::npos) break;
    start = end + 1;
  }
  if (!items.empty() && items.back().empty()) items.pop_back();
  if (items.empty()) return std::nullopt;
  std::vector<double> levels;
  for (const auto& item : items) {
    const auto level = nw::parseFiniteDouble(std::wstring_view(Trimmed(item)));
    if (!level || (!levels.empty() && *level <= levels.back())) return std::nullopt;
    levels.push_back(*level);
  }
  if (levels.back() < 100) levels.push_back(100);
  return levels;
}

}  // namespace nw::plugin
