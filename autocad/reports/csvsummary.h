// Two plain-text summaries of a report run: the CSV summary written after a report that runs
// without dialogs, and the certification totals shown after a batch certification.
//
// The CSV summary is built whole in memory and written in one piece through a text-mode file
// (each "\n" reaches the disk as CR LF; 8-bit text of the active code page). It holds the
// report's preamble (name, output file, standard, feature tables), three empty lines, a header
// line and one line per drawing in run order: path, global-settings errors, entities, element
// errors and the conformance percent as "%s, %d, %d, %d, %5.2f,", then the drawing's brand
// ("[data source]" and each table followed by a blank) when its own branding was used, then its
// custom-command results. Texts from drawings and the standard are CSV fields: a text holding a
// comma, a quote or a line end is quoted (quotes doubled), so no name shifts the columns. The
// header names the first drawing's custom commands only.
#pragma once

#include <vector>

#include "autocad/scan/reportspec.h"
#include "autocad/scan/resultrecords.h"
#include "platform/mfc/afxstr.h"

class CReportViewer;

// The whole CSV text, with "\n" line ends.
CString BuildCsvSummaryText(const CReportSpec& spec, const std::vector<FileReportResult>& results);
// Writes the text to `path` with CR LF line ends, whole or not at all (a failed write leaves the
// previous file, or none). False with `error` naming the file and the cause when it failed.
bool WriteCsvSummary(const CString& path, const CReportSpec& spec, const std::vector<FileReportResult>& results,
                     CString& error);

// "Total checked : n\r\nTotal conformed : n\r\nNumber of files certified a of b\r\n
// Number of layouts certified c of d\r\n\r\nAverage conformance to standard   nn%\r\n", from
// ComputeReportTotals; the average is conformed * 100 / checked (0 when nothing was checked)
// rounded to a whole number in five characters. Empty text when anything fails.
CString FormatCertificationTotals(const std::vector<FileReportResult>& results);
CString FormatCertificationTotals(const CReportViewer& viewer);
// Makes FormatCertificationTotals the summary of the viewer's batch-certification command.
void InstallCertificationTotalsCommand();
