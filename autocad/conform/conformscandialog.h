// AcadConformScanDialog ("Scan Criteria", template 4028): the user checks the scan types the
// next conform run looks at and switches feature ranges on or off.
//
// One row per enabled scan type, in class order, checked when the type is in the checked list.
// Checking or clicking a row posts message 1027 to the window; the rows are read only when it
// arrives and then become the checked list (a failure leaves the list as it was). Showing the
// window again refreshes the checks from the checked list and "Allow Ranges" from the state
// record. "Allow Ranges" writes ConformAllowRanges (when m_commands is set) and the dialog data
// "AllowRanges" of section "QVS:AcadConformScanDialog". Main thread only.
#pragma once

#include <vector>

#include "platform/mfc/afx.h"
#include "platform/ui/dialog.h"

class ICommands;

class AcadConformScanDialog : public CDialog {
 public:
  static constexpr UINT kTemplateId = 4028;
  static constexpr int kAllowRanges = 4088;
  static constexpr int kDescription = 4081;
  static constexpr int kTypeList = 4850;
  static constexpr UINT kReadRowsMessage = WM_USER + 3;  // 1027
  static constexpr const wchar_t* kSection = L"QVS:AcadConformScanDialog";

  explicit AcadConformScanDialog(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  void FillScanTypeList();
  // The checked rows' codes, in row order, become the checked list.
  void ApplyCheckedRows();
  // The checks of "Allow Ranges" and of every row from the state record and the checked list.
  void RefreshChecks();
  // Shows the text in the description unless it is empty.
  void SetDescription(const CString& text);

  ICommands* m_commands = nullptr;  // not owned
  std::vector<int> m_rowCodes;

 protected:
  afx_msg void OnListClicked(NMHDR* header, LRESULT* result);
  afx_msg void OnListItemChanged(NMHDR* header, LRESULT* result);
  afx_msg void OnAllowRangesFocus();
  afx_msg void OnAllowRangesClicked();
  afx_msg void OnShowWindow(BOOL show, UINT status);
  afx_msg LRESULT OnKeepFocus(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  bool settingChecks_ = false;  // the program sets row checks: no read is asked for
};
