// CAcadRenameDialog (template 217, "Modify Feature Table"): a new name and description for a
// feature table. Both start as the old ones. OK refuses an empty name and a name with a blank
// after its first character, and one holding "," ";" or "]"; otherwise it removes every blank
// from the new name, changes the database (ModifyFeatureTable), says "Modifying finished." and
// closes with 1. A failed change keeps the dialog open. The dialog keeps its position and keeps the host's focus.
// Main thread only.
#pragma once

#include "platform/mfc/afxstr.h"
#include "platform/ui/afxwin.h"

namespace nw::conform {

class CAcadRenameDialog : public CDialog {
 public:
  static constexpr UINT kTemplateId = 217;
  static constexpr int kNameEdit = 4672, kDescriptionEdit = 4673;

  CAcadRenameDialog(const CString& oldName, const CString& oldDescription, const CString& user,
                    CWnd* parent = nullptr);

  CString oldName;
  CString oldDescription;
  CString newName;
  CString newDescription;

  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  afx_msg LRESULT OnKeepFocus(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void RefuseName(const wchar_t* message);

  CEdit nameEdit_;
  CEdit descriptionEdit_;
  CString user_;
};

}  // namespace nw::conform
