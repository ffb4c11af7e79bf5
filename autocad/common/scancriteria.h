// The scan criteria: which scan types (element classes) a conform scan looks at.
//
// Two process-wide lists of scan-type codes (autocad/common/scantypes.h holds them): the
// enabled list, filled from the configuration, and the checked list, the user's choice. An
// element is scanned only when its type is in both. Every operation takes the settings object
// first and ignores it (callers pass GlobalCommands); the lists themselves are process-wide.
// Main thread only; no lock.
#pragma once

#include <vector>

#include "autocad/common/scantypes.h"

// Appends the code to the enabled list unless it is there already.
void EnableScanType(const void* settings, int code);
// Removes the first occurrence of the code from the enabled list; nothing when it is absent.
void DisableScanType(const void* settings, int code);
bool IsScanTypeEnabled(const void* settings, int code);
bool IsScanTypeChecked(const void* settings, int code);
// The checked list itself; callers copy it.
const std::vector<int>& GetCheckedScanTypes(const void* settings);
// The checked list becomes the codes, in their order, duplicates and codes that are not
// enabled included.
void SetCheckedScanTypes(const void* settings, std::vector<int> codes);
// True when every enabled code is checked (so also for an empty enabled list); checked codes
// that are not enabled do not matter.
bool AreAllScanTypesChecked(const void* settings);
