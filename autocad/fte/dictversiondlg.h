// AcadDictVersionDlg (template 4090, "Dictionary Version"): confirms the version under which a
// feature table is written to the database. The caller sets `major` and `minor` before DoModal
// and reads them after IDOK; each edit takes at most three digits, and text that is no number
// reads as 0; each has a spin button beside it that steps its number round from 0 to 999. The
// version text is "%d.%d" of the two.
#pragma once

#include "autocad/common/editorservices.h"
#include "platform/mfc/afx.h"
#include "platform/ui/dialog.h"

class AcadDictVersionDlg : public CDialog {
 public:
  static constexpr UINT kTemplateId = 4090;
  static constexpr int kMajorEdit = 4167, kMinorEdit = 4169;
  static constexpr int kMajorSpin = 4166, kMinorSpin = 4168;
  static constexpr int kMaxNumber = kMaxTableVersionNumber;

  explicit AcadDictVersionDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

  int major = 0;
  int minor = 0;

 protected:
  afx_msg LRESULT OnKeepFocus(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()
};
