/*
 * Formats and parses numbers with std::to_chars and std::from_chars, which ignore the locale, and
 * adjusts the results towards printf's form. The wide versions convert the text and leave the work
 * to the narrow ones. formatDoubleExact uses both directions: it formats, parses its own text back
 * and compares.
 */
#include "platform/win/numtext.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

#include "platform/win/codepage.h"

namespace nw {
namespace {

// The "C" locale's blanks, whatever the process locale.
bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The result is a view into the caller's text, so it is valid no longer than that text.
std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::chars_format formatFor(char conversion) {
  switch (conversion) {
    case 'e':
    case 'E':
      return std::chars_format::scientific;
    case 'g':
    case 'G':
      return std::chars_format::general;
    // Any other letter also means fixed notation.
    default:
      return std::chars_format::fixed;
  }
}

std::string nonFinite(double value, bool upper) {
  // signbit also sees the sign of a NaN, which a comparison with zero would miss, so "-nan" is
  // possible.
  std::string s = std::signbit(value) ? "-" : "";
  s += std::isnan(value) ? "nan" : "inf";
  if (upper)
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// std::to_chars writes exponents as "e+5"; printf writes at least two digits: "e+05".
void widenExponent(std::string& s) {
  const auto e = s.find_first_of("eE");
  if (e == std::string::npos || e + 2 > s.size()) return;
  // Counts what follows the letter and the sign. In "1e+5" the letter is at 1 and the size is 4,
  // so one digit is found and one zero goes in at 3, giving "1e+05"; "1e+300" has three digits and
  // stays.
  const std::size_t digits = s.size() - (e + 2);
  if (digits < 2) s.insert(e + 2, 2 - digits, '0');
}

}  // namespace

std::string formatDouble(double value, char conversion, int precision) {
  const bool upper = conversion == 'E' || conversion == 'G';
  if (!std::isfinite(value)) return nonFinite(value, upper);
  if (precision < 0) precision = 6;
  // The largest doubles have 309 digits before the point, so with a sign, the point and the
  // default six decimals a fixed text takes 317 characters.
  char buffer[512];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, formatFor(conversion), precision);
  std::string s = result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string();
  if (s.empty()) {
    // Only huge fixed values with huge precisions overflow the buffer; fall back to %e.
    return formatDouble(value, upper ? 'E' : 'e', precision);
  }
  widenExponent(s);
  if (upper)
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::wstring formatDoubleW(double value, char conversion, int precision) {
  return fromCLocale(formatDouble(value, conversion, precision));
}

std::string formatDoubleShortest(double value) {
  if (!std::isfinite(value)) return nonFinite(value, false);
  // The shortest form of a double takes at most 24 characters, such as "-2.2250738585072014e-308",
  // so the result code needs no test.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string s(buffer, result.ptr);
  widenExponent(s);
  return s;
}

std::string formatDoubleExact(double value, int precision, int width) {
  std::string s = formatDouble(value, 'f', precision);
  // Non-finite values are left out because a NaN never equals itself and would always seem to have
  // lost digits. With 2 decimals, 0.5 stays "0.50", but 2.125 gives "2.12", which reads back
  // differently and is replaced by "2.125".
  if (std::isfinite(value) && parseDouble(s) != value) {
    char buffer[512];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    s = result.ec == std::errc() ? std::string(buffer, result.ptr) : formatDoubleShortest(value);
  }
  // The size is compared as a signed number, so a zero or negative width adds no blanks.
  if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');
  return s;
}

std::optional<double> parseDouble(std::string_view text) {
  text = trimBlanks(text);
  // std::from_chars accepts a leading minus but no plus, so the plus is taken off first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // Parsing stops at the first character that does not fit, so the end must be reached: "1.5x" and
  // "1,5" fail. A value out of range, such as "1e999", fails through the error code.
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<double> parseDouble(std::wstring_view text) {
  const auto narrow = toCLocale(text);
  if (!narrow) return std::nullopt;
  return parseDouble(std::string_view(*narrow));
}

std::optional<double> parseFiniteDouble(std::wstring_view text) {
  const auto value = parseDouble(text);
  return value && std::isfinite(*value) ? value : std::nullopt;
}

std::optional<long long> parseInteger(std::string_view text) {
  text = trimBlanks(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  long long value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // "12.0" stops at the point and fails, and 9223372036854775808, one above the largest long long,
  // is out of range.
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<long long> parseInteger(std::wstring_view text) {
  const auto narrow = toCLocale(text);
  if (!narrow) return std::nullopt;
  return parseInteger(std::string_view(*narrow));
}

}  // namespace nw
