// The two report windows of batch conform: the results of a run (template 5515, modeless, one
// per run, living on after the Batch Conform dialog) and the global-settings errors of the
// scanned drawings (template 5520, modal, a double click shows one drawing's faulty names).
//
// Promises: neither window changes any data; zero counts show as empty cells, the totals always
// as numbers. The results windows are kept by the process and freed once destroyed
// (ReleaseClosedBatchResults) or at unload (ReleaseBatchResults).
//
// Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "autocad/batch/batchconformjob.h"
#include "autocad/common/dialoglayout.h"
#include "autocad/scan/resultrecords.h"
#include "platform/mfc/afxcoll.h"
#include "platform/ui/dialog.h"
#include "platform/ui/imagelist.h"
#include "platform/ui/paintdc.h"

class CBatchConformResultsDialog : public CDialog {
 public:
  static constexpr UINT kTemplateId = 5515;
  static constexpr int kTotals = 5517;
  static constexpr int kList = 5518;

  CBatchConformResultsDialog();
  BOOL OnInitDialog() override;

  // The total of a result kind over the copies (BatchResultKind); 0 for another kind.
  int SumResults(int kind) const;
  // The seven lines of the totals box.
  CString TotalsText() const;

  CString dataSource;
  CStringList tableNames{10};
  CStringList fileNames{10};
  bool fixLayersAndStyles = false;
  bool certify = false;
  bool brand = false;
  int saveInChosenFormat = 0;
  int dwgVersion = 27;
  std::vector<BatchFileResult> results;

 protected:
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg LRESULT OnKeepFocus(WPARAM, LPARAM) { return TRUE; }
  DECLARE_MESSAGE_MAP()

 private:
  DialogLayout layout_;
  CFont totalsFont_, listFont_;
};

// Creates the window modeless without parent, shows it and keeps it.
void OpenBatchConformResults(std::unique_ptr<CBatchConformResultsDialog> dialog);
// The results windows kept (open or closed but not yet freed), oldest first.
const std::vector<std::unique_ptr<CBatchConformResultsDialog>>& BatchResultsWindows();
// Frees the kept windows that were destroyed.
void ReleaseClosedBatchResults();
// Destroys and frees every kept window (unload).
void ReleaseBatchResults();

class CBatchConformGlobSettErrorDialog : public CDialog {
 public:
  static constexpr UINT kTemplateId = 5520;
  static constexpr int kList = 5521;
  static constexpr int kHint = 5522;

  explicit CBatchConformGlobSettErrorDialog(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;

  // The details text of an entry and its bold headings (start, end) counted as the rich edit
  // counts, a CR LF pair being one character.
  static CString DetailsText(const GlobalSettingsErrorSummary& entry, std::vector<std::pair<int, int>>& headings);

  std::vector<GlobalSettingsErrorSummary> entries;

 protected:
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg LRESULT OnKeepFocus(WPARAM, LPARAM) { return TRUE; }
  afx_msg void OnListDoubleClick(NMHDR*, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  DialogLayout layout_;
  CImageList icons_;
  CFont listFont_, hintFont_;
};
