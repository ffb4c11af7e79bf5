#include "autocad/scan/coordinatetext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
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

// A plain decimal ("-12.3456", at most nine digits before the point) rounded to thousandths
// from its digits: the value read differs from the text's by less than 2e-4 thousandths, so
// where the digits after the thousandths are not within 1e-3 of a half, both round alike.
std::optional<double> CoordinateOfStoredText(std::string_view text) {
  constexpr int kMostWholeDigits = 9;
  std::size_t i = 0;
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) ++i;
  const auto digit = [&](std::size_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
  if (!digit(i)) return std::nullopt;
  long long thousandths = 0;
  int wholeDigits = 0;
  for (; digit(i); ++i) {
    if (wholeDigits > 0 || text[i] != '0') ++wholeDigits;
    if (wholeDigits > kMostWholeDigits) return std::nullopt;
    thousandths = thousandths * 10 + (text[i] - '0');
  }
  // The three decimals kept, then the next four deciding the rounding.
  int decimals[7] = {};
  if (i < text.size()) {
    if (text[i] != '.' || !digit(i + 1)) return std::nullopt;
    for (std::size_t d = 0; digit(++i); ++d)
      if (d < std::size(decimals)) decimals[d] = text[i] - '0';
    if (i != text.size()) return std::nullopt;
  }
  for (int d = 0; d < 3; ++d) thousandths = thousandths * 10 + decimals[d];
  const int rest = decimals[3] * 1000 + decimals[4] * 100 + decimals[5] * 10 + decimals[6];
  if (rest >= 4990 && rest < 5010) return std::nullopt;
  if (rest >= 5010) ++thousandths;
  const double magnitude = static_cast<double>(thousandths) / 1000.0;
  return negative ? -magnitude : magnitude;
}
