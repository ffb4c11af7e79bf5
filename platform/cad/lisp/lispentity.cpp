// The host LISP's entity functions: entget (the groups as the DXF file gets them, after the
// entity's name and type), entnext, entlast and handent. A name that is null or erased gives nil,
// as in AutoLISP; one whose drawing was closed is a bad argument.
#include "platform/cad/acdbads.h"
#include "platform/cad/acedads.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbmain.h"
#include "platform/cad/lisp/lispargs.h"
#include "platform/cad/lisp/lispengine.h"
#include "platform/cad/lisp/lispgroups.h"

namespace nw::lisp {
namespace {

Value entget(Engine&, const List& a) {
  need(a, 1, 1);
  entityId(a[0]);  // an ENAME or the type error
  const ads_name name = {a[0].name[0], a[0].name[1]};
  const nw::ResbufList groups(nw::cad::writtenGroups(name));
  return groupList(groups.get());
}

Value entnext(Engine&, const List& a) {
  need(a, 0, 1);
  ads_name after = {0, 0};
  if (!a.empty()) {
    entityId(a[0]);
    after[0] = a[0].name[0];
    after[1] = a[0].name[1];
  }
  ads_name next = {0, 0};
  if (acdbEntNext(a.empty() ? nullptr : after, next) != RTNORM) return Value::nil();
  return adsNameValue(next, Value::Type::Ename);
}

Value entlast(Engine&, const List& a) {
  need(a, 0, 0);
  ads_name last = {0, 0};
  if (acdbEntLast(last) != RTNORM) return Value::nil();
  return adsNameValue(last, Value::Type::Ename);
}

// Any object of the working drawing by its handle, as AutoLISP's handent gives it.
Value handent(Engine&, const List& a) {
  need(a, 1, 1);
  const std::wstring& text = string(a[0]);
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  const AcDbHandle handle(text.c_str());
  AcDbObjectId id;
  if (!db || handle.isNull() || db->getAcDbObjectId(id, false, handle) != Acad::eOk || id.isErased()) return Value::nil();
  return entityName(id);
}

}  // namespace

void installEntityFunctions(Engine& e) {
  e.defineBuiltin(L"entget", entget);
  e.defineBuiltin(L"entnext", entnext);
  e.defineBuiltin(L"entlast", entlast);
  e.defineBuiltin(L"handent", handent);
}

}  // namespace nw::lisp
