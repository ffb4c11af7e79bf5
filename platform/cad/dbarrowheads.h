// The arrowhead blocks a dimension style names (DIMBLK, DIMBLK1, DIMBLK2, DIMLDRBLK), as the CAD
// host makes them on demand: a drawing that names one of the built-in arrowheads (_ArchTick,
// _Dot, _Open30 …, names compared without case) without holding its block gets the block,
// drawn at unit size with the tip at the origin and the body toward -X, on layer 0 by block.
#pragma once

#include <string>

#include "platform/cad/dbmain.h"

namespace nw::cad {

// True for the names of the built-in arrowheads.
bool isBuiltInArrowhead(const std::wstring& name);

// The block `name` of `db`: the one there, else a built-in arrowhead's block added under that
// name. Null when the drawing holds no such block and `name` is no built-in arrowhead, or when
// the block table cannot be written.
AcDbObjectId arrowheadBlock(AcDbDatabase& db, const std::wstring& name);

}  // namespace nw::cad
