#include "autocad/reports/csvexport.h"

#include <exception>

#include "autocad/reports/reportexports.h"
#include "autocad/reports/reportviewer.h"
#include "autocad/scan/csvsummary.h"
#include "platform/cad/acedads.h"
#include "platform/mfc/afxstdio.h"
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
  try {
    const CString text = BuildResultsCsvText(viewer.reportSpec(), viewer.results());
    CStdioFile file;
    CFileException error;
    if (!file.Open(path.GetString(), CFile::modeCreate | CFile::modeWrite | CFile::typeText, &error)) {
      error.ReportError();
      return;
    }
    file.WriteString(text.GetString());
    file.Close();
  } catch (const CFileException& error) {
    error.ReportError();
    return;
  }
  ShellExecuteW(adsw_acadMainWnd(), L"open", path.GetString(), nullptr, nullptr, kShowNormal);
}
