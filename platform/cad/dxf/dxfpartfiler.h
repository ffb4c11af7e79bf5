// The DXF part filer: an application class's own part as DXF groups.
//
// Writing maps each typed item to one group: Int8 → 280, Int16 → 70, Int32 and UInt32 → 90,
// Int64 and UInt64 → 160, Double → 40, text → 1 (one too long for a group: pieces in 3 before
// the last piece in 1), Point2d → 10/20, Point3d → 10/20/30,
// Vector2d → 11/21, Vector3d → 11/21/31, Scale3d → 41/42/43, soft pointer → 330, hard pointer →
// 340, soft ownership → 350, hard ownership → 360, handle → 320, Bool → 290, bytes and binary
// chunks → 310 (hex, one group per call). UInt8 and UInt16 go as 280 and 70. Reading takes the
// groups back in the same order and fails with eInvalidDxfCode when the next group does not
// carry the item asked for. Base parts of the platform's classes are not filed through it
// (nwFilesBaseParts is false): the drawing writer writes them as the class's own groups.
#pragma once

#include "platform/cad/dbmain.h"

namespace nw::cad {

class DxfPartFiler : public AcDbDwgFiler {
 public:
  // A writing filer (groups collected) or a reading one over `groups`.
  explicit DxfPartFiler(AcDbDatabase* database) : database_(database) {}
  DxfPartFiler(AcDbDatabase* database, GroupList groups) : database_(database), groups_(std::move(groups)) {}
  AcDb::FilerType filerType() const override { return AcDb::kFileFiler; }
  Acad::ErrorStatus filerStatus() const override { return status_; }
  void setFilerStatus(Acad::ErrorStatus s) override { status_ = s; }
  void resetFilerStatus() override { status_ = Acad::eOk; }
  bool nwFilesBaseParts() const override { return false; }
  const GroupList& groups() const { return groups_; }

  Acad::ErrorStatus writeHardOwnershipId(const AcDbHardOwnershipId& id) override { return putId(360, id); }
  Acad::ErrorStatus writeSoftOwnershipId(const AcDbSoftOwnershipId& id) override { return putId(350, id); }
  Acad::ErrorStatus writeHardPointerId(const AcDbHardPointerId& id) override { return putId(340, id); }
  Acad::ErrorStatus writeSoftPointerId(const AcDbSoftPointerId& id) override { return putId(330, id); }
  Acad::ErrorStatus readHardOwnershipId(AcDbHardOwnershipId* id) override { return getId(360, id); }
  Acad::ErrorStatus readSoftOwnershipId(AcDbSoftOwnershipId* id) override { return getId(350, id); }
  Acad::ErrorStatus readHardPointerId(AcDbHardPointerId* id) override { return getId(340, id); }
  Acad::ErrorStatus readSoftPointerId(AcDbSoftPointerId* id) override { return getId(330, id); }
  Acad::ErrorStatus writeInt8(Adesk::Int8 v) override { return putInt(280, v); }
  Acad::ErrorStatus readInt8(Adesk::Int8* v) override { return getInt(280, v); }
  Acad::ErrorStatus writeUInt8(Adesk::UInt8 v) override { return putInt(280, v); }
  Acad::ErrorStatus readUInt8(Adesk::UInt8* v) override { return getInt(280, v); }
  Acad::ErrorStatus writeInt16(Adesk::Int16 v) override { return putInt(70, v); }
  Acad::ErrorStatus readInt16(Adesk::Int16* v) override { return getInt(70, v); }
  Acad::ErrorStatus writeUInt16(Adesk::UInt16 v) override { return putInt(70, v); }
  Acad::ErrorStatus readUInt16(Adesk::UInt16* v) override { return getInt(70, v); }
  Acad::ErrorStatus writeInt32(Adesk::Int32 v) override { return putInt(90, v); }
  Acad::ErrorStatus readInt32(Adesk::Int32* v) override { return getInt(90, v); }
  Acad::ErrorStatus writeUInt32(Adesk::UInt32 v) override { return putInt(90, static_cast<Adesk::Int32>(v)); }
  Acad::ErrorStatus readUInt32(Adesk::UInt32* v) override;
  Acad::ErrorStatus writeInt64(Adesk::Int64 v) override { return putInt(160, v); }
  Acad::ErrorStatus readInt64(Adesk::Int64* v) override { return getInt(160, v); }
  Acad::ErrorStatus writeUInt64(Adesk::UInt64 v) override { return putInt(160, static_cast<Adesk::Int64>(v)); }
  Acad::ErrorStatus readUInt64(Adesk::UInt64* v) override;
  Acad::ErrorStatus writeBool(bool v) override { return putInt(290, v ? 1 : 0); }
  Acad::ErrorStatus readBool(bool* v) override;
  Acad::ErrorStatus writeBoolean(Adesk::Boolean v) override { return writeBool(v); }
  Acad::ErrorStatus readBoolean(Adesk::Boolean* v) override { return readBool(v); }
  Acad::ErrorStatus writeDouble(double v) override;
  Acad::ErrorStatus readDouble(double* v) override { return getReal(40, v); }
  Acad::ErrorStatus writeString(const ACHAR* text) override;
  Acad::ErrorStatus writeString(const AcString& text) override { return writeString(text.kwszPtr()); }
  Acad::ErrorStatus readString(ACHAR** text) override;
  Acad::ErrorStatus readString(AcString& text) override;
  Acad::ErrorStatus writePoint2d(const AcGePoint2d& p) override;
  Acad::ErrorStatus readPoint2d(AcGePoint2d* p) override;
  Acad::ErrorStatus writePoint3d(const AcGePoint3d& p) override;
  Acad::ErrorStatus readPoint3d(AcGePoint3d* p) override;
  Acad::ErrorStatus writeVector2d(const AcGeVector2d& v) override;
  Acad::ErrorStatus readVector2d(AcGeVector2d* v) override;
  Acad::ErrorStatus writeVector3d(const AcGeVector3d& v) override;
  Acad::ErrorStatus readVector3d(AcGeVector3d* v) override;
  Acad::ErrorStatus writeScale3d(const AcGeScale3d& s) override;
  Acad::ErrorStatus readScale3d(AcGeScale3d* s) override;
  Acad::ErrorStatus writeAcDbHandle(const AcDbHandle& h) override;
  Acad::ErrorStatus readAcDbHandle(AcDbHandle* h) override;
  Acad::ErrorStatus writeBytes(const void* data, Adesk::UIntPtr size) override;
  Acad::ErrorStatus readBytes(void* data, Adesk::UIntPtr size) override;
  Acad::ErrorStatus writeBChunk(const ads_binary& chunk) override { return writeBytes(chunk.buf, static_cast<Adesk::UIntPtr>(chunk.clen)); }
  Acad::ErrorStatus readBChunk(ads_binary* chunk) override;

 private:
  Acad::ErrorStatus putId(int code, const AcDbObjectId& id);
  Acad::ErrorStatus getId(int code, AcDbObjectId* id);
  Acad::ErrorStatus putInt(int code, long long v);
  template <typename T>
  Acad::ErrorStatus getInt(int code, T* v) {
    long long value = 0;
    Acad::ErrorStatus s = getInteger(code, value);
    if (s == Acad::eOk) *v = static_cast<T>(value);
    return s;
  }
  Acad::ErrorStatus getInteger(int code, long long& value);
  Acad::ErrorStatus getReal(int code, double* v);
  const Group* next(int code);
  std::string hexBytes(const void* data, std::size_t size) const;

  AcDbDatabase* database_;
  GroupList groups_;
  std::size_t position_ = 0;
  Acad::ErrorStatus status_ = Acad::eOk;
};

}  // namespace nw::cad
