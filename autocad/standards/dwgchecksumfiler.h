// KnDwgFiler and KnDwgFilerPlus: write-only filers that turn what an object files out into a
// SHA-1 checksum chain (KnChecksumBuffer with a 1 MiB block).
//
// Usage: construct, let each object file itself out with AcDbObject::dwgOut(&filer), then
// GetDigest. Every write returns eOk and every read other than readBytes does nothing and
// returns eOk; the filer never reports an error to the object. What each write adds:
//   Int8, UInt8, Bool: 1 byte; Boolean: its low byte; Int16, UInt16: 2 bytes; Int32, UInt32:
//   4 bytes; Int64, UInt64, Double: 8 bytes; handles: 8 bytes; points, vectors, scales: their
//   coordinates as 8-byte IEEE doubles (16 or 24 bytes); text (both forms): its UTF-16LE code
//   units; binary chunks: the 16-bit length as 2 bytes, then the bytes; raw bytes: the bytes.
//   All numbers little-endian. Ownership ids and addresses add nothing; pointer ids add nothing
//   in KnDwgFiler and the referenced object's 8-byte handle in KnDwgFilerPlus (null id: zero).
// The stream is thereby independent of locale, addresses and run, and every filed value
// (reals included) takes part in the digest. Main thread only.
#pragma once

#include <cstdint>

#include "autocad/symbology/checksumbuffer.h"
#include "platform/cad/dbfiler.h"

class KnDwgFiler : public AcDbDeepCloneFiler {
 public:
  KnDwgFiler() : buffer_(KnChecksumBuffer::kFilerCapacity) {}

  // The buffer the filer feeds; owners may append to it directly.
  KnChecksumBuffer& buffer() { return buffer_; }
  const std::uint32_t* GetDigest() { return buffer_.GetDigest(); }

  Acad::ErrorStatus filerStatus() const override { return Acad::eOk; }
  AcDb::FilerType filerType() const override { return AcDb::kCopyFiler; }
  void setFilerStatus(Acad::ErrorStatus) override {}
  void resetFilerStatus() override {}
  // The working drawing's saved-by version.
  Acad::ErrorStatus dwgVersion(AcDb::AcDbDwgVersion& version, AcDb::MaintenanceReleaseVersion& maintenance) const override;

  Acad::ErrorStatus readHardOwnershipId(AcDbHardOwnershipId*) override { return Acad::eOk; }
  Acad::ErrorStatus readSoftOwnershipId(AcDbSoftOwnershipId*) override { return Acad::eOk; }
  Acad::ErrorStatus readHardPointerId(AcDbHardPointerId*) override { return Acad::eOk; }
  Acad::ErrorStatus readSoftPointerId(AcDbSoftPointerId*) override { return Acad::eOk; }
  Acad::ErrorStatus readInt8(Adesk::Int8*) override { return Acad::eOk; }
  Acad::ErrorStatus readString(ACHAR**) override { return Acad::eOk; }
  Acad::ErrorStatus readString(AcString&) override { return Acad::eOk; }
  Acad::ErrorStatus readBChunk(ads_binary*) override { return Acad::eOk; }
  Acad::ErrorStatus readAcDbHandle(AcDbHandle*) override { return Acad::eOk; }
  Acad::ErrorStatus readInt64(Adesk::Int64*) override { return Acad::eOk; }
  Acad::ErrorStatus readInt32(Adesk::Int32*) override { return Acad::eOk; }
  Acad::ErrorStatus readInt16(Adesk::Int16*) override { return Acad::eOk; }
  Acad::ErrorStatus readUInt64(Adesk::UInt64*) override { return Acad::eOk; }
  Acad::ErrorStatus readUInt32(Adesk::UInt32*) override { return Acad::eOk; }
  Acad::ErrorStatus readUInt16(Adesk::UInt16*) override { return Acad::eOk; }
  Acad::ErrorStatus readUInt8(Adesk::UInt8*) override { return Acad::eOk; }
  Acad::ErrorStatus readBoolean(Adesk::Boolean*) override { return Acad::eOk; }
  Acad::ErrorStatus readBool(bool*) override { return Acad::eOk; }
  Acad::ErrorStatus readDouble(double*) override { return Acad::eOk; }
  Acad::ErrorStatus readPoint2d(AcGePoint2d*) override { return Acad::eOk; }
  Acad::ErrorStatus readPoint3d(AcGePoint3d*) override { return Acad::eOk; }
  Acad::ErrorStatus readVector2d(AcGeVector2d*) override { return Acad::eOk; }
  Acad::ErrorStatus readVector3d(AcGeVector3d*) override { return Acad::eOk; }
  Acad::ErrorStatus readScale3d(AcGeScale3d*) override { return Acad::eOk; }
  Acad::ErrorStatus readAddress(void**) override { return Acad::eOk; }

  Acad::ErrorStatus writeHardOwnershipId(const AcDbHardOwnershipId&) override { return Acad::eOk; }
  Acad::ErrorStatus writeSoftOwnershipId(const AcDbSoftOwnershipId&) override { return Acad::eOk; }
  Acad::ErrorStatus writeHardPointerId(const AcDbHardPointerId&) override { return Acad::eOk; }
  Acad::ErrorStatus writeSoftPointerId(const AcDbSoftPointerId&) override { return Acad::eOk; }
  Acad::ErrorStatus writeInt8(Adesk::Int8 value) override { return add(&value, 1); }
  Acad::ErrorStatus writeString(const ACHAR* text) override;
  Acad::ErrorStatus writeString(const AcString& text) override { return writeString(text.kwszPtr()); }
  Acad::ErrorStatus writeBChunk(const ads_binary& chunk) override;
  Acad::ErrorStatus writeAcDbHandle(const AcDbHandle& handle) override;
  Acad::ErrorStatus writeInt64(Adesk::Int64 value) override { return addLittleEndian(static_cast<std::uint64_t>(value), 8); }
  Acad::ErrorStatus writeInt32(Adesk::Int32 value) override { return addLittleEndian(static_cast<std::uint32_t>(value), 4); }
  Acad::ErrorStatus writeInt16(Adesk::Int16 value) override { return addLittleEndian(static_cast<std::uint16_t>(value), 2); }
  Acad::ErrorStatus writeUInt64(Adesk::UInt64 value) override { return addLittleEndian(value, 8); }
  Acad::ErrorStatus writeUInt32(Adesk::UInt32 value) override { return addLittleEndian(value, 4); }
  Acad::ErrorStatus writeUInt16(Adesk::UInt16 value) override { return addLittleEndian(value, 2); }
  Acad::ErrorStatus writeUInt8(Adesk::UInt8 value) override { return add(&value, 1); }
  Acad::ErrorStatus writeBoolean(Adesk::Boolean value) override { return writeUInt8(value ? 1 : 0); }
  Acad::ErrorStatus writeBool(bool value) override { return writeUInt8(value ? 1 : 0); }
  Acad::ErrorStatus writeDouble(double value) override;
  Acad::ErrorStatus writePoint2d(const AcGePoint2d& p) override;
  Acad::ErrorStatus writePoint3d(const AcGePoint3d& p) override;
  Acad::ErrorStatus writeVector2d(const AcGeVector2d& v) override;
  Acad::ErrorStatus writeVector3d(const AcGeVector3d& v) override;
  Acad::ErrorStatus writeScale3d(const AcGeScale3d& s) override;
  Acad::ErrorStatus writeBytes(const void* data, Adesk::UIntPtr size) override;
  Acad::ErrorStatus writeAddress(const void*) override { return Acad::eOk; }
  Acad::ErrorStatus seek(Adesk::Int64, int) override { return Acad::eOk; }
  Adesk::Int64 tell() const override { return 0; }

 protected:
  Acad::ErrorStatus add(const void* data, std::size_t size);
  Acad::ErrorStatus addLittleEndian(std::uint64_t value, int size);

 private:
  KnChecksumBuffer buffer_;
};

// The filer for one entity's checksum: pointer references add the referenced object's handle.
class KnDwgFilerPlus : public KnDwgFiler {
 public:
  Acad::ErrorStatus writeHardPointerId(const AcDbHardPointerId& id) override { return writeAcDbHandle(id.handle()); }
  Acad::ErrorStatus writeSoftPointerId(const AcDbSoftPointerId& id) override { return writeAcDbHandle(id.handle()); }
};
