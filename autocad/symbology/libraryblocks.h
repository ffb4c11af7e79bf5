// Copying a block feature's definition from its block library drawing into the current drawing.
//
// Libraries are found through ResolveBlockLibraryPath. Two definitions are equal when their
// block-definition checksums (blockchecksum.h) are. A block named like the library file (without
// folder and extension) is the library's whole model space.
//
// InsertFeatureBlock(library, block) makes the working drawing's definition of the block the
// library's: copied when missing, kept when equal, replaced (after asking, unless the
// ask-before-replace flag is clear) when different, together with the named blocks it nests that
// the drawing defines otherwise (a first copy keeps the drawing's nested blocks), and stamped with the extended data "Normwright"
// / library path / block name after a copy. True when the definition is the library's afterwards,
// and when the library is the drawing being edited (then only a warning); false when the library
// cannot be found, the user declines, or the copy failed. Side databases are read without a
// document and deleted before it returns.
// Main thread only.
#pragma once

#include "platform/mfc/afxstr.h"

bool InsertFeatureBlock(const CString& library, const CString& blockName);
// The same copy, telling apart a definition that is the library's (copied, replaced, equal, or
// the library is the drawing) from one kept because the library could not be read or lacks the
// block, which InsertFeatureBlock counts as equal: a caller that must be sure of the definition
// takes only the first. The user's No to the replacement (kDeclined) is told apart from a copy
// that could not be made (kFailed: the library not found or unreadable, the block not in it).
enum class FeatureBlockDefinition { kLibrarys, kUncompared, kDeclined, kFailed };
FeatureBlockDefinition CopyFeatureBlock(const CString& library, const CString& blockName);
// "Can not load BLOCK block from LIBRARY library.": what a block that could not be copied is told by.
CString FeatureBlockLoadFailure(const CString& library, const CString& blockName);
// The process-wide ask-before-replace flag (initially set; batch conform clears it).
bool& AskBeforeReplacingLibraryBlocks();
