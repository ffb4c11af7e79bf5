// Case-insensitive comparison of names (registry keys and values, file names, INI sections).
//
// Unicode simple case folding (ICU's default folding, one code point to one), independent of
// the process locale. Texts that a "C" locale compare asks for are not handled here. Characters
// outside ASCII are folded by the Unicode folding module (unicodefolding.h).
#pragma once

#include <string>
#include <string_view>

namespace nw {

// One character folded (ASCII without a table look-up).
wchar_t foldChar(wchar_t c);
std::wstring foldCase(std::wstring_view text);
bool equalsNoCase(std::wstring_view a, std::wstring_view b);

}  // namespace nw
