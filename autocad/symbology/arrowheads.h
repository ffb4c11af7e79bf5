// The fixed table of leader arrowheads: 20 entries, each an arrow block name and the name shown
// to users. A leader's arrowhead is kept in a symbology record as its index in this table.
// Index 0 is the default arrow (closed filled), which has no block.
#pragma once

#include "platform/mfc/afxstr.h"

inline constexpr int kArrowheadCount = 20;

// The index of the first entry whose block name equals `blockName` without regard to case; 0
// when none does.
int ArrowBlockIndex(const CString& blockName);
// The block name of an index; empty for 0 and for any index outside 1 to 19.
CString ArrowBlockName(int index);
// The display name of an index ("closed filled", "dot", …); empty outside 0 to 19.
CString ArrowDisplayName(int index);
