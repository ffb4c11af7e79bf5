// The viewer's orders against the quadratic selection swap sort they replace, kept here as the
// reference: random lists of every size up to 200 with few to many distinct ranks, so ties of
// every shape occur.
#include <gtest/gtest.h>

#include <random>

#include "autocad/reports/resultorders.h"

namespace {

// Compares the viewer's sort functions with a plain exchange sort on thousands of generated lists.
// ForRandomLists() supplies the generator, size and key spread; each test fills a list, sorts one
// copy with ReferenceSort() and gives the other to the function under test. Names() then reduces
// both to a label that tells entries apart, because entries of equal rank would hide a difference
// in order.
template <class T, class Higher>
void ReferenceSort(std::vector<T>& items, Higher higher) {
  // The sort is not stable, and its order of ties is what the viewer must keep. With counts 3, 3,
  // 5 named first, second, m5, the step i = 0 swaps first with m5 and gives m5, second, first, so
  // the two equal entries end up reversed.
  for (std::size_t i = 0; i < items.size(); ++i)
    for (std::size_t j = i + 1; j < items.size(); ++j)
      if (higher(items[j], items[i])) std::swap(items[i], items[j]);
}

template <class T>
std::vector<CString> Names(const std::vector<T>& items, CString T::*name) {
  std::vector<CString> names;
  for (const T& item : items) names.push_back(item.*name);
  return names;
}

// Calls `check(random, size, distinctKeys)` for every size 0..200, several seeds and key spreads.
template <class Check>
void ForRandomLists(Check check) {
  // That makes 4 seeds, 201 sizes and 5 spreads, or 4020 lists. The generator runs on from list to
  // list within a seed. One key makes every entry a tie, and size + 1 keeps the divisor of the
  // callers' remainders above zero.
  for (unsigned seed : {1u, 7u, 42u, 2026u}) {
    std::mt19937 random(seed);
    for (int size = 0; size <= 200; ++size)
      for (int distinctKeys : {1, 2, 3, 10, size + 1}) check(random, size, distinctKeys);
  }
}

TEST(SelectionSwapOrder, FeatureSummariesKeepTheQuadraticSortsOrder) {
  ForRandomLists([](std::mt19937& random, int size, int distinctKeys) {
    std::vector<FeatureSummaryEntry> entries(size);
    for (int i = 0; i < size; ++i) {
      // Half the entries get 0 and the rest 1 to 3, so different nonzero values must rank as
      // equally matched.
      entries[i].matched = static_cast<std::int32_t>(random() % 2) * static_cast<std::int32_t>(1 + random() % 3);
      entries[i].elementCount = static_cast<int>(random() % distinctKeys);
      // The name records the starting position, which makes each entry recognisable after the
      // sort.
      entries[i].featureName.Format(L"e%d", i);
    }
    std::vector<FeatureSummaryEntry> expected = entries;
    ReferenceSort(expected, [](const FeatureSummaryEntry& a, const FeatureSummaryEntry& b) {
      if ((a.matched != 0) != (b.matched != 0)) return a.matched != 0;
      return a.elementCount > b.elementCount;
    });
    SortFeatureSummaryEntries(entries);
    ASSERT_EQ(Names(entries, &FeatureSummaryEntry::featureName), Names(expected, &FeatureSummaryEntry::featureName))
        << size << " entries of " << distinctKeys << " counts";
  });
}

TEST(SelectionSwapOrder, BlocksAndSystemVariablesKeepTheQuadraticSortsOrder) {
  ForRandomLists([](std::mt19937& random, int size, int distinctKeys) {
    std::map<CString, BlockStatRecord> blocks;
    std::vector<SysVarCheckResult> checks(size);
    for (int i = 0; i < size; ++i) {
      CString name;
      name.Format(L"B%03d", static_cast<int>(random() % 1000));
      // A name drawn twice lands on the same block and only its size changes, so the map can hold
      // fewer than `size` blocks.
      blocks[name].name = name;
      blocks[name].blockSize = static_cast<std::int32_t>(random() % distinctKeys);
      checks[i].variableName.Format(L"V%d", static_cast<int>(random() % distinctKeys));
      checks[i].checkResult = random() % 2 == 0;
      checks[i].errorMessage.Format(L"%d", i);
    }
    std::vector<BlockStatRecord> expectedBlocks;
    // The reference must start from the map's key order, as the order of equal sizes depends on
    // where the blocks stood before.
    for (const auto& [name, block] : blocks) expectedBlocks.push_back(block);
    ReferenceSort(expectedBlocks, [](const BlockStatRecord& a, const BlockStatRecord& b) { return a.blockSize > b.blockSize; });
    ASSERT_EQ(Names(GetBlockStatsBySize(blocks), &BlockStatRecord::name), Names(expectedBlocks, &BlockStatRecord::name));

    std::vector<SysVarCheckResult> expectedChecks = checks;
    ReferenceSort(expectedChecks, [](const SysVarCheckResult& a, const SysVarCheckResult& b) {
      if (a.checkResult != b.checkResult) return !a.checkResult;
      // The comparison goes by characters, not numbers: V10 comes before V2.
      return a.variableName.Compare(b.variableName) < 0;
    });
    SortSysVarCheckResults(checks);
    ASSERT_EQ(Names(checks, &SysVarCheckResult::errorMessage), Names(expectedChecks, &SysVarCheckResult::errorMessage));
  });
}

}  // namespace
