// AcCmColor: an entity or layer colour — by layer, by block, an index (ACI 1..255), or a true
// colour (RGB), as DXF stores them in groups 62 and 420.
#pragma once

#include <cstdint>

#include "platform/cad/acadstrc.h"
#include "platform/cad/adesk.h"

namespace AcCm {
enum ColorMethod { kByLayer = 0xC0, kByBlock = 0xC1, kByColor = 0xC2, kByACI = 0xC3, kForeground = 0xC5, kNone = 0xC8 };
}

class AcCmColor {
 public:
  AcCmColor() = default;
  AcCm::ColorMethod colorMethod() const { return method_; }
  bool isByLayer() const { return method_ == AcCm::kByLayer; }
  bool isByBlock() const { return method_ == AcCm::kByBlock; }
  bool isByACI() const { return method_ == AcCm::kByACI; }
  bool isByColor() const { return method_ == AcCm::kByColor; }
  // The colour index: 256 by layer, 0 by block, 1..255, or the nearest index of a true colour.
  Adesk::UInt16 colorIndex() const;
  Acad::ErrorStatus setColorIndex(Adesk::UInt16 index);
  Acad::ErrorStatus setColorMethod(AcCm::ColorMethod method);
  Acad::ErrorStatus setRGB(Adesk::UInt8 red, Adesk::UInt8 green, Adesk::UInt8 blue);
  Adesk::UInt8 red() const;
  Adesk::UInt8 green() const;
  Adesk::UInt8 blue() const;
  // 0x00RRGGBB for a true colour, or the RGB of the index in the standard palette.
  std::uint32_t rgb() const;
  bool operator==(const AcCmColor& o) const { return method_ == o.method_ && value_ == o.value_; }
  // AutoCAD's 32-bit form of the colour (multileaders and their styles): the method in the high
  // byte, the index or RGB below, signed as DXF's 32-bit integer groups hold it.
  std::int32_t nwPacked() const;
  // The colour of that form (read signed or not); an unknown method gives by layer.
  static AcCmColor nwFromPacked(long long value);

  // The standard palette's RGB (0x00RRGGBB) of an index 1..255; 0 for others.
  static std::uint32_t rgbOfIndex(int index);
  // The palette index closest to an RGB value (1..255).
  static Adesk::UInt16 nearestIndex(std::uint32_t rgb);

 private:
  AcCm::ColorMethod method_ = AcCm::kByLayer;
  std::uint32_t value_ = 0;  // index for kByACI, 0x00RRGGBB for kByColor
};
