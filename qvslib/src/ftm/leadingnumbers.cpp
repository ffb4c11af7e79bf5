/*
 * Reads the number at the start of a text. Both readers first narrow the leading blanks and number
 * characters to ASCII and then let std::from_chars parse that prefix, so the locale plays no part.
 */
#include "qvslib/src/ftm/leadingnumbers.h"

#include <charconv>
#include <climits>
#include <string>

namespace {

// The ASCII characters a number can be made of, from the first non-blank on; the others end it.
std::string numberPrefix(std::wstring_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == L' ' || text[i] == L'\t' || text[i] == L'\r' || text[i] == L'\n')) ++i;
  std::string out;
  for (; i < text.size(); ++i) {
    const wchar_t c = text[i];
    if (!((c >= L'0' && c <= L'9') || c == L'+' || c == L'-' || c == L'.' || c == L'e' || c == L'E')) break;
    out += static_cast<char>(c);
  }
  // std::from_chars takes a minus sign but no plus sign, so "+12" would otherwise read as 0.
  if (!out.empty() && out[0] == '+') out.erase(0, 1);
  return out;
}

}  // namespace

int LeadingInt(std::wstring_view text) {
  const std::string digits = numberPrefix(text);
  long long value = 0;
  // A failed parse leaves value at its initial 0.
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // 3000000000 fits a long long but not an int, so it gives INT_MAX.
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

double LeadingReal(std::wstring_view text) {
  const std::string digits = numberPrefix(text);
  double value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return value;
}
