// Wildcard patterns of the platform (acutWcMatch, selection filters, layer filters).
//
// * any run, ? one character, # a digit, @ a letter, . a character that is neither, [set] and
// [~set] (ranges a-z), ` escapes the next character, a leading ~ negates one pattern, and
// ',' separates patterns of which any may match. Letters compare without case.
#pragma once

#include <string_view>

namespace nw::cad {

bool wildcardMatch(std::wstring_view patterns, std::wstring_view text);

}  // namespace nw::cad
