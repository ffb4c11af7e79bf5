/*
 * Holds the two lists as function statics, empty until filled and handed out by reference.
 */
#include "autocad/common/scantypes.h"

#include <algorithm>

std::vector<int>& EnabledScanTypes() {
  static std::vector<int> types;
  return types;
}

std::vector<int>& CheckedScanTypes() {
  static std::vector<int> types;
  return types;
}

void ResetCheckedScanTypes(const void*) {
  std::vector<int>& checked = CheckedScanTypes();
  const std::vector<int>& enabled = EnabledScanTypes();
  checked.clear();
  // Walking the fixed table sets the order: enabled {9, 1} gives checked {1, 9}.
  for (int code : kScanTypeCodes)
    if (std::find(enabled.begin(), enabled.end(), code) != enabled.end()) checked.push_back(code);
}
