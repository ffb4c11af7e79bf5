#include "autocad/reports/certificationtotals.h"

#include <exception>

#include "autocad/reports/reportviewer.h"
#include "autocad/scan/resultlevels.h"
#include "autocad/scan/resultrecords.h"
#include "qvslib/src/base/numbers.h"

CString FormatCertificationTotals(const std::vector<FileReportResult>& results) {
  try {
    const ReportTotals totals = ComputeReportTotals(results);
    // Cut, not rounded: 999 of 1,000 is no 100 %.
    const double average =
        RoundDownToDecimals(RunConformedPercent(totals.checkedFiles, totals.conformed, totals.entities), 0);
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
