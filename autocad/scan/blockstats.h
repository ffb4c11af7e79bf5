// Block statistics: for every named block definition of a drawing, how much it weighs.
//
// CollectBlockStatistics skips external-reference blocks and blocks whose upper-cased name
// holds "MODEL_SPACE", "PAPER_SPACE" or "*". blockSize is the number of bytes the block adds to
// an otherwise empty drawing: the length of the DXF text of a new default drawing holding only
// a copy of the block, less that of the empty drawing (both as a save would write them; no
// scratch file is written). Records, entities and nested blocks that cannot be opened are left
// out without a message. Main thread only.
#pragma once

#include <vector>

#include "platform/cad/dbmain.h"
#include "platform/mfc/afxstr.h"

class AcDbBlockTableRecord;

struct BlockStatRecord {
  CString name;
  int blockSize = 0;
  int blockAuxSize = 0;      // always 0
  int referenceCount = 0;    // direct references in the drawing
  int nestedBlockCount = 0;  // block references met in the walk
  int totalEntityCount = 0;  // entities met in the walk, references included
  // Entities of the walk that are not references, plus every reference to a block already
  // referenced earlier in the same definition.
  int inBlockEntityCount = 0;
  CString errorMessage;  // "Cannot get block record references" when they cannot be listed
  int nestingDepth = 0;
  CString nestingPath;  // the block's name upper-cased, then the nested names down the deepest path
  friend bool operator==(const BlockStatRecord&, const BlockStatRecord&) = default;
};

// The running totals of one walk.
struct BlockWalkCounters {
  int totalEntities = 0;
  int blockReferences = 0;
  int inBlockEntities = 0;
  int deepestLevel = 0;
  CString deepestPath;
};

// One record per counted block, in block-table order; empty when the table cannot be opened.
std::vector<BlockStatRecord> CollectBlockStatistics(AcDbDatabase* database);
// Adds the block's entities to the counters and, with recurse, walks each block it references
// once (in ascending id order); a block already on the way down from `block` (a loop of blocks
// nesting each other, or a block holding itself) is counted as a reference and not walked
// again. False when the entities cannot be iterated.
bool WalkBlockForStatistics(const AcDbBlockTableRecord& block, BlockWalkCounters& counters, bool recurse, int depth,
                            const CString& path);
// The record's name, or empty.
CString BlockRecordName(const AcDbBlockTableRecord& block);
