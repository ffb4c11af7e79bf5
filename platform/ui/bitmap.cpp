#include "platform/ui/bitmap.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <vector>

#include "platform/win/pathresolve.h"

namespace {

struct Entry {
  BITMAP header;
  std::vector<COLORREF> pixels;  // top row first; empty when the depth is not decoded
};

struct Table {
  std::mutex mutex;
  std::map<std::uintptr_t, Entry> bitmaps;
  std::uintptr_t next = 1;
};

Table& table() {
  static Table instance;
  return instance;
}

std::uint32_t readLittleEndian(const unsigned char* bytes, int count) {
  std::uint32_t value = 0;
  for (int i = 0; i < count; ++i) value |= static_cast<std::uint32_t>(bytes[i]) << (8 * i);
  return value;
}

// The pixels of an uncompressed 24- or 32-bit file, top row first; empty for any other depth,
// compression or a file too short for its rows.
std::vector<COLORREF> decodePixels(const std::vector<unsigned char>& file, std::int32_t width, std::int32_t height) {
  const std::uint32_t offset = readLittleEndian(file.data() + 10, 4);
  const std::uint32_t bits = readLittleEndian(file.data() + 28, 2);
  const std::uint32_t compression = file.size() >= 34 ? readLittleEndian(file.data() + 30, 4) : 0;
  const std::uint32_t rows = static_cast<std::uint32_t>(std::abs(height));
  if ((bits != 24 && bits != 32) || compression != 0) return {};
  const std::uint64_t rowBytes = ((static_cast<std::uint64_t>(width) * bits + 31) / 32) * 4;
  if (offset > file.size() || (file.size() - offset) / rowBytes < rows) return {};
  std::vector<COLORREF> pixels;
  pixels.reserve(static_cast<std::size_t>(width) * rows);
  for (std::uint32_t row = 0; row < rows; ++row) {
    const std::uint32_t stored = height > 0 ? rows - 1 - row : row;  // positive height: bottom-up
    const unsigned char* at = file.data() + offset + stored * rowBytes;
    for (std::int32_t x = 0; x < width; ++x, at += bits / 8) pixels.push_back(RGB(at[2], at[1], at[0]));
  }
  return pixels;
}

}  // namespace

HBITMAP LoadImageW(HINSTANCE, LPCWSTR fileName, UINT type, int, int, UINT flags) {
  if (fileName == nullptr || type != IMAGE_BITMAP || (flags & LR_LOADFROMFILE) == 0) return nullptr;
  const nw::ResolvedPath path = nw::resolveExisting(std::wstring_view(fileName));
  if (!path) return nullptr;
  std::ifstream in(path.path, std::ios::binary);
  const std::vector<unsigned char> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const unsigned char* header = file.data();
  if (file.size() < 30 || header[0] != 'B' || header[1] != 'M') return nullptr;
  if (readLittleEndian(header + 14, 4) < 40) return nullptr;
  const auto width = static_cast<std::int32_t>(readLittleEndian(header + 18, 4));
  const auto height = static_cast<std::int32_t>(readLittleEndian(header + 22, 4));
  if (width <= 0 || height == 0 || height == INT32_MIN) return nullptr;  // no positive row count
  BITMAP bitmap;
  bitmap.bmWidth = width;
  bitmap.bmHeight = std::abs(height);
  bitmap.bmBitsPixel = static_cast<WORD>(readLittleEndian(header + 28, 2));
  bitmap.bmWidthBytes = ((width * bitmap.bmBitsPixel + 31) / 32) * 4;
  std::vector<COLORREF> pixels = decodePixels(file, width, height);
  Table& t = table();
  std::lock_guard lock(t.mutex);
  const std::uintptr_t id = t.next++;
  t.bitmaps.emplace(id, Entry{bitmap, std::move(pixels)});
  return reinterpret_cast<HBITMAP>(id);
}

int GetObjectW(HBITMAP bitmap, int size, void* out) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  const auto found = t.bitmaps.find(reinterpret_cast<std::uintptr_t>(bitmap));
  if (found == t.bitmaps.end() || out == nullptr || size < static_cast<int>(sizeof(BITMAP))) return 0;
  *static_cast<BITMAP*>(out) = found->second.header;
  return static_cast<int>(sizeof(BITMAP));
}

bool nw::ui::bitmapPixels(HBITMAP bitmap, std::vector<COLORREF>& pixels) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  const auto found = t.bitmaps.find(reinterpret_cast<std::uintptr_t>(bitmap));
  if (found == t.bitmaps.end() || found->second.pixels.empty()) return false;
  pixels = found->second.pixels;
  return true;
}

BOOL DeleteObject(HBITMAP bitmap) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  return t.bitmaps.erase(reinterpret_cast<std::uintptr_t>(bitmap)) == 1 ? TRUE : FALSE;
}
