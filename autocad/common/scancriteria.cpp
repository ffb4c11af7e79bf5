/*
 * Edits and queries the two lists that scantypes.cpp owns, through the references its accessors
 * return, so each change is seen at once by the whole process.
 */
#include "autocad/common/scancriteria.h"

#include <algorithm>

namespace {

bool Holds(const std::vector<int>& codes, int code) { return std::find(codes.begin(), codes.end(), code) != codes.end(); }

}  // namespace

void EnableScanType(const void*, int code) {
  std::vector<int>& enabled = EnabledScanTypes();
  // Adding a code once lets DisableScanType erase a single match.
  if (!Holds(enabled, code)) enabled.push_back(code);
}

void DisableScanType(const void*, int code) {
  std::vector<int>& enabled = EnabledScanTypes();
  const auto at = std::find(enabled.begin(), enabled.end(), code);
  if (at != enabled.end()) enabled.erase(at);
}

bool IsScanTypeEnabled(const void*, int code) { return Holds(EnabledScanTypes(), code); }

bool IsScanTypeChecked(const void*, int code) { return Holds(CheckedScanTypes(), code); }

const std::vector<int>& GetCheckedScanTypes(const void*) { return CheckedScanTypes(); }

void SetCheckedScanTypes(const void*, std::vector<int> codes) { CheckedScanTypes() = std::move(codes); }

bool AreAllScanTypesChecked(const void*) {
  const std::vector<int>& enabled = EnabledScanTypes();
  // Order and extra codes play no part: enabled {0, 3} with checked {3, 9, 0} gives true.
  return std::all_of(enabled.begin(), enabled.end(), [](int code) { return Holds(CheckedScanTypes(), code); });
}
