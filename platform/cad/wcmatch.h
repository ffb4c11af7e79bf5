// Wildcard patterns of the platform (acutWcMatch, selection filters, layer filters).
//
// * any run, ? one character, # a digit, @ a letter, . a character that is neither, [set] and
// [~set] (ranges a-z), ` escapes the next character, a leading ~ negates one pattern, and
// ',' separates patterns of which any may match. Letters compare without case (selection
// filters, layer filters, acutWcMatch) or, for LISP's wcmatch, with it.
#pragma once

#include <string_view>

namespace nw::cad {

bool wildcardMatch(std::wstring_view patterns, std::wstring_view text, bool ignoreCase = true);

}  // namespace nw::cad
