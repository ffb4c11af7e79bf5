// Where a report run from the settings dialogs stores its results.
#pragma once

#include "platform/mfc/afxstr.h"

// The result file of a run: the output path with every ".csv" (case-sensitive) in its file
// name replaced by ".ccr". Folders keep their names, so a folder called "x.csv" is not
// replaced by one that does not exist. An output without ".csv" (the ".ccr" path new reports
// get) is its own result file.
CString ReportRunResultPath(const CString& outputPath);
