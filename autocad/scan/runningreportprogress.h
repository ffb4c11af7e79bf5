// CRunningReportProgress: the progress window of a report run, as a listener of the runner.
//
// It opens the one progress window (with or without its Cancel button) for its lifetime and
// closes it when it goes. The run start sets the range to the number of files and logs
// "Running batch report..."; each file start moves the bar to the file's number and logs
// "Scanning file <n> of <total> :" with the file name on the next line, then pumps, so that a
// Cancel (from the user or a driver) reaches the window while the run goes on. Main thread only.
#pragma once

#include "autocad/scan/reportrunner.h"
#include "platform/ui/windef.h"

class CWnd;

class CRunningReportProgress : public IReportListener {
 public:
  // `owner` is not used: the progress window belongs to no other window.
  CRunningReportProgress(CWnd* owner, bool showCancel);
  ~CRunningReportProgress() override;
  CRunningReportProgress(const CRunningReportProgress&) = delete;
  CRunningReportProgress& operator=(const CRunningReportProgress&) = delete;

  bool OnRunStart(int total) override;
  bool OnFileStart(FileReportResult* result, int number, int total) override;
};

// "Scanning file 3 of 10 :\n<file name>": the file line of a file start.
CString RunningReportFileText(const CString& path, int number, int total);
