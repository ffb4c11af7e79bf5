/*
 * Converts a colour between its method-and-value pair, a colour index, RGB and a packed 32-bit
 * integer. The index and RGB directions share one palette table: rgbOfIndex reads an entry,
 * nearestIndex searches it. What value_ means depends on method_, so the setters that take a
 * colour write both together, and nwFromPacked goes through them.
 */
#include "platform/cad/dbcolor.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace {
// The standard 256-entry palette of colour indices (1..255), computed as AutoCAD defines it:
// 1..9 fixed, 10..249 hue wheel in 24 hues x 10 shades, 250..255 greys.
std::array<std::uint32_t, 256> makePalette() {
  std::array<std::uint32_t, 256> p{};
  const std::uint32_t fixed[10] = {0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x0000FF, 0xFF00FF, 0xFFFFFF, 0x808080, 0xC0C0C0};
  for (int i = 0; i < 10; ++i) p[i] = fixed[i];
  const double shadeValue[5] = {1.0, 0.65, 0.5, 0.3, 0.15};
  for (int i = 10; i < 250; ++i) {
    // Each hue has five shades, each as a full and a pale entry: 30 gives hue 2 (30 degrees),
    // shade 0 and 0xFF8000, and 31 is its pale twin, 0xFFBF80.
    int hue = (i - 10) / 10, shade = (i % 10) / 2;
    bool pale = (i % 2) == 1;
    double h = hue * 15.0, v = shadeValue[shade], s = pale ? 0.5 : 1.0;
    double c = v * s, x = c * (1 - std::abs(std::fmod(h / 60.0, 2) - 1)), m = v - c;
    double r = 0, g = 0, b = 0;
    if (h < 60) r = c, g = x;
    else if (h < 120) r = x, g = c;
    else if (h < 180) g = c, b = x;
    else if (h < 240) g = x, b = c;
    else if (h < 300) r = x, b = c;
    else r = c, b = x;
    auto byte = [](double f) { return static_cast<std::uint32_t>(f * 255 + 0.5); };
    p[i] = (byte(r + m) << 16) | (byte(g + m) << 8) | byte(b + m);
  }
  const std::uint32_t greys[6] = {0x333333, 0x505050, 0x696969, 0x828282, 0xBEBEBE, 0xFFFFFF};
  for (int i = 0; i < 6; ++i) p[250 + i] = greys[i];
  return p;
}

const std::array<std::uint32_t, 256>& palette() {
  // Built on the first call and shared by every later lookup.
  static const std::array<std::uint32_t, 256> p = makePalette();
  return p;
}
}  // namespace

std::uint32_t AcCmColor::rgbOfIndex(int index) { return index >= 1 && index <= 255 ? palette()[index] : 0; }

Adesk::UInt16 AcCmColor::nearestIndex(std::uint32_t rgb) {
  int best = 7;
  long bestDistance = -1;
  // Starts at 1 because index 0 means by block. The strict comparison below keeps the lowest index
  // on a tie, so white gives 7 rather than 255; black, which has no entry here, gives 18
  // (0x260000).
  for (int i = 1; i <= 255; ++i) {
    std::uint32_t c = palette()[i];
    long dr = static_cast<long>((c >> 16) & 255) - static_cast<long>((rgb >> 16) & 255);
    long dg = static_cast<long>((c >> 8) & 255) - static_cast<long>((rgb >> 8) & 255);
    long db = static_cast<long>(c & 255) - static_cast<long>(rgb & 255);
    long d = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || d < bestDistance) best = i, bestDistance = d;
  }
  return static_cast<Adesk::UInt16>(best);
}

Adesk::UInt16 AcCmColor::colorIndex() const {
  switch (method_) {
    case AcCm::kByLayer: return 256;
    case AcCm::kByBlock: return 0;
    case AcCm::kByACI: return static_cast<Adesk::UInt16>(value_);
    case AcCm::kByColor: return nearestIndex(value_);
    default: return 7;
  }
}

Acad::ErrorStatus AcCmColor::setColorIndex(Adesk::UInt16 index) {
  if (index == 256) {
    // Clearing value_ lets operator== match a default-constructed colour.
    method_ = AcCm::kByLayer, value_ = 0;
  } else if (index == 0) {
    method_ = AcCm::kByBlock, value_ = 0;
  } else if (index <= 255) {
    method_ = AcCm::kByACI, value_ = index;
  } else {
    return Acad::eInvalidInput;
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcCmColor::setColorMethod(AcCm::ColorMethod method) {
  method_ = method;
  // The old value_ is kept if it is a valid index; otherwise, as with a leftover RGB of 0xFF0000,
  // it becomes 7.
  if (method == AcCm::kByACI && (value_ < 1 || value_ > 255)) value_ = 7;
  return Acad::eOk;
}

Acad::ErrorStatus AcCmColor::setRGB(Adesk::UInt8 r, Adesk::UInt8 g, Adesk::UInt8 b) {
  method_ = AcCm::kByColor;
  value_ = (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) | b;
  return Acad::eOk;
}

std::int32_t AcCmColor::nwPacked() const {
  // Other methods pack zero low bits, whatever value_ holds. Index 1 packs to 0xC3000001, which is
  // -1023410175 when signed.
  const std::uint32_t low = isByACI() ? colorIndex() : isByColor() ? rgb() : 0;
  return static_cast<std::int32_t>((static_cast<std::uint32_t>(method_) << 24) | low);
}

AcCmColor AcCmColor::nwFromPacked(long long value) {
  // The narrowing works modulo 2^32, so -1023410175 and 3271557121 both read as 0xC3000001.
  const auto raw = static_cast<std::uint32_t>(value);
  AcCmColor c;
  switch (raw >> 24) {
    case AcCm::kByBlock: c.setColorIndex(0); break;
    // A low byte of 0 gives by block, through setColorIndex.
    case AcCm::kByACI: c.setColorIndex(static_cast<Adesk::UInt16>(raw & 0xFF)); break;
    case AcCm::kByColor: c.setRGB((raw >> 16) & 0xFF, (raw >> 8) & 0xFF, raw & 0xFF); break;
    default: break;
  }
  return c;
}

// By layer and by block give 0, as indices 256 and 0 lie outside the palette range.
std::uint32_t AcCmColor::rgb() const { return method_ == AcCm::kByColor ? value_ : rgbOfIndex(colorIndex()); }
Adesk::UInt8 AcCmColor::red() const { return static_cast<Adesk::UInt8>((rgb() >> 16) & 255); }
Adesk::UInt8 AcCmColor::green() const { return static_cast<Adesk::UInt8>((rgb() >> 8) & 255); }
Adesk::UInt8 AcCmColor::blue() const { return static_cast<Adesk::UInt8>(rgb() & 255); }
