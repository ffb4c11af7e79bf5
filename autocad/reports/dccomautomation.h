// Driving the host through its automation interface: zooming to extents or to a window, a new
// drawing, and the regeneration the merge asks for after a change. Command lines for the
// active document go through SendComCommand (autocad/scan/comcommand.h). Main thread only.
#pragma once

#include "autocad/scan/comcommand.h"
#include "platform/cad/gegeom.h"
#include "platform/mfc/afxstr.h"

bool ComZoomExtents();
bool ComZoomWindow(const AcGePoint3d& cornerOne, const AcGePoint3d& cornerTwo);
bool ComNewDrawing();
// Sends "(command \"_regen\"  )\n" through the host-operations object.
void DcRegen();
