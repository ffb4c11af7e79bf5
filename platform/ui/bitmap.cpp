#include "platform/ui/bitmap.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>

#include "platform/win/pathresolve.h"

namespace {

struct Table {
  std::mutex mutex;
  std::map<std::uintptr_t, BITMAP> bitmaps;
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

}  // namespace

HBITMAP LoadImageW(HINSTANCE, LPCWSTR fileName, UINT type, int, int, UINT flags) {
  if (fileName == nullptr || type != IMAGE_BITMAP || (flags & LR_LOADFROMFILE) == 0) return nullptr;
  const nw::ResolvedPath path = nw::resolveExisting(std::wstring_view(fileName));
  if (!path) return nullptr;
  std::ifstream in(path.path, std::ios::binary);
  unsigned char header[30] = {};
  if (!in.read(reinterpret_cast<char*>(header), sizeof header) || header[0] != 'B' || header[1] != 'M') return nullptr;
  if (readLittleEndian(header + 14, 4) < 40) return nullptr;
  const auto width = static_cast<std::int32_t>(readLittleEndian(header + 18, 4));
  const auto height = static_cast<std::int32_t>(readLittleEndian(header + 22, 4));
  if (width <= 0 || height == 0) return nullptr;
  BITMAP bitmap;
  bitmap.bmWidth = width;
  bitmap.bmHeight = std::abs(height);
  bitmap.bmBitsPixel = static_cast<WORD>(readLittleEndian(header + 28, 2));
  bitmap.bmWidthBytes = ((width * bitmap.bmBitsPixel + 31) / 32) * 4;
  Table& t = table();
  std::lock_guard lock(t.mutex);
  const std::uintptr_t id = t.next++;
  t.bitmaps.emplace(id, bitmap);
  return reinterpret_cast<HBITMAP>(id);
}

int GetObjectW(HBITMAP bitmap, int size, void* out) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  const auto found = t.bitmaps.find(reinterpret_cast<std::uintptr_t>(bitmap));
  if (found == t.bitmaps.end() || out == nullptr || size < static_cast<int>(sizeof(BITMAP))) return 0;
  *static_cast<BITMAP*>(out) = found->second;
  return static_cast<int>(sizeof(BITMAP));
}

BOOL DeleteObject(HBITMAP bitmap) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  return t.bitmaps.erase(reinterpret_cast<std::uintptr_t>(bitmap)) == 1 ? TRUE : FALSE;
}
