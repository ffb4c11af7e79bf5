// The totals over all drawings of one report that the "Overall Statistics" dialog shows and
// exports, and that the HTML report's overall statistics repeat.
//
// Only drawings whose status is Ok add elements, settings errors and class counters; every
// other drawing adds one to the error counter of its status and nothing else.
#pragma once

#include <vector>

#include "autocad/scan/resultrecords.h"

// One counter row: a name and its count.
struct StatCount {
  CString name;
  int count = 0;
};

struct ReportStatistics {
  unsigned files = 0;
  unsigned globalSettingsErrors = 0;  // the sum of the four global-settings rows
  int elements = 0;
  unsigned conformed = 0;
  unsigned standardMissingErrors = 0;  // status 3
  unsigned noBrandingErrors = 0;       // status 5
  unsigned otherErrors = 0;            // any other status but Ok
  // "Faulty Layers", "Faulty Line Types", "Faulty Text Styles", "Faulty Dim. Styles": the first
  // layout's counts of the Ok drawings (multileader styles have no row). Unreadable tables
  // (negative counts) add nothing.
  std::vector<StatCount> globalSettings;
  // Class names by count, highest first; equal counts by name, descending (case-sensitive).
  std::vector<StatCount> acadClasses;
  // Element-class codes ascending, named by ElementClassName ("Unsupported" for -9999).
  std::vector<StatCount> elementClasses;

  // RunConformedPercent over the Ok drawings, as the text report's total: 100 when the checked
  // drawings hold no element, 0 when no drawing was checked.
  double ConformedPercent() const;
};

// Fills `statistics` from the loaded results (replacing what it held).
void FillReportStatistics(ReportStatistics& statistics, const std::vector<FileReportResult>& results);
