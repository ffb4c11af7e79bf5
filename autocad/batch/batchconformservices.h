// What batch conform exchanges with the reports: what a report run hands the Batch Conform
// dialog besides its scan, and the report settings QVSBATCHCONFORM opens for a report file. The
// plug-in core installs the service at start-up (autocad/main/subsystemwiring.cpp), so batch
// conform includes nothing of the reports. Unset, the service does nothing. Main thread only.
#pragma once

#include <functional>
#include <vector>

#include "autocad/scan/resultrecords.h"
#include "platform/mfc/afxstr.h"

// What a report run hands the Batch Conform dialog besides its scan.
struct BatchConformOpening {
  bool loadMappingFile = false;
  CString mappingFilePath;  // imported when the dialog opens
  bool processAtStart = false;
  std::vector<GlobalSettingsErrorSummary> globalSettingsErrors;
};

struct BatchConformServices {
  // Opens the report settings in batch-conform mode on the report file, its batch conform run
  // at start.
  std::function<void(const CString& reportPath)> openReportSettings;
};
BatchConformServices& GetBatchConformServices();
