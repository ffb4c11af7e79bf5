// CReportBatchCertifyResultDlg (template 5249, "Batch Certify"): the certification result of
// every drawing and layout of a batch certification, and the run's summary on request.
//
// One bold row per drawing (file name, action date, user and feature tables of its first layout
// record in layout-name order), then one row per layout, "Model" first, with its status and
// its conformance and certification levels ("%5.2f%%", cut to two decimals). Drawings
// alternate between two background colours; all rows of a drawing share its colour. Modal and
// read-only.
#pragma once

#include <vector>

#include "autocad/common/coloredlist.h"
#include "autocad/common/dialoglayout.h"
#include "autocad/scan/resultrecords.h"
#include "platform/ui/afxwin.h"

// One row of the list: the eight cells, the background colour and the bold mark.
struct BatchCertifyRow {
  std::vector<CString> cells;
  COLORREF color = 0;
  bool bold = false;
};

// The rows of the results, in list order.
std::vector<BatchCertifyRow> BatchCertifyRows(const std::vector<BatchCertifyFileResults>& results);

class CReportBatchCertifyResultDlg : public CDialog {
 public:
  static constexpr UINT kTemplateId = 5249;
  static constexpr int kResultList = 5250;
  static constexpr int kSummaryButton = 5251;

  explicit CReportBatchCertifyResultDlg(CWnd* parent = nullptr);

  void SetResults(std::vector<BatchCertifyFileResults> results) { results_ = std::move(results); }
  void SetSummary(const CString& summary) { summary_ = summary; }

  BOOL OnInitDialog() override;
  void FillResultList();

 protected:
  afx_msg void OnSummary();
  afx_msg void OnSize(UINT type, int width, int height);
  DECLARE_MESSAGE_MAP()

 private:
  CListCtrl_ToolTip list_;
  std::vector<BatchCertifyFileResults> results_;
  CString summary_;
  DialogLayout layout_;
};
