// CReportStatSumDlg ("Overall Statistics", template 4340): the totals over all drawings of one
// report (reportstatistics.h) as a summary text and three tabs of counters ("Global Settings
// Statistics", "Normwright Statistics", "AutoCAD Statistics"), with an export of everything to
// a new workbook.
//
// Built for one use: construct, ComputeStatistics, then DoModal or ExportToWorkbook. Its dialog
// data live under "QVS:AcadConformDialog": the export folder ("ReportViewerDlg.WorkPath") and,
// when the window closes, its top-left position ("TopLeftX", "TopLeftY"). Modal, main thread.
#pragma once

#include <vector>

#include "autocad/reports/reportstatistics.h"
#include "platform/ui/afxcmn.h"
#include "platform/ui/dialog.h"
#include "platform/ui/tabctrl.h"

class CReportStatSumDlg : public CDialog {
 public:
  static constexpr UINT kTemplateId = 4340;
  static constexpr int kSummaryText = 4519, kTabs = 4520, kList = 4521, kExportButton = 4344;
  static constexpr const wchar_t* kDialogDataSection = L"QVS:AcadConformDialog";

  explicit CReportStatSumDlg(CWnd* parent);

  void ComputeStatistics(const std::vector<FileReportResult>& results);
  const ReportStatistics& statistics() const { return statistics_; }

  // The summary text of control 4519, one CR LF ended line per figure.
  CString SummaryText() const;
  // Writes the statistics workbook to `path` (sheet "Report Details", from cell B1). False with
  // `error` set when the workbook cannot be written.
  bool ExportToWorkbook(const CString& path, CString& error) const;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  BOOL DestroyWindow() override;

  afx_msg void OnTabChanged(NMHDR* header, LRESULT* result);
  // Asks for the file ("Export", "xls"), remembers its folder, closes an Excel window showing
  // a workbook of that name, writes the workbook and opens it for the user.
  afx_msg void OnExportToExcel();
  afx_msg LRESULT OnAcadKeepFocus(WPARAM, LPARAM);

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  void FillList();

  CTabCtrl tabs_;
  CListCtrl list_;
  ReportStatistics statistics_;
};
