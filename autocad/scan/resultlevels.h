// Certification thresholds and the totals over a whole result set (the per-drawing totals and
// levels are operations of FileReportResult, resultrecords.h).
//
// A threshold is a percentage 0 to 100; 0 switches its family off for certification (neither
// counted nor tested). The settings reader fills the one process-wide record at start-up.
#pragma once

#include <vector>

#include "autocad/scan/resultrecords.h"

struct CertificationThresholds {
  int entities = 100;        // _NORMWRIGHT_MIN_WM_ENTITY_CONFORMANCE
  int settings = 100;        // _NORMWRIGHT_MIN_WM_SETTINGS_CONFORMANCE
  int customCommands = 0;    // _NORMWRIGHT_MIN_WM_CUSTCOMMANDS_CONFORMANCE
};

CertificationThresholds& GetCertificationThresholds();

// Files, layouts, entities, conformed entities, layouts certified ("CERTIFIED", any case) and
// files with at least one certified layout.
ReportTotals ComputeReportTotals(const std::vector<FileReportResult>& results);
// One entry per file, in order, that has batch-certification results.
std::vector<BatchCertifyFileResults> CollectBatchCertifyResults(const std::vector<FileReportResult>& results);
// The entity total of the first file naming that drawing (NameSameFile), or the entity count
// of its first layout of that name; 0 when nothing matches.
int CountFileEntities(const std::vector<FileReportResult>& results, const CString& filePath, const CString& layoutName);
