#include "platform/win/casefold.h"

#include <cstdint>

#include "platform/win/unicodefolding.h"

namespace nw {

wchar_t foldChar(wchar_t c) {
  // ICU's default folding of ASCII maps A-Z to a-z and leaves the rest.
  if (static_cast<std::uint32_t>(c) < 0x80) return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c + 32) : c;
  return static_cast<wchar_t>(unicodeFolding().fold(static_cast<char32_t>(c)));
}

std::wstring foldCase(std::wstring_view text) {
  std::wstring folded;
  folded.reserve(text.size());
  for (wchar_t c : text) folded.push_back(foldChar(c));
  return folded;
}

bool equalsNoCase(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && foldChar(a[i]) != foldChar(b[i])) return false;
  return true;
}

}  // namespace nw
