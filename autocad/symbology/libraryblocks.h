// Copying a block feature's definition from its block library drawing into the current drawing, and
// comparing the two.
//
// Libraries are found through ResolveBlockLibraryPath. Checksums are SHA-1 over the filed data of a
// definition's entities, nested blocks included; two definitions are equal when their checksums
// are. A block named like the library file (without folder and extension) is the library's whole
// model space.
//
// InsertFeatureBlock(library, block) makes the working drawing's definition of the block the
// library's: copied when missing, kept when equal, replaced (after asking, unless the
// ask-before-replace flag is clear) when different, and stamped with the extended data "Normwright"
// / library path / block name after a copy. True when the definition is the library's afterwards,
// and when the library is the drawing being edited (then only a warning); false when the library
// cannot be found, the user declines, or the copy failed. Side databases are read without a
// document and deleted before it returns.
//
// The library's checksums are kept per library file while the file is unchanged (its write time);
// the working drawing's are taken at each call. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "platform/cad/dbid.h"
#include "platform/mfc/afxstr.h"

class AcDbDatabase;

// SHA-1 (five words) over the filed data of a block definition's entities, nested blocks included;
// groups naming other objects by handle are left out, so equal definitions in two drawings give
// equal checksums.
using BlockChecksum = std::array<std::uint32_t, 5>;
BlockChecksum ComputeBlockChecksum(AcDbDatabase& database, AcDbObjectId blockId);

bool InsertFeatureBlock(const CString& library, const CString& blockName);
// The process-wide ask-before-replace flag (initially set; batch conform clears it).
bool& AskBeforeReplacingLibraryBlocks();
// 0 when the library cannot be found or read or does not hold the block (names without case); 1
// when it holds it and, with checkDefinition 1, the working drawing's definition equals the
// library's; 2 when checkDefinition is 1 and they differ (or the drawing lacks the block). Inserts
// nothing.
int FindLibraryBlock(const CString& blockName, const CString& library, int checkDefinition);
// True when the working drawing's definition equals the library's; false when they differ, when
// either lacks the block, and when the library cannot be found (then "Can not find library file :
// <name>" goes to the command line).
bool CompareBlockWithLibrary(const CString& blockName, const CString& library);
// Drops what the library cache knows of the block in every library.
void ForgetLibraryBlock(const CString& blockName);
