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
  constexpr int kMostSignificant = 15, kMostWholeDigits = 12;
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  const std::size_t point = text.find('.');
  std::string_view whole = text.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  const auto allDigits = [](std::string_view digits) {
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (whole.empty() && fraction.empty()) return std::nullopt;
  if (!allDigits(whole) || !allDigits(fraction)) return std::nullopt;
  while (!whole.empty() && whole.front() == '0') whole.remove_prefix(1);
  std::size_t significant = whole.size() + fraction.size();
  if (whole.empty()) significant -= std::min(fraction.find_first_not_of('0'), fraction.size());
  if (whole.size() > kMostWholeDigits || significant > kMostSignificant) return std::nullopt;

  // The digits kept: the whole part and three decimals, then rounded by what follows.
  std::string digits(whole.empty() ? "0" : whole);
  for (std::size_t i = 0; i < 3; ++i) digits += i < fraction.size() ? fraction[i] : '0';
  if (fraction.size() > 3) {
    const std::string_view rest = fraction.substr(3);
    const bool beyondHalf = rest.find_first_not_of('0', 1) != std::string_view::npos;
    if (rest.front() == '5' && !beyondHalf) return std::nullopt;
    if (rest.front() > '5' || (rest.front() == '5' && beyondHalf)) {
      std::size_t i = digits.size();
      while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
      if (i == 0)
        digits.insert(digits.begin(), '1');
      else
        ++digits[i - 1];
    }
  }
  std::wstring written;
  written.reserve(digits.size() + 2);
  if (negative) written += L'-';
  written.append(digits.begin(), digits.end() - 3);
  written += L'.';
  written.append(digits.end() - 3, digits.end());
  return CString(std::move(written));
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
