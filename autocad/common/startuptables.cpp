/*
 * Maps arrowhead indexes to block names and back through one table; an unknown name gives 0, the
 * same result as the empty name.
 */
#include "autocad/common/startuptables.h"

CString ArrowheadBlockName(int index) {
  if (index < 0 || index >= static_cast<int>(kArrowheadBlockNames.size())) return CString();
  return kArrowheadBlockNames[static_cast<std::size_t>(index)];
}

int ArrowheadIndex(const CString& blockName) {
  for (std::size_t i = 0; i < kArrowheadBlockNames.size(); ++i)
    if (blockName.CompareNoCase(kArrowheadBlockNames[i]) == 0) return static_cast<int>(i);
  return 0;
}
