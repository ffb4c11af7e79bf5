#include "kelnorlib/tokenizer.h"

#include "kelnorlib/knstring.h"
#include "kelnorlib/libtext.h"

namespace kn {

template <class C>
int readToken(std::basic_string<C>& token, const C* text, const C* skip, const C* trim, const C* remove,
              const C* separators, const C* stops, const C* quotes, int limit) {
  token.clear();
  if (text == nullptr) return 0;
  std::size_t length = textLength(text);
  if (limit > 0 && static_cast<std::size_t>(limit) < length) length = static_cast<std::size_t>(limit);
  std::size_t pos = 0;
  while (pos < length && inSet(skip, text[pos])) ++pos;
  bool inQuotes = false;
  while (pos < length) {
    C c = text[pos];
    if (inSet(quotes, c)) {
      inQuotes = !inQuotes;
      ++pos;
      continue;
    }
    if (!inQuotes && inSet(separators, c)) {
      ++pos;
      break;
    }
    if (!inQuotes && inSet(stops, c)) break;
    if (inQuotes || !inSet(remove, c)) token += c;
    ++pos;
  }
  if (trim != nullptr)
    while (!token.empty() && inSet(trim, token.back())) token.pop_back();
  return static_cast<int>(pos);
}

template int readToken<char>(std::string&, const char*, const char*, const char*, const char*, const char*,
                             const char*, const char*, int);
template int readToken<wchar_t>(std::wstring&, const wchar_t*, const wchar_t*, const wchar_t*, const wchar_t*,
                                const wchar_t*, const wchar_t*, const wchar_t*, int);

namespace {

template <class C>
int tokenExport(C* out, const C* text, const C* skip, const C* trim, const C* remove, const C* separators,
                const C* stops, const C* quotes, int limit) {
  std::basic_string<C> token;
  int consumed = readToken(token, text, skip, trim, remove, separators, stops, quotes, limit);
  if (out != nullptr && text != nullptr) copyCut(out, token, token.size());
  return consumed;
}

}  // namespace

}  // namespace kn

using kn::tokenExport;

extern "C" {

int knString_getTokenSizedA(char* out, const char* text, const char* skip, const char* trim, const char* remove,
                            const char* separators, const char* stops, int limit) {
  return tokenExport(out, text, skip, trim, remove, separators, stops, static_cast<const char*>(nullptr), limit);
}
int knString_getTokenSizedW(wchar_t* out, const wchar_t* text, const wchar_t* skip, const wchar_t* trim,
                            const wchar_t* remove, const wchar_t* separators, const wchar_t* stops, int limit) {
  return tokenExport(out, text, skip, trim, remove, separators, stops, static_cast<const wchar_t*>(nullptr), limit);
}
int knString_getTokenA(char* out, const char* text, const char* skip, const char* trim, const char* remove,
                       const char* separators, const char* stops) {
  return knString_getTokenSizedA(out, text, skip, trim, remove, separators, stops, 0);
}
int knString_getTokenW(wchar_t* out, const wchar_t* text, const wchar_t* skip, const wchar_t* trim,
                       const wchar_t* remove, const wchar_t* separators, const wchar_t* stops) {
  return knString_getTokenSizedW(out, text, skip, trim, remove, separators, stops, 0);
}
int knString_getTokenSizedExtA(char* out, const char* text, const char* skip, const char* trim, const char* remove,
                               const char* separators, const char* stops, const char* quotes, int limit) {
  return tokenExport(out, text, skip, trim, remove, separators, stops, quotes, limit);
}
int knString_getTokenSizedExtW(wchar_t* out, const wchar_t* text, const wchar_t* skip, const wchar_t* trim,
                               const wchar_t* remove, const wchar_t* separators, const wchar_t* stops,
                               const wchar_t* quotes, int limit) {
  return tokenExport(out, text, skip, trim, remove, separators, stops, quotes, limit);
}
int knString_getTokenExtA(char* out, const char* text, const char* skip, const char* trim, const char* remove,
                          const char* separators, const char* stops, const char* quotes) {
  return tokenExport(out, text, skip, trim, remove, separators, stops, quotes, 0);
}
int knString_getTokenExtW(wchar_t* out, const wchar_t* text, const wchar_t* skip, const wchar_t* trim,
                          const wchar_t* remove, const wchar_t* separators, const wchar_t* stops,
                          const wchar_t* quotes) {
  return tokenExport(out, text, skip, trim, remove, separators, stops, quotes, 0);
}

}  // extern "C"
