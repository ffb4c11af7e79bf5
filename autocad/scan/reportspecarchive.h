// The report specification header of a result archive (.ccr): the CReportSpec of the run,
// written first and read first.
//
// Items, in the archive's string, flag and Int32 forms: report name, summary file, database,
// the five flags (watermark, branding, conform statistics, use for standard, scan xrefs), the
// feature-table count and names, the file count plus one and the file keys, and last a version
// item "<version>7.7</version><ScanType>codes</ScanType>". checkSysVars and sysVarList are not
// stored. Reading drops the file keys (files stays empty); the last text, when it begins
// with "<version", gives the scan types; otherwise (earlier archives) they are 0, 1, 3, 6.
// Errors of the archive (end of data, wrong direction) are thrown as CArchiveException.
#pragma once

#include "autocad/scan/reportspec.h"
#include "platform/mfc/afxarch.h"

void WriteReportSpecArchive(CArchive& archive, const CReportSpec& spec);
// Fills the header's fields of `spec`; checkSysVars and sysVarList keep their values.
void ReadReportSpecArchive(CArchive& archive, CReportSpec& spec);
