// Wildcard patterns as acutWcMatch reads them.
#include "platform/cad/wcmatch.h"

#include <cwctype>

namespace nw::cad {
namespace {

// Applied to both the pattern's and the text's characters, so with ignoreCase "a" and "A" meet as
// the same upper-case letter.
struct Letters {
  bool ignoreCase;
  wchar_t operator()(wchar_t c) const { return ignoreCase ? static_cast<wchar_t>(std::towupper(c)) : c; }
};

// Each call settles one pattern element against one character and recurses on the rest, so the
// pattern has to cover the whole text: "ab" does not match "abc".
bool matchOne(std::wstring_view pattern, std::wstring_view text, Letters fold) {
  if (pattern.empty()) return text.empty();
  const wchar_t p = pattern.front();
  if (p == L'*') {
    // The count runs up to text.size() itself, so * can also take nothing or everything: "a*"
    // matches "a".
    for (std::size_t i = 0; i <= text.size(); ++i)
      if (matchOne(pattern.substr(1), text.substr(i), fold)) return true;
    return false;
  }
  if (text.empty()) return false;
  const wchar_t c = fold(text.front());
  std::size_t used = 1;
  bool ok = false;
  switch (p) {
    case L'?': ok = true; break;
    case L'#': ok = std::iswdigit(c); break;
    case L'@': ok = std::iswalpha(c); break;
    case L'.': ok = !std::iswalnum(c); break;
    case L'`':
      if (pattern.size() < 2) return false;
      ok = fold(pattern[1]) == c;
      used = 2;
      break;
    case L'[': {
      // The search starts at 2 so that a ] right after the [ is a member of the set: "[]a]" holds
      // ] and a.
      const auto close = pattern.find(L']', 2);
      if (close == std::wstring_view::npos) return false;
      std::wstring_view set = pattern.substr(1, close - 1);
      const bool negate = set.starts_with(L"~");
      if (negate) set.remove_prefix(1);
      bool in = false;
      for (std::size_t i = 0; i < set.size(); ++i) {
        const wchar_t low = fold(set[i]);
        // A - with no character after it is an ordinary member: "[a-]" holds a and -.
        if (i + 2 < set.size() && set[i + 1] == L'-') {
          in = in || (c >= low && c <= fold(set[i + 2]));
          i += 2;
        } else {
          in = in || c == low;
        }
      }
      ok = in != negate;
      used = close + 1;
      break;
    }
    default: ok = fold(p) == c;
  }
  return ok && matchOne(pattern.substr(used), text.substr(1), fold);
}

}  // namespace

bool wildcardMatch(std::wstring_view patterns, std::wstring_view text, bool ignoreCase) {
  std::size_t start = 0;
  for (std::size_t i = 0; i <= patterns.size(); ++i) {
    // Steps over the escaped character, so "a`,b" stays one pattern that matches "a,b".
    if (i < patterns.size() && patterns[i] == L'`') {
      ++i;
      continue;
    }
    if (i == patterns.size() || patterns[i] == L',') {
      std::wstring_view one = patterns.substr(start, i - start);
      const bool negate = one.starts_with(L"~");
      if (negate) one.remove_prefix(1);
      if (matchOne(one, text, Letters{ignoreCase}) != negate) return true;
      start = i + 1;
    }
  }
  return false;
}

}  // namespace nw::cad
