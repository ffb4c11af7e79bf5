#include "platform/mfc/afxtempl.h"

#include "platform/win/codepage.h"

// The class library's string hash, hash = hash * 33 + unit, over UTF-16 code units so that wide
// keys land in the same buckets as on the original platform.
UINT HashKey(std::wstring_view key) {
  UINT hash = 0;
  for (char16_t unit : nw::toUtf16(key)) hash = (hash << 5) + hash + unit;
  return hash;
}

UINT HashKey(std::string_view key) {
  UINT hash = 0;
  for (char c : key) hash = (hash << 5) + hash + static_cast<unsigned char>(c);
  return hash;
}
