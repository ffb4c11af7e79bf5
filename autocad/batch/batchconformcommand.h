// QVSBATCHCONFORM: asks for a report specification file; the reply "currentdwg" (any case)
// scans the current drawing against the tables the user selects and opens the Batch Conform
// dialog on what matches none of them.
//
// Promises: the command keeps at most one dialog it opened, with the data set and the two name
// lists the dialog borrows; a new run replaces it, and ReleaseBatchConformCommandDialog frees it
// (unload). The command table checks login and the report privilege before the command runs;
// the command itself checks the conform privilege.
//
// Main thread only.
#pragma once

#include <vector>

#include "autocad/batch/batchconformservices.h"
#include "autocad/scan/reportspec.h"
#include "autocad/scan/resultrecords.h"

class CBatchConformDialog;

void CmdBatchConform();
// Batch conform of the current drawing (the reply "currentdwg").
void BatchConformCurrentDrawing();
// Opens the dialog over a scan (the engine's unmatched-symbology table and the runner's
// results) with a copy of the specification, and keeps it as the command's dialog, replacing
// the one opened before. Null when the dialog cannot be created.
CBatchConformDialog* OpenBatchConformDialog(const CReportSpec& spec, const std::vector<FileReportResult>& results,
                                            const BatchConformOpening& opening);
// The dialog the command opened last; null when none.
CBatchConformDialog* BatchConformCommandDialog();
void ReleaseBatchConformCommandDialog();
