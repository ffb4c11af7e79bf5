/*
 * Holds the session's reports in one function-local static, built on first use; lookup and release
 * both go through it.
 */
#include "autocad/reports/blockattopenreports.h"

BlockAttOpenReports& OpenBlockAttReports() {
  static BlockAttOpenReports open;
  return open;
}

BlockAttReportSetting* GetCurrentBlockAttReport() {
  BlockAttOpenReports& open = OpenBlockAttReports();
  if (open.current < 0 || open.current >= static_cast<int>(open.reports.size())) return nullptr;
  // Points into the vector, so adding a report can leave it dangling; fetch it again afterwards.
  return &open.reports[static_cast<std::size_t>(open.current)];
}

void ReleaseBlockAttReports() { OpenBlockAttReports() = BlockAttOpenReports{}; }
