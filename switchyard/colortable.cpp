#include "switchyard/colortable.h"

#include "platform/cad/dbcolor.h"
#include "platform/mfc/afxexcept.h"
#include "platform/mfc/afxfile.h"

namespace nw::switchyard {

namespace {

CString unreadable(const CString& path, const CFileException& failure) {
  wchar_t reason[256] = {};
  failure.GetErrorMessage(reason, 256);
  return L"The color table file cannot be read:\n" + path + L"\n" + reason;
}

}  // namespace

bool ReadColorTable(const CString& path, ColorTable& table, CString& error) {
  CFile file;
  CFileException failure;
  if (!file.Open(path, CFile::modeRead | CFile::typeBinary | CFile::shareDenyWrite, &failure)) {
    error = unreadable(path, failure);
    return false;
  }
  std::array<std::uint8_t, kColorTableFileBytes> bytes{};
  try {
    const ULONGLONG length = file.GetLength();
    if (length != kColorTableFileBytes || file.Read(bytes.data(), kColorTableFileBytes) != kColorTableFileBytes) {
      error.Format(L"The color table file is damaged:\n%s\nIt holds %llu bytes; a color table holds %zu.",
                   static_cast<LPCTSTR>(path), static_cast<unsigned long long>(length), kColorTableFileBytes);
      return false;
    }
  } catch (const CFileException& readFailure) {
    error = unreadable(path, readFailure);
    return false;
  }
  for (std::size_t color = 0; color < table.size(); ++color) {
    const std::size_t at = (color + 1) * 3;
    table[color] = {bytes[at], bytes[at + 1], bytes[at + 2]};
  }
  return true;
}

int FindNearestColor(const RgbTriple& color) {
  return AcCmColor::nearestIndex((std::uint32_t{color.red} << 16) | (std::uint32_t{color.green} << 8) | color.blue);
}

std::vector<std::pair<CString, CString>> MatchColorTable(const ColorTable& table) {
  std::vector<std::pair<CString, CString>> rows;
  rows.reserve(table.size());
  for (std::size_t color = 0; color < table.size(); ++color) {
    CString key, value;
    key.Format(L"%zu", color);
    value.Format(L"%d", FindNearestColor(table[color]));
    rows.emplace_back(key, value);
  }
  return rows;
}

}  // namespace nw::switchyard
