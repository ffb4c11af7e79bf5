// Completing a positioning insert: the user placed the marker or certification block with
// "-insert"; when that command ends, the plain block reference it made is replaced by a
// protected marker or watermark at the same place, scale and rotation. A cancelled insert
// takes the block definition loaded for it away again, unless references still use it, and
// cancels the command the insert ran inside (the certification or marker command).
// Statuses are the command tracker's ("EXECUTED", "CANCEL", without case); others do nothing.
// A watermark insert may carry a step run once the user's reference is taken and before the
// watermark is placed (a certification replacing an earlier watermark removes it there, so a
// cancelled insert leaves it). Main thread only.
#pragma once

#include <functional>

#include "autocad/scan/watermarkdata.h"

void MarkerInsertDone(CString blockName, CString status);
void WatermarkInsertDone(watermarkDataContainer data, CString status,
                         const std::function<void(watermarkDataContainer&)>& beforePlacing = {});
