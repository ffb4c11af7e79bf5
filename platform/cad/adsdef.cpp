// Result buffers and their conversion to and from DXF groups.
#include "platform/cad/adsdef.h"

#include <cstring>
#include <cwchar>

#include "platform/cad/acdbads.h"
#include "platform/cad/dbimpl.h"
#include "platform/cad/dxf/dxftext.h"
#include "platform/win/numtext.h"

// Allocates and frees chains of result buffers and translates them to and from lists of DXF
// groups, whose values are text. The group code alone tells which member of the resval union is in
// use, so building, reading and freeing must agree on it. groupsToResbuf returns a chain that the
// caller has to free with acutRelRb, while resbufToGroups only reads its chain.
resbuf* acutNewRb(int type) {
  auto* rb = new resbuf;
  // Zeroing gives a null rbnext and null buffer pointers, so a buffer that was never filled can go
  // through acutRelRb, where delete[] of null does nothing. It also gives points a default Y and Z
  // of 0.
  std::memset(rb, 0, sizeof(resbuf));
  rb->restype = static_cast<short>(type);
  return rb;
}

namespace {
// acutRelRb calls delete[] on rstring for each code that answers true here, so a code belongs in
// this set only if its value is a string allocated with new[].
bool holdsText(int type) {
  using nw::dxf::ValueKind;
  if (type == RTSTR || type == -4) return true;  // -4: a filter's conditional operator ("<OR")
  if (type >= 1000 && type <= 1009) return type != 1004;
  if (type >= 0 && type < 5000) {
    ValueKind k = nw::dxf::valueKind(type);
    return k == ValueKind::Text;
  }
  return false;
}
bool holdsBinary(int type) { return type == 310 || type == 1004 || (type >= 311 && type <= 319); }
// These are the codes of the X coordinate. Y and Z follow at plus 10 and plus 20, as in 10, 20, 30
// or 210, 220, 230.
bool isPointCode(int code) {
  return (code >= 10 && code <= 18) || (code >= 110 && code <= 112) || code == 210 || (code >= 1010 && code <= 1013);
}
}  // namespace

int acutRelRb(resbuf* rb) {
  while (rb) {
    // The link is read before the node is deleted, since rb is gone afterwards.
    resbuf* next = rb->rbnext;
    if (holdsText(rb->restype)) delete[] rb->resval.rstring;
    if (holdsBinary(rb->restype)) delete[] rb->resval.rbinary.buf;
    delete rb;
    rb = next;
  }
  return RTNORM;
}

namespace nw::cad {

resbuf* groupsToResbuf(const AcDbDatabase* database, const GroupList& groups) {
  resbuf* head = nullptr;
  resbuf* tail = nullptr;
  auto push = [&](resbuf* rb) {
    if (tail) tail->rbnext = rb;
    else head = rb;
    tail = rb;
  };
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const Group& g = groups[i];
    resbuf* rb = acutNewRb(g.code);
    using dxf::ValueKind;
    if (isPointCode(g.code)) {
      rb->resval.rpoint[0] = nw::parseDouble(g.value).value_or(0);
      // Joins up to three groups into one buffer. For 10, 20, 30 the inner ++i steps over 20 and
      // 30, and the outer loop goes on behind them. If 30 is absent, Z keeps the 0 from acutNewRb
      // and the next group is left for the outer loop.
      for (int k = 1; k <= 2; ++k)
        if (i + 1 < groups.size() && groups[i + 1].code == g.code + 10 * k) rb->resval.rpoint[k] = nw::parseDouble(groups[++i].value).value_or(0);
      push(rb);
      continue;
    }
    switch (dxf::valueKind(g.code)) {
      case ValueKind::Real: rb->resval.rreal = nw::parseDouble(g.value).value_or(0); break;
      case ValueKind::Int16:
      case ValueKind::Bool: rb->resval.rint = static_cast<short>(nw::parseInteger(g.value).value_or(0)); break;
      case ValueKind::Int32: rb->resval.rlong = static_cast<std::int32_t>(nw::parseInteger(g.value).value_or(0)); break;
      case ValueKind::Int64: rb->resval.mnInt64 = nw::parseInteger(g.value).value_or(0); break;
      case ValueKind::Handle: {
        // Object references become entity names (the stub and its database).
        std::uint64_t h = 0;
        AcDbObjectId id;
        // Without a database, or with a handle that does not parse, id stays null and the buffer
        // gets the entity name of a null id.
        if (database && dxf::parseHandle(g.value, h)) id = database->nwImpl().idOf(h);
        acdbGetAdsName(rb->resval.rlname, id);
        break;
      }
      case ValueKind::Binary: {
        std::string bytes;
        // Two hex digits make one byte, so "0AFF" gives the bytes 10 and 255. A single digit left
        // at the end is ignored.
        for (std::size_t k = 0; k + 1 < g.value.size(); k += 2) bytes += static_cast<char>(std::stoi(g.value.substr(k, 2), nullptr, 16));
        rb->resval.rbinary.clen = static_cast<short>(bytes.size());
        rb->resval.rbinary.buf = new char[bytes.size() + 1];
        std::memcpy(rb->resval.rbinary.buf, bytes.data(), bytes.size());
        break;
      }
      default: {
        // Code 1004 is treated as binary even when valueKind does not class it so, because
        // holdsBinary claims it and both acutRelRb and resbufToGroups then use rbinary.
        if (g.code == 1004) {
          rb->restype = 1004;
          std::string bytes;
          for (std::size_t k = 0; k + 1 < g.value.size(); k += 2) bytes += static_cast<char>(std::stoi(g.value.substr(k, 2), nullptr, 16));
          rb->resval.rbinary.clen = static_cast<short>(bytes.size());
          rb->resval.rbinary.buf = new char[bytes.size() + 1];
          std::memcpy(rb->resval.rbinary.buf, bytes.data(), bytes.size());
          break;
        }
        std::wstring text = dxf::decodeValue(g.value);
        rb->resval.rstring = new ACHAR[text.size() + 1];
        std::wmemcpy(rb->resval.rstring, text.c_str(), text.size() + 1);
        break;
      }
    }
    push(rb);
  }
  // An empty group list gives null, which putXrecord tests for.
  return head;
}

GroupList resbufToGroups(const resbuf* chain) {
  GroupList out;
  static const char* kHex = "0123456789ABCDEF";
  for (const resbuf* rb = chain; rb; rb = rb->rbnext) {
    int code = rb->restype;
    if (isPointCode(code)) {
      // A point always comes out as three groups, so one read from 10 and 20 alone is written with
      // a 30 of zero as well.
      out.push_back({code, realText(rb->resval.rpoint[0])});
      out.push_back({code + 10, realText(rb->resval.rpoint[1])});
      out.push_back({code + 20, realText(rb->resval.rpoint[2])});
      continue;
    }
    if (holdsBinary(code)) {
      std::string hex;
      for (int k = 0; k < rb->resval.rbinary.clen; ++k) {
        // The unsigned cast keeps both indexes into kHex within 0 to 15 where char is signed. The
        // byte 175 gives b >> 4 = 10 and b & 15 = 15, hence "AF".
        auto b = static_cast<unsigned char>(rb->resval.rbinary.buf[k]);
        hex += kHex[b >> 4], hex += kHex[b & 15];
      }
      out.push_back({code, hex});
      continue;
    }
    using dxf::ValueKind;
    switch (dxf::valueKind(code)) {
      case ValueKind::Real: out.push_back({code, realText(rb->resval.rreal)}); break;
      case ValueKind::Int16:
      case ValueKind::Bool: out.push_back({code, std::to_string(rb->resval.rint)}); break;
      case ValueKind::Int32: out.push_back({code, std::to_string(rb->resval.rlong)}); break;
      case ValueKind::Int64: out.push_back({code, std::to_string(rb->resval.mnInt64)}); break;
      case ValueKind::Handle: {
        AcDbObjectId id;
        acdbGetObjectId(id, rb->resval.rlname);
        // A null id is written as handle 0, which also avoids reading its stub.
        out.push_back({code, dxf::handleText(id.isNull() ? 0 : id.stub()->handle)});
        break;
      }
      default: out.push_back({code, dxf::encodeValue(rb->resval.rstring ? rb->resval.rstring : L"")}); break;
    }
  }
  return out;
}

}  // namespace nw::cad
