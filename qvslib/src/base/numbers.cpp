#define BOOST_LEXICAL_CAST_ASSUME_C_LOCALE
#include "qvslib/src/base/numbers.h"

#include <algorithm>
#include <boost/lexical_cast.hpp>
#include <cmath>
#include <optional>
#include <string>

#include "platform/win/numtext.h"
#include "qvslib/src/base/textlists.h"

namespace {

template <typename T>
std::optional<T> lexical(CString text) {
  text.Trim();
  try {
    return boost::lexical_cast<T>(text.str());
  } catch (const boost::bad_lexical_cast&) {
    return std::nullopt;
  }
}

}  // namespace

bool ParseInt(CString text, int* value) {
  const auto parsed = lexical<int>(text);
  if (value) *value = parsed.value_or(0);
  return parsed.has_value();
}

bool ParseDouble(CString text, double* value) {
  const auto parsed = lexical<double>(text);
  if (value) *value = parsed.value_or(0);
  return parsed.has_value();
}

CString IntToString(int value) { return CString(std::to_wstring(value)); }

bool IsNumberText(CString text, bool nonNegative) {
  const auto parsed = lexical<double>(text);
  // "nan" and "inf" read as doubles but are no number a user means.
  return parsed && std::isfinite(*parsed) && !(nonNegative && *parsed < 0);
}

std::vector<double> ParseNumberList(CString text) {
  std::vector<CString> pieces;
  SplitAtSeparator(text, L",", pieces);
  if (pieces.empty() && !text.IsEmpty()) pieces.push_back(text);
  std::vector<double> values;
  for (const auto& piece : pieces) {
    if (const auto value = lexical<double>(piece)) values.push_back(*value);
  }
  return values;
}

double RoundToDecimals(double x, int digits) {
  const double scale = std::pow(10.0, digits);
  return std::floor(x * scale + 0.5) / scale;
}

double RoundDownToDecimals(double x, int digits) {
  const double scale = std::pow(10.0, digits);
  return std::floor(x * scale + 1e-6) / scale;
}

int SplitMantissaExponent(double x, int precision, double& mantissa, int& exponent) {
  std::wstring text = nw::formatDoubleW(x, 'e', std::clamp(precision, 0, 100));
  const auto e = text.find(L'e');
  exponent = 0;
  if (e != std::wstring::npos) {
    exponent = static_cast<int>(nw::parseInteger(std::wstring_view(text).substr(e + 1)).value_or(0));
    std::size_t end = e;
    while (end > 0 && text[end - 1] == L'0') --end;
    text.resize(end);
  }
  mantissa = lexical<double>(CString(text)).value_or(0.0);
  return 0;
}

bool AreNumbersEqualAtPrecision(double a, double b, int digits) {
  double ma = 0, mb = 0;
  int ea = 0, eb = 0;
  SplitMantissaExponent(a, digits + 2, ma, ea);
  SplitMantissaExponent(b, digits + 2, mb, eb);
  return ma == mb && ea == eb;
}

int CountSignificantDecimals(double x, int digits) {
  if (digits + 1 < 0 || digits + 1 > 100 || !std::isfinite(x)) return digits;
  std::string text = nw::formatDouble(x, 'f', digits + 1);
  const auto point = text.find('.');
  if (point == std::string::npos) return digits;
  while (text.back() == '0') text.pop_back();
  return static_cast<int>(text.size() - point - 1);
}
