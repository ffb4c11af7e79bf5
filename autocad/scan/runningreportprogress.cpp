/*
 * Feeds the start and file events of a report run into the shared progress window, whose opening
 * and closing are tied to the listener's constructor and destructor.
 */
#include "autocad/scan/runningreportprogress.h"

#include "qvslib/src/base/filepaths.h"
#include "qvslib/src/base/progressdlg.h"

CRunningReportProgress::CRunningReportProgress(CWnd*, bool showCancel) { CProgressDlg::Open(!showCancel); }

CRunningReportProgress::~CRunningReportProgress() { CProgressDlg::Close(); }

bool CRunningReportProgress::OnRunStart(int total) {
  CProgressDlg* progress = CProgressDlg::Open(false);
  progress->SetRange(total);
  progress->AddLine(L"Running batch report...", false);
  return true;
}

bool CRunningReportProgress::OnFileStart(FileReportResult* result, int number, int total) {
  CProgressDlg* progress = CProgressDlg::Open(false);
  progress->SetPosition(number);
  progress->AddLine(RunningReportFileText(result ? result->filePath : CString(), number, total), false);
  progress->SendMessage(CProgressDlg::kProgressMessage, static_cast<WPARAM>(number), 0);
  return true;
}

CString RunningReportFileText(const CString& path, int number, int total) {
  CString text;
  text.Format(L"Scanning:\n%s", GetPathFileName(path).GetString());
  CString counter;
  counter.Format(L" file %d of %d :", number, total);
  // Replace changes every ":" in the text. A Windows file name holds none, so just the one after
  // "Scanning" becomes " file 3 of 10 :".
  text.Replace(L":", counter);
  return text;
}
