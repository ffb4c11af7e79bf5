#include "autocad/common/crcaccumulator.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "kelnorlib/knmath.h"
#include "platform/win/codepage.h"

CrcAccumulator::CrcAccumulator() { Reset(); }

void CrcAccumulator::Reset() {
  filled_ = 0;
  crc_ = 0;
  keepLog = false;
  log.clear();
}

void CrcAccumulator::AddBytes(const void* data, std::size_t length) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  while (length > 0) {
    const std::size_t room = static_cast<std::size_t>(kBlockSize - filled_);
    const std::size_t taken = std::min(room, length);
    std::memcpy(block_ + filled_, bytes, taken);
    filled_ += static_cast<int>(taken);
    bytes += taken;
    length -= taken;
    if (filled_ == kBlockSize) Flush();
  }
}

void CrcAccumulator::AddText(const CString& text) {
  const std::string units = nw::toUtf16LeBytes(text.str());
  AddBytes(units.data(), units.size());
}

void CrcAccumulator::AddTextPair(const CString& first, const CString& second) {
  try {
    AddText(first);
    AddText(second);
    if (keepLog) log.emplace_back(0, first + L":" + second);
  } catch (...) {
  }
}

void CrcAccumulator::AddCodeValue(std::int32_t code, const CString& text) {
  try {
    const auto value = static_cast<std::uint32_t>(code);
    const unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                    static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    AddBytes(bytes, sizeof bytes);
    AddText(text);
    if (keepLog) log.emplace_back(code, text);
  } catch (...) {
  }
}

void CrcAccumulator::Flush() {
  crc_ = knMath_calcCRC32(crc_, block_, static_cast<std::uint32_t>(filled_));
  filled_ = 0;
}

std::uint32_t CrcAccumulator::GetCrc() {
  Flush();
  return crc_;
}
