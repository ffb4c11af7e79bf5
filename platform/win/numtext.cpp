#include "platform/win/numtext.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <system_error>

#include "platform/win/codepage.h"

namespace nw {
namespace {

// The "C" locale's blanks, whatever the process locale.
bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

// A plain decimal ("-12.375") whose digits make at most 2^53 and which has at most 22 digits
// after the point is an exact integer over an exact power of ten, and one IEEE division rounds
// that correctly: the value from_chars reads, found without its general parse. Nothing for
// any other text.
std::optional<double> plainDecimal(std::string_view text) {
  static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  constexpr std::uint64_t kExactIntegers = std::uint64_t{1} << 53;
  std::size_t i = 0;
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) ++i;
  std::uint64_t digits = 0;
  std::size_t digitCount = 0, scale = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (c < '0' || c > '9') return std::nullopt;
    digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
    if (digits > kExactIntegers) return std::nullopt;
    ++digitCount;
    if (point && ++scale >= std::size(kPowersOfTen)) return std::nullopt;
  }
  if (digitCount == 0) return std::nullopt;
  const double value = static_cast<double>(digits) / kPowersOfTen[scale];
  return negative ? -value : value;
}

std::chars_format formatFor(char conversion) {
  switch (conversion) {
    case 'e':
    case 'E':
      return std::chars_format::scientific;
    case 'g':
    case 'G':
      return std::chars_format::general;
    default:
      return std::chars_format::fixed;
  }
}

std::string nonFinite(double value, bool upper) {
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
  const std::size_t digits = s.size() - (e + 2);
  if (digits < 2) s.insert(e + 2, 2 - digits, '0');
}

}  // namespace

std::string formatDouble(double value, char conversion, int precision) {
  const bool upper = conversion == 'E' || conversion == 'G';
  if (!std::isfinite(value)) return nonFinite(value, upper);
  if (precision < 0) precision = 6;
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
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string s(buffer, result.ptr);
  widenExponent(s);
  return s;
}

std::optional<double> parseDouble(std::string_view text) {
  text = trimBlanks(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  if (const std::optional<double> plain = plainDecimal(text)) return plain;
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<double> parseDouble(std::wstring_view text) {
  const auto narrow = toCLocale(text);
  if (!narrow) return std::nullopt;
  return parseDouble(std::string_view(*narrow));
}

std::optional<long long> parseInteger(std::string_view text) {
  text = trimBlanks(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  long long value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<long long> parseInteger(std::wstring_view text) {
  const auto narrow = toCLocale(text);
  if (!narrow) return std::nullopt;
  return parseInteger(std::string_view(*narrow));
}

}  // namespace nw
