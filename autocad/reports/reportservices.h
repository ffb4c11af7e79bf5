// What the reports ask of the subsystems whose windows they open: batch conform over a finished
// scan (the Run button of the Plus report settings) and the tools' object display (the result
// viewers' double clicks on elements). The plug-in core installs the services at
// start-up (autocad/main/subsystemwiring.cpp), so the reports include no window of theirs.
// Unset, a service does nothing. Main thread only.
#pragma once

#include <functional>
#include <vector>

#include "autocad/batch/batchconformservices.h"
#include "autocad/common/acadgfxlayouts.h"
#include "autocad/scan/reportspec.h"
#include "autocad/scan/resultrecords.h"
#include "platform/mfc/afx.h"

struct ReportServices {
  // Opens the Batch Conform dialog over the scan's results with a copy of the specification.
  std::function<void(const CReportSpec& spec, const std::vector<FileReportResult>& results,
                     const BatchConformOpening& opening)>
      openBatchConform;
  // Opens the object display window over a drawing's objects: the object at currentObject (0:
  // the first) of the first tab current, the window titled `title` unless that is empty.
  std::function<void(const CString& drawingPath, LayoutHandleMap handles, const CString& title, int currentObject)>
      openObjectDisplay;
};
// The object display through the service; nothing when it is unset.
void OpenObjectDisplay(const CString& drawingPath, LayoutHandleMap handles, const CString& title, int currentObject);
ReportServices& GetReportServices();
