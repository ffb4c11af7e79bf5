#include "autocad/reports/resultorders.h"

#include "autocad/reports/selectionswaporder.h"

namespace {

bool RanksHigher(const FeatureSummaryEntry& a, const FeatureSummaryEntry& b) {
  const bool aMatched = a.matched != 0;
  const bool bMatched = b.matched != 0;
  if (aMatched != bMatched) return aMatched;
  return a.elementCount > b.elementCount;
}

}  // namespace

void SortFeatureSummaryEntries(std::vector<FeatureSummaryEntry>& entries) { SelectionSwapSort(entries, RanksHigher); }

std::vector<BlockStatRecord> GetBlockStatsBySize(const std::map<CString, BlockStatRecord>& blocks) {
  std::vector<BlockStatRecord> rows;
  rows.reserve(blocks.size());
  for (const auto& [name, block] : blocks) rows.push_back(block);
  SelectionSwapSort(rows, [](const BlockStatRecord& a, const BlockStatRecord& b) { return a.blockSize > b.blockSize; });
  return rows;
}

void SortSysVarCheckResults(std::vector<SysVarCheckResult>& results) {
  SelectionSwapSort(results, [](const SysVarCheckResult& j, const SysVarCheckResult& i) {
    if (j.checkResult != i.checkResult) return !j.checkResult;
    return j.variableName.Compare(i.variableName) < 0;
  });
}

long long BlockSizeInKilobytes(const BlockStatRecord& block) {
  const long long bytes = block.blockSize;
  return bytes <= 0 ? 0 : (bytes + 1023) / 1024;
}
