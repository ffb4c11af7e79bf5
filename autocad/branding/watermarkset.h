// The watermarks of each open drawing, kept as objects are appended, so that finding them (which
// every change to a drawing does, to mark its certification modified) costs no walk over the
// drawing's blocks and layouts.
//
// A drawing's set is made by the caller's walk the first time it is asked for, and from then on
// every watermark appended to the drawing (drawn, cloned in, brought back by redo) joins it. The
// set may hold watermarks since erased, undone or moved out of the layouts: readers check each
// member. A file read into the database starts its set afresh; a drawing that goes away takes
// its set with it. Main thread only.
#pragma once

#include <functional>
#include <vector>

#include "platform/cad/dbmain.h"

// The watermarks of `database` as the set keeps them, in no particular order; `walk` finds them
// all when the set is made.
const std::vector<AcDbObjectId>& KeptWatermarkIds(AcDbDatabase& database,
                                                  const std::function<std::vector<AcDbObjectId>()>& walk);
// Whether `database` has a set made and still current, and holding no watermark: KeptWatermarkIds
// would then walk nothing and give none.
bool KeptNoWatermarkIds(const AcDbDatabase& database);
