#include "autocad/common/rangetexts.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/cad/acutads.h"
#include "platform/win/codepage.h"
#include "platform/win/numtext.h"
#include "qvslib/src/base/textlists.h"

namespace {

constexpr std::array<std::pair<int, double>, 24> kLineweights = {{
    {0, 0.000},  {5, 0.002},  {9, 0.004},   {13, 0.005},  {15, 0.006},  {18, 0.007},
    {20, 0.008}, {25, 0.010}, {30, 0.012},  {35, 0.014},  {40, 0.016},  {50, 0.020},
    {53, 0.021}, {60, 0.024}, {70, 0.028},  {80, 0.031},  {90, 0.035},  {100, 0.039},
    {106, 0.042}, {120, 0.047}, {140, 0.055}, {158, 0.062}, {200, 0.079}, {211, 0.083},
}};

// The one or two values of each piece of a range text.
std::vector<std::vector<CString>> rangePieces(const CString& ranges) {
  std::vector<CString> pieces;
  SplitString(ranges, L",", pieces);
  std::vector<std::vector<CString>> result;
  for (const auto& piece : pieces) {
    std::vector<CString> values;
    SplitString(piece, L"-", values);
    if (values.size() > 2 || values.size() == 0) values.resize(1);
    result.push_back(std::move(values));
  }
  return result;
}

// The leading number of a text as the C library's atof/atoi read it ("C" locale); 0 when none.
template <typename T>
T leadingNumber(const CString& text) {
  std::string bytes = nw::toUtf8(text.str());
  std::size_t start = bytes.find_first_not_of(" \t\r\n\v\f");
  if (start == std::string::npos) return 0;
  if (bytes[start] == '+') ++start;
  T value = 0;
  const auto [end, error] = std::from_chars(bytes.data() + start, bytes.data() + bytes.size(), value);
  return error == std::errc() ? value : 0;
}

// Rewrites every value of a range text into `out`; false (out untouched) when `convert` fails.
template <typename Convert>
bool rewriteRanges(const CString& ranges, CString& out, Convert convert) {
  try {
    CString text;
    bool firstPiece = true;
    for (const auto& values : rangePieces(ranges)) {
      if (!firstPiece) text += L',';
      firstPiece = false;
      for (std::size_t i = 0; i < values.size(); ++i) {
        CString written;
        if (!convert(values[i], written)) return false;
        if (i > 0) text += L'-';
        text += written;
      }
    }
    out = text;
    return true;
  } catch (...) {
    return false;
  }
}

// A distance in the working drawing's linear units.
bool readDistance(const CString& text, double& value) { return acdbDisToF(text, -1, &value) == RTNORM; }

}  // namespace

bool FormatDistanceRanges(CString ranges, CString& out) {
  return rewriteRanges(ranges, out, [](const CString& value, CString& written) {
    double x = 0;
    if (!readDistance(value, x)) return false;
    ACHAR text[132] = {};
    if (acdbRToS(x, -1, 5, text, 132) != RTNORM) return false;
    written = text;
    return true;
  });
}

bool FormatDistanceRangesDecimal(CString ranges, CString& out) {
  return rewriteRanges(ranges, out, [](const CString& value, CString& written) {
    double x = 0;
    if (!readDistance(value, x)) return false;
    written = CString(nw::formatDoubleW(x, 'f', 6));
    return true;
  });
}

CString LineweightRangesToCodes(CString ranges) {
  if (ranges.IsEmpty()) return CString();
  CString out;
  rewriteRanges(ranges, out, [](const CString& value, CString& written) {
    written = CString(std::to_wstring(LineweightInchesToCode(leadingNumber<double>(value))));
    return true;
  });
  return out;
}

CString LineweightCodeRangesToInches(CString ranges) {
  if (ranges.IsEmpty()) return CString();
  CString out;
  rewriteRanges(ranges, out, [](const CString& value, CString& written) {
    written = CString(nw::formatDoubleW(LineweightCodeToInches(leadingNumber<int>(value)), 'f', 3));
    return true;
  });
  return out;
}

double LineweightCodeToInches(int code) {
  const auto* nearest = &kLineweights.front();
  for (const auto& entry : kLineweights) {
    if (entry.first == code) return entry.second;
    if (std::abs(entry.first - code) < std::abs(nearest->first - code)) nearest = &entry;
  }
  return nearest->second;
}

int LineweightInchesToCode(double inches) {
  const auto* nearest = &kLineweights.front();
  for (const auto& entry : kLineweights) {
    if (entry.second == inches) return entry.first;
    if (std::fabs(entry.second - inches) < std::fabs(nearest->second - inches)) nearest = &entry;
  }
  return nearest->first;
}
