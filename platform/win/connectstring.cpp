/*
 * Splits an ODBC connect string into parts, reads the value of one part, and writes a value in the
 * form the other two read back. connectParts only finds where parts end and leaves braces in
 * place; connectPartValue takes them off, and connectValueText puts them on. The three share no
 * state, only the rule that a doubled '}' inside braces stands for one.
 */
#include "platform/win/connectstring.h"

#include <algorithm>

namespace nw {

// The views point into the caller's text, which must outlive them.
std::vector<std::wstring_view> connectParts(std::wstring_view connect) {
  std::vector<std::wstring_view> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t at = start;
    const std::size_t equals = connect.find(L'=', start);
    const std::size_t semicolon = connect.find(L';', start);
    // An '=' behind the next ';' belongs to a later part: in "A;B=1" the part "A" has no value to
    // scan.
    if (equals != std::wstring_view::npos && equals < semicolon) {
      std::size_t value = equals + 1;
      while (value < connect.size() && connect[value] == L' ') ++value;
      at = value;
      if (value < connect.size() && connect[value] == L'{') {
        // In "PWD={a;b};X=1" the scan passes the ';' at 6 and stops at the '}' at 8, so the part
        // ends at 9. With no closing brace it runs to the end, and the rest is one part.
        for (at = value + 1; at < connect.size(); ++at) {
          if (connect[at] != L'}') continue;
          if (at + 1 < connect.size() && connect[at + 1] == L'}') {
            ++at;
            continue;
          }
          break;
        }
      }
    }
    const std::size_t end = connect.find(L';', std::min(at, connect.size()));
    if (end == std::wstring_view::npos) {
      parts.push_back(connect.substr(start));
      return parts;
    }
    parts.push_back(connect.substr(start, end - start));
    start = end + 1;
  }
}

std::wstring connectPartValue(std::wstring_view part) {
  const std::size_t equals = part.find(L'=');
  if (equals == std::wstring_view::npos) return {};
  std::wstring_view value = part.substr(equals + 1);
  const std::size_t first = value.find_first_not_of(L' ');
  // An unbraced value keeps its leading blanks.
  if (first == std::wstring_view::npos || value[first] != L'{') return std::wstring(value);
  value = value.substr(first + 1);
  std::wstring text;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == L'}') {
      if (i + 1 < value.size() && value[i + 1] == L'}') {
        text += L'}';
        ++i;
        continue;
      }
      break;
    }
    text += value[i];
  }
  return text;
}

std::wstring connectValueText(std::wstring_view value) {
  const bool braced = value.find_first_of(L";{}") != std::wstring_view::npos ||
                      (!value.empty() && (value.front() == L' ' || value.back() == L' '));
  if (!braced) return std::wstring(value);
  std::wstring text = L"{";
  // "a}b" becomes "{a}}b}".
  for (const wchar_t c : value) {
    text += c;
    if (c == L'}') text += L'}';
  }
  return text + L"}";
}

}  // namespace nw
