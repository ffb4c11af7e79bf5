// The library's text boundary: conversions between its `A` texts (the ANSI code page, UTF-8
// here), its `W` texts (wchar_t) and the "C" locale, copies into caller buffers cut to a size
// (never splitting a UTF-8 sequence), and copies on the library heap (malloc, released by the
// library's free exports). Internal to KelnorLib.
#pragma once

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <string_view>

#include "platform/win/codepage.h"

namespace kn {

inline std::wstring widen(const char* text) { return text ? nw::fromAnsi(text) : std::wstring(); }
inline std::string narrow(std::wstring_view text) { return nw::toUtf8(text); }

// "C"-locale narrowing as the C run time does it: characters above U+00FF do not convert.
// Such characters become '?' so a compare with them never succeeds by accident.
std::string narrowCLocale(std::wstring_view text);

// Copies text into out, cut to maxChars characters (bytes for char) and terminated.
void copyCut(char* out, std::string_view text, std::size_t maxChars);
void copyCut(wchar_t* out, std::wstring_view text, std::size_t maxChars);

// Copies onto the library heap; null when memory is short.
char* heapCopy(std::string_view text);
wchar_t* heapCopy(std::wstring_view text);

template <class C>
std::size_t textLength(const C* text) {
  if constexpr (sizeof(C) == 1) return std::strlen(reinterpret_cast<const char*>(text));
  else return std::wcslen(reinterpret_cast<const wchar_t*>(text));
}

// ASCII-only case folding of the "C" locale.
template <class C>
C upperC(C c) {
  return (c >= 'a' && c <= 'z') ? static_cast<C>(c - 'a' + 'A') : c;
}
template <class C>
C lowerC(C c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<C>(c - 'A' + 'a') : c;
}
template <class C>
bool isAsciiAlnum(C c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
template <class C>
bool inSet(const C* set, C c) {
  if (set == nullptr || c == 0) return false;
  for (; *set; ++set)
    if (*set == c) return true;
  return false;
}

}  // namespace kn
