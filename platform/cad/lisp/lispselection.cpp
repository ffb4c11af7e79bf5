// The host LISP's selection-set functions: ssget, sslength, ssname, ssadd, ssdel, ssmemb, over
// the platform's selection sets (acedSSGet and its filters). As in AutoLISP, a selection that
// finds nothing, an index past the end and a name not in the set give nil.
#include <climits>
#include <cwctype>

#include "platform/cad/acedads.h"
#include "platform/cad/lisp/lispargs.h"
#include "platform/cad/lisp/lispengine.h"
#include "platform/cad/lisp/lispgroups.h"

namespace nw::lisp {
namespace {

struct AdsName {
  ads_name name = {0, 0};
};

AdsName setName(const Value& v) {
  if (v.type != Value::Type::Pickset) badType(L"lselsetp", v);
  return {{v.name[0], v.name[1]}};
}

AdsName entityAds(const Value& v) {
  entityId(v);  // an ENAME of an open drawing, or the type error
  return {{v.name[0], v.name[1]}};
}

struct Point {
  ads_point xyz = {0, 0, 0};
};

Point pointOf(const Value& v) {
  const List& c = listOf(v);
  if (c.size() < 2 || c.size() > 3) badType(L"point", v);
  Point p;
  for (std::size_t k = 0; k < c.size(); ++k) p.xyz[k] = number(c[k]);
  return p;
}

bool isGroupList(const Value& v) {
  const List& items = v.list();
  return !items.empty() && items.front().type == Value::Type::List && !items.front().list().empty() &&
         items.front().list().front().type == Value::Type::Int;
}

// (ssget [mode] [pt1 [pt2]] [point-list] [filter-list])
Value ssget(Engine&, const List& a) {
  std::size_t next = 0;
  std::wstring mode;
  if (next < a.size() && a[next].type == Value::Type::Str) mode = a[next++].text;
  std::wstring bare = mode;
  for (auto& c : bare) c = static_cast<wchar_t>(std::towupper(c));
  if (bare.starts_with(L"_")) bare.erase(0, 1);
  Point corners[2];
  nw::ResbufList polygon;
  const void* pt1 = nullptr;
  const void* pt2 = nullptr;
  if (bare == L"W" || bare == L"C") {
    need(a, next + 2);
    corners[0] = pointOf(a[next++]);
    corners[1] = pointOf(a[next++]);
    pt1 = corners[0].xyz;
    pt2 = corners[1].xyz;
  } else if (bare == L"WP" || bare == L"CP") {
    need(a, next + 1);
    resbuf* tail = nullptr;
    for (const Value& p : listOf(a[next++])) {
      resbuf* rb = acutNewRb(RT3DPOINT);
      const Point point = pointOf(p);
      for (int k = 0; k < 3; ++k) rb->resval.rpoint[k] = point.xyz[k];
      if (tail) tail->rbnext = rb;
      else polygon.reset(rb);
      tail = rb;
    }
    pt1 = polygon.get();
  }
  nw::ResbufList filter;
  if (next < a.size() && (isGroupList(a[next]) || a[next].isNil())) filter = groupChain(a[next++], L"bad SSGET list value");
  if (next < a.size()) throw LispError(L"bad argument type: " + toText(a[next], true));
  ads_name set = {0, 0};
  const int status = acedSSGet(mode.empty() ? nullptr : mode.c_str(), pt1, pt2, filter.get(), set);
  if (status == RTCAN) throw LispCancelled{};
  return status == RTNORM ? adsNameValue(set, Value::Type::Pickset) : Value::nil();
}

Value sslength(Engine&, const List& a) {
  need(a, 1, 1);
  const AdsName set = setName(a[0]);
  Adesk::Int32 count = 0;
  if (acedSSLength(set.name, &count) != RTNORM) return Value::nil();
  return Value::ofInt(count);
}

Value ssname(Engine&, const List& a) {
  need(a, 2, 2);
  const AdsName set = setName(a[0]);
  const long long index = integer(a[1]);
  ads_name entity = {0, 0};
  if (index < 0 || index > INT32_MAX || acedSSName(set.name, static_cast<Adesk::Int32>(index), entity) != RTNORM) return Value::nil();
  return adsNameValue(entity, Value::Type::Ename);
}

// (ssadd) a new empty set; (ssadd ename) a new set of it; (ssadd ename ss) ss with it added.
Value ssadd(Engine&, const List& a) {
  need(a, 0, 2);
  const AdsName entity = a.empty() ? AdsName() : entityAds(a[0]);
  if (a.size() < 2) {
    ads_name made = {0, 0};
    if (acedSSAdd(a.empty() ? nullptr : entity.name, nullptr, made) != RTNORM) return Value::nil();
    return adsNameValue(made, Value::Type::Pickset);
  }
  const AdsName set = setName(a[1]);
  ads_name same = {set.name[0], set.name[1]};
  if (acedSSAdd(entity.name, set.name, same) != RTNORM) return Value::nil();
  return a[1];
}

Value ssdel(Engine&, const List& a) {
  need(a, 2, 2);
  const AdsName entity = entityAds(a[0]);
  const AdsName set = setName(a[1]);
  return acedSSDel(entity.name, set.name) == RTNORM ? a[1] : Value::nil();
}

Value ssmemb(Engine&, const List& a) {
  need(a, 2, 2);
  const AdsName entity = entityAds(a[0]);
  const AdsName set = setName(a[1]);
  return acedSSMemb(entity.name, set.name) == RTNORM ? a[0] : Value::nil();
}

}  // namespace

void installSelectionFunctions(Engine& e) {
  e.defineBuiltin(L"ssget", ssget);
  e.defineBuiltin(L"sslength", sslength);
  e.defineBuiltin(L"ssname", ssname);
  e.defineBuiltin(L"ssadd", ssadd);
  e.defineBuiltin(L"ssdel", ssdel);
  e.defineBuiltin(L"ssmemb", ssmemb);
}

}  // namespace nw::lisp
