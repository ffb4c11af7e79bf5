// The certification totals shown after a batch certification: how many elements were checked
// and conformed, how many drawings and layouts were certified, and the average conformance.
#pragma once

#include <vector>

#include "autocad/scan/resultrecords.h"
#include "platform/mfc/afxstr.h"

class CReportViewer;

// "Total checked : n\r\nTotal conformed : n\r\nNumber of files certified a of b\r\n
// Number of layouts certified c of d\r\n\r\nAverage conformance to standard   nn%\r\n", from
// ComputeReportTotals; the average is the run's figure (RunConformedPercent over the checked
// drawings, as the overall statistics give it) cut to a whole number (never shown above the
// level reached) in five characters.
// Empty text when anything fails.
CString FormatCertificationTotals(const std::vector<FileReportResult>& results);
CString FormatCertificationTotals(const CReportViewer& viewer);
// Makes FormatCertificationTotals the summary of the viewer's batch-certification command.
void InstallCertificationTotalsCommand();
