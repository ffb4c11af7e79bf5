// CFileNameFixDlg: the rename dialog of Start's file-name check (template 4942). The user types
// a new drawing file name; OK is enabled only while the name is a file name alone (no folder
// part) that matches the caller's pattern list, and the last such name is kept in m_newName. "More Info" shows the patterns.
#pragma once

#include "platform/mfc/afx.h"
#include "platform/ui/dialog.h"

class CFileNameFixDlg : public CDialog {
 public:
  static constexpr UINT kTemplateId = 4942;
  static constexpr int kMoreInfo = 4972;
  static constexpr int kNewName = 4970;
  static constexpr int kTemplates = 4971;

  explicit CFileNameFixDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;

  CString m_patterns;       // the typed name must match this list
  CString m_newName;        // the last typed name that matched
  CString m_templatesText;  // shown in edit 4971

 protected:
  afx_msg void OnNameChanged();
  afx_msg void OnMoreInfo();
  afx_msg LRESULT OnKeepFocus(WPARAM, LPARAM) { return TRUE; }
  DECLARE_MESSAGE_MAP()
};
