// Re-pointing a block reference to another block of its drawing, as applying a block feature's
// symbology does. Main thread only.
#pragma once

#include "platform/mfc/afx.h"

class AcDbBlockReference;

// Points the reference (open for write) at the block of that name in the reference's own
// database (the working database for a reference in none). 1 on success, else 0.
int SetBlockReferenceBlock(AcDbBlockReference* reference, const CString& blockName);
