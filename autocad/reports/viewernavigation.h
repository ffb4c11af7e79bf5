// What the viewer's detail views need beyond the page: the detail text of a drawing's
// global-settings errors and the grouping of element handles by the layout that holds them.
#pragma once

#include <map>
#include <vector>

#include "autocad/scan/resultrecords.h"
#include "platform/mfc/afx.h"

// The text of the "Global settings errors details" window for the first layout of a drawing
// (none: no faulty items): one block per table (layers, line types, text styles, dimension
// styles, multileader styles) with the count and each faulty name on its own tabbed line.
CString BuildGlobalSettingsErrorDetails(const FileReportResult& result);

// The handles of the host's working database grouped by the layout whose block holds each
// entity, ordered by layout name. Handles that do not open and entities inside block
// definitions are left out; a failure returns what was grouped so far.
std::map<CString, std::vector<CString>> GroupHandlesByLayout(const std::vector<CString>& handles);
