// Filers: the typed streams that database objects file themselves through.
//
// AcDbDwgFiler is the interface every object's dwgOutFields/dwgInFields uses. Each class files
// its whole state as a fixed sequence of typed items (documented in the class's header) with
// references filed as ids, which a filer writes as handles. The same pair of functions serves
// drawing files (through the DXF group filer below), copies, undo snapshots and checksums.
//
// The default implementation of every write does nothing and returns eOk, and every read
// returns eEndOfObject; concrete filers override what they support. NwBufferFiler records a
// byte stream in a fixed layout (little-endian numbers, text as UTF-16LE code units with a
// 32-bit count, binary chunks as a 32-bit length and the bytes, ids as 8-byte handles) and
// reads it back, so a filed state can be stored, compared byte for byte and restored.
#pragma once

#include <boost/container/small_vector.hpp>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cad/acadstrc.h"
#include "platform/cad/acdb.h"
#include "platform/cad/acstring.h"
#include "platform/cad/adsdef.h"
#include "platform/cad/dbid.h"
#include "platform/cad/gegeom.h"
#include "platform/cad/groupsview.h"

namespace AcDb {
enum FilerType {
  kFileFiler = 0, kCopyFiler = 1, kUndoFiler = 2, kBagFiler = 3, kIdXlateFiler = 4, kPageFiler = 5,
  kDeepCloneFiler = 6, kIdFiler = 7, kPurgeFiler = 8, kWblockCloneFiler = 9,
};
enum FilerSeekType { kSeekFromStart = 0, kSeekFromCurrent = 1, kSeekFromEnd = 2 };
using MaintenanceReleaseVersion = int;
}  // namespace AcDb

namespace nw::cad {

// Group lists a writer hands its reader whole, in the order they were filed. Each list holds
// every value as the reader would have read it back from its typed item, except that a group
// naming an object by handle still files that through the stream (in the list's order, for the
// reader to translate) and keeps an empty value in the list.
// What an object's filing for a copy keeps of its own groups (with its application groups) and
// of its extended data, each with how many of its groups name an object; made ahead of the
// filing by AcDbObject::nwFiledGroupLists.
struct FiledGroupLists {
  GroupList groups, xdata;
  std::size_t groupHandles = 0, xdataHandles = 0;
};

struct KeptGroupLists {
  // An object files a few lists (its own groups, its xdata): they stay off the heap.
  boost::container::small_vector<GroupList, 4> lists;
  // How many groups of each list name an object, so that a list naming none is taken as it is.
  boost::container::small_vector<std::size_t, 4> handleCounts;
  std::size_t taken = 0;  // how many the reader has taken
  // The object's lists made ahead, taken whole in place of making them as it files; null: none.
  FiledGroupLists* prepared = nullptr;
};

// How a clone filer reads an id back: as ownership (of either kind), a soft or a hard pointer.
enum class CopyReference { Ownership, Soft, Hard };

// The cloner's side of a copy filed in without a stream (AcDbObject::nwFileInCopy): the copy's
// id for each handle the source's filing names, asked in the order a clone filer reads them.
class CopyIdTranslator {
 public:
  virtual AcDbObjectId translated(std::uint64_t sourceHandle, CopyReference reference) = 0;

 protected:
  ~CopyIdTranslator() = default;
};

}  // namespace nw::cad

class AcGeVector2d {
 public:
  constexpr AcGeVector2d() = default;
  constexpr AcGeVector2d(double xv, double yv) : x(xv), y(yv) {}
  double x = 0, y = 0;
};

class AcDbDwgFiler {
 public:
  virtual ~AcDbDwgFiler() = default;

  virtual Acad::ErrorStatus filerStatus() const { return Acad::eOk; }
  virtual AcDb::FilerType filerType() const = 0;
  virtual void setFilerStatus(Acad::ErrorStatus) {}
  virtual void resetFilerStatus() {}
  // The drawing version of the stream (the current one unless a filer says otherwise).
  virtual Acad::ErrorStatus dwgVersion(AcDb::AcDbDwgVersion& version, AcDb::MaintenanceReleaseVersion& maintenance) const;
  // False only for the DXF part filer, which files an application class's own part: the
  // platform classes' parts are then written as DXF groups by the drawing writer itself.
  virtual bool nwFilesBaseParts() const { return true; }

  virtual Acad::ErrorStatus readHardOwnershipId(AcDbHardOwnershipId*) { return Acad::eEndOfObject; }
  virtual Acad::ErrorStatus writeHardOwnershipId(const AcDbHardOwnershipId&) { return Acad::eOk; }
  virtual Acad::ErrorStatus readSoftOwnershipId(AcDbSoftOwnershipId*) { return Acad::eEndOfObject; }
  virtual Acad::ErrorStatus writeSoftOwnershipId(const AcDbSoftOwnershipId&) { return Acad::eOk; }
  virtual Acad::ErrorStatus readHardPointerId(AcDbHardPointerId*) { return Acad::eEndOfObject; }
  virtual Acad::ErrorStatus writeHardPointerId(const AcDbHardPointerId&) { return Acad::eOk; }
  virtual Acad::ErrorStatus readSoftPointerId(AcDbSoftPointerId*) { return Acad::eEndOfObject; }
  virtual Acad::ErrorStatus writeSoftPointerId(const AcDbSoftPointerId&) { return Acad::eOk; }

  virtual Acad::ErrorStatus readInt8(Adesk::Int8*) { return Acad::eEndOfObject; }
  virtual Acad::ErrorStatus writeInt8(Adesk::Int8) { return Acad::eOk; }
  virtual Acad::ErrorStatus readString(ACHAR**) { return Acad::eEndOfObject; }
  virtual Acad::ErrorStatus writeString(const ACHAR*) { return Acad::eOk; }
  virtual Acad::ErrorStatus readString(AcString&) { return Acad::eEndOfObject; }
  virtual Acad::ErrorStatus writeString(const AcString&) { return Acad::eOk; }
  // A group's value as a drawing holds it (UTF-8 with DXF escapes), filed as the string it
  // stands for; a filer may take a shorter way to the same stream and the same value.
  virtual Acad::ErrorStatus nwWriteValueText(std::string_view value);
  virtual Acad::ErrorStatus nwReadValueText(std::string& value);
  virtual Acad::ErrorStatus readBChunk(ads_binary*) { return Acad::eEndOfObject; }
  virtual Acad::ErrorStatus writeBChunk(const ads_binary&) { return Acad::eOk; }
  virtual Acad::ErrorStatus readAcDbHandle(AcDbHandle*) { return Acad::eEndOfObject; }
  virtual Acad::ErrorStatus writeAcDbHandle(const AcDbHandle&) { return Acad::eOk; }
  virtual Acad::ErrorStatus readInt64(Adesk::Int64*) { return Acad::eEndOfObject; }
  virtual Acad::ErrorStatus writeInt64(Adesk::Int64) { return Acad::eOk; }
  virtual Acad::ErrorStatus readInt32(Adesk::Int32*) { return Acad::eEndOfObject; }
  virtual Acad::ErrorStatus writeInt32(Adesk::Int32) { return Acad::eOk; }
  virtual Acad::ErrorStatus readInt16(Adesk::Int16*) { return Acad::eEndOfObject; }
  virtual Acad::ErrorStatus writeInt16(Adesk::Int16) { return Acad::eOk; }
  virtual Acad::ErrorStatus readUInt64(Adesk::UInt64*) { return Acad::eEndOfObject; }
  virtual Acad::ErrorStatus writeUInt64(Adesk::UInt64) { return Acad::eOk; }
  virtual Acad::ErrorStatus readUInt32(Adesk::UInt32*) { return Acad::eEndOfObject; }
  virtual Acad::ErrorStatus writeUInt32(Adesk::UInt32) { return Acad::eOk; }
  virtual Acad::ErrorStatus readUInt16(Adesk::UInt16*) { return Acad::eEndOfObject; }
  virtual Acad::ErrorStatus writeUInt16(Adesk::UInt16) { return Acad::eOk; }
  virtual Acad::ErrorStatus readUInt8(Adesk::UInt8*) { return Acad::eEndOfObject; }
  virtual Acad::ErrorStatus writeUInt8(Adesk::UInt8) { return Acad::eOk; }
  virtual Acad::ErrorStatus readBoolean(Adesk::Boolean*) { return Acad::eEndOfObject; }
  virtual Acad::ErrorStatus writeBoolean(Adesk::Boolean) { return Acad::eOk; }
  virtual Acad::ErrorStatus readBool(bool*) { return Acad::eEndOfObject; }
  virtual Acad::ErrorStatus writeBool(bool) { return Acad::eOk; }
  virtual Acad::ErrorStatus readDouble(double*) { return Acad::eEndOfObject; }
  virtual Acad::ErrorStatus writeDouble(double) { return Acad::eOk; }
  virtual Acad::ErrorStatus readPoint2d(AcGePoint2d*) { return Acad::eEndOfObject; }
  virtual Acad::ErrorStatus writePoint2d(const AcGePoint2d&) { return Acad::eOk; }
  virtual Acad::ErrorStatus readPoint3d(AcGePoint3d*) { return Acad::eEndOfObject; }
  virtual Acad::ErrorStatus writePoint3d(const AcGePoint3d&) { return Acad::eOk; }
  virtual Acad::ErrorStatus readVector2d(AcGeVector2d*) { return Acad::eEndOfObject; }
  virtual Acad::ErrorStatus writeVector2d(const AcGeVector2d&) { return Acad::eOk; }
  virtual Acad::ErrorStatus readVector3d(AcGeVector3d*) { return Acad::eEndOfObject; }
  virtual Acad::ErrorStatus writeVector3d(const AcGeVector3d&) { return Acad::eOk; }
  virtual Acad::ErrorStatus readScale3d(AcGeScale3d*) { return Acad::eEndOfObject; }
  virtual Acad::ErrorStatus writeScale3d(const AcGeScale3d&) { return Acad::eOk; }
  virtual Acad::ErrorStatus readBytes(void*, Adesk::UIntPtr) { return Acad::eEndOfObject; }
  virtual Acad::ErrorStatus writeBytes(const void*, Adesk::UIntPtr) { return Acad::eOk; }
  virtual Acad::ErrorStatus readAddress(void**) { return Acad::eEndOfObject; }
  virtual Acad::ErrorStatus writeAddress(const void*) { return Acad::eOk; }
  virtual Acad::ErrorStatus seek(Adesk::Int64, int) { return Acad::eOk; }
  virtual Adesk::Int64 tell() const { return 0; }
  // Where a clone's pair of filers hands an object's group lists over whole rather than group by
  // group; null (the default): the groups are filed as typed items.
  virtual nw::cad::KeptGroupLists* nwKeptGroupLists() { return nullptr; }
};

// The filer the platform uses for copies between databases; applications derive from it.
class AcDbDeepCloneFiler : public AcDbDwgFiler {
 public:
  AcDb::FilerType filerType() const override { return AcDb::kDeepCloneFiler; }
};

namespace nw::cad {

// A value text of such characters alone files and reads back as it is, without conversion:
// ASCII with no DXF escape (caret, backslash) and no NUL, which would end the string.
inline bool isPlainValueCharacter(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u != 0 && u < 0x80 && c != '^' && c != '\\';
}

// Whether a value text is of such characters alone, eight at a time: a copy asks of every text
// it files. A text of 4 bytes or more ends with a word that may overlap the one before, so that no
// byte is asked alone.
inline bool isPlainValueText(std::string_view value) {
  constexpr std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
  const auto hasZeroByte = [&](std::uint64_t x) { return ((x - ones) & ~x & highs) != 0; };
  const auto plainWord = [&](std::uint64_t word) {
    return (word & highs) == 0 && !hasZeroByte(word) && !hasZeroByte(word ^ (ones * '^')) && !hasZeroByte(word ^ (ones * '\\'));
  };
  const char* const text = value.data();
  const std::size_t n = value.size();
  if (n < 4) {
    for (std::size_t i = 0; i < n; ++i)
      if (!isPlainValueCharacter(text[i])) return false;
    return true;
  }
  if (n < 8) {
    std::uint32_t first = 0, last = 0;
    std::memcpy(&first, text, 4);
    std::memcpy(&last, text + n - 4, 4);
    return plainWord(first | std::uint64_t{last} << 32);
  }
  std::uint64_t word = 0;
  for (std::size_t i = 0; i + 8 <= n; i += 8) {
    std::memcpy(&word, text + i, 8);
    if (!plainWord(word)) return false;
  }
  if (n % 8 == 0) return true;
  std::memcpy(&word, text + n - 8, 8);
  return plainWord(word);
}

// The value text an NwBufferFiler gives back for `value` filed with nwWriteValueText: a plain one
// as it is, any other converted to the string it stands for and back.
GroupValue convertedValueText(std::string_view value);
inline GroupValue bufferedValueText(std::string_view value) {
  return isPlainValueText(value) ? GroupValue(value) : convertedValueText(value);
}

// Records typed items as bytes (layout above) and reads them back in the same order.
class NwBufferFiler : public AcDbDwgFiler {
 public:
  explicit NwBufferFiler(AcDbDatabase* database = nullptr, AcDb::FilerType type = AcDb::kCopyFiler)
      : database_(database), type_(type) {}
  AcDb::FilerType filerType() const override { return type_; }
  Acad::ErrorStatus filerStatus() const override { return status_; }
  void setFilerStatus(Acad::ErrorStatus s) override { status_ = s; }
  void resetFilerStatus() override { status_ = Acad::eOk; }

  const std::string& bytes() const { return bytes_; }
  void setBytes(std::string bytes) { bytes_ = std::move(bytes), position_ = 0; }
  // The recorded bytes handed over (to another filer, or back for reuse); the filer is left empty.
  std::string takeBytes() {
    position_ = 0;
    return std::move(bytes_);
  }
  void rewind() { position_ = 0; }
  bool atEnd() const { return position_ >= bytes_.size(); }

  Acad::ErrorStatus readHardOwnershipId(AcDbHardOwnershipId* id) override { return readId(id); }
  Acad::ErrorStatus writeHardOwnershipId(const AcDbHardOwnershipId& id) override { return writeId(id); }
  Acad::ErrorStatus readSoftOwnershipId(AcDbSoftOwnershipId* id) override { return readId(id); }
  Acad::ErrorStatus writeSoftOwnershipId(const AcDbSoftOwnershipId& id) override { return writeId(id); }
  Acad::ErrorStatus readHardPointerId(AcDbHardPointerId* id) override { return readId(id); }
  Acad::ErrorStatus writeHardPointerId(const AcDbHardPointerId& id) override { return writeId(id); }
  Acad::ErrorStatus readSoftPointerId(AcDbSoftPointerId* id) override { return readId(id); }
  Acad::ErrorStatus writeSoftPointerId(const AcDbSoftPointerId& id) override { return writeId(id); }
  Acad::ErrorStatus readInt8(Adesk::Int8* v) override { return get(v, 1); }
  Acad::ErrorStatus writeInt8(Adesk::Int8 v) override { return put(&v, 1); }
  Acad::ErrorStatus readString(ACHAR** text) override;
  Acad::ErrorStatus writeString(const ACHAR* text) override;
  Acad::ErrorStatus readString(AcString& text) override;
  Acad::ErrorStatus writeString(const AcString& text) override { return writeString(text.kwszPtr()); }
  // Plain ASCII is each character's own unit: no conversion, no copy.
  Acad::ErrorStatus nwWriteValueText(std::string_view value) override;
  Acad::ErrorStatus nwReadValueText(std::string& value) override;
  Acad::ErrorStatus readBChunk(ads_binary* chunk) override;
  Acad::ErrorStatus writeBChunk(const ads_binary& chunk) override;
  Acad::ErrorStatus readAcDbHandle(AcDbHandle* h) override;
  Acad::ErrorStatus writeAcDbHandle(const AcDbHandle& h) override;
  Acad::ErrorStatus readInt64(Adesk::Int64* v) override { return get(v, 8); }
  Acad::ErrorStatus writeInt64(Adesk::Int64 v) override { return put(&v, 8); }
  Acad::ErrorStatus readInt32(Adesk::Int32* v) override { return get(v, 4); }
  Acad::ErrorStatus writeInt32(Adesk::Int32 v) override { return put(&v, 4); }
  Acad::ErrorStatus readInt16(Adesk::Int16* v) override { return get(v, 2); }
  Acad::ErrorStatus writeInt16(Adesk::Int16 v) override { return put(&v, 2); }
  Acad::ErrorStatus readUInt64(Adesk::UInt64* v) override { return get(v, 8); }
  Acad::ErrorStatus writeUInt64(Adesk::UInt64 v) override { return put(&v, 8); }
  Acad::ErrorStatus readUInt32(Adesk::UInt32* v) override { return get(v, 4); }
  Acad::ErrorStatus writeUInt32(Adesk::UInt32 v) override { return put(&v, 4); }
  Acad::ErrorStatus readUInt16(Adesk::UInt16* v) override { return get(v, 2); }
  Acad::ErrorStatus writeUInt16(Adesk::UInt16 v) override { return put(&v, 2); }
  Acad::ErrorStatus readUInt8(Adesk::UInt8* v) override { return get(v, 1); }
  Acad::ErrorStatus writeUInt8(Adesk::UInt8 v) override { return put(&v, 1); }
  Acad::ErrorStatus readBoolean(Adesk::Boolean* v) override;
  Acad::ErrorStatus writeBoolean(Adesk::Boolean v) override { return writeBool(v); }
  Acad::ErrorStatus readBool(bool* v) override;
  Acad::ErrorStatus writeBool(bool v) override;
  Acad::ErrorStatus readDouble(double* v) override { return get(v, 8); }
  Acad::ErrorStatus writeDouble(double v) override { return put(&v, 8); }
  Acad::ErrorStatus readPoint2d(AcGePoint2d* p) override;
  Acad::ErrorStatus writePoint2d(const AcGePoint2d& p) override;
  Acad::ErrorStatus readPoint3d(AcGePoint3d* p) override;
  Acad::ErrorStatus writePoint3d(const AcGePoint3d& p) override;
  Acad::ErrorStatus readVector2d(AcGeVector2d* v) override;
  Acad::ErrorStatus writeVector2d(const AcGeVector2d& v) override;
  Acad::ErrorStatus readVector3d(AcGeVector3d* v) override;
  Acad::ErrorStatus writeVector3d(const AcGeVector3d& v) override;
  Acad::ErrorStatus readScale3d(AcGeScale3d* s) override;
  Acad::ErrorStatus writeScale3d(const AcGeScale3d& s) override;
  Acad::ErrorStatus readBytes(void* data, Adesk::UIntPtr size) override { return get(data, size); }
  Acad::ErrorStatus writeBytes(const void* data, Adesk::UIntPtr size) override { return put(data, size); }
  Adesk::Int64 tell() const override { return static_cast<Adesk::Int64>(position_); }

 private:
  // Numbers are stored little-endian; this platform is little-endian, so bytes are copied.
  // Inline: every item filed passes here, most with a size known where it is called.
  Acad::ErrorStatus put(const void* data, std::size_t size) {
    if (size) bytes_.append(static_cast<const char*>(data), size);
    position_ = bytes_.size();
    return Acad::eOk;
  }
  Acad::ErrorStatus get(void* data, std::size_t size) {
    if (position_ + size > bytes_.size()) return status_ = Acad::eEndOfFile;
    if (size) std::memcpy(data, bytes_.data() + position_, size);
    position_ += size;
    return Acad::eOk;
  }
  Acad::ErrorStatus writeId(const AcDbObjectId& id);
  Acad::ErrorStatus readId(AcDbObjectId* id);

  AcDbDatabase* database_;
  AcDb::FilerType type_;
  Acad::ErrorStatus status_ = Acad::eOk;
  std::string bytes_;
  std::size_t position_ = 0;
};

}  // namespace nw::cad
