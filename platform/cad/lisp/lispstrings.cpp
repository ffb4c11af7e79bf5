// The host LISP's string search functions: wcmatch (the platform's wildcard patterns, letters
// compared with their case), vl-string-search and vl-string-subst (the first occurrence at or
// after a 0-based start).
#include "platform/cad/lisp/lispargs.h"
#include "platform/cad/lisp/lispengine.h"
#include "platform/cad/wcmatch.h"

namespace nw::lisp {
namespace {

std::size_t startAt(const List& a, std::size_t index) {
  if (a.size() <= index) return 0;
  const long long start = integer(a[index]);
  return start < 0 ? 0 : static_cast<std::size_t>(start);
}

Value wcmatch(Engine&, const List& a) {
  need(a, 2, 2);
  return Value::fromBool(nw::cad::wildcardMatch(string(a[1]), string(a[0]), false));
}

// (vl-string-search pattern string [start]) the position of pattern, or nil.
Value stringSearch(Engine&, const List& a) {
  need(a, 2, 3);
  const std::wstring& pattern = string(a[0]);
  const std::wstring& text = string(a[1]);
  const std::size_t start = startAt(a, 2);
  const std::size_t at = start > text.size() ? std::wstring::npos : text.find(pattern, start);
  return at == std::wstring::npos ? Value::nil() : Value::ofInt(static_cast<long long>(at));
}

// (vl-string-subst new pattern string [start]) string with its first pattern replaced.
Value stringSubst(Engine&, const List& a) {
  need(a, 3, 4);
  const std::wstring& replacement = string(a[0]);
  const std::wstring& pattern = string(a[1]);
  std::wstring text = string(a[2]);
  const std::size_t start = startAt(a, 3);
  const std::size_t at = start > text.size() ? std::wstring::npos : text.find(pattern, start);
  if (at != std::wstring::npos) text.replace(at, pattern.size(), replacement);
  return Value::ofString(std::move(text));
}

}  // namespace

void installStringSearchFunctions(Engine& e) {
  e.defineBuiltin(L"wcmatch", wcmatch);
  e.defineBuiltin(L"vl-string-search", stringSearch);
  e.defineBuiltin(L"vl-string-subst", stringSubst);
}

}  // namespace nw::lisp
