#include "autocad/reports/csvexport.h"

#include <exception>

#include "autocad/reports/csvsummary.h"
#include "autocad/reports/reportexports.h"
#include "autocad/reports/reportviewer.h"
#include "platform/cad/acedads.h"
#include "platform/mfc/afxstdio.h"
#include "platform/win/process.h"

namespace {

constexpr int kShowNormal = 1;
constexpr int kStatusFileNotFound = 1, kStatusFileOpenError = 2;

void MakeSafe(CString& text) { text = SpreadsheetSafeText(text); }

void MakeSafe(std::vector<CString>& texts) {
  for (CString& text : texts) MakeSafe(text);
}

}  // namespace

CString SpreadsheetSafeText(const CString& text) {
  if (text.IsEmpty()) return text;
  switch (text[0]) {
    case L'=':
    case L'+':
    case L'-':
    case L'@':
    case L'\t':
    case L'\r': return L"'" + text;
    default: return text;
  }
}

CString BuildResultsCsvText(const CReportSpec& spec, const std::vector<FileReportResult>& results) {
  CReportSpec safeSpec = spec;
  MakeSafe(safeSpec.reportName);
  MakeSafe(safeSpec.summaryFile);
  MakeSafe(safeSpec.database);
  MakeSafe(safeSpec.featureTables);
  std::vector<FileReportResult> lines = results;
  for (FileReportResult& line : lines) {
    line.ComputeTotals();
    if (line.educationalVersion && line.status != kStatusFileNotFound && line.status != kStatusFileOpenError)
      line.filePath += L"(educational)";
    MakeSafe(line.filePath);
    MakeSafe(line.brandInfo.featureTables);
    for (CustomCommandResult& command : line.customCommands) {
      MakeSafe(command.name);
      MakeSafe(command.result);
    }
  }
  return BuildCsvSummaryText(safeSpec, lines);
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
