// CDcSelectFilesDlg (template 237, "Select Filet to Compare/Merge ..."): the two drawings of a
// compare, chosen with the host's file dialog behind the two "..." buttons. Accept refuses an
// empty path (file one first) and otherwise remembers the pair for the next compare until the
// plug-in unloads; Cancel forgets nothing. The paths are what the two fields show, chosen with
// the buttons, remembered or typed. Main thread only.
#pragma once

#include "platform/mfc/afxstr.h"
#include "platform/ui/afxwin.h"

class CDcSelectFilesDlg : public CDialog {
 public:
  static constexpr UINT kTemplateId = 237;
  static constexpr int kEditOne = 5171, kEditTwo = 5172, kBrowseOne = 5173, kBrowseTwo = 5174;

  explicit CDcSelectFilesDlg(CWnd* parent = nullptr);

  CString pathOne;
  CString pathTwo;

  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  afx_msg void OnBrowseFileOne();
  afx_msg void OnBrowseFileTwo();
  DECLARE_MESSAGE_MAP()

 private:
  void Browse(CString& path, CEdit& edit);

  CEdit editOne_;
  CEdit editTwo_;
};
