#include "autocad/scan/coordinatetext.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

#include "platform/win/numtext.h"

// A coordinate as "%.3f" writes it (std::to_chars with a precision is defined as printf's).
// Most coordinates are far from a rounding tie in thousandths and small enough for exact
// integer arithmetic: those are rounded directly; the rest go through std::to_chars.
CString CoordinateText(double value) {
  constexpr double kLargestDirect = 1e9;
  const double magnitude = std::fabs(value);
  if (magnitude < kLargestDirect) {
    const double thousandths = magnitude * 1000.0;
    const double whole = std::floor(thousandths);
    // The product's error is far below this margin for magnitudes under kLargestDirect.
    if (std::fabs(thousandths - whole - 0.5) > 1e-3) {
      const auto rounded = static_cast<long long>(thousandths - whole > 0.5 ? whole + 1 : whole);
      wchar_t text[32];
      wchar_t* end = text + std::size(text);
      wchar_t* p = end;
      long long integral = rounded / 1000;
      const long long fraction = rounded % 1000;
      for (long long f = fraction, i = 0; i < 3; ++i, f /= 10) *--p = static_cast<wchar_t>(L'0' + f % 10);
      *--p = L'.';
      do {
        *--p = static_cast<wchar_t>(L'0' + integral % 10);
        integral /= 10;
      } while (integral != 0);
      if (std::signbit(value)) *--p = L'-';
      return CString(std::wstring_view(p, static_cast<std::size_t>(end - p)));
    }
  }
  char digits[64];
  const auto [end, status] = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 3);
  if (status != std::errc()) {
    CString text;
    text.Format(L"%.3f", value);
    return text;
  }
  return CString(std::wstring(digits, end));
}

std::optional<double> CoordinateWrittenAs(const CString& text) {
  const std::optional<double> value = nw::parseDouble(std::wstring_view(text));
  if (!value || CoordinateText(*value) != text) return std::nullopt;
  return value;
}

namespace {

// Whether the byte is a digit, in one comparison.
bool IsDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

// Eight text bytes as one word, the first in its lowest byte (on the usual processors).
constexpr bool kWordsReadInOrder = std::endian::native == std::endian::little;
std::uint64_t WordAt(const char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// Not zero when a byte of the word is not a digit (its high bit, or that of a byte above it).
std::uint64_t NonDigitBits(std::uint64_t word) {
  return ((word + 0x4646464646464646) | (word - 0x3030303030303030)) & 0x8080808080808080;
}

// The number the eight digit values (0 to 9, the first in the lowest byte) write.
std::uint32_t EightDigitsValue(std::uint64_t values) {
  values = values * 10 + (values >> 8);
  values = (((values & 0x000000FF000000FF) * (100 + (1000000ULL << 32))) +
            (((values >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32)))) >>
           32;
  return static_cast<std::uint32_t>(values);
}

}  // namespace

// A plain decimal ("-12.3456", at most nine digits before the point) rounded to thousandths
// from its digits: the value read differs from the text's by less than 2e-4 thousandths, so
// where the digits after the thousandths are not within 1e-3 of a half, both round alike.
// The check reads two of these texts for every unmatched entity: their decimals, mostly a dozen,
// are read eight at a time.
std::optional<double> CoordinateOfStoredText(std::string_view text) {
  constexpr std::ptrdiff_t kMostWholeDigits = 9;
  constexpr int kDecimalsRead = 7;  // the three kept, then the four deciding the rounding
  constexpr std::uint32_t kScale[kDecimalsRead + 1] = {10000000, 1000000, 100000, 10000, 1000, 100, 10, 1};
  const char* p = text.data();
  const char* const end = p + text.size();
  const auto digitAt = [end](const char* at) { return at != end && IsDigit(*at); };
  const bool negative = p != end && *p == '-';
  p += negative;
  if (!digitAt(p)) return std::nullopt;
  // Leading zeros add no whole digit.
  while (p != end && *p == '0') ++p;
  const char* const significant = p;
  std::uint64_t whole = 0;
  for (; digitAt(p); ++p) {
    if (p - significant == kMostWholeDigits) return std::nullopt;
    whole = whole * 10 + static_cast<unsigned>(*p - '0');
  }
  std::uint32_t decimals = 0;  // the first kDecimalsRead decimals, missing ones as zeros
  if (p != end) {
    if (*p != '.' || !digitAt(p + 1)) return std::nullopt;
    ++p;
    if (kWordsReadInOrder && end - p >= 8) {
      // Digits must run to the end: the words up to it, the last one overlapping the one before.
      const std::uint64_t word = WordAt(p);
      std::uint64_t nonDigits = NonDigitBits(word) | NonDigitBits(WordAt(end - 8));
      for (const char* at = p + 8; at < end - 8; at += 8) nonDigits |= NonDigitBits(WordAt(at));
      if (nonDigits != 0) return std::nullopt;
      decimals = EightDigitsValue(word - 0x3030303030303030) / 10;
    } else {
      int read = 0;
      for (; read < kDecimalsRead && digitAt(p); ++read, ++p) decimals = decimals * 10 + static_cast<unsigned>(*p - '0');
      decimals *= kScale[read];
      if (p != end) return std::nullopt;
    }
  }
  auto thousandths = static_cast<long long>(whole * 1000 + decimals / 10000);
  const std::uint32_t rest = decimals % 10000;
  if (rest >= 4990 && rest < 5010) return std::nullopt;
  if (rest >= 5010) ++thousandths;
  const double magnitude = static_cast<double>(thousandths) / 1000.0;
  return negative ? -magnitude : magnitude;
}
