/*
 * Converts between resbuf chains and LISP group lists, and between drawing object ids and entity
 * name values. slotOf decides from the group code which resbuf member holds the value, and both
 * directions rely on it, so reading and writing agree. Binary groups and groups without a value
 * can be turned into LISP but are refused on the way back.
 */
#include "platform/cad/lisp/lispgroups.h"

#include <cwchar>

#include "platform/cad/acdbads.h"
#include "platform/cad/dbmain.h"
#include "platform/cad/lisp/lispargs.h"

namespace nw::lisp {
namespace {

enum class Slot { Text, Real, Point, Short, Long, Int64, Name, Binary, None };

// The codes tested first are settled here whatever acdbGroupCodeToType would say of them; their
// order before the switch matters.
Slot slotOf(int code) {
  if (code == -4) return Slot::Text;  // a filter's operator ("<OR", ">=")
  if (code == -1 || code == -2) return Slot::Name;
  if (code == 1004 || (code >= 310 && code <= 319)) return Slot::Binary;
  switch (acdbGroupCodeToType(code)) {
    case AcDb::kDwgText: return Slot::Text;
    case AcDb::kDwgReal: return Slot::Real;
    case AcDb::kDwg3Real: return Slot::Point;
    case AcDb::kDwgInt16:
    case AcDb::kDwgInt8: return Slot::Short;
    case AcDb::kDwgInt32: return Slot::Long;
    case AcDb::kDwgInt64: return Slot::Int64;
    case AcDb::kDwgHandle:
    case AcDb::kDwgHardOwnershipId:
    case AcDb::kDwgSoftOwnershipId:
    case AcDb::kDwgHardPointerId:
    case AcDb::kDwgSoftPointerId: return Slot::Name;
    default: return Slot::None;
  }
}

// Gives two digits per byte, high half first: the byte 0x3F becomes "3F".
std::wstring hexText(const ads_binary& binary) {
  static constexpr wchar_t kDigits[] = L"0123456789ABCDEF";
  std::wstring text;
  for (short i = 0; i < binary.clen; ++i) {
    // Without the unsigned cast, a byte of 0x80 or more could be negative where char is signed and
    // index outside the digits.
    const auto byte = static_cast<unsigned char>(binary.buf[i]);
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}

Value groupValue(const resbuf& rb) {
  const Value code = Value::ofInt(rb.restype);
  switch (slotOf(rb.restype)) {
    case Slot::Text: return Value::ofList({code, Value::ofString(rb.resval.rstring ? rb.resval.rstring : L"")}, true);
    case Slot::Real: return Value::ofList({code, Value::ofReal(rb.resval.rreal)}, true);
    case Slot::Point:
      return Value::ofList({code, Value::ofReal(rb.resval.rpoint[0]), Value::ofReal(rb.resval.rpoint[1]),
                            Value::ofReal(rb.resval.rpoint[2])});
    case Slot::Short: return Value::ofList({code, Value::ofInt(rb.resval.rint)}, true);
    case Slot::Long: return Value::ofList({code, Value::ofInt(rb.resval.rlong)}, true);
    case Slot::Int64: return Value::ofList({code, Value::ofInt(rb.resval.mnInt64)}, true);
    case Slot::Name: return Value::ofList({code, adsNameValue(rb.resval.rlname, Value::Type::Ename)}, true);
    case Slot::Binary: return Value::ofList({code, Value::ofString(hexText(rb.resval.rbinary))}, true);
    case Slot::None: break;
  }
  return Value::ofList({code}, false);  // a marker without a value (-3)
}

// The value of a group item: the cdr of a dotted pair, or the items after the code.
List valuesOf(const Value& item) {
  const List& items = item.list();
  return List(items.begin() + 1, items.end());
}

// Builds one node that the caller must own. Each case checks the value before calling acutNewRb,
// so a refused item leaves no node to free. Every refusal throws the caller's badValue text.
resbuf* groupNode(const Value& item, const wchar_t* badValue) {
  const List& items = item.list();
  if (item.type != Value::Type::List || items.size() < 2 || items[0].type != Value::Type::Int) throw LispError(badValue);
  const int code = static_cast<int>(items[0].integer);
  const List values = valuesOf(item);
  const Value& value = values.front();
  const Slot slot = slotOf(code);
  // Both (8 . "0") and (8 "0") pass as one value, while (8 "0" "1") does not.
  const bool single = item.dotted || values.size() == 1;
  auto fail = [&]() -> resbuf* { throw LispError(badValue); };
  switch (slot) {
    case Slot::Point: {
      // A point needs a plain list with two or three coordinates. With two, the third keeps what
      // acutNewRb put there.
      if (item.dotted || values.size() < 2 || values.size() > 3) return fail();
      for (const Value& c : values)
        if (!c.isNumber()) return fail();
      resbuf* rb = acutNewRb(code);
      for (std::size_t k = 0; k < values.size(); ++k) rb->resval.rpoint[k] = values[k].number();
      return rb;
    }
    case Slot::Text: {
      if (!single || value.type != Value::Type::Str) return fail();
      resbuf* rb = acutNewRb(code);
      // The node gets its own copy of the text, terminator included, so it does not depend on the
      // LISP value's lifetime.
      rb->resval.rstring = new ACHAR[value.text.size() + 1];
      std::wmemcpy(rb->resval.rstring, value.text.c_str(), value.text.size() + 1);
      return rb;
    }
    case Slot::Real: {
      if (!single || !value.isNumber()) return fail();
      resbuf* rb = acutNewRb(code);
      rb->resval.rreal = value.number();
      return rb;
    }
    case Slot::Short:
    case Slot::Long:
    case Slot::Int64: {
      // Integer groups insist on an Int, so (70 . 1.0) is refused rather than rounded.
      if (!single || value.type != Value::Type::Int) return fail();
      resbuf* rb = acutNewRb(code);
      if (slot == Slot::Short) rb->resval.rint = static_cast<short>(value.integer);
      else if (slot == Slot::Long) rb->resval.rlong = static_cast<std::int32_t>(value.integer);
      else rb->resval.mnInt64 = value.integer;
      return rb;
    }
    case Slot::Name: {
      if (!single || value.type != Value::Type::Ename) return fail();
      resbuf* rb = acutNewRb(code);
      rb->resval.rlname[0] = value.name[0];
      rb->resval.rlname[1] = value.name[1];
      return rb;
    }
    // Binary data leaves groupValue as a hex string, but no string is turned back into bytes here.
    case Slot::Binary:
    case Slot::None: break;
  }
  return fail();
}

}  // namespace

// Only reads the chain, which stays with the caller. A null chain gives an empty list.
Value groupList(const resbuf* chain) {
  List items;
  for (const resbuf* rb = chain; rb; rb = rb->rbnext) items.push_back(groupValue(*rb));
  return Value::ofList(std::move(items));
}

nw::ResbufList groupChain(const Value& list, const wchar_t* badValue) {
  nw::ResbufList head;
  resbuf* tail = nullptr;
  for (const Value& item : listOf(list)) {
    resbuf* rb = groupNode(item, badValue);
    if (tail) tail->rbnext = rb;
    else head.reset(rb);
    tail = rb;
  }
  return head;
}

// Copies both halves of the name; the type is the caller's choice, as the halves alone do not tell
// it.
Value adsNameValue(const ads_name name, Value::Type type) {
  Value v;
  v.type = type;
  v.name[0] = name[0];
  v.name[1] = name[1];
  return v;
}

Value entityName(AcDbObjectId id) {
  ads_name name = {0, 0};
  // An id that has no name becomes nil rather than an error, unlike entityId in the other
  // direction.
  if (acdbGetAdsName(name, id) != Acad::eOk) return Value::nil();
  return adsNameValue(name, Value::Type::Ename);
}

// Serves as a check as well as a conversion: entget calls it only for the type error and ignores
// the id.
AcDbObjectId entityId(const Value& name) {
  if (name.type != Value::Type::Ename) badType(L"lentityp", name);
  const ads_name ads = {name.name[0], name.name[1]};
  AcDbObjectId id;
  // A name of a closed drawing, or one no open drawing gave, is not an entity name any more.
  if (acdbGetObjectId(id, ads) != Acad::eOk) badType(L"lentityp", name);
  return id;
}

}  // namespace nw::lisp
