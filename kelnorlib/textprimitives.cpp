// Text primitives: no-case comparisons, search, trims, copies, classes and rewrites.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "kelnorlib/knstring.h"
#include "kelnorlib/libtext.h"
#include "kelnorlib/tokenizer.h"

namespace kn {
namespace {

constexpr int kFailure = 0x8000;

template <class C>
std::basic_string<C> upperCopy(std::basic_string_view<C> text) {
  std::basic_string<C> out(text);
  for (auto& c : out) c = upperC(c);
  return out;
}

// Compares as the C run time's string comparison does: by unsigned code unit.
template <class C>
int compareUpper(std::basic_string_view<C> a, std::basic_string_view<C> b, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    auto ca = i < a.size() ? static_cast<std::make_unsigned_t<C>>(upperC(a[i])) : 0u;
    auto cb = i < b.size() ? static_cast<std::make_unsigned_t<C>>(upperC(b[i])) : 0u;
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
  }
  return 0;
}

template <class C>
int cmpNoCaseN(const C* a, const C* b, int count) {
  if (a == nullptr || b == nullptr || count <= 0) return -1;
  return compareUpper<C>(a, b, static_cast<std::size_t>(count));
}

// A null text equals only a null text and sorts before every text.
template <class C>
int cmpNoCase(const C* a, const C* b) {
  if (a == nullptr || b == nullptr) return (a == nullptr) == (b == nullptr) ? 0 : (a == nullptr ? -1 : 1);
  std::size_t count = std::max(textLength(a), textLength(b));
  if (count == 0) return 0;
  return compareUpper<C>(a, b, count);
}

template <class C>
C* strNoCaseN(const C* text, const C* pattern, int count) {
  if (text == nullptr || pattern == nullptr || count < 1) return nullptr;
  std::basic_string_view<C> whole(text);
  std::size_t n = std::min(whole.size(), static_cast<std::size_t>(count));
  std::basic_string<C> hay = upperCopy(whole.substr(0, n));
  std::basic_string<C> needle = upperCopy(std::basic_string_view<C>(pattern));
  std::size_t hit = hay.find(needle);
  return hit == std::basic_string<C>::npos ? nullptr : const_cast<C*>(text + hit);
}

template <class C>
int countChars(const C* text, const C* separators) {
  if (text == nullptr || separators == nullptr) return 0;
  int fields = 0;
  std::basic_string<C> token;
  for (const C* p = text;;) {
    int consumed = readToken<C>(token, p, nullptr, nullptr, nullptr, separators, nullptr, nullptr);
    if (consumed == 0) break;
    ++fields;
    p += consumed;
  }
  return fields;
}

template <class C>
int isNumericExt(const C* text, int all, int allowPoint, int allowMinus) {
  if (text == nullptr || *text == 0) return 0;
  bool any = false, every = true;
  for (const C* p = text; *p; ++p) {
    bool member = (*p >= '0' && *p <= '9') || (allowPoint && *p == '.') || (allowMinus && *p == '-' && p == text);
    any = any || member;
    every = every && member;
  }
  return (all ? every : any) ? 1 : 0;
}

template <class Member>
int classTest(const char* text, int all, Member member) {
  if (text == nullptr || *text == 0) return 0;
  bool any = false, every = true;
  for (const char* p = text; *p; ++p) {
    bool in = member(*p);
    any = any || in;
    every = every && in;
  }
  return (all ? every : any) ? 1 : 0;
}

bool isControlByte(unsigned c) { return c < 32 || c == 127 || c == 255; }

template <class C>
int replaceChars(C* destination, const C* source, const C* set, const C* replacement, int dropControl) {
  if (destination == nullptr || source == nullptr || *source == 0) return kFailure;
  std::basic_string<C> out;
  for (const C* p = source; *p; ++p) {
    auto u = static_cast<std::make_unsigned_t<C>>(*p);
    bool replaced = inSet(set, *p) || (dropControl && isControlByte(u));
    if (!replaced) out += *p;
    else if (replacement != nullptr) out += replacement;
  }
  std::copy(out.begin(), out.end(), destination);
  destination[out.size()] = 0;
  return 0;
}

template <class C>
int spaceToUnderscore(C* text) {
  if (text == nullptr || *text == 0) return kFailure;
  for (C* p = text; *p; ++p)
    if (*p == ' ') *p = '_';
  return 0;
}

std::string trimBlanks(std::string_view text) {
  std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  std::size_t end = text.find_last_not_of(" \t");
  return std::string(text.substr(start, end - start + 1));
}

// The element test of the logical-name comparison: "*" stops at the next pattern character
// without backtracking, "?" takes any one character.
bool logicalNameMatches(std::string pattern, std::string name, bool caseSensitive) {
  pattern = trimBlanks(pattern);
  name = trimBlanks(name);
  if (!caseSensitive) {
    pattern = upperCopy<char>(pattern);
    name = upperCopy<char>(name);
  }
  std::size_t l = 0, k = 0;
  while (l < pattern.size() && k < name.size()) {
    if (pattern[l] == '*') {
      char next = l + 1 < pattern.size() ? pattern[l + 1] : '\0';
      while (k < name.size() && name[k] != next) ++k;
      ++l;
    } else if (pattern[l] == '?') {
      ++l;
      ++k;
    } else {
      if (pattern[l] != name[k]) return false;
      ++l;
      ++k;
    }
  }
  for (; l < pattern.size(); ++l)
    if (pattern[l] != '*') return false;
  return k >= name.size();
}

}  // namespace
}  // namespace kn

using namespace kn;

extern "C" {

int knString_cmpNoCaseNA(const char* a, const char* b, int count) { return cmpNoCaseN(a, b, count); }
int knString_cmpNoCaseNW(const wchar_t* a, const wchar_t* b, int count) { return cmpNoCaseN(a, b, count); }
int knString_cmpNoCaseA(const char* a, const char* b) { return cmpNoCase(a, b); }
int knString_cmpNoCaseW(const wchar_t* a, const wchar_t* b) { return cmpNoCase(a, b); }

int knString_cmpPrefixNoCaseA(const char* text, const char* prefix) {
  if (text == nullptr || prefix == nullptr) return -1;
  return cmpNoCaseN(text, prefix, static_cast<int>(std::strlen(prefix)));
}

int knString_cmpSuffixNoCaseNA(const char* a, const char* b, int count) {
  if (a == nullptr || b == nullptr || count <= 0) return -1;
  std::string_view sa(a), sb(b);
  std::size_t n = static_cast<std::size_t>(count);
  std::string_view ta = sa.size() > n ? sa.substr(sa.size() - n) : sa;
  std::string_view tb = sb.size() > n ? sb.substr(sb.size() - n) : sb;
  return compareUpper<char>(ta, tb, std::max(ta.size(), tb.size()) + 1);
}

int knString_cmpSuffixNoCase(const char* a, const char* b) {
  if (a == nullptr || b == nullptr) return -1;
  return knString_cmpSuffixNoCaseNA(a, b, static_cast<int>(std::strlen(b)));
}

int knString_CompareLogicalNames(const char* list, const char* name, char separator, int caseSensitive) {
  return knString_CompareLogicalNames2(list, name, 1, separator, caseSensitive);
}

int knString_CompareLogicalNames2(const char* list, const char* name, int split, char separator, int caseSensitive) {
  if (list == nullptr || name == nullptr) return 0;
  if (!split) return logicalNameMatches(list, name, caseSensitive != 0) ? 1 : 0;
  std::string_view rest(list);
  for (;;) {
    std::size_t cut = rest.find(separator);
    if (logicalNameMatches(std::string(rest.substr(0, cut)), name, caseSensitive != 0)) return 1;
    if (cut == std::string_view::npos) return 0;
    rest = rest.substr(cut + 1);
  }
}

char* knString_strNoCaseNA(const char* text, const char* pattern, int count) { return strNoCaseN(text, pattern, count); }
wchar_t* knString_strNoCaseNW(const wchar_t* text, const wchar_t* pattern, int count) {
  return strNoCaseN(text, pattern, count);
}
char* knString_strNoCaseA(const char* text, const char* pattern) {
  return text ? strNoCaseN(text, pattern, std::max<int>(1, static_cast<int>(std::strlen(text)))) : nullptr;
}
wchar_t* knString_strNoCaseW(const wchar_t* text, const wchar_t* pattern) {
  return text ? strNoCaseN(text, pattern, std::max<int>(1, static_cast<int>(std::wcslen(text)))) : nullptr;
}

char* knString_findSubString(const char* text, const char* set) {
  if (text == nullptr || set == nullptr) return nullptr;
  const char* hit = std::strpbrk(text, set);
  return const_cast<char*>(hit);
}

void knString_TrimLeadingWhiteSpace(char* text) {
  if (text == nullptr) return;
  std::size_t skip = std::strspn(text, " \t");
  if (skip) std::memmove(text, text + skip, std::strlen(text + skip) + 1);
}

void knString_TrimTrailingWhiteSpace(char* text) {
  if (text == nullptr) return;
  for (std::size_t n = std::strlen(text); n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\t'); --n) text[n - 1] = 0;
}

int knString_copyNA(char* destination, const char* source, int count) {
  if (destination == nullptr || source == nullptr || count <= 0) return 0;
  std::size_t n = std::min(std::strlen(source), static_cast<std::size_t>(count));
  std::memcpy(destination, source, n);
  destination[n] = 0;
  return static_cast<int>(n);
}

int knString_copyNW(wchar_t* destination, const wchar_t* source, int count) {
  if (destination == nullptr || source == nullptr || count <= 0) return 0;
  std::size_t n = std::min(std::wcslen(source), static_cast<std::size_t>(count));
  std::wmemcpy(destination, source, n);
  std::wmemset(destination + n, 0, static_cast<std::size_t>(count) - n + 1);
  return static_cast<int>(n);
}

int knStringCat_padWithChars(char* text, char fill, int count, int size) {
  if (text == nullptr) return count;
  int length = static_cast<int>(std::strlen(text));
  if (length + count + 1 > size) count = size - length - 1;
  if (count > 0) {
    std::memset(text + length, fill, static_cast<std::size_t>(count));
    text[length + count] = 0;
  }
  return count;
}

int knString_catSizedV(char* destination, int count, const char* format, ...) {
  if (destination == nullptr || format == nullptr || count <= 0) return 0;
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (length < 0) {
    va_end(args);
    return -1;
  }
  std::vector<char> formatted(static_cast<std::size_t>(length) + 1);
  std::vsnprintf(formatted.data(), formatted.size(), format, args);
  va_end(args);
  std::strncat(destination, formatted.data(), static_cast<std::size_t>(count));
  return length;
}

int knString_truncate(char* destination, const char* source, const char* suffix, int size) {
  if (destination == nullptr || source == nullptr || size < 4) return 0;
  std::string text(source);
  if (text.size() > static_cast<std::size_t>(size)) {
    std::string tail = suffix ? suffix : "...";
    tail = tail.substr(0, static_cast<std::size_t>(size));
    text = text.substr(0, static_cast<std::size_t>(size) - tail.size()) + tail;
  }
  std::memcpy(destination, text.c_str(), text.size() + 1);
  return static_cast<int>(text.size());
}

int knString_countCharsA(const char* text, const char* separators) { return countChars(text, separators); }
int knString_countCharsW(const wchar_t* text, const wchar_t* separators) { return countChars(text, separators); }

int knString_isAlpha(const char* text, int all) {
  return classTest(text, all, [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}
int knString_isAlphaNumeric(const char* text, int all) {
  return classTest(text, all, [](char c) { return isAsciiAlnum(c); });
}
int knString_isNumericExtA(const char* text, int all, int allowPoint, int allowMinus) {
  return isNumericExt(text, all, allowPoint, allowMinus);
}
int knString_isNumericExtW(const wchar_t* text, int all, int allowPoint, int allowMinus) {
  return isNumericExt(text, all, allowPoint, allowMinus);
}
int knString_isPrintable(const char* text, int all) {
  return classTest(text, all, [](char c) { return !isControlByte(static_cast<unsigned char>(c)); });
}

int knString_replace(char* destination, const char* source, const char* oldText, const char* newText, int size,
                     int caseSensitive) {
  if (destination == nullptr || source == nullptr || oldText == nullptr || newText == nullptr) return kFailure;
  bool same = caseSensitive ? std::strcmp(oldText, newText) == 0 : cmpNoCase(oldText, newText) == 0;
  if (same || *oldText == 0 || std::strstr(newText, oldText) != nullptr) return kFailure;
  auto find = [&](const std::string& text) -> std::size_t {
    if (caseSensitive) return text.find(oldText);
    const char* hit = knString_strNoCaseA(text.c_str(), oldText);
    return hit ? static_cast<std::size_t>(hit - text.c_str()) : std::string::npos;
  };
  std::size_t oldLength = std::strlen(oldText), newLength = std::strlen(newText);
  auto step = [&](const std::string& from) -> int {
    std::size_t hit = find(from);
    if (hit == std::string::npos) {
      std::string cut = from.substr(0, static_cast<std::size_t>(std::max(size, 0)));
      std::memcpy(destination, cut.c_str(), cut.size() + 1);
      return kFailure;
    }
    if (from.size() - oldLength + newLength >= static_cast<std::size_t>(std::max(size, 0))) return kFailure;
    std::string result = from.substr(0, hit) + newText + from.substr(hit + oldLength);
    std::memcpy(destination, result.c_str(), result.size() + 1);
    return 0;
  };
  int first = step(source);
  if (first != 0) return first;
  // Every pass searches from the start; the bound ends replacements that recreate each other.
  for (int pass = 0; pass < 1000000 && step(std::string(destination)) == 0; ++pass) {
  }
  return 0;
}

int knString_replaceCharsA(char* destination, const char* source, const char* set, const char* replacement,
                           int dropControl) {
  return replaceChars(destination, source, set, replacement, dropControl);
}
int knString_replaceCharsW(wchar_t* destination, const wchar_t* source, const wchar_t* set,
                           const wchar_t* replacement, int dropControl) {
  return replaceChars(destination, source, set, replacement, dropControl);
}

int knString_spaceToUnderscoreA(char* text) { return spaceToUnderscore(text); }
int knString_spaceToUnderscoreW(wchar_t* text) { return spaceToUnderscore(text); }

int knString_symbolsToAlpha(char* destination, const char* source, int mode) {
  if (destination == nullptr || source == nullptr) return 0;
  std::string out;
  for (const char* p = source; *p; ++p) {
    auto u = static_cast<unsigned char>(*p);
    if (*p == '\'') out += "ft";
    else if (*p == '"') out += "in";
    else if (mode == 0 ? (u < 32 || u > 126) : isControlByte(u)) out += '?';
    else out += *p;
  }
  std::memcpy(destination, out.c_str(), out.size() + 1);
  return static_cast<int>(out.size());
}

void FilterNonANSIWChar(wchar_t* text) {
  if (text == nullptr) return;
  for (wchar_t* p = text; *p; ++p)
    if (*p > 0xFF || *p == 0xF8) *p = L'~';
}

unsigned short knWChar_towlower(unsigned short c) { return lowerC(c); }

}  // extern "C"
