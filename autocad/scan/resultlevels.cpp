/*
 * Adds the layout records of a drawing up into totals, and turns item and failure counts into a
 * certification level and a pass or fail. ComputeTotals stores its figures in the record, while
 * the Count methods work theirs out from the layouts and custom commands at each call.
 * GetConformanceLevel pools the families that are switched on into one fraction, whereas
 * MeetsCertificationThresholds tests each family by itself. Both read the same process-wide
 * thresholds, so a change there alters every later answer. The functions at the end work over a
 * list of such records.
 */
#include "autocad/scan/resultlevels.h"

#include <array>

#include "autocad/scan/customcommands.h"
#include "qvslib/src/base/filepaths.h"

namespace {

const CString kModelLayout = L"Model";

// The model space counts whatever layout is asked for, and once only when "Model" itself is asked
// for. With Model 100, A 20 and B 30 entities, "A" gives 120, an empty name 150.
bool CountsForLayout(const LayoutResult& layout, const CString& layoutName) {
  return layoutName.IsEmpty() || layout.name.CompareNoCase(kModelLayout) == 0 ||
         layout.name.CompareNoCase(layoutName) == 0;
}

// The five tables of a layout: (faulty count, item count).
std::array<std::pair<int, int>, 5> Tables(const LayoutResult& layout) {
  return {{{layout.faultyLayerCount, layout.layerCount},
           {layout.faultyLinetypeCount, layout.linetypeCount},
           {layout.faultyTextStyleCount, layout.textStyleCount},
           {layout.faultyDimStyleCount, layout.dimStyleCount},
           {layout.faultyMleaderStyleCount, layout.mleaderStyleCount}}};
}

// Turns the -1 of an unreadable table into 0, so that it cannot lower a sum: -1, 2, 0 and 1 add up
// to 3, not 2.
int Readable(int faultyCount) { return faultyCount < 0 ? 0 : faultyCount; }

// Whether `percent` of the family's items pass: a threshold of 0 or no items always passes.
bool MeetsThreshold(int threshold, int items, int failed) {
  // Leaving here on no items also keeps the division below from dividing by zero.
  if (threshold <= 0 || items <= 0) return true;
  // The percentage is not rounded: 3 failures in 200 items give 98.5, which passes a threshold of
  // 98 and fails one of 99.
  const double percent = (items - failed) * 100.0 / items;
  return !(threshold > percent);
}

}  // namespace

CertificationThresholds& GetCertificationThresholds() {
  // Built on the first call and handed out by reference, so what one caller writes is what all
  // later callers read.
  static CertificationThresholds thresholds;
  return thresholds;
}

void FileReportResult::ComputeTotals() {
  // The sums below are built with +=, so everything is set back first; a second call on the same
  // record then gives the same totals instead of doubled ones.
  faultyLayers = faultyLinetypes = faultyTextStyles = faultyDimStyles = 0;
  globalSettingsErrors = failedCustomCommands = 0;
  entityTotal = conformedTotal = 0;
  statusCopy = 0;
  conforming = false;
  unreadableTables = false;
  unsupportedClassCounts.clear();
  layoutCount = static_cast<int>(layouts.size());
  // Stands for a drawing without layouts or without entities, where nothing can fail.
  conformancePercent = 100.0;
  if (!layouts.empty()) {
    // The symbol tables belong to the drawing, not to a layout, so their counts are taken from the
    // first layout only; summing over layouts would count them again.
    const LayoutResult& first = layouts.front();
    // These copies keep the -1 of an unreadable table; only the sum further down goes through
    // Readable.
    faultyLayers = first.faultyLayerCount;
    faultyLinetypes = first.faultyLinetypeCount;
    faultyTextStyles = first.faultyTextStyleCount;
    faultyDimStyles = first.faultyDimStyleCount;
    unreadableTables = HasUnreadableTables();
    globalSettingsErrors = Readable(faultyLayers) + Readable(faultyLinetypes) + Readable(faultyTextStyles) +
                           Readable(faultyDimStyles);
    for (const LayoutResult& layout : layouts) {
      entityTotal += layout.entityCount;
      conformedTotal += layout.conformingCount;
      for (const auto& [cls, count] : layout.unsupportedClasses) unsupportedClassCounts[cls] += count;
    }
    if (entityTotal > 0) conformancePercent = conformedTotal * 100.0 / entityTotal;
  }
  fileNameOk = fileNameViolation.IsEmpty();
  failedCustomCommands = CountFailedCustomCommands();
  customCommandCount = CountCustomCommands();
  // Compares the whole numbers and not the percentage, so a single failure among a million
  // entities is enough to clear the flag. Unreadable tables need their own test because they add
  // nothing to globalSettingsErrors.
  conforming = conformedTotal == entityTotal && globalSettingsErrors == 0 && !unreadableTables &&
               failedCustomCommands == 0 && fileNameOk;
}

int FileReportResult::CountCustomCommands() const { return static_cast<int>(customCommands.size()); }

int FileReportResult::CountFailedCustomCommands() const {
  int failed = 0;
  for (const CustomCommandResult& command : customCommands)
    if (IsFailedCustomCommandResult(command.result)) ++failed;
  return failed;
}

int FileReportResult::CountLayoutEntities(const CString& layoutName) const {
  int count = 0;
  for (const LayoutResult& layout : layouts)
    if (CountsForLayout(layout, layoutName)) count += layout.entityCount;
  return count;
}

int FileReportResult::CountLayoutFailedEntities(const CString& layoutName) const {
  int count = 0;
  for (const LayoutResult& layout : layouts)
    if (CountsForLayout(layout, layoutName)) count += layout.entityCount - layout.conformingCount;
  return count;
}

// An unreadable table gives neither items here nor faults in CountFaultyGlobalSettingsItems, so
// the two stay comparable: layers (2, 40) and linetypes (-1, 7) give 40 items and 2 faults.
int FileReportResult::CountGlobalSettingsItems() const {
  if (layouts.empty()) return 0;
  int items = 0;
  for (const auto& [faulty, count] : Tables(layouts.front()))
    if (faulty >= 0) items += count;
  return items;
}

int FileReportResult::CountFaultyGlobalSettingsItems() const {
  if (layouts.empty()) return 0;
  int faultyItems = 0;
  for (const auto& [faulty, count] : Tables(layouts.front())) faultyItems += Readable(faulty);
  return faultyItems;
}

bool FileReportResult::HasUnreadableTables() const {
  if (layouts.empty()) return false;
  for (const auto& [faulty, count] : Tables(layouts.front()))
    if (faulty < 0) return true;
  return false;
}

// Must switch families on and off by the same conditions as CountFailedChecks, or
// GetConformanceLevel would set failures against items that were never counted.
int FileReportResult::CountChecks(const CString& layoutName) const {
  const CertificationThresholds& thresholds = GetCertificationThresholds();
  int checks = 0;
  if (thresholds.entities > 0) checks += CountLayoutEntities(layoutName);
  if (thresholds.settings > 0) checks += CountGlobalSettingsItems();
  if (thresholds.customCommands > 0) checks += CountCustomCommands();
  return checks;
}

int FileReportResult::CountFailedChecks(const CString& layoutName) const {
  const CertificationThresholds& thresholds = GetCertificationThresholds();
  int failed = 0;
  if (thresholds.entities > 0) failed += CountLayoutFailedEntities(layoutName);
  if (thresholds.settings > 0) failed += CountFaultyGlobalSettingsItems();
  if (thresholds.customCommands > 0) failed += CountFailedCustomCommands();
  return failed;
}

double FileReportResult::GetConformanceLevel(const CString& layoutName) const {
  const int checks = CountChecks(layoutName);
  // With every family off or empty there is nothing to divide by, and the level is full.
  if (checks == 0) return 1.0;
  // With entities and settings on, 90 entities of which 4 fail and 10 table items of which 1 is
  // faulty give (100 - 5) / 100 = 0.95.
  return static_cast<double>(checks - CountFailedChecks(layoutName)) / checks;
}

bool FileReportResult::MeetsCertificationThresholds(const CString& layoutName) const {
  const CertificationThresholds& thresholds = GetCertificationThresholds();
  // Has to come before the percentages: unreadable tables drop out of both settings counts, so the
  // remaining tables, or none at all, could still reach the threshold.
  if (thresholds.settings > 0 && HasUnreadableTables()) return false;
  return MeetsThreshold(thresholds.settings, CountGlobalSettingsItems(), CountFaultyGlobalSettingsItems()) &&
         MeetsThreshold(thresholds.customCommands, CountCustomCommands(), CountFailedCustomCommands()) &&
         MeetsThreshold(thresholds.entities, CountLayoutEntities(layoutName), CountLayoutFailedEntities(layoutName));
}

int FileReportResult::CountCertifiedLayouts() const {
  int certified = 0;
  for (const auto& [layoutName, info] : batchCertifyInfos)
    if (info.status.CompareNoCase(L"CERTIFIED") == 0) ++certified;
  return certified;
}

ReportTotals ComputeReportTotals(const std::vector<FileReportResult>& results) {
  ReportTotals totals;
  for (const FileReportResult& file : results) {
    ++totals.files;
    if (file.status == 0) ++totals.checkedFiles;
    for (const LayoutResult& layout : file.layouts) {
      ++totals.layouts;
      totals.entities += layout.entityCount;
      totals.conformed += layout.conformingCount;
    }
    const int certified = file.CountCertifiedLayouts();
    totals.certifiedLayouts += certified;
    if (certified > 0) ++totals.certifiedFiles;
  }
  return totals;
}

std::vector<BatchCertifyFileResults> CollectBatchCertifyResults(const std::vector<FileReportResult>& results) {
  std::vector<BatchCertifyFileResults> collected;
  for (const FileReportResult& file : results)
    if (!file.batchCertifyInfos.empty()) collected.push_back({file.filePath, file.batchCertifyInfos});
  return collected;
}

int CountFileEntities(const std::vector<FileReportResult>& results, const CString& filePath, const CString& layoutName) {
  for (const FileReportResult& file : results) {
    if (!NameSameFile(file.filePath, filePath)) continue;
    // A stored total, not a fresh sum: it is right only once entityTotal has been filled, as
    // ComputeTotals does.
    if (layoutName.IsEmpty()) return file.entityTotal;
    // A file that matches but lacks the layout does not end the search; a later record of the same
    // drawing may have it.
    if (const LayoutResult* layout = file.FindLayout(layoutName)) return layout->entityCount;
  }
  return 0;
}
