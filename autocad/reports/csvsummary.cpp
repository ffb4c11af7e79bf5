#include "autocad/reports/csvsummary.h"

#include <exception>

#include "autocad/reports/reporttextfile.h"
#include "autocad/reports/reportviewer.h"
#include "autocad/scan/resultlevels.h"
#include "autocad/scan/textreport.h"
#include "qvslib/src/base/filepaths.h"

namespace {

CString BrandField(const FileReportResult& result) {
  if (!result.branded) return CString();
  CString field = L"[" + result.brandInfo.dataSourceName + L"]";
  for (const CString& table : result.brandInfo.featureTables) field += table + L" ";
  return CsvField(field);
}

CString DrawingLine(const FileReportResult& result) {
  CString percent;
  percent.Format(L"%5.2f", result.conformancePercent);
  CString line;
  line.Format(L"%s, %d, %d, %d, %s,", CsvField(ShownPath(result.filePath)).GetString(), result.globalSettingsErrors,
              result.entityTotal, result.entityTotal - result.conformedTotal,
              result.FigureOrStatus(percent).GetString());
  line += BrandField(result);
  if (!result.customCommands.empty()) line += L",";
  for (const CustomCommandResult& command : result.customCommands) line += CsvField(command.result) + L",";
  return line + L"\n";
}

}  // namespace

CString BuildCsvSummaryText(const CReportSpec& spec, const std::vector<FileReportResult>& results) {
  CString text = L"Report," + CsvField(spec.reportName) + L"\n";
  text += L"Output file," + CsvField(ShownPath(spec.summaryFile)) + L"\n";
  text += L"Standard," + CsvField(spec.database) + L"\n";
  for (std::size_t i = 0; i < spec.featureTables.size(); ++i)
    text += (i == 0 ? CString(L"Feature tables") : CString()) + L"," + CsvField(spec.featureTables[i]) + L"\n";
  text += L"\n\n\n";
  text += L"File,Global Settings Errors,Total Entities,Total Errors,% Compliance,Branded with,";
  if (!results.empty())
    for (const CustomCommandResult& command : results.front().customCommands) text += CsvField(command.name) + L",";
  text += L"\n";
  for (const FileReportResult& result : results) text += DrawingLine(result);
  return text;
}

bool WriteCsvSummary(const CString& path, const CReportSpec& spec, const std::vector<FileReportResult>& results,
                     CString& error) {
  return WriteReportTextFile(path, BuildCsvSummaryText(spec, results), L"report summary", error);
}

CString FormatCertificationTotals(const std::vector<FileReportResult>& results) {
  try {
    const ReportTotals totals = ComputeReportTotals(results);
    const double average = totals.entities > 0 ? totals.conformed * 100.0 / totals.entities : 0.0;
    CString text;
    text.Format(L"Total checked : %d\r\nTotal conformed : %d\r\nNumber of files certified %d of %d\r\n"
                L"Number of layouts certified %d of %d\r\n\r\nAverage conformance to standard %5.f%%\r\n",
                totals.entities, totals.conformed, totals.certifiedFiles, totals.files, totals.certifiedLayouts,
                totals.layouts, average);
    return text;
  } catch (const std::exception&) {
    return CString();
  }
}

CString FormatCertificationTotals(const CReportViewer& viewer) { return FormatCertificationTotals(viewer.results()); }

void InstallCertificationTotalsCommand() {
  ReportViewerCommandHooks().certificationTotals = [](const CReportViewer& viewer) {
    return FormatCertificationTotals(viewer);
  };
}
