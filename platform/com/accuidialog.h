// The host's Customize User Interface window (template 6200), which the CUI command shows: the
// loaded customization files in the "Customization Files" list ("All Customization Files"
// first, then each menu group's file, or the group's name when it has none) and, in the tree,
// what the chosen files hold: each group, its "Menus" (popup menus with their items) and its
// "Toolbars" (with their buttons). The host edits no customization file, so the window only
// shows them; OK and Cancel close it alike.
// Main thread only.
#pragma once

#include "platform/ui/afxwin.h"

class IAcadMenuGroup;

namespace nw::com {

class CCustomizeUserInterfaceDlg : public CDialog {
 public:
  static constexpr UINT kTemplateId = 6200;
  static constexpr int kFileList = 6201, kTree = 6202;

  explicit CCustomizeUserInterfaceDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;

 private:
  void OnFileChosen();
  void showGroup(IAcadMenuGroup& group);
  DECLARE_MESSAGE_MAP()
};

}  // namespace nw::com
