// The orders in which the viewer and its exports show a drawing's feature summary, block
// statistics and system-variable checks. The two sorts work in place on the loaded results, so
// every later reader sees the order the viewer showed.
#pragma once

#include <vector>

#include "autocad/scan/resultrecords.h"

// Matched entries first, each group by element count, largest first; equal entries in the order
// the viewer's selection swap sort leaves them (selectionswaporder.h).
void SortFeatureSummaryEntries(std::vector<FeatureSummaryEntry>& entries);
// Copies of the map's records in name order, then each position takes the largest later record
// (strictly larger in bytes) by swapping: the largest blocks come first.
std::vector<BlockStatRecord> GetBlockStatsBySize(const std::map<CString, BlockStatRecord>& blocks);
// Failed checks first, each group by variable name (ordinal, case-sensitive), ascending.
void SortSysVarCheckResults(std::vector<SysVarCheckResult>& results);
// A block's size in kilobytes as the viewer shows it: bytes / 1024, rounded up.
long long BlockSizeInKilobytes(const BlockStatRecord& block);
