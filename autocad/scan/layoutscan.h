// The paper layouts of a drawing as the layout scan of a report run walks them
// (CReportRunner::ScanLayouts, reportrunner.h, is built in layoutscan.cpp).
//
// A drawing is scanned in a fixed order: engine preparation, naming conventions, ignored
// layers and excluded blocks, block statistics, the model space (with the exclusions), open
// polylines, system variables, then every paper layout (without exclusions), which takes over
// the model space's drawing-wide settings counts, then totals and counters. Main thread only.
#pragma once

#include <vector>

#include "platform/cad/dbid.h"
#include "platform/mfc/afxstr.h"

class AcDbDatabase;

// Every layout of the drawing's layout dictionary but "Model" (without case), in dictionary
// order: ids, names and block records at the same positions. False when the dictionary cannot
// be read.
bool CollectPaperLayouts(AcDbDatabase* database, std::vector<AcDbObjectId>& layoutIds, std::vector<CString>& names,
                         std::vector<AcDbObjectId>& blockIds);
