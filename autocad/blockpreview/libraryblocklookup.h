// Which block of a block feature's library does the user pick: the Select Block dialog on the
// library, for conform, batch conform and the feature model. Main thread only.
#pragma once

#include "platform/mfc/afx.h"

// The Select Block dialog on the resolved library (no browsing); true with the chosen block in
// `blockName` after OK with a block. False (the name untouched) when the library cannot be
// found, on Cancel, or when no block was chosen.
bool PickLibraryBlock(const CString& libraryName, CString& blockName);
// The same with the dialog's scale controls preset from and, after OK, read back into the
// arguments.
bool PickLibraryBlockWithScale(const CString& libraryName, CString& blockName, int& applyScale, double& scaleX,
                               double& scaleY, double& scaleZ);
