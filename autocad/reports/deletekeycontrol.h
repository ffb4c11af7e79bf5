// A control of the report settings whose Delete key, when switched on, sends its parent
// WM_COMMAND with a chosen command id instead of the control's own handling.
#pragma once

#include "platform/ui/wnd.h"
#include "platform/ui/winuser.h"

template <class Control>
class DeleteKeyCommandControl : public Control {
 public:
  void SetDeleteCommand(bool enabled, int commandId) {
    deleteEnabled_ = enabled;
    deleteCommand_ = commandId;
  }
  void userKey(UINT virtualKey, nw::ui::Modifiers modifiers) override {
    if (deleteEnabled_ && virtualKey == VK_DELETE && this->GetParent() != nullptr) {
      this->GetParent()->SendMessage(WM_COMMAND, MAKEWPARAM(deleteCommand_, BN_CLICKED), 0);
      return;
    }
    Control::userKey(virtualKey, modifiers);
  }

 private:
  bool deleteEnabled_ = false;
  int deleteCommand_ = 0;
};
