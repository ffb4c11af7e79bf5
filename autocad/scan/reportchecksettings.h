// The settings the report check families keep a copy of: the layers the open-polyline check
// looks at (_NORMWRIGHT_CHECKOPENPLINE_LAYER), the custom report command definitions
// (_NORMWRIGHT_REPORT_CUSTOM_COMMANDS) and the client folder the custom report trusts for its
// samples. The plug-in core fills the one record when the settings are loaded. Main thread only.
#pragma once

#include "platform/mfc/afxstr.h"

struct ReportCheckSettings {
  CString openPolylineLayers;        // comma-separated layer names
  CString customCommandDefinitions;  // "name,expression,type;..."
  CString clientFolder;
};

ReportCheckSettings& GetReportCheckSettings();
