// The CSV summary of a report run, written after a report that runs without dialogs.
//
// It is built whole in memory and written in one piece through a text-mode file (each "\n" reaches
// the disk as CR LF; 8-bit text of the active code page). It holds the report's preamble (name,
// output file, standard, feature tables), three empty lines, a header line and one line per drawing
// in run order: path, global-settings errors, entities, element errors and the conformance percent
// (cut to two decimals, never rounded up to a level not reached) as "%s, %d, %d, %d, %5.2f,",
// then the drawing's brand ("[data source]" and each table followed by a blank) when its own
// branding was used, then its custom-command results. Texts from drawings and the standard are
// CSV fields: a text holding a comma, a quote or a line end is quoted (quotes doubled), so no name
// shifts the columns. The header names the custom commands of the first drawing that has results
// of them (a drawing the run could not read has none).
#pragma once

#include <vector>

#include "autocad/scan/reportspec.h"
#include "autocad/scan/resultrecords.h"
#include "platform/mfc/afxstr.h"

// The whole CSV text, with "\n" line ends.
CString BuildCsvSummaryText(const CReportSpec& spec, const std::vector<FileReportResult>& results);
// Writes the text to `path` with CR LF line ends, whole or not at all (a failed write leaves the
// previous file, or none). False with `error` naming the file and the cause when it failed.
bool WriteCsvSummary(const CString& path, const CReportSpec& spec, const std::vector<FileReportResult>& results,
                     CString& error);
