// Layout certification of report runs: members of CReportRunner (reportrunner.h).
#include <ctime>
#include <exception>
#include <optional>

#include "autocad/common/acadgfxdocs.h"
#include "autocad/common/acadgfxlayouts.h"
#include "autocad/main/configvalues.h"
#include "autocad/main/dbconnectioninfo.h"
#include "autocad/main/pluginstate.h"
#include "autocad/scan/certifyquickcheck.h"
#include "autocad/scan/layoutcertifyservices.h"
#include "autocad/scan/reportrunner.h"
#include "autocad/standards/standardsshared.h"
#include "platform/cad/dbents.h"

namespace {

// These texts are the outcomes stored in BatchCertifyInfo::status. WithdrawCertifications
// recognises certified layouts by comparing with kCertified, so CertifyLayout has to store exactly
// that text.
constexpr wchar_t kCertified[] = L"CERTIFIED";
constexpr wchar_t kGlobalSettingsErrors[] = L"ERRORS IN GLOBAL SETTINGS";
constexpr wchar_t kLayoutErrors[] = L"ERRORS FOUND IN LAYOUT";
constexpr wchar_t kLevelTooLow[] = L"CONFORMANCE LEVEL TOO LOW";
constexpr wchar_t kCertificationError[] = L"ERROR DURING CERTIFICATION";
constexpr wchar_t kMissingMarker[] = L"MISSING MARKER CELL";

std::uint64_t Now() { return static_cast<std::uint64_t>(std::time(nullptr)); }

// Whether a marker of the table sits in the layout of that name.
bool HasMarkerIn(const std::map<AcDbObjectId, std::vector<CString>>& markers, const CString& layoutName) {
  // The second text of a marker's entry is compared as its layout name; an entry with fewer than
  // two texts cannot match.
  for (const auto& [id, texts] : markers)
    if (texts.size() > 1 && texts[1].CompareNoCase(layoutName) == 0) return true;
  return false;
}

}  // namespace

// A layout with a marker goes on to CertifyLayout, whose return value is not needed here because
// the outcome is in the recorded info. A layout without one gets an entry too, so that the batch
// result shows why it was not certified.
void CReportRunner::CertifyOrRecordMissingMarker(AcDbDatabase* database, FileReportResult& result,
                                                 LayoutResult& layout,
                                                 const std::map<AcDbObjectId, std::vector<CString>>& markers) {
  if (HasMarkerIn(markers, layout.name)) {
    CertifyLayout(database, layout, result.batchCertifyInfos);
    return;
  }
  const DrawingStandard standard = GetDrawingStandard(database);
  BatchCertifyInfo info;
  info.status = kMissingMarker;
  info.fileName = result.filePath;
  info.layoutName = layout.name;
  if (connection != nullptr) info.userName = connection->userName.c_str();
  info.actionTime = Now();
  info.previousWatermarks = static_cast<int>(layout.watermarks.size());
  info.dataSource = standard.dataSource;
  info.dataTables = standard.featureTables;
  result.batchCertifyInfos[layout.name] = info;
}

// Decides whether the layout qualifies, tries to place the certificate and records the outcome
// under the layout's name, replacing an earlier entry. True means that a watermark was placed. A
// border-sheet drawing returns false without an entry, which differs from a refused layout, whose
// entry carries the reason.
bool CReportRunner::CertifyLayout(AcDbDatabase* database, LayoutResult& layout,
                                  std::map<CString, BatchCertifyInfo>& infos) {
  try {
    if (IsBorderSheetDrawing(database)) return false;
    const DrawingStandard standard = GetDrawingStandard(database);
    BatchCertifyInfo info;
    info.fileName = AcadGfxGetDatabaseFileName(database);
    info.layoutName = layout.name;
    if (connection != nullptr) info.userName = connection->userName.c_str();
    info.actionTime = Now();
    // Multileader styles are not counted: they never block a certification.
    info.globalSettingsErrors = layout.faultyLayerCount + layout.faultyLinetypeCount + layout.faultyTextStyleCount +
                                layout.faultyDimStyleCount;
    info.layoutErrors = static_cast<int>(layout.elementErrors.size());
    info.dataSource = standard.dataSource;
    info.dataTables = standard.featureTables;
    // The share of conforming entities: 45 of 50 gives 0.9. The cast keeps the division from being
    // done in integers, and a layout without entities counts as fully conforming instead of
    // dividing by zero.
    const double ratio =
        layout.entityCount < 1 ? 1.0 : static_cast<double>(layout.conformingCount) / layout.entityCount;

    bool certify = false;
    const std::wstring& levelsText = nw::plugin::Plugin().settings.certificationLevelsText;
    // With no levels configured a layout must be free of both global and element errors; the ratio
    // is recorded but decides nothing.
    if (levelsText.empty()) {
      info.certifyLevel = 1.0;
      info.conformanceLevel = ratio;
      if (info.globalSettingsErrors > 0)
        info.status = kGlobalSettingsErrors;
      else if (info.layoutErrors > 0)
        info.status = kLayoutErrors;
      else
        certify = true;
    } else if (info.globalSettingsErrors > 0) {
      // Global errors refuse the layout before any level is looked at, so neither the level nor
      // the ratio is recorded in this case.
      info.status = kGlobalSettingsErrors;
    } else if (const auto levels = nw::plugin::ParseCertificationLevels(levelsText); levels && !levels->empty()) {
      // Levels are percentages and only the first one counts: 95 becomes 0.95, to be compared with
      // the ratio. Element errors do not refuse the layout by themselves in this branch.
      info.certifyLevel = levels->front() / 100.0;
      info.conformanceLevel = ratio;
      if (nw::plugin::ReachesCertificationLevel(ratio, info.certifyLevel))
        certify = true;
      else
        info.status = kLevelTooLow;
    }

    bool certified = false;
    if (certify) {
      // Failure is assumed until the certificate is placed, so this status remains when the layout
      // has no block, no certifySpace service is set or the service returns nothing.
      info.status = kCertificationError;
      watermarkDataContainer data;
      data.layout = layout.name;
      data.datasource = standard.dataSource;
      data.datatable = nw::plugin::FormatCheckedTables(standard.featureTables);
      data.checked = layout.entityCount;
      // Counts entities that do not conform, 5 for 45 of 50, and so may differ from
      // info.layoutErrors, which counts error records.
      data.errors = layout.entityCount - layout.conformingCount;
      data.timestamp = static_cast<std::int64_t>(Now());
      const auto blocks = AcadGfxGetLayoutBlockIds(database);
      const auto block = blocks.find(layout.name);
      const auto& certifySpace = GetLayoutCertifyServices().certifySpace;
      if (block != blocks.end() && certifySpace) {
        if (std::optional<WatermarkRecord> placed = certifySpace(database, block->second, data)) {
          // Appended at the end because WithdrawCertifications removes the last watermark to undo
          // this step.
          layout.watermarks.push_back(*placed);
          info.status = kCertified;
          certified = true;
        }
      }
    }
    infos[layout.name] = info;
    return certified;
  } catch (const std::exception&) {
    // An exception before the entry is stored leaves `infos` without a new outcome for this
    // layout.
    return false;
  }
}

// Takes back the certificates recorded as placed in this result. It must run before anything else
// is appended to a layout's watermarks, since it removes the last one without looking at it.
void CReportRunner::WithdrawCertifications(FileReportResult& result) {
  for (LayoutResult& layout : result.layouts) {
    const auto info = result.batchCertifyInfos.find(layout.name);
    if (info == result.batchCertifyInfos.end() || info->second.status.CompareNoCase(kCertified) != 0) continue;
    // Changing the status also guards against a second call, which then skips the layout and does
    // not remove an older watermark.
    info->second.status = kCertificationError;
    // The certificate was the last watermark the layout gained.
    if (!layout.watermarks.empty()) layout.watermarks.pop_back();
  }
}
