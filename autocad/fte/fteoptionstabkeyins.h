// FTEOptionsTabKeyins (template 4035, tab "User Commands" of the options dialog): the current
// feature's key-ins, one command per line, its icon file, and the button that opens the
// command-mapping editor.
//
// Promises:
// - Leaving the key-in edit (and typing, once the line being typed holds four characters)
//   stores the text as the feature's key-ins through the command mapping and regenerates them
//   (a line taken out takes its setting with it), and tells the options dialog of the change
//   (WM_USER+10, 1); the same text again changes nothing. A read-only user's typing is replaced
//   by the stored key-ins.
// - The icon name is stored when its text differs without regard to case (WM_USER+10, 1).
// - "&Edit Command Mappings" runs the editor library of the program folder; a library that
//   does not load is named in a message; once the library made its interface object the
//   mapping is read again and the current feature's key-ins re-parsed.
// - Escape never closes the tab. Main thread only.
#pragma once

#include "platform/mfc/afx.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/edit.h"

class Feature;
class IFTE;

class FTEOptionsTabKeyins : public CDialog {
 public:
  static constexpr UINT kTemplateId = 4035;
  static constexpr int kKeyinsEdit = 4119, kRunButton = 4142, kEditMappingsButton = 40031;
  static constexpr int kIconLabel = 4851, kIconEdit = 4852, kIconButton = 4853;
  // The editor library in the program folder.
  static constexpr const wchar_t* kMappingEditorLibrary = L"libswitchyard.so";

  FTEOptionsTabKeyins();

  BOOL Create(CWnd* parent);
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}

  // Makes the feature current and shows it; false for null (no control touched).
  bool LoadFeature(Feature* feature);
  // Stores the key-in edit's text into the current feature (see above).
  void OnKillFocusKeyins();
  Feature* CurrentFeature() const { return feature_; }
  // Told when the command mapping was read again; may be null.
  IFTE* editor = nullptr;

 protected:
  afx_msg void OnKeyinsChanged();
  afx_msg void OnRunKeyins();
  afx_msg void OnEditMappings();
  afx_msg void OnKillFocusIcon();
  afx_msg void OnPickIcon();
  DECLARE_MESSAGE_MAP()

 private:
  Feature* feature_ = nullptr;
  CString keyins_;
  bool loading_ = false;
  CEdit keyinsEdit_, iconEdit_;
  CButton runButton_, editMappingsButton_;
};
