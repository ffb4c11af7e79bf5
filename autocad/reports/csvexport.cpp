#include "autocad/reports/csvexport.h"

#include "autocad/common/commandfailure.h"
#include "autocad/reports/reportexports.h"
#include "autocad/reports/reportviewer.h"
#include "autocad/scan/csvsummary.h"
#include "autocad/scan/reporttextfile.h"
#include "platform/cad/acedads.h"
#include "platform/ui/msgbox.h"
#include "platform/win/process.h"

namespace {

constexpr int kShowNormal = 1;
constexpr int kStatusFileNotFound = 1, kStatusFileOpenError = 2;

}  // namespace

CString BuildResultsCsvText(const CReportSpec& spec, const std::vector<FileReportResult>& results) {
  std::vector<FileReportResult> lines = results;
  for (FileReportResult& line : lines) {
    line.ComputeTotals();
    if (line.educationalVersion && line.status != kStatusFileNotFound && line.status != kStatusFileOpenError)
      line.filePath += L"(educational)";
  }
  return BuildCsvSummaryText(spec, lines);
}

void ExportViewerToCsv(CReportViewer& viewer) {
  const CString path = ChooseExportFile(kReportViewerDialogData, L"ReportViewerDlg.WorkPath",
                                        L"CSV Summary Report File", L"csv", L"CReportViewer::OnIdRepViewerExport");
  if (path.IsEmpty()) return;
  CString error;
  if (!WriteReportTextFile(path, BuildResultsCsvText(viewer.reportSpec(), viewer.results()), L"CSV export", error)) {
    NoteCommandRefusalInBox(nullptr, error, MB_OK | MB_ICONERROR);
    return;
  }
  ShellExecuteW(adsw_acadMainWnd(), L"open", path.GetString(), nullptr, nullptr, kShowNormal);
}
