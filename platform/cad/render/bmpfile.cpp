/*
 * Converts between RgbImage pictures and the bytes of Windows bitmap files, with thin file
 * wrappers around the two in-memory conversions. Encoding emits the headers field by field and
 * then the rows; decoding checks the header fields and the sizes they imply against the input
 * before the image is allocated. The little-endian helpers carry header fields both ways, so
 * neither the host's byte order nor struct padding matters.
 */
#include "platform/cad/render/bmpfile.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace nw::render {
namespace {

void putLe(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The caller must have checked that at + bytes lies within the input. Going through unsigned char
// stops a byte of 0x80 or more from sign-extending over the higher bits.
std::uint32_t getLe(std::string_view in, std::size_t at, int bytes) {
  std::uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) value |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
  return value;
}

constexpr std::size_t kFileHeader = 14, kInfoHeader = 40;

}  // namespace

std::string encodeBmp(const RgbImage& image) {
  const std::uint32_t width = static_cast<std::uint32_t>(image.width()), height = static_cast<std::uint32_t>(image.height());
  // Rounds a row up to a multiple of four bytes: width 5 gives 15 bytes of pixels, (15 + 3) / 4 *
  // 4 = 16.
  const std::uint32_t rowBytes = (width * 3 + 3) / 4 * 4, dataBytes = rowBytes * height;
  std::string out;
  out.reserve(kFileHeader + kInfoHeader + dataBytes);
  out += "BM";
  putLe(out, static_cast<std::uint32_t>(kFileHeader + kInfoHeader) + dataBytes, 4);
  putLe(out, 0, 4);
  putLe(out, kFileHeader + kInfoHeader, 4);
  putLe(out, kInfoHeader, 4);
  putLe(out, width, 4);
  putLe(out, height, 4);  // positive: bottom-up rows
  putLe(out, 1, 2);
  putLe(out, 24, 2);
  putLe(out, 0, 4);  // BI_RGB
  putLe(out, dataBytes, 4);
  putLe(out, 2835, 4);  // 72 dpi
  putLe(out, 2835, 4);
  putLe(out, 0, 4);
  putLe(out, 0, 4);
  for (int y = image.height() - 1; y >= 0; --y) {
    std::size_t start = out.size();
    for (int x = 0; x < image.width(); ++x) {
      std::uint32_t p = image.pixel(x, y);
      out += static_cast<char>(p & 0xFF);
      out += static_cast<char>((p >> 8) & 0xFF);
      out += static_cast<char>((p >> 16) & 0xFF);
    }
    // Fills the row up to rowBytes; for width 5 that is one zero byte.
    out.append(rowBytes - (out.size() - start), '\0');
  }
  return out;
}

nw::FileStatus writeBmp(const RgbImage& image, const std::filesystem::path& path) {
  // encodeBmp requires a non-empty image, so an empty one is refused before any file is touched.
  if (image.empty()) return nw::FileStatus::failure(EINVAL, path, "an empty picture cannot be written");
  return nw::writeFileAtomic(path, encodeBmp(image));
}

std::optional<RgbImage> decodeBmp(std::string_view in) {
  if (in.size() < kFileHeader + 12 || in[0] != 'B' || in[1] != 'M') return std::nullopt;
  const std::uint32_t dataOffset = getLe(in, 10, 4), headerSize = getLe(in, 14, 4);
  // From here at least 54 bytes exist, which covers the fixed header fields read below.
  if (headerSize < kInfoHeader || in.size() < kFileHeader + headerSize) return std::nullopt;
  const std::int32_t width = static_cast<std::int32_t>(getLe(in, 18, 4));
  const std::int32_t rawHeight = static_cast<std::int32_t>(getLe(in, 22, 4));
  const std::uint32_t bits = getLe(in, 28, 2), compression = getLe(in, 30, 4);
  // BI_BITFIELDS with 32 bits is the standard 8-8-8 layout the masks describe.
  const bool plain = compression == 0 || (compression == 3 && bits == 32);
  if (!plain || width <= 0 || rawHeight == 0 || width > 1 << 15 || std::abs(rawHeight) > 1 << 15) return std::nullopt;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return std::nullopt;
  const bool bottomUp = rawHeight > 0;
  const int height = std::abs(rawHeight);
  std::vector<std::uint32_t> palette;
  if (bits <= 8) {
    std::uint32_t count = getLe(in, 46, 4);
    // A count of zero means a full table, and a larger one is cut to what the index bits can
    // address.
    if (count == 0 || count > (1u << bits)) count = 1u << bits;
    std::size_t at = kFileHeader + headerSize;
    if (in.size() < at + count * 4) return std::nullopt;
    for (std::uint32_t i = 0; i < count; ++i) palette.push_back(0xFF000000u | (getLe(in, at + i * 4, 4) & 0xFFFFFFu));
  }
  const std::size_t rowBytes = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
  // Comparing the offset first keeps the subtraction from wrapping below zero.
  if (dataOffset > in.size() || in.size() - dataOffset < rowBytes * static_cast<std::size_t>(height)) return std::nullopt;
  RgbImage image(width, height);
  for (int row = 0; row < height; ++row) {
    std::size_t at = dataOffset + rowBytes * static_cast<std::size_t>(row);
    int y = bottomUp ? height - 1 - row : row;
    for (int x = 0; x < width; ++x) {
      std::uint32_t value;
      if (bits == 24 || bits == 32) {
        value = 0xFF000000u | (getLe(in, at + static_cast<std::size_t>(x) * (bits / 8), 3) & 0xFFFFFFu);
      } else {
        std::size_t bit = static_cast<std::size_t>(x) * bits;
        unsigned byte = static_cast<unsigned char>(in[at + bit / 8]);
        // The leftmost pixel sits in the high bits. With 4 bits, x = 2 starts at bit 8 and shifts
        // by 4 (high half); x = 3 starts at bit 12 and shifts by 0 (low half).
        unsigned index = (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
        // A file may carry fewer colours than its index bits allow; an index past them rejects the
        // whole picture.
        if (index >= palette.size()) return std::nullopt;
        value = palette[index];
      }
      image.setPixel(x, y, value);
    }
  }
  return image;
}

std::optional<RgbImage> readBmp(const std::filesystem::path& path) {
  std::string bytes;
  if (!nw::readFile(path, bytes)) return std::nullopt;
  return decodeBmp(bytes);
}

}  // namespace nw::render
