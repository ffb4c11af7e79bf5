// CAcadWatermarkHistoryDlg (template 5315): the modal, resizable list of a watermark's
// certification history on two tab pages ("Basic Information", "Checksum History"), one row per
// entry in the history's order (newest first); an entry whose found checksum differed from the
// certified one carries image 1. A double click shows one entry in full; the two graph buttons
// hand the entries whose checksum matched to the history graph (at least two are needed). The
// dialog works on copies: nothing is written back. Main thread only.
#pragma once

#include <vector>

#include "autocad/branding/certbook.h"
#include "autocad/common/dialoglayout.h"
#include "platform/ui/afxcmn.h"
#include "platform/ui/afxwin.h"
#include "platform/ui/imagelist.h"

class CAcadWatermarkHistoryDlg : public CDialog {
 public:
  static constexpr UINT kTemplateId = 5315;
  static constexpr int kBasicList = 5316, kChecksumList = 5317, kTabs = 5318, kCheckErrorGraph = 5319,
                       kConformanceGraph = 5320, kFileValue = 5326, kLayoutValue = 5327, kChecksumValue = 5328,
                       kHint = 5330;

  explicit CAcadWatermarkHistoryDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;

  // The full text of one entry, as the double click shows it.
  static CString EntryDetails(const CertHistoryRecord& entry);
  // Shows the graph of the entries with a matching checksum in the mode (1 counts, 2 levels),
  // or the message why it cannot be shown.
  void ShowGraph(int mode);

  CString title;
  int width = 0;  // pixels; 0 in either: 500 x 400
  int height = 0;
  std::vector<CertHistoryRecord> entries;
  watermarkDataContainer record;

 protected:
  afx_msg void OnCheckErrorGraph() { ShowGraph(1); }
  afx_msg void OnConformanceGraph() { ShowGraph(2); }
  afx_msg void OnRowDoubleClick(NMHDR* header, LRESULT* result);
  afx_msg void OnTabChange(NMHDR* header, LRESULT* result);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg LRESULT OnKeepFocus(WPARAM, LPARAM) { return TRUE; }
  DECLARE_MESSAGE_MAP()

 private:
  void FillLists();
  void ShowPage(const std::wstring& name);

  DialogLayout layout_;
  CImageList images_;
  // The lists' smaller fonts, living as long as the window.
  CFont basicFont_;
  CFont checksumsFont_;
};
