// AcadSystemVariableCheckDialog (template 5384, "System Variable Check"): the editor of a
// system-variable check list file (sysvarchecklist.h).
//
// The caller sets the path (SetPath) before DoModal and reads it back (GetPath) after IDOK.
// The dialog is browsing (list, Add, Edit, Delete and Save enabled) or editing (the edit group
// with Confirm and Discard enabled); the file is written only by Save, which ends the dialog
// with IDOK once the file is written. A failed write is reported ("Can not write the file
// …"), fails the running command with that line, and the dialog stays open. Confirm refuses a value longer than 254 bytes as stored.
#pragma once

#include "platform/ui/afxwin.h"
#include "platform/mfc/afxstr.h"

class CListCtrl;
class CComboBox;

class AcadSystemVariableCheckDialog : public CDialog {
 public:
  static constexpr UINT kTemplateId = 5384;
  static constexpr int kPathEdit = 5385;
  static constexpr int kList = 5387;
  static constexpr int kNameEdit = 5391;
  static constexpr int kTypeList = 5392;
  static constexpr int kOperationList = 5393;
  static constexpr int kValueEdit = 5394;
  static constexpr int kImportanceList = 5395;
  static constexpr int kBrowseButton = 4147;
  static constexpr int kAddButton = 4208;
  static constexpr int kEditButton = 5389;
  static constexpr int kDeleteButton = 4723;
  static constexpr int kConfirmButton = 5396;
  static constexpr int kDiscardButton = 5397;

  explicit AcadSystemVariableCheckDialog(CWnd* parent = nullptr);

  void SetPath(const CString& path) { path_ = path; }
  const CString& GetPath() const { return path_; }

  BOOL OnInitDialog() override;
  // Refills the drop-down lists, empties the list and the edit boxes, leaves edit mode.
  void ResetEditFields();
  // Replaces the rows with the checks of the file at the path; false when it cannot be read,
  // after a box "Cannot read the system variable check list <path>." when a file is there.
  bool LoadCheckList();
  // Writes the rows to the file at the path.
  bool SaveCheckList();
  void EnableEditMode(bool editing);

 protected:
  afx_msg void OnBrowse();
  afx_msg void OnAdd();
  afx_msg void OnEdit();
  afx_msg void OnDelete();
  afx_msg void OnConfirm();
  afx_msg void OnDiscard();
  afx_msg void OnSave();
  afx_msg void OnListItemChanged(NMHDR* header, LRESULT* result);
  afx_msg void OnListDoubleClick(NMHDR* header, LRESULT* result);
  void OnOK() override { OnSave(); }
  DECLARE_MESSAGE_MAP()

 private:
  CListCtrl* List() const;
  CComboBox* Combo(int id) const;
  int FirstSelectedRow() const;
  void LoadRowIntoEditGroup(int row);
  void EmptyEditGroup();
  // Shows the error and puts the focus on the control; returns false.
  bool Refuse(const wchar_t* text, int control);

  CString path_;
};
