/*
 * Checks argument counts and types for the built-ins and hands back the unwrapped content,
 * throwing LispError on a mismatch so that callers need no error path of their own.
 */
#include "platform/cad/lisp/lispargs.h"

namespace nw::lisp {

void need(const List& args, std::size_t least, std::size_t most) {
  if (args.size() < least) throw LispError(L"too few arguments");
  if (args.size() > most) throw LispError(L"too many arguments");
}

void badType(const wchar_t* predicate, const Value& v) {
  throw LispError(std::wstring(L"bad argument type: ") + predicate + L" " + toText(v, true));
}

double number(const Value& v) {
  if (!v.isNumber()) badType(L"numberp:", v);
  return v.number();
}

// A real is refused even when whole; nothing is rounded.
long long integer(const Value& v) {
  if (v.type != Value::Type::Int) badType(L"fixnump:", v);
  return v.integer;
}

const std::wstring& string(const Value& v) {
  if (v.type != Value::Type::Str) badType(L"stringp", v);
  return v.text;
}

const List& listOf(const Value& v) {
  if (v.type != Value::Type::List && !v.isNil()) badType(L"listp", v);
  return v.list();
}

}  // namespace nw::lisp
