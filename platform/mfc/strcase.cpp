#include "platform/mfc/strcase.h"

#include "platform/win/casefold.h"

#include <clocale>
#include <cwctype>
#include <locale.h>

namespace nw::mfc {
namespace {

// The Unicode "C.UTF-8" character tables, independent of the process locale; falls back to the
// "C" locale (ASCII mapping) where the system lacks them.
locale_t unicodeCtype() {
  static const locale_t locale = [] {
    locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return l ? l : newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(nullptr));
  }();
  return locale;
}

// Supplementary characters are surrogate pairs (0xD800..) in UTF-16 and sort below 0xE000..0xFFFF.
unsigned long utf16Key(wchar_t c) {
  const auto u = static_cast<unsigned long>(c);
  return (u >= 0xE000 && u <= 0xFFFF) ? u + 0x200000 : u;
}

// The texts in UTF-16 order of their units as `unit` maps them; a text that begins the other
// sorts first.
template <class Unit>
int compareUnits(std::wstring_view a, std::wstring_view b, Unit unit) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (a[i] == b[i]) continue;
    const wchar_t ua = unit(a[i]), ub = unit(b[i]);
    if (ua != ub) return utf16Key(ua) < utf16Key(ub) ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

wchar_t toUpperChar(wchar_t c) {
  if (c < 0x80) return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - 32) : c;
  return static_cast<wchar_t>(towupper_l(static_cast<wint_t>(c), unicodeCtype()));
}

wchar_t toLowerChar(wchar_t c) {
  if (c < 0x80) return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c + 32) : c;
  return static_cast<wchar_t>(towlower_l(static_cast<wint_t>(c), unicodeCtype()));
}

int compareOrdinal(std::wstring_view a, std::wstring_view b) {
  return compareUnits(a, b, [](wchar_t c) { return c; });
}

// Folding is one character to one, so the texts are folded as they are compared.
int compareNoCase(std::wstring_view a, std::wstring_view b) { return compareUnits(a, b, foldChar); }

}  // namespace nw::mfc
