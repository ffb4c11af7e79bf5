// Zooming the current view with a margin: to a window of two corners widened by a factor, or
// to an object's extents (in the current UCS) the same way; and the copy of three coordinates
// into a point. Zooms go to the active document, through the host's
// automation when the compare options ask for it, else as a "_ZOOM W" command line. Main
// thread only.
#pragma once

#include "platform/cad/dbmain.h"
#include "platform/cad/gegeom.h"

// Each axis of the window widened by |d| * (factor - 1) / 2 on both sides, d being the
// corners' distance on that axis: a negative factor counts as 1 (the window stays), below 1 it
// narrows, and a flat axis stays flat.
void WidenZoomWindow(AcGePoint3d& cornerOne, AcGePoint3d& cornerTwo, double factor);
// The current view zoomed to the widened window. Always 1.
int ZoomWindowByFactor(AcGePoint3d cornerOne, AcGePoint3d cornerTwo, double factor);
// 1 when the current view was zoomed to the object's extents widened by the factor; `window`
// (two points, when given) receives the extents in the current UCS before widening. 0 with the
// view unchanged when the object has no extents or the current document cannot be locked.
int GetZoomWindowForObject(const AcDbObject* object, double factor, AcGePoint3d* window = nullptr);

// The destination takes source[0], source[1] and source[2] as x, y and z.
AcGePoint3d& CopyPoint3d(AcGePoint3d& destination, const double* source);
