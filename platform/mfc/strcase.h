// Character rules of the string classes: Unicode simple case mapping and UTF-16 code-unit order.
//
// Case mapping is Unicode's simple (one character to one character) mapping, the same in every
// locale. Ordinal comparison orders texts as UTF-16 code units would, as the original platform
// compares its UTF-16 strings, so sorted lists come out in the same order.
#pragma once

#include <string_view>

namespace nw::mfc {

wchar_t toUpperChar(wchar_t c);
wchar_t toLowerChar(wchar_t c);

// <0, 0, >0 like wcscmp, ordering by UTF-16 code units.
int compareOrdinal(std::wstring_view a, std::wstring_view b);
// As compareOrdinal, after Unicode simple case folding of both sides (nw::foldCase).
int compareNoCase(std::wstring_view a, std::wstring_view b);

}  // namespace nw::mfc
