// ODBC connect strings as text: "KEY=value" parts separated by ';', a value holding ';' or
// braces written in braces ("PWD={a;b}", a '}' in it doubled), as the Windows driver manager
// reads them. For the connection's own code and for what shows or builds connect strings.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nw {

// A connect string's parts as the driver manager reads them: each ends at the next ';' that is
// not inside a value in braces ("PWD={a;b}" is one part, "}}" in it one '}'). Joined with ';'
// they give the string again (a trailing ';' gives a last, empty part).
std::vector<std::wstring_view> connectParts(std::wstring_view connect);
// A part's value after its "KEY=", the braces of a braced value taken off.
std::wstring connectPartValue(std::wstring_view part);
// A value as a connect string must hold it: in braces, each '}' doubled, when it holds ';', '{'
// or '}' or starts or ends with a blank; otherwise as it is.
std::wstring connectValueText(std::wstring_view value);

}  // namespace nw
