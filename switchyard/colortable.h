// Colour tables of the Colors page: reading a MicroStation colour table file and matching its
// colours to the nearest AutoCAD colour indexes.
//
// A colour table file is 768 bytes, 256 red-green-blue byte triples; its first triple is not
// used, so triple k + 1 holds MicroStation colour k (0..254). Reading is all or nothing: a file
// that cannot be read or has another size changes no table. Matching uses the standard AutoCAD
// palette of the platform (indexes 1..255; 0 means by block and is never a match).
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/mfc/afx.h"

namespace nw::switchyard {

struct RgbTriple {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
};

constexpr std::size_t kColorTableFileBytes = 768;
// MicroStation colours 0..254 (255 is the background, not in the table).
using ColorTable = std::array<RgbTriple, 255>;

// Reads the file at `path` into `table`. On failure `table` is as it was and `error` says why.
bool ReadColorTable(const CString& path, ColorTable& table, CString& error);

// The AutoCAD colour index (1..255) nearest to `color` by squared distance; of equally near
// indexes the lowest.
int FindNearestColor(const RgbTriple& color);

// One row per MicroStation colour 0..254: key the colour, value its nearest AutoCAD index, both
// in plain decimal.
std::vector<std::pair<CString, CString>> MatchColorTable(const ColorTable& table);

}  // namespace nw::switchyard
