// The host layer: how many bytes block definitions add to a drawing file. A block is copied
// (with the layers, linetypes and styles its entities use) into a new drawing of the host's
// default contents, and the drawing's saved size is compared with the size it has without the
// block. Scratch drawings go to the user's temporary folder under names unique to the call and
// are removed before the functions return. Conventions as in acadgfxdocs.h.
#pragma once

#include <vector>

#include "autocad/common/blockstatrecord.h"
#include "platform/cad/dbmain.h"

// One record (name, blockSize) per block of the database in table order, leaving out model
// and paper spaces and anonymous blocks (names holding "MODEL_SPACE", "PAPER_SPACE" or "*",
// without case). blockSize: the default drawing saved with the block minus saved without it.
// A block that cannot be measured gets no record; the records made so far on failure.
std::vector<BlockStatRecord> AcadGfxGetBlockStatistics(AcDbDatabase* database);
// The block's name and, as blockSize, the saved size of a default drawing holding the block
// and one reference to it at the origin, minus that of one holding only what the block brings
// along (its layers, linetypes and styles). The record with its initial values on failure.
BlockStatRecord AcadGfxMeasureBlockFileSize(AcDbDatabase* database, AcDbObjectId blockId);
