// DXF group lists as LISP values and back: ((-1 . <Entity name: …>) (0 . "LINE") (8 . "0")
// (10 1.0 2.0 0.0) …), the form of entget's and tblsearch's results and of ssget's filters.
//
// A group's value takes the result-buffer slot its code's kind names: text, real, point (a
// list of three reals after the code), 16/32/64-bit integer, or an entity name (-1, -2 and
// every reference code); binary chunks read as hexadecimal text. Entity names convert to and
// from object ids.
#pragma once

#include "platform/cad/adsdef.h"
#include "platform/cad/dbid.h"
#include "platform/cad/lisp/lispvalue.h"

namespace nw::lisp {

// The groups of a chain as a LISP list (nil for none).
Value groupList(const resbuf* chain);
// A LISP group list as a chain. Throws LispError(badValue) for an item that is not a group of
// a known code with a value of its kind.
nw::ResbufList groupChain(const Value& list, const wchar_t* badValue);

// An ENAME or PICKSET value of a platform name.
Value adsNameValue(const ads_name name, Value::Type type);
// The ENAME of an object id; nil for a null id.
Value entityName(AcDbObjectId id);
// The object id of an ENAME of an open drawing. Throws "bad argument type: lentityp" for
// anything else, a name whose drawing was closed included.
AcDbObjectId entityId(const Value& name);

}  // namespace nw::lisp
