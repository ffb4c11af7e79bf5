#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <numbers>
#include <optional>
#include <string>

#include "platform/cad/acutads.h"
#include "platform/cad/edsysvar.h"
#include "platform/win/numtext.h"

namespace {

bool copyOut(const std::wstring& text, ACHAR* out, std::size_t length) {
  if (!out || text.size() + 1 > length) return false;
  std::wmemcpy(out, text.c_str(), text.size() + 1);
  return true;
}

std::wstring fixed(double value, int precision) { return nw::formatDoubleW(value, 'f', precision); }

// Inches as a whole number and a fraction with a denominator of 2^precision ("1 1/2").
std::wstring fraction(double value, int precision) {
  const long long denominator = 1LL << std::clamp(precision, 0, 8);
  long long units = std::llround(std::fabs(value) * static_cast<double>(denominator));
  const long long whole = units / denominator;
  long long numerator = units % denominator, below = denominator;
  while (numerator && numerator % 2 == 0) numerator /= 2, below /= 2;
  std::wstring text = value < 0 && units ? L"-" : L"";
  if (whole || !numerator) text += std::to_wstring(whole);
  if (numerator) text += (whole ? L" " : L"") + std::to_wstring(numerator) + L"/" + std::to_wstring(below);
  return text;
}

std::optional<std::wstring> linearText(double value, int unit, int precision) {
  switch (unit) {
    case 1: return nw::formatDoubleW(value, 'E', precision);
    case 2: return fixed(value, precision);
    case 3:
    case 4: {
      const bool negative = value < 0;
      const double inches = std::fabs(value);
      double feet = std::floor(inches / 12.0);
      double rest = inches - feet * 12.0;
      std::wstring restText = unit == 3 ? fixed(rest, precision) : fraction(rest, precision);
      if (restText == (unit == 3 ? fixed(12.0, precision) : L"12")) {
        feet += 1;
        restText = unit == 3 ? fixed(0.0, precision) : L"0";
      }
      std::wstring text = negative ? L"-" : L"";
      if (feet > 0) text += std::to_wstring(static_cast<long long>(feet)) + L"'-";
      return text + restText + L"\"";
    }
    case 5: return fraction(value, precision);
    default: return std::nullopt;
  }
}

// "12.5", "1.25E+01", "1'-0.5\"", "1'-1 1/2\"", "13 1/2", "3/4".
std::optional<double> parseLinear(std::wstring_view text) {
  while (!text.empty() && std::iswspace(text.front())) text.remove_prefix(1);
  while (!text.empty() && std::iswspace(text.back())) text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  if (auto plain = nw::parseDouble(text)) return plain;
  bool negative = text.front() == L'-';
  if (negative) text.remove_prefix(1);
  double total = 0;
  if (const auto quote = text.find(L'\''); quote != std::wstring_view::npos) {
    const auto feet = nw::parseDouble(text.substr(0, quote));
    if (!feet) return std::nullopt;
    total += *feet * 12.0;
    text.remove_prefix(quote + 1);
    if (text.starts_with(L"-")) text.remove_prefix(1);
  }
  if (text.ends_with(L"\"")) text.remove_suffix(1);
  if (!text.empty()) {
    double inches = 0;
    std::wstring_view whole = text, part;
    if (const auto space = text.find(L' '); space != std::wstring_view::npos) {
      whole = text.substr(0, space);
      part = text.substr(space + 1);
    } else if (text.find(L'/') != std::wstring_view::npos) {
      whole = {};
      part = text;
    }
    if (!whole.empty()) {
      const auto w = nw::parseDouble(whole);
      if (!w) return std::nullopt;
      inches += *w;
    }
    if (!part.empty()) {
      const auto slash = part.find(L'/');
      if (slash == std::wstring_view::npos) return std::nullopt;
      const auto n = nw::parseDouble(part.substr(0, slash));
      const auto d = nw::parseDouble(part.substr(slash + 1));
      if (!n || !d || *d == 0) return std::nullopt;
      inches += *n / *d;
    }
    total += inches;
  }
  return negative ? -total : total;
}

constexpr double kPi = std::numbers::pi;

// An angle read from text: "nan" and "inf" read as numbers but are no angle.
int finiteAngle(double radians, ads_real* angle) {
  if (!std::isfinite(radians)) return RTERROR;
  *angle = radians;
  return RTNORM;
}

}  // namespace

int acdbRToS(ads_real value, int unit, int precision, ACHAR* text, std::size_t length) {
  if (unit == -1) unit = nw::ed::sysVarInt(L"LUNITS", 2);
  if (precision < 0) precision = nw::ed::sysVarInt(L"LUPREC", 4);
  const auto formatted = linearText(value, unit, std::min(precision, 16));
  return formatted && copyOut(*formatted, text, length) ? RTNORM : RTERROR;
}

int acdbDisToF(const ACHAR* text, int, ads_real* value) {
  if (!text || !value) return RTERROR;
  const auto parsed = parseLinear(text);
  // "nan" and "inf" read as numbers but are no distance.
  if (!parsed || !std::isfinite(*parsed)) return RTERROR;
  *value = *parsed;
  return RTNORM;
}

int acdbAngToS(ads_real angle, int unit, int precision, ACHAR* text, std::size_t length) {
  if (unit == -1) unit = nw::ed::sysVarInt(L"AUNITS", 0);
  if (precision < 0) precision = nw::ed::sysVarInt(L"AUPREC", 0);
  precision = std::min(precision, 16);
  const double degrees = angle * 180.0 / kPi;
  std::wstring formatted;
  switch (unit) {
    case 0: formatted = fixed(degrees, precision); break;
    case 1: {
      const double total = std::fabs(degrees);
      const long long d = static_cast<long long>(std::floor(total));
      const double minutesAll = (total - static_cast<double>(d)) * 60.0;
      const long long m = static_cast<long long>(std::floor(minutesAll));
      const double s = (minutesAll - static_cast<double>(m)) * 60.0;
      formatted = (degrees < 0 ? L"-" : L"") + std::to_wstring(d) + L"d" + std::to_wstring(m) + L"'" +
                  fixed(s, std::max(0, precision - 4)) + L"\"";
      break;
    }
    case 2: formatted = fixed(angle * 200.0 / kPi, precision) + L"g"; break;
    case 3: formatted = fixed(angle, precision) + L"r"; break;
    case 4: {
      // Bearing from north or south towards east or west (angles counter-clockwise from east).
      double a = std::fmod(degrees, 360.0);
      if (a < 0) a += 360.0;
      const bool north = a <= 180.0;
      const bool east = a <= 90.0 || a >= 270.0;
      const double bearing = north ? std::fabs(90.0 - a) : std::fabs(270.0 - a);
      formatted = std::wstring(north ? L"N " : L"S ") + fixed(bearing, precision) + L"d" + (east ? L" E" : L" W");
      break;
    }
    default: return RTERROR;
  }
  return copyOut(formatted, text, length) ? RTNORM : RTERROR;
}

int acdbAngToF(const ACHAR* text, int unit, ads_real* angle) {
  if (!text || !angle) return RTERROR;
  std::wstring_view t = text;
  if (t.ends_with(L"r")) {
    auto v = nw::parseDouble(t.substr(0, t.size() - 1));
    if (!v) return RTERROR;
    return finiteAngle(*v, angle);
  }
  if (t.ends_with(L"g")) {
    auto v = nw::parseDouble(t.substr(0, t.size() - 1));
    if (!v) return RTERROR;
    return finiteAngle(*v * kPi / 200.0, angle);
  }
  double degrees = 0;
  const auto d = t.find(L'd');
  if (d == std::wstring_view::npos) {
    auto v = nw::parseDouble(t);
    if (!v) return RTERROR;
    degrees = *v;
    if (unit == 2) degrees = *v * 0.9;
    if (unit == 3) degrees = *v * 180.0 / kPi;
  } else {
    auto whole = nw::parseDouble(t.substr(0, d));
    if (!whole) return RTERROR;
    degrees = std::fabs(*whole);
    std::wstring_view rest = t.substr(d + 1);
    if (const auto q = rest.find(L'\''); q != std::wstring_view::npos) {
      auto minutes = nw::parseDouble(rest.substr(0, q));
      if (!minutes) return RTERROR;
      degrees += *minutes / 60.0;
      rest.remove_prefix(q + 1);
    }
    if (rest.ends_with(L"\"")) rest.remove_suffix(1);
    if (!rest.empty()) {
      auto seconds = nw::parseDouble(rest);
      if (!seconds) return RTERROR;
      degrees += *seconds / 3600.0;
    }
    if (*whole < 0 || t.starts_with(L"-")) degrees = -degrees;
  }
  return finiteAngle(degrees * kPi / 180.0, angle);
}

int acutCvUnit(ads_real value, const ACHAR* oldUnit, const ACHAR* newUnit, ads_real* result) {
  struct Unit {
    const wchar_t* name;
    double base;  // in metres, or radians for angles
    bool angle;
  };
  static constexpr Unit kUnits[] = {
      {L"inch", 0.0254, false},   {L"inches", 0.0254, false},  {L"in", 0.0254, false},     {L"mm", 0.001, false},
      {L"millimeter", 0.001, false}, {L"millimeters", 0.001, false}, {L"cm", 0.01, false},  {L"centimeter", 0.01, false},
      {L"m", 1.0, false},         {L"meter", 1.0, false},      {L"meters", 1.0, false},    {L"km", 1000.0, false},
      {L"kilometer", 1000.0, false}, {L"foot", 0.3048, false}, {L"feet", 0.3048, false},   {L"ft", 0.3048, false},
      {L"yard", 0.9144, false},   {L"yards", 0.9144, false},   {L"mile", 1609.344, false}, {L"miles", 1609.344, false},
      {L"degree", kPi / 180.0, true}, {L"degrees", kPi / 180.0, true}, {L"radian", 1.0, true},
      {L"radians", 1.0, true},    {L"grad", kPi / 200.0, true}, {L"grads", kPi / 200.0, true},
  };
  auto find = [](const ACHAR* name) -> const Unit* {
    if (!name) return nullptr;
    std::wstring lower(name);
    for (auto& c : lower) c = static_cast<wchar_t>(std::towlower(c));
    for (const Unit& unit : kUnits)
      if (lower == unit.name) return &unit;
    return nullptr;
  };
  const Unit* from = find(oldUnit);
  const Unit* to = find(newUnit);
  if (!from || !to || from->angle != to->angle || !result) return RTERROR;
  *result = value * from->base / to->base;
  return RTNORM;
}
