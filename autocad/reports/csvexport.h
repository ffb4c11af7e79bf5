// The report viewer's "Export to CSV": a comma-separated summary of the loaded results, one line
// per drawing (csvsummary.h gives the layout), opened afterwards with the shell.
//
// Drawings of an educational version that were checked carry "(educational)" after their path.
// Texts from drawings and the standard are CSV fields (textreport.h: quoted when they hold a
// comma, a quote or a line end, and with a leading apostrophe where a spreadsheet would take them
// for a formula), so opening the file never runs a formula from a drawing.
#pragma once

#include <vector>

#include "autocad/scan/reportspec.h"
#include "autocad/scan/resultrecords.h"
#include "platform/mfc/afxstr.h"

class CReportViewer;

// The whole text ("\n" line ends) of the viewer's CSV export.
CString BuildResultsCsvText(const CReportSpec& spec, const std::vector<FileReportResult>& results);
// Asks for the file (title "CSV Summary Report File"), writes it and opens it; Cancel does
// nothing, a file that cannot be created shows the framework's file-error message.
void ExportViewerToCsv(CReportViewer& viewer);
