/*
 * Adds up the results of a report run into totals for its statistics. FillReportStatistics sorts
 * each file into one of three error counters or, at status 0, adds its layouts and class counts.
 * ConformedPercent later works from those totals, so it needs a filled object.
 */
#include "autocad/reports/reportstatistics.h"

#include <map>

#include "qvslib/src/base/textlists.h"
#include "qvslib/src/ftm/elementclass.h"

namespace {

// FillReportStatistics addresses these rows by index, so their order must match the four AddCount
// calls there.
constexpr const wchar_t* kGlobalSettingsRows[] = {L"Faulty Layers", L"Faulty Line Types", L"Faulty Text Styles",
                                                  L"Faulty Dim. Styles"};

// An unreadable table (negative count) adds nothing.
void AddCount(StatCount& row, int count) {
  if (count > 0) row.count += count;
}

}  // namespace

double ReportStatistics::ConformedPercent() const {
  // Each failed file is in exactly one of the three counters, so the unsigned difference cannot
  // drop below zero: 10 files with 1, 2 and 1 errors leave 6.
  const unsigned checked = files - standardMissingErrors - noBrandingErrors - otherErrors;
  return RunConformedPercent(checked, conformed, elements);
}

void FillReportStatistics(ReportStatistics& statistics, const std::vector<FileReportResult>& results) {
  statistics = ReportStatistics{};
  statistics.files = static_cast<unsigned>(results.size());
  for (const wchar_t* name : kGlobalSettingsRows) statistics.globalSettings.push_back(StatCount{name, 0});
  std::map<int, int> elementClasses;
  std::map<CString, int> acadClasses;
  for (const FileReportResult& result : results) {
    if (result.status == 3) {
      ++statistics.standardMissingErrors;
      continue;
    }
    if (result.status == 5) {
      ++statistics.noBrandingErrors;
      continue;
    }
    if (result.status != 0) {
      ++statistics.otherErrors;
      continue;
    }
    if (!result.layouts.empty()) {
      // Layers, line types and styles belong to the drawing, not to a layout, so the first
      // layout's counts stand for the file. Entities are added over all layouts.
      const LayoutResult& first = result.layouts.front();
      AddCount(statistics.globalSettings[0], first.faultyLayerCount);
      AddCount(statistics.globalSettings[1], first.faultyLinetypeCount);
      AddCount(statistics.globalSettings[2], first.faultyTextStyleCount);
      AddCount(statistics.globalSettings[3], first.faultyDimStyleCount);
      for (const LayoutResult& layout : result.layouts) {
        statistics.elements += layout.entityCount;
        statistics.conformed += static_cast<unsigned>(layout.conformingCount);
      }
    }
    for (const auto& [code, count] : result.ncadClassCounts) elementClasses[code] += count;
    for (const auto& [name, count] : result.acadClassCounts) acadClasses[name] += count;
  }
  for (const auto& [code, count] : elementClasses)
    statistics.elementClasses.push_back(StatCount{ElementClassName(code), count});
  // Unlike the element classes, which follow their codes, these rows are ordered by count.
  for (const CString& name : KeysOrderedByValue(acadClasses, false))
    statistics.acadClasses.push_back(StatCount{name, acadClasses[name]});
  for (const StatCount& row : statistics.globalSettings)
    statistics.globalSettingsErrors += static_cast<unsigned>(row.count);
}
