// Certification of one drawing of a batch run: a fresh scan of the saved drawing with the job's
// specification, then a watermark on every layout that meets the thresholds.
#include <ctime>
#include <exception>
#include <vector>

#include "autocad/batch/batchconformjob.h"
#include "autocad/batch/batchdrawing.h"
#include "autocad/branding/certconformance.h"
#include "autocad/branding/certify.h"
#include "autocad/branding/markercells.h"
#include "autocad/common/acadgfxlayouts.h"
#include "autocad/common/acadgfxsupport.h"
#include "autocad/main/pluginstate.h"
#include "autocad/scan/certifyquickcheck.h"
#include "autocad/scan/reportrunner.h"
#include "autocad/scan/watermarkdata.h"
#include "autocad/standards/standardsshared.h"
#include "platform/cad/acdocman.h"
#include "platform/ui/msgbox.h"
#include "qvslib/src/base/filepaths.h"

namespace {

constexpr wchar_t kBelowThresholds[] = L"below the certification thresholds";
constexpr wchar_t kNoMarkerCell[] = L"no marker cell";
constexpr wchar_t kCertificationFailed[] = L"certification failed";
constexpr wchar_t kNotOpened[] = L"drawing not opened";
constexpr wchar_t kNotSaved[] = L"not saved";

// "A v1.2, B v3.0": the certificate names the job's tables with their stored versions, as a
// certification by hand does.
CString CertifiedTablesText(const BatchConformJob& job) {
  std::vector<CString> names;
  for (const auto& [name, table] : job.tables) names.push_back(name);
  return nw::plugin::FormatCheckedTables(names);
}

// Why a drawing whose layouts were all tried got no watermark: none met the thresholds, one that
// met them had a place (a free marker cell or the user's own watermark, as certification chooses
// it) and still failed, or none of them had a place. The working database is the drawing's.
CString WhyNoLayoutCertified(const std::vector<CString>& names, const std::vector<AcDbObjectId>& blockIds,
                             const FileReportResult& result) {
  bool anyMet = false;
  for (std::size_t i = 0; i < names.size() && i < blockIds.size(); ++i) {
    if (!result.MeetsCertificationThresholds(names[i])) continue;
    anyMet = true;
    if (FindMarkerCellSilent(blockIds[i]).statusText.Left(5) != L"Error") return kCertificationFailed;
  }
  return anyMet ? kNoMarkerCell : kBelowThresholds;
}

int CertifyLayouts(const BatchConformJob& job, AcDbDatabase* database, const FileReportResult& result, CString& whyNone) {
  int certified = 0;
  std::vector<CString> names;
  try {
    std::vector<AcDbObjectId> layoutIds;
    std::vector<AcDbObjectId> blockIds;
    AcadGfxGetLayoutLists(database, layoutIds, names, blockIds);
    for (std::size_t i = 0; i < names.size() && i < blockIds.size(); ++i) {
      if (!result.MeetsCertificationThresholds(names[i])) continue;
      watermarkDataContainer data;
      data.datasource = job.dataSource;
      data.datatable = CertifiedTablesText(job);
      data.checked = result.CountChecks(names[i]);
      data.errors = result.CountFailedChecks(names[i]);
      data.conformancelevel = result.GetConformanceLevel(names[i]);
      data.certlevel = GetRequiredCertificationPercent() / 100.0;
      data.timestamp = static_cast<std::int64_t>(std::time(nullptr));
      if (CertifyDrawingSilent(database, blockIds[i], &data)) ++certified;
    }
    if (certified == 0) whyNone = WhyNoLayoutCertified(names, blockIds, result);
  } catch (const std::exception&) {
    // The layouts certified so far stay counted; the drawing is still saved by the caller.
    if (certified == 0) whyNone = kCertificationFailed;
  }
  return certified;
}

}  // namespace

int CertifyBatchFile(BatchConformJob& job, const CString& path, CString& whyNone) {
  whyNone.Empty();
  if (IsBorderSheetFile(path)) {
    whyNone = L"listed border sheet";
    return 0;
  }

  CReportSpec spec = job;
  auto entry = FindCollectingReportFile(spec.files, path);
  // A run over the current drawing names it "CURRENTDWG", not by its path.
  if (const AcApDocument* current = acDocManager->curDocument();
      entry == spec.files.end() && current != nullptr && NameSameFile(path, current->fileName()))
    entry = spec.files.find(L"CURRENTDWG");
  if (entry == spec.files.end()) {
    MessageBoxW(nullptr, L"Error code 274.", L"Normwright", MB_OK);
    whyNone = L"Error code 274.";
    return 0;
  }
  // The scan is of this drawing alone: a pattern that found it would find its neighbours too.
  ReportFileMap single;
  single.emplace(IsWildcardPattern(entry->first) ? path : entry->first, entry->second);
  spec.files = std::move(single);
  spec.summaryFile.Empty();
  spec.reportName = L"temp";

  CReportRunner runner;
  runner.spec = &spec;
  runner.connection = &nw::plugin::Plugin().connection;
  runner.ignoreBranding = 1;
  runner.Run();
  if (runner.results.size() != 1) {
    MessageBoxW(nullptr, L"Error code 275.", L"Normwright", MB_OK);
    whyNone = L"Error code 275.";
    return 0;
  }

  DrawingForWrite drawing;
  if (!drawing.Open(path)) {
    whyNone = kNotOpened;
    return 0;
  }
  int certified = 0;
  {
    const acadgfx::WorkingDatabaseSwitch working(drawing.database());
    certified = CertifyLayouts(job, drawing.database(), runner.results.front(), whyNone);
  }
  // A drawing that met the thresholds and had its place, yet got no watermark, was not done as
  // asked; one below the thresholds or without a place is simply not certified.
  if (certified == 0 && whyNone == kCertificationFailed) job.log += L"Can not certify drawing :" + path + L".\r\n";
  // Watermarks that never reached the file certify nothing, and the run did not do what it
  // was asked: the log says which drawing and why.
  if (bool saved = false; SaveBatchDrawing(job, drawing, path, saved) != Acad::eOk && certified > 0) {
    certified = 0;
    whyNone = kNotSaved;
    const CString why(drawing.database()->nwLastError().c_str());
    job.log += L"Can not save certified drawing " + path + (why.IsEmpty() ? CString() : L" (" + why + L")") + L".\r\n";
  }
  drawing.Finish();
  return certified;
}
