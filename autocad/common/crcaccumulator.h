// CrcAccumulator: a streaming CRC-32 over names, codes and values, from which entity, block
// and drawing-settings checksums are built. The values are stored in drawings and compared
// later, so the bytes fed in are fixed: texts as UTF-16LE code units without terminator, codes
// as four little-endian bytes. Bytes are folded in blocks of 1000 through the utility library's
// CRC-32, whose value continues exactly from its seed, so GetCrc is the zlib CRC-32 of all
// bytes added since the last Reset, wherever the blocks end. Optionally keeps a log of the
// text additions for diagnostics. No operation fails.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/mfc/afx.h"

class CrcAccumulator {
 public:
  static constexpr int kBlockSize = 1000;

  CrcAccumulator();
  // Empties the block, the running value and the log, and clears keepLog.
  void Reset();
  void AddBytes(const void* data, std::size_t length);
  // first's code units, then second's; logs (0, first + ":" + second) when keepLog is set.
  void AddTextPair(const CString& first, const CString& second);
  // The code's four bytes, then the text's code units; logs (code, text) when keepLog is set.
  void AddCodeValue(std::int32_t code, const CString& text);
  // Folds the waiting bytes into the running value.
  void Flush();
  // Flushes and returns the running value; adding may go on.
  std::uint32_t GetCrc();

  int filled() const { return filled_; }

  bool keepLog = false;
  std::vector<std::pair<std::int32_t, CString>> log;

 private:
  void AddText(const CString& text);

  int filled_ = 0;
  std::uint32_t crc_ = 0;
  unsigned char block_[kBlockSize] = {};
};
