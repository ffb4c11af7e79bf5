// Anonymous dimension blocks nothing uses (platform use only). A dimension's block ("*D12")
// stays in the drawing when the dimension is erased, so that an undo brings both back; the CAD
// program leaves such a block out when it saves, and so does the DXF writer. Only the blocks of
// dimensions erased since the drawing was read are candidates: blocks a file held unnamed are
// written back as read. A block counts as used while anything outside it names it: an object's
// or a header variable's group holding its name, or a handle of its record, its BLOCK and ENDBLK
// or anything it holds (references from other blocks, layouts, extended data and dictionaries
// alike). A block with an extension dictionary or reactors is kept.
#pragma once

#include <unordered_set>

#include "platform/cad/dbimpl.h"

namespace nw::cad {

// The block table records of the erased dimensions' blocks nothing uses. Most saves have no
// erased dimension and cost nothing; the others walk the dimensions first, then the drawing.
std::unordered_set<const AcDbStub*> unusedDimensionBlocks(const DatabaseImpl& impl);

}  // namespace nw::cad
