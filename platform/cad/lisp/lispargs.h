// Argument checks shared by the host's LISP built-in functions: the count of arguments and
// each argument's type, failing with AutoLISP's messages ("too few arguments", "bad argument
// type: stringp 1", …) as LispError.
#pragma once

#include <cstddef>
#include <string>

#include "platform/cad/lisp/lispvalue.h"

namespace nw::lisp {

void need(const List& args, std::size_t least, std::size_t most = static_cast<std::size_t>(-1));
[[noreturn]] void badType(const wchar_t* predicate, const Value& v);
double number(const Value& v);
long long integer(const Value& v);
const std::wstring& string(const Value& v);
// A list's items (none for nil).
const List& listOf(const Value& v);

}  // namespace nw::lisp
