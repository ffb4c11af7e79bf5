// What the feature model, conform and batch conform ask about a block feature's library: does
// the library hold the block (and is the drawing's definition the library's), which block does
// the user pick, and re-pointing a block reference to another block.
//
// Library paths (by the name exactly as given) and library block lists (by path) are kept in two
// process-wide maps until SymbologyBlocks::ClearCaches; a failed lookup is not kept. Nothing
// here shows a message. Main thread only.
#pragma once

#include "platform/mfc/afx.h"

class AcDbBlockReference;

namespace SymbologyBlocks {

// 0: the library cannot be found or lacks the block (names compared without case); 1: it holds
// the block and, with checkDefinition 1, the working drawing's definition equals the library's;
// 2: checkDefinition is 1 and the definitions differ or cannot be compared. A block named like
// the library file (without folder and extension) is the library's whole drawing.
int FindLibraryBlock(const CString& blockName, const CString& libraryName, int checkDefinition);
// The library's path through the path map (resolved and entered when missing); false when it
// cannot be found.
bool ResolveLibraryPath(const CString& libraryName, CString& path);
void ClearCaches();

}  // namespace SymbologyBlocks

// The Select Block dialog on the resolved library (no browsing); true with the chosen block in
// `blockName` after OK with a block. False (the name untouched) when the library cannot be
// found, on Cancel, or when no block was chosen.
bool PickLibraryBlock(const CString& libraryName, CString& blockName);
// The same with the dialog's scale controls preset from and, after OK, read back into the
// arguments.
bool PickLibraryBlockWithScale(const CString& libraryName, CString& blockName, int& applyScale, double& scaleX,
                               double& scaleY, double& scaleZ);
// Points the reference (open for write) at the block of that name in the reference's own
// database (the working database for a reference in none). 1 on success, else 0.
int SetBlockReferenceBlock(AcDbBlockReference* reference, const CString& blockName);
