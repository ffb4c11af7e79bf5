/*
 * Turns the records of a report run into one comma-separated text and hands it to the report file
 * writer. The preamble and the column names come first, then one line per drawing in the order of
 * the results. Names, paths and command results pass through CsvField before they are joined by
 * commas, which keeps the columns in place.
 */
#include "autocad/scan/csvsummary.h"

#include <algorithm>

#include "autocad/scan/reporttextfile.h"
#include "autocad/scan/textreport.h"
#include "qvslib/src/base/filepaths.h"
#include "qvslib/src/base/numbers.h"

namespace {

// Quoting comes after joining, so a comma in one table name quotes the whole cell. Source S with
// tables A and B gives "[S]A B ".
CString BrandField(const FileReportResult& result) {
  if (!result.branded) return CString();
  CString field = L"[" + result.brandInfo.dataSourceName + L"]";
  for (const CString& table : result.brandInfo.featureTables) field += table + L" ";
  return CsvField(field);
}

CString DrawingLine(const FileReportResult& result) {
  CString percent;
  // Cut, not rounded: a drawing short of 100 % never shows 100.00.
  percent.Format(L"%5.2f", RoundDownToDecimals(result.conformancePercent, 2));
  CString line;
  line.Format(L"%s, %d, %d, %d, %s,", CsvField(ShownPath(result.filePath)).GetString(), result.globalSettingsErrors,
              result.entityTotal, result.entityTotal - result.conformedTotal,
              result.FigureOrStatus(percent).GetString());
  line += BrandField(result);
  // The comma that closes the brand cell is written only when results follow; each result then
  // brings its own.
  if (!result.customCommands.empty()) line += L",";
  for (const CustomCommandResult& command : result.customCommands) line += CsvField(command.result) + L",";
  return line + L"\n";
}

}  // namespace

CString BuildCsvSummaryText(const CReportSpec& spec, const std::vector<FileReportResult>& results) {
  CString text = L"Report," + CsvField(spec.reportName) + L"\n";
  text += L"Output file," + CsvField(ShownPath(spec.summaryFile)) + L"\n";
  text += L"Standard," + CsvField(spec.database) + L"\n";
  // Only the first table's row carries the label; later rows start with an empty cell, which keeps
  // the names in the second column.
  for (std::size_t i = 0; i < spec.featureTables.size(); ++i)
    text += (i == 0 ? CString(L"Feature tables") : CString()) + L"," + CsvField(spec.featureTables[i]) + L"\n";
  text += L"\n\n\n";
  text += L"File,Global Settings Errors,Total Entities,Total Errors,% Compliance,Branded with,";
  // Every drawing the run read has the same commands; one it could not read has none, so the
  // names come from the first drawing that has any.
  const auto named = std::find_if(results.begin(), results.end(),
                                  [](const FileReportResult& result) { return !result.customCommands.empty(); });
  if (named != results.end())
    for (const CustomCommandResult& command : named->customCommands) text += CsvField(command.name) + L",";
  text += L"\n";
  for (const FileReportResult& result : results) text += DrawingLine(result);
  return text;
}

bool WriteCsvSummary(const CString& path, const CReportSpec& spec, const std::vector<FileReportResult>& results,
                     CString& error) {
  return WriteReportTextFile(path, BuildCsvSummaryText(spec, results), L"report summary", error);
}
