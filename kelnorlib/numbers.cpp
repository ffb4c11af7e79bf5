// Number comparisons with tolerances, bit fields, point sorting, decimal texts and time texts.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>

#include "kelnorlib/knmath.h"
#include "kelnorlib/libtext.h"
#include "platform/win/numtext.h"

namespace kn {
namespace {

constexpr int kFailure = 0x8000;
constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

std::string padLeft(std::string text, std::size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

// The difference text of a failed percentage comparison (printf formats, "C" locale).
std::string differenceText(double value, double master, double scale, long long re, long long rf, const std::string& unit) {
  if (re == 0) return padLeft(nw::formatDouble(master, 'f', 3), 6) + unit;
  if (rf == 0) return padLeft(nw::formatDouble(value, 'f', 3), 6) + unit;
  double p = std::fabs((static_cast<double>(re) - static_cast<double>(rf)) / static_cast<double>(rf)) * 100.0;
  if (p < 0.001) return padLeft(nw::formatDouble(static_cast<double>(rf - re), 'f', 3), 6) + "PU";
  if (p > 1000) return nw::formatDouble(static_cast<double>(rf - re) / scale, 'f', 0) + unit;
  if (p > 5) return padLeft(nw::formatDouble(p, 'f', 0), 2) + "%";
  return padLeft(nw::formatDouble(p, 'f', 3), 5) + "%";
}

// Values are scaled and rounded to 64-bit integers, so scaled values beyond 32 bits still
// compare; the band uses the master's magnitude, so a negative master agrees with itself.
bool agreesWithMaster(double value, double master, double percent, double scale, long long& re, long long& rf) {
  if (std::isnan(value) || std::isnan(master) || std::isnan(percent)) return false;
  double e = value * scale, f = master * scale, h = std::fabs(f * percent * 0.01);
  auto round64 = [](double x) {
    double r = std::floor(x + 0.5);
    return r >= 9.2e18 ? INT64_MAX : r <= -9.2e18 ? INT64_MIN + 1 : static_cast<long long>(r);
  };
  re = round64(e);
  rf = round64(f);
  long long rh = round64(h);
  long double diff = std::fabs(static_cast<long double>(re) - static_cast<long double>(rf));
  return diff <= static_cast<long double>(rh) || std::fabs(e - f) <= h;
}

template <class C>
int compareAsMaster(double value, double master, double percent, C* difference, const C* unit, double scale) {
  long long re = 0, rf = 0;
  if (agreesWithMaster(value, master, percent, scale, re, rf)) return 1;
  if (difference != nullptr) {
    std::string unitText = "MU";
    if (unit != nullptr) {
      if constexpr (sizeof(C) == 1) unitText = std::string(reinterpret_cast<const char*>(unit)).substr(0, 63);
      else unitText = narrow(std::wstring(reinterpret_cast<const wchar_t*>(unit)).substr(0, 63));
    }
    std::string text = differenceText(value, master, scale, re, rf, unitText);
    if constexpr (sizeof(C) == 1) copyCut(reinterpret_cast<char*>(difference), text, text.size());
    else copyCut(reinterpret_cast<wchar_t*>(difference), widen(text.c_str()), text.size());
  }
  return 0;
}

template <class C>
int trimDouble(C* text, int minimumDecimals) {
  if (text == nullptr || *text == 0) return kFailure;
  std::basic_string<C> t(text);
  std::size_t start = t.find_first_not_of(C(' '));
  if (start == std::basic_string<C>::npos) t.clear();
  else t = t.substr(start, t.find_last_not_of(C(' ')) - start + 1);
  std::size_t point = t.find(C('.'));
  if (point != std::basic_string<C>::npos) {
    while (t.size() > point + 1 && t.back() == '0') t.pop_back();
    while (t.size() - point - 1 < static_cast<std::size_t>(std::max(minimumDecimals, 0))) t += C('0');
  }
  std::copy(t.begin(), t.end(), text);
  text[t.size()] = 0;
  return 0;
}

std::string asciiTime() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[64];
  std::snprintf(text, sizeof text, "%s %.3s %2d %02d:%02d:%02d %d", kDays[local.tm_wday % 7], kMonths[local.tm_mon % 12],
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, local.tm_year + 1900);
  return text;
}

}  // namespace
}  // namespace kn

using namespace kn;

extern "C" {

int knMath_compareDoubles(double a, double b, double tolerance) {
  // A NaN is equal to nothing.
  if (std::isnan(a) || std::isnan(b) || std::isnan(tolerance)) return 0;
  return std::fabs(a - b) > tolerance ? 0 : 1;
}

int knMath_compareDoublesAsMasterA(double value, double master, double percent, char* difference, const char* unit,
                                   double scale) {
  return compareAsMaster(value, master, percent, difference, unit, scale);
}

int knMath_compareDoublesAsMasterW(double value, double master, double percent, wchar_t* difference,
                                   const wchar_t* unit, double scale) {
  return compareAsMaster(value, master, percent, difference, unit, scale);
}

int knMath_extractBitsFromByte(int value, int lowBit, int highBit) {
  unsigned byte = static_cast<unsigned>(value) & 0xFF;
  if (lowBit < 0) lowBit = 0;
  if (lowBit > 7) return 0;
  unsigned width = highBit >= 7 ? 8 - lowBit : static_cast<unsigned>(std::max(highBit - lowBit + 1, 0));
  return static_cast<int>((byte >> lowBit) & ((1u << width) - 1));
}

int knMath_extractBitsFromLong(int32_t value, int lowBit, int highBit) {
  auto bits = static_cast<uint32_t>(value);
  if (lowBit < 0) lowBit = 0;
  if (lowBit > 31) return 0;
  unsigned width = highBit >= 31 ? 32 - lowBit : static_cast<unsigned>(std::max(highBit - lowBit + 1, 0));
  uint64_t maskBits = (uint64_t(1) << width) - 1;
  return static_cast<int>(static_cast<uint32_t>((bits >> lowBit) & maskBits));
}

int knMath_sortPoints(double* points, int count, int type) {
  if (points == nullptr || count <= 1) return 0;
  int axis = type == 1 || type == 2 ? 0 : type == 4 || type == 8 ? 1 : type == 16 || type == 32 ? 2 : -1;
  if (axis < 0) return 0;
  bool descending = type == 2 || type == 8 || type == 32;
  struct Point {
    double c[3];
  };
  auto* first = reinterpret_cast<Point*>(points);
  // A stable sort: equal keys keep their order, as the neighbour-swapping passes do.
  std::stable_sort(first, first + count, [&](const Point& a, const Point& b) {
    return descending ? a.c[axis] > b.c[axis] : a.c[axis] < b.c[axis];
  });
  return 0;
}

int knMath_trimDoubleAsStringA(char* text, int minimumDecimals) { return trimDouble(text, minimumDecimals); }
int knMath_trimDoubleAsStringW(wchar_t* text, int minimumDecimals) { return trimDouble(text, minimumDecimals); }

int knMath_convert64BitToStringA(char* out, int64_t value) {
  if (out == nullptr) return kFailure;
  uint64_t magnitude = value < 0 ? uint64_t(0) - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  std::string text = std::to_string(magnitude);
  std::memcpy(out, text.c_str(), text.size() + 1);
  return 0;
}

int knMisc_buildTimeString(char* out256, int month, int year) {
  if (out256 == nullptr) return kFailure;
  if (month < 1 || month > 12) {
    *out256 = 0;
    return kFailure;
  }
  std::string text = std::string(kMonths[month - 1]) + " " + std::to_string(year);
  copyCut(out256, text, 255);
  return 0;
}

const char* knMisc_getAsciiTimeA(void) {
  static char buffer[256];
  copyCut(buffer, asciiTime(), 255);
  return buffer;
}

const wchar_t* knMisc_getAsciiTimeW(void) {
  static wchar_t buffer[256];
  copyCut(buffer, widen(asciiTime().c_str()), 255);
  return buffer;
}

}  // extern "C"
