#include "platform/cad/dbfiler.h"

#include <cstdint>
#include <cstring>
#include <cwchar>

#include "platform/cad/dbimpl.h"
#include "platform/cad/dbmain.h"
#include "platform/cad/dxf/dxftext.h"
#include "platform/win/codepage.h"

Acad::ErrorStatus AcDbDwgFiler::dwgVersion(AcDb::AcDbDwgVersion& version, AcDb::MaintenanceReleaseVersion& maintenance) const {
  version = AcDb::kDHL_CURRENT;
  maintenance = 0;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDwgFiler::nwWriteValueText(std::string_view value) {
  return writeString(nw::cad::wide(value).c_str());
}

// A string read back is a value again, encoded as nwWriteValueText decoded it: a line break or
// caret of the string stays an escape ("^J", "^ ") rather than a raw byte the writer cannot hold.
Acad::ErrorStatus AcDbDwgFiler::nwReadValueText(std::string& value) {
  AcString text;
  const Acad::ErrorStatus status = readString(text);
  value = nw::dxf::encodeValue(text.str());
  return status;
}

namespace nw::cad {

GroupValue convertedValueText(std::string_view value) {
  // The string it stands for, as its text units, and read back as the general reader does.
  const AcString back(nw::fromUtf16(nw::toUtf16(wide(value).c_str())));
  return nw::dxf::encodeValue(back.str());
}

Acad::ErrorStatus NwBufferFiler::writeId(const AcDbObjectId& id) { return writeAcDbHandle(id.handle()); }

Acad::ErrorStatus NwBufferFiler::readId(AcDbObjectId* id) {
  AcDbHandle handle;
  if (Acad::ErrorStatus s = readAcDbHandle(&handle); s != Acad::eOk) return s;
  *id = AcDbObjectId();
  if (!handle.isNull() && database_) database_->getAcDbObjectId(*id, true, handle);
  return Acad::eOk;
}

Acad::ErrorStatus NwBufferFiler::writeAcDbHandle(const AcDbHandle& h) {
  std::uint64_t v = h.value();
  return put(&v, 8);
}

Acad::ErrorStatus NwBufferFiler::readAcDbHandle(AcDbHandle* h) {
  std::uint64_t v = 0;
  if (Acad::ErrorStatus s = get(&v, 8); s != Acad::eOk) return s;
  *h = AcDbHandle(v);
  return Acad::eOk;
}

Acad::ErrorStatus NwBufferFiler::writeString(const ACHAR* text) {
  const std::u16string units = nw::toUtf16(text ? text : L"");
  const auto count = static_cast<std::uint32_t>(units.size());
  put(&count, 4);
  // Written in place, little-endian as readString takes it, without a second copy per string.
  const std::size_t start = bytes_.size();
  bytes_.resize(start + 2 * units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    bytes_[start + 2 * i] = static_cast<char>(units[i] & 0xFF);
    bytes_[start + 2 * i + 1] = static_cast<char>(units[i] >> 8);
  }
  position_ = bytes_.size();
  return Acad::eOk;
}

// One pass that writes the units and checks the text is plain; the first character that is not
// gives the text to the general conversion instead.
Acad::ErrorStatus NwBufferFiler::nwWriteValueText(std::string_view value) {
  const std::size_t start = bytes_.size();
  const auto count = static_cast<std::uint32_t>(value.size());
  bytes_.resize(start + 4 + 2 * value.size());
  char* out = bytes_.data() + start;
  std::memcpy(out, &count, 4);
  out += 4;
  for (const char c : value) {
    if (!isPlainValueCharacter(c)) {
      bytes_.resize(start);
      position_ = start;
      return AcDbDwgFiler::nwWriteValueText(value);
    }
    out[0] = c;
    out[1] = '\0';
    out += 2;
  }
  position_ = bytes_.size();
  return Acad::eOk;
}

Acad::ErrorStatus NwBufferFiler::nwReadValueText(std::string& value) {
  value.clear();
  const std::size_t start = position_;
  std::uint32_t count = 0;
  if (Acad::ErrorStatus s = get(&count, 4); s != Acad::eOk) return s;
  if (count > (bytes_.size() - position_) / 2) return status_ = Acad::eEndOfFile;
  const char* units = bytes_.data() + position_;
  value.resize(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    const char low = units[2 * i];
    // Printable ASCII but the caret stands for itself in a value; anything else (a control
    // character or caret to escape, a byte beyond ASCII) is read in full.
    const auto byte = static_cast<unsigned char>(low);
    if (units[2 * i + 1] != '\0' || byte < 0x20 || byte >= 0x80 || low == '^') {
      position_ = start;
      return AcDbDwgFiler::nwReadValueText(value);
    }
    value[i] = low;
  }
  position_ += count * 2;
  return Acad::eOk;
}

Acad::ErrorStatus NwBufferFiler::readString(AcString& text) {
  std::uint32_t count = 0;
  if (Acad::ErrorStatus s = get(&count, 4); s != Acad::eOk) return s;
  if (count > (bytes_.size() - position_) / 2) return status_ = Acad::eEndOfFile;
  std::u16string units(count, u'\0');
  for (std::uint32_t i = 0; i < count; ++i) {
    auto lo = static_cast<unsigned char>(bytes_[position_ + 2 * i]);
    auto hi = static_cast<unsigned char>(bytes_[position_ + 2 * i + 1]);
    units[i] = static_cast<char16_t>(lo | (hi << 8));
  }
  position_ += count * 2;
  text = AcString(nw::fromUtf16(units));
  return Acad::eOk;
}

Acad::ErrorStatus NwBufferFiler::readString(ACHAR** text) {
  AcString value;
  if (Acad::ErrorStatus s = readString(value); s != Acad::eOk) return s;
  *text = new ACHAR[value.length() + 1];
  std::wmemcpy(*text, value.kwszPtr(), value.length() + 1);
  return Acad::eOk;
}

Acad::ErrorStatus NwBufferFiler::writeBChunk(const ads_binary& chunk) {
  std::uint32_t length = chunk.clen > 0 ? static_cast<std::uint32_t>(chunk.clen) : 0;
  put(&length, 4);
  return put(chunk.buf, length);
}

Acad::ErrorStatus NwBufferFiler::readBChunk(ads_binary* chunk) {
  std::uint32_t length = 0;
  if (Acad::ErrorStatus s = get(&length, 4); s != Acad::eOk) return s;
  if (length > bytes_.size() - position_ || length > 32767) return status_ = Acad::eEndOfFile;
  chunk->clen = static_cast<short>(length);
  chunk->buf = new char[length + 1];
  return get(chunk->buf, length);
}

Acad::ErrorStatus NwBufferFiler::writeBool(bool v) {
  std::uint8_t b = v ? 1 : 0;
  return put(&b, 1);
}

Acad::ErrorStatus NwBufferFiler::readBool(bool* v) {
  std::uint8_t b = 0;
  Acad::ErrorStatus s = get(&b, 1);
  *v = b != 0;
  return s;
}

Acad::ErrorStatus NwBufferFiler::readBoolean(Adesk::Boolean* v) { return readBool(v); }

Acad::ErrorStatus NwBufferFiler::writePoint2d(const AcGePoint2d& p) {
  writeDouble(p.x);
  return writeDouble(p.y);
}
Acad::ErrorStatus NwBufferFiler::readPoint2d(AcGePoint2d* p) {
  readDouble(&p->x);
  return readDouble(&p->y);
}
Acad::ErrorStatus NwBufferFiler::writePoint3d(const AcGePoint3d& p) {
  writeDouble(p.x);
  writeDouble(p.y);
  return writeDouble(p.z);
}
Acad::ErrorStatus NwBufferFiler::readPoint3d(AcGePoint3d* p) {
  readDouble(&p->x);
  readDouble(&p->y);
  return readDouble(&p->z);
}
Acad::ErrorStatus NwBufferFiler::writeVector2d(const AcGeVector2d& v) {
  writeDouble(v.x);
  return writeDouble(v.y);
}
Acad::ErrorStatus NwBufferFiler::readVector2d(AcGeVector2d* v) {
  readDouble(&v->x);
  return readDouble(&v->y);
}
Acad::ErrorStatus NwBufferFiler::writeVector3d(const AcGeVector3d& v) {
  writeDouble(v.x);
  writeDouble(v.y);
  return writeDouble(v.z);
}
Acad::ErrorStatus NwBufferFiler::readVector3d(AcGeVector3d* v) {
  readDouble(&v->x);
  readDouble(&v->y);
  return readDouble(&v->z);
}
Acad::ErrorStatus NwBufferFiler::writeScale3d(const AcGeScale3d& s) {
  writeDouble(s.sx);
  writeDouble(s.sy);
  return writeDouble(s.sz);
}
Acad::ErrorStatus NwBufferFiler::readScale3d(AcGeScale3d* s) {
  readDouble(&s->sx);
  readDouble(&s->sy);
  return readDouble(&s->sz);
}

}  // namespace nw::cad
