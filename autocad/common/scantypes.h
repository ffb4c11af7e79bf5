// The user's scan criteria: the scan types interactive conform checks.
//
// Scan-type codes come in a fixed order (0, 1, 3, 6, 7, 8, 9). The configuration enables some
// of them (its reader fills EnabledScanTypes); ResetCheckedScanTypes makes the checked types
// every enabled one, in code order. Main thread only.
#pragma once

#include <array>
#include <vector>

inline constexpr std::array<int, 7> kScanTypeCodes = {0, 1, 3, 6, 7, 8, 9};

std::vector<int>& EnabledScanTypes();
std::vector<int>& CheckedScanTypes();

// Empties the checked types and fills them with every enabled code, in kScanTypeCodes order.
// The argument is not consulted.
void ResetCheckedScanTypes(const void* unused = nullptr);
