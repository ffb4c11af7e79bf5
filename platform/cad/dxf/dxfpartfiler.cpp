#include "platform/cad/dxf/dxfpartfiler.h"

#include <cstring>
#include <string>
#include <string_view>

#include "platform/cad/dbimpl.h"
#include "platform/cad/dxf/dxftext.h"
#include "platform/win/numtext.h"

namespace nw::cad {

const Group* DxfPartFiler::next(int code) {
  if (position_ >= groups_.size() || groups_[position_].code != code) {
    status_ = position_ >= groups_.size() ? Acad::eEndOfObject : Acad::eInvalidDxfCode;
    return nullptr;
  }
  return &groups_[position_++];
}

Acad::ErrorStatus DxfPartFiler::putId(int code, const AcDbObjectId& id) {
  groups_.push_back({code, dxf::handleText(id.handle().value())});
  return Acad::eOk;
}

Acad::ErrorStatus DxfPartFiler::getId(int code, AcDbObjectId* id) {
  const Group* g = next(code);
  if (!g) return status_;
  std::uint64_t handle = 0;
  dxf::parseHandle(g->value, handle);
  *id = AcDbObjectId();
  if (handle && database_) database_->getAcDbObjectId(*id, true, AcDbHandle(handle));
  return Acad::eOk;
}

Acad::ErrorStatus DxfPartFiler::putInt(int code, long long v) {
  groups_.push_back({code, std::to_string(v)});
  return Acad::eOk;
}

Acad::ErrorStatus DxfPartFiler::getInteger(int code, long long& value) {
  const Group* g = next(code);
  if (!g) return status_;
  auto parsed = nw::parseInteger(g->value);
  if (!parsed) return status_ = Acad::eInvalidDxfCode;
  value = *parsed;
  return Acad::eOk;
}

Acad::ErrorStatus DxfPartFiler::readUInt32(Adesk::UInt32* v) {
  Adesk::Int32 s = 0;
  Acad::ErrorStatus status = getInt(90, &s);
  *v = static_cast<Adesk::UInt32>(s);
  return status;
}

Acad::ErrorStatus DxfPartFiler::readUInt64(Adesk::UInt64* v) {
  Adesk::Int64 s = 0;
  Acad::ErrorStatus status = getInt(160, &s);
  *v = static_cast<Adesk::UInt64>(s);
  return status;
}

Acad::ErrorStatus DxfPartFiler::readBool(bool* v) {
  long long value = 0;
  Acad::ErrorStatus s = getInteger(290, value);
  *v = value != 0;
  return s;
}

Acad::ErrorStatus DxfPartFiler::getReal(int code, double* v) {
  const Group* g = next(code);
  if (!g) return status_;
  auto parsed = nw::parseDouble(g->value);
  if (!parsed) return status_ = Acad::eInvalidDxfCode;
  *v = *parsed;
  return Acad::eOk;
}

Acad::ErrorStatus DxfPartFiler::writeDouble(double v) {
  groups_.push_back({40, realText(v)});
  return Acad::eOk;
}

Acad::ErrorStatus DxfPartFiler::writeString(const ACHAR* text) {
  std::wstring_view rest(text ? text : L"");
  std::string value = dxf::encodeValue(rest);
  if (value.size() > dxf::kMaxValueBytes) {
    // Too long for one group: the text goes in pieces, each in a group 3 before the last one
    // in group 1, as a multiline text carries its contents. A piece of 2,048 characters stays
    // far below the limit in any encoding.
    constexpr std::size_t kPiece = 2048;
    for (; rest.size() > kPiece; rest.remove_prefix(kPiece))
      groups_.push_back({3, dxf::encodeValue(rest.substr(0, kPiece))});
    value = dxf::encodeValue(rest);
  }
  groups_.push_back({1, std::move(value)});
  return Acad::eOk;
}

Acad::ErrorStatus DxfPartFiler::readString(AcString& text) {
  std::wstring pieces;
  for (; position_ < groups_.size() && groups_[position_].code == 3; ++position_)
    pieces += dxf::decodeValue(groups_[position_].value);
  const Group* g = next(1);
  if (!g) return status_;
  text = AcString(pieces + dxf::decodeValue(g->value));
  return Acad::eOk;
}

Acad::ErrorStatus DxfPartFiler::readString(ACHAR** text) {
  AcString value;
  Acad::ErrorStatus s = readString(value);
  if (s != Acad::eOk) return s;
  *text = new ACHAR[value.length() + 1];
  std::wmemcpy(*text, value.kwszPtr(), value.length() + 1);
  return Acad::eOk;
}

Acad::ErrorStatus DxfPartFiler::writePoint2d(const AcGePoint2d& p) {
  groups_.push_back({10, realText(p.x)});
  groups_.push_back({20, realText(p.y)});
  return Acad::eOk;
}

Acad::ErrorStatus DxfPartFiler::readPoint2d(AcGePoint2d* p) {
  if (getReal(10, &p->x) != Acad::eOk) return status_;
  return getReal(20, &p->y);
}

Acad::ErrorStatus DxfPartFiler::writePoint3d(const AcGePoint3d& p) {
  groups_.push_back({10, realText(p.x)});
  groups_.push_back({20, realText(p.y)});
  groups_.push_back({30, realText(p.z)});
  return Acad::eOk;
}

Acad::ErrorStatus DxfPartFiler::readPoint3d(AcGePoint3d* p) {
  if (getReal(10, &p->x) != Acad::eOk || getReal(20, &p->y) != Acad::eOk) return status_;
  return getReal(30, &p->z);
}

Acad::ErrorStatus DxfPartFiler::writeVector2d(const AcGeVector2d& v) {
  groups_.push_back({11, realText(v.x)});
  groups_.push_back({21, realText(v.y)});
  return Acad::eOk;
}

Acad::ErrorStatus DxfPartFiler::readVector2d(AcGeVector2d* v) {
  if (getReal(11, &v->x) != Acad::eOk) return status_;
  return getReal(21, &v->y);
}

Acad::ErrorStatus DxfPartFiler::writeVector3d(const AcGeVector3d& v) {
  groups_.push_back({11, realText(v.x)});
  groups_.push_back({21, realText(v.y)});
  groups_.push_back({31, realText(v.z)});
  return Acad::eOk;
}

Acad::ErrorStatus DxfPartFiler::readVector3d(AcGeVector3d* v) {
  if (getReal(11, &v->x) != Acad::eOk || getReal(21, &v->y) != Acad::eOk) return status_;
  return getReal(31, &v->z);
}

Acad::ErrorStatus DxfPartFiler::writeScale3d(const AcGeScale3d& s) {
  groups_.push_back({41, realText(s.sx)});
  groups_.push_back({42, realText(s.sy)});
  groups_.push_back({43, realText(s.sz)});
  return Acad::eOk;
}

Acad::ErrorStatus DxfPartFiler::readScale3d(AcGeScale3d* s) {
  if (getReal(41, &s->sx) != Acad::eOk || getReal(42, &s->sy) != Acad::eOk) return status_;
  return getReal(43, &s->sz);
}

Acad::ErrorStatus DxfPartFiler::writeAcDbHandle(const AcDbHandle& h) {
  groups_.push_back({320, dxf::handleText(h.value())});
  return Acad::eOk;
}

Acad::ErrorStatus DxfPartFiler::readAcDbHandle(AcDbHandle* h) {
  const Group* g = next(320);
  if (!g) return status_;
  std::uint64_t value = 0;
  dxf::parseHandle(g->value, value);
  *h = AcDbHandle(value);
  return Acad::eOk;
}

std::string DxfPartFiler::hexBytes(const void* data, std::size_t size) const {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  out.reserve(size * 2);
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) out += kHex[bytes[i] >> 4], out += kHex[bytes[i] & 15];
  return out;
}

Acad::ErrorStatus DxfPartFiler::writeBytes(const void* data, Adesk::UIntPtr size) {
  groups_.push_back({310, hexBytes(data, size)});
  return Acad::eOk;
}

namespace {
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool decodeHex(const std::string& text, std::string& bytes) {
  if (text.size() % 2) return false;
  bytes.clear();
  for (std::size_t i = 0; i < text.size(); i += 2) {
    int hi = hexValue(text[i]), lo = hexValue(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    bytes += static_cast<char>(hi * 16 + lo);
  }
  return true;
}
}  // namespace

Acad::ErrorStatus DxfPartFiler::readBytes(void* data, Adesk::UIntPtr size) {
  const Group* g = next(310);
  if (!g) return status_;
  std::string bytes;
  if (!decodeHex(g->value, bytes) || bytes.size() != size) return status_ = Acad::eInvalidDxfCode;
  std::memcpy(data, bytes.data(), size);
  return Acad::eOk;
}

Acad::ErrorStatus DxfPartFiler::readBChunk(ads_binary* chunk) {
  const Group* g = next(310);
  if (!g) return status_;
  std::string bytes;
  if (!decodeHex(g->value, bytes) || bytes.size() > 32767) return status_ = Acad::eInvalidDxfCode;
  chunk->clen = static_cast<short>(bytes.size());
  chunk->buf = new char[bytes.size() + 1];
  std::memcpy(chunk->buf, bytes.data(), bytes.size());
  return Acad::eOk;
}

}  // namespace nw::cad
