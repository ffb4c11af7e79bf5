// Writes small uncompressed BMP files for tests of bitmap readers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace nwtest {

// A BMP of `width` x `height` pixels given top row first as 0x00BBGGRR values (the COLORREF
// layout); `bits` is 24 or 32; `topDown` stores the rows top first (negative height), otherwise
// bottom first as most files do. Empty `pixels` gives an all-black picture.
void writeBmp(const std::filesystem::path& file, int width, int height, const std::vector<std::uint32_t>& pixels = {},
              int bits = 24, bool topDown = false);

}  // namespace nwtest
