// The report commands run from the command line:
// - QVSSIMPLEREPORT asks for a report specification file (the name as given, else searched on
//   the host's support path), runs it without a progress listener and writes the text summary
//   to the specification's output file; a specification that is not found, does not read or
//   names no drawing, or whose output file is the specification itself or one of its drawings
//   (OutputOverInputRefusal), is told in a box before anything is checked, and a summary that
//   cannot be written in a box and on the command line with its cause (the previous summary
//   stays), each failing the command;
// - QVSREPORTEXECSILENT asks for a specification file, runs it with the progress window, then
//   writes the result file (".ccr" beside the output: a trailing ".csv" replaced, else ".ccr"
//   appended, so the two never overwrite each other) and the CSV summary (WriteCsvSummary) at
//   the result file's name with its extension ".ccr" replaced by ".csv" (folders keep their
//   names). It opens no message box of its own: a specification that is not found, does not
//   read, names no drawing or no output file is told on the command line and fails the
//   command before anything is checked, and a result file or summary that cannot be written
//   is told there with its name and cause and fails the command (neither is left empty or cut).
// Both print one line per drawing (status, and for a scanned one conformance and faults) on
// the command line. What the run could not do as the specification asks (a data source it
// cannot switch to, a feature table that does not load, a system-variable check list that
// cannot be read; CReportRunner::runFailures) is named there too, the results are written,
// and the command ends as failed.
// The command table checks login and the report right before either runs. Main thread only.
#pragma once

#include <vector>

#include "autocad/scan/resultrecords.h"
#include "platform/mfc/afxstr.h"

void CmdSimpleReport();
void CmdReportExecSilent();

// "<path>: <status>, conformance <p>%, <n> element errors, <m> settings errors" for a scanned
// drawing; "<path>: <status>" for one that was not scanned.
CString ReportRunSummaryLine(const FileReportResult& result);
