#include "autocad/scan/coordinatetext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <optional>
#include <string>

#include "platform/win/numtext.h"

namespace {

// "%.3f" of the number a stored decimal text stands for, written from its digits: a plain
// decimal ([-]digits[.digits]) of at most 15 significant digits, under 10^12, that is not a tie
// in thousandths. Its double is then nearer to it than to any rounding boundary of "%.3f", so
// both round alike. Null for other texts.
std::optional<CString> ThousandthsOfDecimal(std::string_view text) {
  constexpr std::ptrdiff_t kMostSignificant = 15, kMostWholeDigits = 12;
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  const char* p = text.data();
  const char* const end = p + text.size();
  const bool negative = p != end && *p == '-';
  if (negative) ++p;
  const char* whole = p;
  while (p != end && isDigit(*p)) ++p;
  const char* const wholeEnd = p;
  const char* fraction = p;
  if (p != end && *p == '.') {
    fraction = ++p;
    while (p != end && isDigit(*p)) ++p;
  }
  const char* const fractionEnd = p;
  if (p != end || (whole == wholeEnd && fraction == fractionEnd)) return std::nullopt;
  while (whole != wholeEnd && *whole == '0') ++whole;
  // Without a whole part the fraction's leading zeros are not significant.
  const char* firstSignificant = fraction;
  if (whole == wholeEnd)
    while (firstSignificant != fractionEnd && *firstSignificant == '0') ++firstSignificant;
  const std::ptrdiff_t significant = (wholeEnd - whole) + (fractionEnd - firstSignificant);
  if (wholeEnd - whole > kMostWholeDigits || significant > kMostSignificant) return std::nullopt;

  // The digits kept (the whole part and three decimals), then rounded by what follows.
  char digits[kMostWholeDigits + 4];
  std::ptrdiff_t count = 0;
  if (whole == wholeEnd) digits[count++] = '0';
  for (const char* c = whole; c != wholeEnd; ++c) digits[count++] = *c;
  for (std::ptrdiff_t i = 0; i < 3; ++i) digits[count++] = fraction + i < fractionEnd ? fraction[i] : '0';
  if (fractionEnd - fraction > 3) {
    const char first = fraction[3];
    bool beyondHalf = false;
    for (const char* c = fraction + 4; c != fractionEnd && !beyondHalf; ++c) beyondHalf = *c != '0';
    if (first == '5' && !beyondHalf) return std::nullopt;
    if (first >= '5') {
      std::ptrdiff_t i = count;
      while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
      if (i > 0) {
        ++digits[i - 1];
      } else {
        std::copy_backward(digits, digits + count, digits + count + 1);
        digits[0] = '1';
        ++count;
      }
    }
  }
  wchar_t written[kMostWholeDigits + 6];
  wchar_t* out = written;
  if (negative) *out++ = L'-';
  for (std::ptrdiff_t i = 0; i < count; ++i) {
    if (i == count - 3) *out++ = L'.';
    *out++ = static_cast<wchar_t>(digits[i]);
  }
  return CString(std::wstring_view(written, static_cast<std::size_t>(out - written)));
}

}  // namespace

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

// "%.3f" of a stored coordinate, as written from the value the drawing reads from it.
CString StoredCoordinateText(std::string_view text) {
  if (std::optional<CString> written = ThousandthsOfDecimal(text)) return *std::move(written);
  return CoordinateText(nw::parseDouble(text).value_or(0));
}
