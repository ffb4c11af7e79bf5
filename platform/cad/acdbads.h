// Entity names and entget-style group lists of the platform's C interface.
//
// An ads_name names a database object: acdbGetAdsName/acdbGetObjectId convert between names
// and ids. A name carries its database's identity: one whose drawing was closed, or that no
// open database gave out, converts to no id (eWrongDatabase), so a name kept across drawings
// is refused rather than followed. acdbEntGet gives an object's DXF groups as a result-buffer chain: (-1 . name),
// (0 . type), (330 . owner), (5 . handle), then the object's own groups in file order (points as
// one 3-real buffer, references as entity names); acdbEntGetX adds, after a -3 marker, the xdata
// of the applications named in `apps` ("*" for all). The caller releases the chain (acutRelRb).
// Null is returned for a null, erased or unknown name.
//
// nw::cad::writtenGroups gives the groups as the DXF file gets them instead (optional groups
// only when written, the writer's order: handle, reactors, extension dictionary, owner, class
// groups), after (-1 . name) and (0 . type), without extended data: the host LISP's entget.
#pragma once

#include "platform/cad/acadstrc.h"
#include "platform/cad/adsdef.h"
#include "platform/cad/dbid.h"

Acad::ErrorStatus acdbGetAdsName(ads_name& name, AcDbObjectId id);
Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& id, const ads_name name);
resbuf* acdbEntGet(const ads_name name);
resbuf* acdbEntGetX(const ads_name name, const resbuf* apps);

namespace nw::cad {
resbuf* writtenGroups(const ads_name name);
}  // namespace nw::cad
