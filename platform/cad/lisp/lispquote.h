// The one escaping helper for LISP text built from values: a string literal in double quotes
// with every '"' and '\' escaped (\" and \\), and line ends as \n, so that any text reads back
// as the same string.
#pragma once

#include <string>
#include <string_view>

namespace nw::lisp {

std::wstring quoteString(std::wstring_view text);

}  // namespace nw::lisp
