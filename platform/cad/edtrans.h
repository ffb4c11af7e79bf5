// Coordinate systems of the editor: the current UCS of the working database (header $UCSORG,
// $UCSXDIR, $UCSYDIR; the WCS when unset). The display system of this headless host is the
// plan view of the WCS, so DCS and PSDCS are the WCS.
#pragma once

#include "platform/cad/gegeom.h"

namespace nw::ed {

AcGeMatrix3d ucsToWorld();
AcGeMatrix3d worldToUcs();
AcGePoint3d ucsToWcs(const AcGePoint3d& point);
AcGePoint3d wcsToUcs(const AcGePoint3d& point);

}  // namespace nw::ed
