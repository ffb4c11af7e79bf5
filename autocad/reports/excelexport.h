// The report viewer's "Export to Excel": a new workbook with the summary sheet "Report Details"
// (report, output file, standard, feature tables, files, then the list of drawings that could
// not be checked) and one sheet per drawing that has layout results, carrying the sections that
// the export options (xlsexportoptions.h) switch on; a drawing that could not be checked has no
// sheet of its own. The workbook is saved under the chosen file
// and handed to the user in the spreadsheet application.
//
// Promises:
// - Every cell value is text, written as literal text (never a formula), one value block per
//   sheet; the failure list of the summary goes one 1 × 3 block per row after the auto-fit.
// - A sheet is named after its drawing (28 characters and "..." past 31); a name the
//   application refuses leaves the sheet's default name and the export goes on.
// - Each exported result gets its totals recomputed, and its feature summary and system-variable
//   checks put in the viewer's order, in place.
// - Failures: the application cannot be started: "Couldn't start Excel interface"; the save
//   fails: "Can not save file. Destination file is already in use." (the workbook stays unsaved
//   and is still shown); an automation failure: its own text; anything else "Error exporing
//   data !!!". After a failure the application is not shown.
// Main thread only.
#pragma once

#include <vector>

#include "autocad/reports/xlsexportoptions.h"
#include "autocad/scan/reportspec.h"
#include "autocad/scan/resultrecords.h"
#include "platform/mfc/afxstr.h"

class CReportViewer;

// Writes and saves the workbook (no dialog). True when it was saved and shown.
bool ExportResultsToExcel(const CReportSpec& spec, std::vector<FileReportResult>& results, const CString& outputFile,
                          const XlsExportOptions& options);
// The command: the options dialog, the closing of a window still showing the file, the export.
void ExportViewerToExcel(CReportViewer& viewer);
