// The drawing compare's element data: one entity's DXF group list (and, for dimensions, eight
// dimension variables) fed as texts into a CRC accumulator. The drawing certification's layout
// checksums rest on the same data, so the texts fed are fixed: strings as they stand, reals
// and point coordinates with "%f", integers with "%d", binary data as lower-case hex; the
// handle (5), object references (320-369) and the codes the scan settings exclude are left out.
// Main thread only.
#pragma once

#include "autocad/common/crcaccumulator.h"
#include "platform/cad/dbmain.h"

// Feeds the entity's data into `sink`; true when both the group list and the dimension
// variables were fed, false (nothing added) when the entity has no entity name. What was added
// before a failure stays in the sink.
// REQUIRES: entity is open for read.
bool DcGatherEntityData(const AcDbEntity* entity, CrcAccumulator& sink);
