// The comma-separated text report of QVSSIMPLEREPORT: a summary block with one row per drawing
// and a total row, then one block per drawing with its global-settings counts, an overview of
// its layouts and the details of every layout.
//
// The file is written in text mode ("\n" stored as CR LF; rows of the error lists end with a
// lone CR) in the 8-bit "ANSI" encoding, anew on every run and whole or not at all: a run that
// cannot write it keeps the previous file. Text fields are quoted as
// RFC 4180 says when they hold a comma, a double quote or a line break, so every row keeps its
// columns; commas in error descriptions are also turned into two spaces. A symbol table that
// could not be read shows "unreadable" for its count. The entities set aside as unsupported
// (counted as conforming) are listed per layout with their classes and counts. Percentages are
// cut to two decimals, never rounded up to a level not reached.
#pragma once

#include <vector>

#include "autocad/scan/reportspec.h"
#include "autocad/scan/resultrecords.h"

// Writes the whole report to spec.summaryFile. When it cannot be written, a box titled
// "Normwright" says "Can't open output file '<path>'\nIt may be open or write protected.", the
// result is false and `error` names the file and the cause.
bool WriteTextSummaryReport(const CReportSpec& spec, const std::vector<FileReportResult>& results, CString& error);
// "Not Branded", or "Branded" + data source + " " + "[table]" for each feature table.
CString BrandingSummaryText(const FileReportResult& result);
// "No Watermark", or the last record's state: "Watermark Valid" (0), "Watermark Invalid" (1-3),
// "Unknown Status:<n>".
CString LayoutWatermarkStatusText(const std::vector<WatermarkRecord>& watermarks);
// The text with a leading apostrophe when a spreadsheet would read it as a formula (it begins
// with "=", "+", "-", "@", a tab or a carriage return), so that opening a report never runs a
// formula from a drawing or a standard. Every report cell that holds such a text takes it; a
// workbook keeps the apostrophe as the cell's prefix, not as part of its text, as Excel does.
CString SpreadsheetSafeText(const CString& text);
// The same for a workbook cell, where a leading apostrophe is the cell's prefix and not its
// text: a text that begins with one gets another, so the cell shows it as it stands.
CString WorkbookCellText(const CString& text);
// A CSV field: the spreadsheet-safe text, or it in double quotes (quotes doubled) when it needs
// them.
CString CsvField(const CString& text);
