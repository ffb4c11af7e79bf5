// RowsFingerprint: a cheap fingerprint of a stored table's rows as fetched — their count and the
// CRC-32 of their values — so that a cache can tell a table changed outside this system (no new
// history row) from one that is as it was written.
#pragma once

#include <cstdint>
#include <vector>

#include "kelnorlib/knmath.h"
#include "platform/mfc/afxstr.h"

class RowsFingerprint {
 public:
  void Add(const std::vector<CString>& values) {
    ++rows_;
    for (const CString& value : values) {
      const CStringA bytes(value);
      crc_ = knMath_calcCRC32(crc_, bytes.GetString(), static_cast<std::uint32_t>(bytes.GetLength()));
      crc_ = knMath_calcCRC32(crc_, "\x1f", 1);
    }
    crc_ = knMath_calcCRC32(crc_, "\x1e", 1);
  }
  CString Text() const {
    CString text;
    text.Format(L"%d:%08x", rows_, crc_);
    return text;
  }

 private:
  int rows_ = 0;
  std::uint32_t crc_ = 0;
};
