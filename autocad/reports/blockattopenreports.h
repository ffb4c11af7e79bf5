// The block attribute reports open in this session: every report created or opened in the
// settings dialog since the plug-in was loaded, and which of them is current. The list outlives
// the dialog, so a dialog opened later lists the same reports and the current one stays
// current. Entries are never removed while the plug-in is loaded; ReleaseBlockAttReports, at
// unload, empties the list and clears the current index. Main thread only.
#pragma once

#include <vector>

#include "autocad/reports/blockattrecords.h"

struct BlockAttOpenReports {
  std::vector<BlockAttReportSetting> reports;
  int current = -1;  // index into reports; -1 when no report is current
};

// The session's one list.
BlockAttOpenReports& OpenBlockAttReports();
// The current entry, edited in place by the settings dialog; null when the index is -1 or not
// below the list's length.
BlockAttReportSetting* GetCurrentBlockAttReport();
void ReleaseBlockAttReports();
