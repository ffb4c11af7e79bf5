/*
 * Builds a whole BMP in memory, headers first and then the rows, and writes it to disk in one go.
 * The buffer starts zeroed, so header fields not set, row padding and a picture without pixels
 * need no further work.
 */
#include "tests/support/bmpfile.h"

#include <fstream>
#include <stdexcept>

namespace nwtest {

void writeBmp(const std::filesystem::path& file, int width, int height, const std::vector<std::uint32_t>& pixels,
              int bits, bool topDown) {
  if (!pixels.empty() && pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    throw std::invalid_argument("writeBmp: pixel count does not match the size");
  // Rows are padded to a multiple of 4 bytes: 3 pixels at 24 bits are 72 bits, (72 + 31) / 32 = 3
  // words, so 12 bytes with 3 of padding.
  const std::size_t rowBytes = ((static_cast<std::size_t>(width) * static_cast<std::size_t>(bits) + 31) / 32) * 4;
  std::vector<unsigned char> bytes(54 + rowBytes * static_cast<std::size_t>(height), 0);
  // Stores the low byte first, as BMP requires on any host; 54 over 4 bytes becomes 36 00 00 00 in
  // hex.
  const auto put = [&](std::size_t at, std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(value >> (8 * i));
  };
  bytes[0] = 'B';
  bytes[1] = 'M';
  put(2, static_cast<std::uint32_t>(bytes.size()), 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, static_cast<std::uint32_t>(width), 4);
  put(22, static_cast<std::uint32_t>(topDown ? -height : height), 4);
  put(26, 1, 2);
  put(28, static_cast<std::uint32_t>(bits), 2);
  put(34, static_cast<std::uint32_t>(bytes.size() - 54), 4);
  for (int y = 0; !pixels.empty() && y < height; ++y) {
    // Bottom-up files hold the last row first: with height 3, input row 0 goes to stored row 2.
    const int stored = topDown ? y : height - 1 - y;
    for (int x = 0; x < width; ++x) {
      const std::uint32_t colour = pixels[static_cast<std::size_t>(y * width + x)];
      unsigned char* at = bytes.data() + 54 + static_cast<std::size_t>(stored) * rowBytes +
                          static_cast<std::size_t>(x) * static_cast<std::size_t>(bits / 8);
      at[0] = static_cast<unsigned char>(colour >> 16);  // blue
      at[1] = static_cast<unsigned char>(colour >> 8);   // green
      at[2] = static_cast<unsigned char>(colour);        // red
    }
  }
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("writeBmp: cannot write " + file.string());
}

}  // namespace nwtest
