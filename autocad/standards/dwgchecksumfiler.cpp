/*
 * Feeds the values an object files out into a checksum buffer as a fixed byte stream. Numbers pass
 * through addLittleEndian, points, vectors and scales through writeDouble, and add hands the bytes
 * to the buffer. The order of the writes is part of the digest, so reordering them changes
 * existing checksums.
 */
#include "autocad/standards/dwgchecksumfiler.h"

#include <bit>
#include <cstring>

#include "platform/cad/dbapserv.h"
#include "platform/cad/dbmain.h"

Acad::ErrorStatus KnDwgFiler::dwgVersion(AcDb::AcDbDwgVersion& version,
                                         AcDb::MaintenanceReleaseVersion& maintenance) const {
  AcDbDwgFiler::dwgVersion(version, maintenance);
  // The base call has filled both values. With a working drawing its version replaces the first,
  // while the maintenance release stays as the base gave it.
  if (AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase())
    version = working->originalFileSavedByVersion();
  return Acad::eOk;
}

Acad::ErrorStatus KnDwgFiler::add(const void* data, std::size_t size) {
  // The buffer takes a signed 32-bit length, so one block must stay below 2 GiB.
  if (size > 0) buffer_.Append(data, static_cast<std::int32_t>(size));
  return Acad::eOk;
}

Acad::ErrorStatus KnDwgFiler::addLittleEndian(std::uint64_t value, int size) {
  unsigned char bytes[8];
  // Lowest byte first: 0x1234 with size 2 gives 34 12. The size must not exceed the 8 bytes of the
  // array.
  for (int i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(value >> (8 * i));
  return add(bytes, static_cast<std::size_t>(size));
}

Acad::ErrorStatus KnDwgFiler::writeString(const ACHAR* text) {
  if (text == nullptr) return Acad::eOk;
  // UTF-16LE code units whatever the width of wchar_t, so the digest is the same everywhere.
  for (const ACHAR* c = text; *c != 0; ++c) {
    const auto code = static_cast<std::uint32_t>(*c);
    // A code point above 0xFFFF is split into a surrogate pair: 0x1F600 leaves 0xF600, which gives
    // 0xD83D and 0xDE00. Where wchar_t has 16 bits the pair already arrives as two units.
    if (code >= 0x10000) {
      const std::uint32_t v = code - 0x10000;
      addLittleEndian(0xD800 + (v >> 10), 2);
      addLittleEndian(0xDC00 + (v & 0x3FF), 2);
    } else {
      addLittleEndian(code, 2);
    }
  }
  return Acad::eOk;
}

Acad::ErrorStatus KnDwgFiler::writeBChunk(const ads_binary& chunk) {
  // The length is added even when there are no bytes to follow, so an empty chunk still marks the
  // stream.
  addLittleEndian(static_cast<std::uint16_t>(chunk.clen), 2);
  if (chunk.clen > 0 && chunk.buf != nullptr) add(chunk.buf, static_cast<std::size_t>(chunk.clen));
  return Acad::eOk;
}

Acad::ErrorStatus KnDwgFiler::writeAcDbHandle(const AcDbHandle& handle) { return addLittleEndian(handle.value(), 8); }

// The exact bit pattern counts, so 0.0 and -0.0 yield different digests although they compare
// equal.
Acad::ErrorStatus KnDwgFiler::writeDouble(double value) { return addLittleEndian(std::bit_cast<std::uint64_t>(value), 8); }

Acad::ErrorStatus KnDwgFiler::writePoint2d(const AcGePoint2d& p) {
  writeDouble(p.x);
  return writeDouble(p.y);
}

Acad::ErrorStatus KnDwgFiler::writePoint3d(const AcGePoint3d& p) {
  writeDouble(p.x);
  writeDouble(p.y);
  return writeDouble(p.z);
}

Acad::ErrorStatus KnDwgFiler::writeVector2d(const AcGeVector2d& v) {
  writeDouble(v.x);
  return writeDouble(v.y);
}

Acad::ErrorStatus KnDwgFiler::writeVector3d(const AcGeVector3d& v) {
  writeDouble(v.x);
  writeDouble(v.y);
  return writeDouble(v.z);
}

Acad::ErrorStatus KnDwgFiler::writeScale3d(const AcGeScale3d& s) {
  writeDouble(s.sx);
  writeDouble(s.sy);
  return writeDouble(s.sz);
}

Acad::ErrorStatus KnDwgFiler::writeBytes(const void* data, Adesk::UIntPtr size) {
  if (data != nullptr) add(data, static_cast<std::size_t>(size));
  return Acad::eOk;
}
