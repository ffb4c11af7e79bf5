// What the scan engine, conform and batch conform ask about a block feature's library: where is
// it, and does it hold the block (and is the drawing's definition the library's).
//
// Library paths (by the name exactly as given) and library block lists (by path) are kept in two
// process-wide maps until SymbologyBlocks::ClearCaches; a failed lookup is not kept. Nothing
// here shows a message. Main thread only.
#pragma once

#include "platform/mfc/afx.h"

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
